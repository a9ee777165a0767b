#pragma once
// What names one row of a table, as the engine itself tells rows apart:
// read in RowIdentity.cpp, kept per table by Database::rowIdentity.
#include <QString>
#include <QStringList>

class QSqlDatabase;

// The engine's row number, under the first of its names (rowid, oid,
// _rowid_) that no column of the table takes, else under the column the
// engine reads it by (an INTEGER PRIMARY KEY, told by the engine, not by
// the declared type); else a key that is never NULL: the primary key,
// or a unique index. A table WITHOUT ROWID (a legal table of another
// tool) by its primary key. A key column compared under another
// collation than its own carries that collation in its expression.
struct RowIdentity {
    QString type;     // "table" or "view"; empty when nothing has that name
    QStringList key;  // SQL expressions; empty for a view or a table none can name
    QString problem;  // why the rows of a table cannot be told apart, naming it and the column
    bool rowNumber = false; // the key is the engine's row number
    bool withoutRowid = false;
    // The column the engine keeps its row number in (filled by the
    // engine for a new row); empty when none.
    QString rowNumberColumn;
    // "k1 IS ? AND k2 IS ?" over the key.
    QString keyWhere() const;
    // What names a row of `table` in the file `path`, open on `db`, as the
    // engine tells it now.
    static RowIdentity read(const QSqlDatabase &db, const QString &path, const QString &table);
};
