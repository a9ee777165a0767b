#include "platform/LocklessVfs.h"

#include "platform/FolderLock.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <tuple>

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

sqlite3_vfs *base = nullptr; // the engine's layer without locks
sqlite3_vfs layer;

thread_local QString refusal;
std::atomic<int> waitMs{FolderLock::DefaultWaitMs};

// One database file, as the connections of this program share it.
struct FileKey {
    quint64 dev = 0;
    quint64 ino = 0;
    bool operator<(const FileKey &o) const { return std::tie(dev, ino) < std::tie(o.dev, o.ino); }
};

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
    QString folder;
    FileKey key;
    int level = SQLITE_LOCK_NONE;
    std::unique_ptr<FolderLock> turn; // the folder, while the engine holds any lock
};

struct File {
    sqlite3_file base;
    State *state;
    sqlite3_file *real; // the base layer's file, in the same allocation
};

constexpr int RealOffset = int((sizeof(File) + 7) & ~size_t(7));

File *of(sqlite3_file *f) { return reinterpret_cast<File *>(f); }
sqlite3_file *real(sqlite3_file *f) { return of(f)->real; }

int fileLock(sqlite3_file *f, int level)
{
    State &s = *of(f)->state;
    if (!s.mainDb)
        return real(f)->pMethods->xLock(real(f), level);
    if (s.level >= level)
        return SQLITE_OK;
    if (s.level == SQLITE_LOCK_NONE) {
        // Waits its turn (bounded), taking over the marker of a copy that
        // has ended; refused, the engine answers SQLITE_BUSY.
        auto turn = std::make_unique<FolderLock>(s.folder, waitMs.load());
        if (!turn->held()) {
            refusal = turn->error();
            return SQLITE_BUSY;
        }
        refusal.clear();
        const std::lock_guard<std::mutex> locked(sharedMutex());
        Shared &sh = shared()[s.key];
        if (sh.level >= SQLITE_LOCK_PENDING) {
            if (sh.readers == 0)
                shared().erase(s.key);
            return SQLITE_BUSY;
        }
        ++sh.readers;
        sh.level = std::max(sh.level, int(SQLITE_LOCK_SHARED));
        s.level = SQLITE_LOCK_SHARED;
        s.turn = std::move(turn);
        if (level == SQLITE_LOCK_SHARED)
            return SQLITE_OK;
    }
    const std::lock_guard<std::mutex> locked(sharedMutex());
    Shared &sh = shared()[s.key];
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
    if (!s.mainDb)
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

int fileRead(sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
int fileWrite(sqlite3_file *f, const void *b, int n, sqlite3_int64 o)
{
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int fileTruncate(sqlite3_file *f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); }
int fileSync(sqlite3_file *f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int fileSize(sqlite3_file *f, sqlite3_int64 *n) { return real(f)->pMethods->xFileSize(real(f), n); }
int fileControl(sqlite3_file *f, int op, void *arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int fileSectorSize(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileCharacteristics(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }

// Version 1: no shared memory (no WAL) and no mapped pages, as the base
// layer has none of its own locks to keep them.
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

int layerOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    File *file = of(f);
    file->base.pMethods = nullptr;
    file->state = nullptr;
    file->real = reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(f) + RealOffset);
    std::memset(file->real, 0, size_t(base->szOsFile));
    const int rc = base->xOpen(base, name, file->real, flags, outFlags);
    if (!file->real->pMethods)
        return rc;
    auto *state = new State;
    if ((flags & SQLITE_OPEN_MAIN_DB) && name) {
        state->mainDb = true;
        const QString path = QFile::decodeName(name);
        state->folder = QFileInfo(path).absolutePath();
        struct stat st {};
        if (::stat(name, &st) == 0)
            state->key = {quint64(st.st_dev), quint64(st.st_ino)};
        else
            state->key = {~quint64(0), quint64(qHash(path))};
    }
    file->state = state;
    file->base.pMethods = &methods;
    return rc;
}

int layerDelete(sqlite3_vfs *, const char *n, int s) { return base->xDelete(base, n, s); }
int layerAccess(sqlite3_vfs *, const char *n, int flags, int *out) { return base->xAccess(base, n, flags, out); }
int layerFullPathname(sqlite3_vfs *, const char *n, int size, char *out)
{
    return base->xFullPathname(base, n, size, out);
}
void *layerDlOpen(sqlite3_vfs *, const char *n) { return base->xDlOpen(base, n); }
void layerDlError(sqlite3_vfs *, int n, char *out) { base->xDlError(base, n, out); }
void (*layerDlSym(sqlite3_vfs *, void *h, const char *s))(void) { return base->xDlSym(base, h, s); }
void layerDlClose(sqlite3_vfs *, void *h) { base->xDlClose(base, h); }
int layerRandomness(sqlite3_vfs *, int n, char *out) { return base->xRandomness(base, n, out); }
int layerSleep(sqlite3_vfs *, int us) { return base->xSleep(base, us); }
int layerCurrentTime(sqlite3_vfs *, double *t) { return base->xCurrentTime(base, t); }
int layerGetLastError(sqlite3_vfs *, int n, char *out) { return base->xGetLastError(base, n, out); }
int layerCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *t) { return base->xCurrentTimeInt64(base, t); }
int layerSetSystemCall(sqlite3_vfs *, const char *n, sqlite3_syscall_ptr p) { return base->xSetSystemCall(base, n, p); }
sqlite3_syscall_ptr layerGetSystemCall(sqlite3_vfs *, const char *n) { return base->xGetSystemCall(base, n); }
const char *layerNextSystemCall(sqlite3_vfs *, const char *n) { return base->xNextSystemCall(base, n); }

bool registerLayer()
{
    base = sqlite3_vfs_find("unix-none");
    if (!base)
        return false;
    layer = sqlite3_vfs{};
    layer.iVersion = std::min(base->iVersion, 3);
    layer.szOsFile = RealOffset + base->szOsFile;
    layer.mxPathname = base->mxPathname;
    layer.zName = kName;
    layer.xOpen = layerOpen;
    layer.xDelete = layerDelete;
    layer.xAccess = layerAccess;
    layer.xFullPathname = layerFullPathname;
    layer.xDlOpen = layerDlOpen;
    layer.xDlError = layerDlError;
    layer.xDlSym = layerDlSym;
    layer.xDlClose = layerDlClose;
    layer.xRandomness = layerRandomness;
    layer.xSleep = layerSleep;
    layer.xCurrentTime = layerCurrentTime;
    layer.xGetLastError = layerGetLastError;
    if (layer.iVersion >= 2)
        layer.xCurrentTimeInt64 = layerCurrentTimeInt64;
    if (layer.iVersion >= 3) {
        layer.xSetSystemCall = layerSetSystemCall;
        layer.xGetSystemCall = layerGetSystemCall;
        layer.xNextSystemCall = layerNextSystemCall;
    }
    return sqlite3_vfs_register(&layer, 0) == SQLITE_OK;
}

} // namespace

namespace LocklessVfs {

const char *name()
{
    static const bool registered = registerLayer();
    return registered ? kName : nullptr;
}

void setWaitMs(int ms) { waitMs = ms; }

QString takeRefusal()
{
    QString words;
    words.swap(refusal);
    return words;
}

} // namespace LocklessVfs
