#pragma once
// A change of one row of a table, as an updatable set makes it
// (RecordSet.h): it reaches the row only while the row still holds what
// the set read, and is done only when the engine says it changed that one
// row; anything else is undone and told in the user's words.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Database;
class DatabaseError;

class RowChange {
public:
    enum class Kind { Edit, Add, Delete };

    // A change of a row of `table` in `db`, whose rows the expressions
    // `key` name, with the columns `columns` as the set read them.
    RowChange(Database &db, const QString &table, const QStringList &key, const QStringList &columns);

    // The row an edit or a delete reaches, as the set read it: its key's
    // values and its own.
    void setRow(const QVariantList &key, const QVariantList &values);
    // The values an edit or an add gives, `given` marking those set: what
    // a refusal names.
    void setGiven(const QVariantList &values, const QVector<bool> &given);

    // Runs the change `sql` (an INSERT, UPDATE or DELETE of one row, with
    // RETURNING the key where `returnsKey`) as one step of its own; an edit
    // or a delete first finds the row as the set read it, else raises
    // RowChanged. Done only when the engine says it changed exactly one
    // row; then `row` (when given) holds that row as stored and the result
    // its key. Anything else is undone and raised as a DatabaseError in the
    // user's words.
    QVariantList run(const QString &sql, const QVariantList &values, bool returnsKey, Kind what, QVariantList *row);

private:
    // Raises RowChanged unless the row is stored under its key holding
    // every value the set read.
    void requireUnchanged() const;
    // The user's words for a change the table's rules refused.
    QString refusalWords(const DatabaseError &e, Kind what) const;
    // The table's name and file, for messages.
    QString tableInFile() const;
    // "k1 IS ? AND k2 IS ?" over the key's expressions.
    QString keyWhere() const;

    Database &m_db;
    QString m_table;
    QStringList m_key;
    QStringList m_columns;
    bool m_hasRow = false;
    QVariantList m_rowKey;
    QVariantList m_row;
    QVariantList m_given;
    QVector<bool> m_set;
};
