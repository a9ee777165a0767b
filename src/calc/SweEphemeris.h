#pragma once

// The Swiss Ephemeris keeps its data path as state of each thread (Debian's
// library is built with thread-local storage); it is set explicitly before
// a thread's first call, never left to the working directory.
namespace SweEphemeris {

// Sets the data path on the first call in each thread; later calls do nothing.
void ensurePath();

// Closes the files and frees the buffers the library keeps for the calling
// thread, which it does not free as the thread ends. A later call in the
// thread sets the path again.
void endThread();

} // namespace SweEphemeris
