#include "platform/PartFile.h"

#include "platform/SafeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kMarker = QStringLiteral(".velantor-part-");
const QString kJournal = QStringLiteral("-journal");
// Hex digits of the name's hash that a cut name carries.
constexpr int HashDigits = 16;

PartFile::CommitFault &commitFault()
{
    static PartFile::CommitFault fault;
    return fault;
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// A link is written through, as an editor would: the file it names is replaced.
QString resolved(const QString &target)
{
    const QFileInfo info(target);
    if (info.isSymLink()) {
        const QString to = info.symLinkTarget();
        if (!to.isEmpty())
            return to;
    }
    return info.absoluteFilePath();
}

// Puts what was written on the disk before the rename makes it the target,
// so a power cut never leaves an empty file in its place.
bool syncToDisk(const QString &path, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(error, systemError(errno));
    const bool synced = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!synced)
        return fail(error, systemError(err));
    return true;
}

// True when `fd` is still the file named `path`: a file removed (and
// perhaps made again) under that name between open and lock is another one.
bool sameFile(int fd, const QString &path)
{
    struct stat byFd {};
    struct stat byName {};
    return ::fstat(fd, &byFd) == 0 && ::lstat(QFile::encodeName(path).constData(), &byName) == 0
           && byFd.st_dev == byName.st_dev && byFd.st_ino == byName.st_ino;
}

// The target's name as its part files carry it. A name too long to carry
// whole (with the marker, six letters and a journal's ending) is cut between
// whole characters and given the hash of the whole name, so that two names
// alike in their first bytes still have part files of their own.
QString partStem(const QString &name)
{
    const qsizetype extra = 1 + QFile::encodeName(kMarker).size() + 6 + QFile::encodeName(kJournal).size();
    const QByteArray bytes = QFile::encodeName(name);
    if (bytes.size() + extra <= SafeFile::MaxNameBytes)
        return name;
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(HashDigits));
    QString stem = name;
    while (!stem.isEmpty() && QFile::encodeName(stem).size() + 1 + HashDigits + extra > SafeFile::MaxNameBytes) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + QLatin1Char('~') + hash;
}

} // namespace

PartFile::PartFile(const QString &target) : m_target(resolved(target)) {}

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
    // QTemporaryFile puts six letters or digits where the pattern says XXXXXX.
    const QRegularExpression ours(QRegularExpression::anchoredPattern(
        QStringLiteral("\\.%1%2[A-Za-z0-9]{6}(%3)?")
            .arg(QRegularExpression::escape(name), QRegularExpression::escape(kMarker), kJournal)));
    return ours.match(fileName).hasMatch();
}

bool PartFile::isHeld(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool PartFile::removeIfLeftOver(const QString &path)
{
    if (path.endsWith(kJournal)) {
        // A journal belongs to the write that holds its part file.
        const QString part = path.chopped(kJournal.size());
        return !isHeld(part) && QFile::remove(path);
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Holding the lock while removing: a write that starts on this name now
    // finds its file gone and makes another.
    const bool ours = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path);
    const bool removed = ours && QFile::remove(path);
    ::close(fd);
    return removed;
}

void PartFile::setCommitFault(CommitFault fault) { commitFault() = std::move(fault); }

bool PartFile::create(QString *error)
{
    // A write to the same target that clears left-over parts may remove this
    // one between its making and its lock; then another is made.
    for (int attempt = 0; attempt < 8; ++attempt) {
        m_file = std::make_unique<QTemporaryFile>(templateFor(m_target));
        m_file->setAutoRemove(true);
        if (!m_file->open())
            return fail(error, m_file->errorString());
        const QString name = m_file->fileName();
        m_lock = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (m_lock < 0 && errno != ENOENT)
            return fail(error, systemError(errno));
        if (m_lock >= 0 && ::flock(m_lock, LOCK_EX) != 0)
            return fail(error, systemError(errno));
        if (m_lock >= 0 && sameFile(m_lock, name))
            return true;
        unlock();
        // The name may be another write's by now: it is left alone.
        m_file->setAutoRemove(false);
        m_file.reset();
    }
    return fail(error, QStringLiteral("Another write to the same file kept removing this one's part."));
}

void PartFile::unlock()
{
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

bool PartFile::open(QString *error)
{
    if (QFileInfo(m_target).fileName().isEmpty() || m_done || m_file)
        return fail(error, QStringLiteral("No file name was given."));
    SafeFile::removeStaleTemps(m_target);
    return create(error);
}

bool PartFile::commit(QString *error)
{
    if (m_done || !m_file || m_file->fileName().isEmpty())
        return fail(error, QStringLiteral("The file %1 was not written.").arg(QDir::toNativeSeparators(m_target)));
    QString why;
    bool ok = true;
    if (m_file->isOpen()) {
        // A write that failed earlier leaves its error on the device.
        ok = m_file->error() == QFileDevice::NoError && m_file->flush() && m_file->error() == QFileDevice::NoError;
        if (!ok)
            why = m_file->errorString();
        m_file->close();
    }
    if (ok && commitFault()) {
        why = commitFault()(m_target);
        ok = why.isEmpty();
    }
    ok = ok && syncToDisk(m_file->fileName(), &why);
    if (ok) {
        // The user's file, readable as any file the user saves; a file that
        // was there keeps its own permissions.
        const QFileInfo old(m_target);
        m_file->setPermissions(old.exists() ? old.permissions()
                                            : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                  | QFileDevice::ReadOther);
        ok = SafeFile::renameOver(m_file->fileName(), m_target, &why);
    }
    if (!ok) {
        discard();
        return fail(error, why);
    }
    m_file->setAutoRemove(false);
    m_done = true;
    unlock();
    return true;
}

void PartFile::discard()
{
    if (m_done)
        return;
    m_done = true;
    if (m_file) {
        const QString name = m_file->fileName();
        if (m_file->isOpen())
            m_file->close();
        if (!name.isEmpty()) {
            m_file->remove();
            QFile::remove(name + kJournal);
        }
    }
    unlock();
}
