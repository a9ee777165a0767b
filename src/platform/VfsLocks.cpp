#include "platform/VfsLocks.h"

#include "platform/FolderLock.h"
#include "platform/VfsFile.h"
#include "platform/VfsRefusal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>

using VfsFile::FileKey;
using VfsFile::State;
using VfsFile::real;
using VfsFile::reopen;
using VfsFile::stateOf;

namespace {

std::atomic<int> waitFor{FolderLock::DefaultWaitMs};

// Where this thread's last SQLITE_BUSY of a lock came from.
enum class Busy { Turn, ThisProgram, AnotherProgram };
thread_local Busy lastBusy = Busy::Turn;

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

// How many of this program's connections hold a lock of the engine's on a
// file reached over the engine's own layer: a lock refused while another
// of them holds one is this program's own, not worth waiting for.
std::map<FileKey, int> &lockedHere()
{
    static std::map<FileKey, int> m;
    return m;
}

// Over the engine's own layer: the folder's turn from the first lock on,
// and the engine's own locks within it, which keep the copies and the
// connections of this machine apart as ever.
int turnLock(sqlite3_file *f, int level)
{
    State &s = stateOf(f);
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
                VfsRefusal::turnRefused(*turn, s.database, s.folder);
                lastBusy = Busy::Turn;
                return SQLITE_BUSY;
            }
            s.withoutTurn = turn->error();
            s.withoutTurnCause = turn->noRoomCause();
        }
        VfsRefusal::clear();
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
        VfsRefusal::withoutTurn(s.withoutTurn, s.withoutTurnCause);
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
    State &s = stateOf(f);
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

} // namespace

namespace VfsLocks {

int lock(sqlite3_file *f, int level)
{
    State &s = stateOf(f);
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
                VfsRefusal::turnRefused(*turn, s.database, s.folder);
                lastBusy = Busy::Turn;
                return SQLITE_BUSY;
            }
            s.withoutTurn = turn->error();
            s.withoutTurnCause = turn->noRoomCause();
            turn.reset();
        }
        VfsRefusal::clear();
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
        VfsRefusal::withoutTurn(s.withoutTurn, s.withoutTurnCause);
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

int unlock(sqlite3_file *f, int level)
{
    State &s = stateOf(f);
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
int checkReserved(sqlite3_file *f, int *reserved)
{
    State &s = stateOf(f);
    if (!s.mainDb || s.engineLocks)
        return real(f)->pMethods->xCheckReservedLock(real(f), reserved);
    const std::lock_guard<std::mutex> locked(sharedMutex());
    const auto it = shared().find(s.key);
    *reserved = it != shared().end() && it->second.level > SQLITE_LOCK_SHARED;
    return SQLITE_OK;
}

void setWaitMs(int ms) { waitFor = ms; }

int waitMs() { return waitFor.load(); }

bool busyFromAnotherProgram() { return lastBusy == Busy::AnotherProgram; }

} // namespace VfsLocks
