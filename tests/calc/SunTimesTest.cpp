// Sunrise and sunset at every latitude, against the Swiss Ephemeris' own
// rise and set of the Sun's centre without refraction.
#include "calc/SunRise.h"
#include "calc/clsPlanets.h"
#include "calc/EphemerisFixtures.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace EphemerisFixtures;

namespace {

// By both polar circles, inside and just outside them, and two places
// where the lagna never sweeps.
const NamedPlace sites[] = {
    {"Rovaniemi", 66, 30, "N", 25, 44, "E", 2},
    {"66N43 27E26", 66, 43, "N", 27, 26, "E", 2},
    {"66N00 25E00", 66, 0, "N", 25, 0, "E", 2},
    {"Tromso", 69, 39, "N", 18, 57, "E", 1},
    // East of its zone's meridian: the Sun's lowest comes before midnight,
    // so a date can hold two sunsets.
    {"Kirkenes", 69, 43, "N", 30, 3, "E", 1},
    // West of it: the lowest Sun an hour and a half after midnight.
    {"Utqiagvik", 71, 17, "N", 156, 47, "W", -9},
    {"Grimsey", 66, 33, "N", 18, 1, "W", 0},
    {"65N40 24E10", 65, 40, "N", 24, 10, "E", 2},
    {"66S40 140E00", 66, 40, "S", 140, 0, "E", 10},
    {"67S36 62E52", 67, 36, "S", 62, 52, "E", 5},
    {"66S10 110E32", 66, 10, "S", 110, 32, "E", 8},
    {"New Delhi", 28, 36, "N", 77, 12, "E", 5.5},
    {"Quito", 0, 13, "S", 78, 31, "W", -5},
};

double jdOfLocalMidnight(const NamedPlace &s, const QDate &d)
{
    return double(d.toJulianDay()) - 0.5 - s.gmt / 24;
}

QDateTime localOf(const NamedPlace &s, double jdUt)
{
    const double local = jdUt + s.gmt / 24 + 0.5;
    const double day = std::floor(local);
    return QDateTime(QDate::fromJulianDay(qint64(day)), QTime(0, 0), Qt::UTC)
        .addMSecs(qint64(std::llround((local - day) * 86400000.0)));
}

// The library's crossings of one kind from `from` (UT) to `to`, in order.
std::vector<double> libraryCrossings(const NamedPlace &s, double from, double to, int which)
{
    SweEphemeris::ensurePath();
    double geo[3] = {s.lon(), s.lat(), 0};
    std::vector<double> found;
    double t = from;
    while (t < to) {
        double next = 0;
        char err[AS_MAXCH] = {};
        const int rc = swe_rise_trans(t, SE_SUN, nullptr, 0, which | SE_BIT_DISC_CENTER | SE_BIT_NO_REFRACTION,
                                      geo, 0, 0, &next, err);
        // The library answers -1 or -2 where the Sun neither rises nor sets.
        if (rc != 0 || next >= to || next <= t)
            break;
        found.push_back(next);
        t = next + 1.0 / 1440;
    }
    return found;
}

struct Expected {
    std::optional<double> rise, set, daytimeEnd;
};

// What the program must give for the date, from the library alone: the
// first sunrise of the date; its sunset, of two the one after the sunrise;
// and the first sunset after the sunrise.
Expected libraryTimes(const NamedPlace &s, const QDate &date)
{
    const double midnight = jdOfLocalMidnight(s, date);
    const double next = midnight + 1;
    Expected e;
    const auto rises = libraryCrossings(s, midnight, next, SE_CALC_RISE);
    const auto sets = libraryCrossings(s, midnight, next, SE_CALC_SET);
    if (!rises.empty())
        e.rise = rises.front();
    for (double t : sets) {
        if (!e.set || (e.rise && *e.set < *e.rise))
            e.set = t;
    }
    if (e.rise) {
        const auto after = libraryCrossings(s, *e.rise, *e.rise + 1, SE_CALC_SET);
        if (!after.empty())
            e.daytimeEnd = after.front();
    }
    return e;
}

std::unique_ptr<clsPlanets> chartAt(const NamedPlace &s, const QDate &d)
{
    return makeChart({d.day(), d.month(), d.year(), 12, 0, s.gmt}, s.latDeg, s.latMin, QString::fromLatin1(s.ns),
                     s.longDeg, s.longMin, QString::fromLatin1(s.ew));
}

// Within a minute of the library: the program gives whole minutes.
void expectNear(const char *what, const NamedPlace &s, const std::optional<double> &library,
                const std::optional<QDateTime> &program)
{
    if (!library) {
        EXPECT_FALSE(program) << what << " the library has none; the program gives "
                              << program->toString(Qt::ISODate).toStdString();
        return;
    }
    ASSERT_TRUE(program) << what << " missing; the library has " << localOf(s, *library).toString(Qt::ISODate).toStdString();
    const qint64 apart = std::llabs(program->msecsTo(localOf(s, *library)));
    EXPECT_LE(apart, 60000) << what << " " << program->toString(Qt::ISODate).toStdString() << " against the library's "
                            << localOf(s, *library).toString(Qt::ISODate).toStdString();
}

} // namespace

TEST(SunTimes, EveryFourthDayOfAYearAtEveryLatitudeMatchesTheLibrarysRiseAndSet)
{
    for (const NamedPlace &s : sites) {
        int risen = 0, missing = 0;
        for (QDate d(2025, 11, 1); d < QDate(2026, 11, 1); d = d.addDays(4)) {
            SCOPED_TRACE(std::string(s.name) + " " + d.toString(Qt::ISODate).toStdString());
            const Expected e = libraryTimes(s, d);
            auto chart = chartAt(s, d);
            const SunTimes t = SunTimesOfDate(*chart, d);
            expectNear("sunrise", s, e.rise, t.rise);
            expectNear("sunset", s, e.set, t.set);
            expectNear("end of the daytime", s, e.daytimeEnd, t.daytimeEnd);
            (t.rise ? risen : missing)++;
        }
        // Each place sees sunrises on most dates; only inside the polar
        // circles are there dates without.
        EXPECT_GT(risen, 40) << s.name;
    }
}

TEST(SunTimes, DatesAroundTheLongestAndShortestDaysByThePolarCircles)
{
    // Where the Sun only just rises or sets, and where it first or last
    // stays up or down; days around both solstices each year.
    const QDate starts[] = {QDate(2025, 12, 1), QDate(2026, 5, 10), QDate(2026, 7, 15), QDate(2027, 1, 5)};
    for (const NamedPlace &s : sites) {
        if (std::fabs(s.lat()) < 60)
            continue;
        for (const QDate &start : starts) {
            for (QDate d = start; d < start.addDays(24); d = d.addDays(1)) {
                SCOPED_TRACE(std::string(s.name) + " " + d.toString(Qt::ISODate).toStdString());
                const Expected e = libraryTimes(s, d);
                auto chart = chartAt(s, d);
                const SunTimes t = SunTimesOfDate(*chart, d);
                expectNear("sunrise", s, e.rise, t.rise);
                expectNear("sunset", s, e.set, t.set);
                expectNear("end of the daytime", s, e.daytimeEnd, t.daytimeEnd);
            }
        }
    }
}

TEST(SunTimes, PolarDayAndNightHaveNone)
{
    const struct {
        const NamedPlace &site;
        QDate date;
    } cases[] = {
        {sites[3], QDate(2026, 12, 21)}, // Tromso, polar night
        {sites[3], QDate(2026, 6, 21)},  // Tromso, midnight sun
        {sites[5], QDate(2026, 1, 1)},   // Utqiagvik, polar night
        {sites[8], QDate(2026, 12, 21)}, // 66°40′S in the southern summer: the Sun stays up
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.site.name) + " " + c.date.toString(Qt::ISODate).toStdString());
        auto chart = chartAt(c.site, c.date);
        const SunTimes t = SunTimesOfDate(*chart, c.date);
        EXPECT_FALSE(t.rise);
        EXPECT_FALSE(t.set);
        EXPECT_FALSE(t.daytimeEnd);
        bool reached = true;
        EXPECT_TRUE(GetSunRiseTime(*chart, 0, &reached).isEmpty());
        EXPECT_FALSE(reached);
    }
}

TEST(SunTimes, TheBookGivesWhatEachDateGivesAlone)
{
    // A book walking a place's dates keeps the Sun of each midnight for the
    // next date; what it gives must not depend on the order of the dates.
    const NamedPlace &s = sites[0];
    SunriseBook book;
    auto chart = chartAt(s, QDate(2026, 3, 1));
    book.bind(*chart);
    for (int k : {0, 1, 2, 30, 31, 29, -5, 100}) {
        const QDate d = QDate(2026, 3, 1).addDays(k);
        auto alone = chartAt(s, d);
        const SunTimes a = SunTimesOfDate(*alone, d);
        const SunTimes b = book.TimesOf(*chart, d);
        EXPECT_EQ(a.rise, b.rise) << k;
        EXPECT_EQ(a.set, b.set) << k;
        EXPECT_EQ(a.daytimeEnd, b.daytimeEnd) << k;
    }
}
TEST(SunTimes, ADateWithTwoSunsetsTakesTheOneThatEndsItsDaytime)
{
    // Rovaniemi about midsummer: the Sun sets just after midnight, rises
    // within the hour and sets again just before the next midnight.
    const NamedPlace &s = sites[0];
    const QDate d(2026, 6, 23);
    const double midnight = jdOfLocalMidnight(s, d);
    const auto sets = libraryCrossings(s, midnight, midnight + 1, SE_CALC_SET);
    ASSERT_EQ(sets.size(), 2u);
    auto chart = chartAt(s, d);
    const SunTimes t = SunTimesOfDate(*chart, d);
    ASSERT_TRUE(t.rise && t.set && t.daytimeEnd);
    expectNear("sunset", s, sets[1], t.set);
    EXPECT_EQ(t.set, t.daytimeEnd);
    EXPECT_LT(*t.rise, *t.set);
    EXPECT_EQ(SunsetOfDate(*chart, d), t.set);
}

TEST(SunTimes, ADaytimeThatRunsPastMidnightEndsOnTheNextDate)
{
    // Grimsey in June: the Sun sets after midnight and rises about two.
    const NamedPlace &s = sites[6];
    const QDate d(2026, 6, 10);
    auto chart = chartAt(s, d);
    const SunTimes t = SunTimesOfDate(*chart, d);
    ASSERT_TRUE(t.rise && t.set && t.daytimeEnd);
    EXPECT_LT(*t.set, *t.rise);
    EXPECT_EQ(t.daytimeEnd->date(), d.addDays(1));
    const Expected e = libraryTimes(s, d);
    expectNear("end of the daytime", s, e.daytimeEnd, t.daytimeEnd);
    // The chart's own day length runs from that sunrise to that sunset.
    EXPECT_NEAR(chart->DayDuration() * 60, double(t.rise->secsTo(*t.daytimeEnd)) / 60, 0.01);
}
