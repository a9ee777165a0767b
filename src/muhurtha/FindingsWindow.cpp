#include "muhurtha/FindingsWindow.h"

#include <algorithm>
#include <cstdlib>

namespace {

// From `good` (the same) towards `bound` in steps of `dir` * step; the last
// minute found the same.
int growTowards(int good, int bound, int dir, int step, const std::function<bool(int)> &same)
{
    while (good != bound) {
        const int probe = dir > 0 ? std::min(good + step, bound) : std::max(good - step, bound);
        if (same(probe)) {
            good = probe;
            continue;
        }
        // Between a minute found the same and one found different.
        int bad = probe;
        while (std::abs(bad - good) > 1) {
            const int mid = good + (bad - good) / 2;
            (same(mid) ? good : bad) = mid;
        }
        return good;
    }
    return good;
}

} // namespace

MinuteSpan GrowWindow(int centre, int lowest, int highest, const std::function<bool(int)> &same, int step)
{
    step = std::max(step, 1);
    lowest = std::min(lowest, centre);
    highest = std::max(highest, centre);
    return {growTowards(centre, lowest, -1, step, same), growTowards(centre, highest, +1, step, same)};
}
