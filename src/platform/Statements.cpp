/*
 * Runs one statement for the database layer and raises every failure as a DatabaseError that names
 * the connection's file. prepared binds values by position and runs the query forward only. step
 * moves it one row and tells a failed step from the end of the rows. firstValue joins the two for
 * queries that answer with one value, and fileOf reads the file from the connection's name.
 */
#include "platform/Statements.h"

#include "platform/DatabaseError.h"
#include "platform/EngineBusyWait.h"
#include "platform/EngineCodes.h"

#include <QSqlError>
#include <QUrl>

namespace Statements {

QString fileOf(const QSqlDatabase &db)
{
    const QString name = db.databaseName();
    if (!name.startsWith(QLatin1String("file:")))
        return name;
    // For a URI name, the part after "file:" up to the first '?' is decoded:
    // "file:/a%20b.db?mode=ro" gives "/a b.db".
    return QUrl::fromPercentEncoding(name.mid(5).section(QLatin1Char('?'), 0, 0).toUtf8());
}

QSqlQuery prepared(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    const EngineBusyWait::Call call;
    EngineCodes::forgetWrites();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DatabaseError::ofQuery(q, fileOf(db), sql);
    // Values are bound by position from 0, so their order must follow the placeholders in sql.
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throw DatabaseError::ofQuery(q, fileOf(db), sql);
    return q;
}

bool step(QSqlQuery &q, const QString &sql, const QString &file)
{
    const EngineBusyWait::Call call;
    if (q.next())
        return true;
    if (q.lastError().isValid())
        throw DatabaseError::ofQuery(q, file, sql);
    return false;
}

QVariant firstValue(const QSqlDatabase &db, const QString &file, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = prepared(db, sql, values);
    return step(q, sql, file) ? q.value(0) : QVariant();
}

QString quoteId(const QString &name)
{
    QString q = name;
    // Inner double quotes are doubled, so a"b becomes "a""b" and cannot end the quoted name early.
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace Statements
