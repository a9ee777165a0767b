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

// A look that failed, with the number of the call that failed.
void lookFailed(MarkerLook::Seen &seen, int error)
{
    seen.failed = true;
    seen.error = error;
}

} // namespace

namespace MarkerLook {

Seen look(const QByteArray &path)
{
    Seen seen;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            lookFailed(seen, errno);
        return seen;
    }
    seen.exists = true;
    seen.regular = S_ISREG(st.st_mode);
    seen.dev = st.st_dev;
    seen.ino = st.st_ino;
    seen.size = st.st_size;
    seen.mtimeNs = nanos(st.st_mtim);
    seen.ctimeNs = nanos(st.st_ctim);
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
    if (::fstat(fd, &byFd) != 0) {
        lookFailed(seen, errno);
    } else if (byFd.st_ino == st.st_ino && byFd.st_dev == st.st_dev) {
        char buf[512];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0)
            seen.text = QByteArray(buf, int(n));
        if (n < 0)
            lookFailed(seen, errno);
    }
    ::close(fd);
    return seen;
}

Seen lookPatiently(const QByteArray &path)
{
    Seen seen = look(path);
    for (int again = 0; seen.failed && again < 3; ++again) {
        ::usleep(10'000);
        seen = look(path);
    }
    return seen;
}

int open(const char *path, int flags) { return openCall.load()(path, flags, 0); }

void setOpenCall(OpenCall call) { openCall = call ? call : &systemOpen; }

bool sameThing(const Seen &a, const Seen &b) { return a.exists && b.exists && a.dev == b.dev && a.ino == b.ino; }

bool sameMarker(const Seen &a, const Seen &b) { return sameThing(a, b) && a.size == b.size && a.text == b.text; }

bool unchanged(const Seen &a, const Seen &b)
{
    return sameThing(a, b) && a.size == b.size && a.mtimeNs == b.mtimeNs && a.ctimeNs == b.ctimeNs
           && a.text == b.text;
}

bool isOwn(const Seen &seen, quint64 dev, quint64 ino, const QByteArray &text)
{
    return seen.exists && seen.regular && seen.dev == dev && seen.ino == ino && seen.text == text;
}

} // namespace MarkerLook
