#include "platform/VfsSteps.h"

#include "platform/FolderLock.h"
#include "platform/VfsFile.h"
#include "platform/VfsLocks.h"
#include "platform/VfsRefusal.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>

using VfsFile::State;
using VfsFile::looksReplaced;
using VfsFile::of;
using VfsFile::real;
using VfsFile::reopen;
using VfsFile::replaced;
using VfsFile::stateOf;

namespace {

std::atomic<LocklessVfs::StepHook> stepHook{nullptr};

void beforeStep(LocklessVfs::Step step, bool journal)
{
    if (const LocklessVfs::StepHook hook = stepHook.load())
        hook(step, journal);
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
    VfsRefusal::lost(s.database, why);
    return false;
}

int fileClose(sqlite3_file *f)
{
    VfsLocks::unlock(f, SQLITE_LOCK_NONE);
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
    State &s = stateOf(f);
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
            VfsRefusal::replaced(s.database);
            return SQLITE_IOERR_READ;
        }
        rc = real(f)->pMethods->xRead(real(f), b, n, o);
    }
    return afterStep(s, rc);
}
int fileWrite(sqlite3_file *f, const void *b, int n, sqlite3_int64 o)
{
    const State &s = stateOf(f);
    if (!stillOurs(s))
        return SQLITE_IOERR_WRITE;
    if (s.guarded)
        beforeStep(LocklessVfs::Step::Write, !s.mainDb);
    return afterStep(s, real(f)->pMethods->xWrite(real(f), b, n, o));
}
int fileTruncate(sqlite3_file *f, sqlite3_int64 n)
{
    const State &s = stateOf(f);
    if (!stillOurs(s))
        return SQLITE_IOERR_TRUNCATE;
    if (s.guarded)
        beforeStep(LocklessVfs::Step::Truncate, !s.mainDb);
    return afterStep(s, real(f)->pMethods->xTruncate(real(f), n));
}
int fileSync(sqlite3_file *f, int flags)
{
    const State &s = stateOf(f);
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
    State &s = stateOf(f);
    if (rc == SQLITE_OK && *n == 0 && replaced(s)) {
        rc = reopen(f);
        if (rc == SQLITE_OK)
            rc = real(f)->pMethods->xFileSize(real(f), n);
        else
            VfsRefusal::replaced(s.database);
    }
    return rc;
}
// The engine asks whether the file moved before a change: one replaced is
// refused (it would change the old file) and opened anew at the next read.
int fileControl(sqlite3_file *f, int op, void *arg)
{
    int rc = real(f)->pMethods->xFileControl(real(f), op, arg);
    State &s = stateOf(f);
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
        VfsRefusal::replaced(s.database);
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
    VfsLocks::lock,
    VfsLocks::unlock,
    VfsLocks::checkReserved,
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

} // namespace

namespace VfsSteps {

const sqlite3_io_methods *methods() { return &::methods; }

// A journal goes (the commit) only while the folder is still this copy's:
// never another copy's journal of the same name. One that is gone when this
// copy removes it was rolled back by a copy that took the folder over.
int removeJournal(sqlite3_vfs *below, const char *n, int s)
{
    State journal;
    journal.guarded = true;
    journal.folder = QFileInfo(QFile::decodeName(n)).absolutePath();
    journal.database = QFile::decodeName(n).section(QLatin1Char('-'), 0, -2);
    if (!stillOurs(journal))
        return SQLITE_IOERR_DELETE;
    beforeStep(LocklessVfs::Step::RemoveJournal, true);
    int rc = below->xDelete(below, n, s);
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
        VfsRefusal::lostAtCommit(journal.database, why);
        return SQLITE_IOERR_DELETE;
    }
    return SQLITE_OK;
}

void setStepHook(LocklessVfs::StepHook hook) { stepHook = hook; }

} // namespace VfsSteps
