#include "platform/RowIdentity.h"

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
        QStringLiteral("EXPLAIN SELECT %1 FROM %2").arg(Statements::quoteId(column), Statements::quoteId(table));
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
QString rowNumberColumnOf(const QSqlDatabase &db, const QString &file, const QString &table,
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

RowIdentity RowIdentity::read(const QSqlDatabase &db, const QString &path, const QString &table)
{
    RowIdentity id;
    const QString sql = QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('table','view') "
                                       "AND name = ? COLLATE NOCASE");
    QSqlQuery q = prepared(db, sql, {table});
    QString name = table;
    if (step(q, sql, path)) {
        id.type = q.value(0).toString();
        name = q.value(1).toString();
    }
    q.finish();
    if (id.type == QLatin1String("table")) {
        // Told by the schema, not by trying rowid and reading the refusal.
        id.withoutRowid = firstValue(db, path,
            QStringLiteral("SELECT wr FROM pragma_table_list WHERE schema = 'main' AND name = ?"), {name}).toInt() != 0;
        const QVector<TableSchema::Column> columns = TableSchema::columns(db, path, name);
        const auto taken = [&columns](const QString &n) {
            for (const TableSchema::Column &c : columns)
                if (c.name.compare(n, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        if (!id.withoutRowid) {
            id.rowNumberColumn = rowNumberColumnOf(db, path, name, columns);
            // A column of the table may take a name of the row number: the
            // name then means the column (a column "rowid" that is all NULL
            // names no row).
            for (const char *alias : {"rowid", "oid", "_rowid_"})
                if (!taken(QLatin1String(alias))) {
                    id.key = {QLatin1String(alias)};
                    break;
                }
            if (id.key.isEmpty() && !id.rowNumberColumn.isEmpty())
                id.key = {Statements::quoteId(id.rowNumberColumn)};
            id.rowNumber = !id.key.isEmpty();
        }
        QStringList nullable; // the primary key's columns that can hold NULL
        if (id.key.isEmpty()) {
            // A key whose every column holds a value in every row: the
            // primary key (never NULL in a table WITHOUT ROWID; in a table
            // with row numbers only where declared NOT NULL), else a unique
            // index over columns NOT NULL.
            for (const TableSchema::UniqueIndex &index : TableSchema::uniqueIndexes(db, path, name, columns)) {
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
            const QString file = QDir::toNativeSeparators(path);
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
    return id;
}

