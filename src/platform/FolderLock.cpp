#include "platform/FolderLock.h"

#include "platform/FileLock.h"
#include "platform/FolderFence.h"
#include "platform/FolderTurn.h"
#include "platform/WaitChannel.h"
#include "platform/HeldFolders.h"
#include "platform/MarkerIdentity.h"
#include "platform/MarkerJudge.h"
#include "platform/MarkerLook.h"
#include "platform/MarkerMaking.h"
#include "platform/MarkerRenewal.h"
#include "platform/MarkerTakeover.h"
#include "platform/TurnTimes.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// This file is the waiting: a copy asks for the folder, waits its turn
// (bounded) and takes the lock file and the marker. What names a copy is in
// platform/MarkerIdentity.h, a look at a marker in MarkerLook.h, whether one
// is left over in MarkerJudge.h, its taking over in MarkerTakeover.h, its
// making in MarkerMaking.h, its renewal and loss in MarkerRenewal.h, and
// what this program holds and keeps in HeldFolders.h.

using HeldFolders::Hold;
using HeldFolders::holds;
using HeldFolders::holdsMutex;

namespace {

const QString kLockName = QStringLiteral(".velantor.lock");
constexpr int PollMs = 5;

// A wait under way on this thread: what runs while it keeps the window
// answering takes no lock of its own.
thread_local bool waiting = false;

// Called outside the mutex: the hook may run the window's events.
void tellWait(const QString &waitingFor) { WaitChannel::tell(waitingFor); }

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

} // namespace

QString FolderLock::lockFileName() { return kLockName; }

QString FolderLock::markerFileName() { return kLockName + HeldFolders::markerSuffix(); }

void FolderLock::setWaitHook(WaitHook hook) { WaitChannel::setHook(std::move(hook)); }

void FolderLock::setMarkerCalls(WriteCall write, CloseCall close) { MarkerMaking::setCalls(write, close); }

void FolderLock::setMarkerOpenCall(OpenCall open) { MarkerMaking::setOpenCall(open); }

void FolderLock::setMarkerReadCall(OpenCall open) { MarkerLook::setOpenCall(open); }

void FolderLock::setIdentity(const QByteArray &machineId, const QByteArray &bootId)
{
    MarkerIdentity::setIdentity(machineId, bootId);
}

void FolderLock::setWatchMs(int ms) { TurnTimes::setWatchMs(ms); }

bool FolderLock::stillHeld(const QString &folder, QString *why) { return MarkerRenewal::stillHeld(folder, why); }

bool FolderLock::stillHeldAt(const QString &path, QString *why)
{
    // By the name alone: no file call where the folder is fresh.
    const QStringList folders = HeldFolders::heldFoldersOf(QDir::cleanPath(path));
    for (const QString &folder : folders) {
        QString lost;
        if (stillHeld(folder, &lost))
            continue;
        if (why)
            *why = lost;
        return false;
    }
    return true;
}

quint64 FolderLock::turnsTaken() { return HeldFolders::turnsTaken(); }

qint64 FolderLock::letGoKept(qint64 keptMs) { return HeldFolders::letGoKept(keptMs); }

FolderLock::FolderLock(const QString &folder, int waitMs) : m_folder(folder)
{
    m_key = HeldFolders::heldKey(folder);
    if (m_key.isEmpty()) {
        QDir().mkpath(folder);
        m_key = HeldFolders::keyOf(folder);
    }
    const Qt::HANDLE me = QThread::currentThreadId();
    {
        // A thread that holds the folder already: its change's steps, or a
        // database transaction inside the change or around it.
        const QMutexLocker locker(&holdsMutex());
        const auto it = holds().find(m_key);
        if (it != holds().end() && HeldFolders::takeKept(it->second, me)) {
            m_held = true;
            return;
        }
        if (it != holds().end() && it->second.thread == me && it->second.count > 0) {
            // Found lost: nothing more of this change is written there,
            // as the change itself would be told.
            if (it->second.lost) {
                m_error = QStringLiteral("The change to the files in %1 was not saved: %2. Please try again.")
                              .arg(QDir::toNativeSeparators(folder), it->second.lostWhy);
                return;
            }
            ++it->second.count;
            m_held = true;
            return;
        }
    }
    const QString native = QDir::toNativeSeparators(folder);
    // A wait of this thread, for the folder or for another program's
    // transaction, is inside another change: nothing it runs meanwhile
    // waits for a turn of its own.
    if (waiting || WaitChannel::runningEvents()) {
        m_error = QStringLiteral("Another change of the files in %1 is waiting for its turn. Please try again when it "
                                 "is done.")
                      .arg(native);
        return;
    }
    waiting = true;
    // By the clock that counts a computer's sleep, as every time the turn
    // is judged by: a wait the computer slept through is over.
    const qint64 deadline = waitMs < 0 ? std::numeric_limits<qint64>::max() : TurnTimes::nowMs() + waitMs;
    waitingFor(Holder::ThisProgram);
    bool ours = false;
    for (;;) {
        {
            const QMutexLocker renewing(&HeldFolders::renewMutex());
            const QMutexLocker locker(&holdsMutex());
            // A kept hold found lost meanwhile goes now, and this one takes
            // a turn of its own.
            if (const auto lost = holds().find(m_key);
                lost != holds().end() && lost->second.kept && lost->second.lost) {
                HeldFolders::letGo(HeldFolders::takenBy(lost->second));
                holds().erase(lost);
            }
            const auto [it, made] = holds().try_emplace(m_key);
            if (made) {
                it->second.thread = me;
                ours = true;
            } else if (HeldFolders::takeKept(it->second, me)) {
                m_held = true;
            }
        }
        if (ours || m_held || !pause(deadline))
            break;
    }
    if (ours) {
        m_path = QDir(folder).filePath(kLockName);
        m_held = takeFile(deadline);
        if (!m_held)
            HeldFolders::letGo(HeldFolders::Taken{m_path, m_fd, m_marker});
        const QMutexLocker locker(&holdsMutex());
        if (m_held) {
            Hold &hold = holds()[m_key];
            hold.count = 1;
            hold.path = m_path;
            hold.asked = folder;
            hold.fd = m_fd;
            hold.marker = m_marker;
            if (m_marker)
                MarkerRenewal::wantBeats();
            HeldFolders::countTurn();
            m_fenceDue = HeldFolders::takeFenceDue(m_key) || m_fenceDue;
        } else {
            holds().erase(m_key);
        }
        m_fd = -1;
        m_marker.reset();
    }
    waiting = false;
    if (m_waited)
        tellWait(QString());
    // Taken from a copy that may still be running elsewhere: its late file
    // calls must reach only the files it had open. Done as the folder's
    // holder, renewing its marker meanwhile.
    if (ours && m_held && m_fenceDue)
        FolderFence::fence(folder);
    if (!m_held && m_error.isEmpty())
        m_error = refusal();
}

// Why the wait ran out, in the user's words: by what it waited for last.
QString FolderLock::refusal() const
{
    const QString folder = QDir::toNativeSeparators(m_folder);
    const QString marker = QDir::toNativeSeparators(QDir(m_folder).filePath(markerFileName()));
    switch (m_holderKind) {
    case Holder::ThisProgram:
        return QStringLiteral("Another change in this program is still using the files in %1. Please wait until it "
                              "is done, and try again.")
            .arg(folder);
    case Holder::Unread:
        // Nothing was seen of another copy: no marker is to be removed for it.
        return QStringLiteral("The files in %1 cannot be changed now: the lock %2 could not be read (%3). Please try "
                              "again.")
            .arg(folder, marker, m_holder);
    case Holder::Copy:
    case Holder::Marker:
        break;
    }
    QString text = QStringLiteral("Another copy of the program is changing the files in %1 (%2). Please wait until "
                                  "it is done, or close it, and try again.")
                       .arg(folder, m_holder);
    // A marker of a copy on another machine cannot be seen to be left over.
    if (m_holderKind == Holder::Marker)
        text += QStringLiteral(" If no other copy is open, remove %1.").arg(marker);
    return text;
}

void FolderLock::waitingFor(Holder holder, const QString &text)
{
    m_holderKind = holder;
    m_holder = text;
}

FolderLock::~FolderLock()
{
    if (!m_held)
        return;
    // The last hold of the folder lets it go, whichever of them it is, or
    // keeps it for the rest of the action; a hold found lost is never kept.
    const bool keep = FolderTurn::keepHere();
    {
        const QMutexLocker renewing(&HeldFolders::renewMutex());
        const QMutexLocker locker(&holdsMutex());
        const auto it = holds().find(m_key);
        if (it == holds().end() || --it->second.count > 0)
            return;
        Hold &hold = it->second;
        if (!keep || hold.lost) {
            HeldFolders::letGo(HeldFolders::takenBy(hold));
            holds().erase(it);
            return;
        }
        hold.kept = true;
        hold.keptSince = TurnTimes::nowMs();
    }
    FolderTurn::kept();
}

// Tells the hook what is waited for and waits a step; false once the
// deadline has passed.
bool FolderLock::pause(qint64 deadline)
{
    if (TurnTimes::nowMs() >= deadline)
        return false;
    m_waited = true;
    const QString folder = QDir::toNativeSeparators(m_folder);
    switch (m_holderKind) {
    case Holder::ThisProgram:
        tellWait(QStringLiteral("Waiting for the files in %1: another change in this program is still using them.")
                     .arg(folder));
        break;
    case Holder::Unread:
        tellWait(
            QStringLiteral("Waiting for the files in %1: their lock could not be read (%2).").arg(folder, m_holder));
        break;
    case Holder::Copy:
    case Holder::Marker:
        tellWait(QStringLiteral("Waiting for the files in %1: %2 is changing them.").arg(folder, m_holder));
        break;
    }
    QThread::msleep(PollMs);
    return true;
}

bool FolderLock::takeFile(qint64 deadline)
{
    const QByteArray path = encoded(m_path);
    for (;;) {
        // Never through a link, never a folder, a pipe or a device: only a
        // plain file of its own name can hold the lock.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0)
            return takeMarker(deadline);
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return takeMarker(deadline);
        }
        const FileLock::State state = FileLock::tryTake(fd);
        if (state == FileLock::State::None) {
            ::close(fd);
            return takeMarker(deadline);
        }
        // The holder before removes the file as it lets go: a lock on a file
        // no longer under the name holds nothing.
        const MarkerLook::Seen now = MarkerLook::look(path);
        if (state == FileLock::State::Taken && now.exists && now.dev == quint64(st.st_dev)
            && now.ino == quint64(st.st_ino)) {
            m_fd = fd;
            // The lock file names its holder, for whoever looks. What it
            // named before proves nothing: a mount may grant every lock to
            // every computer, so its last holder may still be at work.
            const QByteArray owner = MarkerIdentity::identity() + '\n';
            if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, owner.constData(), size_t(owner.size()), 0) != owner.size())
                static_cast<void>(::ftruncate(fd, 0));
            // The marker too, for the copies that reach this folder where
            // its file system gives no locks.
            return takeMarker(deadline);
        }
        ::close(fd);
        waitingFor(Holder::Copy, QStringLiteral("another copy of the program"));
        if (!pause(deadline))
            return false;
    }
}

// A marker that cannot be made for want of room or permission: the folder
// is refused, told by the cause, whatever file lock this copy holds. A
// granted lock proves nothing about another computer (some network mounts
// grant every lock to everyone), and copies that reach the folder where it
// gives none look only at the marker.
bool FolderLock::refuseForNoRoom(int error, const QString &what)
{
    m_noRoom = true;
    m_noRoomCause = error;
    m_error = QStringLiteral("The files in %1 cannot be changed now: %2 (%3).")
                  .arg(QDir::toNativeSeparators(m_folder), what, MarkerMaking::causeText(error, false));
    return false;
}

bool FolderLock::takeMarker(qint64 deadline)
{
    const QString markerPath = m_path + HeldFolders::markerSuffix();
    const QByteArray marker = encoded(markerPath);
    const QString native = QDir::toNativeSeparators(markerPath);
    bool triedAtOnce = false;
    MarkerJudge::Watch markerWatch;
    MarkerJudge::Watch takingWatch;
    for (;;) {
        const MarkerMaking::Made made = MarkerMaking::make(marker);
        switch (made.outcome) {
        case MarkerMaking::Made::Outcome::Made:
            m_marker = made.marker;
            return true;
        case MarkerMaking::Made::Outcome::Failed:
            if (made.writing) {
                if (MarkerMaking::nothingCanBeMade(made.error))
                    return refuseForNoRoom(made.error, QStringLiteral("the lock %1 could not be written").arg(native));
                m_error = QStringLiteral("The files in %1 cannot be changed now: the lock %2 could not be written (%3).")
                              .arg(QDir::toNativeSeparators(m_folder), native,
                                   MarkerMaking::causeText(made.error, made.closing));
                return false;
            }
            if (MarkerMaking::nothingCanBeMade(made.error))
                return refuseForNoRoom(made.error, QStringLiteral("the lock %1 could not be made").arg(native));
            m_error = QStringLiteral("The files in %1 cannot be changed now: the lock %2 could not be made (%3).")
                          .arg(QDir::toNativeSeparators(m_folder), native,
                               QString::fromLocal8Bit(std::strerror(made.error)));
            return false;
        case MarkerMaking::Made::Outcome::There:
            break;
        }
        const MarkerLook::Seen seen = MarkerLook::look(marker);
        // A look that failed judges nothing: looked at again after a pause.
        if (seen.failed) {
            waitingFor(Holder::Unread, MarkerJudge::unreadCause(seen.error));
            if (!pause(deadline))
                return false;
            continue;
        }
        if (!seen.exists)
            continue;
        // A marker of this very process that no other hold of this program
        // owns is its own left behind (its release could not look at it):
        // taken back at once, for no copy waits for itself.
        const bool thisProcess = MarkerJudge::namesThisProcess(seen);
        const bool leftBehind = thisProcess && !HeldFolders::anotherHoldMayOwn(seen.text, m_key);
        // Another copy's is taken over only when that copy is known to be
        // gone, whatever the lock file says.
        if (leftBehind || (!thisProcess && MarkerJudge::isLeftOver(seen, markerWatch))) {
            // Its copy is not known gone, only silent: it may go on later.
            const std::optional<MarkerIdentity::Owner> owner = MarkerJudge::ownerOf(seen);
            if (!leftBehind && (!owner || !MarkerIdentity::askable(*owner)))
                m_fenceDue = true;
            MarkerTakeover::takeOver(marker, seen, takingWatch);
            markerWatch = MarkerJudge::Watch();
            // Another try at once; then a pause, so copies that all find
            // the marker left over do not spin.
            if (!triedAtOnce) {
                triedAtOnce = true;
                continue;
            }
        }
        triedAtOnce = false;
        if (thisProcess)
            waitingFor(Holder::ThisProgram);
        else
            waitingFor(Holder::Marker, MarkerJudge::holderText(seen));
        if (!pause(deadline))
            return false;
    }
}
