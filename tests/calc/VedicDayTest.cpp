// The day of the rules far north and south, against the day worked out from
// the Swiss Ephemeris' own rises and sets alone: dates on which the Sun
// rises twice, dates without a sunrise inside a daytime that began before
// midnight, and the first sunrise after a polar night and the last sunset
// before one, at places with clocks behind and ahead of the Sun.
#include "calc/CalcErrors.h"
#include "calc/EphemerisFixtures.h"
#include "calc/LibrarySunTimes.h"
#include "calc/SunRise.h"
#include "calc/VedicDay.h"
#include "calc/clsPlanets.h"
#include "records/clsPerson.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace EphemerisFixtures;
using namespace LibrarySunTimes;

namespace {

const NamedPlace Kiruna{"Kiruna", 67, 51, "N", 20, 14, "E", 1};
const NamedPlace Kirkenes{"Kirkenes", 69, 43, "N", 30, 3, "E", 1};
const NamedPlace Vorkuta{"Vorkuta", 67, 30, "N", 64, 5, "E", 3};
const NamedPlace NaryanMar{"Nar'yan-Mar", 67, 38, "N", 53, 0, "E", 3};
const NamedPlace Longyearbyen{"Longyearbyen", 78, 13, "N", 15, 38, "E", 1};
// Clocks ahead of the Sun: its lowest comes after midnight.
const NamedPlace Norilsk{"Norilsk", 69, 21, "N", 88, 12, "E", 7};
const NamedPlace Utqiagvik{"Utqiagvik", 71, 17, "N", 156, 47, "W", -9};
// The southern polar circle: a clock a little behind the Sun, and two ahead.
const NamedPlace Circle93E{"66S34 93E01", 66, 34, "S", 93, 1, "E", 6};
const NamedPlace South140E{"66S40 140E00", 66, 40, "S", 140, 0, "E", 10};
const NamedPlace South62E{"67S36 62E52", 67, 36, "S", 62, 52, "E", 5};

std::unique_ptr<clsPlanets> chartAt(const NamedPlace &s, const QDateTime &local)
{
    return makeChart({local.date().day(), local.date().month(), local.date().year(), local.time().hour(),
                      local.time().minute(), s.gmt},
                     s.latDeg, s.latMin, QString::fromLatin1(s.ns), s.longDeg, s.longMin, QString::fromLatin1(s.ew));
}

std::string text(const QDateTime &t) { return t.toString(Qt::ISODate).toStdString(); }

// The program's day of a moment is the library's: polar day, polar night,
// the night after a polar day, or the daytime of the latest sunrise with its
// sunset and weekday.
void expectDay(const VedicDay &day, const Day &expected, const QDateTime &moment)
{
    if (expected.polar) {
        EXPECT_EQ(day.polar, expected.sunUp ? VedicDay::Polar::Day : VedicDay::Polar::Night);
        EXPECT_FALSE(day.sunrise);
        EXPECT_EQ(day.weekday, CivilWeekday(moment.date()));
        EXPECT_FALSE(day.hoursSinceSunrise(moment));
        return;
    }
    if (expected.afterPolarDay) {
        EXPECT_EQ(day.polar, VedicDay::Polar::NightAfterDay);
        EXPECT_FALSE(day.sunrise);
        EXPECT_EQ(day.weekday, CivilWeekday(moment.date()));
        EXPECT_FALSE(day.hoursSinceSunrise(moment));
        EXPECT_FALSE(day.daytimeHours());
        return;
    }
    EXPECT_EQ(day.polar, VedicDay::Polar::No);
    ASSERT_TRUE(day.sunrise && day.sunset);
    EXPECT_LE(std::llabs(day.sunrise->secsTo(expected.rise)), 60) << text(*day.sunrise) << " " << text(expected.rise);
    EXPECT_LE(std::llabs(day.sunset->secsTo(expected.set)), 60) << text(*day.sunset) << " " << text(expected.set);
    EXPECT_EQ(day.weekday, expected.weekday);
    EXPECT_EQ(day.beforeSunrise, expected.rise.date() < moment.date());
    const std::optional<double> since = day.hoursSinceSunrise(moment);
    ASSERT_TRUE(since);
    EXPECT_NEAR(*since, double(expected.rise.secsTo(moment)) / 3600, 1.0 / 60);
}

void expectDayOfLibrary(const NamedPlace &s, const QDateTime &moment, Days &library, SunriseBook *book)
{
    const std::optional<Day> expected = library.dayOf(moment);
    if (!expected || expected->nearEdge)
        return;
    SCOPED_TRACE(std::string(s.name) + " " + text(moment));
    auto chart = chartAt(s, moment);
    expectDay(VedicDayOf(*chart, book), *expected, moment);
}

// Dates of one place, the first to the last.
struct Span {
    const NamedPlace &place;
    QDate from, to;
};

// The dates of one place on which the day is unusual, found from the
// library alone.
struct Unusual {
    std::set<QDate> twoRises, afterTwoRises, noRiseInsideADaytime, firstRiseAfterPolarNight, lastSetBeforePolarNight,
        lastRiseBeforePolarDay, firstSetAfterPolarDay;
};

Unusual scan(const NamedPlace &s, Days &library, const QDate &from, const QDate &to)
{
    Unusual u;
    // Each crossing with the stretch before and after it.
    std::vector<Crossing> all;
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        const auto &c = library.of(d);
        all.insert(all.end(), c.begin(), c.end());
        int rises = 0;
        for (const Crossing &x : c)
            rises += x.rising;
        if (rises == 2) {
            u.twoRises.insert(d);
            u.afterTwoRises.insert(d.addDays(1));
        }
    }
    // Before the first crossing and after the last, the Sun has not crossed
    // since the span began or until it ends.
    for (size_t i = 0; i < all.size(); ++i) {
        const Crossing &c = all[i];
        const double before = i > 0 ? all[i - 1].jd : jdOfLocalMidnight(s, from);
        const double after = i + 1 < all.size() ? all[i + 1].jd : jdOfLocalMidnight(s, to.addDays(1));
        const QDate date = localOf(s, c.jd).date();
        if (c.rising && c.jd - before >= 1)
            u.firstRiseAfterPolarNight.insert(date);
        if (!c.rising && after - c.jd >= 1)
            u.lastSetBeforePolarNight.insert(date);
        if (c.rising && after - c.jd >= 1)
            u.lastRiseBeforePolarDay.insert(date);
        if (!c.rising && c.jd - before >= 1)
            u.firstSetAfterPolarDay.insert(date);
        // A daytime from before midnight over a whole date without a
        // sunrise of its own.
        if (c.rising && i + 1 < all.size() && after - c.jd < 1) {
            const QDate setDate = localOf(s, after).date();
            for (QDate d = date.addDays(1); d <= setDate; d = d.addDays(1)) {
                bool rises = false;
                for (const Crossing &x : library.of(d))
                    rises = rises || x.rising;
                if (!rises)
                    u.noRiseInsideADaytime.insert(d);
            }
        }
    }
    return u;
}

} // namespace

// The dates the far north and south showed wrong, each with the weekday of
// the almanac's day and the sunrise it is counted from.
TEST(VedicDay, TheDayOfAMomentIsOpenedByTheLatestSunriseAtOrBeforeIt)
{
    const struct {
        const NamedPlace &place;
        QDateTime moment;
        int weekday; // 1 Sunday .. 7 Saturday
        QDate sunriseDate;
    } cases[] = {
        // The Sun rose shortly before midnight on Friday 10 July and sets
        // again late on the 11th, which holds no sunrise.
        {Kiruna, QDateTime(QDate(2026, 7, 11), QTime(12, 0), Qt::UTC), 6, QDate(2026, 7, 10)},
        {Kirkenes, QDateTime(QDate(2026, 7, 24), QTime(10, 0), Qt::UTC), 5, QDate(2026, 7, 23)},
        {Vorkuta, QDateTime(QDate(2026, 7, 15), QTime(12, 0), Qt::UTC), 3, QDate(2026, 7, 14)},
        // 18 December holds two sunrises; the 19th counts from the second.
        {Circle93E, QDateTime(QDate(2026, 12, 19), QTime(11, 30), Qt::UTC), 6, QDate(2026, 12, 18)},
        // The Sun sets at 00:34 and rises at 01:33 on 23 May: the night
        // between still belongs to Friday's daytime, which began at 01:48
        // on the 22nd.
        {Norilsk, QDateTime(QDate(2026, 5, 23), QTime(0, 10), Qt::UTC), 6, QDate(2026, 5, 22)},
        {Norilsk, QDateTime(QDate(2026, 5, 23), QTime(1, 0), Qt::UTC), 6, QDate(2026, 5, 22)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.place.name) + " " + text(c.moment));
        Days library(c.place);
        const std::optional<Day> expected = library.dayOf(c.moment);
        ASSERT_TRUE(expected && !expected->polar && !expected->nearEdge);
        ASSERT_EQ(expected->weekday, c.weekday);
        ASSERT_EQ(expected->rise.date(), c.sunriseDate);
        auto chart = chartAt(c.place, c.moment);
        const VedicDay day = VedicDayOf(*chart);
        EXPECT_EQ(day.weekday, c.weekday);
        ASSERT_TRUE(day.sunrise);
        EXPECT_LE(std::llabs(day.sunrise->secsTo(expected->rise)), 60) << text(*day.sunrise);
        EXPECT_LT(*day.hoursSinceSunrise(c.moment), 24);
        expectDayOfLibrary(c.place, c.moment, library, nullptr);
    }
}

// Where each sunrise comes a minute or more later than a day after the one
// before (autumn in the north; in the south the weeks after the polar day
// and before the polar night), the minutes from a day after the last sunrise
// to the next still belong to the day the last sunrise opened: its weekday,
// its sunrise, hours since it past 24. Only the night after a daytime of a
// day or more keeps the civil weekday. Every such morning of a few days at
// a middle and two high latitudes, the last whole minute before the
// library's sunrise, and two such minutes named with their weekdays.
TEST(VedicDay, BeforeALateSunriseTheMomentKeepsTheDayOfTheSunriseBefore)
{
    const NamedPlace London{"London", 51, 30, "N", 0, 7, "W", 0};
    const NamedPlace Tromso{"Tromso", 69, 39, "N", 18, 57, "E", 1};
    const NamedPlace Rothera{"Rothera", 67, 34, "S", 68, 8, "W", -3};
    const struct {
        const NamedPlace &place;
        QDate from, to;
        int mornings; // at least
    } spans[] = {
        {London, QDate(2026, 9, 27), QDate(2026, 10, 6), 3},
        {Tromso, QDate(2026, 11, 13), QDate(2026, 11, 18), 5},
        {Rothera, QDate(2027, 1, 8), QDate(2027, 1, 12), 4},
        {Rothera, QDate(2027, 5, 27), QDate(2027, 5, 31), 4},
    };
    for (const auto &span : spans) {
        SCOPED_TRACE(span.place.name);
        Days library(span.place);
        auto chart = chartAt(span.place, QDateTime(span.from, QTime(12, 0), Qt::UTC));
        SunriseBook book;
        std::vector<double> rises;
        for (QDate d = span.from.addDays(-1); d <= span.to; d = d.addDays(1)) {
            for (const Crossing &c : library.of(d)) {
                if (c.rising)
                    rises.push_back(c.jd);
            }
        }
        int mornings = 0;
        for (size_t i = 1; i < rises.size(); ++i) {
            // Far enough from both sunrises that a minute's rounding of
            // either cannot move the moment across it.
            const QDateTime near = localOf(span.place, rises[i] - 40.0 / 86400);
            const QDateTime m(near.date(), QTime(near.time().hour(), near.time().minute()), Qt::UTC);
            if (jdOfLocal(span.place, m) - rises[i - 1] < 1 + 30.0 / 86400)
                continue;
            ++mornings;
            SCOPED_TRACE(text(m));
            const std::optional<Day> expected = library.dayOf(m);
            ASSERT_TRUE(expected && !expected->polar && !expected->afterPolarDay);
            chart->clsPerson().SetBirthDate(m);
            const VedicDay day = VedicDayOf(*chart, &book);
            expectDay(day, *expected, m);
            EXPECT_GT(day.hoursSinceSunrise(m).value_or(0), 24);
        }
        EXPECT_GE(mornings, span.mornings);
    }

    // London on Friday 2 October 2026 at 06:07, between Thursday's sunrise
    // and Friday's, which comes two minutes later than a day after it; and
    // Tromso at 10:00 on Tuesday 17 November, three minutes before its
    // sunrise: still Thursday's and Monday's days.
    const struct {
        const NamedPlace &place;
        QDateTime moment;
        int weekday;
        QDate sunriseDate;
    } moments[] = {
        {London, QDateTime(QDate(2026, 10, 2), QTime(6, 7), Qt::UTC), 5, QDate(2026, 10, 1)},
        {Tromso, QDateTime(QDate(2026, 11, 17), QTime(10, 0), Qt::UTC), 2, QDate(2026, 11, 16)},
    };
    for (const auto &c : moments) {
        SCOPED_TRACE(std::string(c.place.name) + " " + text(c.moment));
        Days library(c.place);
        const std::optional<Day> expected = library.dayOf(c.moment);
        ASSERT_TRUE(expected && !expected->polar && !expected->afterPolarDay);
        ASSERT_EQ(expected->rise.date(), c.sunriseDate);
        ASSERT_GT(expected->rise.secsTo(c.moment), 24 * 3600);
        auto chart = chartAt(c.place, c.moment);
        const VedicDay day = VedicDayOf(*chart);
        EXPECT_EQ(day.weekday, c.weekday);
        expectDay(day, *expected, c.moment);
    }
}

// A sunrise after which the Sun stays up for weeks opens no day: the
// moments after it are in a polar day, with the civil weekday.
TEST(VedicDay, AfterTheLastSunriseBeforeAPolarDayTheDayIsPolar)
{
    const QDateTime noon(QDate(2026, 5, 23), QTime(12, 0), Qt::UTC);
    Days library(Norilsk);
    const std::optional<Day> expected = library.dayOf(noon);
    ASSERT_TRUE(expected && expected->polar && expected->sunUp);
    auto chart = chartAt(Norilsk, noon);
    const VedicDay day = VedicDayOf(*chart);
    EXPECT_EQ(day.polar, VedicDay::Polar::Day);
    EXPECT_EQ(day.weekday, 7);
    EXPECT_FALSE(day.sunrise);
    EXPECT_FALSE(day.daytimeHours());
}

// Vorkuta on 27 and 28 May 2026: the 27th holds two sunrises, and the hours
// since sunrise of every moment of the 28th are those of a day, counted
// from the second.
TEST(VedicDay, AfterADateWithTwoSunrisesTheHoursCountFromTheSecond)
{
    Days library(Vorkuta);
    int rises = 0;
    for (const Crossing &c : library.of(QDate(2026, 5, 27)))
        rises += c.rising;
    ASSERT_EQ(rises, 2);
    SunriseBook book;
    for (QDateTime m(QDate(2026, 5, 27), QTime(0, 4), Qt::UTC); m < QDateTime(QDate(2026, 5, 29), QTime(0, 0), Qt::UTC);
         m = m.addSecs(23 * 60)) {
        auto chart = chartAt(Vorkuta, m);
        const VedicDay day = VedicDayOf(*chart, &book);
        const std::optional<double> since = day.hoursSinceSunrise(m);
        ASSERT_TRUE(since) << text(m);
        EXPECT_GE(*since, 0) << text(m);
        EXPECT_LT(*since, 24) << text(m);
        expectDayOfLibrary(Vorkuta, m, library, &book);
    }
}

// Every moment, every 13 minutes, of the unusual dates of each place, found
// by scanning the library's rises and sets, and of the dates after them.
TEST(VedicDay, EveryMomentOfTheUnusualDatesFollowsTheLibrary)
{
    const Span spans[] = {
        {Kiruna, QDate(2026, 5, 20), QDate(2026, 7, 25)},
        {Kirkenes, QDate(2026, 5, 5), QDate(2026, 5, 25)},
        {Kirkenes, QDate(2026, 7, 15), QDate(2026, 8, 5)},
        {Vorkuta, QDate(2026, 5, 20), QDate(2026, 7, 20)},
        {NaryanMar, QDate(2026, 5, 20), QDate(2026, 7, 25)},
        {Longyearbyen, QDate(2026, 8, 15), QDate(2026, 8, 31)},
        {Longyearbyen, QDate(2026, 10, 18), QDate(2026, 10, 31)},
        {Norilsk, QDate(2026, 5, 15), QDate(2026, 5, 31)},
        {Norilsk, QDate(2026, 7, 15), QDate(2026, 7, 31)},
        {Utqiagvik, QDate(2026, 11, 12), QDate(2026, 11, 24)},
        {Utqiagvik, QDate(2027, 1, 17), QDate(2027, 1, 27)},
        {Circle93E, QDate(2026, 12, 8), QDate(2026, 12, 31)},
        {South140E, QDate(2026, 11, 25), QDate(2026, 12, 10)},
        {South62E, QDate(2026, 5, 25), QDate(2026, 6, 10)},
        {South62E, QDate(2026, 7, 1), QDate(2026, 7, 20)},
    };
    Unusual seen;
    std::set<std::string> seenNorth, seenSouth;
    for (const auto &span : spans) {
        Days library(span.place);
        const Unusual u = scan(span.place, library, span.from, span.to);
        std::set<QDate> dates;
        const std::pair<const std::set<QDate> *, const char *> kinds[] = {
            {&u.twoRises, "two sunrises"},
            {&u.afterTwoRises, "after two sunrises"},
            {&u.noRiseInsideADaytime, "no sunrise inside a daytime"},
            {&u.firstRiseAfterPolarNight, "first sunrise after a polar night"},
            {&u.lastSetBeforePolarNight, "last sunset before a polar night"},
            {&u.lastRiseBeforePolarDay, "last sunrise before a polar day"},
            {&u.firstSetAfterPolarDay, "first sunset after a polar day"},
        };
        for (const auto &[set, kind] : kinds) {
            dates.insert(set->begin(), set->end());
            if (!set->empty())
                (span.place.lat() > 0 ? seenNorth : seenSouth).insert(kind);
        }
        SunriseBook book;
        for (const QDate &d : dates) {
            for (QDateTime m(d, QTime(0, 5), Qt::UTC); m.date() == d; m = m.addSecs(13 * 60))
                expectDayOfLibrary(span.place, m, library, &book);
        }
    }
    // What the scan must have found, so that the dates above are the ones
    // this test is about.
    for (const char *kind : {"two sunrises", "after two sunrises", "no sunrise inside a daytime",
                             "first sunrise after a polar night", "last sunset before a polar night",
                             "last sunrise before a polar day", "first sunset after a polar day"})
        EXPECT_TRUE(seenNorth.count(kind)) << "north: " << kind;
    for (const char *kind : {"two sunrises", "first sunrise after a polar night", "last sunset before a polar night",
                             "last sunrise before a polar day", "first sunset after a polar day"})
        EXPECT_TRUE(seenSouth.count(kind)) << "south: " << kind;
}

// Just short of the polar circles the nights of midsummer last an hour or
// two and straddle midnight where the clock runs behind the Sun: every
// moment still follows the library.
TEST(VedicDay, JustShortOfThePolarCirclesEveryMomentOfMidsummerFollowsTheLibrary)
{
    const NamedPlace north{"65N59 25E00", 65, 59, "N", 25, 0, "E", 1};
    const NamedPlace south{"65S59 100E00", 65, 59, "S", 100, 0, "E", 7};
    const NamedPlace ahead{"65N50 40E00", 65, 50, "N", 40, 0, "E", 3};
    const Span spans[] = {
        {north, QDate(2026, 6, 17), QDate(2026, 6, 24)},
        {south, QDate(2026, 12, 18), QDate(2026, 12, 25)},
        {ahead, QDate(2026, 6, 17), QDate(2026, 6, 21)},
    };
    for (const Span &span : spans) {
        Days library(span.place);
        SunriseBook book;
        for (QDateTime m(span.from, QTime(0, 5), Qt::UTC); m.date() <= span.to; m = m.addSecs(13 * 60))
            expectDayOfLibrary(span.place, m, library, &book);
    }
}

// The first sunrise after a polar night: the moments before it, that night's
// last hours, have no day to count from, whatever weekday came before.
TEST(VedicDay, BeforeTheFirstSunriseAfterAPolarNightThereIsNoDay)
{
    Days library(Utqiagvik);
    const Unusual u = scan(Utqiagvik, library, QDate(2027, 1, 17), QDate(2027, 1, 27));
    ASSERT_FALSE(u.firstRiseAfterPolarNight.empty());
    const QDate date = *u.firstRiseAfterPolarNight.begin();
    QDateTime rise;
    for (const Crossing &c : library.of(date)) {
        if (c.rising) {
            rise = localOf(Utqiagvik, c.jd);
            break;
        }
    }
    ASSERT_TRUE(rise.isValid());
    const QDateTime before = rise.addSecs(-10 * 60), after = rise.addSecs(10 * 60);
    auto dark = chartAt(Utqiagvik, QDateTime(before.date(), QTime(before.time().hour(), before.time().minute()), Qt::UTC));
    const VedicDay night = VedicDayOf(*dark);
    EXPECT_EQ(night.polar, VedicDay::Polar::Night);
    EXPECT_EQ(night.weekday, CivilWeekday(date));
    EXPECT_FALSE(night.sunrise);
    auto light = chartAt(Utqiagvik, QDateTime(after.date(), QTime(after.time().hour(), after.time().minute()), Qt::UTC));
    const VedicDay day = VedicDayOf(*light);
    EXPECT_EQ(day.polar, VedicDay::Polar::No);
    ASSERT_TRUE(day.sunrise);
    EXPECT_LE(std::llabs(day.sunrise->secsTo(rise)), 60);
}

// The first night after a polar day lasts minutes where the polar day ends
// and grows from there. From 66 to 75 degrees north and south, with clocks
// that put the Sun's lowest before, at and after midnight, in three years:
// the first night after each polar day (the library's too), minute by minute
// from before its sunset to after its sunrise. The day of the rules never
// goes back to an earlier date, its weekday is that date's, and the night
// itself, whose latest sunrise opened the polar day weeks before, takes the
// civil weekday; the next night, after a daytime shorter than a day, is an
// ordinary one.
TEST(VedicDay, TheWeekdayNeverRunsBackInTheFirstNightAfterAPolarDay)
{
    const NamedPlace north[] = {
        {"66N45 100E", 66, 45, "N", 100, 0, "E", 6}, {"67N30 20E", 67, 30, "N", 20, 0, "E", 1},
        {"68N07 0E", 68, 7, "N", 0, 0, "E", 0},      {"69N00 88E", 69, 0, "N", 88, 0, "E", 7},
        {"70N00 156W", 70, 0, "N", 156, 47, "W", -9}, {"71N00 30E", 71, 0, "N", 30, 0, "E", 3},
        {"72N00 38E", 72, 0, "N", 38, 0, "E", 2},    {"73N00 56E", 73, 0, "N", 56, 0, "E", 4},
        {"74N00 129E", 74, 0, "N", 129, 0, "E", 9},  {"75N00 15E", 75, 0, "N", 15, 0, "E", 1},
    };
    const NamedPlace south[] = {
        {"66S45 93E", 66, 45, "S", 93, 0, "E", 6},   {"67S22 0E", 67, 22, "S", 0, 0, "E", 0},
        {"68S00 78E", 68, 0, "S", 78, 0, "E", 7},    {"69S00 39E", 69, 0, "S", 39, 0, "E", 3},
        {"70S00 12E", 70, 0, "S", 12, 0, "E", 1},    {"71S00 170E", 71, 0, "S", 170, 0, "E", 12},
        {"72S00 2W", 72, 0, "S", 2, 0, "W", 0},      {"73S00 60W", 73, 0, "S", 60, 0, "W", -3},
        {"74S00 164E", 74, 0, "S", 164, 0, "E", 12}, {"75S00 100E", 75, 0, "S", 100, 0, "E", 6},
    };
    std::vector<std::pair<const NamedPlace *, QDate>> summers;
    for (const int year : {2026, 2027, 2028}) {
        for (const NamedPlace &p : north)
            summers.push_back({&p, QDate(year, 6, 21)});
        for (const NamedPlace &p : south)
            summers.push_back({&p, QDate(year, 12, 21)});
    }
    // Nights whose dark lies across civil midnight, before it or after it,
    // so that the scan meets the weekday's every turn.
    int across = 0, before = 0, after = 0;
    int lateMinutes = 0;
    for (const auto &[place, solstice] : summers) {
        const NamedPlace &s = *place;
        SCOPED_TRACE(std::string(s.name) + " " + solstice.toString(Qt::ISODate).toStdString());
        auto chart = chartAt(s, QDateTime(solstice, QTime(12, 0), Qt::UTC));
        SunriseBook book;
        book.bind(*chart);
        const auto crosses = [&](const QDate &d) { return book.TimesOf(*chart, d).crossingCount > 0; };
        // The polar day holds the solstice and has ended eleven weeks
        // later: the first date with a crossing lies between, found by
        // halving.
        QDate lo = solstice, hi = solstice.addDays(75);
        ASSERT_FALSE(crosses(lo));
        ASSERT_TRUE(crosses(hi));
        while (lo.daysTo(hi) > 1) {
            const QDate mid = lo.addDays(lo.daysTo(hi) / 2);
            (crosses(mid) ? hi : lo) = mid;
        }
        const QDate first = hi;
        // The library's first crossing after the polar day is on that date.
        Days library(s);
        ASSERT_TRUE(library.of(first.addDays(-1)).empty());
        ASSERT_FALSE(library.of(first).empty());
        const SunTimes times = book.TimesOf(*chart, first);
        const SunCrossing set = times.crossings[0];
        ASSERT_FALSE(set.rising);
        EXPECT_LE(std::llabs(set.moment.secsTo(localOf(s, library.of(first).front().jd))), 60);
        const QDateTime rise = times.crossingCount > 1 ? times.crossings[1].moment
                                                       : book.TimesOf(*chart, first.addDays(1)).crossings[0].moment;
        ASSERT_LT(set.moment, rise);
        (set.moment.date() < rise.date() ? across : rise.time().hour() < 12 ? after : before) += 1;

        QDate dayBefore;
        for (QDateTime m = set.moment.addSecs(-20 * 60); m <= rise.addSecs(20 * 60); m = m.addSecs(60)) {
            chart->clsPerson().SetBirthDate(m);
            const VedicDay day = VedicDayOf(*chart, &book);
            const QDate dayDate = day.sunrise ? day.sunrise->date() : m.date();
            ASSERT_GE(dayDate, dayBefore) << text(m) << ": the day of " << dayDate.toString(Qt::ISODate).toStdString()
                                          << " after that of " << dayBefore.toString(Qt::ISODate).toStdString();
            ASSERT_EQ(day.weekday, CivilWeekday(dayDate)) << text(m);
            if (m > set.moment && m < rise) {
                ASSERT_EQ(day.polar, VedicDay::Polar::NightAfterDay) << text(m);
                ASSERT_FALSE(day.hoursSinceSunrise(m)) << text(m);
            }
            dayBefore = dayDate;
        }

        // The next night follows a daytime shorter than a day: up to the
        // next sunrise it belongs to the day that daytime's sunrise opened,
        // however long after that sunrise the next one comes. Its last
        // minutes, by the library's rises and sets.
        std::vector<Crossing> next;
        for (QDate d = rise.date(); d <= rise.date().addDays(2); d = d.addDays(1)) {
            for (const Crossing &c : library.of(d)) {
                if (localOf(s, c.jd) > rise.addSecs(60))
                    next.push_back(c);
            }
        }
        ASSERT_GE(next.size(), 2u);
        ASSERT_FALSE(next[0].rising);
        ASSERT_TRUE(next[1].rising);
        const QDateTime set2 = localOf(s, next[0].jd), rise2 = localOf(s, next[1].jd);
        for (QDateTime m = std::max(set2, rise2.addSecs(-20 * 60)); m < rise2; m = m.addSecs(60)) {
            const QDateTime at(m.date(), QTime(m.time().hour(), m.time().minute()), Qt::UTC);
            const std::optional<Day> expected = library.dayOf(at);
            ASSERT_TRUE(expected);
            if (expected->nearEdge)
                continue;
            ASSERT_FALSE(expected->polar || expected->afterPolarDay) << text(at);
            SCOPED_TRACE(text(at));
            chart->clsPerson().SetBirthDate(at);
            expectDay(VedicDayOf(*chart, &book), *expected, at);
            lateMinutes += expected->rise.secsTo(at) > 24 * 3600;
        }
    }
    EXPECT_GT(across, 0);
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
    // Minutes more than a day after the sunrise that opened their day.
    EXPECT_GT(lateMinutes, 0);
}

// Just inside the polar circles the Sun can stay up through a single night
// of midsummer: it rises minutes after one midnight and sets minutes before
// the midnight after the next, a daytime of nearly two days, and the short
// night after it is the night after a polar day. Every whole minute of that
// night takes the civil weekday, never the weekday of the sunrise two dates
// before it, on either side of midnight; the daytime before it is a polar
// day. The rises and sets are the library's.
TEST(VedicDay, TheNightAfterADaytimeOfBetweenOneAndTwoDaysTakesTheCivilWeekday)
{
    const NamedPlace saltfjellet{"66N34 15E18 (Saltfjellet)", 66, 34, "N", 15, 18, "E", 1};
    const NamedPlace wilkesLand{"66S34 119E25", 66, 34, "S", 119, 25, "E", 8};
    const struct {
        const NamedPlace &place;
        QDate riseDate;
    } cases[] = {
        {saltfjellet, QDate(2028, 6, 20)},
        {wilkesLand, QDate(2020, 12, 21)},
    };
    for (const auto &c : cases) {
        const NamedPlace &s = c.place;
        SCOPED_TRACE(std::string(s.name) + " " + c.riseDate.toString(Qt::ISODate).toStdString());
        // The library's sunrise last on that date, the sunset that ends its
        // daytime alone on the date after, and the sunrise that ends the
        // night first on the date after that.
        Days library(s);
        const auto &ofRise = library.of(c.riseDate);
        const auto &ofSet = library.of(c.riseDate.addDays(1));
        const auto &ofNextRise = library.of(c.riseDate.addDays(2));
        ASSERT_FALSE(ofRise.empty() || ofNextRise.empty());
        ASSERT_EQ(ofSet.size(), 1u);
        ASSERT_TRUE(ofRise.back().rising);
        ASSERT_FALSE(ofSet.front().rising);
        ASSERT_TRUE(ofNextRise.front().rising);
        const double daytime = ofSet.front().jd - ofRise.back().jd;
        ASSERT_GT(daytime, 1);
        ASSERT_LT(daytime, 2);
        const QDateTime rise = localOf(s, ofRise.back().jd), set = localOf(s, ofSet.front().jd),
                        nextRise = localOf(s, ofNextRise.front().jd);

        // The program finds the same sunrise and sunset, on the same dates.
        auto chart = chartAt(s, QDateTime(c.riseDate, QTime(12, 0), Qt::UTC));
        SunriseBook book;
        const auto crossingOf = [&](const QDate &date, bool rising) -> std::optional<QDateTime> {
            const SunTimes times = book.TimesOf(*chart, date);
            for (int i = 0; i < times.crossingCount; ++i)
                if (times.crossings[size_t(i)].rising == rising)
                    return times.crossings[size_t(i)].moment;
            return std::nullopt;
        };
        const std::optional<QDateTime> programRise = crossingOf(c.riseDate, true);
        const std::optional<QDateTime> programSet = crossingOf(set.date(), false);
        ASSERT_TRUE(programRise && programSet);
        EXPECT_LE(std::llabs(programRise->secsTo(rise)), 60) << text(*programRise) << " " << text(rise);
        EXPECT_LE(std::llabs(programSet->secsTo(set)), 60) << text(*programSet) << " " << text(set);

        // The daytime itself, the Sun up for more than a day around it, is
        // a polar day.
        for (const QDateTime &m : {rise.addSecs(10 * 60), QDateTime(set.date(), QTime(12, 0), Qt::UTC),
                                   set.addSecs(-10 * 60)}) {
            const QDateTime at(m.date(), QTime(m.time().hour(), m.time().minute()), Qt::UTC);
            SCOPED_TRACE(text(at));
            const std::optional<Day> expected = library.dayOf(at);
            ASSERT_TRUE(expected && expected->polar && expected->sunUp);
            chart->clsPerson().SetBirthDate(at);
            expectDay(VedicDayOf(*chart, &book), *expected, at);
        }

        // Every whole minute of the night two minutes clear of its ends.
        int minutes = 0;
        std::set<QDate> dates;
        for (QDateTime m(set.date(), QTime(set.time().hour(), set.time().minute()), Qt::UTC);
             m < nextRise.addSecs(-120); m = m.addSecs(60)) {
            if (m < set.addSecs(120))
                continue;
            SCOPED_TRACE(text(m));
            const std::optional<Day> expected = library.dayOf(m);
            ASSERT_TRUE(expected && expected->afterPolarDay && !expected->nearEdge);
            EXPECT_EQ(expected->weekday, CivilWeekday(m.date()));
            chart->clsPerson().SetBirthDate(m);
            const VedicDay day = VedicDayOf(*chart, &book);
            EXPECT_EQ(day.polar, VedicDay::Polar::NightAfterDay);
            EXPECT_EQ(day.weekday, CivilWeekday(m.date()));
            EXPECT_NE(day.weekday, CivilWeekday(c.riseDate));
            EXPECT_FALSE(day.sunrise);
            ++minutes;
            dates.insert(m.date());
        }
        EXPECT_GE(minutes, 3);
        // Before midnight and after it.
        EXPECT_EQ(dates.size(), 2u);
    }
}

// The daytimes a window meets: each sunrise of the dates with the sunset
// that ends it, from the library, and none for a sunrise after which the
// Sun stays up for a day or more.
TEST(VedicDay, TheDaytimesOpenedOnDatesAreTheLibrarys)
{
    const Span spans[] = {
        {Kirkenes, QDate(2026, 7, 20), QDate(2026, 7, 27)},
        {Circle93E, QDate(2026, 12, 14), QDate(2026, 12, 22)},
        {Norilsk, QDate(2026, 5, 20), QDate(2026, 5, 26)},
        {Utqiagvik, QDate(2026, 5, 8), QDate(2026, 5, 14)},
    };
    for (const auto &span : spans) {
        SCOPED_TRACE(span.place.name);
        std::vector<std::pair<QDateTime, QDateTime>> expected;
        Days library(span.place);
        for (QDate d = span.from; d <= span.to; d = d.addDays(1)) {
            for (const Crossing &c : library.of(d)) {
                if (!c.rising)
                    continue;
                const auto sets = libraryCrossings(span.place, c.jd, c.jd + 1, SE_CALC_SET);
                if (!sets.empty())
                    expected.push_back({localOf(span.place, c.jd), localOf(span.place, sets.front())});
            }
        }
        auto chart = chartAt(span.place, QDateTime(span.from, QTime(12, 0), Qt::UTC));
        const std::vector<Daytime> found = DaytimesOpened(*chart, span.from, span.to);
        ASSERT_EQ(found.size(), expected.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_LE(std::llabs(found[i].rise.secsTo(expected[i].first)), 60) << text(found[i].rise);
            EXPECT_LE(std::llabs(found[i].set.secsTo(expected[i].second)), 60) << text(found[i].set);
            EXPECT_EQ(found[i].weekday, CivilWeekday(expected[i].first.date()));
        }
    }
}

// A time correction moves the record's clock: the sunrise read on that
// clock is the library's moved by it.
TEST(VedicDay, TheSunriseTextFollowsTheRecordsTimeCorrection)
{
    const NamedPlace delhi{"New Delhi", 28, 39, "N", 77, 13, "E", 5.5};
    for (const double correction : {0.0, 1.0, -0.5}) {
        for (const QDate date : {QDate(2026, 3, 20), QDate(2026, 6, 21), QDate(2026, 12, 21)}) {
            auto chart = chartAt(delhi, QDateTime(date, QTime(12, 0), Qt::UTC));
            chart->clsPerson().setTimeCorr(correction);
            // The record's clock: universal time plus the difference from
            // GMT, less the correction.
            const NamedPlace clock{"clock", 28, 39, "N", 77, 13, "E", 5.5 - correction};
            const auto rises = libraryCrossings(clock, jdOfLocalMidnight(clock, date), jdOfLocalMidnight(clock, date) + 1,
                                                SE_CALC_RISE);
            ASSERT_EQ(rises.size(), 1u);
            const QDateTime expected = localOf(clock, rises.front());
            const QString program = GetSunRiseTime(*chart);
            const QTime at = QTime::fromString(program, QStringLiteral("hh.mm"));
            ASSERT_TRUE(at.isValid()) << program.toStdString();
            EXPECT_LE(std::abs(at.secsTo(expected.time())), 60)
                << correction << " " << program.toStdString() << " " << text(expected);
        }
    }
}

