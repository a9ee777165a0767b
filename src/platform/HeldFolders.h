#pragma once
// What this program holds of each user folder (platform/FolderLock.h): the
// thread that holds it, how many holds it has there, the lock file and the
// marker that keep other copies out, and the folders kept after their last
// hold for the rest of a user action (platform/FolderTurn.h). Threads of
// one program take turns here first: a byte-range lock may be the
// process's own on a network file system, and a marker names the process,
// not the thread.
#include "platform/OwnMarker.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <map>
#include <optional>

namespace HeldFolders {

struct Hold {
    Qt::HANDLE thread = nullptr;
    int count = 0; // 0 while the thread is still taking the folder
    QString path;  // the lock file
    int fd = -1;
    std::optional<OwnMarker> marker;
    bool lost = false;     // found no longer its own, or not renewed in time: nothing more is written
    QString lostWhy;
    // Kept after its last hold for the rest of a user action, since then.
    bool kept = false;
    qint64 keptSince = 0;
    QString asked; // the folder as the first hold named it
};

// Never destroyed: the thread that rewrites markers may outlive main.
QMutex &holdsMutex();
// Taken before holdsMutex by whatever reads and rewrites a marker of this
// program's (a renewal, a release), so that one never finds the other's
// count and takes the marker for another copy's.
QMutex &renewMutex();
// By folder key; under holdsMutex.
std::map<QString, Hold> &holds();

// The marker's name after the lock file's.
QString markerSuffix();

// What a hold took: the lock file and its descriptor, and this copy's
// marker as it last wrote it.
struct Taken {
    QString lockPath;
    int fd = -1;
    std::optional<OwnMarker> marker;
};
Taken takenBy(const Hold &hold);

// Lets go what a hold took: the lock file, removed while still locked so
// no one takes a lock on it after, and this copy's own marker, never one
// another copy has made (under a new inode or the old one's).
void letGo(const Taken &t);

// A kept folder goes to the first thread that asks for it, as a first hold;
// never one found lost meanwhile, which only waits to be let go.
bool takeKept(Hold &hold, Qt::HANDLE thread);

// Lets go the folders kept for `keptMs` or more, and those found lost.
// Returns how many milliseconds are left until the next one left has been
// kept that long, or -1 when none is kept.
qint64 letGoKept(qint64 keptMs);

// A folder this program lost while it held it (held up past the stop, or
// taken over): a call it made late may have reached a file there, so the
// next time it takes the folder it fences it (platform/FolderFence.h).
// Both under holdsMutex.
void fenceDue(const QString &key);
bool takeFenceDue(const QString &key);

// Whether a hold of this program other than `except` may own a marker of
// the words `text`: one whose marker holds them now, or one still being
// taken (its marker made, maybe, and not yet recorded). Else a marker that
// names this process is its own left behind.
bool anotherHoldMayOwn(const QByteArray &text, const QString &except);

// The folders this thread holds (as their first holds named them) that
// hold the file `path`, by its name alone.
QStringList heldFoldersOf(const QString &path);

// How many times this program has taken a folder.
quint64 turnsTaken();
void countTurn();

// The folder as this program's holds name it: one name however it is reached.
QString keyOf(const QString &folder);
// The same, kept per folder text for this thread: the check before each
// write of a database asks it.
QString cachedKey(const QString &folder);
// The key of a folder this program holds, asked for by the same name: it
// is made and named already, and every statement of an action asks again.
QString heldKey(const QString &folder);

} // namespace HeldFolders
