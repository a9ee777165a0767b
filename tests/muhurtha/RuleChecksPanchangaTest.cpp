#include "muhurtha/RuleChecksPanchanga.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace MuhuRules;

namespace {

double clock(int h, int m) { return h + m / 60.0; }

TEST(RuleChecksPanchanga, TithiGroupCyclesInFivesAndRejectsOutOfRange)
{
    const struct { int tithi, group; } cases[] = {
        {1, 1}, {6, 1}, {26, 1}, {2, 2}, {27, 2}, {3, 3}, {28, 3}, {4, 4}, {9, 4},
        {14, 4}, {19, 4}, {29, 4}, {5, 5}, {15, 5}, {30, 5}, {0, 0}, {31, 0}, {-4, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetTithiGroup(c.tithi), c.group) << "tithi " << c.tithi;
}

TEST(RuleChecksPanchanga, WeekdayYogas)
{
    const struct { int nak, tithi, weekday, type; bool holds; } cases[] = {
        // Siddha yoga: weekday with a tithi group.
        {1, 11, 6, 1, true}, {1, 2, 6, 1, false}, {1, 30, 5, 1, true}, {1, 7, 4, 1, true},
        {1, 13, 3, 1, true}, {1, 29, 7, 1, true}, {1, 29, 1, 1, false},
        // Dagdha and its twin list.
        {23, 2, 1, 10, true}, {14, 7, 2, 10, true}, {5, 12, 3, 10, true}, {5, 12, 4, 10, false},
        {23, 17, 1, 10, false},
        {3, 2, 1, 11, true}, {7, 2, 1, 11, true}, {16, 7, 2, 11, true}, {25, 12, 3, 11, true},
        {21, 12, 3, 11, true}, {22, 12, 3, 11, false},
        // Uttara Bhadrapada lies wholly in Pisces: no tripada nakshatra.
        {26, 12, 3, 11, false},
        // Sarvartha siddhi by weekday and nakshatra.
        {19, 9, 1, 12, true}, {19, 9, 2, 12, false}, {22, 1, 7, 12, true}, {27, 1, 6, 12, true},
        {26, 1, 3, 12, true}, {13, 1, 4, 12, true}, {13, 1, 5, 12, false},
        // Types the elements never use.
        {23, 2, 1, 2, false}, {19, 9, 1, 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckYoga(c.nak, c.tithi, c.weekday, c.type), c.holds)
            << "n " << c.nak << " t " << c.tithi << " w " << c.weekday << " type " << c.type;
}

// Padas of nakshatra n (3 deg 20 min each, from 0 Aries) that lie in the sign
// of its first pada; 4 when the whole nakshatra lies in one sign.
int padasInFirstSign(int n)
{
    const int firstPada = (n - 1) * 4;    // padas counted from 0 Aries
    const int signEnd = (firstPada / 9 + 1) * 9; // nine padas to a sign
    return std::min(4, signEnd - firstPada);
}

// The pushkar yogas take their name from the nakshatra's feet: tripushkar
// needs a tripada nakshatra (three padas on one side of a sign boundary, one
// on the other), dwipushkar a dwipada one (two and two).
TEST(RuleChecksPanchanga, PushkarYogasTakeNakshatrasOfThreeAndTwoFeet)
{
    const struct { int weekday, tithi; } days[] = {{1, 2}, {2, 7}, {3, 12}};
    for (int n = 1; n <= 27; ++n) {
        const int first = padasInFirstSign(n);
        const bool tripada = first == 1 || first == 3;
        const bool dwipada = first == 2;
        bool tri = false, dwi = false;
        for (const auto &d : days) {
            tri = tri || CheckYoga(n, d.tithi, d.weekday, 11);
            dwi = dwi || CheckYoga(n, d.tithi, d.weekday, 10);
        }
        EXPECT_EQ(tri, tripada) << "nakshatra " << n;
        EXPECT_EQ(dwi, dwipada) << "nakshatra " << n;
    }
}

TEST(RuleChecksPanchanga, BhadraIsTheVishtiKaranaWhateverTheTithiOrHalf)
{
    for (int k = 0; k <= 12; ++k) {
        EXPECT_EQ(CheckBhadra(k), k == 7) << k;
        for (int t : {4, 8, 11, 15, 18, 22, 25, 29, 5})
            for (bool firstHalf : {true, false})
                EXPECT_EQ(CheckBhadra(k, t, firstHalf), k == 7) << k << " " << t << " " << firstHalf;
    }
}

TEST(RuleChecksPanchanga, RahuKaalIsTheWeekdaysEighthOfTheDaytime)
{
    // Sunday 8th, Monday 2nd, Tuesday 7th, Wednesday 5th, Thursday 6th,
    // Friday 4th, Saturday 3rd; an eighth of a 10-hour day is 1.25 hours.
    const int eighth[] = {8, 2, 7, 5, 6, 4, 3};
    for (int w = 1; w <= 7; ++w) {
        const double start = (eighth[w - 1] - 1) * 1.25;
        EXPECT_TRUE(IsRahuKaal(w, start, 10)) << w;
        EXPECT_TRUE(IsRahuKaal(w, start + 1.24, 10)) << w;
        EXPECT_FALSE(IsRahuKaal(w, start + 1.25, 10)) << w;
        EXPECT_FALSE(IsRahuKaal(w, start - 0.01, 10)) << w;
    }
    EXPECT_FALSE(IsRahuKaal(0, 5, 10));
    EXPECT_FALSE(IsRahuKaal(8, 5, 10));
    EXPECT_FALSE(IsRahuKaal(4, 0, 0));
    EXPECT_FALSE(IsRahuKaal(4, -1, -8));
}

TEST(RuleChecksPanchanga, DishaShula)
{
    EXPECT_TRUE(IsDishaShula(2, 1));
    EXPECT_TRUE(IsDishaShula(7, 1));
    EXPECT_FALSE(IsDishaShula(1, 1));
    EXPECT_TRUE(IsDishaShula(6, 2));
    EXPECT_TRUE(IsDishaShula(4, 3));
    EXPECT_TRUE(IsDishaShula(5, 4));
    EXPECT_FALSE(IsDishaShula(5, 5));

}

// Directions 1 east, 4 south, 2 west, 3 north. Facing the way of travel, the
// Moon ahead or on the right hand is good, on the left or behind it is not.
TEST(RuleChecksPanchanga, TheMoonIsGoodAheadOrOnTheRight)
{
    const struct {
        int travel, ahead, right, left, behind;
    } ways[] = {
        {1, 1, 4, 3, 2}, // east: south on the right, north on the left
        {4, 4, 2, 1, 3}, // south: west on the right
        {2, 2, 3, 4, 1}, // west: north on the right
        {3, 3, 1, 2, 4}, // north: east on the right
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.travel);
        EXPECT_TRUE(IsMoonDirGood(w.ahead, w.travel));
        EXPECT_TRUE(IsMoonDirGood(w.right, w.travel));
        EXPECT_FALSE(IsMoonDirGood(w.left, w.travel));
        EXPECT_FALSE(IsMoonDirGood(w.behind, w.travel));
        EXPECT_FALSE(IsMoonDirGood(0, w.travel));
        EXPECT_FALSE(IsMoonDirGood(5, w.travel));
        EXPECT_FALSE(IsMoonDirGood(w.ahead, 0));
    }
}

TEST(RuleChecksPanchanga, TaraCountsFromTheNatalStarInclusive)
{
    const struct { int natal, now; bool good; } cases[] = {
        {5, 5, false}, {5, 6, true}, {20, 2, false}, {27, 1, true}, {1, 27, true},
        {1, 9, true}, {1, 10, false}, {1, 12, false}, {14, 13, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsTaraGood(c.natal, c.now), c.good) << c.natal << " -> " << c.now;
}

TEST(RuleChecksPanchanga, PanchakCoversTheLastFiveStars)
{
    for (int n = 0; n <= 28; ++n)
        EXPECT_EQ(IsPanchak(n), n >= 23 && n <= 27) << n;
}

TEST(RuleChecksPanchanga, ChandraBadAtSixthEighthAndTwelfthFromNatal)
{
    const struct { int natal, now; bool bad; } cases[] = {
        {1, 6, true},   {1, 8, true},   {1, 12, true},  {1, 1, false}, {1, 7, false},
        {10, 3, true},  {10, 5, true},  {10, 9, true},  {10, 10, false},
        {12, 11, true}, {12, 5, true},  {12, 7, true},  {12, 6, false},
        {5, 12, true},  {0, 6, false},  {1, 13, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsChandraBad(c.natal, c.now), c.bad) << c.natal << " -> " << c.now;
}

TEST(RuleChecksPanchanga, VishDayWindowAfterSunriseIncludesBothEnds)
{
    // Monday: 2 ghatis after a 06:45 sunrise, so 07:33 to 09:09.
    EXPECT_TRUE(IsVishDay(6.45, 2, clock(7, 33)));
    EXPECT_TRUE(IsVishDay(6.45, 2, clock(9, 9)));
    EXPECT_FALSE(IsVishDay(6.45, 2, clock(9, 10)));
    EXPECT_FALSE(IsVishDay(6.45, 2, clock(7, 32)));
    // Saturday: 25 ghatis = 10 h after a 06:00 sunrise.
    EXPECT_TRUE(IsVishDay(6.00, 7, clock(16, 0)));
    EXPECT_TRUE(IsVishDay(6.00, 7, clock(17, 36)));
    EXPECT_FALSE(IsVishDay(6.00, 7, clock(15, 59)));
    EXPECT_FALSE(IsVishDay(6.00, 0, clock(6, 0)));
}

TEST(RuleChecksPanchanga, GhatisAsHHMM)
{
    EXPECT_NEAR(GhatiToTime(2), 0.48, 1e-9);
    EXPECT_NEAR(GhatiToTime(20), 8, 1e-9);
    EXPECT_NEAR(GhatiToTime(7), 2.48, 1e-9);
    double x = 6.93;
    EXPECT_NEAR(NormaliseHHMM(x), 7.33, 1e-9);
    EXPECT_NEAR(x, 7.33, 1e-9);
    double y = 6.59;
    EXPECT_NEAR(NormaliseHHMM(y), 6.59, 1e-9);
    EXPECT_NEAR(HHMMToHours(6.45), 6.75, 1e-9);
    EXPECT_NEAR(HHMMToHours(11.3), 11.5, 1e-9);
}

TEST(RuleChecksPanchanga, VishTithiWindowFollowsTheTithisOwnStart)
{
    // Tithi 1 (poison from its 15th ghati): at 10:00 with the Moon 3.4 degrees
    // ahead, 17 of the tithi's 60 ghatis have run, so it began at 03:12 and
    // the window runs 09:12 to 10:48.
    EXPECT_TRUE(IsVishTithi(103.4, 100, 1, 6.00, clock(10, 0)));
    // Progress 2.9 degrees: the window opens later (10:24).
    EXPECT_FALSE(IsVishTithi(102.9, 100, 1, 6.00, clock(10, 0)));
    // Progress 3.9 degrees: the window has closed.
    EXPECT_FALSE(IsVishTithi(103.9, 100, 1, 6.00, clock(10, 0)));
    // Both ends belong to it.
    EXPECT_TRUE(IsVishTithi(103.0, 100, 1, 6.00, clock(10, 0)));
    EXPECT_TRUE(IsVishTithi(103.8, 100, 1, 6.00, clock(10, 0)));
    // The dark half counts alike: tithi 16 with the Moon 183.4 degrees ahead.
    EXPECT_TRUE(IsVishTithi(283.4, 100, 16, 6.00, clock(10, 0)));
    // The Moon behind the Sun in longitude wraps round 360 (d = 363.4 - 360).
    EXPECT_TRUE(IsVishTithi(3.4, 360, 1, 6.00, clock(10, 0)));
    // Tithi 11 (3rd ghati): progress 0.7 degrees lies in [0.6, 1.4].
    EXPECT_TRUE(IsVishTithi(120.7, 0, 11, 5.30, clock(14, 0)));
    EXPECT_FALSE(IsVishTithi(121.5, 0, 11, 5.30, clock(14, 0)));
    EXPECT_FALSE(IsVishTithi(103.4, 100, 0, 6.00, clock(10, 0)));
}

TEST(RuleChecksPanchanga, YoginiAndEarthSleeping)
{
    EXPECT_EQ(GetYoginiDir(30), 8);
    EXPECT_EQ(GetYoginiDir(16), 0);
    EXPECT_EQ(GetYoginiDir(1), 1);
    EXPECT_EQ(GetYoginiDir(10), 7);
    EXPECT_EQ(GetYoginiDir(15), 6);
    for (int t = 16; t <= 29; ++t)
        EXPECT_EQ(GetYoginiDir(t), 0) << t;

    const struct { double sun; bool sleeping; } cases[] = {
        {125.5, true}, {126, false}, {130, true}, {125, true}, {131, false},
        {21.5, true}, {28, true}, {29, false}, {7.99, true}, {0, false}, {360, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsEarthSleeping(c.sun), c.sleeping) << c.sun;
}

TEST(RuleChecksPanchanga, CalendarChecks)
{
    EXPECT_FALSE(GetHariShayan(10, 3));
    EXPECT_TRUE(GetHariShayan(11, 3));
    EXPECT_TRUE(GetHariShayan(30, 3));
    EXPECT_FALSE(GetHariShayan(12, 7));
    EXPECT_TRUE(GetHariShayan(11, 7));
    EXPECT_TRUE(GetHariShayan(1, 5));
    EXPECT_TRUE(GetHariShayan(30, 4));
    EXPECT_FALSE(GetHariShayan(15, 8));
    EXPECT_FALSE(GetHariShayan(0, 5));

    // In an ordinary lunar month the tithis decide at the ends; an
    // intercalary month comes before the month whose number it bears.
    const struct {
        int tithi, month;
        bool intercalary, sleeping;
    } lunar[] = {
        {10, 3, false, false}, {11, 3, false, true}, {12, 7, false, false}, {11, 7, false, true},
        {20, 6, false, true},  {20, 3, true, false}, {11, 3, true, false},  {1, 4, true, true},
        {20, 6, true, true},   {20, 7, true, true},  {12, 7, true, true},   {20, 8, true, false},
        {1, 2, true, false},   {0, 5, true, false},  {31, 5, true, false},  {5, 0, false, false},
    };
    for (const auto &c : lunar)
        EXPECT_EQ(IsHariShayan(c.tithi, c.month, c.intercalary), c.sleeping)
            << c.tithi << " " << c.month << " " << c.intercalary;

    for (int s = 0; s <= 13; ++s)
        EXPECT_EQ(GetKharMaas(s), s == 9 || s == 12) << s;
    EXPECT_TRUE(IsUttarayan(1));
    EXPECT_FALSE(IsUttarayan(2));
}

} // namespace
