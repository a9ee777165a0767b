#pragma once
// A computer put to sleep, as this test program's clocks show it: the boot
// clock and the wall clock move on by the time asleep, the monotonic clock
// does not (on Linux it stops during a suspend). This program's
// clock_gettime is its own for that; nothing really sleeps.
#include <QtGlobal>

namespace SleepingComputer {

// Moves the boot and wall clocks `ms` further on from now (the computer
// slept that long); wake() puts them back where they run.
void sleepFor(qint64 ms);
void wake();

// Slept while the object lives.
class Slept {
public:
    explicit Slept(qint64 ms) { sleepFor(ms); }
    ~Slept() { wake(); }
    Slept(const Slept &) = delete;
    Slept &operator=(const Slept &) = delete;
};

} // namespace SleepingComputer
