#pragma once
// A small file system of its own for one test, to run writes into a full
// disk: a tmpfs mounted on a temporary folder. Mounting needs the right to
// mount (root in the test container); where that is missing, mounted() is
// false and the test skips.
#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

class SmallDisk {
public:
    // `inodes`, when given, also bounds how many files (and folders, the
    // disk's own root among them) the disk can hold.
    explicit SmallDisk(qint64 bytes = 512 * 1024, int inodes = 0);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Takes every free byte with a filler file.
    void fill();
    // Gives `bytes` back by shortening the filler.
    void release(qint64 bytes);

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace TestSupport

// Skips the test when no small disk can be mounted here.
#define SKIP_WITHOUT_SMALL_DISK(disk)                                                                              \
    do {                                                                                                           \
        if (!(disk).mounted())                                                                                     \
            GTEST_SKIP() << "mounting a small tmpfs is not permitted here";                                        \
    } while (0)
