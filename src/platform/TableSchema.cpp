#include "platform/TableSchema.h"

#include "platform/EngineBusyWait.h"
#include "platform/EngineCodes.h"
#include "platform/Statements.h"

#include <QSqlQuery>

#include <algorithm>
#include <sqlite3.h>

using Statements::prepared;
using Statements::step;

namespace TableSchema {

QVector<Column> columns(const QSqlDatabase &db, const QString &file, const QString &table)
{
    // table_xinfo also lists hidden columns; hidden 2 and 3 are the generated kinds, hence the >=
    // 2 test, and a non-null default becomes hasDefault.
    const QString sql = QStringLiteral("SELECT name, type, \"notnull\", dflt_value IS NOT NULL, pk, hidden "
                                       "FROM pragma_table_xinfo(?)");
    QSqlQuery q = prepared(db, sql, {table});
    QVector<Column> out;
    while (step(q, sql, file))
        out.push_back(Column{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt() != 0,
                             q.value(3).toInt() != 0, q.value(4).toInt(), q.value(5).toInt() >= 2});
    return out;
}

QVector<UniqueIndex> uniqueIndexes(const QSqlDatabase &db, const QString &file, const QString &table,
                                   const QVector<Column> &columns)
{
    QVector<UniqueIndex> out;
    const QString listSql = QStringLiteral("SELECT name, origin FROM pragma_index_list(?) WHERE \"unique\" AND NOT partial");
    QSqlQuery list = prepared(db, listSql, {table});
    while (step(list, listSql, file))
        out.push_back(UniqueIndex{list.value(0).toString(), list.value(1).toString() == QLatin1String("pk"), {}, {}, false});
    // The list statement is finished before the per-index statements run on the same connection.
    list.finish();
    // Without a handle, own stays null and every key column gets an explicit COLLATE.
    sqlite3 *h = EngineCodes::handleOf(db.driver());
    const QByteArray tableName = table.toUtf8();
    QVector<UniqueIndex> usable;
    for (UniqueIndex &index : out) {
        const QString sql = QStringLiteral("SELECT cid, name, coll FROM pragma_index_xinfo(?) WHERE key ORDER BY seqno");
        QSqlQuery q = prepared(db, sql, {index.name});
        bool plain = true;
        while (step(q, sql, file)) {
            // A negative cid names no column of the table; the index is dropped later, but its
            // other key columns are still read.
            if (q.value(0).toInt() < 0) {
                plain = false;
                continue;
            }
            const QString column = q.value(1).toString();
            const QString collation = q.value(2).toString();
            const char *own = nullptr;
            const EngineBusyWait::Call call;
            if (h)
                sqlite3_table_column_metadata(h, "main", tableName.constData(), column.toUtf8().constData(), nullptr,
                                              &own, nullptr, nullptr, nullptr);
            QString expression = Statements::quoteId(column);
            // A column declared COLLATE NOCASE under an index whose coll is BINARY gets "k"
            // COLLATE "BINARY". Matching names, in any letter case, leave "k" alone.
            if (!own || collation.compare(QString::fromUtf8(own), Qt::CaseInsensitive) != 0)
                expression += QStringLiteral(" COLLATE ") + Statements::quoteId(collation);
            index.columns << column;
            index.key << expression;
            // One key column without NOT NULL is enough to mark the whole index nullable.
            for (const Column &c : columns)
                if (c.name.compare(column, Qt::CaseInsensitive) == 0 && !c.notNull)
                    index.nullable = true;
        }
        if (plain && !index.columns.isEmpty())
            usable.push_back(index);
    }
    // The primary key's index comes first, then fewer columns, then name: x(a,b), the pk's index
    // and w(c) come out as the pk's index, w, x.
    std::stable_sort(usable.begin(), usable.end(), [](const UniqueIndex &a, const UniqueIndex &b) {
        if (a.primary != b.primary)
            return a.primary;
        if (a.columns.size() != b.columns.size())
            return a.columns.size() < b.columns.size();
        return a.name < b.name;
    });
    return usable;
}

} // namespace TableSchema
