#pragma once

// Some Qt code (the SQL driver scan among it) leaves the upper halves of the
// AVX registers in use. Until they are cleared, every plain SSE instruction
// pays for a merge with them: the Swiss Ephemeris and our own chart
// arithmetic, which are SSE code, then run four to five times slower. Clearing
// changes no value that SSE code can see.
namespace VectorState {

// Clears the upper halves (vzeroupper) on processors with AVX; elsewhere
// does nothing.
void ClearUpper();

} // namespace VectorState
