#include "platform/MarkerRenewal.h"

#include "platform/HeldFolders.h"
#include "platform/MarkerIdentity.h"
#include "platform/MarkerLook.h"
#include "platform/TurnTimes.h"

#include <QFile>
#include <QThread>
#include <QWaitCondition>

#include <chrono>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using HeldFolders::Hold;
using HeldFolders::holds;
using HeldFolders::holdsMutex;
using MarkerRenewal::Renewal;

namespace {

QWaitCondition &beatWanted()
{
    static auto *c = new QWaitCondition;
    return *c;
}

QString lostText(Renewal why, qint64 ageMs)
{
    switch (why) {
    case Renewal::NotOurs:
        return QStringLiteral("another copy took the folder over while this copy was held up (its lock there is "
                              "no longer this copy's)");
    case Renewal::Unchecked:
        return QStringLiteral("this copy could not read its lock in the folder to make sure it still held it");
    case Renewal::Renewed:
        break;
    }
    return QStringLiteral("this copy could not renew its hold on the folder for %1 seconds (the computer slept, or "
                          "the program or its disk was stopped), so another copy may have taken it over")
        .arg(double(ageMs) / 1000.0, 0, 'f', 1);
}

// The holds whose markers the beat renews.
std::vector<QString> dueHolds()
{
    std::vector<QString> due;
    for (const auto &[key, hold] : holds())
        if ((hold.count > 0 || hold.kept) && hold.marker && !hold.lost)
            due.push_back(key);
    return due;
}

// Renews each marker this program holds, every renewalMs while it holds
// any, so that copies watching it see it live.
[[noreturn]] void beatMarkers()
{
    for (;;) {
        {
            QMutexLocker locker(&holdsMutex());
            while (dueHolds().empty())
                beatWanted().wait(&holdsMutex());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(TurnTimes::renewalMs()));
        std::vector<QString> due;
        {
            const QMutexLocker locker(&holdsMutex());
            due = dueHolds();
        }
        for (const QString &key : due)
            MarkerRenewal::renewHold(key, nullptr);
    }
}

} // namespace

namespace MarkerRenewal {

Renewal renewOwn(const QByteArray &path, quint64 dev, quint64 ino, const QByteArray &mine, qint64 beatAt,
                 QByteArray *renewed)
{
    const int fd = MarkerLook::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ELOOP || errno == EISDIR ? Renewal::NotOurs : Renewal::Unchecked;
    struct stat st {};
    char before[512];
    Renewal result = Renewal::Unchecked;
    if (::fstat(fd, &st) == 0) {
        const ssize_t n = quint64(st.st_dev) == dev && quint64(st.st_ino) == ino ? ::pread(fd, before, sizeof before, 0)
                                                                                   : -2;
        if (n == -2 || (n >= 0 && QByteArray(before, int(n)) != mine)) {
            result = Renewal::NotOurs;
        } else if (n >= 0) {
            const QByteArray count = MarkerIdentity::beatText(MarkerIdentity::nextBeat());
            if (::pwrite(fd, count.constData(), size_t(count.size()), off_t(beatAt)) == count.size()) {
                *renewed = mine.left(beatAt) + count + mine.mid(beatAt + count.size());
                result = Renewal::Renewed;
            }
        }
    }
    ::close(fd);
    if (result != Renewal::Renewed)
        return result;
    // Still under its name after: another copy taking it over may have
    // moved it away between the open and the write.
    const MarkerLook::Seen after = MarkerLook::look(path);
    if (after.failed)
        return Renewal::Unchecked;
    return MarkerLook::isOwn(after, dev, ino, *renewed) ? Renewal::Renewed : Renewal::NotOurs;
}

bool renewHold(const QString &key, QString *why)
{
    const QMutexLocker renewing(&HeldFolders::renewMutex());
    QByteArray path, mine;
    quint64 dev = 0, ino = 0;
    qint64 beatAt = 0;
    qint64 age = 0;
    const qint64 at = TurnTimes::nowMs();
    {
        const QMutexLocker locker(&holdsMutex());
        const auto it = holds().find(key);
        if (it == holds().end() || (it->second.count == 0 && !it->second.kept) || !it->second.marker)
            return true;
        const Hold &h = it->second;
        if (h.lost) {
            if (why)
                *why = h.lostWhy;
            return false;
        }
        path = QFile::encodeName(h.path + HeldFolders::markerSuffix());
        dev = h.marker->dev;
        ino = h.marker->ino;
        mine = h.marker->text;
        beatAt = h.marker->beatAt;
        age = at - h.marker->renewedAt;
    }
    // The same marker, as this hold last wrote it: else another renewal
    // came first and this one has nothing to say.
    const auto sameHold = [&](const Hold &h) {
        return h.marker && h.marker->dev == dev && h.marker->ino == ino && h.marker->text == mine;
    };
    // Past the stop (the computer slept, the program or its disk was
    // stopped): lost whatever the marker says now, for a watcher may have
    // taken it over and given it back meanwhile. One look tells the user
    // whether another copy holds it.
    if (age > TurnTimes::lostMs()) {
        const MarkerLook::Seen seen = MarkerLook::look(path);
        const bool taken = !seen.failed && !MarkerLook::isOwn(seen, dev, ino, mine);
        const QMutexLocker locker(&holdsMutex());
        const auto it = holds().find(key);
        if (it == holds().end() || !sameHold(it->second))
            return true;
        Hold &h = it->second;
        h.lost = true;
        h.lostWhy = lostText(taken ? Renewal::NotOurs : Renewal::Renewed, age);
        HeldFolders::fenceDue(key);
        if (why)
            *why = h.lostWhy;
        return false;
    }
    QByteArray renewed;
    const Renewal r = renewOwn(path, dev, ino, mine, beatAt, &renewed);
    const QMutexLocker locker(&holdsMutex());
    const auto it = holds().find(key);
    if (it == holds().end() || !sameHold(it->second))
        return true;
    Hold &h = it->second;
    // The words it last wrote, whatever a look after says: its release
    // compares with them.
    if (!renewed.isEmpty())
        h.marker->text = renewed;
    if (r == Renewal::Renewed) {
        h.marker->renewedAt = at;
        return true;
    }
    // A look that failed is only a look: the next beat looks again, and a
    // writer that needs it now gives up this once.
    if (r == Renewal::Unchecked) {
        if (why)
            *why = lostText(r, age);
        return false;
    }
    h.lost = true;
    h.lostWhy = lostText(r, age);
    HeldFolders::fenceDue(key);
    if (why)
        *why = h.lostWhy;
    return false;
}

void wantBeats()
{
    static std::once_flag started;
    std::call_once(started, [] { std::thread(beatMarkers).detach(); });
    beatWanted().wakeAll();
}

bool stillHeld(const QString &folder, QString *why)
{
    const QString key = HeldFolders::cachedKey(folder);
    {
        const QMutexLocker locker(&holdsMutex());
        const auto it = holds().find(key);
        // No turn of this thread's there: nothing to lose.
        if (it == holds().end() || it->second.thread != QThread::currentThreadId() || it->second.count == 0
            || !it->second.marker)
            return true;
        const Hold &h = it->second;
        if (h.lost) {
            if (why)
                *why = h.lostWhy;
            return false;
        }
        if (TurnTimes::nowMs() - h.marker->renewedAt <= TurnTimes::freshMs())
            return true;
    }
    // It may have been lost: read, and renewed there and then if not; past
    // the stop, lost.
    return renewHold(key, why);
}

} // namespace MarkerRenewal
