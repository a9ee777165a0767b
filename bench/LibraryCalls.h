#pragma once
// The Swiss Ephemeris calls the program makes, taken down as it makes them
// and played again alone: the floor under the cost of whatever made them.
// The benchmark is linked with the library's entry points wrapped (see
// CMakeLists.txt), so every call of the program's own code passes through
// here; outside a recording a call costs one flag test more.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace LibraryCalls {

// One call with its arguments.
struct Call {
    enum Kind : std::uint8_t { Calc, Houses, Ayanamsa, SiderealMode, JulianDay, DeltaT };
    Kind kind = Calc;
    int number = 0; // body, house system, sidereal mode, or year
    int flags = 0;  // swe_calc's flags, or month * 100 + day
    double a = 0;   // the moment (Julian day), t0, or hour
    double b = 0;   // latitude, or ayanamsha at t0
    double c = 0;   // longitude
};

// The calls of `samples` samples, in the order each thread made them.
class Tape {
public:
    std::vector<Call> calls;
    // Where each thread's calls begin in `calls`, in turn.
    std::vector<size_t> threadStarts;
    double samples = 0;

    // Makes the calls again with the same arguments, each thread's in its
    // order and on a thread of its own, the threads at once as the samples'
    // were, so that they share the processors alike; returns the processor
    // seconds of the whole process they took.
    double Replay() const;
    double CallsPerSample() const { return samples > 0 ? double(calls.size()) / samples : 0; }
    double CountPerSample(Call::Kind kind) const;
    // "8 swe_calc (bodies 0 1 2 3 4 5 6 10), 1 swe_julday, ..." per sample.
    std::string Summary() const;
};

// Takes down the calls of every thread from now until Stop.
void Start();
// Ends the recording and hands over what it took down, one thread after the
// other.
Tape Stop(double samples);
bool Recording();

} // namespace LibraryCalls

// Processor time of this process so far, of all its threads, in seconds.
double ProcessSeconds();
// Seconds on a steady clock.
double WallSeconds();
