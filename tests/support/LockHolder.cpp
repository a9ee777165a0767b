// A copy of the program as far as the user folder's lock goes: for the
// tests of copies that change one folder at the same moment. It waits
// until the start file appears, then takes the folder's lock ROUNDS times,
// each time writing "in PID" to the log, holding the lock HOLD_MS
// milliseconds and writing "out PID". With LAST "die" it takes the lock
// once more, writes "dies PID" and ends without letting it go, as a copy
// that is killed does. With LAST "quit" it takes the lock once more inside
// its event loop (logged as a round) and ends the loop at once, while the
// folder is still kept for the rest of the action, as a copy closed right
// after a change is.
//
//   velantor_lock_holder USER_DIR LOG START_FILE LOCKS ROUNDS HOLD_MS LAST [AS]
//
// LOCKS is "local" (this machine's locks), "none" (a file system without
// locks) or "granted" (a mount that grants every lock to every computer,
// as NFS with nolock does); LAST is "die", "quit" or "end". AS, when given, is how
// this copy differs from the others, comma-separated: "clone", a copy on a
// computer cloned from this one (the same machine id, another boot id);
// "skew=SECONDS", a file server whose clock is that far off this machine's
// (each marker it makes is dated so far from now); "watch=MS", the time a
// marker must stay unchanged before this copy takes it over. Exit 0 when
// every round held the lock; the refusals go to stderr.
#include "platform/FileLock.h"
#include "platform/FolderLock.h"
#include "platform/FolderTurn.h"

#include <QByteArray>
#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int noLock(int, int)
{
    errno = ENOLCK;
    return -1;
}

int grantedLock(int, int) { return 0; }

// One line, appended in one write, so lines of copies never mix.
void note(const QByteArray &log, const char *what)
{
    const QByteArray line = QByteArray(what) + ' ' + QByteArray::number(qint64(::getpid())) + '\n';
    const int fd = ::open(log.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, line.constData(), size_t(line.size())) != line.size())
        std::fprintf(stderr, "cannot write %s\n", log.constData());
    if (fd >= 0)
        ::close(fd);
}

// Dates the marker `seconds` from now, as a server with its clock so far
// off would.
void skew(const QString &folder, int seconds)
{
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec += seconds;
    times[1] = times[0];
    const QByteArray marker = QFile::encodeName(QDir(folder).filePath(FolderLock::markerFileName()));
    ::utimensat(AT_FDCWD, marker.constData(), times, AT_SYMLINK_NOFOLLOW);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 8 && args.size() != 9) {
        std::fprintf(stderr, "usage: %s USER_DIR LOG START_FILE LOCKS ROUNDS HOLD_MS LAST [AS]\n", argv[0]);
        return 2;
    }
    int skewSeconds = 0;
    for (const QString &as : args.value(8).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (as == QLatin1String("clone"))
            FolderLock::setIdentity(QSysInfo::machineUniqueId(), QUuid::createUuid().toByteArray(QUuid::WithoutBraces));
        else if (as.startsWith(QLatin1String("skew=")))
            skewSeconds = as.mid(5).toInt();
        else if (as.startsWith(QLatin1String("watch=")))
            FolderLock::setWatchMs(as.mid(6).toInt());
    }
    const QString folder = args[1];
    const QByteArray log = QFile::encodeName(args[2]);
    if (args[4] == QLatin1String("none"))
        FileLock::setLockCall(noLock);
    else if (args[4] == QLatin1String("granted"))
        FileLock::setLockCall(grantedLock);
    const int rounds = args[5].toInt();
    const int holdMs = args[6].toInt();
    while (!QFileInfo::exists(args[3]))
        QThread::usleep(200);
    for (int i = 0; i < rounds; ++i) {
        FolderLock lock(folder);
        if (!lock.held()) {
            std::fprintf(stderr, "%s\n", qPrintable(lock.error()));
            return 1;
        }
        if (skewSeconds != 0)
            skew(folder, skewSeconds);
        note(log, "in");
        QThread::msleep(holdMs);
        note(log, "out");
    }
    if (args[7] == QLatin1String("quit")) {
        // Only the loop's end lets the kept folder go.
        FolderTurn::setKeepMs(600000);
        int code = 0;
        QTimer::singleShot(0, [&] {
            {
                const FolderLock lock(folder);
                if (!lock.held()) {
                    std::fprintf(stderr, "%s\n", qPrintable(lock.error()));
                    code = 1;
                }
                note(log, "in");
                note(log, "out");
            }
            QCoreApplication::quit();
        });
        return app.exec() == 0 ? code : 1;
    }
    if (args[7] == QLatin1String("die")) {
        auto *lock = new FolderLock(folder);
        if (!lock->held()) {
            std::fprintf(stderr, "%s\n", qPrintable(lock->error()));
            return 1;
        }
        note(log, "dies");
        ::_exit(0);
    }
    return 0;
}
