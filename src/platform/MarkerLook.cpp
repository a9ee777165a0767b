/*
 * Takes one look at what stands at a marker's name, leaving it as it is. It lstats the name and,
 * for a regular file, opens it without following links and reads its words. Those words are kept
 * only when the opened file has the device and inode the lstat saw. The open, stat and read go
 * through atomic pointers that tests swap, and null restores the system's own. A look that fails
 * for any reason other than "nothing there" sets failed and the error number, while a Seen that is
 * neither failed nor existing means nothing stood at the name.
 */
#include "platform/MarkerLook.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

qint64 nanos(const timespec &t) { return qint64(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; }

int systemOpen(const char *path, int flags, mode_t mode) { return ::open(path, flags, mode); }

std::atomic<MarkerLook::OpenCall> openCall{&systemOpen};

int systemStat(const char *path, struct stat *st) { return ::lstat(path, st); }

ssize_t systemRead(int fd, void *data, size_t size) { return ::read(fd, data, size); }

std::atomic<MarkerLook::StatCall> statCall{&systemStat};
std::atomic<MarkerLook::ReadCall> readCall{&systemRead};

// A look that failed, with the number of the call that failed.
void lookFailed(MarkerLook::Seen &seen, int error)
{
    seen.failed = true;
    seen.error = error;
}

// What a file's status says of it.
void takeDown(MarkerLook::Seen &seen, const struct stat &st)
{
    seen.exists = true;
    seen.regular = S_ISREG(st.st_mode);
    seen.dev = st.st_dev;
    seen.ino = st.st_ino;
    seen.size = st.st_size;
    seen.mtimeNs = nanos(st.st_mtim);
    seen.ctimeNs = nanos(st.st_ctim);
}

void readWords(MarkerLook::Seen &seen, int fd)
{
    // Only the first 512 bytes are taken, and a read of 0 leaves text empty.
    char buf[512];
    const ssize_t n = readCall.load()(fd, buf, sizeof buf);
    if (n > 0)
        seen.text = QByteArray(buf, int(n));
    if (n < 0)
        lookFailed(seen, errno);
}

} // namespace

namespace MarkerLook {

Seen look(const QByteArray &path)
{
    Seen seen;
    struct stat st {};
    if (statCall.load()(path.constData(), &st) != 0) {
        // Nothing at the name, or a parent that is no directory, counts as a clean absence, not a
        // failed look.
        if (errno != ENOENT && errno != ENOTDIR)
            lookFailed(seen, errno);
        return seen;
    }
    takeDown(seen, st);
    if (!seen.regular)
        return seen;
    const int fd = open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Gone or replaced since: seen as it stood.
        if (errno != ENOENT && errno != ELOOP)
            lookFailed(seen, errno);
        return seen;
    }
    struct stat byFd {};
    if (::fstat(fd, &byFd) != 0)
        lookFailed(seen, errno);
    else if (byFd.st_ino == st.st_ino && byFd.st_dev == st.st_dev)
        readWords(seen, fd);
    ::close(fd);
    return seen;
}

namespace {

// Opens first and takes the status from the descriptor, so status and words describe one file. A
// symlink at the name fails with ELOOP and counts as a failed look.
Seen lookOpened(const QByteArray &path)
{
    Seen seen;
    const int fd = open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            lookFailed(seen, errno);
        return seen;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        lookFailed(seen, errno);
    } else {
        takeDown(seen, st);
        readWords(seen, fd);
    }
    ::close(fd);
    return seen;
}

} // namespace

Seen lookOpenedPatiently(const QByteArray &path)
{
    Seen seen = lookOpened(path);
    // Only failed looks are tried again, up to 3 more times 10 ms apart, so at most 4 looks in
    // all.
    for (int again = 0; seen.failed && again < 3; ++again) {
        ::usleep(10'000);
        seen = lookOpened(path);
    }
    return seen;
}

int open(const char *path, int flags) { return openCall.load()(path, flags, 0); }

void setOpenCall(OpenCall call) { openCall = call ? call : &systemOpen; }

void setStatCall(StatCall call) { statCall = call ? call : &systemStat; }

void setReadCall(ReadCall call) { readCall = call ? call : &systemRead; }

// False whenever either side saw nothing there.
bool sameThing(const Seen &a, const Seen &b) { return a.exists && b.exists && a.dev == b.dev && a.ino == b.ino; }

bool sameMarker(const Seen &a, const Seen &b) { return sameThing(a, b) && a.size == b.size && a.text == b.text; }

bool unchanged(const Seen &a, const Seen &b)
{
    // Unlike sameMarker, the times must match too, so a rewrite with the same words still counts
    // as a change.
    return sameThing(a, b) && a.size == b.size && a.mtimeNs == b.mtimeNs && a.ctimeNs == b.ctimeNs
           && a.text == b.text;
}

bool isOwn(const Seen &seen, quint64 dev, quint64 ino, const QByteArray &text)
{
    // A file that is not regular never counts as this copy's own.
    return seen.exists && seen.regular && seen.dev == dev && seen.ino == ino && seen.text == text;
}

} // namespace MarkerLook
