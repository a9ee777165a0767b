/*
 * Checks the HouseMath formulas for obliquity, local sidereal time, ascendant, midheaven and house
 * division against the Swiss Ephemeris over a grid of places and moments, mostly within two
 * arc-minutes. The helper ours takes the Julian day and the Lahiri ayanamsha from the library, so
 * only the house formulas can differ from the reference houses. The remaining tests pin edge cases
 * with fixed inputs: the angles as houses 1, 4, 7 and 10, a zero tangent denominator, ayanamsha
 * wrapping, ordering inside the polar circle, and RisingLagna matching the first mid-point.
 */
#include "calc/HouseMath.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>

namespace {

// One arc-minute in degrees; the tolerances below are multiples of it.
constexpr double ArcMin = 1.0 / 60;

double arcDistance(double a, double b)
{
    // fmod keeps the sign of a - b and fabs folds it into [0, 360); a gap over 180 is measured the
    // short way round, so a = 359, b = 1 gives 358 and then 2.
    double d = std::fabs(std::fmod(a - b, 360.0));
    return d > 180 ? 360 - d : d;
}

struct Place {
    const char *name;
    double lat;
    double lon; // east positive
};

// From 60 south to 60 north, on both sides of Greenwich.
const Place places[] = {
    {"Ushuaia", -54.8, -68.3}, {"Cape Town", -33.92, 18.42}, {"Sydney", -33.87, 151.21},
    {"Quito", -0.22, -78.5},   {"Singapore", 1.35, 103.82},  {"Chennai", 13.08, 80.27},
    {"Delhi", 28.61, 77.21},   {"New York", 40.71, -74.01},  {"London", 51.5, -0.13},
    {"Oslo", 59.91, 10.75},    {"60 south", -60, 100},       {"60 north", 60, -150},
};

struct Moment {
    int y, m, d;
    double ut;
};

// ut is hours of Universal Time on a Gregorian date; the hours are spread over the day and the
// dates over the seasons.
const Moment moments[] = {
    {1950, 1, 1, 0.0},  {1975, 3, 21, 5.25}, {1999, 6, 21, 9.9},   {2000, 1, 1, 12.0},
    {2011, 9, 23, 14.4}, {2024, 12, 21, 18.75}, {2040, 7, 4, 21.1}, {2026, 4, 15, 3.3},
};

struct Ours {
    HouseMath::Houses h;
    double mc;
    double jd;
};

// Our houses for a place and moment, with the library's mean Lahiri value as
// the ayanamsha so that only the house formulas are compared.
Ours ours(const Place &p, const Moment &t)
{
    // The sidereal mode is global library state, and both swe_get_ayanamsa_ut here and the
    // SEFLG_SIDEREAL house calls below read it, so it must be set before either.
    swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
    const double jd = swe_julday(t.y, t.m, t.d, t.ut, SE_GREG_CAL);
    // Julian centuries of 36525 days counted from Julian day 2415020, the time argument the
    // HouseMath formulas take.
    const double T = (jd - 2415020) / 36525;
    const double a = swe_get_ayanamsa_ut(jd);
    const double eps = HouseMath::Obliquity(T);
    // East longitude over 15 gives hours ahead of Greenwich, e.g. Delhi at 77.21 gives about 5.15
    // hours.
    const double st = HouseMath::LocalSiderealTime(T, t.ut, p.lon / 15);
    const double asc = HouseMath::Ascendant(st, p.lat, eps, a);
    const double mc = HouseMath::Midheaven(st, eps, a);
    return {HouseMath::DivideHouses(asc, mc), mc, jd};
}

// Our formulas have no nutation, so the library's mean-equinox houses are
// the like-for-like reference.
constexpr int meanSidereal = SEFLG_SIDEREAL | SEFLG_NONUT;

} // namespace

TEST(HouseMath, LagnaAndMidheavenAgreeWithTheLibrary)
{
    for (const Place &p : places) {
        for (const Moment &t : moments) {
            const Ours o = ours(p, t);
            double cusps[13], ascmc[10];
            // 'O' asks for Porphyry houses; ascmc[0] is the ascendant and ascmc[1] the midheaven.
            swe_houses_ex(o.jd, meanSidereal, p.lat, p.lon, 'O', cusps, ascmc);
            EXPECT_LT(arcDistance(o.h.lagna, ascmc[0]), 2 * ArcMin) << p.name << " " << t.y;
            EXPECT_LT(arcDistance(o.mc, ascmc[1]), 2 * ArcMin) << p.name << " " << t.y;
        }
    }
}

TEST(HouseMath, LagnaAgreesWithTheApparentHousesAtMiddleLatitudes)
{
    for (const Place &p : places) {
        // Only places within 45 degrees of the equator are held to the same two arc-minutes
        // against the houses that include nutation.
        if (std::fabs(p.lat) > 45)
            continue;
        for (const Moment &t : moments) {
            const Ours o = ours(p, t);
            double cusps[13], ascmc[10];
            swe_houses_ex(o.jd, SEFLG_SIDEREAL, p.lat, p.lon, 'O', cusps, ascmc);
            EXPECT_LT(arcDistance(o.h.lagna, ascmc[0]), 2 * ArcMin) << p.name << " " << t.y;
        }
    }
}

TEST(HouseMath, MidPointsArePorphyryAndBeginningsSripati)
{
    for (const Place &p : places) {
        for (const Moment &t : moments) {
            const Ours o = ours(p, t);
            double por[13], sri[13], ascmc[10];
            swe_houses_ex(o.jd, meanSidereal, p.lat, p.lon, 'O', por, ascmc);
            // Each cusps array starts at index 1, hence por[k + 1] and sri[k + 1] for house k.
            swe_houses_ex(o.jd, meanSidereal, p.lat, p.lon, 'S', sri, ascmc);
            for (int k = 0; k < 12; ++k) {
                EXPECT_LT(arcDistance(o.h.mid[k], por[k + 1]), 2 * ArcMin) << p.name << " house " << k + 1;
                EXPECT_LT(arcDistance(o.h.begin[k], sri[k + 1]), 2 * ArcMin) << p.name << " house " << k + 1;
            }
            // The thirteenth entry repeats the first so that a loop over house k can read the end
            // of the house at k + 1.
            EXPECT_LT(arcDistance(o.h.mid[12], o.h.mid[0]), 1e-9);
            EXPECT_LT(arcDistance(o.h.begin[12], o.h.begin[0]), 1e-9);
        }
    }
}

TEST(HouseMath, AnglesAreHousesOneFourSevenTen)
{
    // The lower meridian is 260.25 + 180 = 440.25, wrapped to 80.25, and the descendant is 350.5 +
    // 180 = 530.5, wrapped to 170.5.
    const HouseMath::Houses h = HouseMath::DivideHouses(350.5, 260.25);
    EXPECT_DOUBLE_EQ(h.mid[0], 350.5);
    EXPECT_DOUBLE_EQ(h.mid[3], 80.25);  // lower meridian, below 360
    EXPECT_DOUBLE_EQ(h.mid[6], 170.5);  // descendant
    EXPECT_DOUBLE_EQ(h.mid[9], 260.25); // midheaven
    for (double v : h.mid) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 360);
    }
}

TEST(HouseMath, LagnaRisesInTheEastFarSouth)
{
    // The quadrant rule of "meridian + 90" chose the setting point here.
    const Place south{"66 south", -66, 20};
    for (int hour = 0; hour < 24; ++hour) {
        const Moment t{2020, 2, 10, hour + 0.4};
        const Ours o = ours(south, t);
        double cusps[13], ascmc[10];
        swe_houses_ex(o.jd, meanSidereal, south.lat, south.lon, 'O', cusps, ascmc);
        // Half a degree is allowed this close to the polar circle.
        EXPECT_LT(arcDistance(o.h.lagna, ascmc[0]), 0.5) << "hour " << hour;
    }
}

TEST(HouseMath, MidheavenAtSixHoursSiderealTimeIsDefined)
{
    // The tangent's denominator is zero here; the meridian stands at 90.
    EXPECT_NEAR(HouseMath::Midheaven(12, 23.44, 0), 180, 1e-9);
    // Six hours of sidereal time puts the meridian at 90 degrees of right ascension, where the
    // cosine in the tangent's denominator is zero.
    EXPECT_NEAR(HouseMath::Midheaven(6, 23.44, 0), 90, 1e-9);
    EXPECT_NEAR(HouseMath::Ascendant(18, 0, 23.44, 0), 0, 1e-9);
}

TEST(HouseMath, AyanamshaIsSubtractedAndWrapped)
{
    const double tropical = HouseMath::Ascendant(18, 0, 23.44, 0); // 0 Aries rising
    EXPECT_NEAR(tropical, 0, 1e-9);
    // 0 minus 23.5 is -23.5, which wraps to 336.5.
    EXPECT_NEAR(HouseMath::Ascendant(18, 0, 23.44, 23.5), 336.5, 1e-9);
}

TEST(HouseMath, HousesStayOrderedInsideThePolarCircle)
{
    for (double st = 0; st < 24; st += 0.5) {
        const double eps = 23.44;
        const HouseMath::Houses h = HouseMath::DivideHouses(HouseMath::Ascendant(st, 75, eps, 0),
                                                            HouseMath::Midheaven(st, eps, 0));
        for (int k = 1; k <= 12; ++k) {
            // Adding 720 keeps the difference positive before fmod. A third of a quadrant is at
            // most 60 degrees, so a reversed order, which would give a step near 360, fails this
            // check.
            const double step = std::fmod(h.mid[k] - h.mid[k - 1] + 720, 360.0);
            EXPECT_LE(step, 60 + 1e-9) << "st " << st << " house " << k;
        }
    }
}

// A sunrise search reads the lagna alone at many minutes: it must be the
// first mid-point of the houses, also where the opposite point rises.
TEST(HouseMath, LagnaAloneIsTheFirstMidPointOfTheHouses)
{
    int opposite = 0;
    int samples = 0;
    for (const double lat : {28.65, -33.87, 69.65, -75.0}) {
        for (double st = 0; st < 24; st += 0.25) {
            const double eps = 23.44;
            const double asc = HouseMath::Ascendant(st, lat, eps, 23.9);
            const double mc = HouseMath::Midheaven(st, eps, 23.9);
            const double alone = HouseMath::RisingLagna(asc, mc);
            // Exact equality is required, not a tolerance.
            EXPECT_EQ(alone, HouseMath::DivideHouses(asc, mc).mid[0]) << "lat " << lat << " st " << st;
            // Counts the samples where RisingLagna chose the opposite point rather than the raw
            // ascendant.
            opposite += alone != asc;
            ++samples;
        }
    }
    // Both ways were walked.
    EXPECT_GT(opposite, 0);
    EXPECT_LT(opposite, samples);
}
