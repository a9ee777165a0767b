#pragma once
// One change at a time in a user folder. A change that spans files and the
// database (a theme saved, deleted or renumbered) holds this lock from the
// moment it plans its names to its last step, so two copies of the program
// on one folder take turns and each plans on what the other left. Where the
// file system gives the engine no locks, every transaction on a database
// file holds the lock of the file's folder too (platform/LocklessVfs.h).
//
// The lock is a lock file in the folder, locked as a part file is
// (platform/FileLock.h), and a marker file made only if absent beside it.
// A copy whose file lock works keeps the marker too, so a copy that reaches
// the same folder through a mount without locks sees it held. Where the
// file system gives no lock, or the lock file's name holds something that
// is no plain file (a folder, a link), the marker alone holds the folder;
// where no marker can be made at all (a read-only or full folder), the file
// lock alone. A marker is taken over only when its copy has certainly
// ended: one of this machine, this boot and this process namespace whose
// process is gone; one of an earlier boot of this machine (every process of
// that boot has ended); one of a copy that held the file lock this copy now
// holds (on any machine: the lock file names its holder); or a marker that
// names no copy (empty, cut short, no file at all) and is some seconds old. One waiting copy at a time takes
// a marker over. Nothing waits forever: after `waitMs` the lock is refused
// with a message naming the folder and what holds it.
//
// Within one program the lock is per thread and per folder: a thread that
// holds a folder and asks for it again gets an inner hold, one that asks
// for another folder takes that one, and other threads wait their turn.
// Holds need not nest: the folder is let go when the last of the thread's
// holds on it ends, in whatever order they end.
#include <QByteArray>
#include <QString>

#include <functional>
#include <sys/types.h>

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

    // The calls that write and close a new marker, shaped as write(2) and
    // close(2). Tests put in ones that fail as a failing disk does. Null
    // puts back the system's own.
    using WriteCall = ssize_t (*)(int fd, const void *data, size_t size);
    using CloseCall = int (*)(int fd);
    static void setMarkerCalls(WriteCall write, CloseCall close);

private:
    bool takeFile(qint64 deadline);
    bool takeMarker(qint64 deadline, bool fileLocked);
    bool pause(qint64 deadline, const QString &waitingFor);

    QString m_folder;
    QString m_key;  // the folder as this program's holds name it
    QString m_path; // the lock file
    // What a first hold takes, handed to the program's record of its holds.
    int m_fd = -1;
    QByteArray m_lockOwner; // who the lock file named when this copy took its lock
    bool m_marker = false;
    quint64 m_markerDev = 0;
    quint64 m_markerIno = 0;
    bool m_held = false;
    bool m_waited = false;
    bool m_waitedOnMarker = false;
    QString m_holder; // what held the lock when the wait ran out
    QString m_error;
};
