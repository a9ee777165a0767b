// The calculator's lagna, houses and divisional charts against the library's
// own sidereal houses and positions.
#include "EphemerisFixtures.h"
#include "calc/CalcErrors.h"

#include <gtest/gtest.h>

using namespace EphemerisFixtures;

namespace {

// One arc minute in degrees; each angle below must come within two of these, 1/30 of a degree.
constexpr double ArcMin = 1.0 / 60;

// A place in the degree, minute and hemisphere-letter form that makeChart takes, with its clock
// offset from GMT in hours, which may be fractional such as 5.5.
struct Site {
    int latDeg, latMin;
    const char *ns;
    int longDeg, longMin;
    const char *ew;
    double gmt;
};

// From 60 south to 60 north, on both sides of Greenwich.
const Site places[] = {
    {59, 55, "N", 10, 45, "E", 1},   {51, 30, "N", 0, 8, "W", 0},    {40, 43, "N", 74, 0, "W", -5},
    {28, 39, "N", 77, 13, "E", 5.5}, {1, 17, "N", 103, 50, "E", 8},  {33, 55, "S", 18, 25, "E", 2},
    {33, 52, "S", 151, 13, "E", 10}, {54, 48, "S", 68, 18, "W", -3}, {60, 0, "S", 45, 0, "W", -3},
};

// Day, month, year, hour and minute of local clock time, read against each site's own offset.
const Moment moments[] = {
    {21, 6, 1975, 4, 10}, {1, 1, 2000, 12, 0}, {23, 9, 2011, 19, 45}, {14, 2, 2026, 8, 30},
};

// Signed decimal latitude, south negative: 33 degrees 55 minutes S gives -(33 + 55/60) = -33.9167.
// Only an upper-case S turns it negative here.
double latitudeOf(const Site &p) { return (p.latDeg + p.latMin / 60.0) * (QString(p.ns) == "S" ? -1 : 1); }
// Signed decimal longitude, west negative as swe_houses_ex takes it: 74 degrees 0 minutes W gives
// -74.
double longitudeOf(const Site &p) { return (p.longDeg + p.longMin / 60.0) * (QString(p.ew) == "W" ? -1 : 1); }

double jdUt(const Moment &m, double gmt)
{
    SweEphemeris::ensurePath();
    return swe_julday(m.year, m.month, m.day, m.hour + m.minutes / 60.0 - gmt, SE_GREG_CAL);
}

// Copies the site's offset into the moment, builds the chart and runs Calculate, so its longitude,
// house and divisional tables are filled before anything reads them; the caller owns the result.
std::unique_ptr<clsPlanets> calculated(const Moment &m, const Site &p)
{
    Moment local = m;
    local.gmtDiff = p.gmt;
    auto chart = makeChart(local, p.latDeg, p.latMin, p.ns, p.longDeg, p.longMin, p.ew);
    chart->Calculate();
    return chart;
}

// Our formulas are of the mean equinox, so the library's houses without
// nutation are the like-for-like reference.
constexpr int MeanSidereal = SEFLG_SIDEREAL | SEFLG_NONUT;

} // namespace

// For every site and moment: the lagna must match the library's ascendant, the tenth house mid the
// midheaven, the twelve mids the Porphyry cusps ('O') and the twelve beginnings the Sripati cusps
// ('S').
TEST(ChartHouses, LagnaMidheavenAndHousesAgreeWithTheLibrary)
{
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("1"));
    for (const Site &p : places) {
        for (const Moment &m : moments) {
            auto chart = calculated(m, p);
            // Set after the chart is built, so it governs only the library calls that follow.
            ScopedSidMode lahiri(SE_SIDM_LAHIRI);
            // The library fills cusps 1 to 12 and leaves index 0 unused, hence 13 slots and k + 1
            // below; both calls write the same ascmc.
            double por[13], sri[13], ascmc[10];
            const double jd = jdUt(m, p.gmt);
            swe_houses_ex(jd, MeanSidereal, latitudeOf(p), longitudeOf(p), 'O', por, ascmc);
            swe_houses_ex(jd, MeanSidereal, latitudeOf(p), longitudeOf(p), 'S', sri, ascmc);
            SCOPED_TRACE(QStringLiteral("lat %1 long %2 %3/%4").arg(latitudeOf(p)).arg(longitudeOf(p)).arg(m.year).arg(m.hour).toStdString());
            EXPECT_LT(arcDistance(chart->LysPlnt(0), ascmc[0]), 2 * ArcMin);
            // In Porphyry houses the tenth cusp is the midheaven, so BhavMid(9), the tenth house
            // counted from 0, is checked against ascmc[1].
            EXPECT_LT(arcDistance(chart->BhavMid(9).toDouble(), ascmc[1]), 2 * ArcMin);
            for (int k = 0; k < 12; ++k) {
                EXPECT_LT(arcDistance(chart->BhavMid(k).toDouble(), por[k + 1]), 2 * ArcMin) << k;
                EXPECT_LT(arcDistance(chart->BhavBegin(k).toDouble(), sri[k + 1]), 2 * ArcMin) << k;
            }
        }
    }
}

// With AyanType 12 the lagna must match the library's ascendant computed without SEFLG_SIDEREAL,
// for one site and one moment.
TEST(ChartHouses, TropicalWithoutAyanamsha)
{
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("12"));
    const Site &p = places[3];
    auto chart = calculated(moments[1], p);
    double cusps[13], ascmc[10];
    swe_houses_ex(jdUt(moments[1], p.gmt), SEFLG_NONUT, latitudeOf(p), longitudeOf(p), 'O', cusps, ascmc);
    EXPECT_LT(arcDistance(chart->LysPlnt(0), ascmc[0]), 2 * ArcMin);
}

TEST(ChartHouses, LowerCaseSouthIsSouth)
{
    const Moment m{14, 2, 2026, 8, 30, 2};
    auto upper = makeChart(m, 33, 55, "S", 18, 25, "E");
    auto lower = makeChart(m, 33, 55, "s", 18, 25, "E");
    upper->Calculate();
    lower->Calculate();
    EXPECT_DOUBLE_EQ(upper->LysPlnt(0), lower->LysPlnt(0));
}

// AyanType is left as the surroundings have it, because only KPHouse(0) is compared, against the
// Krishnamurti-mode ascendant.
TEST(ChartHouses, KrishnamurtiLagnaAgreesWithTheLibrary)
{
    const Site &p = places[3];
    auto chart = calculated(moments[2], p);
    ScopedSidMode kp(SE_SIDM_KRISHNAMURTI);
    double cusps[13], ascmc[10];
    swe_houses_ex(jdUt(moments[2], p.gmt), MeanSidereal, latitudeOf(p), longitudeOf(p), 'O', cusps, ascmc);
    EXPECT_LT(arcDistance(chart->KPHouse(0), ascmc[0]), 2 * ArcMin);
}

// Column 1 holds the sign and column 6 the navamsha: a longitude of 125 gives int(125 / 30) + 1 =
// 5, and int(125 * 9 / 30) = 37, so 37 % 12 + 1 = 2.
TEST(ChartHouses, DivisionalTableFollowsTheLongitudes)
{
    auto chart = calculated(moments[3], places[3]);
    for (int p = 0; p <= 12; ++p) {
        const double L = chart->LysPlnt(p);
        EXPECT_EQ(chart->PrediVarga(p, 1).toInt(), int(L / 30) + 1) << p;
        // Navamsha: the ninth parts of the whole zodiac, counted from Aries.
        EXPECT_EQ(chart->PrediVarga(p, 6).toInt(), int(L * 9 / 30) % 12 + 1) << p;
    }
    // Row 13 and column 0 exist but stay empty, while row 14, column 18 and house 13 lie past the
    // tables and throw.
    EXPECT_FALSE(chart->PrediVarga(13, 1).isValid());
    EXPECT_FALSE(chart->PrediVarga(0, 0).isValid());
    EXPECT_THROW(chart->PrediVarga(14, 1), SubscriptError);
    EXPECT_THROW(chart->PrediVarga(0, 18), SubscriptError);
    EXPECT_THROW(chart->BhavMid(13), SubscriptError);
}

TEST(ChartHouses, EmptyBeforeTheFirstCalculation)
{
    clsPlanets chart;
    EXPECT_FALSE(chart.PrediVarga(0, 1).isValid());
    EXPECT_EQ(chart.BhavMid(5).toDouble(), 0);
}

TEST(ChartHouses, SiderealTimeAndObliquityAgreeWithTheLibrarysMeanValues)
{
    for (const Site &p : places) {
        for (const Moment &m : moments) {
            auto chart = calculated(m, p);
            const double jd = jdUt(m, p.gmt);
            double nut[6] = {};
            char err[AS_MAXCH] = {};
            // SE_ECL_NUT at ephemeris time (UT plus delta T) puts the true obliquity in nut[0] and
            // the mean one in nut[1]; the chart must be within 2 arc seconds of the mean.
            swe_calc(jd + swe_deltat(jd), SE_ECL_NUT, 0, nut, err);
            const double meanObliquity = nut[1];
            EXPECT_NEAR(chart->Obliq().toDouble(), meanObliquity, 2.0 / 3600);
            // Mean sidereal time at the place; 3 seconds of time.
            double st = std::fmod(swe_sidtime0(jd, meanObliquity, 0) + longitudeOf(p) / 15 + 48, 24.0);
            // st is Greenwich sidereal time plus the east longitude in hours (degrees / 15); the
            // added 48 keeps fmod's argument positive for west longitudes. The difference is then
            // taken the short way round the 24 hours, so 23.999 against 0.001 counts as 0.002.
            double diff = std::fabs(chart->SidrealTime().toDouble() - st);
            diff = std::min(diff, 24 - diff);
            EXPECT_LT(diff * 3600, 3) << latitudeOf(p) << " " << m.year;
        }
    }
}
