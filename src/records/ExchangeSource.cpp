#include "records/ExchangeSource.h"

#include "platform/SafeFile.h"

#include "platform/SqliteFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A row of a person is a few hundred bytes; reading the most persons takes
// some millions of steps of the engine and a second or two. A table may be
// as wide as the engine reads (its own limit, not lowered): the program
// reads the carried columns by name, whatever else a table holds.
constexpr int MaxValueBytes = int(ExchangeSource::MaxEntryBytes);
constexpr int StepsPerCheck = 1000;
constexpr long long MaxChecks = 100000; // a hundred million steps
constexpr int MaxSeconds = 60;

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

QString megabytes(qint64 bytes) { return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024)); }

// The bounds of the engine on one connection, set before it reads the
// schema: no value, statement or table past the size of a person file.
void limit(sqlite3 *handle)
{
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, MaxValueBytes);
    sqlite3_limit(handle, SQLITE_LIMIT_SQL_LENGTH, MaxValueBytes);
    sqlite3_limit(handle, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

[[noreturn]] void refuse(const QString &text) { throw DatabaseError(DatabaseError::Cause::Damaged, text); }

// Copies the chosen file `from` into the private file `to`, raising the
// failure by the cause of the call that failed: reading the chosen file,
// or writing the copy.
void copyPrivately(const QString &from, const QString &to)
{
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FileError written = out < 0 ? FileError::fromErrno(errno) : FileError();
    const auto writing = [&written] { return written.code == 0 && written.seen.isEmpty(); };
    FileError read;
    const bool wasRead = writing() && SafeFile::readBlocks(from, [&](const char *data, qint64 size) {
        while (size > 0 && writing()) {
            const ssize_t n = ::write(out, data, size_t(size));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                written = n < 0 ? FileError::fromErrno(errno)
                                : FileError::saying(QStringLiteral("the system took none of the bytes and gave no reason"));
                break;
            }
            data += n;
            size -= n;
        }
    }, &read);
    if (out >= 0 && ::close(out) != 0 && writing() && errno != EINTR)
        written = FileError::fromErrno(errno);
    if (!writing())
        throw DatabaseError(DatabaseError::causeOfErrno(written.code),
                            QStringLiteral("The file %1 could not be copied to be read.\n%2")
                                .arg(native(from), SafeFile::writeFailureText(to, written)),
                            written.code);
    if (!wasRead) {
        const QString reason = read.reason();
        // A disk that failed is told as one; anything else kept the file from being opened.
        const bool disk = DatabaseError::causeOfErrno(read.code) == DatabaseError::Cause::DiskError;
        throw DatabaseError(disk ? DatabaseError::Cause::DiskError : DatabaseError::Cause::CannotOpen,
                            reason.isEmpty() ? QStringLiteral("The file %1 cannot be read; the system gave no reason.")
                                                   .arg(native(from))
                                             : QStringLiteral("The file %1 cannot be read: %2.").arg(native(from), reason),
                            read.code);
    }
}

// The columns a table's definition declares, counted from its text: the
// items of its list that are no table constraint. -1 when the text is no
// table definition with a list.
int declaredColumns(const QByteArray &sql)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    int depth = 0, columns = 0;
    QByteArray item;
    const auto close = [&] {
        const QByteArray word = item.trimmed().split(' ').value(0).split('\t').value(0).split('\n').value(0).toUpper();
        if (!item.trimmed().isEmpty()
            && !(word == "CONSTRAINT" || word == "PRIMARY" || word == "UNIQUE" || word == "CHECK" || word == "FOREIGN"))
            ++columns;
        item.clear();
    };
    while (i < n) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char end = c == '[' ? ']' : c;
            const qsizetype to = sql.indexOf(end, i + 1);
            if (to < 0)
                return -1;
            if (depth > 0)
                item += sql.mid(i, to + 1 - i);
            i = to + 1;
            continue;
        }
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            const qsizetype to = sql.indexOf('\n', i);
            i = to < 0 ? n : to;
            continue;
        }
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const qsizetype to = sql.indexOf("*/", i + 2);
            i = to < 0 ? n : to + 2;
            item += ' ';
            continue;
        }
        if (c == '(') {
            if (++depth == 1) {
                ++i;
                continue;
            }
        } else if (c == ')') {
            if (--depth == 0) {
                close();
                return columns;
            }
        } else if (c == ',' && depth == 1) {
            close();
            ++i;
            continue;
        }
        if (depth > 0)
            item += c;
        ++i;
    }
    return -1;
}

// The tables of the file `copy` wider than the engine reads, as the user is
// told them ("the table Wide of 2,500 columns"); the engine's limit in
// `limit`. Read with the engine set to pass over the definitions it cannot
// take, never running any of them.
QStringList tablesTooWide(const QString &copy, int *limit)
{
    QStringList out;
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(copy).constData(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return out;
    }
    *limit = sqlite3_limit(handle, SQLITE_LIMIT_COLUMN, -1);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    long long checks = 0;
    sqlite3_progress_handler(
        handle, StepsPerCheck, [](void *n) { return ++*static_cast<long long *>(n) > MaxChecks ? 1 : 0; }, &checks);
    sqlite3_stmt *q = nullptr;
    if (sqlite3_exec(handle, "PRAGMA query_only = ON; PRAGMA writable_schema = ON", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(handle, "SELECT name, sql FROM sqlite_master WHERE type = 'table'", -1, &q, nullptr)
               == SQLITE_OK) {
        while (sqlite3_step(q) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q, 0)));
            const QByteArray sql(reinterpret_cast<const char *>(sqlite3_column_text(q, 1)), sqlite3_column_bytes(q, 1));
            const int width = declaredColumns(sql);
            if (width > *limit)
                out << QStringLiteral("the table %1 of %2 columns").arg(name).arg(width);
        }
    }
    sqlite3_finalize(q);
    sqlite3_close(handle);
    return out;
}

} // namespace

// The open copy as data only: nothing stored in it runs (no view, no
// trigger, no function of its schema that is not harmless), and a read that
// runs too long, in steps of the engine or in time, stops.
class ExchangeSource::Guard {
public:
    explicit Guard(Database &file) : m_handle(file.engine())
    {
        if (!m_handle)
            throw DatabaseError(DatabaseError::Cause::Other, QStringLiteral("The file cannot be opened as data only."));
        limit(m_handle);
        sqlite3_progress_handler(m_handle, StepsPerCheck, &Guard::tooLong, this);
        file.exec(QStringLiteral("PRAGMA query_only = ON"));
    }
    // The handler goes with the connection, which is closed first.
    ~Guard() = default;
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;

    bool stopped() const { return m_stopped; }

private:
    static int tooLong(void *self)
    {
        auto *guard = static_cast<Guard *>(self);
        guard->m_stopped = guard->m_stopped || ++guard->m_checks > MaxChecks || guard->m_deadline.hasExpired();
        return guard->m_stopped ? 1 : 0;
    }
    sqlite3 *m_handle;
    long long m_checks = 0;
    QDeadlineTimer m_deadline{std::chrono::seconds(MaxSeconds)};
    bool m_stopped = false;
};

ExchangeSource::ExchangeSource(const QString &path) : m_path(path)
{
    const QFileInfo info(path);
    const QString notAFile = SafeFile::notRegularReason(path);
    if (!notAFile.isEmpty())
        throw DatabaseError(DatabaseError::Cause::CannotOpen, notAFile);
    if (!info.isFile())
        throw DatabaseError(DatabaseError::Cause::CannotOpen,
                            QStringLiteral("The file %1 was not found.").arg(native(path)));
    const QFileInfo log(path + QStringLiteral("-wal"));
    const qint64 bytes = info.size() + (log.isFile() ? log.size() : 0);
    if (bytes > MaxFileBytes)
        refuse(QStringLiteral("The file %1 takes %2 MB; a file of persons takes at most %3 MB. "
                              "It is not a person file and was not read.")
                   .arg(native(path), megabytes(bytes), megabytes(MaxFileBytes)));
    if (!m_dir.isValid())
        throw DatabaseError(DatabaseError::Cause::Other, QStringLiteral("No private folder could be made to read %1 in: %2")
                                .arg(native(path), m_dir.errorString()));
    // The engine would make a shared-memory file beside a file with a log,
    // and may finish or undo a change it finds there: it reads a copy.
    m_copy = m_dir.filePath(QStringLiteral("exchange.db"));
    copyPrivately(path, m_copy);
    if (log.isFile() && log.size() > 0) {
        copyPrivately(log.filePath(), m_copy + QStringLiteral("-wal"));
        foldLog(m_copy);
    }
    refuseByShape(m_copy);
    try {
        m_db = Database::open(m_copy, Database::Mode::ReadOnly,
                              [this](Database &db) { m_guard = std::make_unique<Guard>(db); });
    } catch (const DatabaseError &e) {
        m_guard.reset();
        throw named(explained(e));
    }
}

DatabaseError ExchangeSource::explained(const DatabaseError &error) const
{
    // The engine tells a table wider than it reads as a damaged schema.
    if (error.cause() != DatabaseError::Cause::Damaged)
        return error;
    int limit = 0;
    const QStringList wide = tablesTooWide(m_copy, &limit);
    if (wide.isEmpty())
        return error;
    return DatabaseError(DatabaseError::Cause::Other,
                         QStringLiteral("The file %1 holds %2, more than the database engine reads (at most %3 "
                                        "columns in a table), so it cannot be read. The file is not damaged; a person "
                                        "file needs only its table Person with the eighteen columns of a person.")
                             .arg(native(m_path), wide.join(QStringLiteral(" and ")))
                             .arg(limit));
}

ExchangeSource::~ExchangeSource()
{
    // The connection goes first: its progress handler points at the guard.
    m_db.reset();
    m_guard.reset();
}

bool ExchangeSource::stopped() const { return m_guard && m_guard->stopped(); }

DatabaseError ExchangeSource::named(const DatabaseError &error) const
{
    QString text = error.text();
    text.replace(m_copy, m_path);
    text.replace(native(m_copy), native(m_path));
    return DatabaseError(error.cause(), text, error.systemErrno());
}

// The committed changes in the log are written into the copy, so that the
// copy's schema, measured next, is the one the engine will read. Nothing of
// the schema is parsed for it.
void ExchangeSource::foldLog(const QString &copy)
{
    sqlite3 *handle = nullptr;
    const QByteArray name = QFile::encodeName(copy);
    int rc = sqlite3_open_v2(name.constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        limit(handle);
        // Reading the header opens the log; the checkpoint then copies it.
        rc = sqlite3_exec(handle, "PRAGMA schema_version", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    QString why = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString();
    const int code = handle ? sqlite3_extended_errcode(handle) : rc;
    // The system's number only where the engine failed on the disk.
    const int primary = code & 0xff;
    const int err = handle && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) ? sqlite3_system_errno(handle) : 0;
    if (err != 0)
        why += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(err)));
    sqlite3_close(handle);
    if (rc != SQLITE_OK) {
        const DatabaseError::Cause cause = DatabaseError::causeOf(code, err);
        throw DatabaseError(cause == DatabaseError::Cause::Other ? DatabaseError::Cause::Damaged : cause,
                            QStringLiteral("The file %1 and its log %2 cannot be read together: %3")
                                .arg(native(m_path), native(m_path + QStringLiteral("-wal")), why),
                            err);
    }
}

void ExchangeSource::refuseByShape(const QString &copy)
{
    const SqliteFile::Shape shape = SqliteFile::inspect(copy, MaxSchemaEntries, MaxSchemaBytes, MaxEntryBytes);
    using V = SqliteFile::Shape::Verdict;
    switch (shape.verdict) {
    case V::Fine:
        return;
    case V::NotADatabase:
        refuse(shape.fileBytes == 0 ? QStringLiteral("The file %1 is empty: it holds no persons.").arg(native(m_path))
                                    : QStringLiteral("The file %1 is not a person file: it is not a database.")
                                          .arg(native(m_path)));
    case V::CutShort:
        refuse(shape.expectedBytes > shape.fileBytes
                   ? QStringLiteral("The file %1 is cut short: it holds %2 bytes of the %3 it was written with. "
                                    "It may have been copied or saved only in part.")
                         .arg(native(m_path))
                         .arg(shape.fileBytes)
                         .arg(shape.expectedBytes)
                   : QStringLiteral("The file %1 is cut short: its last part is missing. "
                                    "It may have been copied or saved only in part.")
                         .arg(native(m_path)));
    case V::Damaged:
        refuse(QStringLiteral("The file %1 is damaged: its list of tables cannot be read.").arg(native(m_path)));
    case V::SchemaTooLarge:
        refuse(QStringLiteral("The file %1 defines far more tables, views or indexes than a person file "
                              "(a person file holds at most %2 definitions of %3 KB in all, none longer than "
                              "%4 KB). It is not a person file and was not read.")
                   .arg(native(m_path))
                   .arg(MaxSchemaEntries)
                   .arg(MaxSchemaBytes / 1024)
                   .arg(MaxEntryBytes / 1024));
    }
    refuse(QStringLiteral("The file %1 is not a person file.").arg(native(m_path)));
}
