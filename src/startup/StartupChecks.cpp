#include "startup/StartupChecks.h"

#include "platform/Folders.h"
#include "startup/frmAbout.h"
#include "records/SettingsKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVersionNumber>

namespace Startup {

namespace {

QHash<QString, bool> &languageAnswers()
{
    static QHash<QString, bool> answers;
    return answers;
}

} // namespace

Failure CheckDecimalSymbol(const QLocale &locale)
{
    // Only the symbol counts: Bengali writes 5.3 with its own digits and a
    // ".", which is as good as any for this program.
    if (locale.decimalPoint() == QLatin1String("."))
        return {};
    return {QStringLiteral("Error in Regional Settings."),
            QString::fromLatin1(Keys::AppTitle) + QStringLiteral(" Faced an Error:\n\n")
                + QStringLiteral("Please change the Control Panel ---> Regional Settings to English as this software \n")
                + QStringLiteral("supports only the '.' symbol for calculating decimal numbers.")};
}

QString RecordsFile() { return QStringLiteral("COMMON/RECOS.Dat"); }

// Only what ships: the progress animation is drawn, not read from a file,
// and no data file that nothing opens is demanded.
QStringList RequiredFiles() { return {QStringLiteral("COMMON/LANGS.Dat"), RecordsFile()}; }

bool DataFileExists(const QString &relative)
{
    return QFileInfo(Folders::programFile(QStringLiteral("EPHE/") + relative)).isFile();
}

Failure CheckFile(const QString &relative)
{
    if (DataFileExists(relative))
        return {};
    const QString path = Folders::programDir() + QStringLiteral("/EPHE/") + relative;
    return {QStringLiteral("File Not Found"),
            QStringLiteral("File '") + path + QStringLiteral("' Was Not Found.\nPlease Re-Install.")};
}

Failure CheckFiles()
{
    for (const QString &f : RequiredFiles()) {
        Failure r = CheckFile(f);
        if (r.failed())
            return r;
    }
    return {};
}

DatabasePtr OpenRecordsDatabase()
{
    const QString user = Folders::userDir() + QStringLiteral("/RECOS.Dat");
    if (!QFileInfo::exists(user)) {
        const QString shipped = Folders::programFile(QStringLiteral("EPHE/") + RecordsFile());
        QDir().mkpath(Folders::userDir());
        if (!QFile::copy(shipped, user))
            throw DatabaseError(QStringLiteral("Cannot copy %1 to %2").arg(shipped, user));
        // An installed copy is read-only; the user's own must not be.
        QFile::setPermissions(user, QFile::permissions(user) | QFile::ReadOwner | QFile::WriteOwner);
    }
    return Database::open(user);
}

bool LowResolutionWarningDue(int screenWidth)
{
    return screenWidth < 800 && ReadIniBool(Keys::ShowError(13));
}

QHash<QString, bool> CheckLanguages(bool writeToDatabase)
{
    const QString path = Folders::programFile(QStringLiteral("EPHE/COMMON/LANGS.Dat"));
    const bool write = writeToDatabase && QFileInfo(path).isWritable();
    DatabasePtr db = Database::open(path, write ? Database::Mode::ReadWrite : Database::Mode::ReadOnly);
    RecordSet rs = RecordSet::table(db, QStringLiteral("Language"));
    QHash<QString, bool> answers;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString dir = rs.field(QStringLiteral("directory")).toString().trimmed();
        const bool present = !dir.isEmpty() && DataFileExists(dir + QLatin1Char('/') + dir + QStringLiteral(".DAT"));
        answers.insert(dir.toLower(), present);
        if (write) {
            rs.edit();
            rs.setField(QStringLiteral("Include"), present ? 1 : 0);
            rs.update();
        }
    }
    languageAnswers() = answers;
    return answers;
}

bool LanguageIncluded(const QString &directory, bool stored)
{
    return languageAnswers().value(directory.trimmed().toLower(), stored);
}

QString ReleaseText()
{
    const QVersionNumber v = QVersionNumber::fromString(QStringLiteral(VELANTOR_VERSION));
    return QStringLiteral("Release ") + frmAbout::VersionText(v.majorVersion(), v.minorVersion(), v.microVersion());
}

} // namespace Startup
