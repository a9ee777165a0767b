#include "muhurtha/FindingsWindow.h"

#include <gtest/gtest.h>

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

} // namespace
