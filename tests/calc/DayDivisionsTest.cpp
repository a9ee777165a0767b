/*
 * Tests the day-division functions of DayDivisions against almanac tables and worked numbers: the
 * starts of Rahu kaal, yamaganda and gulika, the hora and chowgadiya numbering by weekday, the
 * starts and spans of each part of a Day, and MinToDec. A Day is built from sunrise and sunset
 * written as hours.minutes.
 */
#include "calc/DayDivisions.h"

#include <gtest/gtest.h>

using namespace DayDivisions;

namespace {

// Sunrise 6:00 and sunset 18:00, so each eighth of the day is 12 / 8 = 1.5 hours.
const Day sixToSix{6.00, 18.00};

// Weekday lords and the hora numbering (the Chaldean order from the Sun).
enum Body { Sun, Moon, Mars, Mercury, Jupiter, Venus, Saturn };
// Both tables are indexed from 1 by weekday or hora number; entry 0 only fills the slot.
const Body weekdayLord[8] = {Sun, Sun, Moon, Mars, Mercury, Jupiter, Venus, Saturn};
const Body horaBody[8] = {Sun, Sun, Venus, Mercury, Moon, Saturn, Jupiter, Mars};

} // namespace

TEST(DayDivisions, RahuYamagandaGulikaForASixToSixDay)
{
    // Almanac starts of each period on a day from 06:00 to 18:00.
    struct { int weekday; double rahu, yamaganda, gulika; } rows[] = {
        {1, 16.5, 12.0, 15.0}, {2, 7.5, 10.5, 13.5}, {3, 15.0, 9.0, 12.0},
        {4, 12.0, 7.5, 10.5},  {5, 13.5, 6.0, 9.0},  {6, 10.5, 15.0, 7.5},
        {7, 9.0, 13.5, 6.0},
    };
    // Each start is sunrise plus whole eighths: Sunday's Rahu kaal at 16.5 is 6 + 7 × 1.5.
    for (const auto &r : rows) {
        EXPECT_DOUBLE_EQ(RahuKaalStart(sixToSix, r.weekday), r.rahu) << r.weekday;
        EXPECT_DOUBLE_EQ(EvilMuhurthaStart(sixToSix, 3, r.weekday), r.yamaganda) << r.weekday;
        EXPECT_DOUBLE_EQ(EvilMuhurthaStart(sixToSix, 1, r.weekday), r.gulika) << r.weekday;
    }
    EXPECT_DOUBLE_EQ(sixToSix.eighth(), 1.5);
}

TEST(DayDivisions, FirstHoraIsTheWeekdayLord)
{
    for (int w = 1; w <= 7; ++w) {
        // The 25th hora must equal the first hora of the next weekday; w % 7 + 1 wraps Saturday
        // (7) to Sunday (1).
        EXPECT_EQ(horaBody[HoraType(1, w)], weekdayLord[w]) << w;
        // The horas run on into the next day without a break.
        EXPECT_EQ(HoraType(25, w), HoraType(1, w % 7 + 1)) << w;
    }
}

TEST(DayDivisions, ChowgadiyaSequences)
{
    // Sunday and Thursday from the almanac tables, day then night.
    const int sunday[16] = {1, 2, 3, 4, 5, 6, 7, 1, 6, 4, 2, 7, 5, 3, 1, 6};
    const int thursday[16] = {6, 7, 1, 2, 3, 4, 5, 6, 4, 2, 7, 5, 3, 1, 6, 4};
    for (int n = 1; n <= 16; ++n) {
        EXPECT_EQ(ChogadiyaType(n, 1), sunday[n - 1]) << n;
        EXPECT_EQ(ChogadiyaType(n, 5), thursday[n - 1]) << n;
    }
    for (int w = 1; w <= 7; ++w) {
        EXPECT_EQ(ChogadiyaType(8, w), ChogadiyaType(1, w));
        EXPECT_EQ(ChogadiyaType(16, w), ChogadiyaType(9, w));
    }
}

TEST(DayDivisions, StartsAndSpans)
{
    // 6.15 and 18.45 read as 6:15 and 18:45, giving 6.25 to 18.75, a 12.5-hour day.
    const Day d{6.15, 18.45};
    EXPECT_DOUBLE_EQ(d.dayLength(), 12.5);
    // Day parts are 12.5 / 8 = 1.5625 hours and night parts are (24 − 12.5) / 8 = 1.4375, so part
    // 9 starts at sunset, 18.75. Part 17 is out of range and gives 0.
    EXPECT_DOUBLE_EQ(ChogadiyaSpan(d, 3), 1.5625);
    EXPECT_DOUBLE_EQ(ChogadiyaStart(d, 2), 7.8125);
    EXPECT_DOUBLE_EQ(ChogadiyaStart(d, 9), 18.75);
    EXPECT_DOUBLE_EQ(ChogadiyaSpan(d, 9), 1.4375);
    EXPECT_DOUBLE_EQ(RahuKaalStart(d, 1), 17.1875);
    EXPECT_DOUBLE_EQ(ChogadiyaStart(d, 17), 0);
    EXPECT_DOUBLE_EQ(ChogadiyaSpan(d, 17), 0);
    EXPECT_DOUBLE_EQ(EvilMuhurthaStart(d, 5, 1), 6.25 - 1.5625);
    // Horas are one hour each in hours.minutes form: the 19th is 6.15 + 18 = 24.15, which wraps to
    // 0.15, while 5 + 19 = 24 exactly stays 24.
    EXPECT_NEAR(HoraStart(d, 1), 6.15, 1e-12);
    EXPECT_NEAR(HoraStart(d, 19), 0.15, 1e-12);
    EXPECT_DOUBLE_EQ(HoraStart(Day{5.00, 19.00}, 20), 24);
}

TEST(DayDivisions, MinToDecReadsTheMinutes)
{
    EXPECT_DOUBLE_EQ(MinToDec(6.30), 6.5);
    EXPECT_DOUBLE_EQ(MinToDec(18.45), 18.75);
    EXPECT_DOUBLE_EQ(MinToDec(0.05), 5.0 / 60);
}
