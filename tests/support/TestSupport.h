#pragma once
#include "platform/Database.h"
#include "support/FromTheLoop.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace TestSupport {

// The build's program folder (the shipped databases live below it).
QString programDir();

// A fresh user folder for one test, set as the program's user folder while
// the object lives.
class UserDir {
public:
    UserDir();
    ~UserDir();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// The process under a German locale while the object lives: the C library's
// numbers (printf, strtod) and Qt's default locale write "2,5". ok() is false
// when the system has no such locale.
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale &) = delete;
    CommaLocale &operator=(const CommaLocale &) = delete;
    bool ok() const { return m_ok; }

private:
    QByteArray m_previous;
    QLocale m_previousDefault;
    bool m_ok = false;
};

// A file's bytes, or "<missing>" when it cannot be read.
QByteArray contents(const QString &path);
// Writes `bytes` as the whole file, failing the test when it cannot.
void put(const QString &path, const QByteArray &bytes);

// Writable copies of the shipped databases and of the list of their
// digests (EPHE/SHIPPED.SHA256) from the build's program folder into the
// program folder `dir`.
void copyShippedDatabases(const QString &dir);
// Writes the digest list of the program folder `dir` anew, for the files
// its list names as they are now, as the build writes it: for a test that
// ships databases of its own.
void writeShippedDigests(const QString &dir);

// A temporary SQLite file built from SQL text.
DatabasePtr makeDatabase(const QTemporaryDir &dir, const QString &name, const QString &sql);

// A writable copy of the shipped records database in `dir`, opened; empty
// when the copy could not be made.
DatabasePtr copyOfShippedRecords(const QTemporaryDir &dir);

} // namespace TestSupport

namespace TestSupport {

// Lock calls shaped as flock(2), for platform/FileLock.h.
// As NFS and the network file systems that emulate flock with byte-range
// locks: an exclusive lock only on a descriptor open for writing (EBADF on
// a read-only one).
int networkLock(int fd, int operation);
// As a file system that gives no lock at all.
int noLock(int fd, int operation);
// Removes the part file it is asked to lock, as another write's clean-up
// would at the wrong moment, every time: no part file can be made.
int partRemovingLock(int fd, int operation);

// A lock call put in for the life of the object (null: the system's own).
class ScopedLockCall {
public:
    explicit ScopedLockCall(int (*call)(int, int));
    ~ScopedLockCall();
    ScopedLockCall(const ScopedLockCall &) = delete;
    ScopedLockCall &operator=(const ScopedLockCall &) = delete;
};

// Every row `sql` reads as the texts of its columns joined by "|" (NULL
// as "NULL"), sorted: two of them compare a whole table.
QStringList sortedRows(Database &db, const QString &sql);

// The rows one change took away and the rows it brought, as sortedRows
// gives them.
struct RowsChanged {
    QStringList gone;
    QStringList came;
};
RowsChanged rowsChanged(const QStringList &before, const QStringList &after);

} // namespace TestSupport

namespace TestSupport {

// This copy held up before each file it writes in `folder` is put in
// place, while another copy took the folder over: this copy's marker moved
// away, the other's made, and the time past the stop gone by (the watch
// is short while the object lives). Nothing of the write may land.
class TakenOverInTheWrite {
public:
    explicit TakenOverInTheWrite(const QString &folder);
    ~TakenOverInTheWrite();
    TakenOverInTheWrite(const TakenOverInTheWrite &) = delete;
    TakenOverInTheWrite &operator=(const TakenOverInTheWrite &) = delete;
    // How many writes were held up so.
    int heldUp() const;
    // The other copy done with the folder: its marker gone.
    void otherCopyDone();

private:
    QString m_folder;
};

} // namespace TestSupport
