/*
 * Answers where the program's and the user's files live. A folder set by setProgramDir or
 * setUserDir wins, and otherwise each answer falls back step by step. resolve walks a relative
 * path part by part, taking the on-disk spelling of each part where only its case differs.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString g_programDir;
QString g_userDir;
} // namespace

namespace Folders {

QString programDir()
{
    if (!g_programDir.isEmpty())
        return g_programDir;
    // Read on each call, so the variable is honoured even when no folder was set.
    const QByteArray env = qgetenv("VELANTOR_PROGRAM_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramDir(const QString &dir) { g_programDir = dir; }

QString userDir()
{
    if (!g_userDir.isEmpty())
        return g_userDir;
    // AppDataLocation can be empty when no writable data location is known; the home-relative
    // folder stands in then.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.local/share/Velantor");
    return dir;
}

void setUserDir(const QString &dir) { g_userDir = dir; }

QString resolve(const QString &base, const QString &relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = base;
    bool exact = true;
    for (const QString &part : parts) {
        const QString direct = path + QLatin1Char('/') + part;
        // A part that exists as written skips the directory listing. Once one part matches
        // nothing, every later part is joined as written, since its parent cannot be listed.
        // Example: "EPHE\COMMON\MUHU.DAT" over a disk holding Ephe/common/muhu.dat gives
        // base/Ephe/common/muhu.dat.
        if (!exact || QFileInfo::exists(direct)) {
            path = direct;
            continue;
        }
        QString found;
        // Hidden entries are listed too, so dot-named parts can be matched.
        const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString &e : entries) {
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        }
        if (found.isEmpty()) {
            exact = false;
            path = direct;
        } else {
            path += QLatin1Char('/') + found;
        }
    }
    return path;
}

QString programFile(const QString &relative) { return resolve(programDir(), relative); }

QString userFile(const QString &relative) { return resolve(userDir(), relative); }

QString ephemerisPath()
{
    // The two folders are joined by ':' as one search list, the program's EPHE folder before the
    // one VELANTOR_SWE_EPHE_DIR names.
    return QDir::toNativeSeparators(programDir() + QStringLiteral("/EPHE")) + QLatin1Char(':')
           + QStringLiteral(VELANTOR_SWE_EPHE_DIR);
}

} // namespace Folders
