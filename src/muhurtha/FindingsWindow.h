#pragma once
// The stretch of minutes round one moment over which a test keeps giving
// the same answer as at that moment: found by stepping outwards and
// bisecting each end to the minute, so that a window of hours costs a few
// dozen tests instead of one a minute.
#include <functional>
#include <vector>

struct MinuteSpan {
    int first = 0;
    int last = 0;
};

// `same(m)` tells whether minute m has the findings of minute `centre`.
// The result lies within [lowest, highest] and holds `centre`; every step
// of `step` minutes from the centre is tested, and each end is the last
// minute found the same before the first found different. A finding that
// comes and goes between two tests would not be seen, so the walk also tests
// every minute of `edges` it passes: the minutes round the start and the end
// of each spell that may be shorter than a step (Rahu kaal, an eighth of the
// daytime, lasts a few minutes on a winter day far north). What only moves
// on (the panchanga, the day, the lagna away from the poles, and the bodies'
// signs: a planet turns back only at a standstill, never within minutes) is
// found by the steps; where the lagna can leave its sign and come back
// within a step, the caller bounds the window by the lagna's own span.
constexpr int WindowStep = 10;
MinuteSpan GrowWindow(int centre, int lowest, int highest, const std::function<bool(int)> &same,
                      const std::vector<int> &edges = {}, int step = WindowStep);

// The minutes round each of `turns` (minutes at which the day of the rules
// turns: midnights, sunrises, sunsets) that lies within a step of another,
// for GrowWindow's `edges`: two turns so close can hold a finding that comes
// and goes between two steps. Turns a step or more apart give none.
std::vector<int> EdgesOfCloseTurns(std::vector<int> turns, int step = WindowStep);

// Whether, at this latitude (degrees, south negative) and obliquity of the
// ecliptic, the lagna of the program's house formula can run back or jump to
// the opposite point: within a degree of the polar circles and beyond them.
// Elsewhere it only moves on, and a step cannot carry it round the circle.
bool LagnaCanReturnWithinAStep(double latitude, double obliquity);
