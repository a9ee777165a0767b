// Sunrise and sunset at every latitude, against the Swiss Ephemeris' own
// rise and set of the Sun's centre without refraction.
#include "calc/SunRise.h"
#include "calc/VedicDay.h"
#include "calc/clsPlanets.h"
#include "calc/EphemerisFixtures.h"
#include "calc/LibrarySunTimes.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace EphemerisFixtures;
using LibrarySunTimes::jdOfLocalMidnight;
using LibrarySunTimes::libraryCrossings;
using LibrarySunTimes::localOf;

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

// What the program must give for the date, from the library alone: every
// crossing of the date, and the first sunset after the date's first sunrise.
struct Expected {
    std::vector<LibrarySunTimes::Crossing> crossings;
    std::optional<double> daytimeEnd;
};

Expected libraryTimes(const NamedPlace &s, const QDate &date)
{
    Expected e;
    e.crossings = LibrarySunTimes::crossingsOfDate(s, date);
    for (const auto &c : e.crossings) {
        if (!c.rising)
            continue;
        const auto after = libraryCrossings(s, c.jd, c.jd + 1, SE_CALC_SET);
        if (!after.empty())
            e.daytimeEnd = after.front();
        break;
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

// The program's crossings of the date are the library's, each within a
// minute and of the same kind.
void expectCrossings(const NamedPlace &s, const Expected &e, const SunTimes &t)
{
    ASSERT_EQ(size_t(t.crossingCount), e.crossings.size());
    for (size_t i = 0; i < e.crossings.size(); ++i) {
        EXPECT_EQ(t.crossings[i].rising, e.crossings[i].rising) << i;
        expectNear(e.crossings[i].rising ? "sunrise" : "sunset", s, e.crossings[i].jd, t.crossings[i].moment);
    }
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
            expectCrossings(s, e, t);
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
                expectCrossings(s, e, t);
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
        bool up;
    } cases[] = {
        {sites[3], QDate(2026, 12, 21), false}, // Tromso, polar night
        {sites[3], QDate(2026, 6, 21), true},   // Tromso, midnight sun
        {sites[5], QDate(2026, 1, 1), false},   // Utqiagvik, polar night
        {sites[8], QDate(2026, 12, 21), true},  // 66°40′S in the southern summer: the Sun stays up
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.site.name) + " " + c.date.toString(Qt::ISODate).toStdString());
        auto chart = chartAt(c.site, c.date);
        const SunTimes t = SunTimesOfDate(*chart, c.date);
        EXPECT_FALSE(t.rise);
        EXPECT_FALSE(t.set);
        EXPECT_FALSE(t.daytimeEnd);
        EXPECT_EQ(t.crossingCount, 0);
        EXPECT_EQ(t.upAtStart, c.up);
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
        ASSERT_EQ(a.crossingCount, b.crossingCount) << k;
        for (int i = 0; i < a.crossingCount; ++i)
            EXPECT_EQ(a.crossings[size_t(i)].moment, b.crossings[size_t(i)].moment) << k;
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
