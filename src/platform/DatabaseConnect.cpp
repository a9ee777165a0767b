#include "platform/DatabaseConnect.h"

#include "platform/DatabaseError.h"
#include "platform/EngineBusyWait.h"
#include "platform/EngineCodes.h"
#include "platform/Folders.h"
#include "platform/LocklessVfs.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <vector>

namespace {

QString nextConnectionName()
{
    static std::atomic<int> n{0};
    return QStringLiteral("velantor-db-%1").arg(++n);
}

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

} // namespace

namespace DatabaseConnect {

QString connect(const QString &path, bool readOnly, bool create)
{
    EngineCodes::watchCalls();
    EngineCodes::takeOpenErrno();
    EngineCodes::forgetWrites();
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
        const int created = EngineCodes::takeOpenErrno();
        throw DatabaseError(code, (code & 0xff) == SQLITE_CANTOPEN ? created : 0, err, path,
                            QStringLiteral("Cannot %1 %2: %3")
                                .arg(create ? QStringLiteral("create") : QStringLiteral("open"), path, err.text()),
                            readOnly);
    }
    if (engine != path)
        if (sqlite3 *h = EngineCodes::handleOf(db.driver()))
            EngineBusyWait::install(h);
    return name;
}

void refuseReadOnlyFallback(const QString &connection, const QString &path, bool readOnly)
{
    const int err = EngineCodes::takeOpenErrno();
    if (readOnly || err == 0)
        return;
    EngineBusyWait::refuseWhileWaiting();
    sqlite3 *h = EngineCodes::handleOf(QSqlDatabase::database(connection, false).driver());
    if (!h || sqlite3_db_readonly(h, "main") != 1)
        return;
    const DatabaseError::Cause cause = DatabaseError::causeOf(SQLITE_CANTOPEN, err);
    if (cause == DatabaseError::Cause::ReadOnly)
        return;
    throw DatabaseError(SQLITE_CANTOPEN, err, QSqlError(), path,
                        QStringLiteral("Cannot open %1 for writing: %2")
                            .arg(path, QString::fromLocal8Bit(std::strerror(err))));
}

} // namespace DatabaseConnect
