#pragma once
// The one channel through which every wait of the program is told to the
// window layer: the folder's own turn (platform/FolderLock.h) and another
// program's transaction on one of its databases alike, so both show the
// same wait window and keep it painted.
#include <QString>

#include <functional>

namespace WaitChannel {

// Called on the waiting thread between its looks (every few milliseconds)
// with what it waits for, in the user's words, and once with an empty text
// when the wait ends. Null: nothing.
using Hook = std::function<void(const QString &waitingFor)>;
void setHook(Hook hook);

// Hands `waitingFor` to the hook, outside any lock of ours: the hook may run
// the window's events.
void tell(const QString &waitingFor);

// Whether the hook is running on this thread: what the wait window runs
// meanwhile starts no change of its own, as the wait is inside another.
bool runningEvents();

} // namespace WaitChannel
