#pragma once

// The Swiss Ephemeris keeps its data path as global state; it is set once,
// explicitly, before the first call (never left to the working directory).
namespace SweEphemeris {

// Sets the data path on the first call; later calls do nothing.
void ensurePath();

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
