#include "support/EngineFaults.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>

namespace TestSupport {

namespace {

std::atomic<int> lockErrno{0};

int locklessFcntl(int fd, int cmd, ...)
{
    va_list args;
    va_start(args, cmd);
    void *arg = va_arg(args, void *);
    va_end(args);
    if (cmd == F_SETLK || cmd == F_SETLKW || cmd == F_GETLK || cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW
        || cmd == F_OFD_GETLK) {
        errno = lockErrno.load();
        return -1;
    }
    return ::fcntl(fd, cmd, arg);
}

sqlite3_vfs *unixVfs() { return sqlite3_vfs_find("unix"); }

} // namespace

LocklessEngine::LocklessEngine(int err)
{
    lockErrno = err;
    unixVfs()->xSetSystemCall(unixVfs(), "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&locklessFcntl));
}

LocklessEngine::~LocklessEngine() { unixVfs()->xSetSystemCall(unixVfs(), "fcntl", nullptr); }

// ------------------------------------------------------------ FailingSync
//
// A file layer over the default one that passes every call through but the
// sync, registered as the default while the object lives.

namespace {

std::atomic<int> syncErrno{0};
std::atomic<int> syncFailures{0};
sqlite3_vfs *realVfs = nullptr;
sqlite3_vfs failingVfs;

struct WrappedFile {
    sqlite3_file base;
    sqlite3_file *real; // follows this struct in the same allocation
};

sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<WrappedFile *>(f)->real; }

int wClose(sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); }
int wRead(sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
int wWrite(sqlite3_file *f, const void *b, int n, sqlite3_int64 o)
{
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int wTruncate(sqlite3_file *f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); }
int wSync(sqlite3_file *, int)
{
    ++syncFailures;
    errno = syncErrno.load();
    return SQLITE_IOERR_FSYNC;
}
int wFileSize(sqlite3_file *f, sqlite3_int64 *n) { return real(f)->pMethods->xFileSize(real(f), n); }
int wLock(sqlite3_file *f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int wUnlock(sqlite3_file *f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int wCheckReserved(sqlite3_file *f, int *r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int wFileControl(sqlite3_file *f, int op, void *a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int wSectorSize(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int wDeviceCharacteristics(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }

const sqlite3_io_methods wrappedMethods = {
    1, wClose, wRead, wWrite, wTruncate, wSync, wFileSize, wLock, wUnlock, wCheckReserved, wFileControl,
    wSectorSize, wDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

int wOpen(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *w = reinterpret_cast<WrappedFile *>(f);
    w->real = reinterpret_cast<sqlite3_file *>(w + 1);
    std::memset(w->real, 0, size_t(realVfs->szOsFile));
    w->base.pMethods = nullptr;
    const int rc = realVfs->xOpen(realVfs, name, w->real, flags, outFlags);
    if (w->real->pMethods)
        w->base.pMethods = &wrappedMethods;
    return rc;
}
int wDelete(sqlite3_vfs *, const char *n, int s) { return realVfs->xDelete(realVfs, n, s); }
int wAccess(sqlite3_vfs *, const char *n, int f, int *r) { return realVfs->xAccess(realVfs, n, f, r); }
int wFullPathname(sqlite3_vfs *, const char *n, int size, char *out)
{
    return realVfs->xFullPathname(realVfs, n, size, out);
}
int wRandomness(sqlite3_vfs *, int n, char *out) { return realVfs->xRandomness(realVfs, n, out); }
int wSleep(sqlite3_vfs *, int us) { return realVfs->xSleep(realVfs, us); }
int wCurrentTime(sqlite3_vfs *, double *t) { return realVfs->xCurrentTime(realVfs, t); }
int wGetLastError(sqlite3_vfs *, int n, char *out) { return realVfs->xGetLastError(realVfs, n, out); }

} // namespace

FailingSync::FailingSync(int err)
{
    syncErrno = err;
    syncFailures = 0;
    realVfs = sqlite3_vfs_find(nullptr);
    failingVfs = sqlite3_vfs{};
    failingVfs.iVersion = 1;
    failingVfs.szOsFile = int(sizeof(WrappedFile)) + realVfs->szOsFile;
    failingVfs.mxPathname = realVfs->mxPathname;
    failingVfs.zName = "velantor-failing-sync";
    failingVfs.xOpen = wOpen;
    failingVfs.xDelete = wDelete;
    failingVfs.xAccess = wAccess;
    failingVfs.xFullPathname = wFullPathname;
    failingVfs.xRandomness = wRandomness;
    failingVfs.xSleep = wSleep;
    failingVfs.xCurrentTime = wCurrentTime;
    failingVfs.xGetLastError = wGetLastError;
    sqlite3_vfs_register(&failingVfs, 1);
}

FailingSync::~FailingSync()
{
    sqlite3_vfs_unregister(&failingVfs);
    sqlite3_vfs_register(realVfs, 1);
}

int FailingSync::failures() const { return syncFailures.load(); }

} // namespace TestSupport
