#pragma once
// A user folder on a slow file system, as a network home is: every call of
// the file system on a file in the folder (a name looked up, a file made,
// opened, read, written, locked, synced, closed or removed) takes `delayUs`
// longer, whoever makes it: the program's own code, Qt's, or the database
// engine's. The benchmark defines the C library's file calls itself (see
// CMakeLists.txt), so each of them passes through here on its way to the
// library; outside the folder, and while no folder is set, a call costs one
// flag test more.
#include <QString>

#include <cstdint>

namespace SlowFolder {

// Calls under `folder` (an absolute path) take `delayUs` more from now on;
// an empty folder ends it.
void set(const QString &folder, int delayUs);

// What was done in the folder since the counts were last reset.
struct Counts {
    std::uint64_t calls = 0;   // file-system calls
    std::uint64_t markers = 0; // folder lock markers made: the folder's turns
};
Counts counts();
void resetCounts();

} // namespace SlowFolder
