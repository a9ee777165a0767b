#pragma once
// While the user interface thread waits for a user folder's lock (another
// copy of the program is changing the folder) or for another program's
// transaction on one of its databases, the windows keep painting and a
// small window says what is waited for. Waits on other threads are left
// alone.
class QWidget;

namespace FolderLockWait {

// Puts the waiting window in place of the lock layer's silent wait.
void install();

// The window shown while waiting, or null; for tests.
QWidget *shown();

} // namespace FolderLockWait
