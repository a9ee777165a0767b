#pragma once
// Running one statement of the database layer: every failure, of the
// prepare, the run or any step, is raised as a DatabaseError with the
// engine's numbers for it (DatabaseError::ofQuery).
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace Statements {

// The file a connection works on: the path, also where it was opened by
// a URI.
QString fileOf(const QSqlDatabase &db);

// `sql` prepared and run with `values` bound, forward only.
QSqlQuery prepared(const QSqlDatabase &db, const QString &sql, const QVariantList &values);

// The next row of `q`; false after the last. QSqlQuery::next() answers
// false both at the end and when a step fails; a failure is raised.
bool step(QSqlQuery &q, const QString &sql, const QString &file);

// The first column of the first row, or a null variant without a row.
QVariant firstValue(const QSqlDatabase &db, const QString &file, const QString &sql, const QVariantList &values);

// Quotes an identifier for SQL ("Person" -> "\"Person\"").
QString quoteId(const QString &name);

} // namespace Statements
