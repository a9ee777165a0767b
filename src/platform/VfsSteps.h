#pragma once
// The steps of our file layers (platform/LocklessVfs.h) on a database and
// its journal: each read and write, each sync and each cut, and the
// journal's removal (the commit), taken only while the folder is still this
// copy's (FolderLock::stillHeld), so a copy that lost it writes nothing
// over another's change; and a handle whose file a fence replaced
// (platform/FolderFence.h) opens the fresh one.
#include "platform/LocklessVfs.h"

#include <sqlite3.h>

namespace VfsSteps {

// The calls of a file our layers opened.
const sqlite3_io_methods *methods();

// Removes a journal through the layer `below`, as the engine's xDelete.
int removeJournal(sqlite3_vfs *below, const char *name, int syncDir);

void setStepHook(LocklessVfs::StepHook hook);

} // namespace VfsSteps
