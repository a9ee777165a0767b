/*
 * Tests for the free functions in RuleChecksMore, with each test feeding fixed numbers to a group
 * of related checks and comparing the results with literal values. Out-of-range numbers, such as
 * 0, 12 or 13, are expected to give 0 or false. Longitudes in degrees come from DMSToDecimal, so
 * each boundary can be written to the arcsecond. No test shares state with another.
 */
#include "muhurtha/RuleChecksMore.h"

#include "records/Functions.h"

#include <gtest/gtest.h>

using namespace MuhuRules;

namespace {

TEST(RuleChecksMore, KaranaClasses)
{
    EXPECT_EQ(GetKaranaClass(1), 1);
    EXPECT_EQ(GetKaranaClass(7), 1);
    EXPECT_EQ(GetKaranaClass(8), 2);
    EXPECT_EQ(GetKaranaClass(11), 2);
    // Karanas 0 and 12 both fall outside the known classes and yield class 0.
    EXPECT_EQ(GetKaranaClass(0), 0);
    EXPECT_EQ(GetKaranaClass(12), 0);
    EXPECT_TRUE(IsVishtiKarana(7));
    EXPECT_FALSE(IsVishtiKarana(6));
    // For karana 11, tithis 8 and 15 are accepted and 16 is rejected, so 15 is the last tithi that
    // counts.
    EXPECT_TRUE(IsKarana11Tithi(11, 8));
    EXPECT_TRUE(IsKarana11Tithi(11, 15));
    EXPECT_FALSE(IsKarana11Tithi(11, 16));
    EXPECT_FALSE(IsKarana11Tithi(10, 9));
}

TEST(RuleChecksMore, NakshatraClasses)
{
    EXPECT_TRUE(IsNakInClass(26, 1));
    EXPECT_TRUE(IsNakInClass(26, 3));
    EXPECT_TRUE(IsNakInClass(13, 5));
    EXPECT_FALSE(IsNakInClass(13, 6));
    EXPECT_TRUE(IsNakInClass(25, 9));
    EXPECT_FALSE(IsNakInClass(1, 11));
    // The three facings hold every nakshatra once, except 4 (twice) and 2, 11 (never).
    for (int n = 1; n <= 27; ++n) {
        // Each bool adds as 0 or 1, so count is how many of classes 8, 9 and 10 contain n.
        const int count = IsNakInClass(n, 8) + IsNakInClass(n, 9) + IsNakInClass(n, 10);
        EXPECT_EQ(count, n == 4 ? 2 : n == 2 || n == 11 ? 0 : 1) << n;
    }
}

TEST(RuleChecksMore, VoidTithisAndNakshatrasByMonth)
{
    EXPECT_TRUE(IsMonthVoidTithi(12, 1));
    EXPECT_TRUE(IsMonthVoidTithi(29, 2));
    EXPECT_FALSE(IsMonthVoidTithi(12, 2));
    EXPECT_TRUE(IsMonthVoidTithi(24, 12));
    EXPECT_FALSE(IsMonthVoidTithi(12, 13));
    EXPECT_TRUE(IsMonthVoidNak(25, 6));
    EXPECT_FALSE(IsMonthVoidNak(24, 6));
    EXPECT_TRUE(IsMonthVoidNak(13, 9));
    EXPECT_FALSE(IsMonthVoidNak(1, 0));
}

TEST(RuleChecksMore, PoisonWindowsOfTheNakshatras)
{
    // Windows are half-open: 11°6'40" opens one, and its end 53'20" later, at 12°0'0", already
    // lies outside.
    EXPECT_TRUE(IsVishNakLongi(DMSToDecimal(11, 6, 40)));
    EXPECT_FALSE(IsVishNakLongi(12.0));
    EXPECT_FALSE(IsVishNakLongi(DMSToDecimal(11, 6, 39)));
    EXPECT_TRUE(IsVishNakLongi(230.0));
    EXPECT_FALSE(IsVishNakLongi(DMSToDecimal(230, 40, 0)));
    EXPECT_TRUE(IsVishNakLongi(DMSToDecimal(353, 20, 0)));
    EXPECT_TRUE(IsVishNakLongi(354.0));
    // Mrigashira: its 14th ghati, 56°26'40" up to 57°20'.
    EXPECT_TRUE(IsVishNakLongi(DMSToDecimal(56, 26, 40)));
    EXPECT_TRUE(IsVishNakLongi(57.3));
    EXPECT_FALSE(IsVishNakLongi(DMSToDecimal(57, 20, 0)));
    EXPECT_FALSE(IsVishNakLongi(56.4));
    // Every window is 53'20" long.
    int hits = 0;
    // The window length 53'20" is 3200 arcseconds, so a 20-arcsecond step hits each window 160
    // times. The 1e-9 nudge keeps each sample clear of rounding exactly on a boundary.
    for (int sec = 0; sec < 360 * 3600; sec += 20)
        hits += IsVishNakLongi(DMSToDecimal(0, 0, sec) + 1e-9);
    EXPECT_EQ(hits, 27 * 160);
}

TEST(RuleChecksMore, BhadraAbodeAndShula)
{
    // A first argument of 0 gives abode 0, and the two-argument calls at 87 and 88 match the
    // four-argument results for the same first two values.
    EXPECT_EQ(GetBhadraAbode(5, 7, 4, true), 1);
    EXPECT_EQ(GetBhadraAbode(5, 6, 4, true), 4);
    EXPECT_EQ(GetBhadraAbode(8, 7, 18, false), 2);
    EXPECT_EQ(GetBhadraAbode(10, 7, 18, false), 3);
    EXPECT_EQ(GetBhadraAbode(0, 7, 18, false), 0);
    // The vishti karana is Bhadra in either half of the clock's day.
    EXPECT_EQ(GetBhadraAbode(5, 7, 4, false), 1);
    EXPECT_EQ(GetBhadraAbode(8, 7, 18, true), 2);
    EXPECT_EQ(GetBhadraAbode(10, 7), 3);
    EXPECT_EQ(GetBhadraAbode(10, 6), 4);

    EXPECT_TRUE(IsNakShula(18, 1));
    EXPECT_TRUE(IsNakShula(25, 4));
    EXPECT_TRUE(IsNakShula(4, 2));
    EXPECT_TRUE(IsNakShula(12, 3));
    EXPECT_FALSE(IsNakShula(18, 2));

    EXPECT_TRUE(DishaShulaTime(6.0, 18.0, 6.0, 1, 2));
    EXPECT_FALSE(DishaShulaTime(6.0, 18.0, 7.5, 1, 7));
    EXPECT_TRUE(DishaShulaTime(6.0, 18.0, 16.5, 2, 6));
    EXPECT_FALSE(DishaShulaTime(6.0, 18.0, 18.0, 2, 1));
    EXPECT_TRUE(DishaShulaTime(6.0, 18.0, 12.0, 4, 5));
    EXPECT_TRUE(DishaShulaTime(6.0, 18.0, 0.0, 3, 4));
    EXPECT_FALSE(DishaShulaTime(6.0, 18.0, 6.0, 1, 3));
}

TEST(RuleChecksMore, CountsAndGroups)
{
    EXPECT_TRUE(IsSevenCountBad(3, 1));   // d = 3
    EXPECT_TRUE(IsSevenCountBad(6, 1));   // d = 6
    EXPECT_FALSE(IsSevenCountBad(1, 1));  // d = 1
    EXPECT_FALSE(IsSevenCountBad(1, 6));  // d = -4 + 27 = 23, 23 mod 7 = 2
    EXPECT_TRUE(IsSevenCountBad(1, 5));   // d = -3 + 27 = 24, 24 mod 7 = 3
    EXPECT_TRUE(IsNakCountBad(5, 1));
    EXPECT_TRUE(IsNakCountBad(1, 8));     // -7 + 27 = 20
    EXPECT_FALSE(IsNakCountBad(1, 1));

    // Values below 1 or at 30 map to group 0, so the accepted range runs from 1 up to but not
    // including 30.
    EXPECT_EQ(GetNineGroup(8.5), 1);
    EXPECT_EQ(GetNineGroup(29), 2);
    EXPECT_EQ(GetNineGroup(22.99), 3);
    EXPECT_EQ(GetNineGroup(15), 4);
    EXPECT_EQ(GetNineGroup(1), 5);
    EXPECT_EQ(GetNineGroup(0.5), 0);
    EXPECT_EQ(GetNineGroup(30), 0);

    // A month of 13 lies outside 1 to 12 and gives direction 0.
    EXPECT_EQ(GetMonthDirection(1), 5);
    EXPECT_EQ(GetMonthDirection(4), 7);
    EXPECT_EQ(GetMonthDirection(7), 8);
    EXPECT_EQ(GetMonthDirection(10), 6);
    EXPECT_EQ(GetMonthDirection(13), 0);
}

TEST(RuleChecksMore, GandantaNearTheJunctions)
{
    // Before the 120° junction, 119.5 counts and 119.1 does not. After a junction, 240.8 counts
    // for 19 while 0.81 is already out for 1, so the band after it ends between 0.8 and 0.81
    // degrees.
    EXPECT_TRUE(IsGandanta(9, 119.5));
    EXPECT_FALSE(IsGandanta(9, 119.1));
    EXPECT_TRUE(IsGandanta(9, 120));
    EXPECT_TRUE(IsGandanta(1, 0.5));
    EXPECT_TRUE(IsGandanta(1, 0));
    EXPECT_FALSE(IsGandanta(1, 0.81));
    EXPECT_TRUE(IsGandanta(27, 359.5));
    EXPECT_TRUE(IsGandanta(19, 240.8));
    EXPECT_FALSE(IsGandanta(2, 13.5));
}

} // namespace
