// The window shown for the best moment of a real search: at every minute of
// it the engine's own check of that one moment finds the same elements, the
// same panchanga and the same signs as at the best moment, and just outside
// it (within the hours asked) it finds something else.
#include "calc/LibrarySunTimes.h"
#include "calc/VedicDay.h"
#include "muhurtha/MuhuMoment.h"
#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/Numbers.h"
#include "records/Globals.h"
#include "records/clsPerson.h"
#include "support/SearchFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace SearchFixtures;

void setMumbai(clsPerson &p)
{
    setPlace(p, 18, 58, QStringLiteral("N"), 72, 50, QStringLiteral("E"), 5.5, QStringLiteral("Mumbai"),
             QStringLiteral("India"));
}

void setTromso(clsPerson &p)
{
    setPlace(p, 69, 39, QStringLiteral("N"), 18, 57, QStringLiteral("E"), 1.0, QStringLiteral("Tromso"),
             QStringLiteral("Norway"));
}

// What a check of one moment finds there, through a second engine.
struct Seen {
    QString elems;
    QVector<int> shown; // tithi, nakshatra, yoga, karana, weekday, month, signs of bodies 0..9
    bool operator==(const Seen &) const = default;
};

void PrintTo(const Seen &s, std::ostream *os)
{
    *os << s.elems.toStdString() << " |";
    for (int v : s.shown)
        *os << ' ' << v;
}

class BestWindow : public ::testing::Test {
protected:
    void SetUp() override { setMumbai(place.clsPerson()); }

    void search(const QString &name, const QString &category, QDate from, QDate to, double hourFrom, double hourTo)
    {
        m_name = name;
        m_category = category;
        engine.CheckMuhurtha(name, category, QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)), hourFrom,
                             hourTo, place);
        ASSERT_TRUE(engine.BestWindowStart().isValid());
        ASSERT_TRUE(engine.BestWindowEnd().isValid());
    }

    Seen seenAt(const QDateTime &moment)
    {
        clsPlanets at;
        place.CopySettingTo(at);
        at.clsPerson().SetBirthDate(moment);
        at.clsPerson().setSeconds(0);
        probe.CheckMuhuMoment(m_name, m_category, at);
        clsPlanets &b = *probe.BestPlanets();
        Seen s;
        s.elems = probe.BestMuhuFructElems();
        const double sun = Num::variantToDouble(b.PlanetLongi(1));
        s.shown = {b.Tithi(), b.Nakshatra(), b.YogaNumber(), b.KaranNumber(), probe.BestMuhuDay().weekday,
                   b.VikramiMonth(sun, moment)};
        for (int body = 0; body < 10; ++body)
            s.shown << b.PlanetRashiNum(body);
        return s;
    }

    // Minute by minute: the window holds the best moment's findings, and the
    // minutes next to it, within the hours asked, do not.
    void expectWindowHolds(const QDateTime &hoursFrom, const QDateTime &hoursTo)
    {
        const QDateTime first = engine.BestWindowStart();
        const QDateTime last = engine.BestWindowEnd();
        const QDateTime best = engine.BestMuhuDate();
        ASSERT_LE(hoursFrom, first);
        ASSERT_LE(first, best);
        ASSERT_LE(best, last);
        ASSERT_LE(last, hoursTo);
        const Seen atBest = seenAt(best);
        EXPECT_EQ(atBest.elems, engine.BestMuhuFructElems());
        for (QDateTime m = first; m <= last; m = m.addSecs(60))
            EXPECT_EQ(seenAt(m), atBest) << m.toString(Qt::ISODate).toStdString();
        const QDateTime before = first.addSecs(-60);
        if (before >= hoursFrom)
            EXPECT_NE(seenAt(before), atBest) << before.toString(Qt::ISODate).toStdString();
        const QDateTime after = last.addSecs(60);
        if (after <= hoursTo)
            EXPECT_NE(seenAt(after), atBest) << after.toString(Qt::ISODate).toStdString();
    }

    QDateTime onBestDay(int hour, int minute) const
    {
        return QDateTime(engine.BestMuhuDate().date(), QTime(hour, minute), Qt::UTC);
    }

    clsMuhurtha engine;
    clsMuhurtha probe;
    clsPlanets place;
    QString m_name, m_category;
};

// Buying a vehicle at Mumbai in early March 2027: the lagna span of the best
// sample runs into Friday's Rahu kaal, which the window must leave out.
TEST_F(BestWindow, TheMumbaiVehicleWindowHoldsEveryFindingMinuteByMinute)
{
    search(QStringLiteral("Buying a Vehicle"), QStringLiteral("BUYSELL"), QDate(2027, 3, 1), QDate(2027, 3, 14), 6.00,
           21.00);
    expectWindowHolds(onBestDay(6, 0), onBestDay(21, 0));
    EXPECT_FALSE(engine.BestMuhuFructElems().contains(QStringLiteral("RAHUKAAL")));
}

// Hours of one minute give a window of that minute, whatever the lagna's span.
TEST_F(BestWindow, HoursOfOneMinuteGiveThatMinute)
{
    search(QStringLiteral("Buying a Vehicle"), QStringLiteral("BUYSELL"), QDate(2027, 3, 1), QDate(2027, 3, 3), 13.18,
           13.18);
    EXPECT_EQ(engine.BestWindowStart(), onBestDay(13, 18));
    EXPECT_EQ(engine.BestWindowEnd(), onBestDay(13, 18));
}

// Hours from 06:00 to 07:00 sample 06:00 alone; the best sample's lagna
// rose before 06:00, but the window starts no earlier than the hours asked,
// and ends within them.
TEST_F(BestWindow, TheHoursCutTheLagnaSpan)
{
    search(QStringLiteral("Buying a Vehicle"), QStringLiteral("BUYSELL"), QDate(2027, 3, 1), QDate(2027, 3, 14), 6.00,
           7.00);
    ASSERT_LT(engine.LagnaStartPlanets()->clsPerson().GetBirthDate(), onBestDay(6, 0));
    EXPECT_EQ(engine.BestWindowStart(), onBestDay(6, 0));
    expectWindowHolds(onBestDay(6, 0), onBestDay(7, 0));
}

// A wedding in March 2028 at New Delhi, in the day's hours: the best
// sample's lagna rises while the Moon is still in the nakshatra before the
// best moment's, so the window starts later than the lagna.
TEST_F(BestWindow, ANakshatraChangeInsideTheLagnaSpanCutsTheWindow)
{
    WeddingCouple couple;
    setDelhi(place.clsPerson());
    search(QStringLiteral("Marriage (Vivaha)"), QStringLiteral("Marriage"), QDate(2028, 3, 1), QDate(2028, 3, 31),
           6.00, 21.00);
    expectWindowHolds(onBestDay(6, 0), onBestDay(21, 0));
    const QDateTime lagnaRose = engine.LagnaStartPlanets()->clsPerson().GetBirthDate().addSecs(120);
    const Seen atBest = seenAt(engine.BestMuhuDate());
    const Seen early = seenAt(lagnaRose);
    ASSERT_GT(lagnaRose, onBestDay(6, 0)) << "the lagna rose within the hours";
    ASSERT_EQ(early.shown[6], atBest.shown[6]) << "the same lagna";
    EXPECT_NE(early.shown[1], atBest.shown[1]) << "another nakshatra";
    EXPECT_GT(engine.BestWindowStart(), lagnaRose);
}

// Far north in winter the daytime is an hour or so, and its Rahu kaal some
// minutes: less than the window's step. Buying a vehicle at Tromso, hours
// round midday on three winter days: the window holds every finding of the
// best moment at every minute, and the Rahu kaal lies within the hours.
TEST_F(BestWindow, AFarNorthRahuKaalShorterThanAStepIsLeftOut)
{
    setTromso(place.clsPerson());
    for (const QDate day : {QDate(2026, 11, 22), QDate(2027, 1, 19), QDate(2028, 1, 20)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        search(QStringLiteral("Buying a Vehicle"), QStringLiteral("BUYSELL"), day, day, 11.52, 12.30);
        const std::optional<double> daytime = engine.BestMuhuDay().daytimeHours();
        ASSERT_TRUE(daytime);
        ASSERT_LT(*daytime * 60 / 8, 10.0) << "a Rahu kaal shorter than ten minutes";
        const QDateTime from = onBestDay(11, 52), to = onBestDay(12, 30);
        bool seen = false;
        for (QDateTime m = from; m <= to && !seen; m = m.addSecs(60))
            seen = seenAt(m).elems.contains(QStringLiteral("RAHUKAAL"));
        ASSERT_TRUE(seen) << "the Rahu kaal lies within the hours";
        expectWindowHolds(from, to);
    }
}

// Hours to 24.00 run to the end of the date: the window grows past the best
// moment while its findings hold (on 7 March 2027 they hold for two hours).
TEST_F(BestWindow, HoursToTwentyFourRunToTheEndOfTheDate)
{
    search(QStringLiteral("Buying a Vehicle"), QStringLiteral("BUYSELL"), QDate(2027, 3, 7), QDate(2027, 3, 7), 0.00,
           24.00);
    expectWindowHolds(onBestDay(0, 0), onBestDay(23, 59));
    EXPECT_GT(engine.BestWindowEnd(), engine.BestMuhuDate());
}

// A night from 22.00 to 04.00 over two months at New Delhi: every night is
// sampled over its whole hours, the best moment lies within them, and its
// window holds minute by minute within the night it belongs to.
TEST_F(BestWindow, ANightFromTenToFourIsSearchedWhole)
{
    setDelhi(place.clsPerson());
    const QDate first(2028, 1, 4), last(2028, 3, 3);
    search(QStringLiteral("Joining a New Job"), QStringLiteral("Job"), first, last, 0.00, 6.00);
    const int sixHours = engine.SampleCount();
    search(QStringLiteral("Joining a New Job"), QStringLiteral("Job"), first, last, 22.00, 4.00);
    EXPECT_EQ(engine.SampleCount(), sixHours);
    const QDateTime best = engine.BestMuhuDate();
    const bool evening = best.time() >= QTime(22, 0);
    ASSERT_TRUE(evening || best.time() <= QTime(4, 0)) << best.toString(Qt::ISODate).toStdString();
    const QDate night = evening ? best.date() : best.date().addDays(-1);
    ASSERT_GE(night, first);
    ASSERT_LE(night, last);
    expectWindowHolds(QDateTime(night, QTime(22, 0), Qt::UTC), QDateTime(night.addDays(1), QTime(4, 0), Qt::UTC));
}

// The library's Rahu kaal spells of the daytimes opened on the dates first
// to last: the weekday's eighth from each sunrise to the sunset that ends it.
std::vector<std::pair<QDateTime, QDateTime>> libraryRahuKaals(const EphemerisFixtures::NamedPlace &s, QDate first,
                                                              QDate last)
{
    static const int eighthOfWeekday[] = {8, 2, 7, 5, 6, 4, 3}; // Sunday first
    std::vector<std::pair<QDateTime, QDateTime>> spells;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        for (const LibrarySunTimes::Crossing &c : LibrarySunTimes::crossingsOfDate(s, d)) {
            if (!c.rising)
                continue;
            const auto sets = LibrarySunTimes::libraryCrossings(s, c.jd, c.jd + 1, SE_CALC_SET);
            if (sets.empty())
                continue;
            const QDateTime rise = LibrarySunTimes::localOf(s, c.jd);
            const qint64 eighth = rise.secsTo(LibrarySunTimes::localOf(s, sets.front())) / 8;
            const QDateTime start = rise.addSecs((eighthOfWeekday[d.dayOfWeek() % 7] - 1) * eighth);
            spells.push_back({start, start.addSecs(eighth)});
        }
    }
    return spells;
}

// Whether the clock time `m` lies in a spell, widened at each end by the
// margin (narrowed where it is negative); the engine's moments are read as
// the clock times they name.
bool inAny(const std::vector<std::pair<QDateTime, QDateTime>> &spells, const QDateTime &clock, qint64 marginSecs = 0)
{
    const QDateTime m(clock.date(), clock.time(), Qt::UTC);
    for (const auto &[from, to] : spells) {
        if (m >= from.addSecs(-marginSecs) && m < to.addSecs(marginSecs))
            return true;
    }
    return false;
}

// At the southern polar circle in December the Sun sets for minutes about
// midnight, and 18 December holds two sunrises: the daytime opened by the
// second runs through the 19th, whose late morning holds Friday's Rahu
// kaal. A search of late mornings finds the Rahu kaal at every moment that
// lies in it: a moment chosen inside it is held back by it and its window
// stays inside it.
TEST_F(BestWindow, AtThePolarCircleTheDaytimeFromTheDateBeforeKeepsItsRahuKaal)
{
    const EphemerisFixtures::NamedPlace circle{"66S34 93E01", 66, 34, "S", 93, 1, "E", 6};
    setPlace(place.clsPerson(), 66, 34, QStringLiteral("S"), 93, 1, QStringLiteral("E"), 6.0,
             QStringLiteral("Polar circle"), QStringLiteral("Antarctica"));
    search(QStringLiteral("Joining a New Job"), QStringLiteral("Job"), QDate(2026, 12, 15), QDate(2026, 12, 23), 11.30,
           12.30);
    const auto spells = libraryRahuKaals(circle, QDate(2026, 12, 13), QDate(2026, 12, 23));
    // The late morning of the 19th lies in the Rahu kaal of the 18th's
    // second daytime.
    ASSERT_TRUE(inAny(spells, QDateTime(QDate(2026, 12, 19), QTime(11, 35), Qt::UTC)));
    for (const MuhuMoment &sample : engine.Moments()) {
        const bool in = sample.Elems.contains(QStringLiteral("RAHUKAAL-"));
        if (inAny(spells, sample.Date, -120))
            EXPECT_TRUE(in) << sample.Date.toString(Qt::ISODate).toStdString();
        else if (!inAny(spells, sample.Date, 120))
            EXPECT_FALSE(in) << sample.Date.toString(Qt::ISODate).toStdString();
    }
    const QDateTime best = engine.BestMuhuDate();
    const bool bestIn = inAny(spells, best);
    EXPECT_EQ(engine.BestMuhuFructElems().contains(QStringLiteral("RAHUKAAL")), bestIn);
    EXPECT_EQ(engine.BestMuhuBars().contains(QStringLiteral("RAHUKAAL")), bestIn);
    for (QDateTime m = engine.BestWindowStart(); m <= engine.BestWindowEnd(); m = m.addSecs(60)) {
        if (inAny(spells, m, -60))
            EXPECT_TRUE(bestIn) << m.toString(Qt::ISODate).toStdString();
        else if (!inAny(spells, m, 60))
            EXPECT_FALSE(bestIn) << m.toString(Qt::ISODate).toStdString();
    }
    expectWindowHolds(onBestDay(11, 30), onBestDay(12, 30));
}

// At 66 34' S the program's lagna can leave its sign for a few minutes (the
// opposite point rises) and come back between two steps of the window. A
// window that spans such an excursion holds minutes of another lagna; each
// of these searches has its best moment beside one, and its window must
// stop short of it, minute by minute as the charts show them.
TEST_F(BestWindow, AtTheSouthernPolarCircleALagnaGoneForMinutesEndsTheWindow)
{
    const struct {
        const char *name, *category;
        QDate from, to;
        double hourFrom, hourTo;
        QDateTime best;
        QDateTime otherLagna; // a minute beside the best moment under another lagna
    } cases[] = {
        {"Borrowing Money", "FINANCE", QDate(2027, 5, 12), QDate(2027, 5, 15), 12.00, 20.00,
         QDateTime(QDate(2027, 5, 12), QTime(14, 30), Qt::UTC), QDateTime(QDate(2027, 5, 12), QTime(14, 28), Qt::UTC)},
        {"Buying a Vehicle", "BUYSELL", QDate(2026, 5, 15), QDate(2026, 5, 20), 6.00, 21.00,
         QDateTime(QDate(2026, 5, 18), QTime(13, 30), Qt::UTC), QDateTime(QDate(2026, 5, 18), QTime(14, 1), Qt::UTC)},
        {"Fixing the Main Door", "Construction", QDate(2026, 4, 14), QDate(2026, 4, 18), 6.00, 21.00,
         QDateTime(QDate(2026, 4, 15), QTime(16, 0), Qt::UTC), QDateTime(QDate(2026, 4, 15), QTime(16, 11), Qt::UTC)},
    };
    setPlace(place.clsPerson(), 66, 34, QStringLiteral("S"), 93, 1, QStringLiteral("E"), 6.0,
             QStringLiteral("Polar circle"), QStringLiteral("Antarctica"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        search(QString::fromLatin1(c.name), QString::fromLatin1(c.category), c.from, c.to, c.hourFrom, c.hourTo);
        ASSERT_EQ(engine.BestMuhuDate(), c.best);
        const Seen atBest = seenAt(c.best);
        ASSERT_NE(seenAt(c.otherLagna).shown[6], atBest.shown[6]) << "another lagna beside the best moment";
        const int hourFrom = int(c.hourFrom), hourTo = int(c.hourTo);
        expectWindowHolds(onBestDay(hourFrom, 0), onBestDay(hourTo, 0));
        if (c.otherLagna < c.best)
            EXPECT_GT(engine.BestWindowStart(), c.otherLagna);
        else
            EXPECT_LT(engine.BestWindowEnd(), c.otherLagna);
    }
}

// London on Monday 30 October 2028: the Sun rises at 06:57, nearly two
// minutes later than a day after Sunday's sunrise. The minutes before it,
// even those more than a day after Sunday's sunrise, belong to Sunday's day
// and the minutes after it to Monday's, by the library's own sunrises, and
// a window about the sunrise holds the minutes of one of them only.
TEST_F(BestWindow, AboutALateAutumnSunriseAWindowHoldsOnlyItsOwnWeekday)
{
    const EphemerisFixtures::NamedPlace london{"London", 51, 30, "N", 0, 7, "W", 0};
    setPlace(place.clsPerson(), 51, 30, QStringLiteral("N"), 0, 7, QStringLiteral("W"), 0.0, QStringLiteral("London"),
             QStringLiteral("United Kingdom"));
    const QDate date(2028, 10, 30);
    std::vector<QDateTime> rises;
    for (const QDate d : {date.addDays(-1), date}) {
        for (const LibrarySunTimes::Crossing &c : LibrarySunTimes::crossingsOfDate(london, d)) {
            if (c.rising)
                rises.push_back(LibrarySunTimes::localOf(london, c.jd));
        }
    }
    ASSERT_EQ(rises.size(), 2u);
    ASSERT_GT(rises[0].secsTo(rises[1]), 24 * 3600 + 60) << "a sunrise later than a day after the one before";
    // Sunday's day up to Monday's sunrise, Monday's from it; none within
    // 40 seconds of the sunrise, where the rounding to the minute decides.
    const auto weekdayAt = [&](const QDateTime &m) {
        if (m.secsTo(rises[1]) >= 40)
            return CivilWeekday(rises[0].date());
        if (rises[1].secsTo(m) >= 40)
            return CivilWeekday(rises[1].date());
        return 0;
    };
    search(QStringLiteral("Buying a Vehicle"), QStringLiteral("BUYSELL"), date, date, 6.45, 7.15);
    const QDateTime from(date, QTime(6, 45), Qt::UTC), to(date, QTime(7, 15), Qt::UTC);
    int lateMinutes = 0; // more than a day after Sunday's sunrise, before Monday's
    for (QDateTime m = from; m <= to; m = m.addSecs(60)) {
        const int weekday = weekdayAt(m);
        if (weekday == 0)
            continue;
        EXPECT_EQ(seenAt(m).shown[4], weekday) << m.toString(Qt::ISODate).toStdString();
        lateMinutes += weekday == 1 && rises[0].secsTo(m) > 24 * 3600;
    }
    EXPECT_GT(lateMinutes, 0);
    const int bestWeekday = weekdayAt(engine.BestMuhuDate());
    ASSERT_NE(bestWeekday, 0);
    for (QDateTime m = engine.BestWindowStart(); m <= engine.BestWindowEnd(); m = m.addSecs(60)) {
        const int weekday = weekdayAt(m);
        EXPECT_TRUE(weekday == 0 || weekday == bestWeekday) << m.toString(Qt::ISODate).toStdString();
    }
    expectWindowHolds(from, to);
}

// The short night that ends a polar day, about midnight: the polar day
// takes the civil weekday up to midnight and the next after it, and so does
// the night, whose latest sunrise opened the polar day weeks before; the
// Sun's next rise opens the new day. A window from a best moment before
// midnight holds none of the minutes after it, of another weekday, however
// few they are before the Sun sets and rises again.
TEST_F(BestWindow, AfterAPolarDayAWindowAcrossMidnightHoldsOnlyItsOwnWeekday)
{
    const struct {
        const char *name, *category;
        int latDeg, latMin;
        const char *ns;
        QDate date;
        double hourFrom, hourTo;
    } cases[] = {
        {"Opening a Shop", "Business", 68, 7, "N", QDate(2027, 7, 12), 23.46, 4.00},
        {"Lending Money", "FINANCE", 68, 7, "N", QDate(2027, 7, 12), 23.55, 0.35},
        {"Opening a Bank Account", "FINANCE", 67, 22, "S", QDate(2026, 1, 4), 23.53, 0.33},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setPlace(place.clsPerson(), c.latDeg, c.latMin, QString::fromLatin1(c.ns), 0, 0, QStringLiteral("E"), 0.0,
                 QStringLiteral("After the polar day"), QStringLiteral("Nowhere"));
        search(QString::fromLatin1(c.name), QString::fromLatin1(c.category), c.date, c.date, c.hourFrom, c.hourTo);
        const int fromHour = int(c.hourFrom), toHour = int(c.hourTo);
        const QDateTime from(c.date, QTime(fromHour, int(std::lround((c.hourFrom - fromHour) * 100))), Qt::UTC);
        const QDateTime to(c.date.addDays(1), QTime(toHour, int(std::lround((c.hourTo - toHour) * 100))), Qt::UTC);
        const QDateTime midnight(c.date.addDays(1), QTime(0, 0), Qt::UTC);
        ASSERT_LT(engine.BestMuhuDate(), midnight) << "a best moment before midnight";
        // The minutes after midnight, up to the Sun's rise, are of the next
        // civil day, and no minute of the night goes back to the day before.
        const Seen atBest = seenAt(engine.BestMuhuDate());
        for (QDateTime m = midnight; m <= midnight.addSecs(20 * 60); m = m.addSecs(60)) {
            const int weekday = seenAt(m).shown[4];
            EXPECT_TRUE(weekday != atBest.shown[4] && weekday == CivilWeekday(midnight.date()))
                << m.toString(Qt::ISODate).toStdString() << " weekday " << weekday;
        }
        expectWindowHolds(from, to);
        EXPECT_LT(engine.BestWindowEnd(), midnight);
    }
}

} // namespace
