#pragma once
// The locks of our file layers (platform/LocklessVfs.h) on a database: the
// folder's turn from the engine's first lock on a file to its last, and
// within it the engine's own locks where the file system gives them, or,
// where it gives none, the engine's rules among this program's connections
// (many readers, one writer, no reader while the writer stores).
#include <sqlite3.h>

namespace VfsLocks {

int lock(sqlite3_file *f, int level);
int unlock(sqlite3_file *f, int level);
int checkReserved(sqlite3_file *f, int *reserved);

void setWaitMs(int ms);
int waitMs();

// Whether this thread's last refusal of a lock came from another program.
bool busyFromAnotherProgram();

} // namespace VfsLocks
