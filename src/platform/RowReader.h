#pragma once
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

class Database;

// The rows of a query, read one at a time. Every step is checked: a file
// that fails part-way (a damaged page, a view whose expression fails) raises
// DatabaseError instead of ending the rows early.
class RowReader {
public:
    RowReader(const Database &db, const QString &sql, const QVariantList &values = {});
    // The next row; false after the last one.
    bool next();
    QVariant value(int column) const { return m_query.value(column); }
    QSqlRecord record() const { return m_query.record(); }

private:
    QSqlQuery m_query;
    QString m_sql;
    QString m_file;
};
