// Tithi, yoga and pada stored by the calculation.
#include "EphemerisFixtures.h"
#include "clsPlanetsProbe.h"

#include <gtest/gtest.h>

using namespace EphemerisFixtures;

namespace {

struct Values {
    double sun, moon;
    int tithi, pada, yoga;
};

// Each row varies what it is about; the other values follow from the same rules.
constexpr Values Cases[] = {
    {100, 108, 1, 1, 16},    // Moon 8 degrees ahead: first tithi
    {100, 95, 30, 1, 15},    // 5 degrees behind: t = 29.58, new moon tithi
    {20, 200, 16, 4, 17},    // exactly opposite: tithi 16; 200 ends a nakshatra: pada 4
    {50, 62, 2, 3, 9},       // exactly 12 apart starts the second tithi
    {50, 50, 1, 3, 8},       // together: tithi 1
    {300, 3.5, 6, 2, 23},     // 3.5 into a nakshatra: pada 2
    {300, 13.3, 7, 4, 24},   // 13.3: still pada 4 of the first
    {300, 13.34, 7, 1, 24},  // 13.34: pada 1 of the next
    {100, 110, 1, 2, 16},    // 3.33333... is past the bound 3.33333333333: pada 2
    {100, 200, 9, 4, 23},    // sum 300: yoga 23
    {350, 300, 26, 2, 22},   // sum 650: 49 less 27
};

TEST(PanchangaValues, RulesOnGivenLongitudes)
{
    for (const Values &c : Cases) {
        clsPlanets chart;
        chart.setLysPlnt(1, c.sun);
        chart.setLysPlnt(7, c.moon);
        clsPlanetsProbe::panchang(chart);
        EXPECT_EQ(chart.Tithi(), c.tithi) << c.sun << " " << c.moon;
        EXPECT_EQ(chart.Pada(), c.pada) << c.sun << " " << c.moon;
        EXPECT_EQ(chart.NakPada(), c.pada);
        EXPECT_EQ(clsPlanetsProbe::yoga(chart), c.yoga) << c.sun << " " << c.moon;
    }
}

TEST(PanchangaValues, ZeroBeforeTheFirstCalculation)
{
    clsPlanets chart;
    EXPECT_EQ(chart.Tithi(), 0);
    EXPECT_EQ(chart.Pada(), 0);
    EXPECT_EQ(clsPlanetsProbe::yoga(chart), 0);
}

// The new moon of the total solar eclipse of 8 April 2024 (18:21 UT) and the
// full moon of 23 April 2024 (23:49 UT), both with the Lahiri ayanamsha.
TEST(PanchangaValues, AroundTheNewAndFullMoonsOfApril2024)
{
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("1"));
    const struct {
        Moment local;
        int tithi;
    } moments[] = {
        {{9, 4, 2024, 11, 51, 5.5}, 1},  // 12 hours after the new moon, in India
        {{8, 4, 2024, 8, 21, -4}, 30},   // 6 hours before it, in Texas
        {{23, 4, 2024, 23, 19, 5.5}, 15}, // 6 hours before the full moon
        {{24, 4, 2024, 11, 19, 5.5}, 16}, // 6 hours after it
    };
    for (const auto &m : moments) {
        auto chart = makeChart(m.local);
        chart->Calculate();
        EXPECT_EQ(chart->Tithi(), m.tithi) << m.local.day << " " << m.local.hour;
    }
    // On the morning after the full moon the Moon is in Swati (6.5 degrees
    // in, pada 2) and Sun and Moon add up to 203.5 degrees: yoga 16.
    auto after = makeChart({24, 4, 2024, 11, 19, 5.5});
    after->Calculate();
    EXPECT_EQ(after->Pada(), 2);
    EXPECT_EQ(clsPlanetsProbe::yoga(*after), 16);
}

} // namespace
