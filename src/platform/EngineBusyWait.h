#pragma once
// The engine's wait for another program's transaction on a database file
// reached through our layers (platform/LocklessVfs.h): bounded as the wait
// for the folder's turn, and told as that wait is (platform/WaitChannel.h),
// so the same wait window shows it and keeps the windows painted.
//
// That window runs the program's events (no user input) while the engine is
// inside a call on the connection that waits, where nothing may touch the
// connection: every call of the database layer on the waiting thread is
// refused until the wait is over, and a database dropped meanwhile is
// closed once it is. So it is while the folder's own wait runs them inside
// a call of the layer (the engine takes the folder's turn as it locks).
#include <functional>

struct sqlite3;

namespace EngineBusyWait {

// Puts the wait on the connection `engine`.
void install(sqlite3 *engine);

// Raises DatabaseError (Busy) while this thread's engine waits, or while a
// wait window runs events inside a call of the layer on this thread.
void refuseWhileWaiting();

// A call of the database layer into the engine, for as long as the object
// lives. Refused as above while this thread's engine waits. As it ends, a
// wait told during it is over (the engine took its lock or gave up), and
// the wait window goes.
class Call {
public:
    Call();
    ~Call();
    Call(const Call &) = delete;
    Call &operator=(const Call &) = delete;
};

// While a wait window runs the program's events on this thread.
class WaitEvents {
public:
    WaitEvents();
    ~WaitEvents();
    WaitEvents(const WaitEvents &) = delete;
    WaitEvents &operator=(const WaitEvents &) = delete;
};

// Runs `close` now, or, inside a call of the database layer on this thread
// (a database dropped by what a wait window ran), once no call is left.
void closeAfterWait(std::function<void()> close);

} // namespace EngineBusyWait
