#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QHash>
#include <QVariant>
#include <QVector>

#include "platform/Errors.h"

#include <functional>
#include <memory>

class QSqlError;
class Database;
struct sqlite3;

// A failure of the database layer (missing file, bad SQL, no current row).
// A failure of the engine is told in the user's words first (the disk is
// full, another program holds the database, the folder is read-only), the
// technical text after. The words name a cause only where the engine's
// result code or the system's error number of the call that failed says
// so; the system's own words for the number are given with them.
class DatabaseError : public VelantorError {
public:
    // ReadOnly: no permission or a read-only disk; CannotOpen: a file or
    // folder missing, or a file that could not be opened for no reason the
    // system gave; DiskError: the disk failed a read or write (EIO and any
    // other number that is not one of the causes above). RowChanged: the
    // row a set showed was changed or deleted since it was read (by another
    // window or another copy), and nothing was changed; RowNumbersUsedUp: a
    // table that keeps its row numbers (AUTOINCREMENT) gave the engine's
    // largest, so no row can be added to it.
    enum class Cause { Other, DiskFull, Busy, ReadOnly, CannotOpen, Damaged, DiskError, RowChanged, RowNumbersUsedUp };

    // A text of our own: its words are never read for a cause.
    explicit DatabaseError(const QString &text);
    // A failure of the engine on the database file `file` (may be empty):
    // `engineCode` the engine's (extended) result code of the call that
    // failed, `systemErrno` the system's error number where that call
    // failed on the disk (0 otherwise); `reading` when the failed work only
    // read the file.
    DatabaseError(int engineCode, int systemErrno, const QSqlError &error, const QString &file,
                  const QString &technical, bool reading = false);
    // The failure of `query`, run apart from the database layer on the
    // database file `file`, with the engine's numbers for it.
    static DatabaseError ofQuery(const QSqlQuery &query, const QString &file, const QString &sql);
    // A text already in the user's words, taken as it is, with the
    // system's error number of the call that failed where there was one.
    DatabaseError(Cause cause, const QString &text, int systemErrno = 0)
        : VelantorError(text), m_cause(cause), m_systemErrno(systemErrno)
    {
    }

    Cause cause() const { return m_cause; }
    // The engine's own short words for what went wrong ("no such column:
    // x"), without the statement; empty when the error is not the engine's.
    QString engineText() const { return m_engineText; }
    // The engine's extended result code of the call that failed; 0 when the
    // error is not the engine's.
    int engineCode() const { return m_engineCode; }
    // The system's error number of the call that failed on the disk; 0 when
    // there was none (or the failure was not the disk's).
    int systemErrno() const { return m_systemErrno; }
    // True when the folder's turn was refused or lost (another copy holds
    // the folder, no lock can be made there, or this copy was held up past
    // its hold): the file was neither read nor changed.
    bool turnRefused() const { return m_turnRefused; }

    // The cause of an SQLite result code (primary or extended), with the
    // system's error number where the engine failed on the disk: a file
    // that cannot be opened or a disk that fails is told by the number
    // (full, read-only, missing, or else a disk error), never guessed.
    static Cause causeOf(int sqliteCode, int systemErrno = 0);
    // The cause of a system error number of a call on a file outside the
    // engine; Other for 0.
    static Cause causeOfErrno(int systemErrno);
    // The user's words for a cause, naming `file` when there is one; empty
    // for Other. A failure while only reading is told as one: no word of a
    // change or of a read-only folder. `systemErrno`, the number of the call
    // that failed, is given in the system's words; a failure of the disk
    // without one is told as having no reason.
    static QString userWords(Cause cause, const QString &file = QString(), bool reading = false,
                             int systemErrno = 0);
    // The failure `e` of an add to `table` told as its row numbers used up
    // (cause RowNumbersUsedUp, naming the table and file) where the engine
    // said full and the table keeps its numbers (AUTOINCREMENT) and has
    // given the engine's largest; else `e` as it came, a full file or disk.
    // The engine gives one code for both.
    static DatabaseError ofAdd(const DatabaseError &e, Database &db, const QString &table);

private:
    DatabaseError(Cause cause, const QString &file, const QString &technical, bool reading, int systemErrno);
    static DatabaseError ofEngine(int engineCode, int systemErrno, const QString &file, const QString &technical,
                                  bool reading);
    Cause m_cause = Cause::Other;
    QString m_engineText;
    int m_engineCode = 0;
    int m_systemErrno = 0;
    bool m_turnRefused = false;
};

// One open SQLite file under its own connection name; closed when dropped.
class Database {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens an existing file; a missing file raises DatabaseError.
    // `beforeFirstRead`, when given, runs on the open connection before the
    // engine reads anything of the file (to set its limits).
    static std::shared_ptr<Database> open(const QString &path, Mode mode = Mode::ReadWrite,
                                          const std::function<void(Database &)> &beforeFirstRead = {});
    // Opens a data file of the program's own, as open does, and reads every
    // page of it (requireIntact): a file damaged anywhere, its first page
    // too, raises DatabaseError with cause Damaged in the user's words,
    // naming the file, with `advice` after them, never the engine's words.
    static std::shared_ptr<Database> openIntact(const QString &path, Mode mode, const QString &advice);
    // Opens or creates a file (exchange files, tests).
    static std::shared_ptr<Database> create(const QString &path);

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString path() const { return m_path; }
    bool readOnly() const { return m_mode == Mode::ReadOnly; }
    QSqlDatabase handle() const;
    // The engine's own handle of the connection (for its counts and limits).
    sqlite3 *engine() const;

    // Runs a statement with bound values; raises DatabaseError on failure.
    void exec(const QString &sql, const QVariantList &values = {});
    // The first column of the first row, or a null variant when there is no
    // row. A read that fails raises DatabaseError.
    QVariant scalar(const QString &sql, const QVariantList &values = {});

    // Reads every page of the file (SQLite's quick_check): a file with pages
    // overwritten or cut short, which opens and lists its tables as any
    // other, raises DatabaseError with cause Damaged in the user's words,
    // naming the file, with `advice` on a line of its own after them. A
    // failure of another cause (another program's lock, the disk) is
    // raised as it came.
    void requireIntact(const QString &advice = QString());

    bool hasTable(const QString &name) const;  // table or view, without case

    // What names one row of a table, as the engine itself tells rows apart.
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
    };
    // Read once per table while the schema stays as it is.
    RowIdentity rowIdentity(const QString &table) const;
    // The key's expressions (rowIdentity().key).
    QStringList rowKey(const QString &table) const;
    // The order the rows of `table` were stored in, for ORDER BY: by the
    // engine's row number, or by the key that a table WITHOUT ROWID keeps
    // its rows in, else by the key that names each row; empty for a view
    // and for a table whose rows no key names.
    QString storedOrder(const QString &table) const;
    // Why rows cannot be added to and changed in `table` by a program that
    // writes only the columns `filled`: no row can be named, or a column
    // needs a value of every new row (a key of a table WITHOUT ROWID, a
    // column NOT NULL without a default) and is not among them. Empty when
    // they can.
    QString changeProblem(const QString &table, const QStringList &filled) const;
    QStringList columns(const QString &table) const; // as declared

    // Quotes an identifier for SQL ("Person" -> "\"Person\"").
    static QString quoteId(const QString &name);
    // Escapes % and _ (and the escape itself) for LIKE ... ESCAPE '\'.
    static QString escapeLike(const QString &text);

private:
    Database(QString path, Mode mode, QString connection);
    // The schema's version now; the identities read before are dropped when it moved.
    void followSchema() const;
    QString m_path;
    Mode m_mode;
    QString m_connection;
    mutable std::unique_ptr<QSqlQuery> m_schemaVersion;
    mutable qint64 m_identitiesOf = -1;
    mutable QHash<QString, RowIdentity> m_identities;
};

using DatabasePtr = std::shared_ptr<Database>;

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

// A transaction on one database that is rolled back unless committed, so a
// change of many rows is stored whole or not at all.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    // Raises DatabaseError when the changes cannot be stored; they are then undone.
    void commit();

private:
    Database &m_db;
    bool m_open = true;
};

// An updatable set of rows, read whole when opened, that keeps each row's
// identity (Database::RowIdentity) so edits and deletes reach the right row.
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
    RecordSet(DatabasePtr db, QString table, Database::RowIdentity identity);
    static RecordSet open(DatabasePtr db, const QString &table, const QString &where, const QVariantList &values,
                          const QString &orderBy);
    void load();
    // Raises RowChanged unless the current row is stored under its key
    // holding every value the set read.
    void requireUnchanged() const;
    int columnIndex(const QString &column) const;
    void requireCurrent() const;
    void requireKey() const;
    enum class Change { Edit, Add, Delete };
    // "k1 IS ? AND k2 IS ?" over the key's expressions.
    QString keyWhere() const;
    // Runs the change `sql` (an INSERT, UPDATE or DELETE of one row, with
    // RETURNING the key where `returnsKey`) as one step of its own; an edit
    // or a delete first finds the row as the set read it. Done
    // only when the engine says it changed exactly one row; then `row`
    // (when given) holds that row as stored and the result its key.
    // Anything else is undone and raised as a DatabaseError in the user's
    // words.
    QVariantList changeOneRow(const QString &sql, const QVariantList &values, bool returnsKey, Change what,
                              QVariantList *row);
    // changeOneRow of the current row: a row changed meanwhile is told and
    // the set reads its rows again.
    QVariantList changeShownRow(const QString &sql, const QVariantList &values, bool returnsKey, Change what,
                                QVariantList *row);
    // The user's words for a change the table's rules refused.
    QString refusalWords(const DatabaseError &e, Change what) const;
    // The table's name and file, for messages.
    QString tableInFile() const;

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
