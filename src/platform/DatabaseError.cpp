#include "platform/DatabaseError.h"

#include "platform/EngineCodes.h"
#include "platform/LocklessVfs.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

#include <cerrno>
#include <cstring>
#include <sqlite3.h>

namespace {

QString explained(DatabaseError::Cause cause, const QString &file, const QString &technical, bool reading,
                  int systemErrno)
{
    const QString words = DatabaseError::userWords(cause, file, reading, systemErrno);
    // A text that was explained once (caught and raised again) is not explained twice.
    if (words.isEmpty() || technical.startsWith(words))
        return technical;
    return words + QStringLiteral("\n\n") + technical;
}

// A statement that only reads: the user is told of a read, not of a change.
bool onlyReads(const QString &sql)
{
    const QString s = sql.trimmed();
    return s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
           || s.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive);
}

} // namespace

DatabaseError DatabaseError::ofQuery(const QSqlQuery &query, const QString &file, const QString &sql)
{
    const QSqlError error = query.lastError();
    const EngineCodes::Codes codes = EngineCodes::lastFailure(query.driver());
    const QString said = codes.notFull ? QString::fromUtf8(sqlite3_errstr(codes.code)) + QLatin1Char(' ')
                                             + error.driverText()
                                       : error.text();
    return DatabaseError(codes.code, codes.systemErrno, error, file, QStringLiteral("%1: %2").arg(sql, said),
                         onlyReads(sql));
}

DatabaseError::DatabaseError(const QString &text) : DatabaseError(Cause::Other, QString(), text, false, 0) {}

// A failure of the engine told by its cause, or, where it came of the
// folder's turn (refused, or lost while this copy was held up), in the
// file layer's words: who holds the folder, why no lock could be made there
// (a read told as a read), or why the change was not saved.
DatabaseError DatabaseError::ofEngine(int engineCode, int systemErrno, const QString &file, const QString &technical,
                                      bool reading)
{
    const int primary = engineCode & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_IOERR || engineCode == SQLITE_READONLY_DBMOVED) {
        const LocklessVfs::Refusal refused = LocklessVfs::takeRefusal();
        if (!refused.isEmpty()) {
            const DatabaseError::Cause cause = refused.systemErrno != 0
                                                   ? DatabaseError::causeOfErrno(refused.systemErrno)
                                                   : DatabaseError::Cause::Busy;
            DatabaseError e(cause, (reading ? refused.read : refused.change) + QStringLiteral("\n\n") + technical,
                            refused.systemErrno);
            e.m_turnRefused = true;
            return e;
        }
    }
    return DatabaseError(DatabaseError::causeOf(engineCode, systemErrno), file, technical, reading, systemErrno);
}

DatabaseError::DatabaseError(int engineCode, int systemErrno, const QSqlError &error, const QString &file,
                             const QString &technical, bool reading)
    : DatabaseError(ofEngine(engineCode, systemErrno, file, technical, reading))
{
    m_engineText = error.databaseText();
    m_engineCode = engineCode;
}

DatabaseError::DatabaseError(Cause cause, const QString &file, const QString &technical, bool reading,
                             int systemErrno)
    : VelantorError(explained(cause, file, technical, reading, systemErrno)), m_cause(cause),
      m_systemErrno(systemErrno)
{
}

namespace {

bool fullDisk(int err) { return err == ENOSPC || err == EDQUOT; }
bool noPermission(int err) { return err == EACCES || err == EPERM; }
bool readOnlyDisk(int err) { return err == EROFS || noPermission(err); }
bool missing(int err) { return err == ENOENT || err == ENOTDIR; }

} // namespace

DatabaseError::Cause DatabaseError::causeOf(int sqliteCode, int systemErrno)
{
    // A file that cannot be opened or a disk that fails is told by what the
    // system said: full, not to be written, missing, or a failing disk. A
    // file that could not be opened with no number given is not guessed at.
    const int primary = sqliteCode & 0xff;
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) {
        if (fullDisk(systemErrno))
            return Cause::DiskFull;
        if (readOnlyDisk(systemErrno))
            return Cause::ReadOnly;
        if (primary == SQLITE_CANTOPEN && (systemErrno == 0 || missing(systemErrno)))
            return Cause::CannotOpen;
        return Cause::DiskError;
    }
    // The primary code is the low byte of an extended one.
    switch (primary) {
    case SQLITE_PERM:
    case SQLITE_READONLY:
        return Cause::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Cause::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Cause::Damaged;
    // A write the disk refused as full (ENOSPC, or no number where the
    // engine's write was not seen) or the database's own limit of pages.
    // A write that took nothing without a number comes as a failed write.
    case SQLITE_FULL:
        if (systemErrno != 0 && !fullDisk(systemErrno))
            return readOnlyDisk(systemErrno) ? Cause::ReadOnly : Cause::DiskError;
        return Cause::DiskFull;
    default:
        return Cause::Other;
    }
}

DatabaseError::Cause DatabaseError::causeOfErrno(int systemErrno)
{
    if (systemErrno == 0)
        return Cause::Other;
    if (fullDisk(systemErrno))
        return Cause::DiskFull;
    if (readOnlyDisk(systemErrno))
        return Cause::ReadOnly;
    if (missing(systemErrno))
        return Cause::CannotOpen;
    return Cause::DiskError;
}

QString DatabaseError::userWords(Cause cause, const QString &file, bool reading, int systemErrno)
{
    const QString what = file.isEmpty() || file == QLatin1String(":memory:")
                             ? QStringLiteral("the database")
                             : QStringLiteral("the database %1").arg(QDir::toNativeSeparators(file));
    // The system's own words for its number, after what the user is told.
    const QString system = systemErrno != 0
                               ? QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(systemErrno)))
                               : QString();
    const QString noReason = QStringLiteral("; the system gave no reason");
    QString words;
    if (reading) {
        switch (cause) {
        case Cause::Busy:
            words = QStringLiteral("Another program holds the database: %1 cannot be read now. "
                                   "Please close the other program, or wait a moment, and try again.");
            return words.arg(what);
        case Cause::ReadOnly:
            // No permission to read is not an unfinished change.
            if (noPermission(systemErrno))
                return QStringLiteral("The file or its folder does not allow it: %1 cannot be read%2.")
                    .arg(what, system);
            words = QStringLiteral("An unfinished change must be completed before %1 can be read, "
                                   "and the file or its folder does not allow writing%2.");
            return words.arg(what, system);
        case Cause::CannotOpen:
            if (systemErrno == 0)
                return QStringLiteral("The file cannot be opened: %1 cannot be read%2.").arg(what, noReason);
            words = QStringLiteral("The file cannot be opened: %1 is missing or cannot be read%2.");
            return words.arg(what, system);
        case Cause::DiskError:
            words = QStringLiteral("The disk could not be read: %1 cannot be used%2.");
            return words.arg(what, systemErrno != 0 ? system : noReason);
        default:
            break;
        }
    }
    switch (cause) {
    case Cause::DiskFull:
        words = QStringLiteral("The disk is full: the change to %1 could not be stored%2. "
                               "Please make room on the disk and try again.");
        return words.arg(what, system);
    case Cause::Busy:
        words = QStringLiteral("Another program holds the database: %1 cannot be changed now. "
                               "Please close the other program, or wait a moment, and try again.");
        break;
    case Cause::ReadOnly:
        words = QStringLiteral("The folder or the file is read-only: %1 cannot be changed%2. "
                               "Please allow writing to it and try again.");
        return words.arg(what, system);
    case Cause::CannotOpen:
        if (systemErrno == 0)
            return QStringLiteral("The file cannot be opened or made: %1 cannot be opened or changed%2.")
                .arg(what, noReason);
        words = QStringLiteral("The folder is read-only or missing: %1 cannot be opened or changed%2.");
        return words.arg(what, system);
    case Cause::Damaged:
        words = QStringLiteral("The file is damaged: %1 cannot be used.");
        break;
    case Cause::DiskError:
        words = QStringLiteral("The disk could not be read or written: %1 was left as it was%2.");
        return words.arg(what, systemErrno != 0 ? system : noReason);
    case Cause::RowChanged:
        words = QStringLiteral("A row of %1 was changed since it was shown: nothing was changed. What is stored "
                               "now is shown.");
        break;
    case Cause::RowNumbersUsedUp:
        words = QStringLiteral("A table of %1 has used up its row numbers: no row can be added to it.");
        break;
    case Cause::Other:
        return QString();
    }
    return words.arg(what);
}
