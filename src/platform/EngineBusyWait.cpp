#include "platform/EngineBusyWait.h"

#include "platform/BootClock.h"
#include "platform/LocklessVfs.h"

#include <sqlite3.h>

namespace {

// None where the turn itself was refused (it waited already) or the lock
// is held by another connection of this program (it would never be let go).
// Timed by the clock that counts the computer's sleep, as the folder's own
// wait is: a wait the computer slept through is over.
int waitForAnotherProgram(void *, int tries)
{
    thread_local qint64 since = 0;
    const qint64 now = BootClock::nowMs();
    if (tries == 0)
        since = now;
    if (!LocklessVfs::busyFromAnotherProgram() || now - since >= LocklessVfs::waitMs())
        return 0;
    sqlite3_sleep(10);
    return 1;
}

} // namespace

namespace EngineBusyWait {

void install(sqlite3 *engine) { sqlite3_busy_handler(engine, waitForAnotherProgram, nullptr); }

} // namespace EngineBusyWait
