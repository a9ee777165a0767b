#include "records/ExportTarget.h"

#include "platform/Folders.h"
#include "platform/SafeFile.h"
#include "records/Globals.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The target with links and "." or ".." resolved as far as it exists: a
// file that does not exist yet is named by its folder's real path.
QString realPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : folder + QLatin1Char('/') + info.fileName();
}

bool isBelow(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString root = realPath(folder);
    return path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

} // namespace

namespace ExportTarget {

QString Refusal(const QString &target)
{
    // Told as it is, rather than as the failed write it would become.
    if (!SafeFile::nameFits(target))
        return QStringLiteral("The file name \"%1\" is too long for the disk: it may take at most %2 bytes. "
                              "Please choose a shorter name.")
            .arg(QFileInfo(target).fileName())
            .arg(SafeFile::MaxNameBytes - SafeFile::TempNameExtra);
    // A device or a pipe is never replaced by an export; a link to a file is
    // written through. (A folder fails the write with the system's cause.)
    const QFileInfo info(target);
    if (const QString refused = SafeFile::notReplaceableReason(target);
        !refused.isEmpty() && !(info.isDir() && !info.isSymLink()))
        return QStringLiteral("The file %1 cannot be replaced by an export: %2. Please choose another file.")
            .arg(QDir::toNativeSeparators(target), refused);
    const QString path = realPath(target);
    bool own = isBelow(path, Folders::programDir()) || isBelow(path, Folders::userDir());
    if (!own && Globals::RecosDB) {
        const QString records = realPath(Globals::RecosDB->path());
        for (const char *suffix : {"", "-journal", "-wal", "-shm"})
            own = own || path == records + QLatin1String(suffix);
    }
    if (!own)
        return QString();
    return QStringLiteral("The file %1 belongs to the program and cannot be replaced by an export. "
                          "Please choose another file.")
        .arg(QDir::toNativeSeparators(target));
}

} // namespace ExportTarget
