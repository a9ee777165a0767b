#include "platform/FileLock.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace FileLock {

namespace {

// Past the bytes SQLite locks (from 1 GiB on), so a part file that holds a
// database never meets its engine's locks.
constexpr off_t LockByte = off_t(1) << 40;

int systemLock(int fd, int operation)
{
    struct flock range {};
    range.l_whence = SEEK_SET;
    range.l_start = LockByte;
    range.l_len = 1;
    const int op = operation & ~LOCK_NB;
    range.l_type = short(op == LOCK_UN ? F_UNLCK : op == LOCK_SH ? F_RDLCK : F_WRLCK);
    const bool wait = !(operation & LOCK_NB) && op != LOCK_UN;
    int result = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range);
    // A kernel without locks owned by the open file has flock, owned alike.
    if (result != 0 && errno == EINVAL)
        result = ::flock(fd, operation);
    if (result != 0 && (errno == EACCES || errno == EAGAIN))
        errno = EWOULDBLOCK;
    return result;
}

std::atomic<LockCall> &call()
{
    static std::atomic<LockCall> c{systemLock};
    return c;
}

} // namespace

void setLockCall(LockCall lock) { call() = lock ? lock : systemLock; }

State tryTake(int fd)
{
    for (;;) {
        if (call().load()(fd, LOCK_EX | LOCK_NB) == 0)
            return State::Taken;
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK || errno == EAGAIN)
            return State::Busy;
        // ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL, or EBADF from a file system
        // that refuses even a descriptor open for writing: no lock here.
        return State::None;
    }
}

void release(int fd) { call().load()(fd, LOCK_UN); }

} // namespace FileLock
