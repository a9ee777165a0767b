#include "platform/MarkerIdentity.h"

#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

using MarkerIdentity::Owner;
using MarkerIdentity::Self;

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

std::atomic<quint64> &beats()
{
    static std::atomic<quint64> b{QRandomGenerator::global()->generate64()};
    return b;
}

} // namespace

namespace MarkerIdentity {

const Self &self() { return selfSlot(); }

void setIdentity(const QByteArray &machineId, const QByteArray &bootId)
{
    Self me = readSelf();
    me.machine = orDash(machineId.trimmed());
    me.boot = orDash(bootId.trimmed());
    selfSlot() = me;
}

QByteArray identity()
{
    const Self &me = self();
    return me.pid + ' ' + me.machine + ' ' + me.boot + ' ' + me.pidNamespace + ' ' + me.start + ' ' + me.host;
}

QByteArray beatText(quint64 n) { return QByteArray::number(n, 16).rightJustified(BeatWidth, '0'); }

quint64 nextBeat() { return ++beats(); }

QByteArray markerText() { return identity() + ' ' + beatText(nextBeat()) + '\n'; }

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

bool askable(const Owner &o)
{
    const Self &me = self();
    if (me.boot == "-" || me.pidNamespace == "-")
        return false;
    return o.boot == me.boot && o.pidNamespace == me.pidNamespace;
}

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

bool isThisProcess(const Owner &o)
{
    const Self &me = self();
    if (me.boot == "-" || me.pidNamespace == "-")
        return false;
    const bool sameStart = me.start == "-" || o.start == "-" || o.start == me.start;
    return o.pid == me.pid && o.machine == me.machine && o.boot == me.boot && o.pidNamespace == me.pidNamespace
           && sameStart;
}

} // namespace MarkerIdentity
