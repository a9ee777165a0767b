#include "platform/Database.h"

#include "platform/Statements.h"

#include <QHash>

// A file read whole: every page of it, and the rows of the tables the
// engine's own check cannot judge.

using Statements::prepared;
using Statements::step;

namespace {

// The damage of a file in the user's words, naming it, with what to do.
DatabaseError damaged(const QString &path, const QString &advice)
{
    QString text = DatabaseError::userWords(DatabaseError::Cause::Damaged, path);
    if (!advice.isEmpty())
        text += QLatin1Char('\n') + advice;
    return DatabaseError(DatabaseError::Cause::Damaged, text);
}

} // namespace

std::shared_ptr<Database> Database::openIntact(const QString &path, Mode mode, const QString &advice)
{
    std::shared_ptr<Database> db;
    try {
        db = open(path, mode);
    } catch (const DatabaseError &e) {
        // Told by the cause the engine's result code gave, not by its words.
        if (e.cause() != DatabaseError::Cause::Damaged)
            throw;
        throw damaged(path, advice);
    }
    db->requireIntact(advice);
    return db;
}

void Database::requireIntact(const QString &advice)
{
    // One row, "ok", when every page reads; else the first problem found.
    auto check = [this](const QString &sql) {
        try {
            QSqlQuery q = prepared(handle(), sql, {});
            return step(q, sql, m_path) && q.value(0).toString() == QLatin1String("ok");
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
        RowReader tables(*this, QStringLiteral("SELECT name, wr FROM pragma_table_list WHERE schema = 'main' "
                                               "AND type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            QStringList columns;
            if (tables.value(1).toInt() != 0) {
                RowReader info(*this, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE \"notnull\""), {table});
                while (info.next())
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
        throw damaged(m_path, advice);
    }
    if (notNull.isEmpty())
        throw damaged(m_path, advice);
    for (const QString &table : plain)
        if (!check(QStringLiteral("PRAGMA quick_check(%1)").arg(quoteId(table))))
            throw damaged(m_path, advice);
    for (auto it = notNull.cbegin(); it != notNull.cend(); ++it) {
        try {
            if (scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                           .arg(quoteId(it.key()), it.value().join(QStringLiteral(" OR "))))
                    .toLongLong()
                != 0)
                throw damaged(m_path, advice);
        } catch (const DatabaseError &e) {
            if (e.cause() != DatabaseError::Cause::Damaged)
                throw;
            throw damaged(m_path, advice);
        }
    }
}
