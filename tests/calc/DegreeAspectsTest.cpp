// Relations counted in degrees: orbs, degree aspects within the mutual
// orb, the Western aspect codes, the Sun's orb and the speed ranks; on
// charts set by hand and on real moments.
#include "EphemerisFixtures.h"
#include "calc/CalcErrors.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <map>

using namespace EphemerisFixtures;

namespace {

std::unique_ptr<clsPlanets> chartWith(const std::map<int, double> &longitudes)
{
    auto chart = std::make_unique<clsPlanets>();
    for (const auto &[p, lon] : longitudes)
        chart->setLysPlnt(p, lon);
    return chart;
}

// Body p at `lon`, moving forward or backward over the coming hour.
void place(clsPlanets &chart, int p, double lon, bool backward)
{
    chart.setLysPlnt(p, lon);
    chart.setLysPlnt(p + 13, lon + (backward ? -0.02 : 0.02));
}

TEST(Orb, MercuryAndVenusNarrowWhenRetrograde)
{
    clsPlanets direct;
    place(direct, 2, 100, false);
    place(direct, 3, 200, false);
    clsPlanets retro;
    place(retro, 2, 100, true);
    place(retro, 3, 200, true);
    EXPECT_EQ(direct.PlanetOrb(2), 7);
    EXPECT_EQ(direct.PlanetOrb(3), 7);
    EXPECT_EQ(retro.PlanetOrb(2), 6);
    EXPECT_EQ(retro.PlanetOrb(3), 6);
    EXPECT_EQ(retro.PlanetMutOrb(2, 1), 10.5);
    EXPECT_EQ(direct.PlanetMutOrb(2, 1), 11);
}

TEST(Orb, FixedOrbsAndUnlistedBodies)
{
    clsPlanets chart;
    const std::map<int, double> orbs{{1, 15}, {4, 8}, {5, 9}, {6, 9}, {7, 12}, {0, 0}, {8, 0}, {9, 0}, {12, 0}};
    for (const auto &[p, orb] : orbs)
        EXPECT_EQ(chart.PlanetOrb(p), orb) << p;
    // Never fails on a number, even outside the longitude table.
    EXPECT_EQ(chart.PlanetOrb(99), 0);
    EXPECT_EQ(chart.PlanetOrb(-1), 0);
    EXPECT_EQ(chart.PlanetMutOrb(0, 7), 6);
}

struct AspectCase {
    int p1;
    double lon1;
    int p2;
    double lon2;
    int expected;
};

class DegreeAspect : public ::testing::TestWithParam<AspectCase> {};

TEST_P(DegreeAspect, WithinTheMutualOrb)
{
    const AspectCase c = GetParam();
    auto chart = chartWith({{c.p1, c.lon1}, {c.p2, c.lon2}});
    EXPECT_EQ(chart->PlanetDegAspect(c.p1, c.p2), c.expected);
    EXPECT_EQ(chart->PlanetDegAspect(c.p2, c.p1), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    SunAndMoon, DegreeAspect,
    ::testing::Values(
        // Sun 15 and Moon 12: mutual orb 13.5.
        AspectCase{1, 10, 7, 100, 2}, AspectCase{1, 10, 7, 113.5, 2}, AspectCase{1, 10, 7, 114, 0},
        AspectCase{1, 10, 7, 116.5, 4}, AspectCase{1, 10, 7, 10, 1}, AspectCase{1, 10, 7, 23.5, 1},
        AspectCase{1, 10, 7, 24, 0}, AspectCase{1, 355, 7, 5, 1}, AspectCase{1, 10, 7, 190, 3},
        AspectCase{1, 10, 7, 203.5, 3}, AspectCase{1, 10, 7, 204, 0}, AspectCase{1, 10, 7, 70, 5},
        AspectCase{1, 10, 7, 310, 5}, AspectCase{1, 10, 7, 250, 4}, AspectCase{1, 350, 7, 80, 2}));

INSTANTIATE_TEST_SUITE_P(
    OtherPairs, DegreeAspect,
    ::testing::Values(
        // The lagna (orb 0) with the Moon (12): mutual orb 6.
        AspectCase{0, 0, 7, 186, 3}, AspectCase{0, 0, 7, 187, 0}, AspectCase{0, 100, 7, 100, 1},
        // Two bodies without an orb meet only within the extra degree.
        AspectCase{8, 100, 9, 100, 1}, AspectCase{8, 100, 9, 280, 3}, AspectCase{8, 100, 9, 100.5, 0},
        // Mars 8 and Saturn 9: mutual orb 8.5.
        AspectCase{4, 0, 6, 111.5, 4}, AspectCase{4, 0, 6, 111, 0}, AspectCase{4, 0, 6, 51.5, 5}));

TEST(DegreeAspectFailures, NumbersOutsideTheLongitudeTable)
{
    clsPlanets chart;
    EXPECT_THROW(chart.PlanetDegAspect(27, 1), SubscriptError);
    EXPECT_THROW(chart.PlanetDegAspect(1, -1), SubscriptError);
    EXPECT_NO_THROW(chart.PlanetDegAspect(26, 1));
}

struct CodeCase {
    QVariant angle;
    const char *expected; // nullptr: empty
};

TEST(WesternAspect, CodesOfAnAngle)
{
    clsPlanets chart;
    const CodeCase cases[] = {
        {3.33, "CNJ"},   {3.34, nullptr}, {0, "CNJ"},      {360, "CNJ"},    {356.67, "CNJ"},
        {-90, "SQU"},    {400, nullptr},  {-400, nullptr}, {180, "OPP"},    {176.66, nullptr},
        {120, "TRN"},    {240, "TRN"},    {60, "SXT"},     {300, "SXT"},    {135, "SQQ"},
        {225, "SQQ"},    {45, "SSQ"},     {315, "SSQ"},    {150, "QNC"},    {210, "QNC"},
        {30, "SSX"},     {330, "SSX"},    {72, "QNT"},     {288, "QNT"},    {144, "BQT"},
        {216, "BQT"},    {147, "QNC"},    {213, "QNC"},    {100, nullptr},  {"90", "SQU"},
        {QVariant(), "CNJ"},
    };
    for (const CodeCase &c : cases) {
        const QVariant code = chart.FindRelation(c.angle);
        if (c.expected == nullptr)
            EXPECT_TRUE(code.isNull()) << c.angle.toString().toStdString();
        else
            EXPECT_EQ(code.toString(), c.expected) << c.angle.toString().toStdString();
    }
    EXPECT_THROW(chart.FindRelation("east"), ConversionError);
}

TEST(SunOrb, FifteenDegreesEitherSide)
{
    auto chart = chartWith({{1, 10}, {2, 355}, {3, 354}, {4, 25}, {5, 25.5}, {6, 10}});
    EXPECT_TRUE(chart->WithinOrbOfSun(2));
    EXPECT_FALSE(chart->WithinOrbOfSun(3));
    EXPECT_TRUE(chart->WithinOrbOfSun(4));
    EXPECT_FALSE(chart->WithinOrbOfSun(5));
    EXPECT_TRUE(chart->WithinOrbOfSun(6));
    EXPECT_FALSE(chart->WithinOrbOfSun(1));
    EXPECT_THROW(chart->WithinOrbOfSun(27), SubscriptError);
    // A longitude of 360 is the same point as 0.
    auto edge = chartWith({{1, 360}, {7, 0}});
    EXPECT_TRUE(edge->WithinOrbOfSun(7));
}

TEST(Speed, RanksByFixedPoints)
{
    clsPlanets chart;
    const int order[] = {7, 2, 3, 1, 4, 5, 6}; // fastest first
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < 7; ++j) {
            EXPECT_EQ(chart.PlanetIsFaster(order[i], order[j]), i < j) << order[i] << " " << order[j];
            EXPECT_EQ(chart.PlanetIsSlower(order[i], order[j]), i > j) << order[i] << " " << order[j];
        }
    }
    EXPECT_EQ(chart.PlanetGetFaster(4, 6), 4);
    EXPECT_EQ(chart.PlanetGetFaster(6, 4), 4);
    EXPECT_EQ(chart.PlanetGetFaster(8, 9), 9);
    EXPECT_EQ(chart.PlanetGetSlower(7, 7), 7);
    EXPECT_EQ(chart.PlanetGetSlower(7, 6), 6);
    EXPECT_EQ(chart.PlanetGetSlower(0, 6), 0);
    EXPECT_FALSE(chart.PlanetIsFaster(8, 9));
    EXPECT_FALSE(chart.PlanetIsSlower(8, 9));
    EXPECT_EQ(chart.PlanetSpeedPoints(100), 0);
}

// Real moments; the facts are those of the almanac, the longitudes those of
// Swiss Ephemeris' sidereal (Lahiri) positions.
TEST(DegreeAspectsOnRealCharts, EclipseAndFullMoonOfApril2024)
{
    // Total solar eclipse of 2024-04-08, greatest at 18:17 UT.
    auto eclipse = makeChart({8, 4, 2024, 18, 17, 0});
    eclipse->Calculate();
    EXPECT_EQ(eclipse->PlanetDegAspect(1, 7), 1);
    EXPECT_TRUE(eclipse->WithinOrbOfSun(7));
    EXPECT_EQ(eclipse->FindRelation(eclipse->LysPlnt(7) - eclipse->LysPlnt(1)).toString(), "CNJ");

    // Full moon of 2024-04-23 at 23:49 UT.
    auto fullMoon = makeChart({23, 4, 2024, 23, 49, 0});
    fullMoon->Calculate();
    EXPECT_EQ(fullMoon->PlanetDegAspect(7, 1), 3);
    EXPECT_FALSE(fullMoon->WithinOrbOfSun(7));
    EXPECT_EQ(fullMoon->FindRelation(fullMoon->LysPlnt(7) - fullMoon->LysPlnt(1)).toString(), "OPP");
}

TEST(DegreeAspectsOnRealCharts, MercuryRetrogradeOfApril2024)
{
    // Mercury retrograde from 2024-04-01 to 2024-04-25.
    auto retro = makeChart({10, 4, 2024, 6, 0, 0});
    retro->Calculate();
    EXPECT_EQ(retro->PlanetOrb(2), 6);
    EXPECT_EQ(retro->PlanetOrb(3), 7);
    auto direct = makeChart({15, 5, 2024, 6, 0, 0});
    direct->Calculate();
    EXPECT_EQ(direct->PlanetOrb(2), 7);
    // 2024-06-15 06:00 UT: the Sun 60.4, Mercury 61.1 and Venus 63.3 in
    // Gemini, within a degree or three of one another.
    auto gemini = makeChart({15, 6, 2024, 6, 0, 0});
    gemini->Calculate();
    EXPECT_TRUE(gemini->WithinOrbOfSun(2));
    EXPECT_TRUE(gemini->WithinOrbOfSun(3));
    EXPECT_EQ(gemini->PlanetDegAspect(2, 3), 1);
    EXPECT_TRUE(gemini->InOwnHouse(2));
}

} // namespace
