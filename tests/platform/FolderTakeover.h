#pragma once
// What tests of the folder's turn stage: another copy's marker, a takeover
// of this copy's folder by it, and a file opened through the engine's layer
// as the engine opens it.
#include "platform/FolderLock.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <cstddef>
#include <cstdio>
#include <vector>

namespace FolderTakeover {

// Another copy's marker, on another computer.
inline const QByteArray kTheirs = "4242 0123456789abcdef0123456789abcdef 00000000-0000-0000-0000-000000000000 "
                                  "pid:[4026531836] 12345 elsewhere 0000000000000001\n";

// This copy's marker moved away and another copy's made, as a copy that
// took the folder over leaves them.
inline void takenOver(const QString &folder)
{
    const QString marker = QDir(folder).filePath(FolderLock::markerFileName());
    ::rename(QFile::encodeName(marker).constData(), QFile::encodeName(marker + ".gone").constData());
    TestSupport::put(marker, kTheirs);
}

// A file opened through a layer, as the engine opens it.
class LayerFile {
public:
    LayerFile(sqlite3_vfs *vfs, const QString &path, int kind) : m_path(QFile::encodeName(path))
    {
        m_path.append(4, '\0'); // the empty parameter list the engine ends a name with
        m_memory.resize(size_t(vfs->szOsFile) / sizeof(m_memory[0]) + 1);
        int out = 0;
        m_rc = vfs->xOpen(vfs, m_path.constData(), file(), kind | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &out);
    }
    ~LayerFile()
    {
        if (file()->pMethods)
            file()->pMethods->xClose(file());
    }
    LayerFile(const LayerFile &) = delete;
    LayerFile &operator=(const LayerFile &) = delete;
    bool open() const { return m_rc == SQLITE_OK; }
    sqlite3_file *file() { return reinterpret_cast<sqlite3_file *>(m_memory.data()); }
    const sqlite3_io_methods &calls() { return *file()->pMethods; }

private:
    QByteArray m_path; // the engine keeps the name's pointer
    std::vector<std::max_align_t> m_memory;
    int m_rc = SQLITE_ERROR;
};

} // namespace FolderTakeover
