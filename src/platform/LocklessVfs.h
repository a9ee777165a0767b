#pragma once
// The engine's file layer for a database on a file system that gives no
// locks (a network home whose lock service is down, some container homes).
// Its files read and write as the engine's own layer without locks does,
// but every lock of the engine on a database file first takes the lock of
// the file's folder (platform/FolderLock.h) and keeps it until the engine
// holds no lock on the file: every read and write transaction of every
// copy of the program takes turns, so no copy reads a page another is
// writing or takes another's live journal for one left by a crash.
//
// Connections of one program on one file keep the engine's rules among
// themselves (many readers, one writer, no reader while the writer stores)
// as its own layer keeps them.
//
// A copy killed while it holds a database's turn leaves its marker in the
// folder; the next copy takes it over as the folder lock takes over any
// ended copy's, and the engine then rolls the killed copy's journal back.
// A copy held up while it holds the turn (a computer asleep) may be taken
// over the same way: each write of the file and its journal, each sync, the
// journal's removal (the commit) and each read first asks whether the
// folder is still this copy's (FolderLock::stillHeld), and a copy that lost
// it writes nothing more; its change is undone, by whoever took the folder
// over or at the next turn, and it is told so. So is a copy whose step
// failed because it lost the folder while it was held up inside it.
//
// Where no marker can be made in the folder, no change is made, on every
// mount, told by the cause. A read goes on without a turn over the engine's
// own layer (its locks work), and over the layer without locks only on a
// read-only file system, where no copy changes the file through this
// mount; else it is refused as a read, by its cause.
#include <QString>

namespace LocklessVfs {

// The layer's name for a URI's vfs parameter, registered on the first
// call; null when the engine has no layer without locks to build on.
const char *name();

// The same over the engine's own layer where its locks work, for the
// databases of a user folder: every transaction takes the folder's turn
// as above and the engine's own locks within it, so that copies that
// reach the folder through a mount without locks see it, and this copy
// sees theirs. Where no marker can be made in the folder, a read takes the
// engine's locks alone, and a change is refused. Null when the engine has
// no such layer.
const char *turnName();

// How long a transaction waits for its turn before it is refused, and at
// most for another program's lock on the file within it;
// FolderLock::DefaultWaitMs unless set (tests wait less).
void setWaitMs(int ms);
int waitMs();

// Why this thread's last turn at a database was refused or lost, in the
// user's words: who holds the folder, why no lock could be made there (a
// read told as a read), or why a change was not saved.
struct Refusal {
    QString change;  // for a change
    QString read;    // for a read
    int systemErrno = 0; // where nothing could be made in the folder: the system's number
    bool isEmpty() const { return change.isEmpty(); }
};
// Once; empty when none was refused since.
Refusal takeRefusal();

// A step of the layer on a database or its journal, told to the hook right
// after its check that the folder is still this copy's and before it
// reaches the file: tests stop a copy there, as a computer put to sleep
// between its check and its call. Null: nothing.
enum class Step { Read, Write, Truncate, Sync, RemoveJournal };
using StepHook = void (*)(Step step, bool journal);
void setStepHook(StepHook hook);

// Whether this thread's last refusal of a lock came from another
// program's lock on the file (worth waiting for), not from the folder's
// turn (which waited already) nor from another connection of this program.
bool busyFromAnotherProgram();

} // namespace LocklessVfs
