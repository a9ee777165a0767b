#include "platform/RowIdentity.h"

#include "platform/Database.h"
#include "platform/EngineBusyWait.h"
#include "platform/Statements.h"
#include "platform/TableSchema.h"

#include <QDir>
#include <QSqlQuery>

using Statements::firstValue;
using Statements::prepared;
using Statements::step;

QString RowIdentity::keyWhere() const
{
    QStringList parts;
    for (const QString &k : key)
        parts << k + QStringLiteral(" IS ?");
    return parts.join(QStringLiteral(" AND "));
}

namespace {

// Whether the engine reads `column` of `table` as its row number, asked of
// the program it compiles for reading that column: the row number is read
// by its own instructions (Rowid, IdxRowid), any other column by Column.
// The declared type cannot tell: "INTEGER PRIMARY KEY DESC" is a column of
// its own, which rows added without it leave NULL.
bool readsRowNumber(const QSqlDatabase &db, const QString &file, const QString &table, const QString &column)
{
    const QString sql =
        QStringLiteral("EXPLAIN SELECT %1 FROM %2").arg(Database::quoteId(column), Database::quoteId(table));
    QSqlQuery q = prepared(db, sql, {});
    bool rowNumber = false;
    bool columnRead = false;
    while (step(q, sql, file)) {
        const QString op = q.value(1).toString();
        if (op == QLatin1String("Rowid") || op == QLatin1String("IdxRowid"))
            rowNumber = true;
        else if (op == QLatin1String("Column") || op == QLatin1String("VColumn"))
            columnRead = true;
    }
    return rowNumber && !columnRead;
}

// The one column of a table with row numbers that the engine keeps its row
// number in; empty when there is none. Only a primary key of one column
// can be one, and the engine says whether it is.
QString rowNumberColumn(const QSqlDatabase &db, const QString &file, const QString &table,
                               const QVector<TableSchema::Column> &columns)
{
    const TableSchema::Column *found = nullptr;
    for (const TableSchema::Column &c : columns) {
        if (c.pk == 0)
            continue;
        if (found)
            return QString();
        found = &c;
    }
    return found && readsRowNumber(db, file, table, found->name) ? found->name : QString();
}

} // namespace

void Database::followSchema() const
{
    // One prepared statement, stepped again each time: the schema's
    // version moves with every change of any table, by any connection.
    if (!m_schemaVersion) {
        const EngineBusyWait::Call call;
        m_schemaVersion = std::make_unique<QSqlQuery>(handle());
        m_schemaVersion->setForwardOnly(true);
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
    q.finish();
    if (version != m_identitiesOf) {
        m_identities.clear();
        m_identitiesOf = version;
    }
}

Database::RowIdentity Database::rowIdentity(const QString &table) const
{
    followSchema();
    const QString cacheKey = table.toLower();
    if (const auto it = m_identities.constFind(cacheKey); it != m_identities.constEnd())
        return *it;
    RowIdentity id;
    const QString sql = QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('table','view') "
                                       "AND name = ? COLLATE NOCASE");
    QSqlQuery q = prepared(handle(), sql, {table});
    QString name = table;
    if (step(q, sql, m_path)) {
        id.type = q.value(0).toString();
        name = q.value(1).toString();
    }
    q.finish();
    if (id.type == QLatin1String("table")) {
        // Told by the schema, not by trying rowid and reading the refusal.
        id.withoutRowid = firstValue(handle(), m_path,
            QStringLiteral("SELECT wr FROM pragma_table_list WHERE schema = 'main' AND name = ?"), {name}).toInt() != 0;
        const QVector<TableSchema::Column> columns = TableSchema::columns(handle(), m_path, name);
        const auto taken = [&columns](const QString &n) {
            for (const TableSchema::Column &c : columns)
                if (c.name.compare(n, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        if (!id.withoutRowid) {
            id.rowNumberColumn = rowNumberColumn(handle(), m_path, name, columns);
            // A column of the table may take a name of the row number: the
            // name then means the column (a column "rowid" that is all NULL
            // names no row).
            for (const char *alias : {"rowid", "oid", "_rowid_"})
                if (!taken(QLatin1String(alias))) {
                    id.key = {QLatin1String(alias)};
                    break;
                }
            if (id.key.isEmpty() && !id.rowNumberColumn.isEmpty())
                id.key = {quoteId(id.rowNumberColumn)};
            id.rowNumber = !id.key.isEmpty();
        }
        QStringList nullable; // the primary key's columns that can hold NULL
        if (id.key.isEmpty()) {
            // A key whose every column holds a value in every row: the
            // primary key (never NULL in a table WITHOUT ROWID; in a table
            // with row numbers only where declared NOT NULL), else a unique
            // index over columns NOT NULL.
            for (const TableSchema::UniqueIndex &index : TableSchema::uniqueIndexes(handle(), m_path, name, columns)) {
                if (index.nullable) {
                    if (index.primary)
                        for (const QString &c : index.columns)
                            for (const TableSchema::Column &info : columns)
                                if (info.name == c && !info.notNull)
                                    nullable << c;
                    continue;
                }
                id.key = index.key;
                break;
            }
        }
        if (id.key.isEmpty()) {
            const QString file = QDir::toNativeSeparators(m_path);
            if (!nullable.isEmpty())
                id.problem = QStringLiteral("The rows of the table %1 in %2 cannot be told apart: its columns take the "
                                            "names rowid, oid and _rowid_ of the row number, and its key %3 can be "
                                            "empty (NULL), as in every row added without it.")
                                 .arg(name, file, nullable.join(QStringLiteral(", ")));
            else
                id.problem = QStringLiteral("The rows of the table %1 in %2 cannot be told apart: its columns take the "
                                            "names rowid, oid and _rowid_ of the row number, and it has no primary key "
                                            "or unique index over columns NOT NULL that names each row.")
                                 .arg(name, file);
        }
    }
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
        if (c.generated || c.hasDefault || filled.contains(c.name, Qt::CaseInsensitive) || c.name == id.rowNumberColumn)
            continue;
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
