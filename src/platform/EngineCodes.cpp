#include "platform/EngineCodes.h"

#include <QSqlDriver>
#include <QVariant>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <fcntl.h>
#include <sqlite3.h>

namespace {

// The engine tries a file it cannot open for writing once more read-only:
// a journal it could not make (on a failing disk, or one without a free
// inode) then fails again as missing (ENOENT), and a database goes on
// read-only, so that the first try's error number is lost. The number of
// the open that failed is kept here, per thread, from the engine's own
// calls to open: that of the open for writing where the read-only try came
// right after it. An open that works (other than that try) clears it.
thread_local int openErrno = 0;
thread_local bool lastOpenFailedForWriting = false;
using OpenCall = int (*)(const char *, int, int);
std::atomic<OpenCall> systemOpen{nullptr};
std::atomic<bool> opensWatched{false};

int recordingOpen(const char *path, int flags, int mode)
{
    const int fd = systemOpen.load()(path, flags, mode);
    const int err = errno;
    // An open cut short by a signal is tried again at once.
    if (fd < 0 && err == EINTR)
        return fd;
    const bool writing = (flags & (O_CREAT | O_WRONLY | O_RDWR)) != 0;
    const bool readOnlyTry = !writing && lastOpenFailedForWriting;
    lastOpenFailedForWriting = fd < 0 && writing;
    if (!readOnlyTry)
        openErrno = fd < 0 ? err : 0;
    errno = err;
    return fd;
}

// A write of the engine that failed since the last look, on this thread:
// the engine answers SQLITE_FULL both for a full disk and for a write that
// took nothing and gave no number, and keeps the number of neither.
thread_local bool writeFailed = false;
thread_local int writeErrno = 0;
using WriteCall = ssize_t (*)(int, const void *, size_t);
using PwriteCall = ssize_t (*)(int, const void *, size_t, off_t);
std::atomic<WriteCall> systemWrite{nullptr};
std::atomic<PwriteCall> systemPwrite{nullptr};
std::atomic<PwriteCall> systemPwrite64{nullptr};

// The first failure counts: what the engine writes after it (undoing the
// change) is not what it failed on.
ssize_t wrote(ssize_t n, size_t size)
{
    const int err = errno;
    if (size > 0 && n <= 0 && !(n < 0 && err == EINTR) && !writeFailed) {
        writeFailed = true;
        writeErrno = n < 0 ? err : 0;
    }
    errno = err;
    return n;
}

ssize_t recordingWrite(int fd, const void *data, size_t size)
{
    errno = 0;
    return wrote(systemWrite.load()(fd, data, size), size);
}

ssize_t recordingPwrite(int fd, const void *data, size_t size, off_t at)
{
    errno = 0;
    return wrote(systemPwrite.load()(fd, data, size, at), size);
}

ssize_t recordingPwrite64(int fd, const void *data, size_t size, off_t at)
{
    errno = 0;
    return wrote(systemPwrite64.load()(fd, data, size, at), size);
}

// Puts `ours` in place of the engine's call `name`, calling through to
// what stood there, unless ours is there already.
template <typename Call>
bool watchCall(sqlite3_vfs *vfs, const char *name, std::atomic<Call> &through, Call ours)
{
    const auto now = reinterpret_cast<Call>(vfs->xGetSystemCall(vfs, name));
    if (!now)
        return false;
    if (now == ours)
        return true;
    through = now;
    return vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(ours)) == SQLITE_OK;
}

} // namespace

namespace EngineCodes {

// Looked at on each connection: a call put in after ours (a test's faulty
// disk) is called through, ours staying first.
void watchCalls()
{
    static std::mutex lock;
    const std::lock_guard<std::mutex> held(lock);
    sqlite3_vfs *vfs = sqlite3_vfs_find("unix");
    if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall)
        return;
    watchCall<WriteCall>(vfs, "write", systemWrite, &recordingWrite);
    watchCall<PwriteCall>(vfs, "pwrite", systemPwrite, &recordingPwrite);
    watchCall<PwriteCall>(vfs, "pwrite64", systemPwrite64, &recordingPwrite64);
    const auto now = reinterpret_cast<OpenCall>(vfs->xGetSystemCall(vfs, "open"));
    if (!now || now == &recordingOpen)
        return;
    systemOpen = now;
    if (vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&recordingOpen)) == SQLITE_OK)
        opensWatched = true;
}

void forgetWrites()
{
    writeFailed = false;
    writeErrno = 0;
}

int takeOpenErrno()
{
    const int err = openErrno;
    openErrno = 0;
    lastOpenFailedForWriting = false;
    return err;
}

sqlite3 *handleOf(const QSqlDriver *driver)
{
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

Codes lastFailure(const QSqlDriver *driver)
{
    Codes out;
    const int opened = takeOpenErrno();
    sqlite3 *h = handleOf(driver);
    if (!h)
        return out;
    out.code = sqlite3_extended_errcode(h);
    // The engine keeps the number of its last failure on the disk, so it
    // belongs to this failure only when this one is of the disk. A file
    // that could not be opened has the number of the open that failed, as
    // kept above; none when every open worked. So has a journal the engine
    // could not make in a folder that does not allow it.
    const int primary = out.code & 0xff;
    // A full disk is told by its number; a write that took nothing and gave
    // none is a write that failed for no reason given, never a full disk.
    // With no failed write seen, the engine's own limit was reached.
    if (primary == SQLITE_FULL && writeFailed) {
        if (writeErrno == 0) {
            out.code = SQLITE_IOERR_WRITE;
            out.notFull = true;
        }
        out.systemErrno = writeErrno;
        forgetWrites();
        return out;
    }
    forgetWrites();
    const bool ofAnOpen = primary == SQLITE_CANTOPEN || out.code == SQLITE_READONLY_DIRECTORY;
    if (primary == SQLITE_IOERR || (primary == SQLITE_CANTOPEN && !opensWatched))
        out.systemErrno = sqlite3_system_errno(h);
    else if (ofAnOpen && opensWatched)
        out.systemErrno = opened;
    return out;
}

} // namespace EngineCodes
