#pragma once
// One change at a time in a user folder. A change that spans files and the
// database (a theme saved, deleted or renumbered) holds this lock from the
// moment it plans its names to its last step, so two copies of the program
// on one folder take turns and each plans on what the other left.
//
// The lock is a lock file in the folder, locked as a part file is
// (platform/FileLock.h). Where the file system gives no lock, or the lock
// file's name holds something that is no plain file (a folder, a link), a
// marker file made only if absent takes its place. A marker is taken over
// only when its copy has certainly ended: one of this machine, this boot
// and this process namespace whose process is gone; or a marker that names
// no copy (empty, cut short, no file at all) and is some seconds old. One
// waiting copy at a time takes a marker over. Threads of one program take
// turns too. Nothing waits forever: after `waitMs` the lock is refused with
// a message naming the folder and what holds it.
#include <QString>

#include <functional>

class FolderLock {
public:
    static constexpr int DefaultWaitMs = 15000;

    explicit FolderLock(const QString &folder, int waitMs = DefaultWaitMs);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // True when the change may go on: the lock is held, or nothing can be
    // made in the folder at all (a change there fails with its own cause).
    bool held() const { return m_held; }
    // Why not, in the user's words.
    QString error() const { return m_error; }

    // The lock file's name in the folder, and the marker's.
    static QString lockFileName();
    static QString markerFileName();

    // Called on the waiting thread between its looks at the lock (every few
    // milliseconds) with what it waits for, in the user's words, and once
    // with an empty text when the wait ends. The window layer keeps the
    // window answering and shows the text. Null: nothing.
    using WaitHook = std::function<void(const QString &waitingFor)>;
    static void setWaitHook(WaitHook hook);

private:
    bool takeFile(qint64 deadline);
    bool takeMarker(qint64 deadline);
    bool pause(qint64 deadline, const QString &waitingFor);
    void release();

    QString m_folder;
    QString m_path;
    int m_fd = -1;
    bool m_marker = false;
    quint64 m_markerDev = 0;
    quint64 m_markerIno = 0;
    bool m_inner = false;
    bool m_mutex = false;
    bool m_held = false;
    bool m_waited = false;
    bool m_waitedOnMarker = false;
    QString m_holder; // what held the lock when the wait ran out
    QString m_error;
};
