#pragma once

// The Swiss Ephemeris keeps its data path as global state; it is set once,
// explicitly, before the first call (never left to the working directory).
namespace SweEphemeris {

// Sets the data path on the first call; later calls do nothing.
void ensurePath();

} // namespace SweEphemeris
