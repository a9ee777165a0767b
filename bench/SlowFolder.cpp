/*
 * Makes every file call the program makes on a chosen folder take a set extra time, and counts
 * those calls. It does this by defining the C library's file entry points here. Each wrapper
 * checks whether its path or descriptor lies in the folder that SlowFolder::set published. If it
 * does, the wrapper busy-waits for the delay, then forwards to the next definition that
 * dlsym(RTLD_NEXT) finds. Path calls compare the path's text with the folder. Descriptor calls use
 * a table that the open wrappers fill, close clears, and set seeds from /proc/self/fd. The folder
 * bytes are written before their length is published with release, and readers acquire the length
 * first.
 */
#include "SlowFolder.h"

#include <QFile>

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

// Descriptors numbered 65536 or above are never tracked, so calls on them are never delayed.
constexpr int MaxFd = 1 << 16;
// Counts the terminating zero, so set rejects any folder name of 4096 bytes or more.
constexpr size_t MaxPath = 4096;

// Microseconds added to each call in the folder; zero or less still counts the calls but adds no
// wait.
std::atomic<int> delayUs{0};
// The folder, as bytes; its length is published after them.
char folder[MaxPath];
// Zero means no folder is set; set stores zero before touching the bytes, so readers never compare
// against a half-copied folder.
std::atomic<size_t> folderLength{0};
// Indexed by descriptor number; true while that descriptor was opened on a path in the folder.
std::atomic<bool> fdInFolder[MaxFd];
std::atomic<std::uint64_t> calls{0};
// Exclusive creations of files whose names end in kMarker.
std::atomic<std::uint64_t> markers{0};

const char kMarker[] = ".velantor.lock.held";

bool active() { return folderLength.load(std::memory_order_acquire) > 0; }

// Matches only at a component boundary: with folder "/home/u", "/home/u" and "/home/u/a" match but
// "/home/uv" does not. Paths are compared as given, unresolved, so a relative name matches only if
// its text starts with the folder.
bool inFolder(const char *path)
{
    const size_t n = folderLength.load(std::memory_order_acquire);
    return n > 0 && path && std::strncmp(path, folder, n) == 0 && (path[n] == '/' || path[n] == '\0');
}

// Numbers outside 0 to 65535, including -1 from a failed call, count as outside the folder.
bool fdIn(int fd) { return fd >= 0 && fd < MaxFd && fdInFolder[fd].load(std::memory_order_relaxed); }

// One round trip: the time a call to the file server takes, spent here on
// the calling thread as a wait on the network would be.
void roundTrip()
{
    calls.fetch_add(1, std::memory_order_relaxed);
    const int us = delayUs.load(std::memory_order_relaxed);
    if (us <= 0)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long until = now.tv_sec * 1'000'000'000LL + now.tv_nsec + us * 1000LL;
    do
        clock_gettime(CLOCK_MONOTONIC, &now);
    while (now.tv_sec * 1'000'000'000LL + now.tv_nsec < until);
}

// The cheap active() test comes first, so with no folder set a call pays one atomic load.
void overPath(const char *path)
{
    if (active() && inFolder(path))
        roundTrip();
}

void overFd(int fd)
{
    if (active() && fdIn(fd))
        roundTrip();
}

// A failed open (fd -1) changes nothing. A successful one always stores its flag, so a number
// reused from an earlier folder file is cleared when the new file lies elsewhere.
void opened(const char *path, int flags, int fd)
{
    if (fd < 0 || fd >= MaxFd)
        return;
    const bool in = active() && inFolder(path);
    fdInFolder[fd].store(in, std::memory_order_relaxed);
    const size_t len = path ? std::strlen(path) : 0;
    // Counts only opens that carry both O_CREAT and O_EXCL on a folder path whose name ends in
    // kMarker; the length test keeps the tail comparison inside the string.
    if (in && (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL) && len >= sizeof kMarker - 1
        && std::strcmp(path + len - (sizeof kMarker - 1), kMarker) == 0)
        markers.fetch_add(1, std::memory_order_relaxed);
}

// Finds the next definition of the named function after this one; each wrapper calls this once,
// through its function-local static.
template <typename F>
F real(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The mode argument exists only when O_CREAT or O_TMPFILE is given. O_TMPFILE includes the
// O_DIRECTORY bit, so it is tested by equality so that plain O_DIRECTORY does not match. Otherwise
// 0 is passed on and ignored by the call.
mode_t modeOf(int flags, va_list args)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, unsigned)) : 0;
}

} // namespace

namespace SlowFolder {

// Unpublishes the folder and clears every descriptor flag first, so an empty or too-long name
// leaves the slowdown off. Otherwise it copies the bytes, sets the delay, and only then publishes
// the length.
void set(const QString &path, int us)
{
    folderLength.store(0, std::memory_order_release);
    for (auto &fd : fdInFolder)
        fd.store(false, std::memory_order_relaxed);
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty() || size_t(name.size()) >= MaxPath)
        return;
    std::memcpy(folder, name.constData(), size_t(name.size()));
    folder[name.size()] = '\0';
    delayUs = us;
    folderLength.store(size_t(name.size()), std::memory_order_release);
    // The files already open there: the records the window keeps open.
    if (DIR *fds = ::opendir("/proc/self/fd")) {
        while (const dirent *e = ::readdir(fds)) {
            char target[MaxPath] = {};
            const QByteArray link = QByteArrayLiteral("/proc/self/fd/") + e->d_name;
            // The buffer starts zeroed and one byte is held back, so the target stays terminated;
            // readlink itself writes no terminator.
            const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
            // The "." and ".." entries give 0 here, but readlink fails on them, so n is not
            // positive and nothing is stored.
            const int fd = std::atoi(e->d_name);
            if (n > 0 && fd >= 0 && fd < MaxFd && inFolder(target))
                fdInFolder[fd].store(true, std::memory_order_relaxed);
        }
        ::closedir(fds);
    }
}

Counts counts() { return {calls.load(), markers.load()}; }

void resetCounts()
{
    calls = 0;
    markers = 0;
}

} // namespace SlowFolder

// The C library's file calls, as every part of the program reaches them.
extern "C" {

// Generates a wrapper with the library's own signature. The delay comes before the real call, so
// it is charged whether the call succeeds or fails.
#define VIA_PATH(ret, name, params, args, path)                                                                        \
    ret name params noexcept                                                                                           \
    {                                                                                                                  \
        static const auto next = real<ret(*) params>(#name);                                                           \
        overPath(path);                                                                                                \
        return next args;                                                                                              \
    }
#define VIA_FD(ret, name, params, args, fd)                                                                            \
    ret name params noexcept                                                                                           \
    {                                                                                                                  \
        static const auto next = real<ret(*) params>(#name);                                                           \
        overFd(fd);                                                                                                    \
        return next args;                                                                                              \
    }
// The calls that may wait (cancellation points) are not declared noexcept.
#define VIA_FD_WAITS(ret, name, params, args, fd)                                                                      \
    ret name params                                                                                                    \
    {                                                                                                                  \
        static const auto next = real<ret(*) params>(#name);                                                           \
        overFd(fd);                                                                                                    \
        return next args;                                                                                              \
    }

// The mode is read from the variable arguments only when one was passed, and is always forwarded.
// The new descriptor is then recorded by opened.
int open(const char *path, int flags, ...)
{
    static const auto next = real<int (*)(const char *, int, ...)>("open");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    overPath(path);
    const int fd = next(path, flags, mode);
    opened(path, flags, fd);
    return fd;
}

int open64(const char *path, int flags, ...)
{
    static const auto next = real<int (*)(const char *, int, ...)>("open64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    overPath(path);
    const int fd = next(path, flags, mode);
    opened(path, flags, fd);
    return fd;
}

// Only the path text is judged; the dir descriptor plays no part in whether the call is delayed.
int openat(int dir, const char *path, int flags, ...)
{
    static const auto next = real<int (*)(int, const char *, int, ...)>("openat");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    overPath(path);
    const int fd = next(dir, path, flags, mode);
    opened(path, flags, fd);
    return fd;
}

int openat64(int dir, const char *path, int flags, ...)
{
    static const auto next = real<int (*)(int, const char *, int, ...)>("openat64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    overPath(path);
    const int fd = next(dir, path, flags, mode);
    opened(path, flags, fd);
    return fd;
}

// The delay is charged before the flag is cleared, so closing a folder file is slowed too. The
// flag is cleared before the real close, so a number reused at once by another thread's open keeps
// the flag that open stores.
int close(int fd)
{
    static const auto next = real<int (*)(int)>("close");
    overFd(fd);
    if (fd >= 0 && fd < MaxFd)
        fdInFolder[fd].store(false, std::memory_order_relaxed);
    return next(fd);
}

// Whatever cmd is, the third argument is forwarded as one pointer; locking a folder descriptor
// through fcntl is delayed like any other call.
int fcntl(int fd, int cmd, ...)
{
    static const auto next = real<int (*)(int, int, ...)>("fcntl");
    va_list args;
    va_start(args, cmd);
    void *arg = va_arg(args, void *);
    va_end(args);
    overFd(fd);
    return next(fd, cmd, arg);
}

int fcntl64(int fd, int cmd, ...)
{
    static const auto next = real<int (*)(int, int, ...)>("fcntl64");
    va_list args;
    va_start(args, cmd);
    void *arg = va_arg(args, void *);
    va_end(args);
    overFd(fd);
    return next(fd, cmd, arg);
}

DIR *opendir(const char *path)
{
    static const auto next = real<DIR *(*)(const char *)>("opendir");
    overPath(path);
    return next(path);
}

// A non-empty name is judged by its text alone, even when it is relative to dir.
int statx(int dir, const char *__restrict path, int flags, unsigned int mask, struct statx *__restrict buf) noexcept
{
    static const auto next = real<int (*)(int, const char *, int, unsigned int, struct statx *)>("statx");
    // An empty name asks about the descriptor.
    if (path[0] != '\0')
        overPath(path);
    else
        overFd(dir);
    return next(dir, path, flags, mask, buf);
}

// Each line defines one wrapper. rename, renameat2 and link are judged by their source path only,
// so a file moved into the folder from outside is not delayed.
VIA_FD_WAITS(ssize_t, read, (int fd, void *buf, size_t n), (fd, buf, n), fd)
VIA_FD_WAITS(ssize_t, write, (int fd, const void *buf, size_t n), (fd, buf, n), fd)
VIA_FD_WAITS(ssize_t, pread, (int fd, void *buf, size_t n, off_t at), (fd, buf, n, at), fd)
VIA_FD_WAITS(ssize_t, pread64, (int fd, void *buf, size_t n, off64_t at), (fd, buf, n, at), fd)
VIA_FD_WAITS(ssize_t, pwrite, (int fd, const void *buf, size_t n, off_t at), (fd, buf, n, at), fd)
VIA_FD_WAITS(ssize_t, pwrite64, (int fd, const void *buf, size_t n, off64_t at), (fd, buf, n, at), fd)
VIA_FD_WAITS(int, fsync, (int fd), (fd), fd)
VIA_FD_WAITS(int, fdatasync, (int fd), (fd), fd)
VIA_FD(int, fstat, (int fd, struct stat *buf), (fd, buf), fd)
VIA_FD(int, fstat64, (int fd, struct stat64 *buf), (fd, buf), fd)
VIA_FD(int, ftruncate, (int fd, off_t n), (fd, n), fd)
VIA_FD(int, ftruncate64, (int fd, off64_t n), (fd, n), fd)
VIA_FD(int, flock, (int fd, int op), (fd, op), fd)
VIA_FD(int, fchmod, (int fd, mode_t mode), (fd, mode), fd)
VIA_FD(int, fchown, (int fd, uid_t uid, gid_t gid), (fd, uid, gid), fd)
VIA_PATH(int, stat, (const char *__restrict path, struct stat *__restrict buf), (path, buf), path)
VIA_PATH(int, stat64, (const char *__restrict path, struct stat64 *__restrict buf), (path, buf), path)
VIA_PATH(int, lstat, (const char *__restrict path, struct stat *__restrict buf), (path, buf), path)
VIA_PATH(int, lstat64, (const char *__restrict path, struct stat64 *__restrict buf), (path, buf), path)
VIA_PATH(int, access, (const char *path, int mode), (path, mode), path)
VIA_PATH(int, unlink, (const char *path), (path), path)
VIA_PATH(int, rmdir, (const char *path), (path), path)
VIA_PATH(int, mkdir, (const char *path, mode_t mode), (path, mode), path)
VIA_PATH(int, chmod, (const char *path, mode_t mode), (path, mode), path)
VIA_PATH(int, rename, (const char *from, const char *to), (from, to), from)
VIA_PATH(int, renameat2, (int fromDir, const char *from, int toDir, const char *to, unsigned int flags),
         (fromDir, from, toDir, to, flags), from)
VIA_PATH(int, link, (const char *from, const char *to), (from, to), from)
VIA_PATH(ssize_t, readlink, (const char *__restrict path, char *__restrict buf, size_t n), (path, buf, n), path)
VIA_PATH(char *, realpath, (const char *__restrict path, char *__restrict resolved), (path, resolved), path)
VIA_PATH(int, utime, (const char *path, const struct utimbuf *times), (path, times), path)

} // extern "C"
