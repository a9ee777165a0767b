#include "platform/Statements.h"

#include "platform/EngineBusyWait.h"
#include "platform/EngineCodes.h"

#include <QSqlError>
#include <QUrl>

#include <sqlite3.h>

namespace {

// A statement that only reads: the user is told of a read, not of a change.
bool onlyReads(const QString &sql)
{
    const QString s = sql.trimmed();
    return s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
           || s.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive);
}

} // namespace

namespace Statements {

QString fileOf(const QSqlDatabase &db)
{
    const QString name = db.databaseName();
    if (!name.startsWith(QLatin1String("file:")))
        return name;
    return QUrl::fromPercentEncoding(name.mid(5).section(QLatin1Char('?'), 0, 0).toUtf8());
}

DatabaseError failure(const QString &file, const QSqlQuery &q, const QString &sql)
{
    const QSqlError error = q.lastError();
    const EngineCodes::Codes codes = EngineCodes::lastFailure(q.driver());
    const QString said = codes.notFull ? QString::fromUtf8(sqlite3_errstr(codes.code)) + QLatin1Char(' ')
                                             + error.driverText()
                                       : error.text();
    return DatabaseError(codes.code, codes.systemErrno, error, file, QStringLiteral("%1: %2").arg(sql, said),
                         onlyReads(sql));
}

QSqlQuery prepared(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    const EngineBusyWait::Call call;
    EngineCodes::forgetWrites();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw failure(fileOf(db), q, sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throw failure(fileOf(db), q, sql);
    return q;
}

bool step(QSqlQuery &q, const QString &sql, const QString &file)
{
    const EngineBusyWait::Call call;
    if (q.next())
        return true;
    if (q.lastError().isValid())
        throw failure(file, q, sql);
    return false;
}

QVariant firstValue(const QSqlDatabase &db, const QString &file, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = prepared(db, sql, values);
    return step(q, sql, file) ? q.value(0) : QVariant();
}

} // namespace Statements
