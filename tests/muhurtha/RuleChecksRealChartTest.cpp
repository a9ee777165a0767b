// The rule checks fed with the values of real charts: almanac facts, and
// Swiss Ephemeris' own sidereal positions for the same moments.
#include "calc/EphemerisFixtures.h"
#include "muhurtha/ChartFacts.h"
#include "muhurtha/ElementEval.h"
#include "muhurtha/RuleChecksChart.h"
#include "muhurtha/RuleChecksMore.h"
#include "muhurtha/RuleChecksPanchanga.h"
#include "records/Functions.h"


#include <gtest/gtest.h>

using namespace EphemerisFixtures;
using namespace MuhuRules;

namespace {

constexpr double kIst = 5.5;

std::unique_ptr<clsPlanets> delhi(int day, int month, int year, int hour, int minutes = 0)
{
    auto chart = makeChart({day, month, year, hour, minutes, kIst});
    chart->Calculate();
    return chart;
}

// The element as a search asks it of the chart.
bool present(const char *code, clsPlanets &c)
{
    ChartFacts facts(c, NatalMoons{});
    return ElementPresent(ParseElementItem(QString::fromLatin1(code)), facts, false).value_or(false);
}

bool hariShayan(clsPlanets &c) { return present("HARISHAYAN", c); }

TEST(RuleChecksRealChart, PanchangaChecksOnAlmanacDays)
{
    // Devshayani Ekadashi, 29 June 2023: Vishnu's sleep begins on the 11th
    // tithi while the Sun is in Gemini; the day before it has not begun.
    auto ekadashi = delhi(29, 6, 2023, 12);
    EXPECT_EQ(ekadashi->Tithi(), 11);
    EXPECT_TRUE(hariShayan(*ekadashi));
    auto dashami = delhi(28, 6, 2023, 12);
    EXPECT_EQ(dashami->Tithi(), 10);
    EXPECT_FALSE(hariShayan(*dashami));

    // Ganesh Chaturthi, 19 September 2023 at noon: a rikta tithi.
    auto chaturthi = delhi(19, 9, 2023, 12);
    EXPECT_EQ(GetTithiGroup(chaturthi->Tithi()), 4);
    // Diwali, 12 November 2023 (a Sunday), evening: the new moon.
    auto diwali = delhi(12, 11, 2023, 18);
    EXPECT_EQ(diwali->Tithi(), 30);
    EXPECT_EQ(GetYoginiDir(diwali->Tithi()), 8);
    EXPECT_EQ(diwali->clsPerson().WeekDayOfBirth(), 1);

    // Khar maas: the Sun in sidereal Sagittarius at Christmas 2023, in
    // Capricorn after Makar Sankranti 2024.
    auto christmas = delhi(25, 12, 2023, 12);
    EXPECT_TRUE(GetKharMaas(christmas->PlanetSign(1)));
    auto sankranti = delhi(20, 1, 2024, 12);
    EXPECT_FALSE(GetKharMaas(sankranti->PlanetSign(1)));
    EXPECT_TRUE(IsUttarayan(sankranti->GetSunAyan()));
}

// The library's Moon less its Sun (tropical, which the ayanamsha leaves
// alike), 0 to 360, at a UT Julian day.
double elongationAt(double jdUt)
{
    const double et = jdUt + swe_deltat(jdUt);
    const double e = std::fmod(libraryLongitude(et, SE_MOON, 0) - libraryLongitude(et, SE_SUN, 0), 360.0);
    return e < 0 ? e + 360 : e;
}

// The library's last new moon before a UT Julian day, to a few seconds.
double newMoonBefore(double jdUt)
{
    double after = jdUt;
    while (!(elongationAt(after - 1) > 300 && elongationAt(after) < 60))
        after -= 1;
    double before = after - 1;
    while (after - before > 1e-5) {
        const double mid = (before + after) / 2;
        (elongationAt(mid) > 180 ? before : after) = mid;
    }
    return after;
}

// The library's sidereal (Lahiri) sign of the Sun at a UT Julian day.
int sunSignAt(double jdUt)
{
    ScopedSidMode lahiri(SE_SIDM_LAHIRI);
    return int(libraryLongitude(jdUt + swe_deltat(jdUt), SE_SUN, SEFLG_SIDEREAL) / 30) + 1;
}

double jdUtIst(QDate d, double hourIst)
{
    SweEphemeris::ensurePath();
    return swe_julday(d.year(), d.month(), d.day(), hourIst - kIst, SE_GREG_CAL);
}

// The lunar month by the library's new moons: the Sun's sign at the one that
// opens it and at the one that closes it.
struct LibraryMonth {
    int sunAtStart, sunAtEnd;
};

LibraryMonth libraryMonthOf(QDate d)
{
    const double start = newMoonBefore(jdUtIst(d, 12));
    const double end = newMoonBefore(start + 35);
    return {sunSignAt(start), sunSignAt(end)};
}

// The lunar month that opened at the new moon of 17 October 2020 (16 October
// 19:31 UT) with the Sun in the last degree of Virgo is Ashwin, the Sun
// entering Libra within it: the whole month lies in Vishnu's sleep, its dark
// half in early November too, as does the intercalary Ashwin before it. The
// sleep ends on Prabodhini Ekadashi, 25 November 2020.
TEST(RuleChecksRealChart, HariShayanOf2020HoldsThroughAshwinByItsTrueNewMoon)
{
    const LibraryMonth ashwin = libraryMonthOf(QDate(2020, 11, 3));
    ASSERT_EQ(ashwin.sunAtStart, 6);
    ASSERT_EQ(ashwin.sunAtEnd, 7);
    const LibraryMonth intercalary = libraryMonthOf(QDate(2020, 10, 1));
    ASSERT_EQ(intercalary.sunAtStart, 6);
    ASSERT_EQ(intercalary.sunAtEnd, 6);

    for (QDate d(2020, 9, 20); d <= QDate(2020, 11, 25); d = d.addDays(1)) {
        auto noon = delhi(d.day(), d.month(), d.year(), 12);
        EXPECT_TRUE(hariShayan(*noon)) << d.toString(Qt::ISODate).toStdString();
    }
    auto night = delhi(3, 11, 2020, 2, 30);
    EXPECT_TRUE(hariShayan(*night));
    auto intercalaryNoon = delhi(1, 10, 2020, 12);
    EXPECT_TRUE(present("KHARMAAS", *intercalaryNoon));
    for (const QDate d : {QDate(2020, 11, 26), QDate(2020, 11, 30), QDate(2020, 12, 5)}) {
        auto noon = delhi(d.day(), d.month(), d.year(), 12);
        EXPECT_FALSE(hariShayan(*noon)) << d.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(delhi(25, 11, 2020, 12)->Tithi(), 11);
    EXPECT_EQ(delhi(26, 11, 2020, 12)->Tithi(), 12);
}

// 2015 had an intercalary Ashadha (16 June to 16 July, the Sun in Gemini
// throughout): it comes before the true Ashadha, so the sleep begins only on
// the 11th tithi of the month after it. 2023 had an intercalary Shravana
// (18 July to 16 August), which lies wholly in the sleep.
TEST(RuleChecksRealChart, HariShayanAroundIntercalaryMonths)
{
    const LibraryMonth ashadha = libraryMonthOf(QDate(2015, 7, 1));
    ASSERT_EQ(ashadha.sunAtStart, 3);
    ASSERT_EQ(ashadha.sunAtEnd, 3);
    for (QDate d(2015, 6, 17); d <= QDate(2015, 7, 15); d = d.addDays(1)) {
        auto noon = delhi(d.day(), d.month(), d.year(), 12);
        EXPECT_FALSE(hariShayan(*noon)) << d.toString(Qt::ISODate).toStdString();
    }
    for (QDate d(2015, 7, 17); d <= QDate(2015, 8, 13); d = d.addDays(1)) {
        auto noon = delhi(d.day(), d.month(), d.year(), 12);
        EXPECT_EQ(hariShayan(*noon), noon->Tithi() >= 11) << d.toString(Qt::ISODate).toStdString();
    }

    const LibraryMonth shravana = libraryMonthOf(QDate(2023, 8, 1));
    ASSERT_EQ(shravana.sunAtStart, 4);
    ASSERT_EQ(shravana.sunAtEnd, 4);
    for (QDate d(2023, 7, 19); d <= QDate(2023, 8, 15); d = d.addDays(3)) {
        auto noon = delhi(d.day(), d.month(), d.year(), 12);
        EXPECT_TRUE(hariShayan(*noon)) << d.toString(Qt::ISODate).toStdString();
    }
}

// Vishnu's sleep in 2025, by the almanac: Devshayani Ekadashi on 6 July,
// Prabodhini Ekadashi on 1 November. The new moon of 21 October ends Ashwin
// with the Sun already in Libra; the dark half of Jyeshtha in late June runs
// with the Sun already in Gemini.
TEST(RuleChecksRealChart, HariShayanOf2025FollowsTheLunarMonths)
{
    const struct {
        int day, month;
        bool sleeping;
    } cases[] = {
        {20, 6, false}, {24, 6, false}, {5, 7, false}, {6, 7, true}, {4, 8, true},
        {19, 10, true}, {20, 10, true}, {25, 10, true}, {1, 11, true}, {2, 11, false},
        {10, 11, false},
    };
    for (const auto &c : cases) {
        auto chart = delhi(c.day, c.month, 2025, 12);
        EXPECT_EQ(hariShayan(*chart), c.sleeping) << c.day << "/" << c.month;
    }
    // The Sun is in Libra on 19 October and in Gemini on 20 June.
    EXPECT_EQ(delhi(19, 10, 2025, 12)->PlanetSign(1), 7);
    EXPECT_EQ(delhi(20, 6, 2025, 12)->PlanetSign(1), 3);
}

TEST(RuleChecksRealChart, CombustionAroundJupitersConjunctionWithTheSun)
{
    // Jupiter met the Sun on 18 May 2024 and Venus on 4 June 2024; on
    // 1 December 2023 Jupiter was just past opposition and Venus a morning
    // star far from the Sun.
    auto may = delhi(20, 5, 2024, 12);
    EXPECT_TRUE(IsJupVenCombust(may->Combust(5), may->Combust(3)));
    auto december = delhi(1, 12, 2023, 12);
    EXPECT_FALSE(IsJupVenCombust(december->Combust(5), december->Combust(3)));
}

struct Positions {
    BodyValues signs{}, naks{};
    int moonNak = 0;
    double moonLongi = 0;
};

Positions fromChart(clsPlanets &c)
{
    Positions p;
    for (int b = 0; b <= 9; ++b) {
        p.signs[b] = c.PlanetRashiNum(b);
        p.naks[b] = c.NakOf(b);
    }
    p.moonNak = c.Nakshatra();
    p.moonLongi = c.PlanetLongi(7).toDouble();
    return p;
}

// The same moment from the library: Lahiri sidereal positions, the mean node
// and the sidereal ascendant.
Positions fromLibrary(int day, int month, int year, double hourUt, double lat, double lon)
{
    static const int kBody[] = {0, SE_SUN, SE_MERCURY, SE_VENUS, SE_MARS, SE_JUPITER,
                                SE_SATURN, SE_MOON, SE_MEAN_NODE};
    const double et = jdEt(year, month, day, hourUt);
    double lons[10] = {};
    for (int b = 1; b <= 8; ++b)
        lons[b] = libraryLongitude(et, kBody[b], SEFLG_SIDEREAL);
    lons[9] = std::fmod(lons[8] + 180, 360);
    double cusps[13] = {}, ascmc[10] = {};
    swe_houses_ex(swe_julday(year, month, day, hourUt, SE_GREG_CAL), SEFLG_SIDEREAL, lat, lon,
                  'P', cusps, ascmc);
    lons[0] = ascmc[0];
    Positions p;
    for (int b = 0; b <= 9; ++b) {
        p.signs[b] = int(lons[b] / 30) + 1;
        p.naks[b] = int(lons[b] / (360.0 / 27)) + 1;
    }
    p.moonNak = p.naks[7];
    p.moonLongi = lons[7];
    return p;
}

struct Verdicts {
    bool shuddhi, jamitra, yuti, latta, paat, kranti, upagraha, dagdha;
    bool operator==(const Verdicts &) const = default;
};

Verdicts judge(const Positions &p, int tithi)
{
    return {CheckLagnaShuddhi(p.signs), IsJamitraDosha(p.signs), IsYutiDosha(p.moonNak, p.naks),
            IsLattaDosha(p.moonNak, p.naks, p.moonLongi), IsPaatDosha(p.moonNak, p.naks[1]),
            IsKrantiSamya(p.signs[1], p.signs[7]), IsUpagrahaDosha(p.naks[1], p.naks[7]),
            IsTithiDagdha(p.signs[1], tithi)};
}

TEST(RuleChecksRealChart, ChartDoshasAgreeWithTheLibrarysOwnChart)
{
    ScopedSidMode lahiri(SE_SIDM_LAHIRI);
    const double lat = DMSToDecimal(28, 39, 0), lon = DMSToDecimal(77, 13, 0);
    int seen[8] = {};
    int compared = 0;
    QDate date(2024, 1, 3);
    for (int i = 0; i < 60; ++i, date = date.addDays(6)) {
        auto chart = delhi(date.day(), date.month(), date.year(), 10, 30);
        const Positions ours = fromChart(*chart);
        const Positions theirs = fromLibrary(date.day(), date.month(), date.year(), 5.0, lat, lon);
        // A body on the edge of a sign or star may fall either side by the
        // arc-seconds the two computations differ; such a moment says
        // nothing about the checks.
        if (ours.signs != theirs.signs || ours.naks != theirs.naks)
            continue;
        ++compared;
        const Verdicts v = judge(ours, chart->Tithi());
        EXPECT_TRUE(v == judge(theirs, chart->Tithi())) << date.toString(Qt::ISODate).toStdString();
        const bool all[] = {v.shuddhi, v.jamitra, v.yuti, v.latta, v.paat, v.kranti, v.upagraha, v.dagdha};
        for (int k = 0; k < 8; ++k)
            seen[k] += all[k];
    }
    EXPECT_GE(compared, 50);
    // The year's charts reach most of the faults at least once.
    EXPECT_GT(seen[0], 0); // lagna shuddhi
    EXPECT_GT(seen[1], 0); // jamitra
    EXPECT_GT(seen[6], 0); // upagraha
}

// The Moon crossing from Ashlesha into Magha (120 degrees), found with the
// library; the chart's Moon shortly before it lies in the junction.
TEST(RuleChecksRealChart, GandantaAndPoisonWindowOfTheMoonOnARealCrossing)
{
    ScopedSidMode lahiri(SE_SIDM_LAHIRI);
    QDateTime t(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    auto moonAt = [](const QDateTime &u) {
        const QDate d = u.date();
        return libraryLongitude(jdEt(d.year(), d.month(), d.day(), u.time().msecsSinceStartOfDay() / 3.6e6),
                                SE_MOON, SEFLG_SIDEREAL);
    };
    while (!(moonAt(t) < 120 && moonAt(t.addSecs(600)) >= 120))
        t = t.addSecs(600);
    auto chartAt = [](const QDateTime &u) {
        auto c = makeChart({u.date().day(), u.date().month(), u.date().year(), u.time().hour(),
                            u.time().minute(), 0});
        c->Calculate();
        return c;
    };
    auto before = chartAt(t.addSecs(-40 * 60));
    EXPECT_EQ(before->Nakshatra(), 9);
    EXPECT_TRUE(IsGandanta(9, before->PlanetLongi(7).toDouble()));
    auto earlier = chartAt(t.addSecs(-3 * 3600));
    EXPECT_FALSE(IsGandanta(9, earlier->PlanetLongi(7).toDouble()));
    // Ashlesha's poison window starts at 113°46'40": the Moon is past it.
    EXPECT_FALSE(IsVishNakLongi(before->PlanetLongi(7).toDouble()));
    auto after = chartAt(t.addSecs(40 * 60));
    EXPECT_EQ(after->Nakshatra(), 10);
    EXPECT_TRUE(IsGandanta(10, after->PlanetLongi(7).toDouble()));
}

} // namespace
