#include "platform/PartFile.h"

#include "platform/FileLock.h"
#include "platform/FolderLock.h"
#include "platform/SafeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kMarker = QStringLiteral(".velantor-part-");
const QString kJournal = QStringLiteral("-journal");
// Hex digits of the name's hash that a cut name carries.
constexpr int HashDigits = 16;
// A fresh part is locked at once; a clean-up of another write may hold it
// for the moment of its look, no longer.
constexpr int LockTries = 50;

PartFile::CommitFault &commitFault()
{
    static PartFile::CommitFault fault;
    return fault;
}

PartFile::StepFault &stepFault()
{
    static PartFile::StepFault fault;
    return fault;
}

bool fail(FileError *error, const FileError &cause)
{
    if (error)
        *error = cause;
    return false;
}

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

// A link is written through, as an editor would: the file it names (at the
// end of a chain of links) is replaced. A link to anything else is refused
// by open().
QString resolved(const QString &target)
{
    const QFileInfo info(target);
    if (info.isSymLink() && SafeFile::isRegularFile(target)) {
        const QString to = info.canonicalFilePath();
        if (!to.isEmpty())
            return to;
    }
    return info.absoluteFilePath();
}

// True when `fd` is still the file named `path`: a file removed (and
// perhaps made again) under that name between open and lock is another one.
bool sameFile(int fd, const QString &path)
{
    struct stat byFd {};
    struct stat byName {};
    return ::fstat(fd, &byFd) == 0 && ::lstat(encoded(path).constData(), &byName) == 0
           && byFd.st_dev == byName.st_dev && byFd.st_ino == byName.st_ino;
}

// A part file of another write, opened as the lock needs it: for writing
// (a network file system locks nothing through a read-only descriptor),
// never following a link, never waiting, never truncating. -1 when it is
// no plain file or cannot be opened so.
int openForLock(const QString &path)
{
    const int fd = ::open(encoded(path).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// The target's name as its part files carry it. A name too long to carry
// whole (with the marker, six letters and a journal's ending) is cut between
// whole characters and given the hash of the whole name, so that two names
// alike in their first bytes still have part files of their own.
QString partStem(const QString &name)
{
    const qsizetype extra = 1 + encoded(kMarker).size() + 6 + encoded(kJournal).size();
    const QByteArray bytes = encoded(name);
    if (bytes.size() + extra <= SafeFile::MaxNameBytes)
        return name;
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(HashDigits));
    QString stem = name;
    while (!stem.isEmpty() && encoded(stem).size() + 1 + HashDigits + extra > SafeFile::MaxNameBytes) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + QLatin1Char('~') + hash;
}

// The rename on the disk too. The old file or the new one stands whole
// either way, so a folder that cannot be synced fails nothing.
void syncFolder(const QString &target)
{
    const int fd = ::open(encoded(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// ------------------------------------------------------------ PartDevice

bool PartDevice::seek(qint64 pos)
{
    return QIODevice::seek(pos) && ::lseek(m_fd, off_t(pos), SEEK_SET) == off_t(pos);
}

qint64 PartDevice::size() const
{
    struct stat st {};
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 ? qint64(st.st_size) : 0;
}

qint64 PartDevice::writeData(const char *data, qint64 len)
{
    qint64 done = 0;
    while (done < len) {
        const int fault = PartFile::faultAt(m_target, PartFile::Step::Write);
        if (fault > 0)
            errno = fault;
        const ssize_t n = fault == 0 ? ::write(m_fd, data + done, size_t(len - done)) : fault > 0 ? -1 : 0;
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing gives no cause: none is made up.
        if (m_error.code == 0 && m_error.seen.isEmpty())
            m_error = n < 0 ? FileError::fromErrno(errno)
                            : FileError::saying(QStringLiteral("the system took none of the bytes and gave no reason"));
        setErrorString(m_error.reason());
        return -1;
    }
    return done;
}

// ------------------------------------------------------------ PartFile

PartFile::PartFile(const QString &target)
    : m_target(resolved(target)), m_refusal(SafeFile::notReplaceableReason(target)),
      m_device(std::make_unique<PartDevice>())
{
}

PartFile::~PartFile() { discard(); }

QString PartFile::templateFor(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + partStem(info.fileName()) + kMarker + QStringLiteral("XXXXXX");
}

bool PartFile::isPartOf(const QString &fileName, const QString &target)
{
    if (QFileInfo(target).fileName().isEmpty())
        return false;
    const QString name = partStem(QFileInfo(target).fileName());
    // mkostemp puts six letters or digits where the pattern says XXXXXX.
    const QRegularExpression ours(QRegularExpression::anchoredPattern(
        QStringLiteral("\\.%1%2[A-Za-z0-9]{6}(%3)?")
            .arg(QRegularExpression::escape(name), QRegularExpression::escape(kMarker), kJournal)));
    return ours.match(fileName).hasMatch();
}

bool PartFile::isHeld(const QString &path)
{
    const int fd = openForLock(path);
    if (fd < 0)
        // Gone is not held; anything else that cannot be looked at may be.
        return errno != ENOENT;
    const FileLock::State state = FileLock::tryTake(fd);
    ::close(fd);
    return state != FileLock::State::Taken;
}

bool PartFile::removeIfLeftOver(const QString &path)
{
    if (path.endsWith(kJournal)) {
        // A journal belongs to the write that holds its part file.
        const QString part = path.chopped(kJournal.size());
        return !isHeld(part) && QFile::remove(path);
    }
    const int fd = openForLock(path);
    if (fd < 0)
        return false;
    // Holding the lock while removing: a write that starts on this name now
    // finds its file gone and makes another. Without a lock nothing tells a
    // left-over from a part another write is filling, so it stays.
    const bool ours = FileLock::tryTake(fd) == FileLock::State::Taken && sameFile(fd, path);
    const bool removed = ours && ::unlink(encoded(path).constData()) == 0;
    ::close(fd);
    return removed;
}

void PartFile::setCommitFault(CommitFault fault) { commitFault() = std::move(fault); }

void PartFile::setStepFault(StepFault fault) { stepFault() = std::move(fault); }

int PartFile::faultAt(const QString &target, Step step) { return stepFault() ? stepFault()(target, step) : 0; }

bool PartFile::create(FileError *error)
{
    // A write to the same target that clears left-over parts may remove this
    // one between its making and its lock; then another is made.
    for (int attempt = 0; attempt < 8; ++attempt) {
        QByteArray name = encoded(templateFor(m_target));
        if (const int fault = faultAt(m_target, Step::Make); fault != 0)
            return fail(error, fault > 0 ? FileError::fromErrno(fault) : FileError());
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return fail(error, FileError::fromErrno(errno));
        const QString path = QFile::decodeName(name);
        FileLock::State state = FileLock::tryTake(fd);
        for (int wait = 0; state == FileLock::State::Busy && wait < LockTries; ++wait) {
            QThread::msleep(2);
            state = FileLock::tryTake(fd);
        }
        // No lock on this file system: the write goes on without one (no
        // clean-up takes a part it cannot lock).
        if (state != FileLock::State::Busy && sameFile(fd, path)) {
            m_fd = fd;
            m_name = path;
            m_device = std::make_unique<PartDevice>(fd, m_target);
            m_device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
            return true;
        }
        // The name may be another write's by now: it is left alone.
        ::close(fd);
    }
    return fail(error, FileError::saying(QStringLiteral("another write to the same file kept removing this one's part")));
}

bool PartFile::open(FileError *error)
{
    if (QFileInfo(m_target).fileName().isEmpty())
        return fail(error, FileError::saying(QStringLiteral("no file name was given")));
    if (m_done || m_fd >= 0)
        return fail(error, FileError::saying(QStringLiteral("the file was opened twice")));
    // A device, a pipe or a folder is never replaced by a file.
    // (A folder gives the number a rename over it would.)
    if (!m_refusal.isEmpty())
        return fail(error, QFileInfo(m_target).isDir() && !QFileInfo(m_target).isSymLink() ? FileError::fromErrno(EISDIR)
                                                                                             : FileError::saying(m_refusal));
    SafeFile::removeStaleTemps(m_target);
    return create(error);
}

bool PartFile::write(const QByteArray &data, FileError *error)
{
    if (!isOpen() || !m_device->isOpen())
        return fail(error, FileError::saying(QStringLiteral("the file is not open for writing")));
    if (m_device->write(data) != data.size())
        return fail(error, m_device->writeError());
    return true;
}

bool PartFile::commit(FileError *error)
{
    if (!isOpen())
        return fail(error, FileError::saying(QStringLiteral("the file was not made")));
    FileError why = m_device->writeError();
    if (m_device->isOpen())
        m_device->close();
    if (why.code == 0 && why.seen.isEmpty() && commitFault())
        why = FileError::fromErrno(commitFault()(m_target));
    // On the disk before the rename makes it the target, so a power cut
    // never leaves an empty file in its place.
    if (why.code == 0 && why.seen.isEmpty()) {
        const int fault = faultAt(m_target, Step::Sync);
        if (fault > 0)
            why = FileError::fromErrno(fault);
        else if (fault < 0)
            why = FileError::saying(QStringLiteral("the file could not be put on the disk, and the system gave no reason"));
        else if (::fsync(m_fd) != 0)
            why = FileError::fromErrno(errno);
    }
    if (why.code == 0 && why.seen.isEmpty()) {
        // A network file system may tell a write it could not store only
        // when the file is closed. A copy of the descriptor is closed: the
        // lock, held by the open file, stays until the part is in place (a
        // copy that cannot be made says nothing of the file).
        const int fault = faultAt(m_target, Step::Close);
        if (fault > 0) {
            why = FileError::fromErrno(fault);
        } else if (fault < 0) {
            why = FileError::saying(QStringLiteral("the file could not be closed, and the system gave no reason"));
        } else if (const int copy = ::dup(m_fd); copy >= 0 && ::close(copy) != 0 && errno != EINTR) {
            why = FileError::fromErrno(errno);
        }
    }
    // Asked last, as before each write of a database: a folder this copy
    // no longer holds (another copy took it over while this one was held
    // up) gets nothing more from it.
    if (QString lost; why.code == 0 && why.seen.isEmpty() && !FolderLock::stillHeldAt(m_target, &lost))
        why = FileError::saying(lost);
    if (why.code == 0 && why.seen.isEmpty()) {
        // The user's file, readable as any file the user saves; a file that
        // was there keeps its own permissions.
        struct stat old {};
        const mode_t mode = ::stat(encoded(m_target).constData(), &old) == 0 ? (old.st_mode & 07777) : 0644;
        ::fchmod(m_fd, mode);
        const int fault = faultAt(m_target, Step::Rename);
        if (fault > 0)
            why = FileError::fromErrno(fault);
        else if (fault < 0)
            why = FileError::saying(QStringLiteral("the file could not be put in place, and the system gave no reason"));
        else if (::rename(encoded(m_name).constData(), encoded(m_target).constData()) != 0)
            why = FileError::fromErrno(errno);
        else
            syncFolder(m_target);
    }
    if (why.code != 0 || !why.seen.isEmpty()) {
        discard();
        return fail(error, why);
    }
    m_done = true;
    closeFile();
    return true;
}

void PartFile::closeFile()
{
    if (m_device->isOpen())
        m_device->close();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void PartFile::discard()
{
    if (m_done)
        return;
    m_done = true;
    if (m_fd >= 0 && !m_name.isEmpty()) {
        // Still locked by this write: the name is this write's own.
        ::unlink(encoded(m_name).constData());
        ::unlink(encoded(m_name + kJournal).constData());
    }
    closeFile();
}
