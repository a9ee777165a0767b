#pragma once
// A table's columns and its unique indexes, as the engine tells them: what
// a row's identity (RowIdentity.cpp) and the words for a refused change
// (RowChange.cpp) are read from.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

namespace TableSchema {

struct Column {
    QString name;
    QString type;
    bool notNull = false;
    bool hasDefault = false;
    int pk = 0;
    bool generated = false;
};

// Every column of `table`, the generated ones too: any of them takes a name.
QVector<Column> columns(const QSqlDatabase &db, const QString &file, const QString &table);

// A unique index of a table over columns of its own: the columns in the
// index's order, each as a key expression.
struct UniqueIndex {
    QString name;
    bool primary = false;
    QStringList columns;
    QStringList key;
    bool nullable = false; // a column of it can hold NULL
};

// The unique indexes of `table` that name whole rows: not partial, over
// plain columns (no expression). The primary key's comes first, the others
// by fewest columns, then by name. A key column compared under another
// collation than its column's carries that collation, so that "k IS ?"
// matches no more rows than the index tells apart.
QVector<UniqueIndex> uniqueIndexes(const QSqlDatabase &db, const QString &file, const QString &table,
                                   const QVector<Column> &columns);

} // namespace TableSchema
