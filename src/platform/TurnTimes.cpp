/*
 * Every time follows from one watch length, held atomically so that any thread may set it.
 */
#include "platform/TurnTimes.h"

#include "platform/BootClock.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<int> watch{5000};

} // namespace

namespace TurnTimes {

int watchMs() { return watch.load(); }
void setWatchMs(int ms) { watch = ms; }
// At 5000 this gives 416, 1500 and 3000 ms; the max keeps the renewal at least 1 ms.
int renewalMs() { return std::max(1, watch.load() / 12); }
int freshMs() { return watch.load() * 3 / 10; }
int lostMs() { return watch.load() * 6 / 10; }

qint64 nowMs() { return BootClock::nowMs(); }

} // namespace TurnTimes
