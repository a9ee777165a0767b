#include "platform/Database.h"

#include "platform/Folders.h"
#include "platform/LocklessVfs.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>
#include <fcntl.h>
#include <sqlite3.h>
#include <vector>

namespace {

QString nextConnectionName()
{
    static std::atomic<int> n{0};
    return QStringLiteral("velantor-db-%1").arg(++n);
}

// A statement that only reads: the user is told of a read, not of a change.
bool onlyReads(const QString &sql)
{
    const QString s = sql.trimmed();
    return s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
           || s.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive);
}

// The engine's numbers for the last call that failed on `db`: its extended
// result code and, where the engine failed on the disk, the system's error
// number. Read from the connection itself, never from a message.
struct EngineCodes {
    int code = 0;
    int systemErrno = 0;
    // The engine said its disk was full where a write took nothing and
    // gave no number: its words are not kept.
    bool notFull = false;
};

// The engine tries a file it cannot open for writing once more read-only:
// a journal it could not make (on a failing disk, or one without a free
// inode) then fails again as missing (ENOENT), and a database goes on
// read-only, so that the first try's error number is lost. The number of
// the open that failed is kept here, per thread, from the engine's own
// calls to open: that of the open for writing where the read-only try came
// right after it. An open that works (other than that try) clears it.
thread_local int openErrno = 0;
thread_local bool lastOpenFailedForWriting = false;
using OpenCall = int (*)(const char *, int, int);
std::atomic<OpenCall> systemOpen{nullptr};
std::atomic<bool> opensWatched{false};

int recordingOpen(const char *path, int flags, int mode)
{
    const int fd = systemOpen.load()(path, flags, mode);
    const int err = errno;
    // An open cut short by a signal is tried again at once.
    if (fd < 0 && err == EINTR)
        return fd;
    const bool writing = (flags & (O_CREAT | O_WRONLY | O_RDWR)) != 0;
    const bool readOnlyTry = !writing && lastOpenFailedForWriting;
    lastOpenFailedForWriting = fd < 0 && writing;
    if (!readOnlyTry)
        openErrno = fd < 0 ? err : 0;
    errno = err;
    return fd;
}

// A write of the engine that failed since the last look, on this thread:
// the engine answers SQLITE_FULL both for a full disk and for a write that
// took nothing and gave no number, and keeps the number of neither.
thread_local bool writeFailed = false;
thread_local int writeErrno = 0;
using WriteCall = ssize_t (*)(int, const void *, size_t);
using PwriteCall = ssize_t (*)(int, const void *, size_t, off_t);
std::atomic<WriteCall> systemWrite{nullptr};
std::atomic<PwriteCall> systemPwrite{nullptr};
std::atomic<PwriteCall> systemPwrite64{nullptr};

// The first failure counts: what the engine writes after it (undoing the
// change) is not what it failed on.
ssize_t wrote(ssize_t n, size_t size)
{
    const int err = errno;
    if (size > 0 && n <= 0 && !(n < 0 && err == EINTR) && !writeFailed) {
        writeFailed = true;
        writeErrno = n < 0 ? err : 0;
    }
    errno = err;
    return n;
}

ssize_t recordingWrite(int fd, const void *data, size_t size)
{
    errno = 0;
    return wrote(systemWrite.load()(fd, data, size), size);
}

ssize_t recordingPwrite(int fd, const void *data, size_t size, off_t at)
{
    errno = 0;
    return wrote(systemPwrite.load()(fd, data, size, at), size);
}

ssize_t recordingPwrite64(int fd, const void *data, size_t size, off_t at)
{
    errno = 0;
    return wrote(systemPwrite64.load()(fd, data, size, at), size);
}

// Puts `ours` in place of the engine's call `name`, calling through to
// what stood there, unless ours is there already.
template <typename Call>
bool watchCall(sqlite3_vfs *vfs, const char *name, std::atomic<Call> &through, Call ours)
{
    const auto now = reinterpret_cast<Call>(vfs->xGetSystemCall(vfs, name));
    if (!now)
        return false;
    if (now == ours)
        return true;
    through = now;
    return vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(ours)) == SQLITE_OK;
}

// The engine's calls to open and to write go through ours. Looked at on
// each connection: a call put in after ours (a test's faulty disk) is
// called through, ours staying first.
void watchCreates()
{
    static std::mutex lock;
    const std::lock_guard<std::mutex> held(lock);
    sqlite3_vfs *vfs = sqlite3_vfs_find("unix");
    if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall)
        return;
    watchCall<WriteCall>(vfs, "write", systemWrite, &recordingWrite);
    watchCall<PwriteCall>(vfs, "pwrite", systemPwrite, &recordingPwrite);
    watchCall<PwriteCall>(vfs, "pwrite64", systemPwrite64, &recordingPwrite64);
    const auto now = reinterpret_cast<OpenCall>(vfs->xGetSystemCall(vfs, "open"));
    if (!now || now == &recordingOpen)
        return;
    systemOpen = now;
    if (vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&recordingOpen)) == SQLITE_OK)
        opensWatched = true;
}

// Forgets the write failures seen so far on this thread.
void forgetWrites()
{
    writeFailed = false;
    writeErrno = 0;
}

// The error number of the last open that failed on this thread, once.
int takeCreateErrno()
{
    const int err = openErrno;
    openErrno = 0;
    lastOpenFailedForWriting = false;
    return err;
}

sqlite3 *sqliteHandle(const QSqlDriver *driver)
{
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

EngineCodes engineCodes(const QSqlDriver *driver)
{
    EngineCodes out;
    const int opened = takeCreateErrno();
    sqlite3 *h = sqliteHandle(driver);
    if (!h)
        return out;
    out.code = sqlite3_extended_errcode(h);
    // The engine keeps the number of its last failure on the disk, so it
    // belongs to this failure only when this one is of the disk. A file
    // that could not be opened has the number of the open that failed, as
    // kept above; none when every open worked. So has a journal the engine
    // could not make in a folder that does not allow it.
    const int primary = out.code & 0xff;
    // A full disk is told by its number; a write that took nothing and gave
    // none is a write that failed for no reason given, never a full disk.
    // With no failed write seen, the engine's own limit was reached.
    if (primary == SQLITE_FULL && writeFailed) {
        if (writeErrno == 0) {
            out.code = SQLITE_IOERR_WRITE;
            out.notFull = true;
        }
        out.systemErrno = writeErrno;
        forgetWrites();
        return out;
    }
    forgetWrites();
    const bool ofAnOpen = primary == SQLITE_CANTOPEN || out.code == SQLITE_READONLY_DIRECTORY;
    if (primary == SQLITE_IOERR || (primary == SQLITE_CANTOPEN && !opensWatched))
        out.systemErrno = sqlite3_system_errno(h);
    else if (ofAnOpen && opensWatched)
        out.systemErrno = opened;
    return out;
}

// The file a connection works on: the path, also where it was opened by
// a URI.
QString fileOf(const QSqlDatabase &db)
{
    const QString name = db.databaseName();
    if (!name.startsWith(QLatin1String("file:")))
        return name;
    return QUrl::fromPercentEncoding(name.mid(5).section(QLatin1Char('?'), 0, 0).toUtf8());
}

DatabaseError failure(const QString &file, const QSqlQuery &q, const QString &sql)
{
    const QSqlError error = q.lastError();
    const EngineCodes codes = engineCodes(q.driver());
    const QString said = codes.notFull ? QString::fromUtf8(sqlite3_errstr(codes.code)) + QLatin1Char(' ')
                                             + error.driverText()
                                       : error.text();
    return DatabaseError(codes.code, codes.systemErrno, error, file, QStringLiteral("%1: %2").arg(sql, said),
                         onlyReads(sql));
}

QSqlQuery prepared(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    forgetWrites();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw failure(fileOf(db), q, sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throw failure(fileOf(db), q, sql);
    return q;
}

// QSqlQuery::next() answers false both at the end and when a step fails;
// only the error tells them apart.
bool step(QSqlQuery &q, const QString &sql, const QString &file)
{
    if (q.next())
        return true;
    if (q.lastError().isValid())
        throw failure(file, q, sql);
    return false;
}

QVariant firstValue(const QSqlDatabase &db, const QString &file, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = prepared(db, sql, values);
    return step(q, sql, file) ? q.value(0) : QVariant();
}

QString explained(DatabaseError::Cause cause, const QString &file, const QString &technical, bool reading,
                  int systemErrno)
{
    const QString words = DatabaseError::userWords(cause, file, reading, systemErrno);
    // A text that was explained once (caught and raised again) is not explained twice.
    if (words.isEmpty() || technical.startsWith(words))
        return technical;
    return words + QStringLiteral("\n\n") + technical;
}

// The damage of a file in the user's words, naming it, with what to do.
DatabaseError damaged(const QString &path, const QString &advice)
{
    QString text = DatabaseError::userWords(DatabaseError::Cause::Damaged, path);
    if (!advice.isEmpty())
        text += QLatin1Char('\n') + advice;
    return DatabaseError(DatabaseError::Cause::Damaged, text);
}

} // namespace

// ------------------------------------------------------------ DatabaseError

DatabaseError DatabaseError::ofQuery(const QSqlQuery &query, const QString &file, const QString &sql)
{
    return failure(file, query, sql);
}

DatabaseError::DatabaseError(const QString &text) : DatabaseError(Cause::Other, QString(), text, false, 0) {}

// A failure of the engine told by its cause, or, where it came of the
// folder's turn (refused, or lost while this copy was held up), in the
// file layer's words: who holds the folder, why no lock could be made there
// (a read told as a read), or why the change was not saved.
DatabaseError DatabaseError::ofEngine(int engineCode, int systemErrno, const QString &file, const QString &technical,
                                      bool reading)
{
    const int primary = engineCode & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_IOERR) {
        const LocklessVfs::Refusal refused = LocklessVfs::takeRefusal();
        if (!refused.isEmpty()) {
            const DatabaseError::Cause cause = refused.systemErrno != 0
                                                   ? DatabaseError::causeOfErrno(refused.systemErrno)
                                                   : DatabaseError::Cause::Busy;
            DatabaseError e(cause, (reading ? refused.read : refused.change) + QStringLiteral("\n\n") + technical,
                            refused.systemErrno);
            e.m_turnRefused = true;
            return e;
        }
    }
    return DatabaseError(DatabaseError::causeOf(engineCode, systemErrno), file, technical, reading, systemErrno);
}

DatabaseError::DatabaseError(int engineCode, int systemErrno, const QSqlError &error, const QString &file,
                             const QString &technical, bool reading)
    : DatabaseError(ofEngine(engineCode, systemErrno, file, technical, reading))
{
    m_engineText = error.databaseText();
    m_engineCode = engineCode;
}

DatabaseError::DatabaseError(Cause cause, const QString &file, const QString &technical, bool reading,
                             int systemErrno)
    : VelantorError(explained(cause, file, technical, reading, systemErrno)), m_cause(cause),
      m_systemErrno(systemErrno)
{
}

namespace {

bool fullDisk(int err) { return err == ENOSPC || err == EDQUOT; }
bool noPermission(int err) { return err == EACCES || err == EPERM; }
bool readOnlyDisk(int err) { return err == EROFS || noPermission(err); }
bool missing(int err) { return err == ENOENT || err == ENOTDIR; }

} // namespace

DatabaseError::Cause DatabaseError::causeOf(int sqliteCode, int systemErrno)
{
    // A file that cannot be opened or a disk that fails is told by what the
    // system said: full, not to be written, missing, or a failing disk. A
    // file that could not be opened with no number given is not guessed at.
    const int primary = sqliteCode & 0xff;
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) {
        if (fullDisk(systemErrno))
            return Cause::DiskFull;
        if (readOnlyDisk(systemErrno))
            return Cause::ReadOnly;
        if (primary == SQLITE_CANTOPEN && (systemErrno == 0 || missing(systemErrno)))
            return Cause::CannotOpen;
        return Cause::DiskError;
    }
    // The primary code is the low byte of an extended one.
    switch (primary) {
    case SQLITE_PERM:
    case SQLITE_READONLY:
        return Cause::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Cause::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Cause::Damaged;
    // A write the disk refused as full (ENOSPC, or no number where the
    // engine's write was not seen) or the database's own limit of pages.
    // A write that took nothing without a number comes as a failed write.
    case SQLITE_FULL:
        if (systemErrno != 0 && !fullDisk(systemErrno))
            return readOnlyDisk(systemErrno) ? Cause::ReadOnly : Cause::DiskError;
        return Cause::DiskFull;
    default:
        return Cause::Other;
    }
}

DatabaseError::Cause DatabaseError::causeOfErrno(int systemErrno)
{
    if (systemErrno == 0)
        return Cause::Other;
    if (fullDisk(systemErrno))
        return Cause::DiskFull;
    if (readOnlyDisk(systemErrno))
        return Cause::ReadOnly;
    if (missing(systemErrno))
        return Cause::CannotOpen;
    return Cause::DiskError;
}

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

QString DatabaseError::userWords(Cause cause, const QString &file, bool reading, int systemErrno)
{
    const QString what = file.isEmpty() || file == QLatin1String(":memory:")
                             ? QStringLiteral("the database")
                             : QStringLiteral("the database %1").arg(QDir::toNativeSeparators(file));
    // The system's own words for its number, after what the user is told.
    const QString system = systemErrno != 0
                               ? QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(systemErrno)))
                               : QString();
    const QString noReason = QStringLiteral("; the system gave no reason");
    QString words;
    if (reading) {
        switch (cause) {
        case Cause::Busy:
            words = QStringLiteral("Another program holds the database: %1 cannot be read now. "
                                   "Please close the other program, or wait a moment, and try again.");
            return words.arg(what);
        case Cause::ReadOnly:
            // No permission to read is not an unfinished change.
            if (noPermission(systemErrno))
                return QStringLiteral("The file or its folder does not allow it: %1 cannot be read%2.")
                    .arg(what, system);
            words = QStringLiteral("An unfinished change must be completed before %1 can be read, "
                                   "and the file or its folder does not allow writing%2.");
            return words.arg(what, system);
        case Cause::CannotOpen:
            if (systemErrno == 0)
                return QStringLiteral("The file cannot be opened: %1 cannot be read%2.").arg(what, noReason);
            words = QStringLiteral("The file cannot be opened: %1 is missing or cannot be read%2.");
            return words.arg(what, system);
        case Cause::DiskError:
            words = QStringLiteral("The disk could not be read: %1 cannot be used%2.");
            return words.arg(what, systemErrno != 0 ? system : noReason);
        default:
            break;
        }
    }
    switch (cause) {
    case Cause::DiskFull:
        words = QStringLiteral("The disk is full: the change to %1 could not be stored%2. "
                               "Please make room on the disk and try again.");
        return words.arg(what, system);
    case Cause::Busy:
        words = QStringLiteral("Another program holds the database: %1 cannot be changed now. "
                               "Please close the other program, or wait a moment, and try again.");
        break;
    case Cause::ReadOnly:
        words = QStringLiteral("The folder or the file is read-only: %1 cannot be changed%2. "
                               "Please allow writing to it and try again.");
        return words.arg(what, system);
    case Cause::CannotOpen:
        if (systemErrno == 0)
            return QStringLiteral("The file cannot be opened or made: %1 cannot be opened or changed%2.")
                .arg(what, noReason);
        words = QStringLiteral("The folder is read-only or missing: %1 cannot be opened or changed%2.");
        return words.arg(what, system);
    case Cause::Damaged:
        words = QStringLiteral("The file is damaged: %1 cannot be used.");
        break;
    case Cause::DiskError:
        words = QStringLiteral("The disk could not be read or written: %1 was left as it was%2.");
        return words.arg(what, systemErrno != 0 ? system : noReason);
    case Cause::RowChanged:
        words = QStringLiteral("A row of %1 was changed since it was shown: nothing was changed. What is stored "
                               "now is shown.");
        break;
    case Cause::RowNumbersUsedUp:
        words = QStringLiteral("A table of %1 has used up its row numbers: no row can be added to it.");
        break;
    case Cause::Other:
        return QString();
    }
    return words.arg(what);
}


namespace {

// Whether the file system under `path` gives the engine the locks it takes
// on a database, asked of the engine's own file layer with the shared lock
// every read begins with. A file system that has none answers ENOLCK or
// EOPNOTSUPP (some network and container homes); a lock another program
// holds, or any other answer, counts as locks given. The engine shares one
// record of the locks per file within the process, so this look never
// drops a lock another connection holds.
bool fileSystemLocks(const QString &path, bool create)
{
    sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    if (!vfs)
        return true;
    // A file name as the engine hands it over, with room for the empty
    // parameter list that ends it.
    QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    name.append(4, '\0');
    std::vector<sqlite3_int64> room(size_t(vfs->szOsFile) / sizeof(sqlite3_int64) + 1, 0);
    auto *file = reinterpret_cast<sqlite3_file *>(room.data());
    const int flags = SQLITE_OPEN_MAIN_DB
                      | (create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY);
    int outFlags = 0;
    const int opened = vfs->xOpen(vfs, name.constData(), file, flags, &outFlags);
    bool locks = true;
    if (file->pMethods) {
        if (opened == SQLITE_OK) {
            errno = 0;
            if (file->pMethods->xLock(file, SQLITE_LOCK_SHARED) == SQLITE_OK) {
                file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
            } else {
                // The number the lock call left, as the thread has it and
                // as the file layer tells it.
                const int left = errno;
                const int told = vfs->xGetLastError ? vfs->xGetLastError(vfs, 0, nullptr) : 0;
                auto none = [](int e) { return e == ENOLCK || e == EOPNOTSUPP || e == ENOSYS; };
                locks = !none(left) && !none(told);
            }
        }
        file->pMethods->xClose(file);
    }
    return locks;
}

// True when `path` is in the user folder or below it.
bool inUserFolder(const QString &path)
{
    const QString folder = QFileInfo(Folders::userDir()).canonicalFilePath();
    const QString dir = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return !folder.isEmpty() && !dir.isEmpty()
           && (dir == folder || dir.startsWith(folder + QLatin1Char('/')));
}

// A file whose header says it keeps a log beside it (WAL): the engine
// holds its first lock on such a file for as long as a connection is open,
// so no turn could end; copies without locks cannot open it at all, so the
// engine's own locks keep every copy that can apart.
bool inWalMode(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(20);
    return head.size() == 20 && head.startsWith("SQLite format 3") && head[18] == 2 && head[19] == 2;
}

QString throughLayer(const QString &path, const char *layer)
{
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/"))
           + QStringLiteral("?vfs=") + QString::fromLatin1(layer);
}

// The name the engine opens `path` by: where the file system gives no
// locks, a URI that opens it through our layer whose every transaction
// holds the lock of the file's folder (platform/LocklessVfs.h). Where it
// gives locks, a database of the user folder takes that turn too, over
// the engine's own locks, as other copies may reach the folder through a
// mount without locks; any other database (the program's own data, read
// by the searches) is opened as it is.
QString engineName(const QString &path, bool create)
{
    if (!fileSystemLocks(path, create)) {
        const char *layer = LocklessVfs::name();
        return throughLayer(path, layer ? layer : "unix-none");
    }
    if (!inUserFolder(path) || inWalMode(path))
        return path;
    const char *layer = LocklessVfs::turnName();
    return layer ? throughLayer(path, layer) : path;
}

// The engine's wait for another program's lock on a file reached through
// our layers, bounded as the wait for the folder's turn; none where the
// turn itself was refused (it waited already) or the lock is held by
// another connection of this program (it would never be let go).
int waitForAnotherProgram(void *, int tries)
{
    thread_local std::chrono::steady_clock::time_point since;
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0)
        since = now;
    if (!LocklessVfs::busyFromAnotherProgram() || now - since >= std::chrono::milliseconds(LocklessVfs::waitMs()))
        return 0;
    sqlite3_sleep(10);
    return 1;
}

// Opens a connection to `path` under a new name; raises DatabaseError with
// the engine's result code when it cannot be opened.
QString connect(const QString &path, bool readOnly, bool create)
{
    watchCreates();
    takeCreateErrno();
    forgetWrites();
    const QString name = nextConnectionName();
    const QString engine = engineName(path, create && !QFileInfo::exists(path));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(engine);
    QStringList options;
    if (engine != path) {
        // The layer waits for the folder itself, for a bounded time, and
        // says who holds it; the engine's retries would wait that long
        // again. Another program's lock within the turn is waited for below.
        options << QStringLiteral("QSQLITE_OPEN_URI") << QStringLiteral("QSQLITE_BUSY_TIMEOUT=0");
    }
    if (readOnly)
        options << QStringLiteral("QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options.join(QLatin1Char(';')));
    if (!db.open()) {
        const QSqlError err = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        // The connection is gone with its failure; the open's own result code remains.
        const int code = err.nativeErrorCode().toInt();
        const int created = takeCreateErrno();
        throw DatabaseError(code, (code & 0xff) == SQLITE_CANTOPEN ? created : 0, err, path,
                            QStringLiteral("Cannot %1 %2: %3")
                                .arg(create ? QStringLiteral("create") : QStringLiteral("open"), path, err.text()),
                            readOnly);
    }
    if (engine != path)
        if (sqlite3 *h = sqliteHandle(db.driver()))
            sqlite3_busy_handler(h, waitForAnotherProgram, nullptr);
    return name;
}

} // namespace

namespace {

// A file the engine could not open for writing it opens read-only, and
// every change is then refused as read-only. That holds where the system
// said so (no permission, a read-only disk); a file that could not be
// opened for writing for another reason (a failing disk) is refused now, by
// that reason.
void refuseReadOnlyFallback(Database &db)
{
    const int err = takeCreateErrno();
    if (db.readOnly() || err == 0)
        return;
    sqlite3 *h = sqliteHandle(db.handle().driver());
    if (!h || sqlite3_db_readonly(h, "main") != 1)
        return;
    const DatabaseError::Cause cause = DatabaseError::causeOf(SQLITE_CANTOPEN, err);
    if (cause == DatabaseError::Cause::ReadOnly)
        return;
    throw DatabaseError(SQLITE_CANTOPEN, err, QSqlError(), db.path(),
                        QStringLiteral("Cannot open %1 for writing: %2")
                            .arg(db.path(), QString::fromLocal8Bit(std::strerror(err))));
}

} // namespace

Database::Database(QString path, Mode mode, QString connection)
    : m_path(std::move(path)), m_mode(mode), m_connection(std::move(connection))
{
}

std::shared_ptr<Database> Database::open(const QString &path, Mode mode,
                                         const std::function<void(Database &)> &beforeFirstRead)
{
    const QString notAFile = SafeFile::notRegularReason(path);
    if (!notAFile.isEmpty())
        throw DatabaseError(DatabaseError::Cause::CannotOpen, notAFile);
    if (!QFileInfo(path).isFile())
        throw DatabaseError(QStringLiteral("Database file not found: %1").arg(path));
    const QString name = connect(path, mode == Mode::ReadOnly, false);
    auto result = std::shared_ptr<Database>(new Database(path, mode, name));
    refuseReadOnlyFallback(*result);
    if (beforeFirstRead)
        beforeFirstRead(*result);
    // A damaged file opens lazily; make it fail here. What failed is told
    // by its cause (damage, another program's lock, the disk).
    QSqlQuery probe(result->handle());
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
    {
        const EngineCodes codes = engineCodes(probe.driver());
        throw DatabaseError(codes.code, codes.systemErrno, probe.lastError(), path,
                            QStringLiteral("Cannot read %1: %2").arg(path, probe.lastError().text()), true);
    }
    return result;
}

std::shared_ptr<Database> Database::openIntact(const QString &path, Mode mode, const QString &advice)
{
    std::shared_ptr<Database> db;
    try {
        db = open(path, mode);
    } catch (const DatabaseError &e) {
        // Told by the cause the engine's result code gave, not by its words.
        if (e.cause() != DatabaseError::Cause::Damaged)
            throw;
        throw damaged(path, advice);
    }
    db->requireIntact(advice);
    return db;
}

std::shared_ptr<Database> Database::create(const QString &path)
{
    const QString name = connect(path, false, true);
    auto result = std::shared_ptr<Database>(new Database(path, Mode::ReadWrite, name));
    refuseReadOnlyFallback(*result);
    return result;
}

Database::~Database()
{
    m_schemaVersion.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase Database::handle() const { return QSqlDatabase::database(m_connection, false); }

sqlite3 *Database::engine() const { return sqliteHandle(handle().driver()); }

void Database::exec(const QString &sql, const QVariantList &values) { prepared(handle(), sql, values); }

QVariant Database::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = prepared(handle(), sql, values);
    return step(q, sql, m_path) ? q.value(0) : QVariant();
}

void Database::requireIntact(const QString &advice)
{
    // One row, "ok", when every page reads; else the first problem found.
    auto check = [this](const QString &sql) {
        try {
            QSqlQuery q = prepared(handle(), sql, {});
            return step(q, sql, m_path) && q.value(0).toString() == QLatin1String("ok");
        } catch (const DatabaseError &e) {
            // The check itself stopped on a damaged page: told by the
            // engine's result code, carried in the error.
            if (e.cause() != DatabaseError::Cause::Damaged)
                throw;
            return false;
        }
    };
    if (check(QStringLiteral("PRAGMA quick_check(1)")))
        return;
    // The engine's checks report NULL in a NOT NULL column of a table
    // WITHOUT ROWID whose key is not declared first, where there is none:
    // such a legal file is checked table by table, those tables by reading
    // every row and looking for the NULL themselves.
    QStringList plain;
    QHash<QString, QStringList> notNull; // table WITHOUT ROWID -> its NOT NULL columns
    try {
        RowReader tables(*this, QStringLiteral("SELECT name, wr FROM pragma_table_list WHERE schema = 'main' "
                                               "AND type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            QStringList columns;
            if (tables.value(1).toInt() != 0) {
                RowReader info(*this, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE \"notnull\""), {table});
                while (info.next())
                    columns << quoteId(info.value(0).toString()) + QStringLiteral(" IS NULL");
            }
            if (columns.isEmpty())
                plain << table;
            else
                notNull.insert(table, columns);
        }
    } catch (const DatabaseError &e) {
        if (e.cause() != DatabaseError::Cause::Damaged)
            throw;
        throw damaged(m_path, advice);
    }
    if (notNull.isEmpty())
        throw damaged(m_path, advice);
    for (const QString &table : plain)
        if (!check(QStringLiteral("PRAGMA quick_check(%1)").arg(quoteId(table))))
            throw damaged(m_path, advice);
    for (auto it = notNull.cbegin(); it != notNull.cend(); ++it) {
        try {
            if (scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                           .arg(quoteId(it.key()), it.value().join(QStringLiteral(" OR "))))
                    .toLongLong()
                != 0)
                throw damaged(m_path, advice);
        } catch (const DatabaseError &e) {
            if (e.cause() != DatabaseError::Cause::Damaged)
                throw;
            throw damaged(m_path, advice);
        }
    }
}

bool Database::hasTable(const QString &name) const
{
    const QString sql = QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') "
                                       "AND name = ? COLLATE NOCASE");
    QSqlQuery q = prepared(handle(), sql, {name});
    return step(q, sql, m_path);
}

QString Database::RowIdentity::keyWhere() const
{
    QStringList parts;
    for (const QString &k : key)
        parts << k + QStringLiteral(" IS ?");
    return parts.join(QStringLiteral(" AND "));
}

void Database::followSchema() const
{
    // One prepared statement, stepped again each time: the schema's
    // version moves with every change of any table, by any connection.
    if (!m_schemaVersion) {
        m_schemaVersion = std::make_unique<QSqlQuery>(handle());
        m_schemaVersion->setForwardOnly(true);
        if (!m_schemaVersion->prepare(QStringLiteral("PRAGMA schema_version"))) {
            const DatabaseError e = failure(m_path, *m_schemaVersion, QStringLiteral("PRAGMA schema_version"));
            m_schemaVersion.reset();
            throw e;
        }
    }
    QSqlQuery &q = *m_schemaVersion;
    if (!q.exec())
        throw failure(m_path, q, QStringLiteral("PRAGMA schema_version"));
    const qint64 version = step(q, QStringLiteral("PRAGMA schema_version"), m_path) ? q.value(0).toLongLong() : -1;
    q.finish();
    if (version != m_identitiesOf) {
        m_identities.clear();
        m_identitiesOf = version;
    }
}

namespace {

struct ColumnInfo {
    QString name;
    QString type;
    bool notNull = false;
    bool hasDefault = false;
    int pk = 0;
    bool generated = false;
};

// The engine's own handle of a connection; null where the driver is not SQLite's.
sqlite3 *engineHandle(const QSqlDatabase &db) { return sqliteHandle(db.driver()); }

} // namespace

static QVector<ColumnInfo> columnInfo(const QSqlDatabase &db, const QString &file, const QString &table)
{
    // Every column, the generated ones too: any of them takes a name.
    const QString sql = QStringLiteral("SELECT name, type, \"notnull\", dflt_value IS NOT NULL, pk, hidden "
                                       "FROM pragma_table_xinfo(?)");
    QSqlQuery q = prepared(db, sql, {table});
    QVector<ColumnInfo> out;
    while (step(q, sql, file))
        out.push_back(ColumnInfo{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt() != 0,
                                 q.value(3).toInt() != 0, q.value(4).toInt(), q.value(5).toInt() >= 2});
    return out;
}

// Whether the engine reads `column` of `table` as its row number, asked of
// the program it compiles for reading that column: the row number is read
// by its own instructions (Rowid, IdxRowid), any other column by Column.
// The declared type cannot tell: "INTEGER PRIMARY KEY DESC" is a column of
// its own, which rows added without it leave NULL.
static bool readsRowNumber(const QSqlDatabase &db, const QString &file, const QString &table, const QString &column)
{
    const QString sql =
        QStringLiteral("EXPLAIN SELECT %1 FROM %2").arg(Database::quoteId(column), Database::quoteId(table));
    QSqlQuery q = prepared(db, sql, {});
    bool rowNumber = false;
    bool columnRead = false;
    while (step(q, sql, file)) {
        const QString op = q.value(1).toString();
        if (op == QLatin1String("Rowid") || op == QLatin1String("IdxRowid"))
            rowNumber = true;
        else if (op == QLatin1String("Column") || op == QLatin1String("VColumn"))
            columnRead = true;
    }
    return rowNumber && !columnRead;
}

// The one column of a table with row numbers that the engine keeps its row
// number in; empty when there is none. Only a primary key of one column
// can be one, and the engine says whether it is.
static QString rowNumberColumn(const QSqlDatabase &db, const QString &file, const QString &table,
                               const QVector<ColumnInfo> &columns)
{
    const ColumnInfo *found = nullptr;
    for (const ColumnInfo &c : columns) {
        if (c.pk == 0)
            continue;
        if (found)
            return QString();
        found = &c;
    }
    return found && readsRowNumber(db, file, table, found->name) ? found->name : QString();
}

namespace {

// A unique index of a table over columns of its own: the columns in the
// index's order, each as a key expression.
struct UniqueIndex {
    QString name;
    bool primary = false;
    QStringList columns;
    QStringList key;
    bool nullable = false; // a column of it can hold NULL
};

} // namespace

// The unique indexes of `table` that name whole rows: not partial, over
// plain columns (no expression). The primary key's comes first, the others
// by fewest columns, then by name. A key column compared under another
// collation than its column's carries that collation, so that "k IS ?"
// matches no more rows than the index tells apart.
static QVector<UniqueIndex> uniqueIndexes(const QSqlDatabase &db, const QString &file, const QString &table,
                                          const QVector<ColumnInfo> &columns)
{
    QVector<UniqueIndex> out;
    const QString listSql = QStringLiteral("SELECT name, origin FROM pragma_index_list(?) WHERE \"unique\" AND NOT partial");
    QSqlQuery list = prepared(db, listSql, {table});
    while (step(list, listSql, file))
        out.push_back(UniqueIndex{list.value(0).toString(), list.value(1).toString() == QLatin1String("pk"), {}, {}, false});
    list.finish();
    sqlite3 *h = engineHandle(db);
    const QByteArray tableName = table.toUtf8();
    QVector<UniqueIndex> usable;
    for (UniqueIndex &index : out) {
        const QString sql = QStringLiteral("SELECT cid, name, coll FROM pragma_index_xinfo(?) WHERE key ORDER BY seqno");
        QSqlQuery q = prepared(db, sql, {index.name});
        bool plain = true;
        while (step(q, sql, file)) {
            if (q.value(0).toInt() < 0) {
                plain = false;
                continue;
            }
            const QString column = q.value(1).toString();
            const QString collation = q.value(2).toString();
            const char *own = nullptr;
            if (h)
                sqlite3_table_column_metadata(h, "main", tableName.constData(), column.toUtf8().constData(), nullptr,
                                              &own, nullptr, nullptr, nullptr);
            QString expression = Database::quoteId(column);
            if (!own || collation.compare(QString::fromUtf8(own), Qt::CaseInsensitive) != 0)
                expression += QStringLiteral(" COLLATE ") + Database::quoteId(collation);
            index.columns << column;
            index.key << expression;
            for (const ColumnInfo &c : columns)
                if (c.name.compare(column, Qt::CaseInsensitive) == 0 && !c.notNull)
                    index.nullable = true;
        }
        if (plain && !index.columns.isEmpty())
            usable.push_back(index);
    }
    std::stable_sort(usable.begin(), usable.end(), [](const UniqueIndex &a, const UniqueIndex &b) {
        if (a.primary != b.primary)
            return a.primary;
        if (a.columns.size() != b.columns.size())
            return a.columns.size() < b.columns.size();
        return a.name < b.name;
    });
    return usable;
}

Database::RowIdentity Database::rowIdentity(const QString &table) const
{
    followSchema();
    const QString cacheKey = table.toLower();
    if (const auto it = m_identities.constFind(cacheKey); it != m_identities.constEnd())
        return *it;
    RowIdentity id;
    const QString sql = QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('table','view') "
                                       "AND name = ? COLLATE NOCASE");
    QSqlQuery q = prepared(handle(), sql, {table});
    QString name = table;
    if (step(q, sql, m_path)) {
        id.type = q.value(0).toString();
        name = q.value(1).toString();
    }
    q.finish();
    if (id.type == QLatin1String("table")) {
        // Told by the schema, not by trying rowid and reading the refusal.
        id.withoutRowid = firstValue(handle(), m_path,
            QStringLiteral("SELECT wr FROM pragma_table_list WHERE schema = 'main' AND name = ?"), {name}).toInt() != 0;
        const QVector<ColumnInfo> columns = columnInfo(handle(), m_path, name);
        const auto taken = [&columns](const QString &n) {
            for (const ColumnInfo &c : columns)
                if (c.name.compare(n, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        if (!id.withoutRowid) {
            id.rowNumberColumn = rowNumberColumn(handle(), m_path, name, columns);
            // A column of the table may take a name of the row number: the
            // name then means the column (a column "rowid" that is all NULL
            // names no row).
            for (const char *alias : {"rowid", "oid", "_rowid_"})
                if (!taken(QLatin1String(alias))) {
                    id.key = {QLatin1String(alias)};
                    break;
                }
            if (id.key.isEmpty() && !id.rowNumberColumn.isEmpty())
                id.key = {quoteId(id.rowNumberColumn)};
            id.rowNumber = !id.key.isEmpty();
        }
        QStringList nullable; // the primary key's columns that can hold NULL
        if (id.key.isEmpty()) {
            // A key whose every column holds a value in every row: the
            // primary key (never NULL in a table WITHOUT ROWID; in a table
            // with row numbers only where declared NOT NULL), else a unique
            // index over columns NOT NULL.
            for (const UniqueIndex &index : uniqueIndexes(handle(), m_path, name, columns)) {
                if (index.nullable) {
                    if (index.primary)
                        for (const QString &c : index.columns)
                            for (const ColumnInfo &info : columns)
                                if (info.name == c && !info.notNull)
                                    nullable << c;
                    continue;
                }
                id.key = index.key;
                break;
            }
        }
        if (id.key.isEmpty()) {
            const QString file = QDir::toNativeSeparators(m_path);
            if (!nullable.isEmpty())
                id.problem = QStringLiteral("The rows of the table %1 in %2 cannot be told apart: its columns take the "
                                            "names rowid, oid and _rowid_ of the row number, and its key %3 can be "
                                            "empty (NULL), as in every row added without it.")
                                 .arg(name, file, nullable.join(QStringLiteral(", ")));
            else
                id.problem = QStringLiteral("The rows of the table %1 in %2 cannot be told apart: its columns take the "
                                            "names rowid, oid and _rowid_ of the row number, and it has no primary key "
                                            "or unique index over columns NOT NULL that names each row.")
                                 .arg(name, file);
        }
    }
    m_identities.insert(cacheKey, id);
    return id;
}

QStringList Database::rowKey(const QString &table) const { return rowIdentity(table).key; }

QString Database::storedOrder(const QString &table) const { return rowKey(table).join(QStringLiteral(", ")); }

QString Database::changeProblem(const QString &table, const QStringList &filled) const
{
    const RowIdentity id = rowIdentity(table);
    if (id.type != QLatin1String("table"))
        return QStringLiteral("%1 in %2 is no table.").arg(table, QDir::toNativeSeparators(m_path));
    if (!id.problem.isEmpty())
        return id.problem;
    // A new row's key is read back as the engine stored it, so a key
    // column with a default is no hindrance; one with neither a value nor
    // a default is.
    const QVector<ColumnInfo> columns = columnInfo(handle(), m_path, table);
    for (const ColumnInfo &c : columns) {
        if (c.generated || c.hasDefault || filled.contains(c.name, Qt::CaseInsensitive) || c.name == id.rowNumberColumn)
            continue;
        const bool key = id.withoutRowid && c.pk > 0;
        if (!key && !c.notNull)
            continue;
        return QStringLiteral("The table %1 in %2 needs a value in its %3 column %4 for each new row, and the "
                              "program does not fill it: no row could be added.")
            .arg(table, QDir::toNativeSeparators(m_path), key ? QStringLiteral("key") : QStringLiteral("NOT NULL"),
                 c.name);
    }
    return QString();
}

QStringList Database::columns(const QString &table) const
{
    QStringList out;
    const QString sql = QStringLiteral("SELECT name FROM pragma_table_info(?)");
    QSqlQuery q = prepared(handle(), sql, {table});
    while (step(q, sql, m_path))
        out << q.value(0).toString();
    return out;
}

QString Database::quoteId(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString Database::escapeLike(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// ---------------------------------------------------------------- RowReader

RowReader::RowReader(const Database &db, const QString &sql, const QVariantList &values)
    : m_query(prepared(db.handle(), sql, values)), m_sql(sql), m_file(db.path())
{
}

bool RowReader::next() { return step(m_query, m_sql, m_file); }

// -------------------------------------------------------------- Transaction

Transaction::Transaction(Database &db) : m_db(db) { m_db.exec(QStringLiteral("BEGIN")); }

Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        m_db.exec(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError &) {
        // A failed statement may already have ended the transaction.
    }
}

void Transaction::commit()
{
    m_db.exec(QStringLiteral("COMMIT"));
    m_open = false;
}

// ---------------------------------------------------------------- RecordSet

RecordSet::RecordSet(DatabasePtr db, QString table, Database::RowIdentity identity)
    : m_db(std::move(db)), m_table(std::move(table)), m_key(std::move(identity.key)),
      m_keyProblem(std::move(identity.problem)), m_rowNumber(identity.rowNumber)
{
}

// A table the program reads that the file lacks: the file is named, as an
// empty or wrong file is the usual cause.
static DatabaseError missingTable(const DatabasePtr &db, const QString &name)
{
    return DatabaseError(DatabaseError::Cause::Damaged,
                         QStringLiteral("The file %1 holds no table or query named %2: it is empty, damaged or not "
                                        "the file the program expects. Please re-install it or restore it from a "
                                        "backup.")
                             .arg(QDir::toNativeSeparators(db->path()), name));
}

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

QString RecordSet::tableInFile() const
{
    return QStringLiteral("%1 in %2").arg(m_table, QDir::toNativeSeparators(m_db->path()));
}

QString RecordSet::refusalWords(const DatabaseError &e, Change what) const
{
    const int code = e.engineCode();
    if (what != Change::Delete && (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)) {
        // The rule that refused it: a unique index another row already
        // fills with these values. The values of an added row's columns
        // left to their defaults are not known here.
        const QSqlDatabase db = m_db->handle();
        const QVector<ColumnInfo> columns = columnInfo(db, m_db->path(), m_table);
        for (const UniqueIndex &index : uniqueIndexes(db, m_db->path(), m_table, columns)) {
            QStringList where, named;
            QVariantList values;
            for (int k = 0; k < index.columns.size(); ++k) {
                int i = 0;
                while (i < m_columns.size() && m_columns[i].compare(index.columns[k], Qt::CaseInsensitive) != 0)
                    ++i;
                if (i == m_columns.size() || (what == Change::Add && !m_dirty[i]) || m_buffer[i].isNull())
                    break;
                where << index.key[k] + QStringLiteral(" IS ?");
                named << QStringLiteral("the %1 %2").arg(m_columns[i], shownValue(m_buffer[i]));
                values << m_buffer[i];
            }
            if (values.size() != index.columns.size())
                continue;
            QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(Database::quoteId(m_table),
                                                                          where.join(QStringLiteral(" AND ")));
            if (what == Change::Edit && hasCurrent()) {
                sql += QStringLiteral(" AND NOT (%1)").arg(keyWhere());
                values << m_keys[m_pos];
            }
            if (!m_db->scalar(sql + QStringLiteral(" LIMIT 1"), values).isNull())
                return QStringLiteral("The table %1 already holds a row with %2, and it holds only one such row: "
                                      "nothing was changed.")
                    .arg(tableInFile(), named.join(QStringLiteral(" and ")));
        }
        return QStringLiteral("The table %1 already holds a row with the same values in the columns that must differ "
                              "from row to row: nothing was changed.")
            .arg(tableInFile());
    }
    if (what == Change::Delete)
        return QStringLiteral("The table %1 does not allow this row to be deleted: one of its rules refused it, and "
                              "nothing was changed.")
            .arg(tableInFile());
    return QStringLiteral("The table %1 does not allow these values: one of its rules refused them, and nothing was "
                          "changed.")
        .arg(tableInFile());
}

void RecordSet::requireUnchanged() const
{
    const QString read = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(Database::quoteId(m_table), keyWhere());
    QSqlQuery q = prepared(m_db->handle(), read, m_keys[m_pos]);
    bool same = step(q, read, m_db->path());
    const bool stored = same;
    if (same) {
        const QSqlRecord rec = q.record();
        same = rec.count() == m_columns.size();
        for (int i = 0; same && i < rec.count(); ++i)
            same = rec.fieldName(i).compare(m_columns[i], Qt::CaseInsensitive) == 0
                   && sameStored(q.value(i), m_rows[m_pos][i]);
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

QVariantList RecordSet::changeOneRow(const QString &sql, const QVariantList &values, bool returnsKey, Change what,
                                     QVariantList *row)
{
    const QSqlDatabase db = m_db->handle();
    sqlite3 *engine = engineHandle(db);
    if (!engine)
        throw DatabaseError(QStringLiteral("The database %1 is not open.").arg(QDir::toNativeSeparators(m_db->path())));
    RowStep change(*m_db, engine);
    if (what != Change::Add)
        requireUnchanged();
    const sqlite3_int64 before = sqlite3_total_changes64(engine);
    QVariantList key;
    int returned = 0;
    try {
        QSqlQuery q = prepared(db, sql, values);
        while (step(q, sql, m_db->path())) {
            ++returned;
            key.clear();
            for (int i = 0; returnsKey && i < m_key.size(); ++i)
                key << q.value(i);
        }
        q.finish();
    } catch (const DatabaseError &e) {
        if (what == Change::Add && (e.engineCode() & 0xff) == SQLITE_FULL)
            throw DatabaseError::ofAdd(e, *m_db, m_table);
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
        if (what == Change::Add)
            throw DatabaseError(DatabaseError::Cause::Other,
                                QStringLiteral("The table %1 did not store the new row: one of its rules left it out, "
                                               "and nothing was changed.")
                                    .arg(tableInFile()));
        const bool stored = !m_db->scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                                              .arg(Database::quoteId(m_table), keyWhere()),
                                          m_keys[m_pos])
                                 .isNull();
        if (stored)
            throw DatabaseError(DatabaseError::Cause::Other,
                                QStringLiteral("The table %1 kept the row as it was: one of its rules left the %2 out, "
                                               "and nothing was changed.")
                                    .arg(tableInFile(), what == Change::Delete ? QStringLiteral("deletion")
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
        if (!step(q, read, m_db->path()))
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
