#include "platform/MarkerRemoval.h"

#include "platform/MarkerIdentity.h"
#include "platform/MarkerLook.h"

#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<MarkerRemoval::CallHook> callHook{nullptr};

void before(int call)
{
    if (const MarkerRemoval::CallHook hook = callHook.load())
        hook(call);
}

// Back under its name, unless another marker was made there meanwhile: a
// file system that cannot rename without replacing links it back instead.
void putBack(const QByteArray &moved, const QByteArray &path)
{
    if (::renameat2(AT_FDCWD, moved.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0)
        return;
    if (errno != EEXIST && ::link(moved.constData(), path.constData()) != 0 && errno != EEXIST) {
        ::rename(moved.constData(), path.constData());
        return;
    }
    ::unlink(moved.constData());
}

} // namespace

namespace MarkerRemoval {

namespace {

void remove(const QByteArray &path, quint64 dev, quint64 ino, const QByteArray *text)
{
    const QByteArray moved = path + ".going-" + MarkerIdentity::self().pid + '-'
                             + QByteArray::number(QRandomGenerator::global()->generate(), 16);
    before(0);
    if (::rename(path.constData(), moved.constData()) != 0)
        return; // gone (taken over and let go), or not to be moved: left as it is
    before(1);
    const MarkerLook::Seen seen = MarkerLook::lookOpenedPatiently(moved);
    before(2);
    const bool own = !seen.failed && seen.exists && seen.regular && seen.dev == dev && seen.ino == ino
                     && (!text || seen.text == *text);
    if (own)
        ::unlink(moved.constData());
    else
        putBack(moved, path);
}

} // namespace

void removeOwn(const QByteArray &path, quint64 dev, quint64 ino, const QByteArray &text)
{
    remove(path, dev, ino, &text);
}

void removeMade(const QByteArray &path, quint64 dev, quint64 ino) { remove(path, dev, ino, nullptr); }

void setCallHook(CallHook hook) { callHook = hook; }

} // namespace MarkerRemoval
