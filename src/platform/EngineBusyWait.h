#pragma once
// The engine's wait for another program's transaction on a database file
// reached through our layers (platform/LocklessVfs.h), bounded as the wait
// for the folder's turn.
struct sqlite3;

namespace EngineBusyWait {

// Puts the wait on the connection `engine`.
void install(sqlite3 *engine);

} // namespace EngineBusyWait
