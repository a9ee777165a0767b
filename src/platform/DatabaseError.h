#pragma once
// The one error of the database layer, told in the user's words by its cause.
#include "platform/Errors.h"

#include <QString>

class QSqlError;
class QSqlQuery;
class Database;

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
    // The failure of `query`, running `sql` on the database file `file`,
    // with the engine's numbers for it: told as a read where the statement
    // only reads.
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
    // The engine gives one code for both. Made with the change of a row
    // (RowChange.cpp), which stands above the open file.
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
