#include "platform/SafeFile.h"

#include <QFile>
#include <QSaveFile>

#include <filesystem>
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

bool commit(QSaveFile &out, QString *error)
{
    // A write that failed earlier leaves its error on the device.
    if (out.error() != QFileDevice::NoError || !out.flush() || out.error() != QFileDevice::NoError) {
        const QString reason = out.errorString();
        out.cancelWriting();
        out.commit(); // drops the temporary file; the target is not touched
        return fail(error, reason);
    }
    if (!out.commit())
        return fail(error, out.errorString());
    return true;
}

bool replace(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return fail(error, out.errorString());
    if (!writeAll(out, data, error)) {
        out.cancelWriting();
        out.commit();
        return false;
    }
    return commit(out, error);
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

bool isCompletePdf(const QString &path)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly) || !f.read(5).startsWith("%PDF-"))
        return false;
    const qint64 tail = qMin<qint64>(f.size(), 1024);
    return f.seek(f.size() - tail) && f.read(tail).contains("%%EOF");
}

} // namespace SafeFile
