// Positions and ayanamsha against the Swiss Ephemeris' own sidereal values.
#include "EphemerisFixtures.h"
#include "calc/CalcErrors.h"
#include "clsPlanetsProbe.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

using namespace EphemerisFixtures;

namespace {

// Library body numbers of the table entries 1 to 12 (8 and 9 the node).
struct Body {
    // Index into the chart's position table read through LysPlnt; the same body an hour later sits
    // 13 entries on, so the Sun's entry 1 has its hour-later twin at 14.
    int entry;
    // Swiss Ephemeris body number passed to swe_calc for the same body.
    int library;
};
// Entries 8 and 9 are left out here because the node's library body depends on the node mode and
// is checked on its own below.
constexpr Body Bodies[] = {{1, SE_SUN},     {2, SE_MERCURY}, {3, SE_VENUS},   {4, SE_MARS},
                           {5, SE_JUPITER}, {6, SE_SATURN},  {7, SE_MOON},    {10, SE_URANUS},
                           {11, SE_NEPTUNE}, {12, SE_PLUTO}};

// UT moments across the range the program serves, one at 23:30 UT so the
// hour-later positions fall on the next date.
constexpr Moment Moments[] = {{14, 3, 1805, 6, 0},  {1, 1, 1900, 12, 0},  {15, 8, 1947, 0, 0},
                              {29, 2, 2000, 23, 30}, {8, 4, 2024, 18, 21}, {31, 12, 2099, 9, 45}};

// The parameter is the Rahu/Ketu mode handed to setRahuKetuMode: 1 is compared with the library's
// mean node, 2 with its true node.
class SiderealPositions : public ::testing::TestWithParam<int> {};

TEST_P(SiderealPositions, AgreeWithTheLibrarysLahiriPositions)
{
    const int nodeMode = GetParam();
    // The chart reads AyanType when Calculate runs, so the setting has to be in place before the
    // first chart is calculated.
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("1"));
    for (const Moment &m : Moments) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3 %4:%5").arg(m.day).arg(m.month).arg(m.year).arg(m.hour).arg(m.minutes).toStdString());
        auto chart = makeChart(m);
        chart->setRahuKetuMode(nodeMode);
        chart->Calculate();

        // The library's mode is set only after Calculate and is put back at the end of each
        // moment, so the chart's calculation never runs under the test's Lahiri mode.
        ScopedSidMode lahiri(SE_SIDM_LAHIRI);
        for (int later = 0; later <= 1; ++later) {
            // Adding later to the UT hour can pass 24: the 29/2/2000 23:30 moment asks for hour
            // 24.5, which swe_julday carries into 1 March at 00:30.
            const double et = jdEt(m.year, m.month, m.day, m.hour + m.minutes / 60.0 + later);
            // later 0 checks entries 1 to 12; later 1 checks the hour-later block 14 to 25.
            const int offset = later * 13;
            for (const Body &b : Bodies) {
                const double expected = libraryLongitude(et, b.library, SEFLG_SIDEREAL);
                // arcDistance is used so that a chart at 359.999 and a library value of 0.001
                // count as 0.002 apart rather than 359.998.
                EXPECT_LT(arcDistance(chart->LysPlnt(b.entry + offset), expected), 0.01) << "entry " << b.entry + offset;
            }
            const int node = nodeMode == 1 ? SE_MEAN_NODE : SE_TRUE_NODE;
            const double rahu = libraryLongitude(et, node, SEFLG_SIDEREAL);
            EXPECT_LT(arcDistance(chart->LysPlnt(8 + offset), rahu), 0.01);
            // Ketu is Rahu plus 180 and may pass 360: with Rahu at 250 the expected 430 and a
            // chart value of 70 differ by 360, which arcDistance's fmod brings to 0.
            EXPECT_LT(arcDistance(chart->LysPlnt(9 + offset), rahu + 180), 0.01);
        }
    }
}

// Runs every moment twice, once against the mean node and once against the true node.
INSTANTIATE_TEST_SUITE_P(NodeModes, SiderealPositions, ::testing::Values(1, 2));

TEST(Ayanamsha, LahiriWithinAThousandthOfTheLibraryFrom1800To2100)
{
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("1"));
    for (int year = 1800; year <= 2100; year += 10) {
        // Spreads the months over the years: 1800 % 12 is 0, giving January, and 1810 % 12 is 10,
        // giving November.
        const Moment m{1, 1 + year % 12, year, 12, 0};
        auto chart = makeChart(m);
        chart->Calculate();
        ScopedSidMode lahiri(SE_SIDM_LAHIRI);
        // Entry 13 holds the chart's ayanamsha; gmtDiff is 0, so the chart's local noon is the UT
        // noon passed to jdEt.
        EXPECT_NEAR(chart->LysPlnt(13), swe_get_ayanamsa(jdEt(m.year, m.month, m.day, 12)), 0.001) << year;
    }
}

TEST(Ayanamsha, KrishnamurtiIsTheLibrarysValue)
{
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("3"));
    const Moment m{20, 6, 1985, 14, 40, 5.5}; // 09:10 UT
    auto chart = makeChart(m);
    chart->Calculate();
    ScopedSidMode kp(SE_SIDM_KRISHNAMURTI);
    const double expected = swe_get_ayanamsa(jdEt(1985, 6, 20, 9 + 10 / 60.0));
    // Exact equality, not a tolerance: the chart's Krishnamurti value must be the library's own
    // for the same ephemeris-time moment, and KPAyanVal must return that same number.
    EXPECT_DOUBLE_EQ(chart->LysPlnt(13), expected);
    EXPECT_DOUBLE_EQ(chart->KPAyanVal(), expected);
    const double sun = libraryLongitude(jdEt(1985, 6, 20, 9 + 10 / 60.0), SE_SUN, SEFLG_SIDEREAL);
    EXPECT_LT(arcDistance(chart->LysPlnt(1), sun), 0.01);
}

TEST(Ayanamsha, KrishnamurtiCuspsAreTheLibrarysPlacidusCuspsLessTheAyanamsha)
{
    const Moment m{5, 11, 1990, 3, 0, -3}; // 06:00 UT
    const struct {
        int latDeg;
        QString ns;
        int longDeg;
        QString ew;
    } places[] = {{33, "s", 70, "w"}, {51, "N", 0, "E"}};
    for (const auto &place : places) {
        auto chart = makeChart(m, place.latDeg, 30, place.ns, place.longDeg, 40, place.ew);
        chart->Calculate();
        // Minutes are fixed at 30 of latitude and 40 of longitude in the makeChart call, so 33°30'
        // becomes 33.5 and 70°40' becomes 70.667.
        const double lat = (place.latDeg + 0.5) * (place.ns == "s" ? -1 : 1);
        const double lon = (place.longDeg + 40 / 60.0) * (place.ew == "w" ? -1 : 1);
        double cusps[13] = {}, angles[10] = {};
        // Without a sidereal flag swe_houses gives tropical Placidus cusps, filled in cusps[1] to
        // cusps[12] for the UT Julian day.
        swe_houses(swe_julday(1990, 11, 5, 6, SE_GREG_CAL), lat, lon, 'P', cusps, angles);
        ScopedSidMode kp(SE_SIDM_KRISHNAMURTI);
        const double ayan = swe_get_ayanamsa(jdEt(1990, 11, 5, 6));
        // A 1e-9 tolerance means each Krishnamurti cusp must be exactly the tropical cusp less the
        // library's ayanamsha.
        for (int i = 1; i <= 12; ++i)
            EXPECT_NEAR(arcDistance(clsPlanetsProbe::kpCusp(*chart, i), cusps[i] - ayan), 0, 1e-9) << i;
    }
}

TEST(Ayanamsha, TropicalTypesSubtractNothing)
{
    const Moment m{10, 10, 2010, 10, 10};
    // 0 and 99 are tested alongside 12 and 14, and every one of them must leave the ayanamsha at
    // exactly zero.
    for (const char *type : {"12", "14", "0", "99"}) {
        ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QString::fromLatin1(type));
        auto chart = makeChart(m);
        chart->Calculate();
        EXPECT_EQ(chart->LysPlnt(13), 0) << type;
        const double et = jdEt(2010, 10, 10, 10 + 10 / 60.0);
        // Flag 0 asks the library for tropical longitudes, which the chart must then give
        // unchanged.
        EXPECT_NEAR(chart->LysPlnt(1), libraryLongitude(et, SE_SUN, 0), 1e-9) << type;
        EXPECT_NEAR(chart->LysPlnt(7), libraryLongitude(et, SE_MOON, 0), 1e-9) << type;
    }
}

TEST(Ayanamsha, FixedEpochFormulasUseTheDecimalYear)
{
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("2"));
    auto chart = makeChart({1, 1, 2000, 12, 0});
    chart->Calculate();
    EXPECT_NEAR(chart->LysPlnt(13), 22.4122, 0.00005);

    // Half a year on, the decimal year has moved by 182 days of 365.2564.
    ScopedSetting other(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("6"));
    auto july = makeChart({2, 7, 2000, 12, 0});
    july->Calculate();
    // The decimal year here is 2000 + 183/365.2564, about 2000.501; less 498 that is 1502.501, and
    // times 50/3600 that is about 20.868 degrees.
    EXPECT_NEAR(july->LysPlnt(13), (2000 + 183 / 365.2564 - 498) * 50 / 3600, 1e-9);
}

TEST(Ayanamsha, CustomTextIsDecimalDegrees)
{
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("13"));
    ScopedSetting custom(QStringLiteral("Init"), QStringLiteral("CustAyan"), QStringLiteral("23.30"));
    auto chart = makeChart({1, 5, 2015, 12, 0});
    chart->Calculate();
    // "23.30" is read as 23.3 decimal degrees, not as 23°30'.
    EXPECT_DOUBLE_EQ(chart->LysPlnt(13), 23.3);
    const double sun = libraryLongitude(jdEt(2015, 5, 1, 12), SE_SUN, 0);
    // The Sun ends up as the tropical longitude less the custom 23.3.
    EXPECT_NEAR(chart->LysPlnt(1), sun - 23.3, 1e-9);
}

TEST(Ayanamsha, CustomTextThatIsNoNumberFailsTheCalculation)
{
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("13"));
    ScopedSetting custom(QStringLiteral("Init"), QStringLiteral("CustAyan"), QStringLiteral("abc"));
    auto chart = makeChart({1, 5, 2015, 12, 0});
    // The failure comes from Calculate, not from makeChart.
    EXPECT_THROW(chart->Calculate(), ConversionError);
}

TEST(Ayanamsha, VakyaFollowsTheChartsDate)
{
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("15"));
    auto chart = makeChart({1, 1, 2024, 10, 0, 5.5});
    chart->Calculate();
    EXPECT_NEAR(chart->LysPlnt(13), 24.55, 0.01);
    const double first = chart->LysPlnt(13);
    // The record is changed in place, and the next Calculate reads it again: 26 more years must
    // raise the value by more than 0.3.
    chart->clsPerson().setYear(2050);
    chart->Calculate();
    EXPECT_GT(chart->LysPlnt(13), first + 0.3);
}

TEST(Ayanamsha, ChangedTypeTakesEffectAtTheNextCalculation)
{
    // The chart is made before either setting, so the type used can only come from what Calculate
    // reads.
    auto chart = makeChart({1, 1, 2000, 12, 0});
    {
        ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("12"));
        chart->Calculate();
        EXPECT_EQ(chart->LysPlnt(13), 0);
    }
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("1"));
    chart->Calculate();
    EXPECT_NEAR(chart->LysPlnt(13), 23.856, 0.001);
}

TEST(Motion, RetroGradeAndSpeedCompareTheHourLaterEntry)
{
    clsPlanets chart;
    // A default-constructed chart is never calculated; RetroGrade and PlanetSpeed work only on
    // entries set by hand, comparing entry n with entry n + 13.
    chart.setLysPlnt(2, 100.5);
    chart.setLysPlnt(15, 100.25);
    EXPECT_TRUE(chart.RetroGrade(2));
    // 100.25 less 100.5 gives -0.25 degrees per hour, so the planet is retrograde.
    EXPECT_DOUBLE_EQ(chart.PlanetSpeed(2), -0.25);
    // Motion is taken around the circle: crossing 0 forwards is forward.
    chart.setLysPlnt(4, 359.9);
    chart.setLysPlnt(17, 0.1);
    EXPECT_FALSE(chart.RetroGrade(4));
    EXPECT_NEAR(chart.PlanetSpeed(4), 0.2, 1e-9);
    chart.setLysPlnt(8, 0.1);
    chart.setLysPlnt(21, 359.95);
    EXPECT_TRUE(chart.RetroGrade(8));
    // From 0.1 to 359.95 the short way round is -0.15, a backward step.
    EXPECT_NEAR(chart.PlanetSpeed(8), -0.15, 1e-9);
    EXPECT_FALSE(chart.RetroGrade(13));
    // The lagna (house mid-point 0) is never retrograde, whatever the
    // ayanamsha at entry 13 beside it.
    chart.setLysPlnt(0, 200);
    chart.setLysPlnt(13, 24);
    EXPECT_FALSE(chart.RetroGrade(0));
    // Valid entries run from 0 to 13; 14 and -1 throw SubscriptError.
    EXPECT_THROW(chart.RetroGrade(14), SubscriptError);
    EXPECT_THROW(chart.PlanetSpeed(-1), SubscriptError);
}

TEST(Motion, MeanRahuAlwaysMovesBackwards)
{
    for (const Moment &m : Moments) {
        auto chart = makeChart(m);
        chart->setRahuKetuMode(1);
        chart->Calculate();
        EXPECT_TRUE(chart->RetroGrade(8) || chart->LysPlnt(8) < 0.01) << m.year;
        EXPECT_FALSE(chart->RetroGrade(1)) << m.year; // the Sun never turns back
    }
}

TEST(Motion, RetroGradeAgreesWithTheLibrarysSpeed)
{
    // Moments when Mercury, Venus, Mars, Jupiter and Saturn are each well
    // inside a retrograde or a direct stretch somewhere in the set.
    constexpr Moment Retro[] = {{10, 4, 2024, 12, 0}, {1, 8, 2023, 12, 0}, {15, 12, 2024, 12, 0},
                                {20, 10, 2020, 12, 0}, {1, 1, 2000, 12, 0}, {15, 7, 2018, 12, 0}};
    constexpr Body Planets[] = {{2, SE_MERCURY}, {3, SE_VENUS}, {4, SE_MARS}, {5, SE_JUPITER}, {6, SE_SATURN}};
    for (const Moment &m : Retro) {
        auto chart = makeChart(m);
        chart->Calculate();
        EXPECT_FALSE(chart->RetroGrade(0)) << m.year << "-" << m.month;
        const double et = jdEt(m.year, m.month, m.day, m.hour + m.minutes / 60.0);
        for (const Body &b : Planets) {
            double xx[6] = {};
            char serr[AS_MAXCH] = {};
            // SEFLG_SPEED fills xx[3] with degrees per day; a library failure stops the test and
            // prints serr.
            ASSERT_GE(swe_calc(et, b.library, SEFLG_SPEED, xx, serr), 0) << serr;
            // Below 0.02 degrees a day, the one-hour difference the chart uses can take either
            // sign.
            if (std::fabs(xx[3]) < 0.02) // too near a station to tell over an hour
                continue;
            // The chart's sign of motion must match the sign of the library's speed.
            EXPECT_EQ(chart->RetroGrade(b.entry), xx[3] < 0) << m.year << "-" << m.month << " entry " << b.entry;
        }
    }
}

TEST(Motion, OtherNodeModesWriteNoNodes)
{
    auto chart = makeChart({1, 1, 2000, 12, 0});
    chart->setRahuKetuMode(3);
    chart->Calculate();
    const double ayan = chart->LysPlnt(13);
    // Untouched entries hold 0 less the ayanamsha, brought into the circle.
    EXPECT_NEAR(chart->LysPlnt(8), 360 - ayan, 1e-9);
    EXPECT_NEAR(chart->LysPlnt(9), 360 - ayan, 1e-9);
}

TEST(StripNull, CutsAtTheFirstNul)
{
    const struct {
        QString in, out;
    } cases[] = {{"abc", "abc"}, {QString("ab") + QChar(u'\0') + "cd", "ab"}, {QString(QChar(u'\0')) + "x", ""}, {"", ""}};
    for (const auto &c : cases) {
        QString text = c.in;
        EXPECT_EQ(clsPlanetsProbe::stripNull(text), c.out);
        // stripNull cuts its argument in place as well as returning the cut text.
        EXPECT_EQ(text, c.out);
    }
}

} // namespace

namespace {

TEST(Motion, LagnaSpeedComesFromTheChartAnHourLater)
{
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("1"));
    const Moment m{12, 8, 2015, 23, 40, 5.5}; // 18:10 UT; an hour later is the next local date
    auto chart = makeChart(m, 13, 5, "N", 80, 17, "E");
    chart->Calculate();
    double cusps[13] = {}, now[10] = {}, later[10] = {};
    const double lat = 13 + 5 / 60.0, lon = 80 + 17 / 60.0;
    // The hour later is 19:10 UT, still 12 August even though it is local 00:40 on the 13th.
    swe_houses(swe_julday(2015, 8, 12, 18 + 10 / 60.0, SE_GREG_CAL), lat, lon, 'P', cusps, now);
    swe_houses(swe_julday(2015, 8, 12, 19 + 10 / 60.0, SE_GREG_CAL), lat, lon, 'P', cusps, later);
    // Adding 360 before fmod keeps a step across 0 positive: from 350 to 5 gives 15.
    const double expected = std::fmod(later[0] - now[0] + 360, 360.0);
    EXPECT_NEAR(chart->PlanetSpeed(0), expected, 0.05);
    EXPECT_GT(chart->PlanetSpeed(0), 0);
    // The copy is the chart's own business: this chart and its record stay.
    EXPECT_EQ(chart->clsPerson().Hour(), "23");
    EXPECT_EQ(chart->clsPerson().Day(), "12");
}

TEST(Motion, LagnaIsHouseMidPointZero)
{
    auto chart = makeChart({1, 1, 2000, 12, 0});
    chart->Calculate();
    EXPECT_DOUBLE_EQ(chart->LysPlnt(0), chart->BhavMid(0).toDouble());
    EXPECT_DOUBLE_EQ(chart->PlanetLongi(0).toDouble(), chart->BhavMid(0).toDouble());
    chart->setLysPlnt(0, 123.25);
    // Entry 0 and house mid-point 0 share one value: writing LysPlnt(0) shows up in BhavMid(0).
    EXPECT_DOUBLE_EQ(chart->BhavMid(0).toDouble(), 123.25);
}

} // namespace

namespace {

// Placidus has no cusps inside the polar circles; the library then gives
// Porphyry's, and the chart is still calculated.
TEST(Ayanamsha, KrishnamurtiCuspsInsideThePolarCircle)
{
    // 12:00 local at gmtDiff 1 is 11:00 UT; 69°39' and 18°57' are the 69.65 and 18.95 passed to
    // swe_houses.
    auto chart = makeChart({21, 12, 2020, 12, 0, 1}, 69, 39, "N", 18, 57, "E");
    ASSERT_NO_THROW(chart->Calculate());
    double cusps[13] = {}, angles[10] = {};
    const int rc = swe_houses(swe_julday(2020, 12, 21, 11, SE_GREG_CAL), 69.65, 18.95, 'P', cusps, angles);
    // ERR shows that Placidus failed, yet the array still holds cusps to compare with the chart's.
    EXPECT_EQ(rc, ERR);
    ScopedSidMode kp(SE_SIDM_KRISHNAMURTI);
    const double ayan = swe_get_ayanamsa(jdEt(2020, 12, 21, 11));
    for (int i = 1; i <= 12; ++i)
        EXPECT_NEAR(arcDistance(clsPlanetsProbe::kpCusp(*chart, i), cusps[i] - ayan), 0, 1e-9) << i;
}

} // namespace

namespace {

// Beyond the library's reach a position cannot be had: the calculation fails
// with the library's own words and the record keeps its local moment.
TEST(Ephemeris, FailureOfTheLibraryReachesTheCaller)
{
    // 02:00 local at 5.5 hours east falls at 20:30 UT on 31 December of year 4999.
    auto chart = makeChart({1, 1, 5000, 2, 0, 5.5});
    try {
        chart->Calculate();
        FAIL() << "no error";
    } catch (const EphemerisError &e) {
        // The error text must be non-empty and must carry no NUL character.
        EXPECT_FALSE(e.text().isEmpty());
        EXPECT_FALSE(e.text().contains(QChar(u'\0')));
    }
    // The record keeps the text it was given: the day padded as "01", the hour as "2".
    EXPECT_EQ(chart->clsPerson().Day(), "01");
    EXPECT_EQ(chart->clsPerson().Year(), "5000");
    EXPECT_EQ(chart->clsPerson().Hour(), "2");
}

} // namespace
