#include "platform/RowChange.h"

#include "platform/DatabaseError.h"
#include "platform/DatabaseFile.h"
#include "platform/EngineBusyWait.h"
#include "platform/EngineCodes.h"
#include "platform/RowIdentity.h"
#include "platform/Statements.h"
#include "platform/TableSchema.h"

#include <QDir>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>
#include <sqlite3.h>

using Statements::prepared;
using Statements::step;

namespace {

// One change of one row as a step of its own: a transaction of its own, or
// a savepoint inside the caller's. Undone unless done.
class RowStep {
public:
    RowStep(Database &db, sqlite3 *engine) : m_db(db)
    {
        if (sqlite3_get_autocommit(engine)) {
            // Writing from the start: the row is compared with what the set
            // read and changed with no other copy's change between.
            db.exec(QStringLiteral("BEGIN IMMEDIATE"));
            m_own = true;
        } else {
            db.exec(QStringLiteral("SAVEPOINT velantor_row"));
            m_saved = true;
        }
    }
    ~RowStep()
    {
        if (m_own) {
            try {
                m_db.exec(QStringLiteral("ROLLBACK"));
            } catch (const DatabaseError &) {
                // A failed statement may already have ended the transaction.
            }
            return;
        }
        if (!m_saved)
            return;
        try {
            m_db.exec(QStringLiteral("ROLLBACK TO velantor_row"));
            m_db.exec(QStringLiteral("RELEASE velantor_row"));
        } catch (const DatabaseError &) {
            // A failed statement may already have ended the caller's transaction.
        }
    }
    RowStep(const RowStep &) = delete;
    RowStep &operator=(const RowStep &) = delete;
    void done()
    {
        if (m_own) {
            m_db.exec(QStringLiteral("COMMIT"));
            m_own = false;
            return;
        }
        m_db.exec(QStringLiteral("RELEASE velantor_row"));
        m_saved = false;
    }

private:
    Database &m_db;
    bool m_own = false;
    bool m_saved = false;
};

// Two values read from the engine are the same stored value: both null, or
// of one type and equal (an integer 5 and a text "5" are two values).
bool sameStored(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.typeId() == b.typeId() && a == b;
}

// A value named in a message.
QString shownValue(const QVariant &v)
{
    return v.typeId() == QMetaType::QString ? QLatin1Char('"') + v.toString() + QLatin1Char('"') : v.toString();
}

} // namespace

RowChange::RowChange(Database &db, const QString &table, const QStringList &key, const QStringList &columns)
    : m_db(db), m_table(table), m_key(key), m_columns(columns)
{
}

void RowChange::setRow(const QVariantList &key, const QVariantList &values)
{
    m_hasRow = true;
    m_rowKey = key;
    m_row = values;
}

void RowChange::setGiven(const QVariantList &values, const QVector<bool> &given)
{
    m_given = values;
    m_set = given;
}

QString RowChange::keyWhere() const
{
    RowIdentity id;
    id.key = m_key;
    return id.keyWhere();
}

QString RowChange::tableInFile() const
{
    return QStringLiteral("%1 in %2").arg(m_table, QDir::toNativeSeparators(m_db.path()));
}

QString RowChange::refusalWords(const DatabaseError &e, Kind what) const
{
    const int code = e.engineCode();
    if (what != Kind::Delete && (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)) {
        // The rule that refused it: a unique index another row already
        // fills with these values. The values of an added row's columns
        // left to their defaults are not known here.
        const QSqlDatabase db = m_db.handle();
        const QVector<TableSchema::Column> columns = TableSchema::columns(db, m_db.path(), m_table);
        for (const TableSchema::UniqueIndex &index : TableSchema::uniqueIndexes(db, m_db.path(), m_table, columns)) {
            QStringList where, named;
            QVariantList values;
            for (int k = 0; k < index.columns.size(); ++k) {
                int i = 0;
                while (i < m_columns.size() && m_columns[i].compare(index.columns[k], Qt::CaseInsensitive) != 0)
                    ++i;
                if (i == m_columns.size() || (what == Kind::Add && !m_set[i]) || m_given[i].isNull())
                    break;
                where << index.key[k] + QStringLiteral(" IS ?");
                named << QStringLiteral("the %1 %2").arg(m_columns[i], shownValue(m_given[i]));
                values << m_given[i];
            }
            if (values.size() != index.columns.size())
                continue;
            QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(Database::quoteId(m_table),
                                                                          where.join(QStringLiteral(" AND ")));
            if (what == Kind::Edit && m_hasRow) {
                sql += QStringLiteral(" AND NOT (%1)").arg(keyWhere());
                values << m_rowKey;
            }
            if (!m_db.scalar(sql + QStringLiteral(" LIMIT 1"), values).isNull())
                return QStringLiteral("The table %1 already holds a row with %2, and it holds only one such row: "
                                      "nothing was changed.")
                    .arg(tableInFile(), named.join(QStringLiteral(" and ")));
        }
        return QStringLiteral("The table %1 already holds a row with the same values in the columns that must differ "
                              "from row to row: nothing was changed.")
            .arg(tableInFile());
    }
    if (what == Kind::Delete)
        return QStringLiteral("The table %1 does not allow this row to be deleted: one of its rules refused it, and "
                              "nothing was changed.")
            .arg(tableInFile());
    return QStringLiteral("The table %1 does not allow these values: one of its rules refused them, and nothing was "
                          "changed.")
        .arg(tableInFile());
}

void RowChange::requireUnchanged() const
{
    const QString read = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(Database::quoteId(m_table), keyWhere());
    QSqlQuery q = prepared(m_db.handle(), read, m_rowKey);
    bool same = step(q, read, m_db.path());
    const bool stored = same;
    if (same) {
        const QSqlRecord rec = q.record();
        same = rec.count() == m_columns.size();
        for (int i = 0; same && i < rec.count(); ++i)
            same = rec.fieldName(i).compare(m_columns[i], Qt::CaseInsensitive) == 0
                   && sameStored(q.value(i), m_row[i]);
    }
    q.finish();
    if (same)
        return;
    // Another window of this copy may have changed it as well as another
    // copy: the row is told as changed, by no one in particular.
    throw DatabaseError(DatabaseError::Cause::RowChanged,
                        QStringLiteral("The row of the table %1 was %2 since it was shown: nothing was changed. What "
                                       "is stored now is shown.")
                            .arg(tableInFile(), stored ? QStringLiteral("changed") : QStringLiteral("deleted")));
}

QVariantList RowChange::run(const QString &sql, const QVariantList &values, bool returnsKey, Kind what,
                            QVariantList *row)
{
    const QSqlDatabase db = m_db.handle();
    sqlite3 *engine = EngineCodes::handleOf(db.driver());
    if (!engine)
        throw DatabaseError(QStringLiteral("The database %1 is not open.").arg(QDir::toNativeSeparators(m_db.path())));
    RowStep change(m_db, engine);
    if (what != Kind::Add)
        requireUnchanged();
    const sqlite3_int64 before = sqlite3_total_changes64(engine);
    QVariantList key;
    int returned = 0;
    try {
        QSqlQuery q = prepared(db, sql, values);
        while (step(q, sql, m_db.path())) {
            ++returned;
            key.clear();
            for (int i = 0; returnsKey && i < m_key.size(); ++i)
                key << q.value(i);
        }
        q.finish();
    } catch (const DatabaseError &e) {
        if (what == Kind::Add && (e.engineCode() & 0xff) == SQLITE_FULL)
            throw DatabaseError::ofAdd(e, m_db, m_table);
        if ((e.engineCode() & 0xff) != SQLITE_CONSTRAINT)
            throw;
        throw DatabaseError(DatabaseError::Cause::Other, refusalWords(e, what) + QStringLiteral("\n\n") + e.text());
    }
    // The engine's own counts: the rows this statement changed, and all it
    // changed with its triggers.
    const sqlite3_int64 changed = sqlite3_changes64(engine);
    const sqlite3_int64 all = sqlite3_total_changes64(engine) - before;
    if (changed != 1 || all != 1 || (returnsKey && returned != 1)) {
        if (changed > 1 || all > 1)
            throw DatabaseError(DatabaseError::Cause::Other,
                                QStringLiteral("The change would have changed %1 rows of the database, not only the one "
                                               "row of the table %2 meant: nothing was changed.")
                                    .arg(qMax(changed, all))
                                    .arg(tableInFile()));
        if (what == Kind::Add)
            throw DatabaseError(DatabaseError::Cause::Other,
                                QStringLiteral("The table %1 did not store the new row: one of its rules left it out, "
                                               "and nothing was changed.")
                                    .arg(tableInFile()));
        const bool stored = !m_db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                                              .arg(Database::quoteId(m_table), keyWhere()),
                                          m_rowKey)
                                 .isNull();
        if (stored)
            throw DatabaseError(DatabaseError::Cause::Other,
                                QStringLiteral("The table %1 kept the row as it was: one of its rules left the %2 out, "
                                               "and nothing was changed.")
                                    .arg(tableInFile(), what == Kind::Delete ? QStringLiteral("deletion")
                                                                               : QStringLiteral("change")));
        throw DatabaseError(DatabaseError::Cause::Other,
                            QStringLiteral("The row is no longer stored in the table %1 (another program may have "
                                           "changed or deleted it): nothing was changed.")
                                .arg(tableInFile()));
    }
    if (row) {
        // The row as the engine stored it, read by the key it gave.
        const QString read = QStringLiteral("SELECT %1, * FROM %2 WHERE %3")
                                 .arg(m_key.join(QStringLiteral(", ")), Database::quoteId(m_table), keyWhere());
        QSqlQuery q = prepared(db, read, key);
        if (!step(q, read, m_db.path()))
            throw DatabaseError(DatabaseError::Cause::Other,
                                QStringLiteral("The row just stored in the table %1 cannot be found again by its "
                                               "key: nothing was changed.")
                                    .arg(tableInFile()));
        const QSqlRecord rec = q.record();
        const int first = int(m_key.size());
        // Each column by its name, the first of a name, looked up once: a
        // wide table is read in one pass.
        QHash<QString, int> at;
        for (int i = rec.count() - 1; i >= first; --i)
            at.insert(rec.fieldName(i).toCaseFolded(), i);
        row->clear();
        for (const QString &c : m_columns) {
            const int i = at.value(c.toCaseFolded(), -1);
            row->append(i >= 0 ? q.value(i) : QVariant());
        }
        q.finish();
    }
    change.done();
    return key;
}

// Declared with the error that the whole layer raises; it reads the table's
// row numbers, so it is made here, above the open file.
DatabaseError DatabaseError::ofAdd(const DatabaseError &e, Database &db, const QString &table)
{
    if ((e.engineCode() & 0xff) != SQLITE_FULL)
        return e;
    // Only a table that keeps its numbers (AUTOINCREMENT) runs out of them:
    // its next number is past the largest it ever gave. A table without
    // AUTOINCREMENT whose largest number is taken tries free numbers below,
    // and fails there only for the file or the disk being full.
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    bool usedUp = false;
    try {
        const Database::RowIdentity id = db.rowIdentity(table);
        sqlite3 *engine = db.engine();
        if (!id.rowNumber || id.rowNumberColumn.isEmpty() || !engine)
            return e;
        int keeps = 0;
        const EngineBusyWait::Call call;
        if (sqlite3_table_column_metadata(engine, "main", table.toUtf8().constData(),
                                          id.rowNumberColumn.toUtf8().constData(), nullptr, nullptr, nullptr, nullptr,
                                          &keeps)
                != SQLITE_OK
            || !keeps)
            return e;
        const QVariant last = db.scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(id.key.front(), Database::quoteId(table)));
        usedUp = !last.isNull() && last.toLongLong() == largest;
        if (!usedUp
            && !db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")).isNull())
            usedUp = !db.scalar(QStringLiteral("SELECT 1 FROM sqlite_sequence WHERE name = ? COLLATE NOCASE AND seq >= ?"),
                                {table, largest})
                          .isNull();
    } catch (const DatabaseError &) {
        return e;
    }
    if (!usedUp)
        return e;
    // The engine's own words for it speak of a full disk: not given.
    return DatabaseError(Cause::RowNumbersUsedUp,
                         QStringLiteral("The table %1 in %2 has used up its row numbers: the last one, %3, is the "
                                        "largest the database engine gives, so no row can be added to it. Its rows "
                                        "can still be read, changed and deleted.")
                             .arg(table, QDir::toNativeSeparators(db.path()))
                             .arg(largest));
}
