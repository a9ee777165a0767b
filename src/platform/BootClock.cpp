/*
 * Reads CLOCK_BOOTTIME and returns it as whole milliseconds, dropping sub-millisecond parts.
 */
#include "platform/BootClock.h"

#include <ctime>

namespace BootClock {

qint64 nowMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_BOOTTIME, &t);
    // For example, 2 s and 500,000,999 ns give 2500 ms.
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

} // namespace BootClock
