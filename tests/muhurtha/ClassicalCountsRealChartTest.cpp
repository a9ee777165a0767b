// Latta, the Sun's half-year and the Moon's direction on real charts at New
// Delhi, against the Swiss Ephemeris' own sidereal (Lahiri) positions.
#include "calc/EphemerisFixtures.h"
#include "muhurtha/ChartFacts.h"
#include "muhurtha/ElementEval.h"
#include "muhurtha/RuleChecksChart.h"

#include <gtest/gtest.h>

using namespace EphemerisFixtures;

namespace {

constexpr double kStar = 360.0 / 27;

bool present(const char *code, clsPlanets &c)
{
    ChartFacts facts(c, NatalMoons{});
    return ElementPresent(ParseElementItem(QString::fromLatin1(code)), facts, false).value_or(false);
}

// A chart for a UT moment, at New Delhi.
std::unique_ptr<clsPlanets> delhiUt(double jdUt)
{
    int y = 0, m = 0, d = 0;
    double h = 0;
    swe_revjul(jdUt, SE_GREG_CAL, &y, &m, &d, &h);
    const int minutes = int(std::lround(h * 60));
    auto chart = makeChart({d, m, y, minutes / 60, minutes % 60, 0});
    chart->Calculate();
    return chart;
}

double jdUt(int y, int m, int d, double h)
{
    SweEphemeris::ensurePath();
    return swe_julday(y, m, d, h, SE_GREG_CAL);
}

// The library's Lahiri longitude; the mode is set at each call because a
// chart's calculation may leave the library in another.
double library(double jdUt, int body)
{
    swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
    return libraryLongitude(jdUt + swe_deltat(jdUt), body, SEFLG_SIDEREAL);
}

// The star `count` places from `nak`, walking star by star forward or back,
// `nak` itself being the first.
int walk(int nak, int count, bool forward)
{
    int n = nak;
    for (int i = 1; i < count; ++i)
        n = forward ? (n == 27 ? 1 : n + 1) : (n == 1 ? 27 : n - 1);
    return n;
}

// The kicks of the classical table, counted by the walk above from the
// library's stars: the Sun the 12th ahead, Saturn the 8th, Jupiter the 6th,
// Mars the 3rd; Mercury the 7th back, Rahu the 9th, Venus the 5th, the
// waxing Moon the 22nd. `extra` stars counted further back is the fault the
// backward kicks had.
bool kicked(double jd, int extra = 0)
{
    const auto star = [&](int body) { return int(library(jd, body) / kStar) + 1; };
    const int moon = star(SE_MOON);
    const struct {
        int body, count;
        bool forward;
    } kicks[] = {{SE_SUN, 12, true},     {SE_SATURN, 8, true},    {SE_JUPITER, 6, true}, {SE_MARS, 3, true},
                 {SE_MERCURY, 7, false}, {SE_MEAN_NODE, 9, false}, {SE_VENUS, 5, false}};
    for (const auto &k : kicks) {
        if (walk(star(k.body), k.count + (k.forward ? 0 : extra), k.forward) == moon)
            return true;
    }
    return library(jd, SE_MOON) <= 180 && walk(moon, 22 + extra, false) == moon;
}

// No body within `margin` degrees of a star's edge, so that the program's
// Lahiri and the library's put every body in the same star.
bool clearOfEdges(double jd, double margin)
{
    for (int body : {SE_SUN, SE_MOON, SE_MERCURY, SE_VENUS, SE_MARS, SE_JUPITER, SE_SATURN, SE_MEAN_NODE}) {
        const double in = std::fmod(library(jd, body), kStar);
        if (in < margin || in > kStar - margin)
            return false;
    }
    return true;
}

// Over two years of mornings the chart's latta agrees with the kicks walked
// from the library's stars, and at least one morning is kicked only by the
// inclusive backward count and one only by the count two stars further.
TEST(ClassicalCountsRealChart, LattaCountsBackwardInclusivelyOnRealCharts)
{
    ScopedSidMode lahiri(SE_SIDM_LAHIRI);
    int compared = 0, onlyInclusive = 0, onlyTooFar = 0;
    for (double jd = jdUt(2024, 1, 1, 4.5); jd < jdUt(2026, 1, 1, 0); jd += 1) {
        if (!clearOfEdges(jd, 0.05) || std::fabs(library(jd, SE_MOON) - 180) < 0.05)
            continue;
        const bool truth = kicked(jd);
        const bool tooFar = kicked(jd, 2);
        auto chart = delhiUt(jd);
        EXPECT_EQ(present("LATTADOSHA", *chart), truth) << std::fixed << jd;
        onlyInclusive += truth && !tooFar;
        onlyTooFar += tooFar && !truth;
        ++compared;
    }
    EXPECT_GT(compared, 500);
    EXPECT_GT(onlyInclusive, 0);
    EXPECT_GT(onlyTooFar, 0);
}

// The library's moment at which the sidereal Sun reaches `target` degrees,
// searched from `from` onward.
double ingress(double from, double target)
{
    const auto past = [&](double jd) { return std::fmod(library(jd, SE_SUN) - target + 360.0, 360.0) < 180; };
    double a = from;
    while (past(a + 1) == past(a) || !past(a + 1))
        a += 1;
    double b = a + 1;
    while (b - a > 1e-5) {
        const double mid = (a + b) / 2;
        (past(mid) ? b : a) = mid;
    }
    return b;
}

// Uttarayana is the Sun's course from its entry into Capricorn to its entry
// into Cancer: an hour either side of the library's ingresses of 2025.
TEST(ClassicalCountsRealChart, UttarayanaRunsFromCapricornToGemini)
{
    ScopedSidMode lahiri(SE_SIDM_LAHIRI);
    const struct {
        double searchFrom, degrees;
        int signBefore;
        bool northBefore;
    } ingresses[] = {
        {jdUt(2025, 1, 5, 0), 270, 9, false}, // Makar sankranti
        {jdUt(2025, 7, 5, 0), 90, 3, true},   // Karka sankranti
        {jdUt(2025, 4, 5, 0), 0, 12, true},   // Mesha sankranti: no change
    };
    for (const auto &c : ingresses) {
        SCOPED_TRACE(c.degrees);
        const double at = ingress(c.searchFrom, c.degrees);
        ASSERT_LT(at - c.searchFrom, 20);
        auto before = delhiUt(at - 1.0 / 24);
        auto after = delhiUt(at + 1.0 / 24);
        ASSERT_EQ(before->PlanetRashiNum(1), c.signBefore);
        ASSERT_EQ(after->PlanetRashiNum(1), c.signBefore % 12 + 1);
        const bool northAfter = c.degrees != 90;
        EXPECT_EQ(present("UTTARAYAN", *before), c.northBefore);
        EXPECT_EQ(present("UTTARAYAN", *after), northAfter);
        EXPECT_EQ(before->GetSunAyan(), c.northBefore ? 1 : 2);
        EXPECT_EQ(after->GetSunAyan(), northAfter ? 1 : 2);
    }
}

// For a journey east the Moon helps ahead (east: Aries, Leo, Sagittarius) or
// on the right (south: Taurus, Virgo, Capricorn), not on the left (north:
// Cancer, Scorpio, Pisces) nor behind (west: Gemini, Libra, Aquarius). A
// morning for each sign, found by the library's Moon well inside it.
TEST(ClassicalCountsRealChart, TheJourneyEastWantsTheMoonAheadOrOnTheRight)
{
    ScopedSidMode lahiri(SE_SIDM_LAHIRI);
    bool seen[13] = {};
    for (double jd = jdUt(2025, 3, 1, 4.5); jd < jdUt(2025, 5, 1, 0); jd += 0.25) {
        const double moon = library(jd, SE_MOON);
        const double in = std::fmod(moon, 30.0);
        const int sign = int(moon / 30) + 1;
        if (seen[sign] || in < 5 || in > 25)
            continue;
        seen[sign] = true;
        SCOPED_TRACE(sign);
        auto chart = delhiUt(jd);
        ASSERT_EQ(chart->PlanetRashiNum(7), sign);
        const bool aheadOrRight = sign % 4 == 1 || sign % 4 == 2;
        EXPECT_EQ(present("MDIR", *chart), aheadOrRight);
    }
    for (int sign = 1; sign <= 12; ++sign)
        EXPECT_TRUE(seen[sign]) << sign;
}

} // namespace
