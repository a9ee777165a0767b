#pragma once
// The stretch of minutes round one moment over which a test keeps giving
// the same answer as at that moment: found by stepping outwards and
// bisecting each end to the minute, so that a window of hours costs a few
// dozen tests instead of one a minute.
#include <functional>

struct MinuteSpan {
    int first = 0;
    int last = 0;
};

// `same(m)` tells whether minute m has the findings of minute `centre`.
// The result lies within [lowest, highest] and holds `centre`; every step
// of `step` minutes from the centre is tested, and each end is the last
// minute found the same before the first found different. A change that
// comes and goes within one step is not seen, so `step` is shorter than
// the shortest finding a rule can hold for: the signs, the panchanga and the
// day only move on, and the shortest spell that comes and goes, Rahu kaal,
// lasts an eighth of the daytime: 45 minutes on a short day at 60 degrees,
// and some twenty minutes in mid-winter at 65 degrees.
MinuteSpan GrowWindow(int centre, int lowest, int highest, const std::function<bool(int)> &same, int step = 10);
