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

// The years whose moments the program computes. Debian's ephemeris files
// cover 1800 to 2400; outside them the library falls back on its built-in
// analytical ephemeris, which ends in April 3003 (a moment after that is an
// error of the library), and the last whole years leave room for the hours
// and days a search looks past its last date. The date pickers begin at the
// year 100.
constexpr int FirstYear = 100;
constexpr int LastYear = 3000;

constexpr bool ComputableYear(int year) { return year >= FirstYear && year <= LastYear; }

} // namespace SweEphemeris
