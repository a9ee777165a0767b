#include "platform/TurnTimes.h"

#include <algorithm>
#include <atomic>
#include <ctime>

namespace {

std::atomic<int> watch{5000};

} // namespace

namespace TurnTimes {

int watchMs() { return watch.load(); }
void setWatchMs(int ms) { watch = ms; }
int renewalMs() { return std::max(1, watch.load() / 12); }
int freshMs() { return watch.load() * 3 / 10; }
int lostMs() { return watch.load() * 6 / 10; }

qint64 nowMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

} // namespace TurnTimes
