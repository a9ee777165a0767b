#pragma once
// Running one statement of the database layer: every failure, of the
// prepare, the run or any step, is raised as a DatabaseError with the
// engine's numbers for it.
#include "platform/DatabaseError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace Statements {

// The file a connection works on: the path, also where it was opened by
// a URI.
QString fileOf(const QSqlDatabase &db);

// The failure of `q`, running `sql` on `file`: told as a read where the
// statement only reads.
DatabaseError failure(const QString &file, const QSqlQuery &q, const QString &sql);

// `sql` prepared and run with `values` bound, forward only.
QSqlQuery prepared(const QSqlDatabase &db, const QString &sql, const QVariantList &values);

// The next row of `q`; false after the last. QSqlQuery::next() answers
// false both at the end and when a step fails; a failure is raised.
bool step(QSqlQuery &q, const QString &sql, const QString &file);

// The first column of the first row, or a null variant without a row.
QVariant firstValue(const QSqlDatabase &db, const QString &file, const QString &sql, const QVariantList &values);

} // namespace Statements
