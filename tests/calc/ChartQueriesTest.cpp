// The chart calculator's sign, nakshatra, calendar and divisional-lord
// queries over its longitude table, and the panchanga of many moments
// against the library's own sidereal Sun and Moon.
#include "EphemerisFixtures.h"
#include "calc/CalcErrors.h"
#include "calc/TextLookup.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "records/Common.h"

#include <gtest/gtest.h>

using namespace EphemerisFixtures;

namespace {

// A chart whose table is set by hand: lagna (entry 0) and bodies 1 to 12.
class TableChart : public ::testing::Test {
protected:
    void set(int p, double lon) { chart.setLysPlnt(p, lon); }
    clsPlanets chart;
};

TEST_F(TableChart, HouseCountedFromTheLagnaSign)
{
    set(0, 345); // Pisces
    set(7, 10);  // Aries
    EXPECT_EQ(chart.PlanetHouse(7), 2);
    set(0, 10);
    set(7, 345);
    EXPECT_EQ(chart.PlanetHouse(7), 12);
    set(4, 15);
    EXPECT_EQ(chart.PlanetHouse(4), 1);
    EXPECT_EQ(chart.PlanetHouse(0), 1);
}

TEST_F(TableChart, SignsAndLordsOfBodies)
{
    set(1, 30); // exactly 30: Taurus
    set(7, 125.5);
    EXPECT_EQ(chart.PlanetRashiNum(1), 2);
    EXPECT_EQ(chart.PlanetSign(1), 2);
    EXPECT_EQ(chart.Sign(7), 5);
    EXPECT_EQ(chart.RashiNum(), 5);
    EXPECT_EQ(chart.GetSign(7), 5);
    EXPECT_EQ(chart.PlanetSignLord(7).toInt(), 1);
    EXPECT_EQ(chart.PlanetRashiLordNum(5).toInt(), 1);
    EXPECT_EQ(chart.PlanetRashiLordNum(125.5).toInt(), 1);
    EXPECT_TRUE(chart.PlanetRashiLordNum(13).isNull());
    EXPECT_EQ(chart.SignLord(12).toInt(), 5);
    EXPECT_TRUE(chart.SignLord(0).isNull());
    EXPECT_TRUE(chart.SignLord(13).isNull());
    EXPECT_TRUE(chart.SignLord(5.5).isNull());
    for (int s = 1; s <= 12; ++s) {
        EXPECT_EQ(chart.GetRashiLordNum(s), chart.SignLord(s)) << s;
        EXPECT_EQ(chart.FindRashiLordNo(s), chart.SignLord(s)) << s;
        EXPECT_EQ(chart.GetHouseLord(s), chart.SignLord(s)) << s;
    }
    EXPECT_TRUE(chart.GetRashiLordNum(0).isNull());
    set(6, 165); // Virgo
    EXPECT_EQ(chart.FindPlanetDirection(6), 4);
    EXPECT_EQ(chart.RashiClass(4), 1);
    EXPECT_EQ(chart.HouseClass(8).toInt(), 2);
    EXPECT_TRUE(chart.HouseClass(0).isNull());
    EXPECT_EQ(chart.GetRashiElement(11), 3);
    EXPECT_EQ(chart.ConvertRashiNum(30), 1);
}

TEST_F(TableChart, StoresRejectIndexesOutsideTheirTables)
{
    EXPECT_THROW(chart.PlanetSign(14), SubscriptError);
    EXPECT_THROW(chart.Sign(-1), SubscriptError);
    EXPECT_THROW(chart.KrishAmsha(27), SubscriptError);
    EXPECT_THROW(chart.PlanetRashiNum(27), SubscriptError);
    EXPECT_NO_THROW(chart.PlanetSign(13));
}

TEST_F(TableChart, DegreesWithinTheSign)
{
    set(3, 30);
    set(5, 75.25);
    EXPECT_EQ(chart.KrishAmsha(3), 30);
    EXPECT_EQ(chart.KrishAmsha(5), 15.25);
    EXPECT_EQ(chart.KrishAmsha(4), 0); // before any longitude
}

TEST_F(TableChart, CombustAroundTheCircle)
{
    set(1, 359);
    set(2, 2);
    EXPECT_TRUE(chart.Combust(2)); // 3 degrees apart across 0 Aries
    set(1, 100);
    set(7, 112);
    EXPECT_TRUE(chart.Combust(7));
    set(7, 112.01);
    EXPECT_FALSE(chart.Combust(7));
    EXPECT_FALSE(chart.Combust(1));
    EXPECT_FALSE(chart.Combust(8));
}

TEST_F(TableChart, SignsOccupied)
{
    for (int p = 1; p <= 7; ++p)
        set(p, 40 + p);
    set(8, 200);
    set(9, 20);
    EXPECT_EQ(chart.SignOccupiedNum(0), 1);
    EXPECT_EQ(chart.SignOccupiedNum(1), 3);
}

TEST_F(TableChart, AtmaKarakaAndSpecialPoints)
{
    for (int p = 1; p <= 7; ++p)
        set(p, 30 * (p - 1) + 5);
    set(1, 20.6);
    set(2, 50.8); // 20.8 in Taurus: not beyond the rounded 21
    EXPECT_EQ(chart.AtmaKaraka(), 1);
    EXPECT_EQ(chart.AtmaKarakaSign(), 1);

    clsPlanets a;
    a.setLysPlnt(0, 10); // lagna in Aries
    a.setLysPlnt(4, 70); // Mars in Gemini
    EXPECT_EQ(a.FindAroodhaLagna(), 5);
    clsPlanets b;
    b.setLysPlnt(0, 10);
    b.setLysPlnt(4, 20); // Mars in Aries
    EXPECT_EQ(b.FindAroodhaLagna(), 1);
    // Lagna in Aries: the twelfth sign is Pisces; its lord Jupiter in Cancer
    // stands four signs on from it, and four signs on from Cancer is Scorpio.
    clsPlanets c;
    c.setLysPlnt(0, 10);
    c.setLysPlnt(5, 100);
    EXPECT_EQ(c.FindUpaPadaLagna(), 8);
}

TEST_F(TableChart, NakshatrasPadasAndTaras)
{
    struct Case {
        double moon;
        int nak, nak28;
    };
    for (Case c : {Case{0.5, 1, 1}, {13.34, 2, 2}, {359.9, 27, 27}, {278, 21, 28}, {276.39, 21, 21},
                   {280.54, 22, 28}, {280.55, 22, 22}}) {
        set(7, c.moon);
        EXPECT_EQ(chart.Nakshatra(), c.nak) << c.moon;
        EXPECT_EQ(chart.NakOf(7), c.nak) << c.moon;
        EXPECT_EQ(chart.Nak28GetNakshatra(), c.nak28) << c.moon;
    }
    set(0, 200);
    EXPECT_EQ(chart.NakOf(0), 16);
    set(7, 10.0 / 3.0);
    EXPECT_EQ(chart.NakPadaPlanet(7), 1);
    set(7, 45); // Rohini
    EXPECT_TRUE(chart.PlanetINNakof(7, 7));
    EXPECT_FALSE(chart.PlanetINNakof(7, 8));
    EXPECT_EQ(chart.NakshatraNum(55), 5);
    EXPECT_EQ(chart.NakPadaNum(3.5), 2);
    EXPECT_EQ(chart.GetTaraNum(20, 2), 1);
    EXPECT_EQ(chart.NakLordNum(27).toInt(), 2);
    EXPECT_TRUE(chart.NakLordNum(0).isNull());
}

TEST_F(TableChart, ElongationKaranaAndTithiValue)
{
    struct Case {
        double ahead;
        int karana;
    };
    for (Case c : {Case{5, 11}, {6, 1}, {20, 3}, {343, 8}, {350, 9}, {355, 10}, {0, 11}, {48, 1}}) {
        set(1, 200);
        set(7, std::fmod(200 + c.ahead, 360.0));
        EXPECT_EQ(chart.KaranNumber(), c.karana) << c.ahead;
    }
    set(1, 100);
    set(7, 90);
    EXPECT_DOUBLE_EQ(chart.TithiValue(), 350);
    EXPECT_EQ(chart.TithiShuklaKrishna(15), 1);
    EXPECT_EQ(chart.GetTithiType(29), 4);
}

TEST_F(TableChart, HalfYearAndWeekdayLord)
{
    set(1, 89.9); // Gemini
    EXPECT_EQ(chart.GetSunAyan(), 1);
    set(1, 100); // Cancer
    EXPECT_EQ(chart.GetSunAyan(), 2);
    set(1, 130); // Leo
    EXPECT_EQ(chart.GetSunAyan(), 2);
    set(1, 280); // Capricorn
    EXPECT_EQ(chart.GetSunAyan(), 1);
    chart.SetBirthDate(QDateTime(QDate(2024, 1, 4), QTime(10, 0))); // a Thursday
    EXPECT_EQ(chart.WeekDayLord(), 5);
    EXPECT_TRUE(chart.WeekDayLordOfDay(8).isNull());
    EXPECT_EQ(chart.WeekDayLordOfDay(2).toInt(), 7);
    EXPECT_EQ(chart.WeekDayLordFromDay(0), 0);
    EXPECT_EQ(chart.VikramiMonth(275, QDateTime(QDate(2004, 7, 3), QTime(0, 0)).addSecs(2000 * 3600)), 10);
}

TEST_F(TableChart, DivisionalLordsFromDegrees)
{
    set(4, 5); // Mars at 5 Aries
    EXPECT_EQ(chart.HoraLord(4), 1);
    set(3, 35); // Venus at 5 Taurus
    EXPECT_EQ(chart.HoraLord(3), 7);
    set(5, 12);
    EXPECT_EQ(chart.DrekkanaLord(5), 1);
    set(6, 128); // 8 Leo
    EXPECT_EQ(chart.ChaturthamshLord(6), 4);
    set(2, 42); // 12 Taurus
    EXPECT_EQ(chart.VarAshtamamshaLord(2), 4);
    EXPECT_EQ(chart.PanchamAmshLord(2), 2);
    set(7, 45);
    EXPECT_EQ(chart.NavamshSign(7), 2);
    EXPECT_EQ(chart.NavamshLord(7), 3);
    set(8, 30.4); // 0.4 of Taurus, an even sign: part 60
    EXPECT_TRUE(chart.SashtiAmshaBenefic(8));
    set(1, 45);    // 15 sidereal Taurus
    set(13, 24);   // with an ayanamsha of 24: tropical 69
    EXPECT_EQ(chart.Decanate(), 1);
}

// The stores belong to one calculation: a recalculated chart answers with
// the new signs even when the old ones were read.
TEST(ChartCaches, RenewedAtEveryCalculate)
{
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("1"));
    auto chart = makeChart({1, 3, 2021, 6, 0, 5.5});
    chart->Calculate();
    const int first = chart->PlanetSign(7);
    EXPECT_EQ(chart->Sign(7), first);
    const double firstDegrees = chart->KrishAmsha(7);
    EXPECT_EQ(first, chart->PlanetRashiNum(7));
    clsPerson &p = chart->clsPerson();
    p.setDay(4); // the Moon moves on by some 40 degrees in three days
    chart->Calculate();
    EXPECT_NE(chart->PlanetSign(7), first);
    EXPECT_EQ(chart->PlanetSign(7), chart->PlanetRashiNum(7));
    EXPECT_EQ(chart->Sign(7), chart->PlanetRashiNum(7));
    EXPECT_NE(chart->KrishAmsha(7), firstDegrees);
    EXPECT_DOUBLE_EQ(chart->KrishAmsha(7), Expunger30(chart->LysPlnt(7)));
}

int expectedKarana(double elongation)
{
    const int half = int(std::floor(elongation / 6));
    if (half == 0)
        return 11;
    if (half >= 57)
        return half - 49; // 8, 9, 10
    return (half - 1) % 7 + 1;
}

double boundaryDistance(double x, double width)
{
    const double r = std::fmod(x, width);
    return std::min(r, width - r);
}

// Tithi, nakshatra, yoga and karana from the library's own sidereal (Lahiri)
// Sun and Moon equal the calculator's, away from the boundaries where the
// two Lahiri formulas may disagree.
TEST(PanchangaAgainstLibrary, ManyMoments)
{
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("1"));
    ScopedSidMode sid(SE_SIDM_LAHIRI);
    const QDateTime start(QDate(1995, 1, 1), QTime(0, 0), Qt::UTC);
    int compared = 0;
    for (int i = 0; i < 240; ++i) {
        const QDateTime t = start.addSecs(qint64(i) * (61 * 3600 + 7 * 60) * 53);
        auto chart = makeChart({t.date().day(), t.date().month(), t.date().year(), t.time().hour(),
                                t.time().minute(), 0});
        chart->Calculate();
        const double et = jdEt(t.date().year(), t.date().month(), t.date().day(),
                               t.time().hour() + t.time().minute() / 60.0);
        const double sun = libraryLongitude(et, SE_SUN, SEFLG_SIDEREAL);
        const double moon = libraryLongitude(et, SE_MOON, SEFLG_SIDEREAL);
        const double elong = std::fmod(moon - sun + 720, 360.0);
        const double sum = std::fmod(sun + moon, 360.0);
        const double span = 360.0 / 27;
        if (boundaryDistance(elong, 6) < 0.05 || boundaryDistance(moon, span) < 0.3
            || boundaryDistance(sum, span) < 0.5)
            continue;
        ++compared;
        const QString at = t.toString(Qt::ISODate);
        EXPECT_EQ(chart->Tithi(), int(std::floor(elong / 12)) + 1) << at.toStdString();
        EXPECT_EQ(chart->KaranNumber(), expectedKarana(elong)) << at.toStdString();
        EXPECT_EQ(chart->Nakshatra(), int(std::floor(moon / span)) + 1) << at.toStdString();
        EXPECT_EQ(chart->YogaNumber(), int(std::floor(sum / span)) + 1) << at.toStdString();
    }
    EXPECT_GT(compared, 150);
}

} // namespace
