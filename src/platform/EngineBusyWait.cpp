#include "platform/EngineBusyWait.h"

#include "platform/BootClock.h"
#include "platform/DatabaseError.h"
#include "platform/WaitChannel.h"
#include "platform/LocklessVfs.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>
#include <vector>

namespace {

// The file this thread's engine waits for while the wait window runs the
// program's events; null otherwise. Nothing here is destroyed with the
// thread: a database may be dropped after it, as the program ends.
thread_local const QString *waitingFor = nullptr;
// A wait told to the window and not yet said to be over.
thread_local bool told = false;
// Calls of the database layer under way on this thread.
thread_local int calls = 0;
// Wait windows running the program's events on this thread.
thread_local int waitEvents = 0;
// Connections dropped inside a call, closed once no call is left; made
// only then.
thread_local std::vector<std::function<void()>> *closes = nullptr;

void endTold()
{
    if (!told)
        return;
    told = false;
    WaitChannel::tell(QString());
}

bool inCall() { return calls > 0 || waitingFor; }

void closeDropped()
{
    while (closes && !inCall()) {
        if (closes->empty()) {
            delete closes;
            closes = nullptr;
            return;
        }
        const std::function<void()> close = std::move(closes->back());
        closes->pop_back();
        close();
    }
}

// None where the turn itself was refused (it waited already) or the lock
// is held by another connection of this program (it would never be let go).
// Timed by the clock that counts the computer's sleep, as the folder's own
// wait is: a wait the computer slept through is over.
int waitForAnotherProgram(void *engine, int tries)
{
    thread_local qint64 since = 0;
    thread_local QString file;
    const qint64 now = BootClock::nowMs();
    if (tries == 0) {
        since = now;
        // Read, not changed: the connection is the engine's until the wait ends.
        const char *name = sqlite3_db_filename(static_cast<sqlite3 *>(engine), "main");
        file = QDir::toNativeSeparators(QFile::decodeName(name ? name : ""));
    }
    if (!LocklessVfs::busyFromAnotherProgram() || now - since >= LocklessVfs::waitMs()) {
        endTold();
        return 0;
    }
    told = true;
    waitingFor = &file;
    WaitChannel::tell(QStringLiteral("Waiting for the database %1: another program is changing it.").arg(file));
    waitingFor = nullptr;
    sqlite3_sleep(10);
    return 1;
}

} // namespace

namespace EngineBusyWait {

void install(sqlite3 *engine) { sqlite3_busy_handler(engine, waitForAnotherProgram, engine); }

void refuseWhileWaiting()
{
    if (waitingFor)
        throw DatabaseError(DatabaseError::Cause::Busy,
                            QStringLiteral("Another change is waiting for the database %1, which another program is "
                                           "changing: nothing was read or changed. Please try again when it is done.")
                                .arg(*waitingFor));
    if (waitEvents > 0 && calls > 0)
        throw DatabaseError(DatabaseError::Cause::Busy,
                            QStringLiteral("Another change is waiting for its turn at the files of the user folder: "
                                           "nothing was read or changed. Please try again when it is done."));
}

WaitEvents::WaitEvents() { ++waitEvents; }

WaitEvents::~WaitEvents() { --waitEvents; }

Call::Call()
{
    refuseWhileWaiting();
    // A wait told by a call from outside the layer ended with that call.
    endTold();
    ++calls;
}

Call::~Call()
{
    --calls;
    endTold();
    closeDropped();
}

void closeAfterWait(std::function<void()> close)
{
    if (!inCall()) {
        close();
        return;
    }
    if (!closes)
        closes = new std::vector<std::function<void()>>;
    closes->push_back(std::move(close));
}

} // namespace EngineBusyWait
