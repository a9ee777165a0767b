#include "muhurtha/FindingsWindow.h"

#include "calc/HouseMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Findings that change at given minutes: minute m has the findings of the
// centre when no change lies between them.
struct Changes {
    std::vector<int> at; // a change at c: minutes c-1 and c differ
    int calls = 0;
    bool same(int centre, int m)
    {
        ++calls;
        for (int c : at) {
            if ((m < c) != (centre < c))
                return false;
        }
        return true;
    }
};

TEST(FindingsWindow, EachEndIsTheLastMinuteBeforeAChangeOrTheBound)
{
    const struct {
        int centre, lowest, highest;
        std::vector<int> changes;
        int first, last;
    } cases[] = {
        {600, 500, 700, {}, 500, 700},               // nothing changes: the bounds
        {600, 500, 700, {563, 641}, 563, 640},       // a change on either side
        {600, 500, 700, {601}, 500, 600},            // a change right after the centre
        {600, 500, 700, {600}, 600, 700},            // a change at the centre itself
        {600, 600, 600, {}, 600, 600},               // hours of one minute
        {600, 500, 700, {505, 507, 690}, 507, 689},  // the nearest change counts
        {600, 500, 700, {450, 750}, 500, 700},       // changes outside the bounds
        {600, 610, 700, {}, 600, 700},               // bounds that miss the centre still hold it
    };
    for (const auto &c : cases) {
        Changes f{c.changes};
        const MinuteSpan span = GrowWindow(c.centre, c.lowest, c.highest, [&](int m) { return f.same(c.centre, m); });
        EXPECT_EQ(span.first, c.first) << c.centre << " " << c.lowest << "-" << c.highest;
        EXPECT_EQ(span.last, c.last) << c.centre << " " << c.lowest << "-" << c.highest;
    }
}

// A lagna's span of some hours costs a few dozen tests, not one a minute.
TEST(FindingsWindow, AFewHoursCostAFewDozenTests)
{
    Changes f{{372, 555}};
    const MinuteSpan span = GrowWindow(400, 0, 1439, [&](int m) { return f.same(400, m); });
    EXPECT_EQ(span.first, 372);
    EXPECT_EQ(span.last, 554);
    EXPECT_LT(f.calls, 40);
}

// A spell that comes and goes, shorter than a step (a Rahu kaal of a few
// minutes far north): minute m, taken at m + offset, is in it when that lies
// in [start, end). The window is given the minutes round its ends, as the
// engine gives them, and must stop short of it on either side.
TEST(FindingsWindow, ASpellShorterThanAStepIsNeverSteppedOver)
{
    const struct {
        double start, end, offset;
        int first, last;
    } cases[] = {
        {613.0, 618.0, 0.0, 500, 612},    // after the centre, between two steps
        {613.4, 618.7, 0.0, 500, 613},    // ends within minutes
        {613.4, 614.2, 0.5, 500, 612},    // under a minute long, the moments on the half minute
        {585.0, 589.0, 0.0, 589, 700},    // before the centre
        {585.3, 588.9, 0.0, 589, 700},
        {592.2, 592.9, 0.5, 593, 700},    // holds 592 alone
        {640.2, 640.9, 0.0, 500, 700},    // holds no whole minute: nothing to leave out
    };
    for (const auto &c : cases) {
        const auto same = [&](int m) {
            const double at = m + c.offset;
            return !(at >= c.start && at < c.end);
        };
        std::vector<int> edges;
        for (double x : {c.end, c.start}) {
            const int at = int(std::floor(x));
            edges.insert(edges.end(), {at - 1, at, at + 1});
        }
        const MinuteSpan span = GrowWindow(600, 500, 700, same, edges);
        EXPECT_EQ(span.first, c.first) << c.start << "-" << c.end;
        EXPECT_EQ(span.last, c.last) << c.start << "-" << c.end;
        for (int m = span.first; m <= span.last; ++m)
            EXPECT_TRUE(same(m)) << m;
    }
}

// Where a polar day ends, midnight, sunset and sunrise can fall minutes
// apart, and a day whose finding turned at one of them and back at the next
// (a weekday that ran back) was stepped over by the probes. Each turn close
// to another is tested: minute m has the centre's day when the turns before
// it, counted from the centre's, are even in number (each flips the day).
// Turns hours apart add no test, and the window is the one the steps find.
TEST(FindingsWindow, TurnsOfTheDayWithinAStepOfEachOtherAreNeverSteppedOver)
{
    const struct {
        std::vector<int> turns;
        int centre, lowest, highest;
        int first, last;
        bool edges; // any minute tested for the turns
    } cases[] = {
        // Midnight, then a sunset and a sunrise four minutes apart.
        {{1440, 1444, 1448}, 1426, 1426, 1680, 1426, 1439, true},
        {{1440, 1444, 1448}, 1435, 1426, 1680, 1426, 1439, true},
        // The sunset before midnight, the sunrise after it.
        {{1436, 1440, 1447}, 1420, 1400, 1500, 1400, 1435, true},
        // Seen from after the turns: the window starts at the last.
        {{1440, 1444, 1448}, 1470, 1426, 1500, 1448, 1500, true},
        // Sunrise and sunset a short polar-circle daytime apart, about noon.
        {{718, 727}, 700, 640, 800, 640, 717, true},
        // Hours apart, as everywhere else: nothing added.
        {{370, 1095, 1440}, 600, 0, 1439, 370, 1094, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "centre " << c.centre << ", first turn " << c.turns.front());
        const auto same = [&](int m) {
            int between = 0;
            for (int t : c.turns)
                between += (t <= m) != (t <= c.centre);
            return between % 2 == 0;
        };
        const std::vector<int> edges = EdgesOfCloseTurns(c.turns);
        EXPECT_EQ(!edges.empty(), c.edges);
        const MinuteSpan span = GrowWindow(c.centre, c.lowest, c.highest, same, edges);
        EXPECT_EQ(span.first, c.first);
        EXPECT_EQ(span.last, c.last);
        for (int m = span.first; m <= span.last; ++m)
            ASSERT_TRUE(same(m)) << m;
    }
}

// The turns are known to the whole minute, and a finding that follows one
// may change a minute either side of it. Two turns a step and a minute
// either side apart (11 minutes) can then hold a spell of 9 minutes, which
// ten-minute probes can pass over; 12 apart, the spell lasts a step at
// least, and the probes alone meet it. From every centre round the turns,
// for every change a minute either side of each: the window never holds a
// minute of the spell from outside it, nor one past it from inside, and
// turns 12 minutes and more apart cost no test of their own.
TEST(FindingsWindow, AFindingAMinuteOffACloseTurnIsNeverSteppedOver)
{
    for (int gap = 1; gap <= 14; ++gap) {
        const std::vector<int> turns{1440, 1440 + gap};
        const std::vector<int> edges = EdgesOfCloseTurns(turns);
        EXPECT_EQ(edges.empty(), gap >= WindowStep + 2) << "gap " << gap;
        for (int first = turns[0] - 1; first <= turns[0] + 1; ++first) {
            for (int second = turns[1] - 1; second <= turns[1] + 1; ++second) {
                if (second <= first)
                    continue;
                // A finding that holds from `first` up to `second` and not
                // on either side.
                const auto in = [&](int m) { return m >= first && m < second; };
                for (int centre = first - 25; centre <= second + 25; ++centre) {
                    const auto same = [&](int m) { return in(m) == in(centre); };
                    const MinuteSpan span = GrowWindow(centre, first - 40, second + 40, same, edges);
                    for (int m = span.first; m <= span.last; ++m)
                        ASSERT_TRUE(same(m)) << "gap " << gap << ", spell " << first << "-" << second - 1
                                             << ", centre " << centre << ", window " << span.first << "-"
                                             << span.last;
                }
            }
        }
    }
}

// The lagna of the house formula over one sidereal day at `lat`, every
// tenth of a sidereal minute: how far it moves on in each tenth (0 to 360).
std::vector<double> lagnaAdvances(double lat, double obliquity)
{
    const auto lagna = [&](double st) {
        const double ayanamsha = 24.1;
        return HouseMath::RisingLagna(HouseMath::Ascendant(st, lat, obliquity, ayanamsha),
                                      HouseMath::Midheaven(st, obliquity, ayanamsha));
    };
    std::vector<double> advances;
    double before = lagna(0);
    for (int tenth = 1; tenth <= 24 * 600; ++tenth) {
        const double now = lagna(tenth / 600.0);
        advances.push_back(std::fmod(now - before + 720, 360.0));
        before = now;
    }
    return advances;
}

// Where the window relies on its steps for the lagna, the formula's lagna
// only moves on, and less than 330 degrees in any eleven minutes, so two
// steps that find one sign held it between them; from 1900 to 2100, north
// and south. At the southern polar circle (66 34' S) and at Tromso the
// lagna runs back or jumps, and the gate says so.
TEST(FindingsWindow, TheStepsAreTrustedWithTheLagnaOnlyWhereItMovesOn)
{
    for (const double T : {0.0, 1.26, 2.0}) {
        const double obliquity = HouseMath::Obliquity(T);
        const double lastTrusted = 90 - obliquity - 1 - 1e-6;
        for (const double lat : {0.0, 28.65, 50.0, 60.0, 64.0, lastTrusted}) {
            for (const double signedLat : {lat, -lat}) {
                SCOPED_TRACE(testing::Message() << "T " << T << ", latitude " << signedLat);
                ASSERT_FALSE(LagnaCanReturnWithinAStep(signedLat, obliquity));
                const std::vector<double> advances = lagnaAdvances(signedLat, obliquity);
                for (size_t i = 0; i < advances.size(); ++i)
                    ASSERT_LT(advances[i], 180) << "runs back at tenth " << i;
                double eleven = 0; // over the last 110 tenths
                for (size_t i = 0; i < advances.size(); ++i) {
                    eleven += advances[i] - (i >= 110 ? advances[i - 110] : 0);
                    ASSERT_LT(eleven, 330) << "round the circle by tenth " << i;
                }
            }
        }
    }
    const double obliquity = HouseMath::Obliquity(1.26);
    for (const double lat : {-(66 + 34 / 60.0), 69 + 39 / 60.0}) {
        SCOPED_TRACE(lat);
        EXPECT_TRUE(LagnaCanReturnWithinAStep(lat, obliquity));
        const std::vector<double> advances = lagnaAdvances(lat, obliquity);
        EXPECT_TRUE(std::any_of(advances.begin(), advances.end(), [](double a) { return a >= 180; }));
    }
}

} // namespace
