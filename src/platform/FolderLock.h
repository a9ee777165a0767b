#pragma once
// One change at a time in a user folder. A change that spans files and the
// database (a theme saved, deleted or renumbered) holds this lock from the
// moment it plans its names to its last step, so two copies of the program
// on one folder take turns and each plans on what the other left.
//
// The lock is a lock file in the folder, locked as a part file is
// (platform/FileLock.h). Where the file system gives no lock, a marker file
// made only if absent takes its place; a marker left by a copy that ended
// without removing it is taken over when its process is gone. Threads of
// one program take turns too. Nothing waits forever: after `waitMs` the
// lock is refused with a message naming the folder.
#include <QString>

class FolderLock {
public:
    static constexpr int DefaultWaitMs = 15000;

    explicit FolderLock(const QString &folder, int waitMs = DefaultWaitMs);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // True when the change may go on: the lock is held, or nothing in the
    // folder can hold one (a folder that cannot be written fails the
    // change itself, with its own cause).
    bool held() const { return m_held; }
    // Why not, in the user's words.
    QString error() const { return m_error; }

    // The lock file's name in the folder.
    static QString lockFileName();

private:
    bool takeFile(qint64 deadline);
    bool takeMarker(qint64 deadline);
    void release();

    QString m_folder;
    QString m_path;
    int m_fd = -1;
    bool m_marker = false;
    bool m_inner = false;
    bool m_mutex = false;
    bool m_held = false;
    bool m_waitedOnMarker = false;
    QString m_error;
};
