/*
 * Checks the rule functions directly on plain numbers, with no chart, database or ephemeris. They
 * cover signs, lords, classes, houses, combustion, arcs, atma karaka and aroodha; nakshatras,
 * padas, Abhijit, taras, tithis and karanas; the solar month, half-year and weekday lords; and the
 * lords of the divisional parts. Most tests pin values on both sides of a boundary, because the
 * rules differ in which side takes the exact edge.
 */
#include "calc/CalendarRules.h"
#include "calc/LunarRules.h"
#include "calc/SignRules.h"
#include "calc/VargaLordRules.h"

#include <gtest/gtest.h>

namespace {

TEST(SignRules, SignOfLongitudeAndClosedSigns)
{
    // signOf works as floor(lon / 30) + 1, with 360 coming back to 1. ConvertRashiNum rounds lon /
    // 30 up instead: 45 gives 1.5 and so 2, 30 stays 1, and 0 gives 0.
    EXPECT_EQ(SignRules::signOf(30), 2);
    EXPECT_EQ(SignRules::signOf(29.999), 1);
    EXPECT_EQ(SignRules::signOf(0), 1);
    EXPECT_EQ(SignRules::signOf(359.9), 12);
    EXPECT_EQ(SignRules::signOf(360), 1); // a full circle does not make a 13th sign
    EXPECT_EQ(SignRules::ConvertRashiNum(30), 1);
    EXPECT_EQ(SignRules::ConvertRashiNum(30.5), 2);
    EXPECT_EQ(SignRules::ConvertRashiNum(0), 0);
    EXPECT_EQ(SignRules::ConvertRashiNum(360), 12);
    EXPECT_EQ(SignRules::ConvertRashiNum(45), 2);
}

TEST(SignRules, LordsAndClasses)
{
    // Lord of each sign, with 0 for the out-of-range signs 0 and 13.
    const int lords[] = {0, 4, 3, 2, 7, 1, 2, 3, 4, 5, 6, 6, 5, 0};
    for (int s = 0; s <= 13; ++s)
        EXPECT_EQ(SignRules::signLord(s), lords[s]) << s;
    EXPECT_EQ(SignRules::rashiClass(4), 1);
    EXPECT_EQ(SignRules::rashiClass(8), 2);
    EXPECT_EQ(SignRules::rashiClass(12), 3);
    // Signs outside 1 to 12 give 0 for class, house class and element alike.
    EXPECT_EQ(SignRules::rashiClass(0), 0);
    EXPECT_EQ(SignRules::houseClass(8), 2);
    EXPECT_EQ(SignRules::houseClass(10), 1);
    EXPECT_EQ(SignRules::houseClass(13), 0);
    EXPECT_EQ(SignRules::rashiElement(11), 3);
    EXPECT_EQ(SignRules::rashiElement(9), 1);
    EXPECT_EQ(SignRules::rashiElement(12), 4);
    EXPECT_EQ(SignRules::rashiElement(13), 0);
    // Directions repeat every four signs in the order 1, 4, 2, 3.
    const int dirs[] = {0, 1, 4, 2, 3, 1, 4, 2, 3, 1, 4, 2, 3};
    for (int s = 1; s <= 12; ++s)
        EXPECT_EQ(SignRules::direction(s), dirs[s]) << s;
}

TEST(SignRules, HouseCountedFromLagna)
{
    // houseFrom takes the body's sign first and the lagna's second, counting as ((1 − 12 + 12) mod
    // 12) + 1 = 2 for a body in Aries under a Pisces lagna.
    EXPECT_EQ(SignRules::houseFrom(1, 12), 2);
    EXPECT_EQ(SignRules::houseFrom(12, 1), 12);
    EXPECT_EQ(SignRules::houseFrom(5, 5), 1);
    EXPECT_EQ(SignRules::houseFrom(4, 10), 7);
}

TEST(SignRules, CombustAroundTheCircle)
{
    struct Case {
        int p;
        double body, sun;
        bool combust;
    };
    // Each body has its own limit from the Sun, measured the short way round and reached
    // inclusively: 12 for 7 and 8 for 4. Entries 1, 8 and 0 are never combust.
    const Case cases[] = {
        {7, 112, 100, true},     {7, 112.01, 100, false}, {7, 88, 100, true},
        {2, 2, 359, true},       {2, 359, 2, true},       {3, 7, 0, true},
        {4, 352.5, 0.5, true},   {4, 352.4, 0.5, false},  {5, 189, 180, true},
        {1, 100, 100, false},    {8, 100, 100, false},    {0, 100, 100, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SignRules::combust(c.p, c.body, c.sun), c.combust) << c.p << " " << c.body;
}

TEST(SignRules, ArcDeltaIsTheShortWayRoundWithItsSign)
{
    const struct {
        double a, b, delta;
    } cases[] = {
        {359, 2, 3}, {2, 359, -3}, {10, 190, 180}, {190, 10, 180}, {0, 0, 0}, {-5, 5, 10}, {720.5, 0.5, 0},
    };
    // arcDelta is b minus a brought into the range above -180 up to 180, so exactly half a circle
    // is +180 both ways. Inputs outside 0 to 360, such as -5 or 720.5, are accepted.
    for (const auto &c : cases)
        EXPECT_NEAR(SignRules::arcDelta(c.a, c.b), c.delta, 1e-9) << c.a << " to " << c.b;
}

TEST(SignRules, AtmaKarakaComparesWithRoundedTop)
{
    // A later entry takes the lead only when it is above the leader rounded: 20.6 rounds to 21, so
    // 20.8 loses, but 20.4 rounds to 20, so 20.8 wins. All zeros give 0.
    EXPECT_EQ(SignRules::atmaKaraka({0, 20.6, 20.8, 1, 1, 1, 1, 1}), 1);
    EXPECT_EQ(SignRules::atmaKaraka({0, 20.4, 20.8, 1, 1, 1, 1, 1}), 2);
    EXPECT_EQ(SignRules::atmaKaraka({0, 5, 5, 5, 5, 5, 5, 29.9}), 7);
    EXPECT_EQ(SignRules::atmaKaraka({0, 0, 0, 0, 0, 0, 0, 0}), 0);
}

TEST(SignRules, AroodhaCountsOnFromTheLord)
{
    // Counts from the first sign to the second, then as far again: 10 to 2 is four signs on, and
    // four on from 2 is 6.
    EXPECT_EQ(SignRules::signAsFarOn(1, 3), 5);
    EXPECT_EQ(SignRules::signAsFarOn(1, 1), 1);
    EXPECT_EQ(SignRules::signAsFarOn(10, 2), 6);
}

TEST(LunarRules, NakshatraOfLongitude)
{
    struct Case {
        double lon;
        int nak;
    };
    // Each nakshatra spans 360/27 = 13.33 degrees and keeps its own start: 13.3 is still the
    // first, and 360 wraps to the first.
    for (Case c : {Case{0.5, 1}, {13.34, 2}, {359.9, 27}, {0, 1}, {360, 1}, {13.3, 1}, {200, 16}})
        EXPECT_EQ(LunarRules::nakshatraOf(c.lon), c.nak) << c.lon;
}

TEST(LunarRules, LordsAndLordedNakshatras)
{
    // Lords repeat every nine nakshatras, so 1 and 19 share lord 9; 0 and 28 give 0.
    EXPECT_EQ(LunarRules::nakLordNum(1), 9);
    EXPECT_EQ(LunarRules::nakLordNum(19), 9);
    EXPECT_EQ(LunarRules::nakLordNum(27), 2);
    EXPECT_EQ(LunarRules::nakLordNum(4), 7);
    EXPECT_EQ(LunarRules::nakLordNum(0), 0);
    EXPECT_EQ(LunarRules::nakLordNum(28), 0);
    // For lords 1 to 7, nakshatraOfLord holds for exactly three nakshatras, nine apart. Row 0 is
    // unused, and lord 8 matches none.
    const int sets[8][3] = {{0, 0, 0}, {3, 12, 21}, {9, 18, 27}, {2, 11, 20},
                            {5, 14, 23}, {7, 16, 25}, {8, 17, 26}, {4, 13, 22}};
    for (int q = 1; q <= 7; ++q) {
        for (int n = 1; n <= 27; ++n) {
            const bool expected = n == sets[q][0] || n == sets[q][1] || n == sets[q][2];
            EXPECT_EQ(LunarRules::nakshatraOfLord(n, q), expected) << n << " " << q;
        }
    }
    for (int n = 1; n <= 27; ++n)
        EXPECT_FALSE(LunarRules::nakshatraOfLord(n, 8));
}

TEST(LunarRules, Padas)
{
    // Padas are 10/3 degrees wide. nakPadaNum closes each nakshatra at its top, so 360/27 is pada
    // 4, and nakPadaOfBody keeps an exact edge such as 10/3 in the earlier pada.
    EXPECT_EQ(LunarRules::nakPadaNum(3.5), 2);
    EXPECT_EQ(LunarRules::nakPadaNum(13.3), 4);
    EXPECT_EQ(LunarRules::nakPadaNum(13.34), 1);
    EXPECT_EQ(LunarRules::nakPadaNum(360.0 / 27.0), 4);
    EXPECT_EQ(LunarRules::nakPadaNum(10.0 / 3.0 + 1e-9), 2);
    EXPECT_EQ(LunarRules::nakPadaOfBody(10.0 / 3.0), 1);
    EXPECT_EQ(LunarRules::nakPadaOfBody(3.34), 2);
    EXPECT_EQ(LunarRules::nakPadaOfBody(13.3), 4);
    EXPECT_EQ(LunarRules::nakPadaOfBody(13.34), 1);
}

TEST(LunarRules, AbhijitAndTaras)
{
    struct Case {
        double lon;
        int nak;
    };
    // Abhijit, 28, takes 276.4 up to just below 280.55, cutting into the ordinary 21st and 22nd.
    for (Case c : {Case{278, 28}, {276.39, 21}, {276.4, 28}, {280.54, 28}, {280.55, 22}, {10, 1}})
        EXPECT_EQ(LunarRules::nak28(c.lon), c.nak) << c.lon;
    // Counts from the first nakshatra to the second inclusively, then reduces by 9, with a
    // multiple giving 9: 5 to 13 is 9, and 20 to 2 is 10, so 1.
    EXPECT_EQ(LunarRules::taraNum(5, 5), 1);
    EXPECT_EQ(LunarRules::taraNum(5, 13), 9);
    EXPECT_EQ(LunarRules::taraNum(20, 2), 1);
    EXPECT_EQ(LunarRules::taraNum(5, 6), 2);
    EXPECT_EQ(LunarRules::taraNum(1, 27), 9);
}

TEST(LunarRules, TithiClassesAndPaksha)
{
    // The first argument is the Moon: its lead over the Sun, from 0 to 360, so 90 against 100
    // gives 350.
    EXPECT_DOUBLE_EQ(LunarRules::tithiValue(90, 100), 350);
    EXPECT_DOUBLE_EQ(LunarRules::tithiValue(100, 90), 10);
    EXPECT_EQ(LunarRules::tithiPaksha(15), 1);
    EXPECT_EQ(LunarRules::tithiPaksha(16), 2);
    // Types repeat every five tithis as 1, 2, 3, 4, 1; tithis 0 and 31 give 0.
    const int types[] = {0, 1, 2, 3, 4, 1, 1, 2, 3, 4, 1, 1, 2, 3, 4, 1,
                         1, 2, 3, 4, 1, 1, 2, 3, 4, 1, 1, 2, 3, 4, 1, 0};
    for (int t = 0; t <= 31; ++t)
        EXPECT_EQ(LunarRules::tithiType(t), types[t]) << t;
}

TEST(LunarRules, KaranaOfElongation)
{
    struct Case {
        double d;
        int karana;
    };
    // Karanas change every 6 degrees. Below 6 gives 11; then 1 to 7 repeat, with each edge
    // starting the next (48 gives 1, 342 gives 8). 348 and 354 stay with the karana below them,
    // and 360 gives 10.
    const Case cases[] = {{5, 11},  {6, 1},   {20, 3},  {343, 8}, {350, 9}, {355, 10},
                          {0, 11},  {360, 10}, {47.9, 7}, {48, 1}, {90, 1}, {300, 1},
                          {341.9, 7}, {342, 8}, {348, 8}, {348.1, 9}, {354, 9}, {54, 2}};
    for (const Case &c : cases)
        EXPECT_EQ(LunarRules::karanaOfElongation(c.d), c.karana) << c.d;
}

// The month is the Sun's sign, 1 to 12, each sign taking its start and 360
// belonging to the twelfth.
TEST(CalendarRules, VikramiMonthIsTheSunsSign)
{
    struct Case {
        double sun;
        int month;
    };
    // Values outside 0 to 360 are not wrapped and give 0.
    const Case cases[] = {{275, 10}, {305, 11}, {359.9, 12}, {15, 1},   {360, 12},    {400, 0},
                          {-1, 0},   {330, 12}, {29.999, 1}, {30, 2},   {0, 1},       {105, 4}};
    for (const Case &c : cases)
        EXPECT_EQ(CalendarRules::VikramiMonth(c.sun), c.month) << c.sun;
}

// Uttarayana is the Sun's northward course, Capricorn to Gemini; Cancer
// begins the southward half.
TEST(CalendarRules, HalfYearAndWeekdayLords)
{
    const int ayan[] = {0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 1, 1, 1, 0};
    for (int s = 0; s <= 13; ++s)
        EXPECT_EQ(CalendarRules::sunAyan(s), ayan[s]) << s;
    // Weekdays 1 to 7 each map to a lord; 0 and 8 give 0.
    const int lords[] = {0, 1, 7, 4, 2, 5, 3, 6, 0};
    for (int d = 0; d <= 8; ++d)
        EXPECT_EQ(CalendarRules::weekDayLord(d), lords[d]) << d;
}

TEST(VargaLordRules, HoraDrekkanaChaturthamsha)
{
    // horaLord(sign, degree): in sign 1, up to and including 15 gives 1 and beyond gives 7; sign 2
    // runs the other way round.
    EXPECT_EQ(VargaLordRules::horaLord(1, 5), 1);
    EXPECT_EQ(VargaLordRules::horaLord(1, 15), 1);
    EXPECT_EQ(VargaLordRules::horaLord(1, 15.01), 7);
    EXPECT_EQ(VargaLordRules::horaLord(2, 5), 7);
    EXPECT_EQ(VargaLordRules::horaLord(2, 20), 1);
    // The drekkana edge at 10 stays in the first third, and a degree past 30 gives 0.
    EXPECT_EQ(VargaLordRules::drekkanaLord(1, 12), 1);
    EXPECT_EQ(VargaLordRules::drekkanaLord(1, 25), 5);
    EXPECT_EQ(VargaLordRules::drekkanaLord(1, 10), 4);
    EXPECT_EQ(VargaLordRules::drekkanaLord(1, 30.5), 0);
    // Quarters are 7.5 degrees wide, with the edge kept in the first: 7.5 gives 1 and 8 gives 4.
    EXPECT_EQ(VargaLordRules::chaturthamshLord(5, 8), 4);
    EXPECT_EQ(VargaLordRules::chaturthamshLord(5, 7.5), 1);
    EXPECT_EQ(VargaLordRules::chaturthamshLord(5, 29), 3);
}

TEST(VargaLordRules, FixedOrderParts)
{
    // Parts are 6 degrees wide, each keeping its top edge: 6 still gives 3 and 6.01 gives 2, with
    // 0 in the first part.
    EXPECT_EQ(VargaLordRules::panchamAmshLord(6), 3);
    EXPECT_EQ(VargaLordRules::panchamAmshLord(6.01), 2);
    EXPECT_EQ(VargaLordRules::panchamAmshLord(29), 4);
    EXPECT_EQ(VargaLordRules::panchamAmshLord(0), 3);
    EXPECT_EQ(VargaLordRules::sastamshLord(22), 6);
    EXPECT_EQ(VargaLordRules::sastamshLord(26), 5);
    // varAshtamamshaLord(sign, degree); sign 0 is not refused and gives 5 at 1 degree, as sign 3
    // does.
    EXPECT_EQ(VargaLordRules::varAshtamamshaLord(2, 12), 4);
    EXPECT_EQ(VargaLordRules::varAshtamamshaLord(3, 1), 5);
    EXPECT_EQ(VargaLordRules::varAshtamamshaLord(1, 27), 4);
    EXPECT_EQ(VargaLordRules::varAshtamamshaLord(0, 1), 5);
}

TEST(VargaLordRules, NavamshaAndSashtiamsha)
{
    struct Case {
        double lon;
        int sign;
    };
    // Navamsha from the full longitude keeps each 10/3-degree part's top edge: 40 is still 12, and
    // 40.1 begins 1.
    for (Case c : {Case{3.3, 1}, {3.34, 2}, {40, 12}, {40.1, 1}, {45, 2}, {359.9, 12}})
        EXPECT_EQ(VargaLordRules::navamshaSign(c.lon), c.sign) << c.lon;
    struct D60 {
        int s;
        double d;
        bool benefic;
    };
    // sashtiAmshaBenefic(sign, degree): 0.4 is not benefic in sign 1 but is in sign 2, and exactly
    // 0 in sign 1 is benefic.
    for (D60 c : {D60{1, 0.4, false}, {1, 0.6, false}, {1, 1.2, true}, {2, 0.4, true}, {2, 29.9, false},
                  {1, 0, true}, {1, 29.6, true}, {1, 15, false}, {1, 15.2, false}, {1, 17.2, true}})
        EXPECT_EQ(VargaLordRules::sashtiAmshaBenefic(c.s, c.d), c.benefic) << c.s << " " << c.d;
}

TEST(VargaLordRules, Decanate)
{
    // Rounds the longitude to a whole degree, then counts by tens within the sign, with 10 staying
    // in the first: 10.4 becomes 10, giving 1; 10.6 becomes 11, giving 2; 69 is 9 into Gemini,
    // giving 1.
    EXPECT_EQ(VargaLordRules::decanate(10.4), 1);
    EXPECT_EQ(VargaLordRules::decanate(10.6), 2);
    EXPECT_EQ(VargaLordRules::decanate(69), 1);
    EXPECT_EQ(VargaLordRules::decanate(50.5), 2); // 50.5 rounds to 50, 20 in the sign
    EXPECT_EQ(VargaLordRules::decanate(51), 3);
}

} // namespace
