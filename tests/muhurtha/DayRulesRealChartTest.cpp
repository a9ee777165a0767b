// Bhadra and Rahu kaal on real charts at New Delhi: the vishti karana from
// the library's own Sun and Moon, the daytime from its own rise and set
// times.
#include "calc/EphemerisFixtures.h"
#include "calc/LibrarySunTimes.h"
#include "calc/SunRise.h"
#include "muhurtha/ChartFacts.h"
#include "muhurtha/ElementEval.h"
#include "muhurtha/clsMuhurtha.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace EphemerisFixtures;

namespace {

constexpr double kIst = 5.5;
constexpr double kLat = 28 + 39 / 60.0;
constexpr double kLon = 77 + 13 / 60.0;

std::unique_ptr<clsPlanets> delhiAt(const QDateTime &local)
{
    auto chart = makeChart({local.date().day(), local.date().month(), local.date().year(), local.time().hour(),
                            local.time().minute(), kIst});
    chart->Calculate();
    return chart;
}

bool present(const char *code, clsPlanets &chart, SunriseBook &book)
{
    ChartFacts facts(chart, NatalMoons{}, &book);
    return ElementPresent(ParseElementItem(QString::fromLatin1(code)), facts, false).value_or(false);
}

double jdUtOf(const QDateTime &local)
{
    SweEphemeris::ensurePath();
    const QTime t = local.time();
    return swe_julday(local.date().year(), local.date().month(), local.date().day(),
                      t.hour() + t.minute() / 60.0 - kIst, SE_GREG_CAL);
}

// The local moment of a UT Julian day, to the nearest minute.
QDateTime localOf(double jdUt)
{
    int y = 0, m = 0, d = 0;
    double h = 0;
    swe_revjul(jdUt + kIst / 24, SE_GREG_CAL, &y, &m, &d, &h);
    return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC).addSecs(qint64(std::llround(h * 60)) * 60);
}

// The library's rise or set of the Sun's centre without refraction, as the
// program defines sunrise, after local midnight of the date.
QDateTime libraryRiseOrSet(const QDate &date, int which)
{
    SweEphemeris::ensurePath();
    double geo[3] = {kLon, kLat, 0};
    double t = 0;
    char err[AS_MAXCH] = {};
    swe_rise_trans(jdUtOf(QDateTime(date, QTime(0, 0), Qt::UTC)), SE_SUN, nullptr, 0,
                   which | SE_BIT_DISC_CENTER | SE_BIT_NO_REFRACTION, geo, 0, 0, &t, err);
    return localOf(t);
}

// Karana 7, vishti, from the library's elongation: the 60 half-tithis of the
// month, the first (kimstughna) fixed and then the seven moving karanas in
// turn, so vishti is every half-tithi 7k.
std::optional<bool> libraryVishti(const QDateTime &local)
{
    const double jd = jdUtOf(local);
    const double et = jd + swe_deltat(jd);
    double e = std::fmod(libraryLongitude(et, SE_MOON, 0) - libraryLongitude(et, SE_SUN, 0), 360.0);
    if (e < 0)
        e += 360;
    const double half = e / 6;
    if (std::fabs(half - std::round(half)) < 0.02)
        return std::nullopt; // on a karana's edge
    const int h = int(std::floor(half));
    return h >= 1 && h <= 56 && h % 7 == 0;
}

// Moments of both halves of the clock day through two weeks of July 2026,
// 3 July 10:00 among them: the element is present exactly in vishti.
TEST(DayRulesRealChart, BhadraIsPresentExactlyInTheVishtiKarana)
{
    SunriseBook book;
    int vishtiMorning = 0, vishtiAfternoon = 0, other = 0;
    for (QDateTime local(QDate(2026, 7, 1), QTime(0, 40), Qt::UTC); local < QDateTime(QDate(2026, 7, 15), QTime(0, 0), Qt::UTC);
         local = local.addSecs(95 * 60)) {
        const std::optional<bool> vishti = libraryVishti(local);
        if (!vishti)
            continue;
        auto chart = delhiAt(local);
        const std::string when = local.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(chart->KaranNumber() == 7, *vishti) << when;
        EXPECT_EQ(present("BHADRA", *chart, book), *vishti) << when;
        EXPECT_EQ(present("BHADRABAD", *chart, book), *vishti) << when;
        if (*vishti)
            ++(local.time().hour() < 12 ? vishtiMorning : vishtiAfternoon);
        else
            ++other;
    }
    EXPECT_GT(vishtiMorning, 3);
    EXPECT_GT(vishtiAfternoon, 3);
    EXPECT_GT(other, 50);

    auto example = delhiAt(QDateTime(QDate(2026, 7, 3), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(libraryVishti(QDateTime(QDate(2026, 7, 3), QTime(10, 0), Qt::UTC)), std::optional<bool>(true));
    EXPECT_TRUE(present("BHADRABAD", *example, book));
}

// Rahu kaal of a Wednesday is its fifth eighth of the daytime: at New Delhi
// it runs later and longer in June than in December, and the fixed clock
// window of 12:00 to 13:30 is right on neither day.
TEST(DayRulesRealChart, RahuKaalOfASummerAndAWinterWednesdayAtNewDelhi)
{
    SunriseBook book;
    for (const QDate date : {QDate(2026, 6, 17), QDate(2026, 12, 16), QDate(2029, 5, 16)}) {
        ASSERT_EQ(date.dayOfWeek(), Qt::Wednesday);
        const QDateTime rise = libraryRiseOrSet(date, SE_CALC_RISE);
        const QDateTime set = libraryRiseOrSet(date, SE_CALC_SET);
        const qint64 eighth = rise.secsTo(set) / 8;
        const QDateTime start = rise.addSecs(4 * eighth);
        const QDateTime end = start.addSecs(eighth);
        struct Case {
            QDateTime moment;
            bool in;
        };
        const Case cases[] = {
            {start.addSecs(-180), false}, {start.addSecs(180), true}, {end.addSecs(-180), true},
            {end.addSecs(180), false},    {rise.addSecs(3600), false}, {set.addSecs(-3600), false},
        };
        for (const Case &c : cases) {
            const QDateTime minute(c.moment.date(), QTime(c.moment.time().hour(), c.moment.time().minute()), Qt::UTC);
            auto chart = delhiAt(minute);
            EXPECT_EQ(present("RAHUKAAL", *chart, book), c.in)
                << minute.toString(Qt::ISODate).toStdString() << " Rahu kaal " << start.toString(Qt::ISODate).toStdString()
                << " to " << end.toString(Qt::ISODate).toStdString();
        }
    }
    // 16 May 2029: about 12:17 to 13:59, so noon is clear of it and 13:45
    // within it.
    auto noon = delhiAt(QDateTime(QDate(2029, 5, 16), QTime(12, 5), Qt::UTC));
    EXPECT_FALSE(present("RAHUKAAL", *noon, book));
    auto late = delhiAt(QDateTime(QDate(2029, 5, 16), QTime(13, 45), Qt::UTC));
    EXPECT_TRUE(present("RAHUKAAL", *late, book));
}

// The sunset the daytime ends at is the library's, within the minute the
// search rounds to, and a book gives what a search of the date gives.
TEST(DayRulesRealChart, SunsetAgreesWithTheLibrary)
{
    SunriseBook book;
    for (const QDate date : {QDate(2026, 3, 20), QDate(2026, 6, 21), QDate(2026, 9, 23), QDate(2026, 12, 21)}) {
        auto chart = delhiAt(QDateTime(date, QTime(12, 0), Qt::UTC));
        const std::optional<QDateTime> set = SunTimesOfDate(*chart, date).set;
        ASSERT_TRUE(set) << date.toString(Qt::ISODate).toStdString();
        EXPECT_LE(std::abs(set->secsTo(libraryRiseOrSet(date, SE_CALC_SET))), 90)
            << date.toString(Qt::ISODate).toStdString();
        const SunTimes times = book.TimesOf(*chart, date);
        EXPECT_EQ(times.set, set);
        EXPECT_EQ(times.rise, SunriseOfDate(*chart, date));
    }
}

// Far north and south of New Delhi as well, where the day arc is long or
// short, the sunset is the library's.
TEST(DayRulesRealChart, SunsetAgreesWithTheLibraryAtOtherLatitudes)
{
    struct Place {
        int latDeg, latMin;
        const char *ns;
        int longDeg, longMin;
        const char *ew;
        double gmt;
    };
    const Place places[] = {{59, 55, "N", 10, 45, "E", 1}, {33, 52, "S", 151, 12, "E", 10}, {40, 43, "N", 74, 0, "W", -5}};
    for (const Place &p : places) {
        for (const QDate date : {QDate(2026, 6, 21), QDate(2026, 12, 21), QDate(2026, 3, 20)}) {
            auto chart = makeChart({date.day(), date.month(), date.year(), 12, 0, p.gmt}, p.latDeg, p.latMin,
                                   QString::fromLatin1(p.ns), p.longDeg, p.longMin, QString::fromLatin1(p.ew));
            const std::optional<QDateTime> set = SunTimesOfDate(*chart, date).set;
            ASSERT_TRUE(set) << p.latDeg << " " << date.toString(Qt::ISODate).toStdString();
            const double lat = (p.latDeg + p.latMin / 60.0) * (*p.ns == 'S' ? -1 : 1);
            const double lon = (p.longDeg + p.longMin / 60.0) * (*p.ew == 'W' ? -1 : 1);
            double geo[3] = {lon, lat, 0};
            double t = 0;
            char err[AS_MAXCH] = {};
            SweEphemeris::ensurePath();
            swe_rise_trans(swe_julday(date.year(), date.month(), date.day(), -p.gmt, SE_GREG_CAL), SE_SUN, nullptr, 0,
                           SE_CALC_SET | SE_BIT_DISC_CENTER | SE_BIT_NO_REFRACTION, geo, 0, 0, &t, err);
            int y = 0, m = 0, d = 0;
            double h = 0;
            swe_revjul(t + p.gmt / 24, SE_GREG_CAL, &y, &m, &d, &h);
            const QDateTime library = QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC).addSecs(qint64(std::llround(h * 3600)));
            EXPECT_LE(std::abs(set->secsTo(library)), 90) << p.latDeg << " " << date.toString(Qt::ISODate).toStdString();
        }
    }
}

} // namespace

namespace {

// Rovaniemi, on the Arctic circle, where the lagna sweeps tens of degrees a
// minute as the Sun crosses the horizon.
constexpr double kArcticGmt = 2;
constexpr int kArcticLatDeg = 66, kArcticLatMin = 30, kArcticLongDeg = 25, kArcticLongMin = 44;

std::unique_ptr<clsPlanets> arcticAt(const QDateTime &local)
{
    auto chart = makeChart({local.date().day(), local.date().month(), local.date().year(), local.time().hour(),
                            local.time().minute(), kArcticGmt},
                           kArcticLatDeg, kArcticLatMin, QStringLiteral("N"), kArcticLongDeg, kArcticLongMin,
                           QStringLiteral("E"));
    chart->Calculate();
    return chart;
}

// The library's rise or set of the Sun's centre without refraction at
// Rovaniemi, the first after local midnight of the date, on the local clock.
QDateTime arcticRiseOrSet(const QDate &date, int which)
{
    SweEphemeris::ensurePath();
    double geo[3] = {kArcticLongDeg + kArcticLongMin / 60.0, kArcticLatDeg + kArcticLatMin / 60.0, 0};
    double t = 0;
    char err[AS_MAXCH] = {};
    const double midnight = double(date.toJulianDay()) - 0.5 - kArcticGmt / 24;
    EXPECT_EQ(swe_rise_trans(midnight, SE_SUN, nullptr, 0, which | SE_BIT_DISC_CENTER | SE_BIT_NO_REFRACTION, geo,
                             0, 0, &t, err),
              0)
        << err;
    const double local = (t - midnight) * 86400;
    return QDateTime(date, QTime(0, 0), Qt::UTC).addSecs(qint64(std::llround(local)));
}

QDateTime wholeMinute(const QDateTime &t)
{
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()), Qt::UTC);
}

} // namespace

// November days at Rovaniemi, a few hours long, with the Rahu kaal of
// each weekday its own eighth of the daytime from the library's sunrise to
// its sunset: present inside, absent outside.
TEST(DayRulesRealChart, RahuKaalOnTheArcticCircleIsTheWeekdaysEighthOfTheDaytime)
{
    static const int eighthOfWeekday[] = {8, 2, 7, 5, 6, 4, 3}; // Sunday first
    SunriseBook book;
    for (QDate date(2025, 11, 12); date <= QDate(2025, 11, 21); date = date.addDays(1)) {
        const QDateTime rise = arcticRiseOrSet(date, SE_CALC_RISE);
        const QDateTime set = arcticRiseOrSet(date, SE_CALC_SET);
        ASSERT_EQ(rise.date(), date);
        ASSERT_EQ(set.date(), date);
        const qint64 eighth = rise.secsTo(set) / 8;
        ASSERT_GT(eighth, 6 * 60) << date.toString(Qt::ISODate).toStdString();
        const int k = eighthOfWeekday[date.dayOfWeek() % 7];
        const QDateTime start = rise.addSecs((k - 1) * eighth);
        const QDateTime end = start.addSecs(eighth);
        const struct {
            QDateTime moment;
            bool in;
        } cases[] = {
            {start.addSecs(-120), false}, {start.addSecs(120), true},   {start.addSecs(eighth / 2), true},
            {end.addSecs(-120), true},    {end.addSecs(120), false},
        };
        for (const auto &c : cases) {
            const QDateTime minute = wholeMinute(c.moment);
            auto chart = arcticAt(minute);
            EXPECT_EQ(present("RAHUKAAL", *chart, book), c.in)
                << minute.toString(Qt::ISODate).toStdString() << " Rahu kaal " << start.toString(Qt::ISODate).toStdString()
                << " to " << end.toString(Qt::ISODate).toStdString();
        }
    }
}

// A winter night at Rovaniemi: a moment after midnight and before the
// late sunrise belongs to the weekday before; a moment after the sunrise,
// and one after the sunset, to the date's own.
TEST(DayRulesRealChart, AMomentBeforeSunriseOnTheArcticCircleTakesTheWeekdayBefore)
{
    SunriseBook book;
    for (QDate date(2027, 1, 10); date <= QDate(2027, 2, 20); date = date.addDays(6)) {
        const QDateTime rise = arcticRiseOrSet(date, SE_CALC_RISE);
        const QDateTime set = arcticRiseOrSet(date, SE_CALC_SET);
        const int civil = date.dayOfWeek() % 7 + 1;
        const int before = (civil + 5) % 7 + 1;
        const struct {
            QDateTime moment;
            int weekday;
        } cases[] = {
            {QDateTime(date, QTime(0, 30), Qt::UTC), before},
            {QDateTime(date, QTime(3, 0), Qt::UTC), before},
            {wholeMinute(rise.addSecs(-120)), before},
            {wholeMinute(rise.addSecs(120)), civil},
            {wholeMinute(set.addSecs(120)), civil},
            {QDateTime(date, QTime(23, 30), Qt::UTC), civil},
        };
        for (const auto &c : cases) {
            auto chart = arcticAt(c.moment);
            ChartFacts facts(*chart, NatalMoons{}, &book);
            EXPECT_EQ(facts.WeekDayOfBirth(), c.weekday) << c.moment.toString(Qt::ISODate).toStdString();
            EXPECT_TRUE(facts.DaytimeHours().has_value()) << c.moment.toString(Qt::ISODate).toStdString();
        }
    }
}

namespace {

// Daytimes far north and at the southern polar circle that begin shortly
// before midnight and run over the whole next date.
const EphemerisFixtures::NamedPlace Kirkenes{"Kirkenes", 69, 43, "N", 30, 3, "E", 1};
const EphemerisFixtures::NamedPlace Kiruna{"Kiruna", 67, 51, "N", 20, 14, "E", 1};
const EphemerisFixtures::NamedPlace Vorkuta{"Vorkuta", 67, 30, "N", 64, 5, "E", 3};
const EphemerisFixtures::NamedPlace Circle93E{"66S34 93E01", 66, 34, "S", 93, 1, "E", 6};

std::unique_ptr<clsPlanets> chartAt(const EphemerisFixtures::NamedPlace &s, const QDateTime &local)
{
    auto chart = makeChart({local.date().day(), local.date().month(), local.date().year(), local.time().hour(),
                            local.time().minute(), s.gmt},
                           s.latDeg, s.latMin, QString::fromLatin1(s.ns), s.longDeg, s.longMin,
                           QString::fromLatin1(s.ew));
    chart->Calculate();
    return chart;
}

} // namespace

// The Rahu kaal of a daytime opened shortly before midnight is the weekday's
// eighth of that daytime, from the library's sunrise to its sunset on the
// next date, with the weekday of the sunrise's date.
TEST(DayRulesRealChart, RahuKaalOfADaytimeThatRunsPastMidnight)
{
    static const int eighthOfWeekday[] = {8, 2, 7, 5, 6, 4, 3}; // Sunday first
    const struct {
        const EphemerisFixtures::NamedPlace &place;
        QDate date; // of the sunrise, its last on that date
    } cases[] = {
        {Kirkenes, QDate(2026, 7, 23)},
        {Kiruna, QDate(2026, 7, 10)},
        {Vorkuta, QDate(2026, 7, 14)},
        {Circle93E, QDate(2026, 12, 18)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.place.name) + " " + c.date.toString(Qt::ISODate).toStdString());
        const auto crossings = LibrarySunTimes::crossingsOfDate(c.place, c.date);
        ASSERT_FALSE(crossings.empty());
        ASSERT_TRUE(crossings.back().rising);
        const double riseJd = crossings.back().jd;
        const auto sets = LibrarySunTimes::libraryCrossings(c.place, riseJd, riseJd + 1, SE_CALC_SET);
        ASSERT_EQ(sets.size(), 1u);
        const QDateTime rise = LibrarySunTimes::localOf(c.place, riseJd);
        const QDateTime set = LibrarySunTimes::localOf(c.place, sets.front());
        ASSERT_EQ(set.date(), c.date.addDays(1));
        const qint64 eighth = rise.secsTo(set) / 8;
        const int k = eighthOfWeekday[c.date.dayOfWeek() % 7];
        const QDateTime start = rise.addSecs((k - 1) * eighth);
        const QDateTime end = start.addSecs(eighth);
        ASSERT_EQ(start.date(), c.date.addDays(1)) << "the Rahu kaal lies on the date after the sunrise";
        const struct {
            QDateTime moment;
            bool in;
        } moments[] = {
            {start.addSecs(-120), false}, {start.addSecs(120), true}, {start.addSecs(eighth / 2), true},
            {end.addSecs(-120), true},    {end.addSecs(120), false},
        };
        SunriseBook book;
        for (const auto &m : moments) {
            const QDateTime minute = wholeMinute(m.moment);
            auto chart = chartAt(c.place, minute);
            EXPECT_EQ(present("RAHUKAAL", *chart, book), m.in)
                << minute.toString(Qt::ISODate).toStdString() << " Rahu kaal " << start.toString(Qt::ISODate).toStdString()
                << " to " << end.toString(Qt::ISODate).toStdString();
            ChartFacts facts(*chart, NatalMoons{}, &book);
            EXPECT_EQ(facts.WeekDayOfBirth(), c.date.dayOfWeek() % 7 + 1);
            ASSERT_TRUE(facts.DaytimeHours());
            EXPECT_NEAR(*facts.DaytimeHours(), double(rise.secsTo(set)) / 3600, 2.0 / 60);
        }
    }
}

// Where a polar day ends, civil midnight and the sunset and sunrise of the
// first night lie minutes apart (68 07' N on the night of 12 to 13 July
// 2027), and the day of the rules turns at each. Among the minutes the best
// moment's window tests besides its steps are the last minute before each
// turn and the first after it, by the library's own sunset and sunrise and
// whatever minute's rounding of them, so that no probe steps over a turn.
// Where the turns lie hours apart (New Delhi) none is added, and the window
// costs what it did.
TEST(DayRulesRealChart, TheWindowTestsEachTurnOfTheDayMinutesFromAnother)
{
    const EphemerisFixtures::NamedPlace night{"68N07 0E", 68, 7, "N", 0, 0, "E", 0};
    const QDate day(2027, 7, 12);
    const int firstMinute = 23 * 60 + 46, lastMinute = 24 * 60 + 4 * 60;
    const auto crossings = LibrarySunTimes::crossingsOfDate(night, day.addDays(1));
    ASSERT_GE(crossings.size(), 2u);
    ASSERT_FALSE(crossings[0].rising);
    ASSERT_TRUE(crossings[1].rising);
    const double midnight = LibrarySunTimes::jdOfLocalMidnight(night, day);
    const double turns[] = {24 * 60, (crossings[0].jd - midnight) * 1440, (crossings[1].jd - midnight) * 1440};
    ASSERT_LT(turns[2] - turns[0], 10) << "the turns lie within a step";
    clsMuhurtha engine;
    auto chart = chartAt(night, QDateTime(day, QTime(23, 46), Qt::UTC));
    const std::vector<int> edges = engine.DayEdges(*chart, day, firstMinute, lastMinute);
    const auto tested = [&](int m) { return std::find(edges.begin(), edges.end(), m) != edges.end(); };
    for (const double turn : turns) {
        const int after = int(std::ceil(turn));
        EXPECT_TRUE(tested(after - 1)) << "before the turn at minute " << turn;
        EXPECT_TRUE(tested(after)) << "after the turn at minute " << turn;
    }

    auto delhi = delhiAt(QDateTime(QDate(2027, 3, 7), QTime(6, 0), Qt::UTC));
    EXPECT_TRUE(engine.DayEdges(*delhi, QDate(2027, 3, 7), 0, 24 * 60 - 1).empty());
}
