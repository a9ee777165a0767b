#include "platform/MarkerMaking.h"

#include "platform/MarkerIdentity.h"
#include "platform/MarkerLook.h"
#include "platform/MarkerRemoval.h"
#include "platform/MarkerRenewal.h"
#include "platform/TurnTimes.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int systemOpen(const char *path, int flags, mode_t mode) { return ::open(path, flags, mode); }

std::atomic<MarkerMaking::OpenCall> markerOpen{&systemOpen};
std::atomic<MarkerMaking::WriteCall> markerWrite{&::write};
std::atomic<MarkerMaking::CloseCall> markerClose{&::close};

// Writes the whole of `text`: 0, or the error number of the call that
// failed (NoCause when the system took nothing and gave none).
int writeAll(int fd, const QByteArray &text)
{
    qsizetype done = 0;
    while (done < text.size()) {
        errno = 0;
        const ssize_t n = markerWrite.load()(fd, text.constData() + done, size_t(text.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return errno != 0 ? errno : MarkerMaking::NoCause;
    }
    return 0;
}

} // namespace

namespace MarkerMaking {

Made make(const QByteArray &marker)
{
    Made made;
    const qint64 making = TurnTimes::nowMs();
    const int fd = markerOpen.load()(marker.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno != EEXIST) {
            made.outcome = Made::Outcome::Failed;
            made.error = errno;
        }
        return made;
    }
    struct stat st {};
    ::fstat(fd, &st);
    const QByteArray text = MarkerIdentity::markerText();
    const int written = writeAll(fd, text);
    errno = 0;
    const int closed = markerClose.load()(fd) == 0 ? 0 : (errno != 0 ? errno : NoCause);
    if (written != 0 || closed != 0) {
        // A marker that names no copy would be taken over by others
        // while this copy still changes the folder.
        MarkerRemoval::removeMade(marker, quint64(st.st_dev), quint64(st.st_ino));
        made.outcome = Made::Outcome::Failed;
        made.error = written != 0 ? written : closed;
        made.writing = true;
        made.closing = written == 0;
        return made;
    }
    // Still its own once written. A marker made and written within the
    // time a holder writes without looking stood empty for far less than
    // the others' watch, so none took it over; one held up longer (a late
    // answer of the file server, a computer that slept) is read and renewed
    // first: another copy may have taken it over, made its own in its
    // place, maybe under its inode, and then this copy waits.
    QByteArray renewed = text;
    const qint64 checking = TurnTimes::nowMs();
    MarkerRenewal::Renewal result = MarkerRenewal::Renewal::Renewed;
    if (checking - making > TurnTimes::freshMs())
        result = MarkerRenewal::renewOwn(marker, quint64(st.st_dev), quint64(st.st_ino), text,
                                         MarkerIdentity::beatAt(text), &renewed);
    if (result == MarkerRenewal::Renewal::Renewed) {
        made.outcome = Made::Outcome::Made;
        made.marker = OwnMarker{quint64(st.st_dev), quint64(st.st_ino), MarkerIdentity::beatAt(text), renewed,
                                renewed == text ? making : checking};
        return made;
    }
    MarkerRemoval::removeOwn(marker, quint64(st.st_dev), quint64(st.st_ino), renewed);
    return made;
}

bool nothingCanBeMade(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT;
}

QString causeText(int error, bool closing)
{
    if (error != NoCause)
        return QString::fromLocal8Bit(std::strerror(error));
    return closing ? QStringLiteral("closing it failed, and the system gave no cause")
                   : QStringLiteral("the system took none of it and gave no cause");
}

void setCalls(WriteCall write, CloseCall close)
{
    markerWrite = write ? write : &::write;
    markerClose = close ? close : &::close;
}

void setOpenCall(OpenCall open) { markerOpen = open ? open : &systemOpen; }

} // namespace MarkerMaking
