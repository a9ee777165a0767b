// The traditional (Vakya) calculator: day count, ayanamsha, lagna and the
// positions of the bodies.
#include "EphemerisFixtures.h"
#include "calc/CalcErrors.h"
#include "calc/clsVakya.h"
#include "clsPlanetsProbe.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace EphemerisFixtures;

namespace {

constexpr double C = 1577917828;

void calculate(clsVakya &v, int day, int month, int year, int hour, int minute = 0, double latDeg = 0,
               double latMin = 0)
{
    v.Calculate(day, month, year, hour, minute, 0, latDeg, latMin, 77.0, 0.0, 0.0);
}

TEST(VakyaDayCount, CountsWholeDaysFromTheKaliEpoch)
{
    clsVakya v;
    v.VDay = 23;
    v.VMonth = 1;
    v.VYear = -3101;
    EXPECT_EQ(v.FindKaliDin(), 0);
    v.VDay = 1;
    v.VMonth = 1;
    v.VYear = 2000;
    EXPECT_EQ(v.FindKaliDin(), 1863079);
    v.VHour = 23;
    v.VMinute = 59;
    EXPECT_EQ(v.FindKaliDin(), 1863079);
}

TEST(VakyaAyanamsha, FollowsTheDayCountAndIsNotReduced)
{
    clsVakya v;
    EXPECT_NEAR(v.CalcVakyaAyanamsha(1863079), 24.19, 0.005);
    EXPECT_DOUBLE_EQ(v.CalcVakyaAyanamsha(0), -52.29);
    // Zero some 3487 years after the epoch.
    const double zero = 52.29 / 360 / 179.929 * C;
    EXPECT_NEAR(zero / 365.2422, 3487, 1);
    EXPECT_LT(v.CalcVakyaAyanamsha(zero - 400), 0);
    EXPECT_GT(v.CalcVakyaAyanamsha(zero + 400), 0);
}

TEST(VakyaAcos, EndsAndDomain)
{
    EXPECT_EQ(clsVakya::Acos(1), 0);
    EXPECT_DOUBLE_EQ(clsVakya::Acos(-1), 3.141592653589793);
    EXPECT_DOUBLE_EQ(clsVakya::Acos(0), 3.14159265358979 / 2);
    EXPECT_NEAR(clsVakya::Acos(0.5), std::acos(0.5), 1e-12);
    EXPECT_THROW(clsVakya::Acos(1.01), CalcDomainError);
    EXPECT_THROW(clsVakya::Acos(-2), CalcDomainError);
}

TEST(VakyaPositions, NodesOppositeAndEveryLongitudeInTheCircle)
{
    const struct {
        int d, m, y, h;
    } dates[] = {{23, 1, -3101, 0}, {1, 1, 1900, 6}, {15, 8, 1947, 0}, {29, 2, 2000, 12}, {31, 12, 2099, 23}};
    for (const auto &c : dates) {
        clsVakya v;
        calculate(v, c.d, c.m, c.y, c.h, 0, 23, 10);
        const double fields[] = {v.SunLongi,   v.MoonLongi,  v.MarsLongi,   v.MercuryLongi, v.JupiterLongi,
                                 v.VenusLongi, v.SaturnLongi, v.KetuLongi, v.RahuLongi,    v.LagnaLongi};
        for (double f : fields) {
            EXPECT_GE(f, 0) << c.y;
            EXPECT_LE(f, 360) << c.y;
        }
        EXPECT_NEAR(std::fmod(v.RahuLongi - v.KetuLongi + 360, 360.0), 180, 1e-9) << c.y;
        EXPECT_EQ(v.VLongDeg, 0);
        EXPECT_EQ(v.VLongMin, 0);
    }
}

TEST(VakyaPositions, KetuStartsJustAboveZeroAtTheEpoch)
{
    clsVakya v;
    calculate(v, 23, 1, -3101, 0);
    EXPECT_NEAR(v.KetuLongi, 180 - (180 - 232246 / C * 360 * 0.01875), 1e-12);
    EXPECT_GT(v.KetuLongi, 0);
}

TEST(VakyaPositions, Hour24IsHourZeroOfTheNextDay)
{
    clsVakya endOfDay, nextDay;
    calculate(endOfDay, 31, 12, 2023, 24, 0, 13);
    calculate(nextDay, 1, 1, 2024, 0, 0, 13);
    EXPECT_DOUBLE_EQ(endOfDay.SunLongi, nextDay.SunLongi);
    EXPECT_DOUBLE_EQ(endOfDay.MoonLongi, nextDay.MoonLongi);
    EXPECT_DOUBLE_EQ(endOfDay.MarsLongi, nextDay.MarsLongi);
    EXPECT_DOUBLE_EQ(endOfDay.VAyanamsha, nextDay.VAyanamsha);
}

TEST(VakyaLagna, AtTheEquatorSunriseIsSixAndTheLagnaThenIsTheSun)
{
    clsVakya v;
    calculate(v, 14, 4, 2021, 6, 0, 0, 0);
    EXPECT_NEAR(v.LagnaLongi, v.SunLongi, 1e-9);
}

// Through the day the lagna by rising times follows the library's ascendant
// at Ujjain, the meridian of the traditional day.
TEST(VakyaLagna, FollowsTheLibrarysAscendantAtUjjain)
{
    ScopedSidMode lahiri(SE_SIDM_LAHIRI);
    const double lat = 23 + 11 / 60.0, lon = 75.77;
    for (int month : {1, 4, 7, 10}) {
        for (int hour : {7, 10, 13, 16, 19, 22}) {
            clsVakya v;
            calculate(v, 15, month, 2010, hour, 0, 23, 11);
            double cusps[13] = {}, angles[10] = {};
            const double ut = hour - lon / 15;
            swe_houses_ex(swe_julday(2010, month, 15, ut, SE_GREG_CAL), SEFLG_SIDEREAL, lat, lon, 'P', cusps, angles);
            // The traditional day runs on the clock without the equation of
            // time: up to 16 minutes, some 4 degrees of lagna, in October.
            EXPECT_LT(arcDistance(v.LagnaLongi, angles[0]), 6) << month << " " << hour;
        }
    }
}

TEST(VakyaLagna, NoSunriseFails)
{
    clsVakya v;
    EXPECT_THROW(calculate(v, 21, 6, 2021, 12, 0, 75, 0), CalcDomainError);
    // At 70 degrees the Sun rises near the equinox, but Aries takes no
    // positive time to rise there, so no lagna can be counted from it.
    EXPECT_THROW(calculate(v, 25, 3, 2021, 12, 0, 70, 0), CalcDomainError);
}

// The traditional positions stay within a few degrees of the library's
// sidereal ones through the two centuries the program serves. The moment is
// taken at Ujjain, the meridian of the traditional day count.
TEST(VakyaPositions, WithinAFewDegreesOfTheLibraryFrom1900To2100)
{
    ScopedSidMode lahiri(SE_SIDM_LAHIRI);
    struct Pair {
        const char *name;
        double clsVakya::*field;
        int body;
        double band;
    };
    // Mars near a perihelic opposition and Venus near inferior conjunction
    // are where circular epicycles fail most (some 12 degrees); the others
    // stay within a few degrees all along.
    const Pair pairs[] = {{"Sun", &clsVakya::SunLongi, SE_SUN, 1.5},
                          {"Moon", &clsVakya::MoonLongi, SE_MOON, 5},
                          {"Mars", &clsVakya::MarsLongi, SE_MARS, 13},
                          {"Mercury", &clsVakya::MercuryLongi, SE_MERCURY, 6},
                          {"Jupiter", &clsVakya::JupiterLongi, SE_JUPITER, 4},
                          {"Venus", &clsVakya::VenusLongi, SE_VENUS, 13},
                          {"Saturn", &clsVakya::SaturnLongi, SE_SATURN, 5},
                          {"Rahu", &clsVakya::RahuLongi, SE_MEAN_NODE, 1.5}};
    int wide = 0; // samples beyond 5 degrees
    // Every 53 days over the two centuries, so every phase of every planet
    // comes round.
    for (QDate date(1900, 1, 1); date.year() <= 2100; date = date.addDays(53)) {
        clsVakya v;
        calculate(v, date.day(), date.month(), date.year(), 6, 0, 23, 11);
        const double et = jdEt(date.year(), date.month(), date.day(), 6 - 75.77 / 15);
        for (int i = 0; i < 8; ++i) {
            const double lib = libraryLongitude(et, pairs[i].body, SEFLG_SIDEREAL);
            const double d = arcDistance(v.*pairs[i].field, lib);
            if (d > 5)
                ++wide;
            EXPECT_LT(d, pairs[i].band) << pairs[i].name << " " << date.toString(Qt::ISODate).toStdString();
        }
    }
    // Rare even for those two: about one sample in twelve of 1380 each.
    EXPECT_LT(wide, 280);
}

TEST(VakyaPositions, CopiedIntoAChartAtTheMomentAndAnHourLater)
{
    auto chart = makeChart({5, 5, 2005, 9, 30, 5.5}, 23, 11);
    chart->Calculate();
    const double ayanamsha = chart->LysPlnt(13);
    const double uranus = chart->LysPlnt(10);
    clsPlanetsProbe::vakyaPositions(*chart);

    clsVakya now, later;
    now.Calculate(5, 5, 2005, 9, 30, 0, 23, 11, 77, 13, ayanamsha);
    later.Calculate(5, 5, 2005, 10, 30, 0, 23, 11, 77, 13, ayanamsha);
    EXPECT_DOUBLE_EQ(chart->LysPlnt(1), now.SunLongi);
    EXPECT_DOUBLE_EQ(chart->LysPlnt(7), now.MoonLongi);
    EXPECT_DOUBLE_EQ(chart->LysPlnt(2), now.MercuryLongi);
    EXPECT_DOUBLE_EQ(chart->LysPlnt(8), now.RahuLongi);
    EXPECT_DOUBLE_EQ(chart->LysPlnt(0), now.LagnaLongi);
    EXPECT_DOUBLE_EQ(chart->LysPlnt(14), later.SunLongi);
    EXPECT_DOUBLE_EQ(chart->LysPlnt(20), later.MoonLongi);
    EXPECT_DOUBLE_EQ(chart->LysPlnt(22), later.KetuLongi);
    // Uranus and the ayanamsha are the library's still.
    EXPECT_DOUBLE_EQ(chart->LysPlnt(10), uranus);
    EXPECT_DOUBLE_EQ(chart->LysPlnt(13), ayanamsha);
}

} // namespace
