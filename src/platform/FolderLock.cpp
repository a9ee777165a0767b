#include "platform/FolderLock.h"

#include "platform/FileLock.h"
#include "platform/FolderTurn.h"
#include "platform/FolderWait.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const QString kLockName = QStringLiteral(".velantor.lock");
const QString kMarkerSuffix = QStringLiteral(".held");
// Made only if absent by the one waiting copy that takes a left-over marker over.
const QString kTakingSuffix = QStringLiteral(".taking");
constexpr int PollMs = 5;
// How long a marker this copy cannot judge by its process must stay
// unchanged while it watches before it is taken over (W, 5 s). The other
// waits follow from it, each by the holder's own steady clock, so that a
// holder that is only slow is never taken over while it renews:
// - a holder renews its marker every W/12 (417 ms): a watcher sees it
//   change a dozen times within its watch;
// - it writes without reading its marker while its last renewal is at
//   most 3W/10 old (1.5 s). A watcher starts its watch again at each
//   renewal it sees, so it takes over no sooner than W after the last one:
//   a write checked then has 7W/10 (3.5 s) to land;
// - from 3W/10 to 6W/10 (3 s) it reads its marker before it writes, and
//   goes on only where the marker is still as it left it, renewed there
//   and then: it must have missed 3 renewals for that;
// - past 6W/10 it counts the folder lost (7 renewals missed: the computer
//   slept, the program or its disk was stopped) and writes nothing more
//   in that hold, W/2.5 (2 s) before any watcher could take it over.
std::atomic<int> watchMs{5000};
int renewalMs() { return std::max(1, watchMs.load() / 12); }
int freshMs() { return watchMs.load() * 3 / 10; }
int lostMs() { return watchMs.load() * 6 / 10; }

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
    qint64 beatAt = 0;     // where the count stands in the marker
    QByteArray markerText; // what this copy last wrote there, whole
    qint64 renewedAt = 0;  // by the steady clock: when it last made sure the marker was its own and renewed it
    bool lost = false;     // found no longer its own, or not renewed in time: nothing more is written
    QString lostWhy;
    // Kept after its last hold for the rest of a user action
    // (platform/FolderTurn.h), since then by the steady clock.
    bool kept = false;
    qint64 keptSince = 0;
    QString asked; // the folder as the first hold named it
};

std::atomic<quint64> turns{0};

// A kept folder goes to the first thread that asks for it, as a first hold;
// never one found lost meanwhile, which only waits to be let go.
bool takeKept(Hold &hold, Qt::HANDLE thread)
{
    if (!hold.kept || hold.lost)
        return false;
    hold.kept = false;
    hold.thread = thread;
    hold.count = 1;
    return true;
}

// Never destroyed: the thread that rewrites markers may outlive main.
QMutex &holdsMutex()
{
    static auto *m = new QMutex;
    return *m;
}

// Taken before holdsMutex by whatever reads and rewrites a marker of this
// program's (a renewal, a release), so that one never finds the other's
// count and takes the marker for another copy's.
QMutex &renewMutex()
{
    static auto *m = new QMutex;
    return *m;
}

std::map<QString, Hold> &holds()
{
    static auto *h = new std::map<QString, Hold>;
    return *h;
}

QWaitCondition &beatWanted()
{
    static auto *c = new QWaitCondition;
    return *c;
}

// A wait under way on this thread: what runs while it keeps the window
// answering takes no lock of its own.
thread_local bool waiting = false;

// Called outside the mutex: the hook may run the window's events.
void tellWait(const QString &waitingFor) { FolderWait::tell(waitingFor); }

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

QByteArray orDash(const QByteArray &v)
{
    return v.isEmpty() || v.contains(' ') || v.contains('\n') ? QByteArrayLiteral("-") : v;
}

// What names this process in a marker: its pid, the machine, the boot, the
// process namespace (pids mean something only inside one), its start and
// the computer's name. The boot id is new at every start of every computer
// (a cloned system shares its machine id, never its boot id), so the boot
// and the namespace alone say whether the pid can be asked about here.
struct Self {
    QByteArray pid;
    QByteArray machine;
    QByteArray boot;
    QByteArray pidNamespace;
    QByteArray start;
    QByteArray host;
    // /proc shows this process's own namespace: the start of another pid
    // can be read there.
    bool procIsOurs = false;
};

Self readSelf()
{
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
    me.host = orDash(QSysInfo::machineHostName().toUtf8());
    return me;
}

Self &selfSlot()
{
    static auto *s = new Self(readSelf());
    return *s;
}

const Self &self() { return selfSlot(); }

// The six fields that name this copy, without the line's end.
QByteArray identity()
{
    const Self &me = self();
    return me.pid + ' ' + me.machine + ' ' + me.boot + ' ' + me.pidNamespace + ' ' + me.start + ' ' + me.host;
}

// A count a holder rewrites in its marker, always as wide.
QByteArray beatText(quint64 n) { return QByteArray::number(n, 16).rightJustified(16, '0'); }

std::atomic<quint64> &beats()
{
    static std::atomic<quint64> b{QRandomGenerator::global()->generate64()};
    return b;
}

QByteArray markerText() { return identity() + ' ' + beatText(++beats()) + '\n'; }

// What stands at a name, as seen once.
struct Seen {
    bool exists = false;
    bool regular = false;
    quint64 dev = 0;
    quint64 ino = 0;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    QByteArray text;
};

qint64 nanos(const timespec &t) { return qint64(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; }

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
    seen.size = st.st_size;
    seen.mtimeNs = nanos(st.st_mtim);
    seen.ctimeNs = nanos(st.st_ctim);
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

// The same file holding the same words: a file system may give a marker
// made after another was removed the removed one's inode, so the inode
// alone never says a marker is the one judged, or this copy's own. (A
// rename changes its times, so they are not compared.)
bool sameMarker(const Seen &a, const Seen &b) { return sameThing(a, b) && a.size == b.size && a.text == b.text; }

// The same thing, not changed in between: its times are only compared with
// each other, never with this machine's clock.
bool unchanged(const Seen &a, const Seen &b)
{
    return sameThing(a, b) && a.size == b.size && a.mtimeNs == b.mtimeNs && a.ctimeNs == b.ctimeNs
           && a.text == b.text;
}

qint64 steadyMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

// A name this copy watches: true once what stands there has not changed
// for the watch time, by this machine's own steady clock.
struct Watch {
    bool watching = false;
    Seen seen;
    qint64 since = 0;

    bool stale(const Seen &now)
    {
        const qint64 t = steadyMs();
        if (watching && unchanged(seen, now))
            return t - since >= watchMs.load();
        watching = true;
        seen = now;
        since = t;
        return false;
    }
};

// A marker's owner, when it names one in full.
struct Owner {
    QByteArray pid, machine, boot, pidNamespace, start, host;
    QByteArray identity; // the six fields as written
};

std::optional<Owner> ownerIn(const QByteArray &text, bool withBeat)
{
    if (!text.endsWith('\n') || text.count('\n') != 1)
        return std::nullopt;
    const QList<QByteArray> f = text.trimmed().split(' ');
    if (f.size() != (withBeat ? 7 : 6))
        return std::nullopt;
    bool ok = false;
    const qint64 pid = f[0].toLongLong(&ok);
    if (!ok || pid <= 0)
        return std::nullopt;
    for (const QByteArray &v : f)
        if (v.isEmpty())
            return std::nullopt;
    return Owner{f[0], f[1], f[2], f[3], f[4], f[5], text.trimmed().left(text.trimmed().lastIndexOf(' '))};
}

std::optional<Owner> ownerOf(const Seen &seen)
{
    return seen.regular ? ownerIn(seen.text, true) : std::nullopt;
}

// Whether the pid of a marker can be asked about here: this boot (of this
// very computer: no other shares it) and this process namespace.
bool askable(const Owner &o)
{
    const Self &me = self();
    if (me.boot == "-" || me.pidNamespace == "-")
        return false;
    return o.boot == me.boot && o.pidNamespace == me.pidNamespace;
}

// True when the process a marker names, asked here, has ended.
bool processEnded(const Owner &o)
{
    const pid_t pid = pid_t(o.pid.toLongLong());
    if (::kill(pid, 0) != 0)
        return errno == ESRCH;
    // A process of that pid is there: it is the copy unless it has ended
    // and waits only to be reaped, or it started at another moment (the
    // pid was used again).
    if (!self().procIsOurs || o.start == "-")
        return false;
    const QByteArray stat = fileText(QByteArray("/proc/" + o.pid + "/stat").constData());
    const QByteArray start = startTimeIn(stat);
    return !start.isEmpty() && (start != o.start || stateIn(stat) == "Z");
}

// True when the copy of a marker has certainly ended: asked of its process
// where it can be, else watched until it has not changed for a while.
bool isLeftOver(const Seen &seen, Watch &watch)
{
    const std::optional<Owner> owner = ownerOf(seen);
    if (owner && askable(*owner))
        return processEnded(*owner);
    return watch.stale(seen);
}

// Who holds the folder, in the user's words.
QString holderText(const Seen &seen)
{
    const std::optional<Owner> owner = ownerOf(seen);
    if (!owner)
        return QStringLiteral("a copy that has not yet said which it is");
    const QString pid = QString::fromLatin1(owner->pid);
    if (askable(*owner))
        return QStringLiteral("another copy, process %1").arg(pid);
    const Self &me = self();
    if (me.boot != "-" && owner->boot == me.boot)
        return QStringLiteral("a copy in another sandbox of this computer, process %1").arg(pid);
    const QString host = QString::fromUtf8(owner->host);
    if (owner->host == "-")
        return QStringLiteral("a copy on another computer, process %1").arg(pid);
    if (owner->host == me.host)
        return QStringLiteral("a copy on a computer named %1 (another of that name, or this one before it was "
                              "started again), process %2")
            .arg(host, pid);
    return QStringLiteral("a copy on the computer %1, process %2").arg(host, pid);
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
    if (sameMarker(look(mine), seen)) {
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

// The one waiting copy that makes the taking file removes a marker judged
// left over, when it is still exactly what was judged: no copy removes a
// marker another has just made, or one its copy has rewritten since. A
// taking file is held for a moment only; one this copy has watched
// unchanged for the watch time was left by a copy cut off there.
void takeOver(const QByteArray &marker, const Seen &judged, Watch &takingWatch)
{
    const QByteArray taking = marker + encoded(kTakingSuffix);
    const int fd = ::open(taking.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno != EEXIST)
            return;
        const Seen other = look(taking);
        if (other.exists && takingWatch.stale(other))
            moveAway(taking, other);
        return;
    }
    // Its own words, so that one taking file is never taken for another
    // made later under the same inode.
    const QByteArray mine = identity() + ' ' + beatText(QRandomGenerator::global()->generate64()) + '\n';
    static_cast<void>(::write(fd, mine.constData(), size_t(mine.size())));
    struct stat made {};
    ::fstat(fd, &made);
    ::close(fd);
    const Seen now = look(marker);
    if (unchanged(now, judged))
        moveAway(marker, now);
    const Seen still = look(taking);
    if (still.exists && still.dev == quint64(made.st_dev) && still.ino == quint64(made.st_ino) && still.text == mine)
        ::unlink(taking.constData());
}

int systemOpen(const char *path, int flags, mode_t mode) { return ::open(path, flags, mode); }

std::atomic<FolderLock::OpenCall> markerOpen{&systemOpen};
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

// Errors of making a file that say nothing can be made in the folder (no
// room, a quota, no permission, a read-only disk).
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

// What a hold took: the lock file and its descriptor, and this copy's
// marker as it last wrote it.
struct Taken {
    QString lockPath;
    int fd = -1;
    bool marker = false;
    quint64 markerDev = 0;
    quint64 markerIno = 0;
    QByteArray markerText;
};

// Whether `seen` is the marker this copy made and last wrote.
bool isOwn(const Seen &seen, quint64 dev, quint64 ino, const QByteArray &text)
{
    return seen.exists && seen.regular && seen.dev == dev && seen.ino == ino && seen.text == text;
}

// Lets go what a hold took: the lock file, removed while still locked so
// no one takes a lock on it after, and this copy's own marker, never one
// another copy has made (under a new inode or the old one's).
void letGo(const Taken &t)
{
    if (t.fd >= 0) {
        ::unlink(encoded(t.lockPath).constData());
        ::close(t.fd);
    }
    if (t.marker) {
        const QByteArray path = encoded(t.lockPath + kMarkerSuffix);
        if (isOwn(look(path), t.markerDev, t.markerIno, t.markerText))
            ::unlink(path.constData());
    }
}

enum class Renewal {
    Renewed,   // still this copy's, as it left it, and now with a new count
    NotOurs,   // gone, moved away, or another copy's words under its name
    Unchecked, // could not be read or written: not known
};

// Rewrites the count in the marker this copy made (`dev`, `ino`) when it
// still holds exactly what this copy last wrote there (`mine`), and looks
// once more that it is still under its name after.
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
            const QByteArray count = beatText(++beats());
            if (::pwrite(fd, count.constData(), size_t(count.size()), off_t(beatAt)) == count.size()) {
                *renewed = mine.left(beatAt) + count + mine.mid(beatAt + count.size());
                result = Renewal::Renewed;
            }
        }
    }
    ::close(fd);
    if (result == Renewal::Renewed && !isOwn(look(path), dev, ino, *renewed))
        result = Renewal::NotOurs;
    return result;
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

// Renews the marker of this program's hold of `key`: true where it was
// still this copy's, as last written, and now holds a new count. A marker
// found another's loses the hold for good.
bool renewHold(const QString &key, QString *why)
{
    const QMutexLocker renewing(&renewMutex());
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
        path = encoded(h.path + kMarkerSuffix);
        dev = h.markerDev;
        ino = h.markerIno;
        mine = h.markerText;
        beatAt = h.beatAt;
    }
    const qint64 at = steadyMs();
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
        std::this_thread::sleep_for(std::chrono::milliseconds(renewalMs()));
        std::vector<QString> due;
        {
            const QMutexLocker locker(&holdsMutex());
            due = dueHolds();
        }
        for (const QString &key : due)
            renewHold(key, nullptr);
    }
}

// Called with holdsMutex held, once a hold with a marker is recorded.
void wantBeats()
{
    static std::once_flag started;
    std::call_once(started, [] { std::thread(beatMarkers).detach(); });
    beatWanted().wakeAll();
}

// The folder as this thread's holds name it, kept per folder text: the
// check before each write of a database asks it.
QString cachedKey(const QString &folder)
{
    thread_local QHash<QString, QString> keys;
    const auto it = keys.constFind(folder);
    if (it != keys.constEnd())
        return *it;
    const QString key = keyOf(folder);
    if (keys.size() > 64)
        keys.clear();
    keys.insert(folder, key);
    return key;
}

} // namespace

QString FolderLock::lockFileName() { return kLockName; }

QString FolderLock::markerFileName() { return kLockName + kMarkerSuffix; }

void FolderLock::setWaitHook(WaitHook hook) { FolderWait::setHook(std::move(hook)); }

void FolderLock::setMarkerCalls(WriteCall write, CloseCall close)
{
    markerWrite = write ? write : &::write;
    markerClose = close ? close : &::close;
}

void FolderLock::setMarkerOpenCall(OpenCall open) { markerOpen = open ? open : &systemOpen; }

void FolderLock::setIdentity(const QByteArray &machineId, const QByteArray &bootId)
{
    Self me = readSelf();
    me.machine = orDash(machineId.trimmed());
    me.boot = orDash(bootId.trimmed());
    selfSlot() = me;
}

void FolderLock::setWatchMs(int ms) { watchMs = ms; }

namespace {

// The key of a folder this program holds, asked for by the same name: it
// is made and named already, and every statement of an action asks again.
QString heldKey(const QString &folder)
{
    const QMutexLocker locker(&holdsMutex());
    for (const auto &[key, hold] : holds())
        if ((hold.count > 0 || hold.kept) && hold.asked == folder)
            return key;
    return {};
}

} // namespace

bool FolderLock::stillHeld(const QString &folder, QString *why)
{
    const QString key = cachedKey(folder);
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
        const qint64 age = steadyMs() - h.renewedAt;
        if (age <= freshMs())
            return true;
        if (age > lostMs()) {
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

FolderLock::FolderLock(const QString &folder, int waitMs) : m_folder(folder)
{
    m_key = heldKey(folder);
    if (m_key.isEmpty()) {
        QDir().mkpath(folder);
        m_key = keyOf(folder);
    }
    const Qt::HANDLE me = QThread::currentThreadId();
    {
        // A thread that holds the folder already: its change's steps, or a
        // database transaction inside the change or around it.
        const QMutexLocker locker(&holdsMutex());
        const auto it = holds().find(m_key);
        if (it != holds().end() && takeKept(it->second, me)) {
            m_held = true;
            return;
        }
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
            const QMutexLocker renewing(&renewMutex());
            const QMutexLocker locker(&holdsMutex());
            // A kept hold found lost meanwhile goes now, and this one takes
            // a turn of its own.
            if (const auto lost = holds().find(m_key);
                lost != holds().end() && lost->second.kept && lost->second.lost) {
                const Hold &hold = lost->second;
                letGo(Taken{hold.path, hold.fd, hold.marker, hold.markerDev, hold.markerIno, hold.markerText});
                holds().erase(lost);
            }
            const auto [it, made] = holds().try_emplace(m_key);
            if (made) {
                it->second.thread = me;
                ours = true;
            } else if (takeKept(it->second, me)) {
                m_held = true;
            }
        }
        if (ours || m_held || !pause(deadline.deadline(), m_holder))
            break;
    }
    if (ours) {
        m_path = QDir(folder).filePath(kLockName);
        m_held = takeFile(deadline.deadline());
        if (!m_held)
            letGo(Taken{m_path, m_fd, m_marker, m_markerDev, m_markerIno, m_markerText});
        const QMutexLocker locker(&holdsMutex());
        if (m_held) {
            Hold &hold = holds()[m_key];
            hold.count = 1;
            hold.path = m_path;
            hold.asked = folder;
            hold.fd = m_fd;
            hold.marker = m_marker;
            hold.markerDev = m_markerDev;
            hold.markerIno = m_markerIno;
            hold.beatAt = m_beatAt;
            hold.markerText = m_markerText;
            hold.renewedAt = m_renewedAt;
            if (m_marker)
                wantBeats();
            ++turns;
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
    // The last hold of the folder lets it go, whichever of them it is, or
    // keeps it for the rest of the action; a hold found lost is never kept.
    const bool keep = FolderTurn::keepHere();
    {
        const QMutexLocker renewing(&renewMutex());
        const QMutexLocker locker(&holdsMutex());
        const auto it = holds().find(m_key);
        if (it == holds().end() || --it->second.count > 0)
            return;
        Hold &hold = it->second;
        if (!keep || hold.lost) {
            letGo(Taken{hold.path, hold.fd, hold.marker, hold.markerDev, hold.markerIno, hold.markerText});
            holds().erase(it);
            return;
        }
        hold.kept = true;
        hold.keptSince = steadyMs();
    }
    FolderTurn::kept();
}

quint64 FolderLock::turnsTaken() { return turns.load(); }

qint64 FolderLock::letGoKept(qint64 keptMs)
{
    const QMutexLocker renewing(&renewMutex());
    const QMutexLocker locker(&holdsMutex());
    const qint64 now = steadyMs();
    qint64 next = -1;
    for (auto it = holds().begin(); it != holds().end();) {
        const Hold &hold = it->second;
        const qint64 left = keptMs - (now - hold.keptSince);
        if (hold.kept && (left <= 0 || hold.lost)) {
            letGo(Taken{hold.path, hold.fd, hold.marker, hold.markerDev, hold.markerIno, hold.markerText});
            it = holds().erase(it);
            continue;
        }
        if (hold.kept)
            next = next < 0 ? left : std::min(next, left);
        ++it;
    }
    return next;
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
            // The lock file names its holder, for whoever looks. What it
            // named before proves nothing: a mount may grant every lock to
            // every computer, so its last holder may still be at work.
            const QByteArray owner = identity() + '\n';
            if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, owner.constData(), size_t(owner.size()), 0) != owner.size())
                static_cast<void>(::ftruncate(fd, 0));
            // The marker too, for the copies that reach this folder where
            // its file system gives no locks.
            return takeMarker(deadline);
        }
        ::close(fd);
        m_holder = QStringLiteral("another copy of the program");
        if (!pause(deadline, m_holder))
            return false;
    }
}

// A marker that cannot be made for want of room or permission: the file
// lock alone holds the folder where this copy has it; else the folder is
// refused, told by the cause, for no copy may go on without a lock.
bool FolderLock::refuseForNoRoom(int error, const QString &what)
{
    if (m_fd >= 0)
        return true;
    m_noRoom = true;
    m_noRoomCause = error;
    m_error = QStringLiteral("The files in %1 cannot be changed now: %2 (%3).")
                  .arg(QDir::toNativeSeparators(m_folder), what, causeText(error, false));
    return false;
}

bool FolderLock::takeMarker(qint64 deadline)
{
    const QString markerPath = m_path + kMarkerSuffix;
    const QByteArray marker = encoded(markerPath);
    const QString native = QDir::toNativeSeparators(markerPath);
    bool triedAtOnce = false;
    Watch markerWatch;
    Watch takingWatch;
    for (;;) {
        const qint64 making = steadyMs();
        const int fd = markerOpen.load()(marker.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                         0644);
        if (fd >= 0) {
            struct stat st {};
            ::fstat(fd, &st);
            const QByteArray text = markerText();
            const int written = writeAll(fd, text);
            errno = 0;
            const int closed = markerClose.load()(fd) == 0 ? 0 : (errno != 0 ? errno : NoCause);
            if (written != 0 || closed != 0) {
                // A marker that names no copy would be taken over by others
                // while this copy still changes the folder.
                const Seen now = look(marker);
                if (now.exists && now.dev == quint64(st.st_dev) && now.ino == quint64(st.st_ino))
                    ::unlink(marker.constData());
                const int error = written != 0 ? written : closed;
                if (nothingCanBeMade(error))
                    return refuseForNoRoom(error, QStringLiteral("the lock %1 could not be written").arg(native));
                m_error = QStringLiteral("The files in %1 cannot be changed now: the lock %2 could not be written (%3).")
                              .arg(QDir::toNativeSeparators(m_folder), native, causeText(error, written == 0));
                return false;
            }
            // Still its own once written. A marker made and written within
            // the time a holder writes without looking stood empty for far
            // less than the others' watch, so none took it over; one held
            // up longer (a late answer of the file server, a computer that
            // slept) is read and renewed first: another copy may have
            // taken it over, made its own in its place, maybe under its
            // inode, and then this copy waits.
            QByteArray renewed = text;
            const qint64 checking = steadyMs();
            Renewal made = Renewal::Renewed;
            if (checking - making > freshMs())
                made = renewOwn(marker, quint64(st.st_dev), quint64(st.st_ino), text, text.size() - 17, &renewed);
            if (made == Renewal::Renewed) {
                m_marker = true;
                m_markerDev = st.st_dev;
                m_markerIno = st.st_ino;
                m_beatAt = text.size() - 17;
                m_markerText = renewed;
                m_renewedAt = renewed == text ? making : checking;
                return true;
            }
            if (isOwn(look(marker), quint64(st.st_dev), quint64(st.st_ino), text))
                ::unlink(marker.constData());
        } else if (errno != EEXIST) {
            const int error = errno;
            if (nothingCanBeMade(error))
                return refuseForNoRoom(error, QStringLiteral("the lock %1 could not be made").arg(native));
            m_error = QStringLiteral("The files in %1 cannot be changed now: the lock %2 could not be made (%3).")
                          .arg(QDir::toNativeSeparators(m_folder), native, QString::fromLocal8Bit(std::strerror(error)));
            return false;
        }
        const Seen seen = look(marker);
        if (!seen.exists)
            continue;
        // Taken over only when its copy is known to be gone, whatever the
        // lock file says.
        if (isLeftOver(seen, markerWatch)) {
            takeOver(marker, seen, takingWatch);
            markerWatch = Watch();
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
