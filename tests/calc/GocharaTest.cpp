// The ingress finder, sunrise and sunset against the library's own houses,
// positions and rise times.
#include "EphemerisFixtures.h"
#include "calc/CalcErrors.h"
#include "calc/SunRise.h"
#include "calc/SweEphemeris.h"
#include "calc/VedicDay.h"
#include "calc/clsGochara.h"
#include "platform/Numbers.h"
#include "platform/Folders.h"
#include "records/Globals.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace EphemerisFixtures;

namespace {

const NamedPlace Delhi{"Delhi", 28, 39, "N", 77, 13, "E", 5.5};
const NamedPlace places[] = {
    Delhi,
    {"London", 51, 30, "N", 0, 8, "W", 0},
    {"New York", 40, 43, "N", 74, 0, "W", -5},
    {"Quito", 0, 13, "S", 78, 30, "W", -5},
    {"Cape Town", 33, 55, "S", 18, 25, "E", 2},
    {"Sydney", 33, 52, "S", 151, 13, "E", 10},
};

std::unique_ptr<clsPlanets> chartAt(const NamedPlace &p, int d, int m, int y, int hour, int minutes)
{
    return makeChart({d, m, y, hour, minutes, p.gmt}, p.latDeg, p.latMin, p.ns, p.longDeg, p.longMin, p.ew);
}

// The UT Julian day of a chart's record.
double jdOf(clsPlanets &chart, double gmt)
{
    clsPerson &r = chart.clsPerson();
    SweEphemeris::ensurePath();
    return swe_julday(Num::toLong(r.Year()), Num::toLong(r.Month()), Num::toLong(r.Day()),
                      Num::toDouble(r.Hour()) + Num::toDouble(r.Minutes()) / 60 - gmt, SE_GREG_CAL);
}

double libraryLagna(double jd, const NamedPlace &p)
{
    double cusps[13], ascmc[10];
    swe_houses_ex(jd, SEFLG_SIDEREAL | SEFLG_NONUT, p.lat(), p.lon(), 'O', cusps, ascmc);
    return ascmc[0];
}

double signedDelta(double from, double to)
{
    double d = std::fmod(to - from, 360.0);
    if (d > 180)
        d -= 360;
    if (d <= -180)
        d += 360;
    return d;
}

// The moment between a and b (Julian days) at which the library's lagna
// passes the target, by bisection.
double bisectLagna(double a, double b, double target, const NamedPlace &p)
{
    for (int i = 0; i < 50; ++i) {
        const double mid = (a + b) / 2;
        if (signedDelta(target, libraryLagna(mid, p)) < 0)
            a = mid;
        else
            b = mid;
    }
    return (a + b) / 2;
}

// Minutes of the day of an hh.mm text or number.
int minutesOfDay(double hhmm)
{
    const int h = int(hhmm);
    return h * 60 + int(Num::roundHalfEven((hhmm - h) * 100));
}

int minutesOfDayUt(double jdUt, double gmt)
{
    const double local = std::fmod(jdUt + 0.5 + gmt / 24, 1.0) * 1440;
    return int(Num::roundHalfEven(local)) % 1440;
}

int dayMinutesApart(int a, int b)
{
    const int d = std::abs(a - b) % 1440;
    return std::min(d, 1440 - d);
}

double libraryRiseOrSet(const NamedPlace &p, int d, int m, int y, int which)
{
    SweEphemeris::ensurePath();
    const double midnight = swe_julday(y, m, d, 0, SE_GREG_CAL) - p.gmt / 24;
    double geo[3] = {p.lon(), p.lat(), 0};
    double t = 0;
    char err[AS_MAXCH] = {};
    swe_rise_trans(midnight, SE_SUN, nullptr, 0, which | SE_BIT_DISC_CENTER | SE_BIT_NO_REFRACTION,
                   geo, 0, 0, &t, err);
    return t;
}

struct Date {
    int d, m, y;
};
const Date seasons[] = {{20, 3, 2024}, {21, 6, 2024}, {23, 9, 2025}, {21, 12, 2025}};

} // namespace

TEST(Gochara, LagnaSignEntryAndExitMatchABisectionOfTheLibrarysHouses)
{
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("1"));
    ScopedSidMode lahiri(SE_SIDM_LAHIRI);
    const double tolerance = 20; // arc-minutes, as the lagna times ask
    for (const NamedPlace &p : places) {
        auto source = chartAt(p, 14, 2, 2026, 10, 0);
        source->Calculate();
        const double start = std::floor(source->LysPlnt(0) / 30) * 30;
        const double jd0 = jdOf(*source, p.gmt);
        for (double target : {start, start + 30}) {
            SCOPED_TRACE(std::string(p.name) + " target " + std::to_string(target));
            clsGochara finder;
            auto found = finder.Gochara(0, target, tolerance, *source);
            ASSERT_TRUE(finder.Reached());
            EXPECT_LE(std::fabs(signedDelta(target, found->LysPlnt(0))) * 60, tolerance);

            const double jd = jdOf(*found, p.gmt);
            const double truth = target == start ? bisectLagna(jd0 - 0.2, jd0, target, p)
                                                 : bisectLagna(jd0, jd0 + 0.2, target, p);
            // Within the tolerance (and 2' of formula difference) at the
            // lagna's own speed, plus the whole-minute steps.
            double c[13], a[10];
            swe_houses_ex(truth + 1.0 / 1440, SEFLG_SIDEREAL | SEFLG_NONUT, p.lat(), p.lon(), 'O', c, a);
            const double degPerMinute = std::fabs(signedDelta(libraryLagna(truth, p), a[0]));
            const double allowed = (tolerance + 2) / 60 / degPerMinute + 1;
            EXPECT_LE(std::fabs(jd - truth) * 1440, allowed);
        }
    }
}

TEST(Gochara, TheSourceStaysWhereItWasAndEachCallGivesItsOwnChart)
{
    auto source = chartAt(Delhi, 14, 2, 2026, 10, 0);
    source->Calculate();
    const double lagna = source->LysPlnt(0);
    clsGochara finder;
    auto first = finder.Gochara(0, std::floor(lagna / 30) * 30, 20, *source);
    const QString firstTime = first->clsPerson().GetBirthTime();
    auto second = finder.Gochara(0, std::floor(lagna / 30) * 30 + 30, 20, *source);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->clsPerson().GetBirthTime(), firstTime);
    EXPECT_EQ(source->clsPerson().GetBirthTime(), QStringLiteral("10.00"));
    EXPECT_DOUBLE_EQ(source->LysPlnt(0), lagna);
    EXPECT_LT(first->clsPerson().GetBirthDate(), source->clsPerson().GetBirthDate());
    EXPECT_GT(second->clsPerson().GetBirthDate(), source->clsPerson().GetBirthDate());
}

TEST(Gochara, ASearchThatCannotMeetItsToleranceSaysSo)
{
    auto source = chartAt(Delhi, 14, 2, 2026, 10, 0);
    source->Calculate();
    clsGochara finder;
    // Entry 13, the ayanamsha, stays put for good: the target is never met.
    auto result = finder.Gochara(13, source->LysPlnt(13) + 10, 1, *source);
    ASSERT_TRUE(result);
    EXPECT_FALSE(finder.Reached());
    EXPECT_EQ(finder.Iterations(), clsGochara::MaxMoves);
}

TEST(Gochara, TargetZeroIsMetFromEitherSide)
{
    // From a lagna in Pisces the end of the twelfth sign is 360, met as 0.
    auto source = chartAt(Delhi, 20, 3, 2024, 6, 0);
    source->Calculate();
    const double lagna = source->LysPlnt(0);
    const double target = std::floor(lagna / 30) * 30 + 30;
    clsGochara finder;
    auto result = finder.Gochara(0, target == 360 ? 360 : 0, 9, *source);
    EXPECT_TRUE(finder.Reached());
    EXPECT_LE(arcDistance(result->LysPlnt(0), 0) * 60, 9);
}

TEST(Gochara, TheSunReachesTheStartOfItsSign)
{
    auto source = chartAt(Delhi, 25, 4, 2024, 12, 0);
    source->Calculate();
    const double target = std::trunc(source->LysPlnt(1) / 30) * 30;
    clsGochara finder;
    auto entry = finder.Gochara(1, target, 1, *source);
    EXPECT_TRUE(finder.Reached());
    EXPECT_LE(arcDistance(entry->LysPlnt(1), target) * 60, 1);
    EXPECT_LT(entry->clsPerson().GetBirthDate(), source->clsPerson().GetBirthDate());
}

TEST(Gochara, NodesMoveTheChartBackwards)
{
    auto source = chartAt(Delhi, 1, 6, 2024, 12, 0);
    source->Calculate();
    clsGochara finder;
    auto result = finder.Gochara(8, source->LysPlnt(8) + 0.5, 30, *source);
    EXPECT_TRUE(finder.Reached());
    EXPECT_LT(result->clsPerson().GetBirthDate(), source->clsPerson().GetBirthDate());
}

TEST(SunRise, AgreesWithTheLibrarysGeometricRise)
{
    for (const NamedPlace &p : places) {
        for (const Date &d : seasons) {
            SCOPED_TRACE(std::string(p.name) + " " + std::to_string(d.d) + "/" + std::to_string(d.m));
            auto chart = chartAt(p, d.d, d.m, d.y, 4, 0);
            const QString before = chart->clsPerson().GetBirthTime();
            bool reached = false;
            const QString rise = GetSunRiseTime(*chart, 1, &reached);
            EXPECT_TRUE(reached);
            EXPECT_EQ(GetSunRiseTime(*chart, -1), rise); // the second argument plays no part
            EXPECT_EQ(chart->clsPerson().GetBirthTime(), before);
            const int truth = minutesOfDayUt(libraryRiseOrSet(p, d.d, d.m, d.y, SE_CALC_RISE), p.gmt);
            EXPECT_LE(dayMinutesApart(minutesOfDay(Num::toDouble(rise)), truth), 2) << rise.toStdString();
        }
    }
}

TEST(SunRise, CalculatorsSunriseAndSunset)
{
    for (const NamedPlace &p : places) {
        for (const Date &d : seasons) {
            SCOPED_TRACE(std::string(p.name) + " " + std::to_string(d.d) + "/" + std::to_string(d.m));
            auto chart = chartAt(p, d.d, d.m, d.y, 12, 0);
            const int rise = minutesOfDayUt(libraryRiseOrSet(p, d.d, d.m, d.y, SE_CALC_RISE), p.gmt);
            const int set = minutesOfDayUt(libraryRiseOrSet(p, d.d, d.m, d.y, SE_CALC_SET), p.gmt);
            EXPECT_LE(dayMinutesApart(minutesOfDay(chart->SunRiseTime()), rise), 2);
            EXPECT_LE(dayMinutesApart(minutesOfDay(chart->SunSetTime()), set), 2);
            EXPECT_NEAR(chart->DayDuration() * 60, set - rise, 4);
        }
    }
}

TEST(DayLength, DayBirthAndNight)
{
    auto noon = chartAt(Delhi, 21, 6, 2024, 12, 0);
    EXPECT_TRUE(noon->DayBirth());
    auto night = chartAt(Delhi, 21, 6, 2024, 23, 0);
    EXPECT_FALSE(night->DayBirth());
    auto morning = chartAt(Delhi, 21, 6, 2024, 9, 0);
    // Delhi at midsummer: about 14 hours of day and 10 of night.
    EXPECT_NEAR(morning->DayDuration() + morning->NightDuration(), 24, 0.1);
    EXPECT_NEAR(night->DayDuration() + night->NightDuration(), 24, 0.1);
    EXPECT_NEAR(morning->NightDuration(), 10, 0.5);
}

TEST(DayLength, FirstDayOfMonthIsTheWeekdayOfTheSunsEntry)
{
    // The Sun entered sidereal (Lahiri) Aries on 13 April 2024, a Saturday,
    // in the evening in India.
    auto chart = chartAt(Delhi, 25, 4, 2024, 12, 0);
    chart->Calculate();
    EXPECT_EQ(chart->FirstDayOfMonth(), 7);
    // And that was the start of the sidereal year, seen from June; the
    // half-degree walk alone would stop on the Sunday.
    auto june = chartAt(Delhi, 1, 6, 2024, 12, 0);
    june->Calculate();
    EXPECT_EQ(june->FirstDayOfYear(), 7);
}

TEST(DayLength, DateArithmetic)
{
    clsPlanets chart;
    const QDateTime base(QDate(2001, 3, 2), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(chart.AddDecValToDate(base, 1.25, 3), base.addDays(1).addSecs(6 * 3600));
    EXPECT_EQ(chart.AddDecValToDate(base, 1.25, 2), base);
    EXPECT_EQ(chart.AddDecValToDate(base, 1.5, 1),
              base.addYears(1).addDays(182).addSecs(15 * 3600 + 4 * 60 + 36));
    EXPECT_EQ(chart.DateAddEx(QStringLiteral("n"), 90, base), base.addSecs(5400));
    EXPECT_THROW(chart.DateAddEx(QStringLiteral("fortnight"), 1, base), ConversionError);
    EXPECT_EQ(chart.MaxDayInMonth(2, 2000), 29);
    EXPECT_EQ(chart.MaxDayInMonth(2, 1900), 28);
    EXPECT_EQ(chart.MaxDayInMonth(13, 2000), 0);

    struct { int d, m, y, n, d2, m2, y2; } moves[] = {
        {2, 3, 2001, -3, 27, 2, 2001}, {28, 12, 2001, 5, 2, 1, 2002}, {15, 1, 2001, -45, 1, 12, 2000},
    };
    for (const auto &c : moves) {
        auto r = makeChart({c.d, c.m, c.y, 10, 0});
        r->AddDaysToDOB(qint16(c.n));
        EXPECT_EQ(r->clsPerson().GetBirthDate().date(), QDate(c.y2, c.m2, c.d2));
    }
}

TEST(DayLength, LocalTimeCorrection)
{
    auto east = makeChart({1, 1, 2000, 12, 0, 5.5}, 28, 39, "N", 77, 12, "E");
    EXPECT_NEAR(east->LTCorrection(), 21.12, 1e-9);
    // 1' of longitude is 4 seconds of time: 5 seconds stay two digits.
    auto near = makeChart({1, 1, 2000, 12, 0, 0}, 51, 30, "N", 0, 1, "E");
    EXPECT_NEAR(near->LTCorrection(), 0.04, 1e-9);
}

TEST(SunRise, PolarNightIsToldApart)
{
    // Tromsø at midwinter: the Sun does not rise, and the search says so.
    const NamedPlace tromso{"Tromso", 69, 39, "N", 18, 57, "E", 1};
    auto chart = chartAt(tromso, 21, 12, 2025, 4, 0);
    bool reached = true;
    GetSunRiseTime(*chart, 0, &reached);
    EXPECT_FALSE(reached);
    // The calculator's own sunrise, and all that is built on it, fail
    // rather than give the moment the search stopped at.
    EXPECT_THROW(chart->SunRiseTime(), CalcDomainError);
    EXPECT_THROW(chart->DayDuration(), CalcDomainError);
    auto afternoon = chartAt(tromso, 21, 12, 2025, 15, 0);
    EXPECT_THROW(afternoon->NightDuration(), CalcDomainError);
    // The midnight sun has no sunset.
    auto midsummer = chartAt(tromso, 21, 6, 2025, 12, 0);
    EXPECT_THROW(midsummer->SunSetTime(), CalcDomainError);
    // Oslo's short midwinter day still has its sunrise.
    const NamedPlace oslo{"Oslo", 59, 55, "N", 10, 45, "E", 1};
    auto south = chartAt(oslo, 21, 12, 2025, 4, 0);
    const QString rise = GetSunRiseTime(*south, 0, &reached);
    EXPECT_TRUE(reached);
    const int truth = minutesOfDayUt(libraryRiseOrSet(oslo, 21, 12, 2025, SE_CALC_RISE), oslo.gmt);
    EXPECT_LE(dayMinutesApart(minutesOfDay(Num::toDouble(rise)), truth), 2) << rise.toStdString();
}

TEST(Gochara, TheSharedFinderIsMadeOnFirstUse)
{
    Globals::SharedGochara.reset();
    clsGochara &first = SharedGochara();
    EXPECT_EQ(&first, Globals::SharedGochara.get());
    EXPECT_EQ(&SharedGochara(), &first);
    Globals::SharedGochara.reset();
}

TEST(DayLength, HoraAndChowgadiyaNamesFromTheTextDatabase)
{
    auto chart = chartAt(Delhi, 21, 6, 2024, 9, 0);
    chart->setTextDB(Database::open(Folders::programFile("EPHE/ENGLISH/ENGLISH.Dat"), Database::Mode::ReadOnly), nullptr);
    // Friday's first hora is Venus's; the horas run Sun, Venus, Mercury, ...
    EXPECT_EQ(chart->GetHoraName(chart->GetHoraType(1, 6)), QStringLiteral("Venus"));
    EXPECT_EQ(chart->GetHoraName(1), QStringLiteral("Sun"));
    EXPECT_EQ(chart->GetHoraName(8), QString());
    EXPECT_EQ(chart->GetChowGadiyaName(chart->GetChogadiyaType(1, 1)), QStringLiteral("Udveg"));
    EXPECT_EQ(chart->GetDayHora(7), 7);
    EXPECT_EQ(chart->GetDayHora(8), 0);
}

namespace {

// The library's geometric sunrise (disc centre, no refraction) of a civil
// date at a place, as a local wall-clock moment; none when the Sun does not
// rise on that date.
std::optional<QDateTime> librarySunrise(const NamedPlace &p, const QDate &date)
{
    const double jd = libraryRiseOrSet(p, date.day(), date.month(), date.year(), SE_CALC_RISE);
    if (jd <= 0)
        return std::nullopt;
    int y = 0, m = 0, d = 0;
    double hour = 0;
    swe_revjul(jd + p.gmt / 24, SE_GREG_CAL, &y, &m, &d, &hour);
    const QDateTime local = QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC).addSecs(qint64(std::llround(hour * 3600)));
    if (local.date() != date)
        return std::nullopt;
    return local;
}

double minutesApart(const QDateTime &a, const QDateTime &b) { return std::fabs(a.secsTo(b)) / 60.0; }

QDateTime onDate(const QDate &d, const QString &hhmm)
{
    return QDateTime(d, QTime::fromString(hhmm, QStringLiteral("hh.mm")), Qt::UTC);
}

const NamedPlace Tromso{"Tromso", 69, 39, "N", 18, 57, "E", 1};

} // namespace

// Whatever the time of day of the chart, the sunrise is that of its own date,
// within 2 minutes of the library's: the Sun is taken where it stands at the
// sunrise itself, and an evening chart does not get the next morning's.
TEST(SunRise, EveryMomentOfTheDayGetsItsOwnDatesSunrise)
{
    const int times[][2] = {{0, 30}, {3, 0}, {5, 30}, {8, 0}, {10, 30}, {13, 0},
                            {15, 30}, {18, 0}, {20, 30}, {23, 0}, {23, 59}};
    for (const NamedPlace &p : places) {
        for (const Date &d : seasons) {
            const QDate date(d.y, d.m, d.d);
            const auto truth = librarySunrise(p, date);
            ASSERT_TRUE(truth) << p.name;
            auto chart = chartAt(p, d.d, d.m, d.y, 12, 0);
            const auto rise = SunriseOfDate(*chart, date);
            ASSERT_TRUE(rise) << p.name;
            EXPECT_EQ(rise->date(), date) << p.name;
            EXPECT_LE(minutesApart(*rise, *truth), 2) << p.name << " " << date.toString().toStdString();
            for (const auto &t : times) {
                SCOPED_TRACE(std::string(p.name) + " " + date.toString().toStdString() + " at " +
                             std::to_string(t[0]) + ":" + std::to_string(t[1]));
                auto sample = chartAt(p, d.d, d.m, d.y, t[0], t[1]);
                bool reached = false;
                const QString text = GetSunRiseTime(*sample, 0, &reached);
                ASSERT_TRUE(reached);
                EXPECT_LE(minutesApart(onDate(date, text), *truth), 2) << text.toStdString();
                // The same sunrise at every hour: it hangs on the date alone.
                EXPECT_EQ(onDate(date, text), *rise) << text.toStdString();
                EXPECT_EQ(sample->clsPerson().GetBirthTime(),
                          QStringLiteral("%1.%2").arg(t[0], 2, 10, QLatin1Char('0')).arg(t[1], 2, 10, QLatin1Char('0')));
            }
        }
    }
}

// Tromso at midsummer: the Sun does not set, so there is no sunrise to give
// (the library agrees), and no moment of the day is handed one.
TEST(SunRise, TheMidnightSunHasNoSunrise)
{
    const QDate date(2025, 6, 20);
    ASSERT_FALSE(librarySunrise(Tromso, date));
    for (int hour : {0, 6, 11, 13, 18, 23}) {
        auto chart = chartAt(Tromso, 20, 6, 2025, hour, 30);
        EXPECT_FALSE(SunriseOfDate(*chart, date)) << hour;
        bool reached = true;
        EXPECT_TRUE(GetSunRiseTime(*chart, 0, &reached).isEmpty()) << hour;
        EXPECT_FALSE(reached) << hour;
        EXPECT_THROW(GetSunRiseTime(*chart), CalcDomainError);
    }
    // Some weeks before, the Sun still rises, in the small hours.
    const QDate may(2025, 5, 10);
    const auto truth = librarySunrise(Tromso, may);
    ASSERT_TRUE(truth);
    auto chart = chartAt(Tromso, 10, 5, 2025, 12, 0);
    const auto rise = SunriseOfDate(*chart, may);
    ASSERT_TRUE(rise);
    EXPECT_LE(minutesApart(*rise, *truth), 2) << rise->toString().toStdString();
}

// The day of the rules runs from sunrise to sunrise. 30 April 2025 was a
// Wednesday; at Delhi its sunrise came shortly before six, so the moments
// before it still belong to Tuesday.
TEST(VedicDayTest, AMomentBeforeSunriseHasThePreviousWeekday)
{
    const QDate date(2025, 4, 30);
    const auto truth = librarySunrise(Delhi, date);
    const auto truthBefore = librarySunrise(Delhi, date.addDays(-1));
    ASSERT_TRUE(truth && truthBefore);
    struct Case {
        QDateTime moment;
        int weekday;
        bool beforeSunrise;
    };
    const Case cases[] = {
        {QDateTime(date, QTime(0, 10), Qt::UTC), 3, true},
        {QDateTime(date, QTime(2, 5), Qt::UTC), 3, true},
        {truth->addSecs(-5 * 60), 3, true},
        {truth->addSecs(5 * 60), 4, false},
        {QDateTime(date, QTime(13, 30), Qt::UTC), 4, false},
        {QDateTime(date, QTime(23, 55), Qt::UTC), 4, false},
    };
    SunriseBook book;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.moment.toString().toStdString());
        const QTime t = c.moment.time();
        auto chart = chartAt(Delhi, date.day(), date.month(), date.year(), t.hour(), t.minute());
        for (SunriseBook *b : {static_cast<SunriseBook *>(nullptr), &book}) {
            const VedicDay day = VedicDayOf(*chart, b);
            EXPECT_EQ(day.weekday, c.weekday);
            EXPECT_EQ(day.beforeSunrise, c.beforeSunrise);
            ASSERT_TRUE(day.sunrise);
            EXPECT_LE(minutesApart(*day.sunrise, c.beforeSunrise ? *truthBefore : *truth), 2);
            const double expectedHours = (c.beforeSunrise ? truthBefore : truth)->secsTo(c.moment) / 3600.0;
            EXPECT_NEAR(*day.hoursSinceSunrise(c.moment), expectedHours, 2.0 / 60);
        }
    }
    EXPECT_EQ(CivilWeekday(date), 4);
}

// A search's threads share one book: whichever thread asks first for a
// date, each gets that date's own sunrise, and a date asked for by two at
// once is still the same.
TEST(SunriseBookTest, ThreadsSharingABookGetEachDatesSunrise)
{
    const QDate first(2025, 6, 10);
    const int days = 24;
    std::vector<std::optional<QDateTime>> truth;
    {
        auto chart = chartAt(Delhi, 1, 6, 2025, 12, 0);
        for (int i = 0; i < days; ++i)
            truth.push_back(SunriseOfDate(*chart, first.addDays(i)));
    }
    SunriseBook book;
    auto bound = chartAt(Delhi, 1, 6, 2025, 12, 0);
    book.bind(*bound);
    constexpr int threads = 6;
    std::vector<std::vector<std::optional<QDateTime>>> seen(threads, std::vector<std::optional<QDateTime>>(days));
    std::vector<std::unique_ptr<clsPlanets>> charts; // made here: a new chart reads the settings
    for (int t = 0; t < threads; ++t)
        charts.push_back(chartAt(Delhi, 1, 6, 2025, 12, 0));
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
        running.emplace_back([&, t] {
            // Every thread asks for every date, starting at a different one.
            for (int i = 0; i < days; ++i) {
                const int day = (i + t * 5) % days;
                seen[size_t(t)][size_t(day)] = book.TimesOf(*charts[size_t(t)], first.addDays(day)).rise;
            }
            SweEphemeris::endThread();
        });
    }
    for (std::thread &t : running)
        t.join();
    for (int t = 0; t < threads; ++t)
        for (int i = 0; i < days; ++i)
            EXPECT_EQ(seen[size_t(t)][size_t(i)], truth[size_t(i)]) << "thread " << t << " day " << i;
}

// A book not bound to a place forgets its sunrises when it is asked about a
// chart at another place.
TEST(SunriseBookTest, AnotherPlaceIsAskedAfresh)
{
    const QDate date(2025, 6, 21);
    SunriseBook book;
    auto delhi = chartAt(Delhi, 21, 6, 2025, 12, 0);
    auto tromso = chartAt(Tromso, 21, 6, 2025, 12, 0);
    auto newYork = chartAt(places[2], 21, 6, 2025, 12, 0);
    EXPECT_EQ(book.TimesOf(*delhi, date).rise, SunriseOfDate(*delhi, date));
    EXPECT_EQ(book.TimesOf(*newYork, date).rise, SunriseOfDate(*newYork, date));
    EXPECT_FALSE(book.TimesOf(*tromso, date).rise); // the midnight sun
    EXPECT_EQ(book.TimesOf(*delhi, date).rise, SunriseOfDate(*delhi, date));
}

// Where the Sun does not rise there is no day to count from: the civil
// weekday stands, with no sunrise.
TEST(VedicDayTest, WithoutASunriseTheCivilWeekdayStands)
{
    struct Case {
        int d, m, y, hour;
        int weekday;
    };
    const Case cases[] = {
        {21, 12, 2025, 2, 1},  // polar night, a Sunday
        {21, 12, 2025, 12, 1},
        {20, 6, 2025, 2, 6},   // midnight sun, a Friday
        {20, 6, 2025, 13, 6},
    };
    for (const Case &c : cases) {
        auto chart = chartAt(Tromso, c.d, c.m, c.y, c.hour, 0);
        const VedicDay day = VedicDayOf(*chart);
        EXPECT_EQ(day.weekday, c.weekday) << c.d << "/" << c.m << " " << c.hour;
        EXPECT_FALSE(day.sunrise);
        EXPECT_FALSE(day.beforeSunrise);
        EXPECT_FALSE(day.hoursSinceSunrise(chart->clsPerson().GetBirthDate()));
    }
}

// Through a year, from the tropics to inside both polar circles: a sunrise
// where the library has one, within 2 minutes of it, and none where it has
// none (polar day and night, and the days the Sun only grazes the horizon).
TEST(SunRise, AgreesWithTheLibraryThroughAYearFromTheTropicsToThePoles)
{
    const NamedPlace far[] = {
        Delhi,
        Tromso,
        {"Longyearbyen", 78, 13, "N", 15, 38, "E", 1},
        {"Reykjavik", 64, 8, "N", 21, 56, "W", 0},
        {"Ushuaia", 54, 48, "S", 68, 18, "W", -3},
        {"McMurdo", 77, 50, "S", 166, 40, "E", 12},
        {"Kashgar", 39, 28, "N", 75, 59, "E", 8}, // a clock far from the Sun's
    };
    for (const NamedPlace &p : far) {
        for (QDate d(2025, 1, 1); d.year() == 2025; d = d.addDays(3)) {
            const auto truth = librarySunrise(p, d);
            auto chart = chartAt(p, d.day(), d.month(), d.year(), 12, 0);
            const auto rise = SunriseOfDate(*chart, d);
            const std::string where = std::string(p.name) + " " + d.toString(Qt::ISODate).toStdString();
            ASSERT_EQ(rise.has_value(), truth.has_value()) << where;
            if (rise)
                EXPECT_LE(minutesApart(*rise, *truth), 2) << where;
        }
    }
    // The first sunrise after the polar night at McMurdo, a grazing one.
    const NamedPlace mcmurdo = far[5];
    const QDate first(2025, 8, 21);
    auto chart = chartAt(mcmurdo, 21, 8, 2025, 0, 0);
    const auto truth = librarySunrise(mcmurdo, first);
    const auto rise = SunriseOfDate(*chart, first);
    ASSERT_TRUE(truth && rise);
    EXPECT_LE(minutesApart(*rise, *truth), 2);
}
