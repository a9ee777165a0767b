#include "muhurtha/FindingsWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The next minute to test from `good` towards `bound`: a step on, or the
// first edge on the way when that comes sooner.
int nextProbe(int good, int bound, int dir, int step, const std::vector<int> &edges)
{
    if (dir > 0) {
        int probe = std::min(good + step, bound);
        const auto edge = std::upper_bound(edges.begin(), edges.end(), good);
        if (edge != edges.end() && *edge < probe)
            probe = *edge;
        return probe;
    }
    int probe = std::max(good - step, bound);
    auto edge = std::lower_bound(edges.begin(), edges.end(), good);
    if (edge != edges.begin() && *(--edge) > probe)
        probe = *edge;
    return probe;
}

// From `good` (the same) towards `bound` in steps of `dir` * step; the last
// minute found the same.
int growTowards(int good, int bound, int dir, int step, const std::vector<int> &edges,
                const std::function<bool(int)> &same)
{
    while (good != bound) {
        const int probe = nextProbe(good, bound, dir, step, edges);
        if (same(probe)) {
            good = probe;
            continue;
        }
        // Between a minute found the same and one found different, with no
        // spell starting or ending between them: one change to find.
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

MinuteSpan GrowWindow(int centre, int lowest, int highest, const std::function<bool(int)> &same,
                      const std::vector<int> &edges, int step)
{
    step = std::max(step, 1);
    lowest = std::min(lowest, centre);
    highest = std::max(highest, centre);
    std::vector<int> sorted = edges;
    std::sort(sorted.begin(), sorted.end());
    return {growTowards(centre, lowest, -1, step, sorted, same),
            growTowards(centre, highest, +1, step, sorted, same)};
}

std::vector<int> EdgesOfCloseTurns(std::vector<int> turns, int step)
{
    std::sort(turns.begin(), turns.end());
    std::vector<int> edges;
    // A minute spare at each end, as round a short Rahu kaal.
    for (size_t i = 0; i + 1 < turns.size(); ++i) {
        if (turns[i + 1] - turns[i] >= step + 2)
            continue;
        for (const int at : {turns[i], turns[i + 1]})
            edges.insert(edges.end(), {at - 1, at, at + 1});
    }
    return edges;
}

bool LagnaCanReturnWithinAStep(double latitude, double obliquity)
{
    return std::abs(latitude) >= 90 - obliquity - 1;
}
