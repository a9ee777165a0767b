#pragma once
// An updatable set of a table's rows, whose changes reach one row each
// (RowChange.h).
#include "platform/RowChange.h"
#include "platform/RowIdentity.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

class Database;
class DatabaseError;
using DatabasePtr = std::shared_ptr<Database>;

// An updatable set of rows, read whole when opened, that keeps each row's
// identity (RowIdentity) so edits and deletes reach the right row.
// An edit or a delete reaches a row only while it still holds what the set
// read: the engine reuses the numbers of deleted rows, so another window or
// copy may have put a newcomer under the same key. A row changed or gone meanwhile
// is told (cause RowChanged), nothing is changed, and the set reads its
// rows again, standing on the row under the same key if one is stored.
// A change is done only when the engine says it changed that one row;
// anything else is told and undone, and the set stays on the rows and the
// row it had. A set over a view carries no identity and cannot be changed.
class RecordSet {
public:
    // All rows of a table or saved query (view), in stored order for tables.
    static RecordSet table(DatabasePtr db, const QString &name);
    // SELECT * FROM `table` WHERE <where> ORDER BY <orderBy>: `where` holds
    // ? placeholders for `values`; column names in it are the caller's own.
    static RecordSet select(DatabasePtr db, const QString &table, const QString &where = {},
                            const QVariantList &values = {}, const QString &orderBy = {});

    int recordCount() const { return int(m_rows.size()); }
    bool eof() const { return m_pos >= int(m_rows.size()); }
    bool bof() const { return m_pos < 0; }
    bool hasCurrent() const { return m_pos >= 0 && m_pos < int(m_rows.size()); }
    int position() const { return m_pos; }

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(int rows);

    // A field of the current row by column name (without case); null when the
    // value is null. No current row or an unknown column raises DatabaseError.
    QVariant field(const QString &column) const;
    QStringList columnNames() const { return m_columns; }

    void edit();
    void addNew();
    void setField(const QString &column, const QVariant &value);
    void update();
    void cancelUpdate();
    void deleteRow();
    // Reads the rows again as stored now; the set stands on the row of the
    // same key if it is still stored, else on no row.
    void requery();

private:
    RecordSet(DatabasePtr db, QString table, RowIdentity identity);
    static RecordSet open(DatabasePtr db, const QString &table, const QString &where, const QVariantList &values,
                          const QString &orderBy);
    void load();
    int columnIndex(const QString &column) const;
    void requireCurrent() const;
    void requireKey() const;
    using Change = RowChange::Kind;
    // "k1 IS ? AND k2 IS ?" over the key's expressions.
    QString keyWhere() const;
    // Runs the change `sql` of one row (RowChange::run): an edit or a
    // delete reaches the current row, an edit or an add gives the buffer.
    QVariantList changeOneRow(const QString &sql, const QVariantList &values, bool returnsKey, Change what,
                              QVariantList *row);
    // changeOneRow of the current row: a row changed meanwhile is told and
    // the set reads its rows again.
    QVariantList changeShownRow(const QString &sql, const QVariantList &values, bool returnsKey, Change what,
                                QVariantList *row);

    enum class EditMode { None, Edit, Add };
    DatabasePtr m_db;
    QString m_table;
    QStringList m_key; // the key's expressions; empty for a view
    QString m_keyProblem; // why a table's rows cannot be named
    bool m_rowNumber = false;
    QString m_sql; // what reads the rows, for requery
    QVariantList m_values;
    QStringList m_columns;
    QVector<QVariantList> m_rows;
    QVector<QVariantList> m_keys;
    int m_pos = -1;
    EditMode m_editMode = EditMode::None;
    QVariantList m_buffer;
    QVector<bool> m_dirty;
};
