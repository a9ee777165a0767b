#include "platform/DatabaseFile.h"

#include "platform/DatabaseConnect.h"
#include "platform/DatabaseError.h"
#include "platform/DatabaseIntact.h"
#include "platform/EngineBusyWait.h"
#include "platform/EngineCodes.h"
#include "platform/SafeFile.h"
#include "platform/Statements.h"
#include "platform/TableSchema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include <sqlite3.h>

using Statements::prepared;
using Statements::step;

Database::Database(QString path, Mode mode, QString connection)
    : m_path(std::move(path)), m_mode(mode), m_connection(std::move(connection))
{
}

std::shared_ptr<Database> Database::open(const QString &path, Mode mode,
                                         const std::function<void(Database &)> &beforeFirstRead)
{
    // The non-file reason is checked before existence, so a folder or other non-regular path is
    // told with cause CannotOpen and SafeFile's reason rather than as not found.
    const QString notAFile = SafeFile::notRegularReason(path);
    if (!notAFile.isEmpty())
        throw DatabaseError(DatabaseError::Cause::CannotOpen, notAFile);
    if (!QFileInfo(path).isFile())
        throw DatabaseError(QStringLiteral("Database file not found: %1").arg(path));
    const QString name = DatabaseConnect::connect(path, mode == Mode::ReadOnly, false);
    auto result = std::shared_ptr<Database>(new Database(path, mode, name));
    // The Database is built before this check, so if it throws, the shared pointer's destructor
    // still closes and removes the new connection.
    DatabaseConnect::refuseReadOnlyFallback(name, path, mode == Mode::ReadOnly);
    // The hook runs before the probe, so any limits it sets already hold for the engine's first
    // read of the file.
    if (beforeFirstRead)
        beforeFirstRead(*result);
    // A damaged file opens lazily; make it fail here. What failed is told
    // by its cause (damage, another program's lock, the disk).
    QSqlQuery probe(result->handle());
    const EngineBusyWait::Call call;
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
    {
        // The codes are taken from the driver right after the failed exec, before anything else
        // runs on the connection; the error is marked as a read (last argument true) since the
        // probe only reads sqlite_master.
        const EngineCodes::Codes codes = EngineCodes::lastFailure(probe.driver());
        throw DatabaseError(codes.code, codes.systemErrno, probe.lastError(), path,
                            QStringLiteral("Cannot read %1: %2").arg(path, probe.lastError().text()), true);
    }
    return result;
}

std::shared_ptr<Database> Database::create(const QString &path)
{
    // Unlike open, there is no file check and no probe, since the file may not exist yet.
    const QString name = DatabaseConnect::connect(path, false, true);
    auto result = std::shared_ptr<Database>(new Database(path, Mode::ReadWrite, name));
    DatabaseConnect::refuseReadOnlyFallback(name, path, false);
    return result;
}

Database::~Database()
{
    // Dropped by what the wait window ran while the engine waits on this
    // thread: closed once the wait is over.
    EngineBusyWait::closeAfterWait(
        [schemaVersion = std::shared_ptr<QSqlQuery>(std::move(m_schemaVersion)), connection = m_connection]() mutable {
            // The statement made on this connection is released before the connection is closed.
            schemaVersion.reset();
            {
                // The inner block lets this QSqlDatabase copy go before removeDatabase, which Qt
                // otherwise reports as a connection still in use.
                QSqlDatabase db = QSqlDatabase::database(connection, false);
                if (db.isOpen())
                    db.close();
            }
            QSqlDatabase::removeDatabase(connection);
        });
}

QSqlDatabase Database::handle() const
{
    EngineBusyWait::refuseWhileWaiting();
    // Passing false returns the connection as it is and never reopens a closed one; every
    // statement of this class gets its connection here, after refuseWhileWaiting.
    return QSqlDatabase::database(m_connection, false);
}

sqlite3 *Database::engine() const { return EngineCodes::handleOf(handle().driver()); }

void Database::exec(const QString &sql, const QVariantList &values) { prepared(handle(), sql, values); }

QVariant Database::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = prepared(handle(), sql, values);
    // Only the first row is read; no row gives a null QVariant.
    return step(q, sql, m_path) ? q.value(0) : QVariant();
}

bool Database::hasTable(const QString &name) const
{
    // Views count too, and NOCASE lets "person" find a table named "Person".
    const QString sql = QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') "
                                       "AND name = ? COLLATE NOCASE");
    QSqlQuery q = prepared(handle(), sql, {name});
    return step(q, sql, m_path);
}

QStringList Database::columns(const QString &table) const
{
    QStringList out;
    // The table-valued form lets the name be bound instead of quoted; an unknown table gives no
    // rows, so an empty list.
    const QString sql = QStringLiteral("SELECT name FROM pragma_table_info(?)");
    QSqlQuery q = prepared(handle(), sql, {table});
    while (step(q, sql, m_path))
        out << q.value(0).toString();
    return out;
}

QString Database::quoteId(const QString &name) { return Statements::quoteId(name); }

// Example: 50%_a\b becomes 50\%\_a\\b.
QString Database::escapeLike(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

void Database::followSchema() const
{
    // One prepared statement, stepped again each time: the schema's
    // version moves with every change of any table, by any connection.
    if (!m_schemaVersion) {
        const EngineBusyWait::Call call;
        m_schemaVersion = std::make_unique<QSqlQuery>(handle());
        m_schemaVersion->setForwardOnly(true);
        // The error is built from the query before the query is dropped, and dropping it makes the
        // next call prepare it afresh.
        if (!m_schemaVersion->prepare(QStringLiteral("PRAGMA schema_version"))) {
            const DatabaseError e = DatabaseError::ofQuery(*m_schemaVersion, m_path, QStringLiteral("PRAGMA schema_version"));
            m_schemaVersion.reset();
            throw e;
        }
    }
    QSqlQuery &q = *m_schemaVersion;
    const EngineBusyWait::Call call;
    if (!q.exec())
        throw DatabaseError::ofQuery(q, m_path, QStringLiteral("PRAGMA schema_version"));
    const qint64 version = step(q, QStringLiteral("PRAGMA schema_version"), m_path) ? q.value(0).toLongLong() : -1;
    // Finishing releases the statement's read between calls while keeping it prepared.
    q.finish();
    // Example: identities read at version 7; another connection adds a column, the version reads
    // 8, the cache empties and the next rowIdentity reads the table again.
    if (version != m_identitiesOf) {
        m_identities.clear();
        m_identitiesOf = version;
    }
}

Database::RowIdentity Database::rowIdentity(const QString &table) const
{
    followSchema();
    // Lowercasing lets "Person" and "person" share one cache entry.
    const QString cacheKey = table.toLower();
    if (const auto it = m_identities.constFind(cacheKey); it != m_identities.constEnd())
        return *it;
    const RowIdentity id = RowIdentity::read(handle(), m_path, table);
    m_identities.insert(cacheKey, id);
    return id;
}

QStringList Database::rowKey(const QString &table) const { return rowIdentity(table).key; }

QString Database::storedOrder(const QString &table) const { return rowKey(table).join(QStringLiteral(", ")); }

QString Database::changeProblem(const QString &table, const QStringList &filled) const
{
    const RowIdentity id = rowIdentity(table);
    if (id.type != QLatin1String("table"))
        return QStringLiteral("%1 in %2 is no table.").arg(table, QDir::toNativeSeparators(m_path));
    if (!id.problem.isEmpty())
        return id.problem;
    // A new row's key is read back as the engine stored it, so a key
    // column with a default is no hindrance; one with neither a value nor
    // a default is.
    const QVector<TableSchema::Column> columns = TableSchema::columns(handle(), m_path, table);
    for (const TableSchema::Column &c : columns) {
        // A column is skipped when it is generated, has a default, is among `filled` (without
        // case) or is the row-number column.
        if (c.generated || c.hasDefault || filled.contains(c.name, Qt::CaseInsensitive) || c.name == id.rowNumberColumn)
            continue;
        // Key columns count only in a table WITHOUT ROWID. Example: a WITHOUT ROWID table keyed on
        // code with no default, `filled` = [name], gives the message naming its key column code;
        // the first such column ends the loop.
        const bool key = id.withoutRowid && c.pk > 0;
        if (!key && !c.notNull)
            continue;
        return QStringLiteral("The table %1 in %2 needs a value in its %3 column %4 for each new row, and the "
                              "program does not fill it: no row could be added.")
            .arg(table, QDir::toNativeSeparators(m_path), key ? QStringLiteral("key") : QStringLiteral("NOT NULL"),
                 c.name);
    }
    return QString();
}

std::shared_ptr<Database> Database::openIntact(const QString &path, Mode mode, const QString &advice)
{
    std::shared_ptr<Database> db;
    try {
        db = open(path, mode);
    } catch (const DatabaseError &e) {
        // Told by the cause the engine's result code gave, not by its words.
        if (e.cause() != DatabaseError::Cause::Damaged)
            throw;
        // Only the cause Damaged is retold, with `advice`; any other cause leaves unchanged.
        throw DatabaseIntact::damaged(path, advice);
    }
    // The open succeeded, so the whole file is now read page by page.
    db->requireIntact(advice);
    return db;
}

void Database::requireIntact(const QString &advice) { DatabaseIntact::require(handle(), m_path, advice); }
