#include "platform/DatabaseIntact.h"

#include "platform/DatabaseError.h"
#include "platform/Statements.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

using Statements::prepared;
using Statements::quoteId;
using Statements::step;

namespace DatabaseIntact {

DatabaseError damaged(const QString &path, const QString &advice)
{
    QString text = DatabaseError::userWords(DatabaseError::Cause::Damaged, path);
    if (!advice.isEmpty())
        text += QLatin1Char('\n') + advice;
    return DatabaseError(DatabaseError::Cause::Damaged, text);
}

void require(const QSqlDatabase &db, const QString &path, const QString &advice)
{
    // One row, "ok", when every page reads; else the first problem found.
    auto check = [&db, &path](const QString &sql) {
        try {
            QSqlQuery q = prepared(db, sql, {});
            return step(q, sql, path) && q.value(0).toString() == QLatin1String("ok");
        } catch (const DatabaseError &e) {
            // The check itself stopped on a damaged page: told by the
            // engine's result code, carried in the error.
            if (e.cause() != DatabaseError::Cause::Damaged)
                throw;
            return false;
        }
    };
    if (check(QStringLiteral("PRAGMA quick_check(1)")))
        return;
    // The engine's checks report NULL in a NOT NULL column of a table
    // WITHOUT ROWID whose key is not declared first, where there is none:
    // such a legal file is checked table by table, those tables by reading
    // every row and looking for the NULL themselves.
    QStringList plain;
    QHash<QString, QStringList> notNull; // table WITHOUT ROWID -> its NOT NULL columns
    try {
        const QString tablesSql = QStringLiteral("SELECT name, wr FROM pragma_table_list WHERE schema = 'main' "
                                                 "AND type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
        QSqlQuery tables = prepared(db, tablesSql, {});
        while (step(tables, tablesSql, path)) {
            const QString table = tables.value(0).toString();
            QStringList columns;
            if (tables.value(1).toInt() != 0) {
                const QString infoSql = QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE \"notnull\"");
                QSqlQuery info = prepared(db, infoSql, {table});
                while (step(info, infoSql, path))
                    columns << quoteId(info.value(0).toString()) + QStringLiteral(" IS NULL");
            }
            if (columns.isEmpty())
                plain << table;
            else
                notNull.insert(table, columns);
        }
    } catch (const DatabaseError &e) {
        if (e.cause() != DatabaseError::Cause::Damaged)
            throw;
        throw damaged(path, advice);
    }
    if (notNull.isEmpty())
        throw damaged(path, advice);
    for (const QString &table : plain)
        if (!check(QStringLiteral("PRAGMA quick_check(%1)").arg(quoteId(table))))
            throw damaged(path, advice);
    for (auto it = notNull.cbegin(); it != notNull.cend(); ++it) {
        try {
            if (Statements::firstValue(db, path,
                                       QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                                           .arg(quoteId(it.key()), it.value().join(QStringLiteral(" OR "))),
                                       {})
                    .toLongLong()
                != 0)
                throw damaged(path, advice);
        } catch (const DatabaseError &e) {
            if (e.cause() != DatabaseError::Cause::Damaged)
                throw;
            throw damaged(path, advice);
        }
    }
}

} // namespace DatabaseIntact
