#include "platform/RecordSet.h"

#include "platform/DatabaseError.h"
#include "platform/DatabaseFile.h"
#include "platform/Statements.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>

// Reading the rows, moving over them and the edit buffer; a change of one
// row is made by RowChange.

using Statements::prepared;
using Statements::step;

RecordSet::RecordSet(DatabasePtr db, QString table, RowIdentity identity)
    : m_db(std::move(db)), m_table(std::move(table)), m_key(std::move(identity.key)),
      m_keyProblem(std::move(identity.problem)), m_rowNumber(identity.rowNumber)
{
}

namespace {

// A table the program reads that the file lacks: the file is named, as an
// empty or wrong file is the usual cause.
DatabaseError missingTable(const DatabasePtr &db, const QString &name)
{
    return DatabaseError(DatabaseError::Cause::Damaged,
                         QStringLiteral("The file %1 holds no table or query named %2: it is empty, damaged or not "
                                        "the file the program expects. Please re-install it or restore it from a "
                                        "backup.")
                             .arg(QDir::toNativeSeparators(db->path()), name));
}

} // namespace

RecordSet RecordSet::table(DatabasePtr db, const QString &name) { return open(std::move(db), name, {}, {}, {}); }

RecordSet RecordSet::select(DatabasePtr db, const QString &table, const QString &where,
                            const QVariantList &values, const QString &orderBy)
{
    return open(std::move(db), table, where, values, orderBy);
}

RecordSet RecordSet::open(DatabasePtr db, const QString &table, const QString &where, const QVariantList &values,
                          const QString &orderBy)
{
    Database::RowIdentity identity = db->rowIdentity(table);
    if (identity.type.isEmpty())
        throw missingTable(db, table);
    const QStringList key = identity.key;
    RecordSet rs(db, table, std::move(identity));
    // The key's values come first in each row read, then the row itself.
    QString sql = key.isEmpty() ? QStringLiteral("SELECT * FROM %1").arg(Database::quoteId(table))
                                : QStringLiteral("SELECT %1, * FROM %2")
                                      .arg(key.join(QStringLiteral(", ")), Database::quoteId(table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    else if (!key.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + key.join(QStringLiteral(", "));
    rs.m_sql = sql;
    rs.m_values = values;
    rs.load();
    return rs;
}

void RecordSet::load()
{
    QSqlQuery q = prepared(m_db->handle(), m_sql, m_values);
    const QSqlRecord rec = q.record();
    const int first = int(m_key.size());
    // Read whole before the set takes them: a read that fails leaves the
    // rows the set had.
    QStringList columns;
    QVector<QVariantList> rows, keys;
    for (int i = first; i < rec.count(); ++i)
        columns << rec.fieldName(i);
    while (step(q, m_sql, m_db->path())) {
        QVariantList row, key;
        row.reserve(rec.count() - first);
        for (int i = 0; i < first; ++i)
            key << q.value(i);
        for (int i = first; i < rec.count(); ++i)
            row << q.value(i);
        rows << row;
        keys << key;
    }
    m_columns = columns;
    m_rows = rows;
    m_keys = keys;
    // On the first row; an empty set is at its end (eof() is true).
    m_pos = 0;
}

void RecordSet::requery()
{
    const QVariantList key = hasCurrent() ? m_keys[m_pos] : QVariantList();
    m_editMode = EditMode::None;
    load();
    m_pos = key.isEmpty() ? -1 : int(m_keys.indexOf(key));
}

int RecordSet::columnIndex(const QString &column) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    throw DatabaseError(QStringLiteral("Item not found in this collection: %1").arg(column));
}

void RecordSet::requireCurrent() const
{
    if (!hasCurrent())
        throw DatabaseError(QStringLiteral("No current record."));
}

void RecordSet::moveFirst() { m_pos = 0; }

void RecordSet::moveLast() { m_pos = int(m_rows.size()) - 1; if (m_pos < 0) m_pos = 0; }

void RecordSet::moveNext()
{
    if (eof())
        throw DatabaseError(QStringLiteral("No current record."));
    ++m_pos;
}

void RecordSet::movePrevious()
{
    if (m_pos < 0)
        throw DatabaseError(QStringLiteral("No current record."));
    --m_pos;
}

void RecordSet::move(int rows)
{
    const int target = m_pos + rows;
    if (target < -1 || target > int(m_rows.size()))
        throw DatabaseError(QStringLiteral("No current record."));
    m_pos = target;
}

QVariant RecordSet::field(const QString &column) const
{
    const int c = columnIndex(column);
    if (m_editMode != EditMode::None && m_dirty[c])
        return m_buffer[c];
    if (m_editMode == EditMode::Add)
        return QVariant();
    requireCurrent();
    // Every row the set holds was read whole; a short one is never read past.
    if (c >= m_rows[m_pos].size())
        throw DatabaseError(QStringLiteral("No current record."));
    return m_rows[m_pos][c];
}

void RecordSet::requireKey() const
{
    if (!m_keyProblem.isEmpty())
        throw DatabaseError(m_keyProblem);
    if (m_key.isEmpty())
        throw DatabaseError(QStringLiteral("%1 cannot be updated.").arg(m_table));
}

QString RecordSet::keyWhere() const
{
    Database::RowIdentity id;
    id.key = m_key;
    return id.keyWhere();
}

void RecordSet::edit()
{
    requireKey();
    requireCurrent();
    m_editMode = EditMode::Edit;
    m_buffer = m_rows[m_pos];
    m_dirty = QVector<bool>(m_columns.size(), false);
}

void RecordSet::addNew()
{
    requireKey();
    m_editMode = EditMode::Add;
    m_buffer = QVariantList();
    for (int i = 0; i < m_columns.size(); ++i)
        m_buffer << QVariant();
    m_dirty = QVector<bool>(m_columns.size(), false);
}

void RecordSet::setField(const QString &column, const QVariant &value)
{
    if (m_editMode == EditMode::None)
        throw DatabaseError(QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const int c = columnIndex(column);
    m_buffer[c] = value;
    m_dirty[c] = true;
}

void RecordSet::cancelUpdate() { m_editMode = EditMode::None; }

void RecordSet::update()
{
    if (m_editMode == EditMode::None)
        throw DatabaseError(QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    // The set leaves the edit whatever comes of it: a change refused leaves
    // the set on the rows and the row it had, never on one no one stored.
    const EditMode mode = m_editMode;
    m_editMode = EditMode::None;
    QStringList cols;
    QVariantList vals;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_dirty[i]) {
            cols << Database::quoteId(m_columns[i]);
            vals << m_buffer[i];
        }
    }
    // The statement's own conflict clause: a table's ON CONFLICT IGNORE or
    // REPLACE would skip the row, or delete another, without a word.
    const QString keys = m_key.join(QStringLiteral(", "));
    QVariantList row;
    if (mode == EditMode::Edit) {
        requireCurrent();
        if (cols.isEmpty())
            return;
        QStringList sets;
        for (const QString &c : cols)
            sets << c + QStringLiteral(" = ?");
        vals << m_keys[m_pos];
        // A key column changed names the row by its new value.
        const QVariantList key = changeShownRow(QStringLiteral("UPDATE OR ABORT %1 SET %2 WHERE %3 RETURNING %4")
                                                    .arg(Database::quoteId(m_table), sets.join(QStringLiteral(", ")),
                                                         keyWhere(), keys),
                                                vals, true, Change::Edit, &row);
        m_keys[m_pos] = key;
        m_rows[m_pos] = row;
        return;
    }
    QString sql;
    if (cols.isEmpty()) {
        sql = QStringLiteral("INSERT OR ABORT INTO %1 DEFAULT VALUES RETURNING %2").arg(Database::quoteId(m_table), keys);
    } else {
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT OR ABORT INTO %1 (%2) VALUES (%3) RETURNING %4")
                  .arg(Database::quoteId(m_table), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')), keys);
    }
    // The new row is found by the key the engine gave it, defaults and row
    // number included, never by the values the buffer set.
    const QVariantList key = changeOneRow(sql, vals, true, Change::Add, &row);
    // The new row joins the set at its end; the current row stays where it was.
    m_rows << row;
    m_keys << key;
    if (m_rows.size() == 1)
        m_pos = 0;
}

void RecordSet::deleteRow()
{
    requireKey();
    requireCurrent();
    changeShownRow(QStringLiteral("DELETE FROM %1 WHERE %2").arg(Database::quoteId(m_table), keyWhere()),
                   m_keys[m_pos], false, Change::Delete, nullptr);
    // The set stands before the next row, so that the next move reaches
    // the row after the deleted one.
    m_rows.removeAt(m_pos);
    m_keys.removeAt(m_pos);
    m_pos -= 1;
}

QVariantList RecordSet::changeOneRow(const QString &sql, const QVariantList &values, bool returnsKey, Change what,
                                     QVariantList *row)
{
    RowChange change(*m_db, m_table, m_key, m_columns);
    if (what != Change::Add)
        change.setRow(m_keys[m_pos], m_rows[m_pos]);
    if (what != Change::Delete)
        change.setGiven(m_buffer, m_dirty);
    return change.run(sql, values, returnsKey, what, row);
}

QVariantList RecordSet::changeShownRow(const QString &sql, const QVariantList &values, bool returnsKey, Change what,
                                       QVariantList *row)
{
    try {
        return changeOneRow(sql, values, returnsKey, what, row);
    } catch (const DatabaseError &e) {
        if (e.cause() != DatabaseError::Cause::RowChanged)
            throw;
        // The set shows what is stored now; a read that fails keeps the
        // rows it had, which no change can reach either.
        try {
            requery();
        } catch (const DatabaseError &) {
        }
        throw;
    }
}
