#pragma once
// Locks of open files that work on every file system a user folder can be
// on. A lock is always taken on a descriptor open for writing: NFS and the
// other network file systems give an exclusive lock only there. Where the
// file system gives no lock at all (ENOLCK, EOPNOTSUPP, ...) the caller is
// told so and goes on without one; it never fails a save.
//
// The lock is a byte-range lock owned by the open file (not by the
// process), on one byte far past anything a database engine locks, so a
// database written into a locked part file keeps its own locks and closing
// another descriptor of the file never drops it.
namespace FileLock {

enum class State {
    Taken, // this descriptor holds the lock
    Busy,  // another holder has it
    None,  // the file system gives no lock here
};

// Takes the exclusive lock of `fd` without waiting.
State tryTake(int fd);
// Drops the lock of `fd` (closing the descriptor drops it too).
void release(int fd);

// The call that takes or drops a lock, shaped as flock(2): LOCK_EX or
// LOCK_SH, with LOCK_NB not to wait, or LOCK_UN; 0, or -1 with errno.
// Tests put in one that behaves as a network or a lock-less file system.
using LockCall = int (*)(int fd, int operation);
// Null puts back the system's own.
void setLockCall(LockCall call);

} // namespace FileLock
