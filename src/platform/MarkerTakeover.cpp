#include "platform/MarkerTakeover.h"

#include "platform/MarkerIdentity.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using MarkerLook::Seen;

namespace {

QByteArray ownName(const QByteArray &base)
{
    return base + ".gone-" + MarkerIdentity::self().pid + '-'
           + QByteArray::number(QRandomGenerator::global()->generate(), 16);
}

// Removes what was renamed to a name of its own: a file or link, or an
// empty folder (a folder with something in it stays, hidden, under that
// name: it is not ours to empty).
void discard(const QByteArray &path)
{
    if (::unlink(path.constData()) != 0 && (errno == EISDIR || errno == EPERM))
        ::rmdir(path.constData());
}

} // namespace

namespace MarkerTakeover {

QString takingSuffix() { return QStringLiteral(".taking"); }

bool moveAway(const QByteArray &path, const Seen &seen)
{
    const QByteArray mine = ownName(path);
    if (::rename(path.constData(), mine.constData()) != 0)
        return false;
    const Seen moved = MarkerLook::look(mine);
    if (!moved.failed && MarkerLook::sameMarker(moved, seen)) {
        discard(mine);
        return true;
    }
    // Not the one judged: another copy's, made in the meantime. It goes
    // back unless yet another has been made there since; a file system
    // that cannot rename without replacing gets it back all the same.
    if (::renameat2(AT_FDCWD, mine.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST)
            discard(mine);
        else
            ::rename(mine.constData(), path.constData());
    }
    return false;
}

void takeOver(const QByteArray &marker, const Seen &judged, MarkerJudge::Watch &takingWatch)
{
    const QByteArray taking = marker + QFile::encodeName(takingSuffix());
    const int fd = ::open(taking.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno != EEXIST)
            return;
        const Seen other = MarkerLook::look(taking);
        if (other.exists && takingWatch.stale(other))
            moveAway(taking, other);
        return;
    }
    // Its own words, so that one taking file is never taken for another
    // made later under the same inode.
    const QByteArray mine = MarkerIdentity::identity() + ' '
                            + MarkerIdentity::beatText(QRandomGenerator::global()->generate64()) + '\n';
    static_cast<void>(::write(fd, mine.constData(), size_t(mine.size())));
    struct stat made {};
    ::fstat(fd, &made);
    ::close(fd);
    const Seen now = MarkerLook::look(marker);
    if (MarkerLook::unchanged(now, judged))
        moveAway(marker, now);
    const Seen still = MarkerLook::look(taking);
    if (still.exists && still.dev == quint64(made.st_dev) && still.ino == quint64(made.st_ino) && still.text == mine)
        ::unlink(taking.constData());
}

} // namespace MarkerTakeover
