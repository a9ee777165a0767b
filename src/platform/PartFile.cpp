#include "platform/PartFile.h"

#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kMarker = QStringLiteral(".velantor-part-");

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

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
        return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    const bool synced = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!synced)
        return fail(error, QString::fromLocal8Bit(std::strerror(err)));
    return true;
}

} // namespace

PartFile::PartFile(const QString &target) : m_target(resolved(target)), m_file(templateFor(m_target))
{
    m_file.setAutoRemove(true);
}

PartFile::~PartFile() { discard(); }

namespace {

// The target's name as its part files carry it: cut at its end, between
// whole characters, where the part's name with its journal would pass what
// the file system takes.
QString partStem(const QString &name)
{
    const qsizetype extra = 1 + QFile::encodeName(kMarker).size() + 6 + qsizetype(sizeof("-journal") - 1);
    QString stem = name;
    while (!stem.isEmpty() && QFile::encodeName(stem).size() + extra > SafeFile::MaxNameBytes) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem;
}

} // namespace

QString PartFile::templateFor(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + partStem(info.fileName()) + kMarker + QStringLiteral("XXXXXX");
}

bool PartFile::isPartOf(const QString &fileName, const QString &target)
{
    const QString name = partStem(QFileInfo(target).fileName());
    if (name.isEmpty())
        return false;
    // QTemporaryFile puts six letters or digits where the pattern says XXXXXX.
    const QRegularExpression ours(QRegularExpression::anchoredPattern(
        QStringLiteral("\\.%1%2[A-Za-z0-9]{6}(-journal)?")
            .arg(QRegularExpression::escape(name), QRegularExpression::escape(kMarker))));
    return ours.match(fileName).hasMatch();
}

bool PartFile::open(QString *error)
{
    if (QFileInfo(m_target).fileName().isEmpty() || m_done)
        return fail(error, QStringLiteral("No file name was given."));
    SafeFile::removeStaleTemps(m_target);
    if (!m_file.open())
        return fail(error, m_file.errorString());
    return true;
}

bool PartFile::commit(QString *error)
{
    if (m_done || m_file.fileName().isEmpty())
        return fail(error, QStringLiteral("The file %1 was not written.").arg(QDir::toNativeSeparators(m_target)));
    QString why;
    bool ok = true;
    if (m_file.isOpen()) {
        // A write that failed earlier leaves its error on the device.
        ok = m_file.error() == QFileDevice::NoError && m_file.flush() && m_file.error() == QFileDevice::NoError;
        if (!ok)
            why = m_file.errorString();
        m_file.close();
    }
    ok = ok && syncToDisk(m_file.fileName(), &why);
    if (ok) {
        // The user's file, readable as any file the user saves; a file that
        // was there keeps its own permissions.
        const QFileInfo old(m_target);
        m_file.setPermissions(old.exists() ? old.permissions()
                                           : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                 | QFileDevice::ReadOther);
        ok = SafeFile::renameOver(m_file.fileName(), m_target, &why);
    }
    if (!ok) {
        discard();
        return fail(error, why);
    }
    m_file.setAutoRemove(false);
    m_done = true;
    return true;
}

void PartFile::discard()
{
    if (m_done)
        return;
    m_done = true;
    const QString name = m_file.fileName();
    if (m_file.isOpen())
        m_file.close();
    if (!name.isEmpty()) {
        m_file.remove();
        QFile::remove(name + QStringLiteral("-journal"));
    }
}
