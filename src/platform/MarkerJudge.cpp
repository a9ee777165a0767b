/*
 * Judges a marker that MarkerLook saw, and puts what it found into the user's words. The owner is
 * read from a marker's words only when it is a regular file. Where that owner's pid can be asked
 * about here, its process decides whether the marker is left over. Otherwise a Watch decides, and
 * it keeps state from call to call, so each name must be judged with the same Watch every time.
 */
#include "platform/MarkerJudge.h"

#include "platform/TurnTimes.h"

#include <cerrno>
#include <cstring>

using MarkerIdentity::Owner;
using MarkerLook::Seen;

namespace MarkerJudge {

// The first call, or any change in what stands there, restarts the clock and returns false. For
// example, with a watch time of 10000 ms, a first look at t=1000 and the same look again at
// t=11000 give true.
bool Watch::stale(const Seen &now)
{
    const qint64 t = TurnTimes::nowMs();
    if (watching && MarkerLook::unchanged(seen, now))
        return t - since >= TurnTimes::watchMs();
    watching = true;
    seen = now;
    since = t;
    return false;
}

std::optional<Owner> ownerOf(const Seen &seen)
{
    return seen.regular ? MarkerIdentity::ownerIn(seen.text, true) : std::nullopt;
}

bool isLeftOver(const Seen &seen, Watch &watch)
{
    const std::optional<Owner> owner = ownerOf(seen);
    // A marker of another boot or namespace, or one whose words name no owner in full, can only be
    // watched.
    if (owner && MarkerIdentity::askable(*owner))
        return MarkerIdentity::processEnded(*owner);
    return watch.stale(seen);
}

QString holderText(const Seen &seen)
{
    const std::optional<Owner> owner = ownerOf(seen);
    if (!owner)
        return QStringLiteral("a copy that has not yet said which it is");
    const QString pid = QString::fromLatin1(owner->pid);
    if (MarkerIdentity::askable(*owner))
        return QStringLiteral("another copy, process %1").arg(pid);
    const MarkerIdentity::Self &me = MarkerIdentity::self();
    // A boot of "-" is never compared, so two copies that both lack one are not taken as the same
    // computer.
    if (me.boot != "-" && owner->boot == me.boot)
        return QStringLiteral("a copy in another sandbox of this computer, process %1").arg(pid);
    const QString host = QString::fromUtf8(owner->host);
    if (owner->host == "-")
        return QStringLiteral("a copy on another computer, process %1").arg(pid);
    // Another boot under this host name: a namesake machine, or this one before a restart.
    if (owner->host == me.host)
        return QStringLiteral("a copy on a computer named %1 (another of that name, or this one before it was "
                              "started again), process %2")
            .arg(host, pid);
    return QStringLiteral("a copy on the computer %1, process %2").arg(host, pid);
}

bool namesThisProcess(const Seen &seen)
{
    const std::optional<Owner> owner = ownerOf(seen);
    return owner && MarkerIdentity::isThisProcess(*owner);
}

QString unreadCause(int error)
{
    // Read once, for the cases that quote it and for the default.
    const QString system = QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case 0:
        return QStringLiteral("the system gave no cause");
    case EMFILE:
        return QStringLiteral("this copy has too many files open");
    case ENFILE:
        return QStringLiteral("this computer has too many files open");
    case ENOMEM:
        return QStringLiteral("this computer is short of memory");
    case EACCES:
    case EPERM:
        return QStringLiteral("this copy may not read it (%1)").arg(system);
    case EIO:
    case ESTALE:
    case ETIMEDOUT:
    case ENOLINK:
    case EREMOTEIO:
    case ECOMM:
    case EPROTO:
    case EBADMSG:
    case EUCLEAN:
    case ENXIO:
    case ENODEV:
    case ENOTCONN:
    case ECONNRESET:
    case ECONNABORTED:
    case ECONNREFUSED:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
        return QStringLiteral("a disk or network error (%1)").arg(system);
    default:
        return system;
    }
}

} // namespace MarkerJudge
