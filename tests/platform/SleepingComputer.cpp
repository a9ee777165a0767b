/*
 * Overrides clock_gettime for the whole program: it reads the kernel clock, then adds the offset
 * that sleepFor builds up, but only to the boot, wall and alarm clocks. wake clears that offset.
 */
#include "SleepingComputer.h"

#include <atomic>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<qint64> asleepNs{0};

} // namespace

// Every call of this program (and of the libraries it loads) comes here.
extern "C" int clock_gettime(clockid_t clock, timespec *t) noexcept
{
    // Goes straight to the kernel so that this override does not call itself.
    if (::syscall(SYS_clock_gettime, clock, t) != 0)
        return -1;
    const qint64 shift = asleepNs.load();
    if (shift != 0
        && (clock == CLOCK_BOOTTIME || clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE
            || clock == CLOCK_BOOTTIME_ALARM || clock == CLOCK_REALTIME_ALARM)) {
        // Worked: with tv_nsec at 0.9e9 and a shift of 1.5e9, ns is 1.4e9, so tv_sec gains 2 and
        // tv_nsec becomes 0.4e9.
        const qint64 ns = qint64(t->tv_nsec) + shift % 1'000'000'000;
        t->tv_sec += time_t(shift / 1'000'000'000 + ns / 1'000'000'000);
        t->tv_nsec = long(ns % 1'000'000'000);
    }
    return 0;
}

namespace SleepingComputer {

void sleepFor(qint64 ms) { asleepNs += ms * 1'000'000; }

void wake() { asleepNs = 0; }

} // namespace SleepingComputer
