#pragma once
// One turn at a user folder per user action. A key typed in a name box, a
// save or a delete runs many statements, and each would take and let
// go the folder's lock on its own (platform/FolderLock.h): two files made
// and removed and a lock each time, every one a round trip on a network
// home. So on the program's own thread, while its event loop runs, a
// folder whose last hold ends is kept, and let go as soon as control goes
// back to the event loop: the next turn of the loop, a modal dialog's loop,
// or the loop about to wait. The statements of one action share a turn,
// and the turn is never kept while the program waits for the user.
//
// Nothing else waits for a kept folder: another thread of this program that
// asks for it takes it over at once, and one kept longer than keepMs()
// (an action that went on for long without the folder) is let go whether
// the loop came back or not. A kept folder is held as any other: its marker
// is renewed while it is kept. Threads without an event loop let go at once.
//
// The program's start runs before its event loop: an Action around it keeps
// its turns the same way until it ends.
namespace FolderTurn {

// Whether a folder whose last hold on this thread ends now is kept, and
// arranges its letting go when it is. Called by FolderLock.
bool keepHere();
void kept();

// While an object lives on the program's thread, a folder whose last hold
// ends is kept as inside the event loop; the kept folders go when the
// outermost one ends outside the loop.
class Action {
public:
    Action();
    ~Action();
    Action(const Action &) = delete;
    Action &operator=(const Action &) = delete;
};

// Longest a folder is kept when control does not go back to the event
// loop, in milliseconds (tests set it).
int keepMs();
void setKeepMs(int ms);

} // namespace FolderTurn
