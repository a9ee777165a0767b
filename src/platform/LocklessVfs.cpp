#include "platform/LocklessVfs.h"

#include "platform/VfsFile.h"
#include "platform/VfsLocks.h"
#include "platform/VfsRefusal.h"
#include "platform/VfsSteps.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

// This file is the two layers and their registration: what each step of a
// file does is in platform/VfsSteps.h, its locks in VfsLocks.h, what a
// layer keeps of a file in VfsFile.h, and the words of a refusal in
// VfsRefusal.h.
//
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

// The engine's layer a layer of ours is built on.
sqlite3_vfs *under(sqlite3_vfs *v) { return v == &turnLayer ? lockingBase : base; }

int layerOpen(sqlite3_vfs *vfs, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    sqlite3_vfs *below = under(vfs);
    VfsFile::File *file = VfsFile::of(f);
    file->base.pMethods = nullptr;
    file->state = nullptr;
    file->real = reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(f) + VfsFile::RealOffset);
    std::memset(file->real, 0, size_t(below->szOsFile));
    const int rc = below->xOpen(below, name, file->real, flags, outFlags);
    if (!file->real->pMethods)
        return rc;
    auto *state = new VfsFile::State;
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
        VfsFile::remember(*state);
    }
    file->state = state;
    file->base.pMethods = VfsSteps::methods();
    return rc;
}

// A journal's removal is a step of the file (the commit).
int layerDelete(sqlite3_vfs *v, const char *n, int s)
{
    return n ? VfsSteps::removeJournal(under(v), n, s) : under(v)->xDelete(under(v), n, s);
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
    into.szOsFile = VfsFile::RealOffset + below->szOsFile;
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

void setWaitMs(int ms) { VfsLocks::setWaitMs(ms); }

int waitMs() { return VfsLocks::waitMs(); }

Refusal takeRefusal() { return VfsRefusal::take(); }

bool busyFromAnotherProgram() { return VfsLocks::busyFromAnotherProgram(); }

void setStepHook(StepHook hook) { VfsSteps::setStepHook(hook); }

} // namespace LocklessVfs
