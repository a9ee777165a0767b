#include "platform/LocklessVfs.h"

#include "platform/FolderFence.h"
#include "platform/FolderLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <vector>

// Why the folder's lock and not the engine's own dot-file locking
// ("unix-dotfile"), which also needs nothing but an atomic create: a
// dot-file left by a copy that was killed names no one and is never taken
// over, so every copy after it would wait on it for ever. The folder lock's
// marker names its copy and is taken over once that copy has ended. And a
// lock taken here, under the engine, holds for every transaction whoever
// opens it (the records, exchange files, a merge, a reader that only
// looks), which a lock around each transaction in the program's own code
// would have to be remembered at.

namespace {

constexpr const char *kName = "velantor-folder-lock";

constexpr const char *kTurnName = "velantor-folder-turn";

sqlite3_vfs *base = nullptr; // the engine's layer without locks
sqlite3_vfs layer;
sqlite3_vfs *lockingBase = nullptr; // the engine's own layer, with its locks
sqlite3_vfs turnLayer;

thread_local LocklessVfs::Refusal refusal;
std::atomic<LocklessVfs::StepHook> stepHook{nullptr};

void beforeStep(LocklessVfs::Step step, bool journal)
{
    if (const LocklessVfs::StepHook hook = stepHook.load())
        hook(step, journal);
}
std::atomic<int> waitFor{FolderLock::DefaultWaitMs};

// Where this thread's last SQLITE_BUSY of a lock came from.
enum class Busy { Turn, ThisProgram, AnotherProgram };
thread_local Busy lastBusy = Busy::Turn;

QString nativePath(const QString &path) { return QDir::toNativeSeparators(path); }

// A turn the folder lock refused, told by who holds the folder, or, where
// no lock could be made there, by that cause: as a read for a read.
void refuse(const FolderLock &turn, const QString &file, const QString &folder)
{
    refusal = LocklessVfs::Refusal{turn.error(), turn.error(), 0};
    lastBusy = Busy::Turn;
    if (!turn.refusedForNoRoom())
        return;
    refusal.systemErrno = turn.noRoomCause();
    refusal.read = QStringLiteral("The database %1 cannot be read now: the lock %2 could not be made in its folder "
                                  "(%3), and without it another copy could be writing the file while it is read.")
                       .arg(nativePath(file), nativePath(QDir(folder).filePath(FolderLock::markerFileName())),
                            QString::fromLocal8Bit(std::strerror(turn.noRoomCause())));
}

// One database file, as the connections of this program share it: by the
// full name the engine opens it by (links resolved), which stays the same
// when a copy that took the folder over puts a fresh file in its place.
using FileKey = QByteArray;

// The engine's locks on one file among this program's connections: many
// readers, one writer, and no new reader once the writer waits to store.
struct Shared {
    int readers = 0;                 // connections holding SHARED or more
    int level = SQLITE_LOCK_NONE;    // the highest any of them holds
    const void *writer = nullptr;    // the one above SHARED
};

std::mutex &sharedMutex()
{
    static std::mutex m;
    return m;
}

std::map<FileKey, Shared> &shared()
{
    static std::map<FileKey, Shared> s;
    return s;
}

struct State {
    bool mainDb = false;
    bool engineLocks = false; // over the engine's own layer: its locks are kept too
    bool guarded = false;     // the database or its journal: read and written only while the folder is this copy's
    QString folder;
    QString database;         // the database file, for the words of a refusal
    FileKey key;
    // The file the handle reached when it was opened: one put in its place
    // since (platform/FolderFence.h) is opened anew.
    const char *name = nullptr; // the engine's, kept by it while the file is open
    int openFlags = 0;
    sqlite3_vfs *below = nullptr;
    quint64 dev = 0;
    quint64 ino = 0;
    bool reopenDue = false;
    int level = SQLITE_LOCK_NONE;
    std::unique_ptr<FolderLock> turn; // the folder, while the engine holds any lock
    QString withoutTurn; // why a read went on without a turn, for a change asked after it
    int withoutTurnCause = 0; // the system's number for it
};

// How many of this program's connections hold a lock of the engine's on a
// file reached over the engine's own layer: a lock refused while another
// of them holds one is this program's own, not worth waiting for.
std::map<FileKey, int> &lockedHere()
{
    static std::map<FileKey, int> m;
    return m;
}

// Whether the folder of a guarded file is still this copy's, before the
// engine reads or writes it; else the refusal, in the user's words.
bool stillOurs(const State &s)
{
    if (!s.guarded)
        return true;
    QString why;
    if (FolderLock::stillHeld(s.folder, &why))
        return true;
    const QString file = nativePath(s.database);
    refusal = LocklessVfs::Refusal{
        QStringLiteral("The change to the database %1 was not saved: %2. Nothing of it is kept; please try again.")
            .arg(file, why),
        QStringLiteral("The database %1 could not be read: %2. Please try again.").arg(file, why), 0};
    return false;
}

struct File {
    sqlite3_file base;
    State *state;
    sqlite3_file *real; // the base layer's file, in the same allocation
};

constexpr int RealOffset = int((sizeof(File) + 7) & ~size_t(7));

File *of(sqlite3_file *f) { return reinterpret_cast<File *>(f); }
sqlite3_file *real(sqlite3_file *f) { return of(f)->real; }

// Whether the database's name now holds another file than the one the
// handle reached: a copy that took the folder over put a fresh one in its
// place and emptied the old (platform/FolderFence.h). Asked only where a
// read finds the handle's file empty or cut short, never on the way of an
// ordinary transaction.
bool replaced(const State &s)
{
    struct stat st {};
    return s.mainDb && s.name && ::stat(s.name, &st) == 0
           && (quint64(st.st_dev) != s.dev || quint64(st.st_ino) != s.ino);
}

void remember(State &s)
{
    struct stat st {};
    if (s.name && ::stat(s.name, &st) == 0) {
        s.dev = st.st_dev;
        s.ino = st.st_ino;
    }
}

// The handle reaches the file now under the name, at the engine's lock
// it held (a read's at most: a change begun on the old file is never
// carried over to the new one).
int reopen(sqlite3_file *f)
{
    State &s = *of(f)->state;
    if (s.level > SQLITE_LOCK_SHARED) {
        s.reopenDue = true;
        return SQLITE_IOERR_READ;
    }
    std::vector<std::max_align_t> room(size_t(s.below->szOsFile) / sizeof(std::max_align_t) + 1);
    auto *fresh = reinterpret_cast<sqlite3_file *>(room.data());
    int out = 0;
    int rc = s.below->xOpen(s.below, s.name, fresh, s.openFlags, &out);
    if (rc == SQLITE_OK && fresh->pMethods && s.engineLocks && s.level >= SQLITE_LOCK_SHARED)
        rc = fresh->pMethods->xLock(fresh, SQLITE_LOCK_SHARED);
    if (rc != SQLITE_OK || !fresh->pMethods) {
        if (fresh->pMethods)
            fresh->pMethods->xClose(fresh);
        s.reopenDue = true;
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    sqlite3_file *old = real(f);
    old->pMethods->xClose(old);
    std::memcpy(static_cast<void *>(old), fresh, size_t(s.below->szOsFile));
    remember(s);
    s.reopenDue = false;
    return SQLITE_OK;
}

// What a read of the database through a handle whose file was replaced
// finds: nothing (the old file emptied), or only what the stopped copy
// wrote there late.
bool looksReplaced(int rc, const void *b, int n, sqlite3_int64 o)
{
    if (rc == SQLITE_IOERR_SHORT_READ)
        return true;
    if (rc != SQLITE_OK || n < 16)
        return false;
    const auto *bytes = static_cast<const char *>(b);
    if (o == 0)
        return !FolderFence::isDatabaseHeader(QByteArray::fromRawData(bytes, n));
    return o == 24 && std::all_of(bytes, bytes + 16, [](char c) { return c == 0; });
}

void tellReplaced(const State &s)
{
    const QString file = QDir::toNativeSeparators(s.database);
    refusal = LocklessVfs::Refusal{
        QStringLiteral("The change to the database %1 was not saved: another copy of the program took the folder "
                       "over and put the database back in its place meanwhile. Nothing of it is kept; please try "
                       "again.")
            .arg(file),
        QStringLiteral("The database %1 could not be read: another copy of the program took the folder over and "
                       "put the database back in its place meanwhile. Please try again.")
            .arg(file),
        0};
}

// Over the engine's own layer: the folder's turn from the first lock on,
// and the engine's own locks within it, which keep the copies and the
// connections of this machine apart as ever.
int turnLock(sqlite3_file *f, int level)
{
    State &s = *of(f)->state;
    // A lock the engine refuses: another program's, or another of this
    // program's connections'.
    const auto engineLock = [&s, f](int wanted) {
        const int rc = real(f)->pMethods->xLock(real(f), wanted);
        if ((rc & 0xff) == SQLITE_BUSY) {
            const std::lock_guard<std::mutex> locked(sharedMutex());
            const auto it = lockedHere().find(s.key);
            const int others = (it == lockedHere().end() ? 0 : it->second) - (s.level > SQLITE_LOCK_NONE ? 1 : 0);
            lastBusy = others > 0 ? Busy::ThisProgram : Busy::AnotherProgram;
        }
        return rc;
    };
    if (s.level == SQLITE_LOCK_NONE && level > SQLITE_LOCK_NONE) {
        auto turn = std::make_unique<FolderLock>(s.folder, waitFor.load());
        // Where no marker can be made, a read goes on with the engine's
        // locks alone, as ever; a change is refused by its cause (below),
        // for a granted lock proves nothing about another computer.
        if (!turn->held()) {
            if (!turn->refusedForNoRoom() || level > SQLITE_LOCK_SHARED) {
                refuse(*turn, s.database, s.folder);
                return SQLITE_BUSY;
            }
            s.withoutTurn = turn->error();
            s.withoutTurnCause = turn->noRoomCause();
        }
        refusal = {};
        const int rc = engineLock(level);
        if (rc != SQLITE_OK)
            return rc;
        s.turn = turn->held() ? std::move(turn) : nullptr;
        s.level = level;
        {
            const std::lock_guard<std::mutex> locked(sharedMutex());
            ++lockedHere()[s.key];
        }
        return s.reopenDue ? reopen(f) : SQLITE_OK;
    }
    // A read that went on without a turn goes no further.
    if (!s.turn && level > SQLITE_LOCK_SHARED) {
        refusal = LocklessVfs::Refusal{s.withoutTurn, s.withoutTurn, s.withoutTurnCause};
        lastBusy = Busy::Turn;
        return SQLITE_BUSY;
    }
    const int rc = engineLock(level);
    if (rc == SQLITE_OK)
        s.level = std::max(s.level, level);
    return rc;
}

int turnUnlock(sqlite3_file *f, int level)
{
    State &s = *of(f)->state;
    const int rc = real(f)->pMethods->xUnlock(real(f), level);
    if (level == SQLITE_LOCK_NONE && s.level > SQLITE_LOCK_NONE) {
        const std::lock_guard<std::mutex> locked(sharedMutex());
        if (--lockedHere()[s.key] <= 0)
            lockedHere().erase(s.key);
    }
    if (level < s.level)
        s.level = level;
    // The folder goes once the engine holds nothing here.
    if (level == SQLITE_LOCK_NONE)
        s.turn.reset();
    return rc;
}

int fileLock(sqlite3_file *f, int level)
{
    State &s = *of(f)->state;
    if (!s.mainDb)
        return real(f)->pMethods->xLock(real(f), level);
    if (s.engineLocks)
        return turnLock(f, level);
    if (s.level >= level)
        return SQLITE_OK;
    if (s.level == SQLITE_LOCK_NONE) {
        // Waits its turn (bounded), taking over the marker of a copy that
        // has ended; refused, the engine answers SQLITE_BUSY.
        auto turn = std::make_unique<FolderLock>(s.folder, waitFor.load());
        if (!turn->held()) {
            // On a read-only file system no copy changes the file through
            // this mount: a read goes on without a turn, and nothing more.
            if (!(turn->refusedForNoRoom() && turn->noRoomCause() == EROFS && level == SQLITE_LOCK_SHARED)) {
                refuse(*turn, s.database, s.folder);
                return SQLITE_BUSY;
            }
            s.withoutTurn = turn->error();
            s.withoutTurnCause = turn->noRoomCause();
            turn.reset();
        }
        refusal = {};
        const std::lock_guard<std::mutex> locked(sharedMutex());
        Shared &sh = shared()[s.key];
        if (sh.level >= SQLITE_LOCK_PENDING) {
            if (sh.readers == 0)
                shared().erase(s.key);
            lastBusy = Busy::ThisProgram;
            return SQLITE_BUSY;
        }
        ++sh.readers;
        sh.level = std::max(sh.level, int(SQLITE_LOCK_SHARED));
        s.level = SQLITE_LOCK_SHARED;
        s.turn = std::move(turn);
        if (level == SQLITE_LOCK_SHARED)
            return s.reopenDue ? reopen(f) : SQLITE_OK;
    }
    // A read that went on without a turn goes no further.
    if (!s.turn) {
        refusal = LocklessVfs::Refusal{s.withoutTurn, s.withoutTurn, s.withoutTurnCause};
        lastBusy = Busy::Turn;
        return SQLITE_BUSY;
    }
    const std::lock_guard<std::mutex> locked(sharedMutex());
    Shared &sh = shared()[s.key];
    lastBusy = Busy::ThisProgram;
    if (sh.level > SQLITE_LOCK_SHARED && sh.writer != &s)
        return SQLITE_BUSY;
    sh.writer = &s;
    if (level == SQLITE_LOCK_RESERVED) {
        sh.level = s.level = SQLITE_LOCK_RESERVED;
        return SQLITE_OK;
    }
    // EXCLUSIVE: pending until the other readers are done.
    if (sh.readers > 1) {
        sh.level = s.level = SQLITE_LOCK_PENDING;
        return SQLITE_BUSY;
    }
    sh.level = s.level = SQLITE_LOCK_EXCLUSIVE;
    return SQLITE_OK;
}

int fileUnlock(sqlite3_file *f, int level)
{
    State &s = *of(f)->state;
    if (!s.mainDb)
        return real(f)->pMethods->xUnlock(real(f), level);
    if (s.engineLocks)
        return turnUnlock(f, level);
    if (s.level <= level)
        return SQLITE_OK;
    std::unique_ptr<FolderLock> turn;
    {
        const std::lock_guard<std::mutex> locked(sharedMutex());
        Shared &sh = shared()[s.key];
        if (s.level > SQLITE_LOCK_SHARED) {
            sh.level = SQLITE_LOCK_SHARED;
            sh.writer = nullptr;
        }
        s.level = SQLITE_LOCK_SHARED;
        if (level == SQLITE_LOCK_NONE) {
            if (--sh.readers <= 0)
                shared().erase(s.key);
            s.level = SQLITE_LOCK_NONE;
            turn = std::move(s.turn);
        }
    }
    // The folder goes here, out of the program's lock table.
    return SQLITE_OK;
}

// A journal is hot only when no connection writes through it: another
// copy cannot, as it would hold the folder, and this program's own
// connections are known here.
int fileCheckReserved(sqlite3_file *f, int *reserved)
{
    State &s = *of(f)->state;
    if (!s.mainDb || s.engineLocks)
        return real(f)->pMethods->xCheckReservedLock(real(f), reserved);
    const std::lock_guard<std::mutex> locked(sharedMutex());
    const auto it = shared().find(s.key);
    *reserved = it != shared().end() && it->second.level > SQLITE_LOCK_SHARED;
    return SQLITE_OK;
}

int fileClose(sqlite3_file *f)
{
    fileUnlock(f, SQLITE_LOCK_NONE);
    const int rc = real(f)->pMethods->xClose(real(f));
    delete of(f)->state;
    of(f)->state = nullptr;
    return rc;
}

// A step that failed may have failed for a takeover while this copy was
// held up inside it (another copy rolled its journal back and removed it):
// where the folder is no longer its own, it is told that, not the disk.
int afterStep(const State &s, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
        stillOurs(s);
    return rc;
}

// Each read and write of the database and its journal, each sync and
// each cut, only while the folder is still this copy's: a copy that lost it
// writes nothing over another's change, its engine's rollback included.
int fileRead(sqlite3_file *f, void *b, int n, sqlite3_int64 o)
{
    State &s = *of(f)->state;
    if (!stillOurs(s))
        return SQLITE_IOERR_READ;
    if (s.guarded)
        beforeStep(LocklessVfs::Step::Read, !s.mainDb);
    int rc = real(f)->pMethods->xRead(real(f), b, n, o);
    if (s.mainDb && looksReplaced(rc, b, n, o) && replaced(s)) {
        // The header at the start of a read: the fresh file answers. A
        // page within a read: the pages read before came from the old
        // file, so the read fails and the next one opens the fresh file.
        if (o >= 100 || reopen(f) != SQLITE_OK) {
            s.reopenDue = true;
            tellReplaced(s);
            return SQLITE_IOERR_READ;
        }
        rc = real(f)->pMethods->xRead(real(f), b, n, o);
    }
    return afterStep(s, rc);
}
int fileWrite(sqlite3_file *f, const void *b, int n, sqlite3_int64 o)
{
    const State &s = *of(f)->state;
    if (!stillOurs(s))
        return SQLITE_IOERR_WRITE;
    if (s.guarded)
        beforeStep(LocklessVfs::Step::Write, !s.mainDb);
    return afterStep(s, real(f)->pMethods->xWrite(real(f), b, n, o));
}
int fileTruncate(sqlite3_file *f, sqlite3_int64 n)
{
    const State &s = *of(f)->state;
    if (!stillOurs(s))
        return SQLITE_IOERR_TRUNCATE;
    if (s.guarded)
        beforeStep(LocklessVfs::Step::Truncate, !s.mainDb);
    return afterStep(s, real(f)->pMethods->xTruncate(real(f), n));
}
int fileSync(sqlite3_file *f, int flags)
{
    const State &s = *of(f)->state;
    if (!stillOurs(s))
        return SQLITE_IOERR_FSYNC;
    if (s.guarded)
        beforeStep(LocklessVfs::Step::Sync, !s.mainDb);
    return afterStep(s, real(f)->pMethods->xSync(real(f), flags));
}
// The engine asks the size as every read begins: an emptied file whose
// name holds another is the old file of a database put back in its place.
int fileSize(sqlite3_file *f, sqlite3_int64 *n)
{
    int rc = real(f)->pMethods->xFileSize(real(f), n);
    State &s = *of(f)->state;
    if (rc == SQLITE_OK && *n == 0 && replaced(s)) {
        rc = reopen(f);
        if (rc == SQLITE_OK)
            rc = real(f)->pMethods->xFileSize(real(f), n);
        else
            tellReplaced(s);
    }
    return rc;
}
// The engine asks whether the file moved before a change: one replaced is
// refused (it would change the old file) and opened anew at the next read.
int fileControl(sqlite3_file *f, int op, void *arg)
{
    int rc = real(f)->pMethods->xFileControl(real(f), op, arg);
    State &s = *of(f)->state;
    if (op != SQLITE_FCNTL_HAS_MOVED || !s.mainDb)
        return rc;
    auto *moved = static_cast<int *>(arg);
    // The engine's layer without locks keeps no record of the file it
    // opened, so never finds it moved: asked here, once a change.
    if (!s.engineLocks && (rc == SQLITE_OK || rc == SQLITE_NOTFOUND)) {
        *moved = *moved || replaced(s);
        rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK && *moved) {
        s.reopenDue = true;
        tellReplaced(s);
    }
    return rc;
}
int fileSectorSize(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileCharacteristics(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }

// Version 1: no shared memory (no WAL) and no mapped pages, as the layer
// without locks has none of its own to keep them; and a connection to a
// file with a log holds its first lock for as long as it is open, which
// would keep the folder's turn as long.
const sqlite3_io_methods methods = {
    1,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReserved,
    fileControl,
    fileSectorSize,
    fileCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// The engine's layer a layer of ours is built on.
sqlite3_vfs *under(sqlite3_vfs *v) { return v == &turnLayer ? lockingBase : base; }

int layerOpen(sqlite3_vfs *vfs, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    sqlite3_vfs *below = under(vfs);
    File *file = of(f);
    file->base.pMethods = nullptr;
    file->state = nullptr;
    file->real = reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(f) + RealOffset);
    std::memset(file->real, 0, size_t(below->szOsFile));
    const int rc = below->xOpen(below, name, file->real, flags, outFlags);
    if (!file->real->pMethods)
        return rc;
    auto *state = new State;
    if ((flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL)) && name) {
        const QString path = QFile::decodeName(name);
        state->guarded = true;
        state->folder = QFileInfo(path).absolutePath();
        state->database = path;
        if (flags & SQLITE_OPEN_MAIN_JOURNAL)
            state->database.chop(int(std::strlen("-journal")));
    }
    if ((flags & SQLITE_OPEN_MAIN_DB) && name) {
        state->mainDb = true;
        state->engineLocks = vfs == &turnLayer;
        state->key = QByteArray(name);
        state->name = name;
        state->openFlags = flags;
        state->below = below;
        remember(*state);
    }
    file->state = state;
    file->base.pMethods = &methods;
    return rc;
}

// A journal goes (the commit) only while the folder is still this copy's:
// never another copy's journal of the same name. One that is gone when this
// copy removes it was rolled back by a copy that took the folder over.
int layerDelete(sqlite3_vfs *v, const char *n, int s)
{
    if (!n)
        return under(v)->xDelete(under(v), n, s);
    State journal;
    journal.guarded = true;
    journal.folder = QFileInfo(QFile::decodeName(n)).absolutePath();
    journal.database = QFile::decodeName(n).section(QLatin1Char('-'), 0, -2);
    if (!stillOurs(journal))
        return SQLITE_IOERR_DELETE;
    beforeStep(LocklessVfs::Step::RemoveJournal, true);
    int rc = under(v)->xDelete(under(v), n, s);
    // Gone already: removed by a copy held up before its own removal, late
    // (every page of this change is written; its removal is the commit).
    if (rc == SQLITE_IOERR_DELETE_NOENT && FolderLock::stillHeld(journal.folder))
        rc = SQLITE_OK;
    if (rc != SQLITE_OK)
        return afterStep(journal, rc);
    // Held up between the check and the removal past the time another
    // copy may take over: the commit may have come before its takeover, and
    // so be kept, or after, and be undone by it.
    QString why;
    if (!FolderLock::stillHeld(journal.folder, &why)) {
        const QString file = nativePath(journal.database);
        refusal = LocklessVfs::Refusal{
            QStringLiteral("The change to the database %1 may have been saved, or not: %2. Please look whether it "
                           "is there before you make it again.")
                .arg(file, why),
            QStringLiteral("The database %1 could not be read: %2. Please try again.").arg(file, why), 0};
        return SQLITE_IOERR_DELETE;
    }
    return SQLITE_OK;
}
int layerAccess(sqlite3_vfs *v, const char *n, int flags, int *out)
{
    return under(v)->xAccess(under(v), n, flags, out);
}
int layerFullPathname(sqlite3_vfs *v, const char *n, int size, char *out)
{
    return under(v)->xFullPathname(under(v), n, size, out);
}
void *layerDlOpen(sqlite3_vfs *v, const char *n) { return under(v)->xDlOpen(under(v), n); }
void layerDlError(sqlite3_vfs *v, int n, char *out) { under(v)->xDlError(under(v), n, out); }
void (*layerDlSym(sqlite3_vfs *v, void *h, const char *s))(void) { return under(v)->xDlSym(under(v), h, s); }
void layerDlClose(sqlite3_vfs *v, void *h) { under(v)->xDlClose(under(v), h); }
int layerRandomness(sqlite3_vfs *v, int n, char *out) { return under(v)->xRandomness(under(v), n, out); }
int layerSleep(sqlite3_vfs *v, int us) { return under(v)->xSleep(under(v), us); }
int layerCurrentTime(sqlite3_vfs *v, double *t) { return under(v)->xCurrentTime(under(v), t); }
int layerGetLastError(sqlite3_vfs *v, int n, char *out) { return under(v)->xGetLastError(under(v), n, out); }
int layerCurrentTimeInt64(sqlite3_vfs *v, sqlite3_int64 *t) { return under(v)->xCurrentTimeInt64(under(v), t); }
int layerSetSystemCall(sqlite3_vfs *v, const char *n, sqlite3_syscall_ptr p)
{
    return under(v)->xSetSystemCall(under(v), n, p);
}
sqlite3_syscall_ptr layerGetSystemCall(sqlite3_vfs *v, const char *n) { return under(v)->xGetSystemCall(under(v), n); }
const char *layerNextSystemCall(sqlite3_vfs *v, const char *n) { return under(v)->xNextSystemCall(under(v), n); }

// Fills `into` as a layer of ours named `name` over `below`.
void build(sqlite3_vfs &into, sqlite3_vfs *below, const char *name)
{
    into = sqlite3_vfs{};
    into.iVersion = std::min(below->iVersion, 3);
    into.szOsFile = RealOffset + below->szOsFile;
    into.mxPathname = below->mxPathname;
    into.zName = name;
    into.xOpen = layerOpen;
    into.xDelete = layerDelete;
    into.xAccess = layerAccess;
    into.xFullPathname = layerFullPathname;
    into.xDlOpen = layerDlOpen;
    into.xDlError = layerDlError;
    into.xDlSym = layerDlSym;
    into.xDlClose = layerDlClose;
    into.xRandomness = layerRandomness;
    into.xSleep = layerSleep;
    into.xCurrentTime = layerCurrentTime;
    into.xGetLastError = layerGetLastError;
    if (into.iVersion >= 2)
        into.xCurrentTimeInt64 = layerCurrentTimeInt64;
    if (into.iVersion >= 3) {
        into.xSetSystemCall = layerSetSystemCall;
        into.xGetSystemCall = layerGetSystemCall;
        into.xNextSystemCall = layerNextSystemCall;
    }
}

bool registerLayer()
{
    base = sqlite3_vfs_find("unix-none");
    if (!base)
        return false;
    build(layer, base, kName);
    return sqlite3_vfs_register(&layer, 0) == SQLITE_OK;
}

bool registerTurnLayer()
{
    lockingBase = sqlite3_vfs_find("unix");
    if (!lockingBase)
        return false;
    build(turnLayer, lockingBase, kTurnName);
    return sqlite3_vfs_register(&turnLayer, 0) == SQLITE_OK;
}

} // namespace

namespace LocklessVfs {

const char *name()
{
    static const bool registered = registerLayer();
    return registered ? kName : nullptr;
}

const char *turnName()
{
    static const bool registered = registerTurnLayer();
    return registered ? kTurnName : nullptr;
}

void setWaitMs(int ms) { waitFor = ms; }

int waitMs() { return waitFor.load(); }

Refusal takeRefusal()
{
    Refusal taken;
    std::swap(taken, refusal);
    return taken;
}

bool busyFromAnotherProgram() { return lastBusy == Busy::AnotherProgram; }

void setStepHook(StepHook hook) { stepHook = hook; }

} // namespace LocklessVfs
