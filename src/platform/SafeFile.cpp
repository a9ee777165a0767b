#include "platform/SafeFile.h"

#include "platform/PartFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTextBoundaryFinder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <system_error>

namespace SafeFile {

namespace {

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool writeAll(QFileDevice &out, const QByteArray &data, QString *error)
{
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 n = out.write(data.constData() + done, data.size() - done);
        if (n <= 0)
            return fail(error, out.errorString());
        done += n;
    }
    if (!out.flush() || out.error() != QFileDevice::NoError)
        return fail(error, out.errorString());
    return true;
}

bool replace(const QString &path, const QByteArray &data, QString *error)
{
    PartFile out(path);
    if (!out.open(error))
        return false;
    if (!writeAll(out.device(), data, error))
        return false;
    return out.commit(error);
}

bool renameOver(const QString &from, const QString &to, QString *error)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), ec);
    if (ec)
        return fail(error, QString::fromLocal8Bit(ec.message().c_str()));
    return true;
}

int removeStaleTemps(const QString &target)
{
    const QFileInfo info(target);
    if (info.fileName().isEmpty())
        return 0;
    int removed = 0;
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
    for (QChar &c : clean)
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    const int limit = MaxNameBytes - TempNameExtra;
    if (QFile::encodeName(clean).size() <= limit)
        return clean;
    // The extension stays when it is a short one; the stem is cut between
    // whole characters (a letter with its marks is one).
    const int dot = int(clean.lastIndexOf(QLatin1Char('.')));
    const QString ext = dot > 0 && clean.size() - dot <= 16 ? clean.mid(dot) : QString();
    const QString stem = clean.left(clean.size() - ext.size());
    const int room = limit - int(QFile::encodeName(ext).size());
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, stem);
    qsizetype cut = 0;
    qsizetype bytes = 0;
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
    return QFile::encodeName(QFileInfo(path).fileName()).size() <= MaxNameBytes - TempNameExtra;
}

namespace {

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

} // namespace

bool isRegularFile(const QString &path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString notRegularReason(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return QString();
    return notRegularText(path, st.st_mode);
}

bool openRegular(QFile &file, QString *error)
{
    // Not blocking: opening a pipe for reading would wait for a writer.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(error, notRegularText(file.fileName(), st.st_mode));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(error, file.errorString());
    }
    return true;
}

namespace {

QString errnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

bool diskFull(const QString &target, const QString &why)
{
    if (why == errnoText(ENOSPC) || why == errnoText(EDQUOT))
        return true;
    if (!why.isEmpty() && why != QLatin1String("Unknown error"))
        return false;
    // Nothing said: a disk with no room left is the likely cause.
    const QStorageInfo disk(QFileInfo(target).absolutePath());
    return disk.isValid() && disk.bytesAvailable() < 64 * 1024;
}

} // namespace

QString writeFailureText(const QString &target, const QString &why)
{
    const QString file = QDir::toNativeSeparators(target);
    if (diskFull(target, why))
        return QStringLiteral("The disk is full: %1 could not be written. Please make room on the disk and try again.")
            .arg(file);
    if (why.isEmpty() || why == QLatin1String("Unknown error"))
        return QStringLiteral("%1 could not be written; the system gave no reason.").arg(file);
    return QStringLiteral("%1 could not be written: %2").arg(file, why);
}

bool isReadOnlyCause(const QString &why)
{
    for (const int err : {EACCES, EPERM, EROFS, ETXTBSY})
        if (why == errnoText(err))
            return true;
    return false;
}

bool isCompletePdf(const QString &path)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly) || !f.read(5).startsWith("%PDF-"))
        return false;
    const qint64 tail = qMin<qint64>(f.size(), 1024);
    return f.seek(f.size() - tail) && f.read(tail).contains("%%EOF");
}

} // namespace SafeFile
