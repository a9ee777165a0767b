/*
 * Packs one file into a fresh zip archive with libzip, giving false and a reason text on any
 * failure. ZipFile checks the source, makes the archive's folder, refuses names that are not plain
 * files and removes an old archive before opening with ZIP_CREATE | ZIP_EXCL, adding the entry and
 * closing.
 */
#include "report/Zip.h"

#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace {

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

QString zipError(int code)
{
    zip_error_t e;
    // libzip's open gives only a code; wrapping it in a zip_error_t yields its message, copied
    // into a QString before fini releases the struct.
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

} // namespace

bool ZipFile(const QString &zipPath, const QString &fileName, QString *error)
{
    const QFileInfo source(fileName);
    if (!source.isFile())
        return fail(error, QStringLiteral("The file %1 was not found.").arg(fileName));
    const QString folder = QFileInfo(zipPath).absolutePath();
    FileError why;
    if (!SafeFile::makeFolder(folder, &why))
        return fail(error, SafeFile::folderFailureText(folder, why));
    // Only a file is replaced: a device, a pipe or a folder of that name
    // stays, and a link names the file that is written.
    if (const QString refused = SafeFile::notReplaceableReason(zipPath); !refused.isEmpty())
        return fail(error, QStringLiteral("The file %1 cannot be replaced: %2.").arg(QDir::toNativeSeparators(zipPath), refused));
    // For a link, the file behind it is replaced, so the link stays.
    const QString target = QFileInfo(zipPath).isSymLink() ? QFileInfo(zipPath).canonicalFilePath() : zipPath;
    // A leftover archive would otherwise be added to.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return fail(error, QStringLiteral("The file %1 could not be replaced.").arg(QDir::toNativeSeparators(zipPath)));

    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(target).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!archive)
        return fail(error, zipError(code));
    zip_source_t *data = zip_source_file(archive, QFile::encodeName(source.absoluteFilePath()).constData(), 0, 0);
    const QByteArray entry = source.fileName().toUtf8();
    const zip_int64_t index = data ? zip_file_add(archive, entry.constData(), data, ZIP_FL_ENC_UTF_8) : -1;
    // A source that zip_file_add refused still belongs to the caller, so it is freed; discard
    // drops the archive unwritten.
    if (index < 0) {
        const QString reason = QString::fromLocal8Bit(zip_strerror(archive));
        if (data)
            zip_source_free(data);
        zip_discard(archive);
        return fail(error, reason);
    }
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    // zip_close reads, compresses and writes everything, so a failure here may leave a
    // part-written file, which is removed.
    if (zip_close(archive) != 0) {
        const QString reason = QString::fromLocal8Bit(zip_strerror(archive));
        zip_discard(archive);
        QFile::remove(target);
        return fail(error, reason);
    }
    return true;
}
