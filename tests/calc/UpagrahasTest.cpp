// The upagrahas: the arcs from the Sun over a hand-set table, and the lagna
// at the parts of the day and night against the library's own houses.
#include "EphemerisFixtures.h"
#include "calc/TextLookup.h"
#include "calc/UpagrahaRules.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "records/SettingsStore.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace EphemerisFixtures;

namespace {

constexpr double ArcMin = 1.0 / 60;

TEST(Upagrahas, ArcsFromTheSun)
{
    clsPlanets chart;
    chart.setLysPlnt(1, 350);
    const double expected[] = {0,   123 + 1.0 / 3, 236 + 2.0 / 3, 56 + 2.0 / 3, 303 + 1.0 / 3,
                               320, 70,            110,           176 + 2.0 / 3, 256 + 2.0 / 3};
    for (int n = 1; n <= 9; ++n)
        EXPECT_NEAR(chart.UpagrahaLongi(n), expected[n], 1e-9) << n;
    EXPECT_NEAR(chart.DhumaLongi(), expected[1], 1e-9);
    EXPECT_NEAR(chart.IndraChapaLongi(), expected[4], 1e-9);
    EXPECT_NEAR(chart.DhwajaLongi(), expected[9], 1e-9);
    EXPECT_EQ(chart.UpagrahaSign(5), 11);
    EXPECT_EQ(chart.UpagrahaNak(5), 25);  // 320 lies in Purva Bhadrapada
    EXPECT_EQ(chart.UpaNakPada(5), 1);
    clsPlanets other;
    other.setLysPlnt(1, 353);
    EXPECT_EQ(other.UpagrahaNak(6), 6); // 73: Ardra, pada 2
    EXPECT_EQ(other.UpaNakPada(6), 2);
}

TEST(Upagrahas, ArcsAreKeptOnceWorkedOut)
{
    clsPlanets chart;
    chart.setLysPlnt(1, 350);
    chart.DhwajaLongi(); // works out Bhukampa, Ulka and Brahmadanda on the way
    chart.setLysPlnt(1, 10);
    EXPECT_NEAR(chart.BhukampaLongi(), 70, 1e-9);
    EXPECT_NEAR(chart.UlkaLongi(), 110, 1e-9);
    EXPECT_NEAR(chart.DhumaLongi(), 143 + 1.0 / 3, 1e-9); // not asked before: the new Sun
}

TEST(Upagrahas, AnArcOfExactlyZeroIsWorkedOutAgain)
{
    clsPlanets chart;
    chart.setLysPlnt(1, -80);
    EXPECT_EQ(chart.BhukampaLongi(), 0);
    chart.setLysPlnt(1, 10);
    EXPECT_NEAR(chart.BhukampaLongi(), 90, 1e-9);
}

TEST(Upagrahas, AnArcEndingAtTheFullCircleIsInAries)
{
    clsPlanets chart;
    chart.setLysPlnt(1, 280);
    EXPECT_EQ(chart.BhukampaLongi(), 360);
    EXPECT_EQ(chart.UpagrahaSign(6), 1);
    EXPECT_EQ(chart.UpagrahaNak(6), 1);
}

TEST(Upagrahas, NumbersOutsideTheListSelectNothing)
{
    clsPlanets chart;
    chart.setLysPlnt(1, 100);
    for (int n : {0, 18, -1}) {
        EXPECT_EQ(chart.UpagrahaLongi(n), 0) << n;
        EXPECT_EQ(chart.UpagrahaSign(n), 0) << n;
        EXPECT_EQ(chart.UpagrahaNak(n), 0) << n;
        EXPECT_EQ(chart.UpaNakPada(n), 0) << n;
    }
    const int lords[] = {0, 4, 8, 7, 3, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int n = 0; n <= 18; ++n)
        EXPECT_EQ(chart.UpagrahaLord(n), lords[n]) << n;
}

TEST(Upagrahas, NamesFromTheTexts)
{
    TextLookup::forgetReportedMissing();
    auto rec = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{rec};
    clsPlanets chart;
    chart.setTextDB(Database::open(Folders::programFile("EPHE/ENGLISH/ENGLISH.Dat"), Database::Mode::ReadOnly),
                    DatabasePtr());
    EXPECT_EQ(chart.UpagrahaName(1).toString(), "Dhuma");
    EXPECT_EQ(chart.UpagrahaName(16).toString(), "Gulika");
    EXPECT_EQ(chart.UpagrahaName(17).toString(), "Mandi");
    for (int n = 1; n <= 17; ++n) {
        EXPECT_FALSE(chart.UpagrahaName(n).toString().isEmpty()) << n;
        EXPECT_FALSE(chart.UpagrahaNameSmall(n).toString().isEmpty()) << n;
    }
    EXPECT_TRUE(rec->messages.empty());
    EXPECT_TRUE(chart.UpagrahaName(18).isNull());
    EXPECT_FALSE(rec->messages.empty());
}

// ---- The lagna at parts of the day and night -----------------------------------

struct Site {
    int latDeg, latMin;
    const char *ns;
    int longDeg, longMin;
    const char *ew;
    double gmt;
    double lat() const { return (latDeg + latMin / 60.0) * (QString(ns) == "S" ? -1 : 1); }
    double lon() const { return (longDeg + longMin / 60.0) * (QString(ew) == "W" ? -1 : 1); }
};

const Site delhi{28, 39, "N", 77, 13, "E", 5.5};
const Site buenosAires{34, 36, "S", 58, 22, "W", -3};

std::unique_ptr<clsPlanets> birth(const Site &p, int day, int month, int year, int hour, int minutes)
{
    auto chart = makeChart({day, month, year, hour, minutes, p.gmt}, p.latDeg, p.latMin, p.ns, p.longDeg,
                           p.longMin, p.ew);
    chart->Calculate();
    return chart;
}

// The library's sidereal lagna at local hour t (decimal) of the given date,
// the minutes rounded half to even.
double libraryLagna(const Site &p, int day, int month, int year, double t)
{
    SweEphemeris::ensurePath();
    ScopedSidMode lahiri(SE_SIDM_LAHIRI);
    const double minutes = std::trunc(t) * 60 + std::nearbyint((t - std::trunc(t)) * 60);
    const double jd = swe_julday(year, month, day, minutes / 60 - p.gmt, SE_GREG_CAL);
    double cusps[13], ascmc[10];
    swe_houses_ex(jd, SEFLG_SIDEREAL | SEFLG_NONUT, p.lat(), p.lon(), 'O', cusps, ascmc);
    return ascmc[0];
}

double decimal(double hhmm) { return std::trunc(hhmm) + (hhmm - std::trunc(hhmm)) * 100 / 60; }

class EighthParts : public ::testing::Test {
protected:
    ScopedSetting ayan{QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("1")};
};

TEST_F(EighthParts, TheLagnaAtTheEndOfTheWeekdaysEighth)
{
    struct Case {
        const char *what;
        const Site *place;
        int day, month, year, hour, minutes;
        int mode;
        int n;       // upagraha
        bool byDay;
        int eighth;  // worked out by hand from the weekday
    };
    const Case cases[] = {
        // 16 June 2024 is a Sunday: the parts stand as given.
        {"Sunday day, Kala at sunrise", &delhi, 16, 6, 2024, 10, 0, 2, 10, true, 0},
        {"Sunday day, Kala", &delhi, 16, 6, 2024, 10, 0, 1, 10, true, 1},
        // Jupiter rules Sunday's first eighth of the night: Yamakantaka at sunset.
        {"Sunday night, Yamakantaka at sunset", &delhi, 16, 6, 2024, 22, 0, 2, 14, false, 0},
        // Wednesday night: 3 - 3 is 0, the seventh eighth.
        {"Wednesday night, Gulika", &delhi, 19, 6, 2024, 21, 30, 1, 16, false, 7},
        // Saturn rules Saturday's first eighth: Gulika at its start, sunrise.
        {"Saturday day, Gulika at sunrise", &delhi, 22, 6, 2024, 11, 0, 2, 16, true, 0},
        {"Saturday day, Gulika at the end of Saturn's eighth", &delhi, 22, 6, 2024, 11, 0, 1, 16, true, 1},
        {"Monday day, Mrityu", &delhi, 17, 6, 2024, 9, 0, 1, 12, true, 2},
        {"Thursday night, Paridhi", &delhi, 20, 6, 2024, 23, 0, 1, 11, false, 1},
        {"Friday day, Ardhaprahara", &delhi, 21, 6, 2024, 14, 0, 1, 13, true, 6},
        {"Tuesday day, Kodanda", &delhi, 18, 6, 2024, 15, 0, 2, 15, true, 3},
        // South and west: the place keeps its hemispheres.
        {"Buenos Aires Monday day, Gulika", &buenosAires, 9, 12, 2024, 12, 0, 1, 16, true, 6},
        {"Buenos Aires Monday night, Kala", &buenosAires, 9, 12, 2024, 21, 0, 1, 10, false, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScopedSetting mode(QStringLiteral("Settings"), QStringLiteral("UpagrahaMode"), QString::number(c.mode));
        auto chart = birth(*c.place, c.day, c.month, c.year, c.hour, c.minutes);
        ASSERT_EQ(chart->DayBirth(), c.byDay);
        const double start = decimal(c.byDay ? chart->SunRiseTime() : chart->SunSetTime());
        const double length = c.byDay ? chart->DayDuration() : chart->NightDuration();
        const double t = start + c.eighth / 8.0 * length;
        const double expected = libraryLagna(*c.place, c.day, c.month, c.year, t);
        EXPECT_LT(arcDistance(chart->UpagrahaLongi(c.n), expected), 3 * ArcMin)
            << chart->UpagrahaLongi(c.n) << " " << expected;
    }
}

// The eighths of the day belong to the weekday's lord and the planets after
// it in weekday order (the eighth has no lord); those of the night begin
// with the fifth planet from the weekday's lord. Each upagraha stands in the
// eighth of its planet: at its end by counting 1, at its start otherwise.
TEST(Upagrahas, EachEighthPartUpagrahaStandsInItsPlanetsEighth)
{
    // Planets in weekday order: 0 Sun, 1 Moon, 2 Mars, 3 Mercury, 4 Jupiter,
    // 5 Venus, 6 Saturn; Kala (10) to Gulika (16) in the same order.
    for (int weekday = 1; weekday <= 7; ++weekday) {
        for (bool byDay : {true, false}) {
            const int first = byDay ? weekday - 1 : (weekday - 1 + 4) % 7;
            for (int n = 10; n <= 16; ++n) {
                const int planet = n - 10;
                const int eighth = (planet - first + 7) % 7; // 0: the first eighth
                for (bool modeOne : {true, false}) {
                    const auto [dayPart, nightPart] = UpagrahaRules::eighthParts(n, modeOne);
                    const int part = byDay ? dayPart : nightPart;
                    EXPECT_EQ(UpagrahaRules::eighthOfWeekday(part, weekday, modeOne),
                              modeOne ? eighth + 1 : eighth)
                        << "upagraha " << n << " weekday " << weekday << (byDay ? " day" : " night")
                        << (modeOne ? " counting 1" : " counting 2");
                }
            }
        }
    }
}

// Born after midnight: the night of birth began at the sunset of the date
// before and is that date's night, Sunday's for a Monday 02:00.
TEST_F(EighthParts, BirthBeforeDawnTakesTheNightThatBeganTheEveningBefore)
{
    ScopedSetting mode(QStringLiteral("Settings"), QStringLiteral("UpagrahaMode"), QStringLiteral("1"));
    const double sunset = decimal(birth(delhi, 16, 6, 2024, 22, 0)->SunSetTime());
    const double sunrise = decimal(birth(delhi, 17, 6, 2024, 10, 0)->SunRiseTime());
    const double night = sunrise + 24 - sunset;
    auto chart = birth(delhi, 17, 6, 2024, 2, 0);
    ASSERT_FALSE(chart->DayBirth());
    // Kala: the fourth eighth of Sunday's night; Mandi: its tenth ghati.
    const double kala = libraryLagna(delhi, 16, 6, 2024, sunset + 4 / 8.0 * night);
    EXPECT_LT(arcDistance(chart->KalaBelaLong().toDouble(), kala), 3 * ArcMin);
    const double mandi = libraryLagna(delhi, 16, 6, 2024, sunset + 10 / 30.0 * night);
    EXPECT_LT(arcDistance(chart->MandiLong().toDouble(), mandi), 3 * ArcMin);
}

TEST_F(EighthParts, BirthAtSunriseItselfCountsAsNight)
{
    ScopedSetting mode(QStringLiteral("Settings"), QStringLiteral("UpagrahaMode"), QStringLiteral("1"));
    const double rise = birth(delhi, 17, 6, 2024, 10, 0)->SunRiseTime();
    const int hour = int(std::trunc(rise));
    const int minutes = int(std::lround((rise - hour) * 100));
    auto chart = birth(delhi, 17, 6, 2024, hour, minutes);
    ASSERT_FALSE(chart->DayBirth());
    const double sunset = decimal(birth(delhi, 16, 6, 2024, 22, 0)->SunSetTime());
    const double t = sunset + 4 / 8.0 * (decimal(rise) + 24 - sunset);
    EXPECT_LT(arcDistance(chart->KalaBelaLong().toDouble(), libraryLagna(delhi, 16, 6, 2024, t)), 3 * ArcMin) << t;
}

TEST_F(EighthParts, KalaAtSunriseStandsOnTheSun)
{
    // At sunrise the rising point of the zodiac is the Sun's own longitude.
    ScopedSetting mode(QStringLiteral("Settings"), QStringLiteral("UpagrahaMode"), QStringLiteral("2"));
    auto chart = birth(delhi, 16, 6, 2024, 10, 0);
    EXPECT_LT(arcDistance(chart->KalaBelaLong().toDouble(), chart->LysPlnt(1)), 0.5);
}

TEST_F(EighthParts, MandiAtTheWeekdaysGhati)
{
    struct Case { int day; int hour; bool byDay; int ghati; };
    const Case cases[] = {{18, 10, true, 18}, {16, 21, false, 10}, {19, 22, false, 26}, {22, 8, true, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day);
        auto chart = birth(delhi, c.day, 6, 2024, c.hour, 0);
        ASSERT_EQ(chart->DayBirth(), c.byDay);
        const double start = decimal(c.byDay ? chart->SunRiseTime() : chart->SunSetTime());
        const double length = c.byDay ? chart->DayDuration() : chart->NightDuration();
        const double expected = libraryLagna(delhi, c.day, 6, 2024, start + c.ghati / 30.0 * length);
        EXPECT_LT(arcDistance(chart->MandiLong().toDouble(), expected), 3 * ArcMin);
        EXPECT_LT(arcDistance(chart->UpagrahaLongi(17), expected), 3 * ArcMin);
    }
}

TEST_F(EighthParts, KeptUntilTheCountingIsSet)
{
    ScopedSetting mode(QStringLiteral("Settings"), QStringLiteral("UpagrahaMode"), QStringLiteral("1"));
    auto chart = birth(delhi, 16, 6, 2024, 10, 0);
    const double kalaFromFirst = chart->KalaBelaLong().toDouble();
    const double sunrise = chart->SunRiseTime();
    SaveSetting(QStringLiteral("Settings"), QStringLiteral("UpagrahaMode"), QStringLiteral("2"));
    EXPECT_EQ(chart->UpagrahaMode(), 2);
    EXPECT_EQ(chart->KalaBelaLong().toDouble(), kalaFromFirst); // the store alone changes nothing kept
    chart->setUpagrahaMode(2);
    EXPECT_EQ(GetSetting(QStringLiteral("Settings"), QStringLiteral("UpagrahaMode")), "2");
    const double kalaAtSunrise = chart->KalaBelaLong().toDouble();
    EXPECT_GT(arcDistance(kalaAtSunrise, kalaFromFirst), 10);
    EXPECT_LT(arcDistance(kalaAtSunrise, chart->LysPlnt(1)), 0.5);
    EXPECT_EQ(chart->SunRiseTime(), sunrise); // worked out again, the same
}

TEST_F(EighthParts, GulikaSignClosesEachSignAtItsEnd)
{
    ScopedSetting mode(QStringLiteral("Settings"), QStringLiteral("UpagrahaMode"), QStringLiteral("1"));
    auto chart = birth(delhi, 16, 6, 2024, 10, 0);
    const double g = chart->GulikaLong();
    EXPECT_EQ(chart->GulikaSign().toInt(), int(std::trunc(g / 30)) + 1);
    EXPECT_EQ(chart->UpagrahaSign(16), int(std::trunc(g / 30)) + 1);
}

} // namespace
