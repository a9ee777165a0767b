#include "platform/FolderLock.h"

#include "platform/FileLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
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

// What this program holds of each folder: the thread that holds it, how
// many holds it has there, and the lock file and marker that keep other
// copies out. Threads of one program take turns here first: a byte-range
// lock may be the process's own on a network file system, and a marker
// names the process, not the thread.
struct Hold {
    Qt::HANDLE thread = nullptr;
    int count = 0; // 0 while the thread is still taking the folder
    QString path;  // the lock file
    int fd = -1;
    bool marker = false;
    quint64 markerDev = 0;
    quint64 markerIno = 0;
};

QMutex &holdsMutex()
{
    static QMutex m;
    return m;
}

std::map<QString, Hold> &holds()
{
    static std::map<QString, Hold> h;
    return h;
}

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

// A copy of this machine under another boot: every process of that boot
// ended with it (a power cut, a reset), in whatever namespace it ran.
bool ofAnEarlierBoot(const Owner &o)
{
    const Self &me = self();
    if (me.machine == "-" || me.boot == "-" || o.boot == "-")
        return false;
    return o.machine == me.machine && o.boot != me.boot;
}

// True when the copy of a marker has certainly ended.
bool isLeftOver(const Seen &seen)
{
    const std::optional<Owner> owner = ownerOf(seen);
    if (!owner)
        return nowNs() - seen.mtimeNs > BrokenAfterNs;
    if (ofAnEarlierBoot(*owner))
        return true;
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
// marker (or the marker of `lockOwner`, when not empty): the marker is
// looked at again under it, so no copy removes a marker another has just
// made. A taking file is held for a moment only;
// one that is old was left by a copy cut off there.
void takeOver(const QByteArray &marker, const Seen &judged, const QByteArray &lockOwner)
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
    const bool leftOver = isLeftOver(now) || (!lockOwner.isEmpty() && now.text == lockOwner);
    if (sameThing(now, judged) && now.text == judged.text && leftOver)
        moveAway(marker, now);
    const Seen still = look(taking);
    if (still.exists && still.dev == quint64(mine.st_dev) && still.ino == quint64(mine.st_ino))
        ::unlink(taking.constData());
}

std::atomic<FolderLock::WriteCall> markerWrite{&::write};
std::atomic<FolderLock::CloseCall> markerClose{&::close};

// A failed call that left no error number.
constexpr int NoCause = -1;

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
        return errno != 0 ? errno : NoCause;
    }
    return 0;
}

// The cause of a marker that could not be written, in the system's words.
QString causeText(int error, bool closing)
{
    if (error != NoCause)
        return QString::fromLocal8Bit(std::strerror(error));
    return closing ? QStringLiteral("closing it failed, and the system gave no cause")
                   : QStringLiteral("the system took none of it and gave no cause");
}

// Errors of making a file that say nothing can be made in the folder: no
// copy can change it, and the change meets the same wall with its own cause.
bool nothingCanBeMade(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT;
}

// The folder as this program's holds name it: one name however it is reached.
QString keyOf(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Lets go what a hold took: the lock file, removed while still locked so
// no one takes a lock on it after, and this copy's own marker, never one
// another copy has made.
void letGo(const QString &lockPath, int fd, bool marker, quint64 markerDev, quint64 markerIno)
{
    if (fd >= 0) {
        ::unlink(encoded(lockPath).constData());
        ::close(fd);
    }
    if (marker) {
        const QByteArray path = encoded(lockPath + kMarkerSuffix);
        const Seen now = look(path);
        if (now.exists && now.dev == markerDev && now.ino == markerIno)
            ::unlink(path.constData());
    }
}

} // namespace

QString FolderLock::lockFileName() { return kLockName; }

QString FolderLock::markerFileName() { return kLockName + kMarkerSuffix; }

void FolderLock::setWaitHook(WaitHook hook)
{
    const QMutexLocker locker(&waitHookMutex());
    waitHookSlot() = std::move(hook);
}

void FolderLock::setMarkerCalls(WriteCall write, CloseCall close)
{
    markerWrite = write ? write : &::write;
    markerClose = close ? close : &::close;
}

FolderLock::FolderLock(const QString &folder, int waitMs) : m_folder(folder)
{
    QDir().mkpath(folder);
    m_key = keyOf(folder);
    const Qt::HANDLE me = QThread::currentThreadId();
    {
        // A thread that holds the folder already: its change's steps, or a
        // database transaction inside the change or around it.
        const QMutexLocker locker(&holdsMutex());
        const auto it = holds().find(m_key);
        if (it != holds().end() && it->second.thread == me && it->second.count > 0) {
            ++it->second.count;
            m_held = true;
            return;
        }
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
    bool ours = false;
    for (;;) {
        {
            const QMutexLocker locker(&holdsMutex());
            const auto [it, made] = holds().try_emplace(m_key);
            if (made) {
                it->second.thread = me;
                ours = true;
            }
        }
        if (ours || !pause(deadline.deadline(), m_holder))
            break;
    }
    if (ours) {
        m_path = QDir(folder).filePath(kLockName);
        m_held = takeFile(deadline.deadline());
        if (!m_held)
            letGo(m_path, m_fd, m_marker, m_markerDev, m_markerIno);
        const QMutexLocker locker(&holdsMutex());
        if (m_held) {
            Hold &hold = holds()[m_key];
            hold.count = 1;
            hold.path = m_path;
            hold.fd = m_fd;
            hold.marker = m_marker;
            hold.markerDev = m_markerDev;
            hold.markerIno = m_markerIno;
        } else {
            holds().erase(m_key);
        }
        m_fd = -1;
        m_marker = false;
    }
    waiting = false;
    if (m_waited)
        tellWait(QString());
    if (!m_held && m_error.isEmpty()) {
        m_error = QStringLiteral("Another copy of the program is changing the files in %1 (%2). Please wait until "
                                 "it is done, or close it, and try again.")
                      .arg(native, m_holder);
        // A marker of a copy on another machine cannot be seen to be left over.
        if (m_waitedOnMarker)
            m_error += QStringLiteral(" If no other copy is open, remove %1.")
                           .arg(QDir::toNativeSeparators(m_path + kMarkerSuffix));
    }
}

FolderLock::~FolderLock()
{
    if (!m_held)
        return;
    // The last hold of the folder lets it go, whichever of them it is.
    const QMutexLocker locker(&holdsMutex());
    const auto it = holds().find(m_key);
    if (it == holds().end() || --it->second.count > 0)
        return;
    const Hold &hold = it->second;
    letGo(hold.path, hold.fd, hold.marker, hold.markerDev, hold.markerIno);
    holds().erase(it);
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
            return takeMarker(deadline, false);
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return takeMarker(deadline, false);
        }
        const FileLock::State state = FileLock::tryTake(fd);
        if (state == FileLock::State::None) {
            ::close(fd);
            return takeMarker(deadline, false);
        }
        // The holder before removes the file as it lets go: a lock on a file
        // no longer under the name holds nothing.
        const Seen now = look(path);
        if (state == FileLock::State::Taken && now.exists && now.dev == quint64(st.st_dev)
            && now.ino == quint64(st.st_ino)) {
            m_fd = fd;
            // The lock file names its holder: a holder before that ended
            // without letting go (killed, or its machine) left its name
            // here, and a marker of that name is its own, left over, for
            // this copy now holds the lock it held. Named before the marker
            // is made, so a marker never names a holder the file does not.
            char before[512];
            const ssize_t n = ::pread(fd, before, sizeof before, 0);
            m_lockOwner = n > 0 ? QByteArray(before, int(n)) : QByteArray();
            const QByteArray owner = ownerText();
            if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, owner.constData(), size_t(owner.size()), 0) != owner.size())
                static_cast<void>(::ftruncate(fd, 0));
            // The marker too, for the copies that reach this folder where
            // its file system gives no locks.
            return takeMarker(deadline, true);
        }
        ::close(fd);
        m_holder = QStringLiteral("another copy of the program");
        if (!pause(deadline, m_holder))
            return false;
    }
}

bool FolderLock::takeMarker(qint64 deadline, bool fileLocked)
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
            const int written = writeAll(fd, ownerText());
            errno = 0;
            const int closed = markerClose.load()(fd) == 0 ? 0 : (errno != 0 ? errno : NoCause);
            if (written != 0 || closed != 0) {
                // A marker that names no copy would be taken over by others
                // while this copy still changes the folder.
                ::unlink(marker.constData());
                const int error = written != 0 ? written : closed;
                // The file lock alone keeps the folder where no marker fits.
                if (fileLocked && nothingCanBeMade(error))
                    return true;
                m_error = QStringLiteral("The files in %1 cannot be changed now: the lock %2 could not be written (%3).")
                              .arg(QDir::toNativeSeparators(m_folder), native, causeText(error, written == 0));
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
        const QByteArray lockOwner = fileLocked ? m_lockOwner : QByteArray();
        if (isLeftOver(seen) || (!lockOwner.isEmpty() && seen.text == lockOwner)) {
            takeOver(marker, seen, lockOwner);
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
