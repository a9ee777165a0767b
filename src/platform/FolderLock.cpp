#include "platform/FolderLock.h"

#include "platform/FileLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kLockName = QStringLiteral(".velantor.lock");
const QString kMarkerSuffix = QStringLiteral(".held");
// Made only if absent by the one waiting copy that takes a left-over marker over.
const QString kTakingSuffix = QStringLiteral(".taking");
constexpr int PollMs = 5;
// A marker that names no copy is left over once it is this old: a copy
// writes its marker at once after making it.
constexpr qint64 BrokenAfterNs = 5'000'000'000LL;

// Threads of one program: a byte-range lock may be the process's own on a
// network file system, so the threads take turns here first.
QMutex &programLock()
{
    static QMutex m;
    return m;
}

// A change already under way on this thread: its steps take no second lock.
thread_local int depth = 0;
// A wait under way on this thread: what runs while it keeps the window
// answering takes no lock of its own.
thread_local bool waiting = false;

QMutex &waitHookMutex()
{
    static QMutex m;
    return m;
}

FolderLock::WaitHook &waitHookSlot()
{
    static FolderLock::WaitHook hook;
    return hook;
}

// Called outside the mutex: the hook may run the window's events.
void tellWait(const QString &waitingFor)
{
    FolderLock::WaitHook hook;
    {
        const QMutexLocker locker(&waitHookMutex());
        hook = waitHookSlot();
    }
    if (hook)
        hook(waitingFor);
}

const QString kThisProgram = QStringLiteral("another change in this program");

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

QByteArray fileText(const char *path)
{
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return f.read(4096);
}

// Field 22 of /proc/PID/stat: when the process started, in clock ticks
// since boot. Together with the pid it names one process: a pid used again
// comes with another start.
QByteArray startTimeIn(const QByteArray &stat)
{
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // Field 3 (the state) is the first after the name.
    return fields.size() > 19 ? fields[19] : QByteArray();
}

// Field 3: the process's state ("Z" once it has ended and is not yet reaped).
QByteArray stateIn(const QByteArray &stat)
{
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 ? QByteArray() : stat.mid(close + 2, 1);
}

QByteArray pidIn(const QByteArray &stat) { return stat.left(stat.indexOf(' ')); }

QByteArray orDash(const QByteArray &v) { return v.isEmpty() || v.contains(' ') ? QByteArrayLiteral("-") : v; }

// What names this process in a marker: its pid, the machine, the boot, the
// process namespace (pids mean something only inside one) and its start.
struct Self {
    QByteArray pid;
    QByteArray machine;
    QByteArray boot;
    QByteArray pidNamespace;
    QByteArray start;
    // /proc shows this process's own namespace: the start of another pid
    // can be read there.
    bool procIsOurs = false;
};

const Self &self()
{
    static const Self s = [] {
        Self me;
        me.pid = QByteArray::number(qint64(::getpid()));
        me.machine = orDash(QSysInfo::machineUniqueId().trimmed());
        me.boot = orDash(fileText("/proc/sys/kernel/random/boot_id").trimmed());
        char link[128] = {};
        const ssize_t n = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
        me.pidNamespace = orDash(n > 0 ? QByteArray(link, int(n)) : QByteArray());
        const QByteArray stat = fileText("/proc/self/stat");
        me.procIsOurs = pidIn(stat) == me.pid;
        me.start = orDash(me.procIsOurs ? startTimeIn(stat) : QByteArray());
        return me;
    }();
    return s;
}

QByteArray ownerText()
{
    const Self &me = self();
    return me.pid + ' ' + me.machine + ' ' + me.boot + ' ' + me.pidNamespace + ' ' + me.start + '\n';
}

// What stands at a name, as seen once.
struct Seen {
    bool exists = false;
    bool regular = false;
    quint64 dev = 0;
    quint64 ino = 0;
    qint64 mtimeNs = 0;
    QByteArray text;
};

qint64 nanos(const timespec &t) { return qint64(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; }

qint64 nowNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return nanos(t);
}

Seen look(const QByteArray &path)
{
    Seen seen;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return seen;
    seen.exists = true;
    seen.regular = S_ISREG(st.st_mode);
    seen.dev = st.st_dev;
    seen.ino = st.st_ino;
    seen.mtimeNs = nanos(st.st_mtim);
    if (!seen.regular)
        return seen;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return seen;
    struct stat byFd {};
    if (::fstat(fd, &byFd) == 0 && byFd.st_ino == st.st_ino && byFd.st_dev == st.st_dev) {
        char buf[512];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0)
            seen.text = QByteArray(buf, int(n));
    }
    ::close(fd);
    return seen;
}

bool sameThing(const Seen &a, const Seen &b) { return a.exists && b.exists && a.dev == b.dev && a.ino == b.ino; }

// A marker's owner, when it names one in full.
struct Owner {
    QByteArray pid, machine, boot, pidNamespace, start;
};

std::optional<Owner> ownerOf(const Seen &seen)
{
    if (!seen.regular || !seen.text.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> f = seen.text.trimmed().split(' ');
    if (f.size() != 5)
        return std::nullopt;
    bool ok = false;
    const qint64 pid = f[0].toLongLong(&ok);
    if (!ok || pid <= 0)
        return std::nullopt;
    return Owner{f[0], f[1], f[2], f[3], f[4]};
}

bool sameMachineAndNamespace(const Owner &o)
{
    const Self &me = self();
    for (const QByteArray *v : {&me.machine, &me.boot, &me.pidNamespace})
        if (*v == "-")
            return false;
    return o.machine == me.machine && o.boot == me.boot && o.pidNamespace == me.pidNamespace;
}

// True when the copy of a marker has certainly ended.
bool isLeftOver(const Seen &seen)
{
    const std::optional<Owner> owner = ownerOf(seen);
    if (!owner)
        return nowNs() - seen.mtimeNs > BrokenAfterNs;
    if (!sameMachineAndNamespace(*owner))
        return false;
    const pid_t pid = pid_t(owner->pid.toLongLong());
    if (::kill(pid, 0) != 0)
        return errno == ESRCH;
    // A process of that pid is there: it is the copy unless it has ended
    // and waits only to be reaped, or it started at another moment (the
    // pid was used again).
    if (!self().procIsOurs || owner->start == "-")
        return false;
    const QByteArray stat = fileText(QByteArray("/proc/" + owner->pid + "/stat").constData());
    const QByteArray start = startTimeIn(stat);
    return !start.isEmpty() && (start != owner->start || stateIn(stat) == "Z");
}

// Who holds the folder, in the user's words.
QString holderText(const Seen &seen)
{
    const std::optional<Owner> owner = ownerOf(seen);
    if (!owner)
        return QStringLiteral("a copy that has not yet said which it is");
    if (!sameMachineAndNamespace(*owner))
        return QStringLiteral("a copy on another computer or in another sandbox");
    return QStringLiteral("another copy, process %1").arg(QString::fromLatin1(owner->pid));
}

QByteArray ownName(const QByteArray &base)
{
    return base + ".gone-" + self().pid + '-' + QByteArray::number(QRandomGenerator::global()->generate(), 16);
}

// Removes what was renamed to a name of its own: a file or link, or an
// empty folder (a folder with something in it stays, hidden, under that
// name: it is not ours to empty).
void discard(const QByteArray &path)
{
    if (::unlink(path.constData()) != 0 && (errno == EISDIR || errno == EPERM))
        ::rmdir(path.constData());
}

// Moves `seen` away from `path` when it is still what stands there; what
// stands there by then, if it is something else, is put back.
bool moveAway(const QByteArray &path, const Seen &seen)
{
    const QByteArray mine = ownName(path);
    if (::rename(path.constData(), mine.constData()) != 0)
        return false;
    if (sameThing(look(mine), seen)) {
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

// The one waiting copy that makes the taking file removes a left-over
// marker: the marker is looked at again under it, so no copy removes a
// marker another has just made. A taking file is held for a moment only;
// one that is old was left by a copy cut off there.
void takeOver(const QByteArray &marker, const Seen &judged)
{
    const QByteArray taking = marker + encoded(kTakingSuffix);
    const int fd = ::open(taking.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno != EEXIST)
            return;
        const Seen other = look(taking);
        if (other.exists && nowNs() - other.mtimeNs > BrokenAfterNs)
            moveAway(taking, other);
        return;
    }
    struct stat mine {};
    ::fstat(fd, &mine);
    ::close(fd);
    const Seen now = look(marker);
    if (sameThing(now, judged) && now.text == judged.text && isLeftOver(now))
        moveAway(marker, now);
    const Seen still = look(taking);
    if (still.exists && still.dev == quint64(mine.st_dev) && still.ino == quint64(mine.st_ino))
        ::unlink(taking.constData());
}

// Errors of making a file that say nothing can be made in the folder: no
// copy can change it, and the change meets the same wall with its own cause.
bool nothingCanBeMade(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT;
}

} // namespace

QString FolderLock::lockFileName() { return kLockName; }

QString FolderLock::markerFileName() { return kLockName + kMarkerSuffix; }

void FolderLock::setWaitHook(WaitHook hook)
{
    const QMutexLocker locker(&waitHookMutex());
    waitHookSlot() = std::move(hook);
}

FolderLock::FolderLock(const QString &folder, int waitMs) : m_folder(folder)
{
    if (depth > 0) {
        m_inner = true;
        m_held = true;
        ++depth;
        return;
    }
    const QString native = QDir::toNativeSeparators(folder);
    if (waiting) {
        m_error = QStringLiteral("Another change of the files in %1 is waiting for its turn. Please try again when it "
                                 "is done.")
                      .arg(native);
        return;
    }
    waiting = true;
    const QDeadlineTimer deadline(waitMs);
    m_holder = kThisProgram;
    for (;;) {
        m_mutex = programLock().tryLock();
        if (m_mutex || !pause(deadline.deadline(), m_holder))
            break;
    }
    if (m_mutex) {
        QDir().mkpath(folder);
        m_path = QDir(folder).filePath(kLockName);
        m_held = takeFile(deadline.deadline());
    }
    waiting = false;
    if (m_waited)
        tellWait(QString());
    if (!m_held) {
        if (m_error.isEmpty()) {
            m_error = QStringLiteral("Another copy of the program is changing the files in %1 (%2). Please wait until "
                                     "it is done, or close it, and try again.")
                          .arg(native, m_holder);
            // A marker of a copy on another machine cannot be seen to be left over.
            if (m_waitedOnMarker)
                m_error += QStringLiteral(" If no other copy is open, remove %1.")
                               .arg(QDir::toNativeSeparators(m_path + kMarkerSuffix));
        }
        release();
        return;
    }
    ++depth;
}

FolderLock::~FolderLock()
{
    if (m_inner) {
        --depth;
        return;
    }
    if (m_held)
        --depth;
    release();
}

// Tells the hook what is waited for and waits a step; false once the
// deadline has passed.
bool FolderLock::pause(qint64 deadline, const QString &waitingFor)
{
    if (QDeadlineTimer::current().deadline() >= deadline)
        return false;
    m_waited = true;
    tellWait(QStringLiteral("Waiting for the files in %1: %2 is changing them.")
                 .arg(QDir::toNativeSeparators(m_folder), waitingFor));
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
        const Seen now = look(path);
        if (state == FileLock::State::Taken && now.exists && now.dev == quint64(st.st_dev)
            && now.ino == quint64(st.st_ino)) {
            m_fd = fd;
            return true;
        }
        ::close(fd);
        m_holder = QStringLiteral("another copy of the program");
        if (!pause(deadline, m_holder))
            return false;
    }
}

bool FolderLock::takeMarker(qint64 deadline)
{
    const QString markerPath = m_path + kMarkerSuffix;
    const QByteArray marker = encoded(markerPath);
    const QString native = QDir::toNativeSeparators(markerPath);
    bool triedAtOnce = false;
    for (;;) {
        const int fd = ::open(marker.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            struct stat st {};
            ::fstat(fd, &st);
            const QByteArray owner = ownerText();
            const ssize_t n = ::write(fd, owner.constData(), size_t(owner.size()));
            const int writeErrno = errno;
            const bool closed = ::close(fd) == 0;
            if (n != owner.size() || !closed) {
                // A marker that names no copy would be taken over by others
                // while this copy still changes the folder.
                ::unlink(marker.constData());
                m_error = QStringLiteral("The files in %1 cannot be changed now: the lock %2 could not be written (%3).")
                              .arg(QDir::toNativeSeparators(m_folder), native,
                                   QString::fromLocal8Bit(std::strerror(n < 0 ? writeErrno : ENOSPC)));
                return false;
            }
            m_marker = true;
            m_markerDev = st.st_dev;
            m_markerIno = st.st_ino;
            return true;
        }
        if (errno != EEXIST) {
            const int error = errno;
            if (nothingCanBeMade(error))
                return true;
            m_error = QStringLiteral("The files in %1 cannot be changed now: the lock %2 could not be made (%3).")
                          .arg(QDir::toNativeSeparators(m_folder), native, QString::fromLocal8Bit(std::strerror(error)));
            return false;
        }
        const Seen seen = look(marker);
        if (!seen.exists)
            continue;
        if (isLeftOver(seen)) {
            takeOver(marker, seen);
            // Another try at once; then a pause, so copies that all find
            // the marker left over do not spin.
            if (!triedAtOnce) {
                triedAtOnce = true;
                continue;
            }
        }
        triedAtOnce = false;
        m_waitedOnMarker = true;
        m_holder = holderText(seen);
        if (!pause(deadline, m_holder))
            return false;
    }
}

void FolderLock::release()
{
    if (m_fd >= 0) {
        // Removed while still locked, so no one takes a lock on it after.
        ::unlink(encoded(m_path).constData());
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_marker) {
        // Only this copy's own marker: never one another copy has made.
        const QByteArray marker = encoded(m_path + kMarkerSuffix);
        const Seen now = look(marker);
        if (now.exists && now.dev == m_markerDev && now.ino == m_markerIno)
            ::unlink(marker.constData());
        m_marker = false;
    }
    if (m_mutex) {
        programLock().unlock();
        m_mutex = false;
    }
}
