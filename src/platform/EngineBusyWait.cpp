#include "platform/EngineBusyWait.h"

#include "platform/LocklessVfs.h"

#include <chrono>
#include <sqlite3.h>

namespace {

// None where the turn itself was refused (it waited already) or the lock
// is held by another connection of this program (it would never be let go).
int waitForAnotherProgram(void *, int tries)
{
    thread_local std::chrono::steady_clock::time_point since;
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0)
        since = now;
    if (!LocklessVfs::busyFromAnotherProgram() || now - since >= std::chrono::milliseconds(LocklessVfs::waitMs()))
        return 0;
    sqlite3_sleep(10);
    return 1;
}

} // namespace

namespace EngineBusyWait {

void install(sqlite3 *engine) { sqlite3_busy_handler(engine, waitForAnotherProgram, nullptr); }

} // namespace EngineBusyWait
