// The years the program takes are those the ephemeris it uses can compute:
// Debian's files, and outside them the library's built-in ephemeris.
#include "EphemerisFixtures.h"
#include "calc/CalcErrors.h"

#include <gtest/gtest.h>

using namespace EphemerisFixtures;

namespace {

// Every body a chart takes, at noon UT of the date, with the program's path.
bool libraryComputes(int year, int month, int day)
{
    const double et = jdEt(year, month, day, 12);
    for (int body = SE_SUN; body <= SE_TRUE_NODE; ++body) {
        double xx[6] = {};
        char serr[AS_MAXCH] = {};
        if (swe_calc(et, body, 0, xx, serr) < 0)
            return false;
    }
    return true;
}

TEST(EphemerisRange, EveryBodyComputesThroughTheYearsTakenButNotLongAfter)
{
    using SweEphemeris::FirstYear;
    using SweEphemeris::LastYear;
    EXPECT_TRUE(libraryComputes(FirstYear - 1, 12, 31)); // a moment east of Greenwich on the first day
    for (int year = FirstYear; year <= LastYear; year += 50)
        EXPECT_TRUE(libraryComputes(year, 6, 15)) << year;
    EXPECT_TRUE(libraryComputes(LastYear, 12, 31));
    // Room for what a search looks at past its last date.
    EXPECT_TRUE(libraryComputes(LastYear + 1, 12, 31));
    // The built-in ephemeris ends in 3003.
    EXPECT_FALSE(libraryComputes(LastYear + 3, 6, 1));
    EXPECT_FALSE(libraryComputes(LastYear + 4, 1, 1));
    EXPECT_FALSE(libraryComputes(5000, 1, 1));
    EXPECT_FALSE(libraryComputes(9999, 12, 31));
    EXPECT_TRUE(SweEphemeris::ComputableYear(FirstYear));
    EXPECT_TRUE(SweEphemeris::ComputableYear(LastYear));
    EXPECT_FALSE(SweEphemeris::ComputableYear(FirstYear - 1));
    EXPECT_FALSE(SweEphemeris::ComputableYear(LastYear + 1));
}

// The first and the last local moments taken, at the ends of the world's
// time zones, agree with the library's own sidereal positions.
TEST(EphemerisRange, ChartsAtTheEdgesAgreeWithTheLibrary)
{
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("3"));
    const struct {
        Moment local;
        int year, month, day;
        double hourUt;
    } cases[] = {
        {{1, 1, SweEphemeris::FirstYear, 0, 0, 12}, SweEphemeris::FirstYear - 1, 12, 31, 12},
        {{31, 12, SweEphemeris::LastYear, 23, 59, -12}, SweEphemeris::LastYear + 1, 1, 1, 11 + 59 / 60.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.local.year);
        auto chart = makeChart(c.local);
        ASSERT_NO_THROW(chart->Calculate());
        ScopedSidMode kp(SE_SIDM_KRISHNAMURTI);
        const double et = jdEt(c.year, c.month, c.day, c.hourUt);
        EXPECT_LT(arcDistance(chart->LysPlnt(1), libraryLongitude(et, SE_SUN, SEFLG_SIDEREAL)), 0.01);
        EXPECT_LT(arcDistance(chart->LysPlnt(7), libraryLongitude(et, SE_MOON, SEFLG_SIDEREAL)), 0.01);
        EXPECT_LT(arcDistance(chart->LysPlnt(6), libraryLongitude(et, SE_SATURN, SEFLG_SIDEREAL)), 0.01);
    }
}

TEST(EphemerisRange, AMomentPastTheEphemerisIsAnEphemerisError)
{
    for (int year : {SweEphemeris::LastYear + 4, 5000, 9999}) {
        auto chart = makeChart({1, 6, year, 12, 0});
        EXPECT_THROW(chart->Calculate(), EphemerisError) << year;
    }
}

} // namespace
