#pragma once

// The Swiss Ephemeris keeps its data path as state of each thread (Debian's
// library is built with thread-local storage); it is set explicitly before
// a thread's first call, never left to the working directory.
namespace SweEphemeris {

// Sets the data path on the first call in each thread; later calls do nothing.
void ensurePath();

} // namespace SweEphemeris
