// The strength and state predicates over charts whose longitudes are set by
// hand, and the day-chart test against real noons and midnights.
#include "EphemerisFixtures.h"
#include "calc/CalcErrors.h"
#include "calc/TextLookup.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

using namespace EphemerisFixtures;

namespace {

// A fresh chart for each placement: the sign store is only renewed by
// Calculate.
std::unique_ptr<clsPlanets> placed(std::initializer_list<std::pair<int, double>> lons)
{
    auto c = std::make_unique<clsPlanets>();
    for (const auto &[p, lon] : lons)
        c->setLysPlnt(p, lon);
    return c;
}

TEST(Predicates, ExaltationAndDebilitationSigns)
{
    clsPlanets chart;
    // Both tables are indexed by planet number, with entry 0 as padding so that exalted[p] belongs
    // to planet p; each debilitation sign is the seventh from the exaltation sign, e.g. planet 1
    // is exalted in 1 and debilitated in 7, and planet 6 is exalted in 12 and debilitated in 6.
    const int exalted[] = {0, 1, 6, 12, 10, 4, 7, 2, 2, 8};
    const int debilitated[] = {0, 7, 12, 6, 4, 10, 1, 8, 8, 2};
    for (int p = 1; p <= 9; ++p) {
        for (int s = 1; s <= 12; ++s) {
            EXPECT_EQ(chart.CheckIfExalted(p, s), s == exalted[p]) << p << " " << s;
            EXPECT_EQ(chart.CheckIfDebi(p, s), s == debilitated[p]) << p << " " << s;
        }
    }
    // Planet numbers outside 1 to 9, including 0 and negatives, give false for every sign from 0
    // to 13 rather than throwing.
    for (int p : {0, 10, 12, -1}) {
        for (int s = 0; s <= 13; ++s) {
            EXPECT_FALSE(chart.CheckIfExalted(p, s)) << p;
            EXPECT_FALSE(chart.CheckIfDebi(p, s)) << p;
        }
    }
    // The sign arrives as a QVariant: numeric text converts to a sign number, while a sign name or
    // an empty variant gives false.
    EXPECT_TRUE(chart.CheckIfExalted(1, QStringLiteral("1")));
    EXPECT_FALSE(chart.CheckIfExalted(1, QStringLiteral("Aries")));
    EXPECT_FALSE(chart.CheckIfExalted(1, QVariant()));
}

TEST(Predicates, OwnSigns)
{
    clsPlanets chart;
    struct Case { int p, s; bool own; };
    const Case cases[] = {
        {1, 5, true},   {1, 4, false},  {2, 3, true},   {2, 6, true},  {3, 2, true},  {3, 7, true},
        {4, 1, true},   {4, 8, true},   {5, 9, true},   {5, 12, true}, {6, 10, true}, {6, 11, true},
        {7, 4, true},   {7, 5, false},  {8, 11, true},  {9, 8, true},  {10, 11, true}, {11, 12, true},
        {12, 8, true},  {12, 1, false}, {13, 8, false}, {0, 5, false}, {2, 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chart.CheckOwnHouse(c.p, c.s), c.own) << c.p << " " << c.s;
}

TEST(Predicates, DirectionalStrength)
{
    clsPlanets chart;
    struct Case { int p; int s; int r; bool strong; };
    // Each row is planet, sign and reference sign; planet 4 in sign 12 counted from 3 is the tenth
    // house and strong, while sign 10 from 3 is the eighth and not.
    const Case cases[] = {
        {1, 10, 1, true},  {1, 10, 13, true}, {4, 12, 3, true},  {4, 10, 3, false},
        {7, 4, 1, true},   {3, 3, 12, true},  {6, 7, 1, true},   {6, 1, 7, true},
        {2, 5, 5, true},   {5, 13, 13, true}, {5, 1, 13, false}, {2, 12, 0, false},
        {1, 12, 3, true},  {8, 10, 1, false}, {9, 1, 1, false},  {0, 1, 1, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chart.CheckDigBala(c.p, c.s, c.r), c.strong) << c.p << " " << c.s << " " << c.r;
}

TEST(Predicates, StrongByExaltationOwnSignOrDirection)
{
    clsPlanets chart;
    chart.setLysPlnt(0, 45); // lagna in Taurus
    // With the lagna in sign 2, sign 11 is the tenth house from it, the Sun's directional house as
    // in DigBala, while signs 1 and 5 are its exaltation and own signs and sign 7 is none of
    // these.
    EXPECT_TRUE(chart.CheckIfStrong(1, 11));
    EXPECT_TRUE(chart.CheckIfStrong(1, 1));
    EXPECT_TRUE(chart.CheckIfStrong(1, 5));
    EXPECT_FALSE(chart.CheckIfStrong(1, 7));
    EXPECT_TRUE(chart.CheckIfStrong(2, 2)); // Mercury in the lagna's sign
    EXPECT_FALSE(chart.CheckIfStrong(8, 1));
}

TEST(Predicates, DeepestDegrees)
{
    struct Case { int p; double lon; bool exalt; bool debi; };
    // A narrow window: the Sun is deepest exalted at 9.5 and 10 but not at 9.4 or 10.1, and
    // deepest debilitated at 190 but not at 189.4.
    const Case cases[] = {
        {1, 9.5, true, false},    {1, 10, true, false},     {1, 9.4, false, false},  {1, 10.1, false, false},
        {1, 190, false, true},    {1, 189.4, false, false}, {3, 356.5, true, false}, {3, 177, false, true},
        {6, 20, false, true},     {6, 200, true, false},    {4, 118, false, true},   {7, 32.7, true, false},
        {2, 345, false, true},    {5, 95, true, false},     {8, 30, false, false},
    };
    for (const Case &c : cases) {
        clsPlanets chart;
        chart.setLysPlnt(c.p, c.lon);
        EXPECT_EQ(chart.CheckHighestExaltDeg(c.p), c.exalt) << c.p << " " << c.lon;
        EXPECT_EQ(chart.CheckHighestDebiDeg(c.p), c.debi) << c.p << " " << c.lon;
    }
    clsPlanets chart;
    // Body 0 and the out-of-range body 27 both give false instead of throwing.
    EXPECT_FALSE(chart.CheckHighestExaltDeg(0));
    EXPECT_FALSE(chart.CheckHighestExaltDeg(27));
}

TEST(Predicates, HoraOfTheHalfSign)
{
    struct Case { double lon; int hora; };
    // Boundaries go with the earlier half: 15 gives 1 and 15.5 gives 7 in sign 1, while in sign 2
    // the order runs the other way, 45 giving 7 and 46 giving 1.
    const Case cases[] = {{15, 1}, {15.5, 7}, {0.2, 1}, {45, 7}, {46, 1}, {60, 7}, {75, 1}, {359, 1}, {345, 7}};
    for (const Case &c : cases) {
        auto chart = placed({{3, c.lon}});
        EXPECT_EQ(chart->CheckHora(3), c.hora) << c.lon;
    }
    clsPlanets chart;
    // Unlike the sign predicates, a body outside 0 to 13 throws SubscriptError.
    EXPECT_THROW(chart.CheckHora(14), SubscriptError);
    EXPECT_THROW(chart.CheckHora(-1), SubscriptError);
}

TEST(Predicates, CombustionIsAPlainDifference)
{
    clsPlanets chart;
    // Arguments are the Sun's longitude, a planet and its longitude; the difference does not wrap
    // at 360, so 350 and 5 are 345 apart, and the orb depends on the planet: 12 holds for planet 7
    // but 12.1 fails, 8 holds for planet 4 but not for 3.
    EXPECT_FALSE(chart.CheckIfCombust(350, 2, 5));
    EXPECT_TRUE(chart.CheckIfCombust(10, 7, 22));
    EXPECT_FALSE(chart.CheckIfCombust(10, 7, 22.1));
    EXPECT_TRUE(chart.CheckIfCombust(100, 4, 92));
    EXPECT_FALSE(chart.CheckIfCombust(100, 3, 92));
    EXPECT_TRUE(chart.CheckIfCombust(QStringLiteral("100"), 6, 109));
    EXPECT_FALSE(chart.CheckIfCombust(100, 1, 100));
    EXPECT_FALSE(chart.CheckIfCombust(100, 8, 100));
}

class CombustionText : public ::testing::Test {
protected:
    void SetUp() override
    {
        TextLookup::forgetReportedMissing();
        // Texts come from the English data file opened read-only, with no second database.
        chart.setTextDB(Database::open(Folders::programFile("EPHE/ENGLISH/ENGLISH.Dat"), Database::Mode::ReadOnly),
                        DatabasePtr());
    }
    // Body p at lon, moving by `motion` degrees over the next hour.
    void place(int p, double lon, double motion)
    {
        chart.setLysPlnt(p, lon);
        // Body p + 13 holds where p will be an hour later, so a negative motion marks the body as
        // retrograde.
        chart.setLysPlnt(p + 13, lon + motion);
    }
    std::shared_ptr<Messages::Recorder> rec = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{rec};
    clsPlanets chart;
};

TEST_F(CombustionText, WiderOrbsNarrowedWhenRetrograde)
{
    const QString combust = chart.GetTextBetween("CNVT", "True", "ASTA").toString();
    const QString clear = chart.GetTextBetween("CNVT", "False", "ASTA").toString();
    // Stop early if the data holds no combust text or both texts are the same, since every check
    // below compares against them.
    ASSERT_FALSE(combust.isEmpty());
    ASSERT_NE(combust, clear);
    place(1, 100, 0.04);
    EXPECT_EQ(chart.AstaText(1).toString(), clear); // the Sun is never combust
    struct Case { int p; double lon; double motion; bool combust; };
    // Motion changes the orb: planet 2 at 13 ahead of the Sun is combust moving forward but not
    // backward, planet 4 is combust at 17 but not at 17.5, and planet 7 at 12 but not at 12.5.
    const Case cases[] = {
        {2, 113, 0.05, true},  {2, 113, -0.02, false}, {2, 88, -0.02, true},  {3, 109.5, 0.05, true},
        {3, 109.5, -0.01, false}, {4, 117, 0.03, true}, {4, 117.5, 0.03, false}, {5, 91, -0.01, false},
        {5, 111, 0.01, true},  {6, 85, -0.01, true},   {7, 112, 0.5, true},    {7, 112.5, 0.5, false},
    };
    for (const Case &c : cases) {
        place(c.p, c.lon, c.motion);
        EXPECT_EQ(chart.AstaText(c.p).toString(), c.combust ? combust : clear) << c.p << " " << c.lon;
    }
    place(1, 355, 0.04);
    place(4, 5, 0.03);
    EXPECT_EQ(chart.AstaText(4).toString(), clear); // 350 apart, not 10
    // Body 8 is clear whatever its place.
    EXPECT_EQ(chart.AstaText(8).toString(), clear);
    // No lookup in this test may have raised a message.
    EXPECT_TRUE(rec->messages.empty());
}

TEST(Predicates, DayChartByTheLagnaAheadOfTheSun)
{
    struct Case { double lagna; bool day; };
    // With the Sun at 200, it is a day chart when the lagna leads the Sun, counted forward, by
    // more than 0 and less than 180: 10 leads by 170 and is day, 20 leads by exactly 180 and is
    // not.
    const Case cases[] = {{300, true}, {10, true}, {30, false}, {200, false}, {201, true}, {20, false}};
    for (const Case &c : cases) {
        auto chart = placed({{1, 200}, {0, c.lagna}});
        EXPECT_EQ(chart->CheckIfDay(), c.day) << c.lagna;
    }
}

TEST(Predicates, DayChartAtRealNoonAndMidnight)
{
    // New Delhi, Indian time: the Sun is above the horizon at noon and below
    // it at midnight on every date of the year.
    for (int month = 1; month <= 12; month += 3) {
        auto noon = makeChart({15, month, 2024, 12, 30, 5.5});
        noon->Calculate();
        EXPECT_TRUE(noon->CheckIfDay()) << month;
        auto night = makeChart({15, month, 2024, 0, 30, 5.5});
        night->Calculate();
        EXPECT_FALSE(night->CheckIfDay()) << month;
    }
}

TEST(Predicates, PlanetsCountedInASign)
{
    auto chart = placed({{1, 10}, {2, 20}, {3, 40}, {4, 25}, {5, 200}, {6, 0}, {7, 359},
                         {8, 5}, {9, 15}, {10, 16}, {11, 17}, {12, 18}, {0, 3}});
    // Sign 1 also holds the lagna and bodies 8 to 12, yet only four are counted, so only bodies 1
    // to 7 take part; body 5 at 200 lies in sign 7, which leaves sign 5 empty.
    EXPECT_EQ(chart->CountPlanetInSign(1), 4); // Sun, Mercury, Mars, Saturn
    EXPECT_EQ(chart->CountPlanetInSign(2), 1);
    EXPECT_EQ(chart->CountPlanetInSign(12), 1);
    EXPECT_EQ(chart->CountPlanetInSign(5), 0);
    EXPECT_EQ(chart->CountPlanetInSign(0), 0);
    EXPECT_EQ(chart->CountPlanetInSign(13), 0);
}

TEST(Predicates, AgePeriodMethod2IsEmpty)
{
    clsPlanets chart;
    // Whatever the argument's type, the result is a null QVariant.
    EXPECT_TRUE(chart.AgePeriodMethod2(5).isNull());
    EXPECT_TRUE(chart.AgePeriodMethod2(QStringLiteral("x")).isNull());
    EXPECT_TRUE(chart.AgePeriodMethod2(QVariant()).isNull());
}

} // namespace
