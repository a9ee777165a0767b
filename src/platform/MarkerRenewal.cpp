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
    const int fd = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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
    if (result == Renewal::Renewed && !MarkerLook::isOwn(MarkerLook::look(path), dev, ino, *renewed))
        result = Renewal::NotOurs;
    return result;
}

bool renewHold(const QString &key, QString *why)
{
    const QMutexLocker renewing(&HeldFolders::renewMutex());
    QByteArray path, mine;
    quint64 dev = 0, ino = 0;
    qint64 beatAt = 0;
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
        dev = h.markerDev;
        ino = h.markerIno;
        mine = h.markerText;
        beatAt = h.beatAt;
    }
    const qint64 at = TurnTimes::nowMs();
    QByteArray renewed;
    const Renewal r = renewOwn(path, dev, ino, mine, beatAt, &renewed);
    const QMutexLocker locker(&holdsMutex());
    const auto it = holds().find(key);
    if (it == holds().end() || it->second.markerDev != dev || it->second.markerIno != ino
        || it->second.markerText != mine)
        return true;
    Hold &h = it->second;
    if (r == Renewal::Renewed) {
        h.markerText = renewed;
        h.renewedAt = at;
        return true;
    }
    // A marker that could not be looked at this once is looked at again
    // at the next beat; only a writer that needs it now gives up.
    if (r == Renewal::Unchecked && !why)
        return false;
    h.lost = true;
    h.lostWhy = lostText(r, at - h.renewedAt);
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
        // No turn of this thread's there, or one held by the file lock
        // alone (no marker could be made): nothing to lose.
        if (it == holds().end() || it->second.thread != QThread::currentThreadId() || it->second.count == 0
            || !it->second.marker)
            return true;
        Hold &h = it->second;
        if (h.lost) {
            if (why)
                *why = h.lostWhy;
            return false;
        }
        const qint64 age = TurnTimes::nowMs() - h.renewedAt;
        if (age <= TurnTimes::freshMs())
            return true;
        if (age > TurnTimes::lostMs()) {
            h.lost = true;
            h.lostWhy = lostText(Renewal::Renewed, age);
            if (why)
                *why = h.lostWhy;
            return false;
        }
    }
    // It may have been lost: read, and renewed there and then if not.
    QString lost;
    if (renewHold(key, &lost))
        return true;
    if (why)
        *why = lost;
    return false;
}

} // namespace MarkerRenewal
