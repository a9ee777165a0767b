#include "startup/StartupChecks.h"

#include "platform/SafeFile.h"
#include "records/clsIni.h"

#include "platform/Folders.h"
#include "startup/frmAbout.h"
#include "records/SettingsKeys.h"
#include "records/SettingsStore.h"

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
    const QString notAFile = SafeFile::notRegularReason(Folders::programFile(QStringLiteral("EPHE/") + relative));
    if (!notAFile.isEmpty())
        return {QStringLiteral("File Not Found"), notAFile + QStringLiteral("\nPlease Re-Install.")};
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

Failure CheckSettingsFile()
{
    const QString why = clsIni::notAFileReason();
    if (why.isEmpty())
        return {};
    return {QStringLiteral("Velantor"),
            QStringLiteral("The settings file cannot be read: %1\nPlease remove it; the program then starts "
                           "with its shipped settings.")
                .arg(why)};
}

Failure CheckSettingsStore()
{
    const QString why = SettingsStoreProblem();
    if (why.isEmpty())
        return {};
    return {QStringLiteral("Velantor"),
            QStringLiteral("The program's settings cannot be read: %1\nPlease remove it; the program then starts as on its "
                           "first run and makes a new settings file.")
                .arg(why)};
}

QString DamagedRecordsText(const QString &path, const QString &reason)
{
    return QStringLiteral("The records database '%1' is damaged or incomplete and cannot be used:\n%2\n"
                          "Please restore it from a backup, or re-install.")
        .arg(QDir::toNativeSeparators(path), reason);
}

namespace {

// The tables of the records database and the columns the program reads.
struct RecordsTable {
    const char *name;
    std::initializer_list<const char *> columns;
};
const RecordsTable kRecordsTables[] = {
    {"Person", {"Name", "Sex", "Day", "Month", "Year", "Hour", "Minutes", "seconds", "AMPM", "Country", "City",
                "LatDeg", "LatMT", "TextNS", "LongDeg", "LongMT", "TextEW", "GMTDIFF", "TCorrVal", "Tcorrinde"}},
    {"City", {"City", "Lat", "Longy", "NOSO", "EaWe", "Country", "GMTDIFF"}},
    {"Country", {"Name", "GMTDIF"}},
    {"DisplayThemes", {"ThemeName", "Themesection"}},
    {"PrintMods", {"Name", "HoroMode", "file"}},
};

const QString kUnreadable = QStringLiteral("Part of the file cannot be read: it is damaged, cut short or not a "
                                           "database.");

// A database held by another program or on a failing disk is told as such;
// anything else that stops it from being read is damage.
[[noreturn]] void refuse(const QString &path, const DatabaseError &e)
{
    switch (e.cause()) {
    case DatabaseError::Cause::Busy:
    case DatabaseError::Cause::ReadOnly:
    case DatabaseError::Cause::CannotOpen:
    case DatabaseError::Cause::DiskFull:
    case DatabaseError::Cause::DiskError:
        throw e;
    case DatabaseError::Cause::Damaged:
        // The engine's result code said so: its words are not the user's.
        throw DatabaseError(DatabaseError::Cause::Damaged, DamagedRecordsText(path, kUnreadable));
    case DatabaseError::Cause::Other:
        break;
    }
    throw DatabaseError(DatabaseError::Cause::Damaged, DamagedRecordsText(path, e.text()));
}

// Opens a records database and checks that it holds every table with its
// columns; a file that does not (empty, cut short, another database) is
// refused with the one message that names it.
DatabasePtr openCheckedRecords(const QString &path, Database::Mode mode)
{
    DatabasePtr db;
    try {
        db = Database::open(path, mode);
    } catch (const DatabaseError &e) {
        refuse(path, e);
    }
    // Pages overwritten or cut short open and list their tables as any
    // other: every page is read once here, so that the damage is told now,
    // naming the file, rather than as the engine's words on each later read.
    try {
        db->requireIntact();
    } catch (const DatabaseError &e) {
        refuse(path, e);
    }
    for (const RecordsTable &t : kRecordsTables) {
        const QString table = QString::fromLatin1(t.name);
        QStringList have;
        try {
            // Only a table of that name: a view or virtual table is no store of records.
            if (!db->scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? "
                                           "COLLATE NOCASE AND sql NOT LIKE 'CREATE VIRTUAL%'"),
                            {table})
                     .isNull())
                have = db->columns(table);
        } catch (const DatabaseError &e) {
            refuse(path, e);
        }
        if (have.isEmpty())
            throw DatabaseError(DatabaseError::Cause::Damaged,
                                DamagedRecordsText(path, QStringLiteral("It has no table %1.").arg(table)));
        for (const char *c : t.columns) {
            const QString column = QString::fromLatin1(c);
            if (!have.contains(column, Qt::CaseInsensitive))
                throw DatabaseError(DatabaseError::Cause::Damaged,
                                    DamagedRecordsText(path, QStringLiteral("Its table %1 has no column %2.")
                                                                 .arg(table, column)));
        }
    }
    return db;
}

// The first start's copy of the shipped records, with the cause of the call that failed.
QString copyFailureText(const QString &shipped, const QString &user, const FileError &why, bool readFailed)
{
    const QString head = QStringLiteral("Cannot copy %1 to %2").arg(shipped, user);
    if (!readFailed)
        return head + QStringLiteral(".\n") + SafeFile::writeFailureText(user, why);
    const QString reason = why.reason();
    return reason.isEmpty() ? head + QStringLiteral(": the system gave no reason.")
                            : head + QStringLiteral(": %1 cannot be read: %2.").arg(shipped, reason);
}

} // namespace

DatabasePtr OpenRecordsDatabase()
{
    const QString user = Folders::userDir() + QStringLiteral("/RECOS.Dat");
    if (!QFileInfo::exists(user)) {
        const QString shipped = Folders::programFile(QStringLiteral("EPHE/") + RecordsFile());
        // A damaged shipped database is named as itself, not as its copy.
        openCheckedRecords(shipped, Database::Mode::ReadOnly);
        FileError why;
        if (!SafeFile::makeFolder(Folders::userDir(), &why))
            throw DatabaseError(why.diskFull() ? DatabaseError::Cause::DiskFull : DatabaseError::Cause::Other,
                                SafeFile::folderFailureText(Folders::userDir(), why));
        bool readFailed = false;
        if (!SafeFile::copy(shipped, user, &why, &readFailed))
            throw DatabaseError(why.diskFull() ? DatabaseError::Cause::DiskFull : DatabaseError::Cause::Other,
                                copyFailureText(shipped, user, why, readFailed));
        // An installed copy is read-only; the user's own must not be.
        QFile::setPermissions(user, QFile::permissions(user) | QFile::ReadOwner | QFile::WriteOwner);
    }
    return openCheckedRecords(user, Database::Mode::ReadWrite);
}

bool LowResolutionWarningDue(int screenWidth)
{
    return screenWidth < 800 && ReadIniBool(Keys::ShowError(13));
}

QHash<QString, bool> CheckLanguages(bool writeToDatabase)
{
    const QString path = Folders::programFile(QStringLiteral("EPHE/COMMON/LANGS.Dat"));
    const bool write = writeToDatabase && QFileInfo(path).isWritable();
    // A damaged page is told as damage of the file, not as the engine's words on a later read.
    DatabasePtr db = Database::openIntact(path, write ? Database::Mode::ReadWrite : Database::Mode::ReadOnly,
                                          QStringLiteral("Please re-install the program."));
    RecordSet rs = RecordSet::table(db, QStringLiteral("Language"));
    QHash<QString, bool> answers;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString dir = rs.field(QStringLiteral("directory")).toString().trimmed();
        const bool present = !dir.isEmpty() && DataFileExists(dir + QLatin1Char('/') + dir + QStringLiteral(".DAT"));
        answers.insert(dir.toLower(), present);
        // Written only where it changed: a start with nothing new writes nothing.
        const QVariant stored = rs.field(QStringLiteral("Include"));
        if (write && (stored.isNull() || (stored.toInt() != 0) != present)) {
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
