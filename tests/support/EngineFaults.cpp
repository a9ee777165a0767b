/*
 * Injects faults into SQLite's file layer for the life of an object. LocklessEngine and
 * GrantingEngine swap the unix VFS's fcntl for one that refuses or grants every lock, and their
 * destructors put back the built-in call by passing null. FailingSync registers, as the default, a
 * wrapper VFS that forwards every call to the previous default except sync, which fails and is
 * counted. FailingFileCalls swaps open, write and pwrite64 for calls that fail only on paths
 * ending in a suffix. Settings live in file-scope variables, so a second live object of one kind
 * overwrites the first's.
 */
#include "support/EngineFaults.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <mutex>

namespace TestSupport {

namespace {

// The errno handed back by each refused lock command; atomic because it is read on whatever thread
// calls fcntl.
std::atomic<int> lockErrno{0};

int locklessFcntl(int fd, int cmd, ...)
{
    va_list args;
    va_start(args, cmd);
    // The optional third argument is taken as a pointer and passed on unchanged for every command
    // that is not a lock.
    void *arg = va_arg(args, void *);
    va_end(args);
    // Both classic and open-file-description lock commands are refused, so the engine meets the
    // same errno whichever kind it issues.
    if (cmd == F_SETLK || cmd == F_SETLKW || cmd == F_GETLK || cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW
        || cmd == F_OFD_GETLK) {
        errno = lockErrno.load();
        return -1;
    }
    return ::fcntl(fd, cmd, arg);
}

// Looked up by name rather than as the default, so the swap reaches the unix VFS even while a
// FailingSync wrapper is registered as default.
sqlite3_vfs *unixVfs() { return sqlite3_vfs_find("unix"); }

} // namespace

LocklessEngine::LocklessEngine(int err)
{
    // Stored before the swap, so the first refused lock already sees this errno.
    lockErrno = err;
    unixVfs()->xSetSystemCall(unixVfs(), "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&locklessFcntl));
}

// Null restores the unix VFS's built-in fcntl, not whatever stood there before the constructor.
LocklessEngine::~LocklessEngine() { unixVfs()->xSetSystemCall(unixVfs(), "fcntl", nullptr); }

namespace {

int grantingFcntl(int fd, int cmd, ...)
{
    va_list args;
    va_start(args, cmd);
    void *arg = va_arg(args, void *);
    va_end(args);
    // Set and wait commands report success without reaching the kernel, so no real lock is ever
    // taken.
    if (cmd == F_SETLK || cmd == F_SETLKW || cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW)
        return 0;
    if (cmd == F_GETLK || cmd == F_OFD_GETLK) {
        // A query is answered by marking the flock unlocked, which tells the engine that no one
        // holds a conflicting lock.
        static_cast<struct flock *>(arg)->l_type = F_UNLCK;
        return 0;
    }
    return ::fcntl(fd, cmd, arg);
}

} // namespace

GrantingEngine::GrantingEngine()
{
    unixVfs()->xSetSystemCall(unixVfs(), "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&grantingFcntl));
}

GrantingEngine::~GrantingEngine() { unixVfs()->xSetSystemCall(unixVfs(), "fcntl", nullptr); }

// ------------------------------------------------------------ FailingSync
//
// A file layer over the default one that passes every call through but the
// sync, registered as the default while the object lives.

namespace {

std::atomic<int> syncErrno{0};
std::atomic<int> syncFailures{0};
// The default VFS found at construction; every wrapper call is forwarded to it.
sqlite3_vfs *realVfs = nullptr;
sqlite3_vfs failingVfs;

// The constructor sets szOsFile to the header size plus the real VFS's size: a real size of N
// gives sizeof(WrappedFile) + N bytes.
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
// The real file is never synced. Each call is counted and returns the fsync error with errno set
// for callers that read it.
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

// With iVersion 1, the engine uses none of the later slots, which stay null.
const sqlite3_io_methods wrappedMethods = {
    1, wClose, wRead, wWrite, wTruncate, wSync, wFileSize, wLock, wUnlock, wCheckReserved, wFileControl,
    wSectorSize, wDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

int wOpen(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *w = reinterpret_cast<WrappedFile *>(f);
    // The real file object starts just past the wrapper header and is zeroed to the size the real
    // VFS asked for before it opens into it.
    w->real = reinterpret_cast<sqlite3_file *>(w + 1);
    std::memset(w->real, 0, size_t(realVfs->szOsFile));
    w->base.pMethods = nullptr;
    const int rc = realVfs->xOpen(realVfs, name, w->real, flags, outFlags);
    // Methods are exposed only when the real open set its own, so after a failed open the engine
    // finds none and does not close the wrapper.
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
    // Zeroing clears every field that is left unset, including pNext and the later-version calls.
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
    // makeDflt 1 makes the wrapper the default, so only connections opened after this use it.
    sqlite3_vfs_register(&failingVfs, 1);
}

FailingSync::~FailingSync()
{
    sqlite3_vfs_unregister(&failingVfs);
    // Re-registering as default makes the previous default the default again, whatever VFS would
    // otherwise head the list.
    sqlite3_vfs_register(realVfs, 1);
}

int FailingSync::failures() const { return syncFailures.load(); }

// ------------------------------------------------------ FailingFileCalls
//
// The engine's own calls to open and to write swapped for ones that fail
// on the chosen files. The engine writes through pwrite64 where it has it,
// else through write: both are swapped.

namespace {

using OpenCall = int (*)(const char *, int, int);
using WriteCall = ssize_t (*)(int, const void *, size_t);
using PwriteCall = ssize_t (*)(int, const void *, size_t, off_t);

std::atomic<bool> callsFail{false};
std::atomic<int> failingCall{0};
std::atomic<int> callErrno{0};
std::atomic<int> callFailures{0};
QByteArray failingSuffix;
// The pointers found before the swap, matched by index with the names in swapped.
sqlite3_syscall_ptr before[3] = {nullptr, nullptr, nullptr};
const char *const swapped[3] = {"open", "write", "pwrite64"};

bool failsFor(const char *path)
{
    // A null path never matches. The test is byte-wise on the encoded name: the suffix "-journal"
    // matches "/tmp/a.db-journal".
    return path && callsFail.load() && QByteArray(path).endsWith(failingSuffix);
}

bool failsForFd(int fd)
{
    if (!callsFail.load())
        return false;
    // Write calls carry only a descriptor, so the path is read back from its /proc/self/fd link.
    // The last byte is kept zero so the text stays terminated.
    char path[4096] = {};
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), path, sizeof(path) - 1);
    // A failed readlink counts as no match, so the write goes through.
    return n > 0 && failsFor(path);
}

ssize_t fail(int err)
{
    ++callFailures;
    errno = err;
    // With err 0 the caller sees a write that took nothing instead of -1.
    return err == 0 ? 0 : -1;
}

int failingOpen(const char *path, int flags, int mode)
{
    const auto call = FailingFileCalls::Call(failingCall.load());
    // O_RDONLY is 0, so only opens with a create or write flag count as writing.
    const bool writing = (flags & (O_CREAT | O_WRONLY | O_RDWR)) != 0;
    if ((call == FailingFileCalls::Call::Open || (call == FailingFileCalls::Call::OpenForWriting && writing))
        && failsFor(path)) {
        ++callFailures;
        errno = callErrno.load();
        return -1;
    }
    return ::open(path, flags, mode);
}

ssize_t failingWrite(int fd, const void *data, size_t n)
{
    if (FailingFileCalls::Call(failingCall.load()) == FailingFileCalls::Call::Write && failsForFd(fd))
        return fail(callErrno.load());
    return ::write(fd, data, n);
}

ssize_t failingPwrite(int fd, const void *data, size_t n, off_t at)
{
    if (FailingFileCalls::Call(failingCall.load()) == FailingFileCalls::Call::Write && failsForFd(fd))
        return fail(callErrno.load());
    return ::pwrite(fd, data, n, at);
}

} // namespace

FailingFileCalls::FailingFileCalls(Call call, const QString &suffix, int err)
{
    // Settings are stored first and callsFail is set last, so no swapped call fails with stale
    // settings.
    failingSuffix = QFile::encodeName(suffix);
    failingCall = int(call);
    callErrno = err;
    callFailures = 0;
    const sqlite3_syscall_ptr ours[3] = {reinterpret_cast<sqlite3_syscall_ptr>(&failingOpen),
                                         reinterpret_cast<sqlite3_syscall_ptr>(&failingWrite),
                                         reinterpret_cast<sqlite3_syscall_ptr>(&failingPwrite)};
    for (int i = 0; i < 3; ++i) {
        before[i] = unixVfs()->xGetSystemCall(unixVfs(), swapped[i]);
        // If the slot already holds ours, it is left alone and before records ours, so the
        // destructor does not restore it.
        if (before[i] != ours[i])
            unixVfs()->xSetSystemCall(unixVfs(), swapped[i], ours[i]);
    }
    callsFail = true;
}

FailingFileCalls::~FailingFileCalls()
{
    // Ours pass every call through from now on; where nothing was put in
    // above them since, what stood there before comes back.
    callsFail = false;
    const sqlite3_syscall_ptr ours[3] = {reinterpret_cast<sqlite3_syscall_ptr>(&failingOpen),
                                         reinterpret_cast<sqlite3_syscall_ptr>(&failingWrite),
                                         reinterpret_cast<sqlite3_syscall_ptr>(&failingPwrite)};
    for (int i = 0; i < 3; ++i)
        if (unixVfs()->xGetSystemCall(unixVfs(), swapped[i]) == ours[i] && before[i] != ours[i])
            unixVfs()->xSetSystemCall(unixVfs(), swapped[i], before[i]);
}

// Failed opens and writes are counted together since construction.
int FailingFileCalls::failures() const { return callFailures.load(); }

} // namespace TestSupport
