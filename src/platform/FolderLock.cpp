#include "platform/FolderLock.h"

#include "platform/FileLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kLockName = QStringLiteral(".velantor.lock");
const QString kMarkerSuffix = QStringLiteral(".held");
constexpr int PollMs = 5;

// Threads of one program: a byte-range lock may be the process's own on a
// network file system, so the threads take turns here first.
QMutex &programLock()
{
    static QMutex m;
    return m;
}

// A change already under way on this thread: its steps take no second lock.
thread_local int depth = 0;

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

bool sameFile(int fd, const QString &path)
{
    struct stat byFd {};
    struct stat byName {};
    return ::fstat(fd, &byFd) == 0 && ::lstat(encoded(path).constData(), &byName) == 0
           && byFd.st_dev == byName.st_dev && byFd.st_ino == byName.st_ino;
}

QByteArray ownerText() { return QByteArray::number(qint64(::getpid())) + ' ' + QSysInfo::machineUniqueId() + '\n'; }

// A marker whose copy ran on this machine and has ended.
bool markerIsStale(const QString &marker)
{
    QFile f(marker);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> parts = f.read(512).trimmed().split(' ');
    if (parts.size() != 2 || parts[1] != QSysInfo::machineUniqueId())
        return false;
    bool ok = false;
    const qint64 pid = parts[0].toLongLong(&ok);
    return ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

QString FolderLock::lockFileName() { return kLockName; }

FolderLock::FolderLock(const QString &folder, int waitMs) : m_folder(folder)
{
    if (depth > 0) {
        m_inner = true;
        m_held = true;
        ++depth;
        return;
    }
    const QDeadlineTimer deadline(waitMs);
    m_mutex = programLock().tryLock(int(qMax<qint64>(0, deadline.remainingTime())));
    if (m_mutex) {
        QDir().mkpath(folder);
        m_path = QDir(folder).filePath(kLockName);
        m_held = takeFile(deadline.deadline());
    }
    if (!m_held) {
        m_error = QStringLiteral("Another copy of the program is changing the files in %1. Please wait until it "
                                 "is done, or close it, and try again.")
                      .arg(QDir::toNativeSeparators(folder));
        // A marker from a copy on another machine cannot be seen to be left over.
        if (m_waitedOnMarker)
            m_error += QStringLiteral(" If no other copy is open, remove %1.")
                           .arg(QDir::toNativeSeparators(m_path + kMarkerSuffix));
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

bool FolderLock::takeFile(qint64 deadline)
{
    for (;;) {
        const int fd = ::open(encoded(m_path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        // A folder that cannot hold the file: the change meets the same wall
        // and says so with its own cause.
        if (fd < 0)
            return true;
        const FileLock::State state = FileLock::tryTake(fd);
        if (state == FileLock::State::None) {
            ::close(fd);
            return takeMarker(deadline);
        }
        // The holder before removes the file as it lets go: a lock on a file
        // no longer under the name holds nothing.
        if (state == FileLock::State::Taken && sameFile(fd, m_path)) {
            m_fd = fd;
            return true;
        }
        ::close(fd);
        if (QDeadlineTimer::current().deadline() >= deadline)
            return false;
        QThread::msleep(PollMs);
    }
}

bool FolderLock::takeMarker(qint64 deadline)
{
    const QString marker = m_path + kMarkerSuffix;
    for (;;) {
        const int fd = ::open(encoded(marker).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            const QByteArray owner = ownerText();
            [[maybe_unused]] const ssize_t n = ::write(fd, owner.constData(), size_t(owner.size()));
            ::close(fd);
            m_marker = true;
            return true;
        }
        if (errno != EEXIST)
            return true;
        if (markerIsStale(marker)) {
            QFile::remove(marker);
            continue;
        }
        m_waitedOnMarker = true;
        if (QDeadlineTimer::current().deadline() >= deadline)
            return false;
        QThread::msleep(PollMs);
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
        QFile::remove(m_path + kMarkerSuffix);
        m_marker = false;
    }
    if (m_mutex) {
        programLock().unlock();
        m_mutex = false;
    }
}
