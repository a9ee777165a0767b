#include "startup/StartupChecks.h"

#include "platform/SafeFile.h"
#include "records/clsIni.h"

#include "platform/Folders.h"
#include "startup/frmAbout.h"
#include "records/SettingsKeys.h"
#include "records/SettingsStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVersionNumber>

#include <algorithm>
#include <sqlite3.h>
#include <string_view>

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

QString ShippedDigestsFile() { return QStringLiteral("SHIPPED.SHA256"); }

QStringList ShippedDatabases()
{
    return {RecordsFile(), QStringLiteral("COMMON/LANGS.Dat"), QStringLiteral("COMMON/MUHU.DAT"),
            QStringLiteral("ENGLISH/ENGLISH.Dat"), QStringLiteral("COMMON/ExpTemp.ZVP")};
}

namespace {

QString ReinstallAdvice() { return QStringLiteral("Please re-install the program."); }

QString ephePath(const QString &relative) { return Folders::programFile(QStringLiteral("EPHE/") + relative); }

// A shipped file whose bytes are not those the build made. The records
// are told as any damaged records database is.
Failure damagedFile(const QString &relative)
{
    const QString path = ephePath(relative);
    if (relative.compare(RecordsFile(), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Velantor"),
                DamagedRecordsText(path, QStringLiteral("It is not the file the program was installed with."))};
    return {QStringLiteral("Velantor"),
            DatabaseError::userWords(DatabaseError::Cause::Damaged, path) + QLatin1Char('\n') + ReinstallAdvice()};
}

// A shipped file (the list among them) that the disk would not give: told
// by the system's cause, not as damage.
Failure unreadableFile(const QString &relative, const FileError &why)
{
    const QString path = QDir::toNativeSeparators(ephePath(relative));
    const QString reason = why.reason();
    return {QStringLiteral("Velantor"),
            (reason.isEmpty() ? QStringLiteral("The file %1 cannot be read; the system gave no reason.").arg(path)
                              : QStringLiteral("The file %1 cannot be read: %2.").arg(path, reason))
                + QLatin1Char('\n') + ReinstallAdvice()};
}

// The SHA-256 of EPHE/<relative> in hex, or false with the cause.
bool digestOf(const QString &relative, QByteArray *digest, FileError *why)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!SafeFile::readBlocks(ephePath(relative),
                              [&hash](const char *data, qint64 size) { hash.addData(QByteArrayView(data, size)); }, why))
        return false;
    *digest = hash.result().toHex();
    return true;
}

// The list's last line is the digest of the lines above it, naming the
// list itself, so that a change in the list (one digest's byte among them)
// is told as the list's, not as the file that digest names.
Failure checkListsOwnDigest(const QByteArray &bytes)
{
    const Failure damaged{QStringLiteral("Velantor"),
                          QStringLiteral("The file is damaged: the list of the shipped files %1 does not match its "
                                         "own digest.\n%2")
                              .arg(QDir::toNativeSeparators(ephePath(ShippedDigestsFile())), ReinstallAdvice())};
    if (!bytes.endsWith('\n'))
        return damaged;
    const qsizetype lastStart = bytes.lastIndexOf('\n', bytes.size() - 2) + 1;
    const QByteArray last = bytes.mid(lastStart, bytes.size() - 1 - lastStart);
    const QByteArray above = bytes.left(lastStart);
    // The digest, with the list's name after it or alone.
    const QByteArray own = QCryptographicHash::hash(above, QCryptographicHash::Sha256).toHex();
    const QByteArray named = last.mid(64);
    if (last.left(64) != own || (!named.isEmpty() && named != "  " + ShippedDigestsFile().toUtf8()))
        return damaged;
    return {};
}

// The digests of the list by the path below EPHE (without case, as the
// files are found); empty with `failure` set when the list cannot be used.
QHash<QString, QByteArray> shippedDigests(Failure *failure, QStringList *order = nullptr)
{
    const Failure missing = CheckFile(ShippedDigestsFile());
    if (missing.failed()) {
        *failure = missing;
        return {};
    }
    const QString path = ephePath(ShippedDigestsFile());
    const Failure unusable{QStringLiteral("Velantor"),
                           QStringLiteral("The list of the shipped files %1 is damaged or incomplete.\n%2")
                               .arg(QDir::toNativeSeparators(path), ReinstallAdvice())};
    // The list is a few lines: anything longer is not it.
    constexpr qint64 MaxListBytes = 64 * 1024;
    QByteArray bytes;
    FileError why;
    const bool read = SafeFile::readBlocks(path, [&](const char *data, qint64 size) {
        if (bytes.size() <= MaxListBytes)
            bytes.append(data, size);
    }, &why);
    if (!read) {
        *failure = unreadableFile(ShippedDigestsFile(), why);
        return {};
    }
    if (bytes.size() > MaxListBytes) {
        *failure = unusable;
        return {};
    }
    *failure = checkListsOwnDigest(bytes);
    if (failure->failed())
        return {};
    QHash<QString, QByteArray> digests;
    const QList<QByteArray> lines = bytes.split('\n');
    // Past the list's own line (the last) and the end after it.
    for (qsizetype i = 0; i + 2 < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        if (line.isEmpty())
            continue;
        const QByteArray digest = line.left(64);
        const QString relative = QString::fromUtf8(line.mid(66));
        if (line.size() <= 66 || line.mid(64, 2) != "  " || QByteArray::fromHex(digest).toHex() != digest.toLower()
            || relative.contains(QLatin1String("..")) || relative.compare(ShippedDigestsFile(), Qt::CaseInsensitive) == 0) {
            *failure = unusable;
            return {};
        }
        digests.insert(relative.toLower(), digest.toLower());
        if (order)
            *order << relative;
    }
    for (const QString &required : ShippedDatabases())
        if (!digests.contains(required.toLower())) {
            *failure = unusable;
            return {};
        }
    return digests;
}

Failure compareWithDigest(const QString &relative, const QByteArray &digest)
{
    const Failure missing = CheckFile(relative);
    if (missing.failed())
        return missing;
    QByteArray actual;
    FileError why;
    if (!digestOf(relative, &actual, &why))
        return unreadableFile(relative, why);
    return actual == digest ? Failure{} : damagedFile(relative);
}

} // namespace

Failure CheckShipped(const QString &relative)
{
    Failure failure;
    const QHash<QString, QByteArray> digests = shippedDigests(&failure);
    if (failure.failed())
        return failure;
    const auto it = digests.constFind(relative.toLower());
    if (it == digests.constEnd())
        return {QStringLiteral("Velantor"),
                QStringLiteral("The list of the shipped files %1 does not name %2.\n%3")
                    .arg(QDir::toNativeSeparators(ephePath(ShippedDigestsFile())), relative, ReinstallAdvice())};
    return compareWithDigest(relative, *it);
}

Failure CheckShippedData()
{
    Failure failure;
    QStringList order;
    const QHash<QString, QByteArray> digests = shippedDigests(&failure, &order);
    if (failure.failed())
        return failure;
    for (const QString &relative : order) {
        failure = compareWithDigest(relative, digests.value(relative.toLower()));
        if (failure.failed())
            return failure;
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

// The tables of the records database and the columns the program reads;
// each of them but `unfilled` is written to every row the program adds.
struct RecordsTable {
    const char *name;
    std::initializer_list<const char *> columns;
    std::initializer_list<const char *> unfilled = {};
};
const RecordsTable kRecordsTables[] = {
    {"Person", {"Name", "Sex", "Day", "Month", "Year", "Hour", "Minutes", "seconds", "AMPM", "Country", "City",
                "LatDeg", "LatMT", "TextNS", "LongDeg", "LongMT", "TextEW", "GMTDIFF", "TCorrVal", "Tcorrinde"},
     {"TCorrVal", "Tcorrinde"}},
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
    case DatabaseError::Cause::RowChanged:
    case DatabaseError::Cause::RowNumbersUsedUp:
        break;
    }
    throw DatabaseError(DatabaseError::Cause::Damaged, DamagedRecordsText(path, e.text()));
}

// Why the rows of `table`, of the columns `have`, cannot be listed: more
// columns with the row's key than the engine gives in one result. Empty
// when they can.
QString tooWideToList(Database &db, const QString &table, const QStringList &have)
{
    sqlite3 *engine = db.engine();
    if (!engine)
        return QString();
    const int most = sqlite3_limit(engine, SQLITE_LIMIT_COLUMN, -1);
    QStringList key;
    try {
        key = db.rowKey(table);
    } catch (const DatabaseError &) {
    }
    const qsizetype listed = have.size() + qMax<qsizetype>(key.size(), 1);
    if (listed <= most)
        return QString();
    return QStringLiteral("Its table %1 has %2 columns: the program reads each row with its key, and the database "
                          "engine reads at most %3 columns at once.")
        .arg(table)
        .arg(have.size())
        .arg(most);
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
        // Each list reads a row whole with its key in one read: a table
        // wider than the engine reads at once could be opened, but never
        // listed.
        if (const QString wide = tooWideToList(*db, table, have); !wide.isEmpty())
            throw DatabaseError(DatabaseError::Cause::Other,
                                QStringLiteral("The records database '%1' cannot be used:\n%2\nPlease restore it from "
                                               "a backup, or re-install.")
                                    .arg(QDir::toNativeSeparators(path), wide));
        QStringList filled;
        for (const char *c : t.columns) {
            const QString column = QString::fromLatin1(c);
            if (!have.contains(column, Qt::CaseInsensitive))
                throw DatabaseError(DatabaseError::Cause::Damaged,
                                    DamagedRecordsText(path, QStringLiteral("Its table %1 has no column %2.")
                                                                 .arg(table, column)));
            if (std::find(t.unfilled.begin(), t.unfilled.end(), std::string_view(c)) == t.unfilled.end())
                filled << column;
        }
        // Refused now, naming the table and column, rather than at the
        // first row the user adds or changes.
        QString problem;
        try {
            problem = db->changeProblem(table, filled);
        } catch (const DatabaseError &e) {
            refuse(path, e);
        }
        if (!problem.isEmpty())
            throw DatabaseError(DatabaseError::Cause::Other,
                                QStringLiteral("The records database '%1' cannot be used:\n%2\nPlease restore it from "
                                               "a backup, or re-install.")
                                    .arg(QDir::toNativeSeparators(path), problem));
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
            throw DatabaseError(DatabaseError::causeOfErrno(why.code), SafeFile::folderFailureText(Folders::userDir(), why),
                                why.code);
        bool readFailed = false;
        if (!SafeFile::copy(shipped, user, &why, &readFailed))
            throw DatabaseError(DatabaseError::causeOfErrno(why.code), copyFailureText(shipped, user, why, readFailed),
                                why.code);
        // An installed copy is read-only; the user's own must not be.
        QFile::setPermissions(user, QFile::permissions(user) | QFile::ReadOwner | QFile::WriteOwner);
    }
    return openCheckedRecords(user, Database::Mode::ReadWrite);
}

bool LowResolutionWarningDue(int screenWidth)
{
    return screenWidth < 800 && ReadIniBool(Keys::ShowError(13));
}

QHash<QString, bool> CheckLanguages()
{
    const QString path = Folders::programFile(QStringLiteral("EPHE/COMMON/LANGS.Dat"));
    // A damaged page is told as damage of the file, not as the engine's words on a later read.
    DatabasePtr db = Database::openIntact(path, Database::Mode::ReadOnly, ReinstallAdvice());
    RecordSet rs = RecordSet::table(db, QStringLiteral("Language"));
    QHash<QString, bool> answers;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString dir = rs.field(QStringLiteral("directory")).toString().trimmed();
        const bool present = !dir.isEmpty() && DataFileExists(dir + QLatin1Char('/') + dir + QStringLiteral(".DAT"));
        answers.insert(dir.toLower(), present);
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
