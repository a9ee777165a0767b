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
// where no marker can be made (a full or read-only folder, a quota, no
// permission), the folder is refused, told by the cause, whatever file lock
// was granted: a granted lock proves nothing about another computer.
//
// A marker names its copy (process, machine, boot, process namespace, host)
// and its copy rewrites a count in it every fraction of a second while it
// holds the folder. A marker is taken over only when its copy is known to
// be gone: one of this boot and process namespace whose process is gone,
// or one this copy has watched unchanged for some seconds (a copy on
// another computer, in another sandbox, of an earlier boot or of a cloned
// system that no longer runs, or a marker that names no copy). A granted
// file lock proves nothing of the copy before: some network mounts grant
// every lock to every computer. Only what this copy sees itself counts,
// never the file server's clock against this machine's: a copy that
// refreshes its marker is waited for and named, whatever its file times
// say. One waiting copy at a time takes a marker over. Nothing waits
// forever: after `waitMs` the lock is refused with a message naming the
// folder and what holds it.
//
// A marker is this copy's own only while it holds the words this copy
// last wrote there, in the file it made: it is renewed, released and
// moved away by that, never by its inode alone. A holder that was held up
// (a computer asleep, a stopped program) may have been taken over meanwhile:
// before each write of a database in the folder it asks stillHeld, and
// writes nothing more once the folder is no longer its own.
//
// Within one program the lock is per thread and per folder: a thread that
// holds a folder and asks for it again gets an inner hold, one that asks
// for another folder takes that one, and other threads wait their turn.
// Holds need not nest: the folder is let go when the last of the thread's
// holds on it ends, in whatever order they end, or kept a moment longer for
// the rest of a user action (platform/FolderTurn.h).
#include "platform/OwnMarker.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>

class FolderLock {
public:
    static constexpr int DefaultWaitMs = 15000;

    explicit FolderLock(const QString &folder, int waitMs = DefaultWaitMs);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // True when the change may go on: the folder is held.
    bool held() const { return m_held; }
    // Why not, in the user's words.
    QString error() const { return m_error; }
    // True when refused only because nothing can be made in the folder (a
    // full disk, a quota, no permission, a read-only disk): a caller may
    // still read there as it would without the folder (no change is made).
    bool refusedForNoRoom() const { return m_noRoom; }
    // The system's number for why nothing could be made (0 when refused
    // for another reason).
    int noRoomCause() const { return m_noRoomCause; }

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
    // The call that makes a new marker, shaped as open(2); null puts back
    // the system's own.
    using OpenCall = int (*)(const char *path, int flags, mode_t mode);
    static void setMarkerOpenCall(OpenCall open);
    // The call that opens a marker to look at it or renew it (O_RDONLY or
    // O_RDWR), shaped as open(2); null puts back the system's own.
    static void setMarkerReadCall(OpenCall open);

    // The machine id and boot id this copy names itself by, as a copy on a
    // cloned system or one without a machine id reads them ("" for none).
    // For tests; set before any lock is taken.
    static void setIdentity(const QByteArray &machineId, const QByteArray &bootId);
    // How long a marker this copy cannot judge by its process must stay
    // unchanged while it watches before it is left over (tests wait less).
    // A holder's renewals and its checks before a write follow from it
    // (platform/TurnTimes.h tells how).
    static void setWatchMs(int ms);

    // How many times this program has taken a folder: first holds that
    // took the lock file or the marker (for tests).
    static quint64 turnsTaken();
    // Lets go the folders kept after their last hold (platform/FolderTurn.h)
    // that have been kept for `keptMs` or more. Returns how many
    // milliseconds are left until the next one left has been kept that
    // long, or -1 when none is kept.
    static qint64 letGoKept(qint64 keptMs);
    // Whether the folder this thread holds is still its own, asked before
    // each write of a database there: cheaply, by this copy's own clock of
    // when it last renewed its marker (a clock that counts the computer's
    // sleep), reading the marker only where it may have lost it, and false
    // past the stop whatever the marker says. Once lost, a hold stays lost
    // until it ends; a look at the marker that failed loses nothing by
    // itself, but gives false this once. True where this thread holds no
    // turn of the folder. `why`, when false: why not, in the user's words.
    static bool stillHeld(const QString &folder, QString *why = nullptr);
    // The same for the folder this thread holds the file `path` in, asked
    // before each file written or removed there (platform/PartFile.h): true
    // where this thread holds no turn of a folder that holds it.
    static bool stillHeldAt(const QString &path, QString *why = nullptr);

private:
    // What a wait is for: the user is told by it.
    enum class Holder {
        ThisProgram, // another change of this program
        Copy,        // another copy, seen by its lock file
        Marker,      // another copy, named by its marker
        Unread,      // a marker this copy could not look at
    };

    bool takeFile(qint64 deadline);
    bool takeMarker(qint64 deadline);
    bool refuseForNoRoom(int error, const QString &what);
    bool pause(qint64 deadline);
    void waitingFor(Holder holder, const QString &text = QString());
    QString refusal() const;

    QString m_folder;
    QString m_key;  // the folder as this program's holds name it
    QString m_path; // the lock file
    // What a first hold takes, handed to the program's record of its holds.
    int m_fd = -1;
    std::optional<OwnMarker> m_marker;
    bool m_held = false;
    bool m_waited = false;
    bool m_fenceDue = false; // a marker was taken over from a copy that may still be running
    bool m_noRoom = false;
    int m_noRoomCause = 0;
    // What held the folder when the wait ran out: the copy in the user's
    // words, or why its marker could not be read.
    Holder m_holderKind = Holder::ThisProgram;
    QString m_holder;
    QString m_error;
};
