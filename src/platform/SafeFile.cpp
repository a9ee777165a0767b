/*
 * Implements file writes that go through a PartFile and commit only after every write succeeded,
 * and reads that refuse anything but a regular file. Reads open without blocking, check the opened
 * descriptor with fstat, then read 64 KiB blocks, retrying on EINTR. Each read first asks the hook
 * set by setReadFault, which can make it fail with an error number of its choosing. Failures
 * travel as FileError through the fail helpers, and the ...Text functions turn them into the
 * user's words.
 */
#include "platform/SafeFile.h"

#include "platform/FolderLock.h"
#include "platform/PartFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFile {

namespace {

// Fills `error` only when the caller gave one and always returns false, so a caller can write
// `return fail(...)`.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

bool fail(FileError *error, const FileError &cause)
{
    if (error)
        *error = cause;
    return false;
}

// Names the kind of a non-regular file for messages; any kind not tested here reads as "not a
// plain file".
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return QStringLiteral("not a plain file");
}

QString notRegularText(const QString &path, mode_t mode)
{
    return QStringLiteral("%1 cannot be read: it is %2, not a file.").arg(QDir::toNativeSeparators(path), kindOf(mode));
}

// A function-local static, so setReadFault and readSome share one hook; an empty function means no
// fault is put in.
ReadFault &readFault()
{
    static ReadFault fault;
    return fault;
}

// Opens `path` for reading when it is a regular file, never waiting on a
// pipe or a device: the descriptor, or -1 with the cause.
int openForReading(const QString &path, FileError *error)
{
    // O_NONBLOCK keeps the open of a pipe from waiting for a writer; O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    const int in = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0) {
        fail(error, FileError::fromErrno(errno));
        return -1;
    }
    struct stat st {};
    // fstat on the descriptor checks the very file that was opened, not whatever the path names a
    // moment later.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        // errno is saved before close, which may change it.
        const int err = errno;
        ::close(in);
        fail(error, S_ISREG(st.st_mode) ? FileError::fromErrno(err)
                                         : FileError::saying(QStringLiteral("it is %1, not a file").arg(kindOf(st.st_mode))));
        return -1;
    }
    return in;
}

// One read of `in`, the file `path`, as ::read, with a fault put in by a test.
ssize_t readSome(int in, const QString &path, QByteArray &block)
{
    // A hook that returns 0 lets the real read happen; any other number becomes errno with -1, so
    // callers handle it exactly as a failing read, EINTR included.
    if (readFault()) {
        if (const int fault = readFault()(path); fault != 0) {
            errno = fault;
            return -1;
        }
    }
    return ::read(in, block.data(), size_t(block.size()));
}

FileError deviceError(const QIODevice &out)
{
    // A PartDevice keeps the system's error number or what it saw; any other device can only give
    // its error string.
    if (const auto *part = dynamic_cast<const PartDevice *>(&out); part && (part->writeError().code != 0 || !part->writeError().seen.isEmpty()))
        return part->writeError();
    return FileError::saying(out.errorString());
}

} // namespace

bool writeAll(QIODevice &out, const QByteArray &data, FileError *error)
{
    qint64 done = 0;
    // A write may take fewer bytes than offered, so the loop continues from `done`; a return of 0
    // counts as failure so the loop cannot spin forever.
    while (done < data.size()) {
        const qint64 n = out.write(data.constData() + done, data.size() - done);
        if (n <= 0)
            return fail(error, deviceError(out));
        done += n;
    }
    // A QFileDevice is flushed here, and its error state is checked after the flush as well as the
    // flush's own result.
    if (auto *file = dynamic_cast<QFileDevice *>(&out))
        if (!file->flush() || file->error() != QFileDevice::NoError)
            return fail(error, deviceError(out));
    return true;
}

bool replace(const QString &path, const QByteArray &data, FileError *error)
{
    // commit is reached only when both open and write succeeded; the first failure returns with
    // its cause already in `error`.
    PartFile out(path);
    if (!out.open(error))
        return false;
    if (!out.write(data, error))
        return false;
    return out.commit(error);
}

bool copy(const QString &from, const QString &to, FileError *error, bool *readFailed)
{
    // readFailed starts true so that failing to open `from` is reported as a read failure, and is
    // cleared before `to` is opened so a failure there counts as a write failure.
    if (readFailed)
        *readFailed = true;
    const int in = openForReading(from, error);
    if (in < 0)
        return false;
    PartFile out(to);
    bool ok = true;
    if (readFailed)
        *readFailed = false;
    ok = out.open(error);
    // One 64 KiB buffer is reused for every block; fromRawData wraps only its first n bytes for
    // the write without copying them.
    QByteArray block(64 * 1024, Qt::Uninitialized);
    while (ok) {
        const ssize_t n = readSome(in, from, block);
        // An interrupted read is simply tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (readFailed)
                *readFailed = true;
            ok = fail(error, FileError::fromErrno(errno));
            break;
        }
        // A read of 0 bytes is the end of `from`; an empty source gives an empty but committed
        // `to`.
        if (n == 0)
            break;
        ok = out.write(QByteArray::fromRawData(block.constData(), n), error);
    }
    ::close(in);
    // The source is closed before commit, and commit is attempted only when every read and write
    // succeeded.
    return ok && out.commit(error);
}

bool readBlocks(const QString &path, const std::function<void(const char *data, qint64 size)> &take, FileError *error)
{
    const int in = openForReading(path, error);
    if (in < 0)
        return false;
    ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
    QByteArray block(64 * 1024, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const ssize_t n = readSome(in, path, block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = fail(error, FileError::fromErrno(errno));
            break;
        }
        if (n == 0)
            break;
        // `take` sees the buffer only during the call: the next read overwrites it. An empty file
        // calls `take` never and still returns true.
        take(block.constData(), qint64(n));
    }
    ::close(in);
    return ok;
}

// Passing an empty function turns the fault off again.
void setReadFault(ReadFault fault) { readFault() = std::move(fault); }

bool renameOver(const QString &from, const QString &to, FileError *error)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return fail(error, FileError::fromErrno(errno));
    return true;
}

bool remove(const QString &path, FileError *error)
{
    // The path is made absolute for FolderLock; when the folder is no longer held, `lost` carries
    // the reason and nothing is unlinked.
    if (QString lost; !FolderLock::stillHeldAt(QFileInfo(path).absoluteFilePath(), &lost))
        return fail(error, FileError::saying(lost));
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return fail(error, FileError::fromErrno(errno));
    return true;
}

int removeStaleTemps(const QString &target)
{
    const QFileInfo info(target);
    // A target with no file name (empty, or ending in a separator) has no part files to look for.
    if (info.fileName().isEmpty())
        return 0;
    int removed = 0;
    // Hidden and system entries are listed too, so an entry with those attributes is not skipped.
    const QFileInfoList entries =
        info.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entries) {
        // Only plain files of ours: a link or a folder of that name is the user's.
        if (e.isSymLink() || !e.isFile() || !PartFile::isPartOf(e.fileName(), target))
            continue;
        // A part that a running write holds is that write's, not a left-over.
        if (PartFile::removeIfLeftOver(e.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

QString fitFileName(const QString &name)
{
    QString clean = name;
    // Every "/" and control character becomes "_" before any length is measured.
    for (QChar &c : clean)
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    // The limit is 255 - 16 = 239 bytes of the encoded name.
    const int limit = MaxNameBytes - TempNameExtra;
    if (QFile::encodeName(clean).size() <= limit)
        return clean;
    // The extension stays when it is a short one; the stem is cut between
    // whole characters (a letter with its marks is one).
    const int dot = int(clean.lastIndexOf(QLatin1Char('.')));
    // The extension is kept when the last dot is not the first character and it spans at most 16
    // characters with the dot; ".profile" therefore has none.
    const QString ext = dot > 0 && clean.size() - dot <= 16 ? clean.mid(dot) : QString();
    const QString stem = clean.left(clean.size() - ext.size());
    const int room = limit - int(QFile::encodeName(ext).size());
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, stem);
    qsizetype cut = 0;
    qsizetype bytes = 0;
    // Grapheme boundaries are walked while the encoded bytes still fit `room`. Example: a 300-byte
    // name ending in ".pdf" gives room 239 - 4 = 235, so the stem keeps the longest run of whole
    // characters within 235 bytes and ".pdf" is added back.
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
        bytes += QFile::encodeName(stem.mid(cut, at - cut)).size();
        if (bytes > room)
            break;
        cut = at;
    }
    return stem.left(cut) + ext;
}

bool nameFits(const QString &path)
{
    // Only the last part of the path is measured, against the same 239-byte limit that fitFileName
    // cuts to.
    return QFile::encodeName(QFileInfo(path).fileName()).size() <= MaxNameBytes - TempNameExtra;
}


bool isRegularFile(const QString &path)
{
    struct stat st {};
    // stat follows links, so a link to a regular file counts; an empty path or one that stat
    // cannot reach gives false.
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString notRegularReason(const QString &path)
{
    struct stat st {};
    // Missing or unreachable paths give empty text, the same as a regular file.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return QString();
    return notRegularText(path, st.st_mode);
}

bool openRegular(QFile &file, QString *error)
{
    // Not blocking: opening a pipe for reading would wait for a writer.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // strerror's text becomes the reason, since this function reports a QString, not a FileError.
    if (fd < 0)
        return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(error, notRegularText(file.fileName(), st.st_mode));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // AutoCloseHandle makes closing `file` close the descriptor; when QFile refuses it, it is
    // closed here instead.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(error, file.errorString());
    }
    return true;
}

QString notReplaceableReason(const QString &path)
{
    struct stat own {};
    const QByteArray name = QFile::encodeName(path);
    // Missing, or not to be looked at: the write itself tells its cause.
    if (path.isEmpty() || ::lstat(name.constData(), &own) != 0 || S_ISREG(own.st_mode))
        return QString();
    if (!S_ISLNK(own.st_mode))
        return QStringLiteral("it is %1, not a file").arg(kindOf(own.st_mode));
    struct stat named {};
    // stat follows the link; when it fails the link names nothing, and the message shows its
    // target.
    if (::stat(name.constData(), &named) != 0)
        return QStringLiteral("it is a link to %1, which does not exist")
            .arg(QDir::toNativeSeparators(QFileInfo(path).symLinkTarget()));
    if (S_ISREG(named.st_mode))
        return QString();
    return QStringLiteral("it is a link to %1, not to a file").arg(kindOf(named.st_mode));
}

bool makeFolder(const QString &path, FileError *error)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    struct stat st {};
    // An existing folder is success at once; anything else at that path fails with ENOTDIR.
    if (::stat(QFile::encodeName(clean).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        return fail(error, FileError::fromErrno(ENOTDIR));
    }
    const QString parent = QFileInfo(clean).absolutePath();
    // Folders are made from the top down by recursing on the parent first; the parent of the root
    // is the root itself, which stops the recursion.
    if (parent != clean && !makeFolder(parent, error))
        return false;
    // EEXIST is accepted because the folder may appear between the stat and the mkdir; the 0777
    // mode is reduced by the process umask.
    if (::mkdir(QFile::encodeName(clean).constData(), 0777) != 0 && errno != EEXIST)
        return fail(error, FileError::fromErrno(errno));
    return true;
}

QString folderFailureText(const QString &path, const FileError &why)
{
    const QString folder = QDir::toNativeSeparators(path);
    const QString reason = why.reason();
    // An empty reason gets its own sentence rather than a trailing colon with nothing after it.
    if (reason.isEmpty())
        return QStringLiteral("The folder %1 could not be made; the system gave no reason.").arg(folder);
    return QStringLiteral("The folder %1 could not be made: %2.").arg(folder, reason);
}

QString writeFailureText(const QString &target, const FileError &why)
{
    // With no target the message says "The file".
    const QString file = target.isEmpty() ? QStringLiteral("The file") : QDir::toNativeSeparators(target);
    // A full disk gets its own message with advice, with the cause still given in parentheses.
    if (why.diskFull())
        return QStringLiteral("The disk is full: %1 could not be written (%2). Please make room on the disk and try "
                              "again.")
            .arg(file, why.reason());
    const QString reason = why.reason();
    if (reason.isEmpty())
        return QStringLiteral("%1 could not be written; the system gave no reason.").arg(file);
    return QStringLiteral("%1 could not be written: %2").arg(file, reason);
}

bool isCompletePdf(const QString &path)
{
    QFile f(path);
    // The file must open and start with the five bytes "%PDF-"; an empty path is false.
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly) || !f.read(5).startsWith("%PDF-"))
        return false;
    // Only the last 1024 bytes are searched for "%%EOF"; a file shorter than that is searched
    // whole, e.g. a 600-byte file is read from offset 0.
    const qint64 tail = qMin<qint64>(f.size(), 1024);
    return f.seek(f.size() - tail) && f.read(tail).contains("%%EOF");
}

} // namespace SafeFile
