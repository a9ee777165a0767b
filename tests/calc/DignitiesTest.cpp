// Dignities of the planets: signs of exaltation, debilitation and
// ownership, classes by degree, friendly and hostile signs and the compound
// relation with a sign's lord; on charts set by hand and on real moments.
#include "EphemerisFixtures.h"
#include "calc/CalcErrors.h"
#include "calc/TextLookup.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace EphemerisFixtures;

namespace {

// A fresh chart with the given longitudes (body -> degrees), so that no
// sign read before can linger in the chart's sign store.
std::unique_ptr<clsPlanets> chartWith(const std::map<int, double> &longitudes)
{
    auto chart = std::make_unique<clsPlanets>();
    for (const auto &[p, lon] : longitudes)
        chart->setLysPlnt(p, lon);
    return chart;
}

struct ClassCase {
    int planet;
    double longitude;
    const char *expected;
};

class DegreeClass : public ::testing::TestWithParam<ClassCase> {};

TEST_P(DegreeClass, ShortEnglishWord)
{
    const ClassCase c = GetParam();
    auto chart = chartWith({{c.planet, c.longitude}});
    EXPECT_EQ(chart->ExaltClassEng(c.planet).toString(), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, DegreeClass,
    ::testing::Values(
        // Each range leaves out its lower bound and holds its upper one.
        ClassCase{1, 10, "Exalt"}, ClassCase{1, 0, ""}, ClassCase{1, 185, ""}, ClassCase{1, 195, "Debi"},
        ClassCase{1, 190, ""}, ClassCase{1, 120, ""}, ClassCase{1, 140, "Mool"}, ClassCase{1, 145, "Own"},
        // Mars between its mooltrikona (0, 12] and its own range (18, 30].
        ClassCase{4, 15, ""}, ClassCase{4, 12, "Mool"}, ClassCase{4, 18.5, "Own"}, ClassCase{4, 220, "Own"},
        ClassCase{4, 298, "Exalt"}, ClassCase{4, 100, "Debi"},
        // Exaltation before mooltrikona before own house.
        ClassCase{7, 33, "Exalt"}, ClassCase{7, 33.5, "Mool"}, ClassCase{7, 100, "Own"}, ClassCase{7, 212, "Debi"},
        ClassCase{2, 165, "Exalt"}, ClassCase{2, 167, "Mool"}, ClassCase{2, 175, "Own"}, ClassCase{2, 75, "Own"},
        ClassCase{2, 340, "Debi"}, ClassCase{3, 357, "Exalt"}, ClassCase{3, 190, "Mool"},
        ClassCase{3, 45, "Own"}, ClassCase{3, 177, "Debi"}, ClassCase{3, 358, ""},
        ClassCase{5, 360, "Own"}, ClassCase{5, 92, "Exalt"}, ClassCase{5, 245, "Mool"}, ClassCase{5, 272, "Debi"},
        ClassCase{5, 0, ""}, ClassCase{6, 20, "Debi"}, ClassCase{6, 20.5, ""}, ClassCase{6, 190, "Exalt"},
        ClassCase{6, 310, "Mool"}, ClassCase{6, 280, "Own"},
        // The nodes have only the exalted and debilitated ranges.
        ClassCase{8, 45, "Exalt"}, ClassCase{8, 225, "Debi"}, ClassCase{8, 320, ""}, ClassCase{9, 45, "Debi"},
        ClassCase{9, 225, "Exalt"}, ClassCase{9, 240, "Exalt"}));

DatabasePtr english()
{
    return Database::open(Folders::programFile("EPHE/ENGLISH/ENGLISH.Dat"), Database::Mode::ReadOnly);
}

class ClassTexts : public ::testing::Test {
protected:
    void SetUp() override { TextLookup::forgetReportedMissing(); }
    std::shared_ptr<Messages::Recorder> rec = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{rec};
};

TEST_F(ClassTexts, EachClassAndNoClassHaveTheirText)
{
    auto chart = chartWith({{1, 10}, {7, 40}, {6, 325}, {4, 95}, {2, 200}});
    chart->setTextDB(english(), DatabasePtr());
    EXPECT_EQ(chart->ExaltClass(1).toString(), "Exalted");
    EXPECT_EQ(chart->ExaltClass(7).toString(), "Mooltrikona");
    EXPECT_EQ(chart->ExaltClass(6).toString(), "Own House");
    EXPECT_EQ(chart->ExaltClass(4).toString(), "Debilitated");
    EXPECT_EQ(chart->ExaltClass(2).toString(), "-");
    // A number that is no planet has no class and reads no longitude.
    EXPECT_EQ(chart->ExaltClass(10).toString(), "-");
    EXPECT_EQ(chart->ExaltClass(40).toString(), "-");
    EXPECT_EQ(chart->ExaltClassEng(10).toString(), "");
    EXPECT_EQ(chart->ExaltClassEng(-3).toString(), "");
    EXPECT_TRUE(rec->messages.empty());
}

TEST_F(ClassTexts, MissingTextIsReportedAndGivesEmpty)
{
    QTemporaryDir dir;
    DatabasePtr db = TestSupport::makeDatabase(dir, "bare.db",
                                               "CREATE TABLE CNVT (Head TEXT, Category TEXT, Val TEXT);"
                                               "INSERT INTO CNVT VALUES ('Exalted', 'EXALTCLASS', 'Uchcha')");
    auto chart = chartWith({{1, 10}, {6, 325}});
    chart->setTextDB(db, DatabasePtr());
    EXPECT_EQ(chart->ExaltClass(1).toString(), "Uchcha");
    EXPECT_TRUE(rec->messages.empty());
    EXPECT_TRUE(chart->ExaltClass(6).toString().isEmpty());
    ASSERT_EQ(rec->messages.size(), 1u);
    EXPECT_TRUE(rec->messages.front().text.contains("Item Not Found"));
    EXPECT_TRUE(rec->messages.front().text.contains("'Own House'"));
}

TEST(Dignity, MercuryIsExaltedInVirgoButOwnsOnlyGemini)
{
    auto virgo = chartWith({{2, 160}});
    EXPECT_TRUE(virgo->Exalted(2));
    EXPECT_FALSE(virgo->InOwnHouse(2));
    auto gemini = chartWith({{2, 70}});
    EXPECT_TRUE(gemini->InOwnHouse(2));
    EXPECT_FALSE(gemini->Exalted(2));
}

TEST(Dignity, SignAndDegreeAreJudgedApart)
{
    // Libra 5: the Sun's debilitation sign, yet before its debilitated range.
    auto chart = chartWith({{1, 185}, {7, 35}, {8, 35}, {9, 215}});
    EXPECT_TRUE(chart->Debilitated(1));
    EXPECT_FALSE(chart->Exalted(1));
    EXPECT_EQ(chart->ExaltClassEng(1).toString(), "");
    EXPECT_TRUE(chart->Exalted(7));
    EXPECT_TRUE(chart->Exalted(8));
    EXPECT_TRUE(chart->Exalted(9));
    EXPECT_FALSE(chart->Debilitated(9));
}

TEST(Dignity, OwnSignsOfTheNodes)
{
    auto chart = chartWith({{8, 305}, {9, 215}});
    EXPECT_TRUE(chart->InOwnHouse(8)); // Aquarius
    EXPECT_TRUE(chart->InOwnHouse(9)); // Scorpio
    auto swapped = chartWith({{8, 215}, {9, 305}});
    EXPECT_FALSE(swapped->InOwnHouse(8));
    EXPECT_FALSE(swapped->InOwnHouse(9));
    EXPECT_TRUE(swapped->Debilitated(8));
}

TEST(Dignity, MoolTrikonaOnlyForTheSevenPlanets)
{
    auto chart = chartWith({{1, 130}, {5, 245}, {8, 45}, {9, 225}});
    EXPECT_TRUE(chart->IsMoolTrikona(1));
    EXPECT_TRUE(chart->IsMoolTrikona(5));
    EXPECT_FALSE(chart->IsMoolTrikona(8));
    EXPECT_FALSE(chart->IsMoolTrikona(9));
    // Tested on the number before any longitude is read.
    EXPECT_NO_THROW(EXPECT_FALSE(chart->IsMoolTrikona(30)));
    EXPECT_NO_THROW(EXPECT_FALSE(chart->IsMoolTrikona(-1)));
}

TEST(Dignity, FriendlyHostileAndNeutralSigns)
{
    // The Sun exalted in Aries, Mars' sign, is still not in a friendly sign.
    auto sunInAries = chartWith({{1, 5}});
    EXPECT_FALSE(sunInAries->InFriendHouse(1));
    EXPECT_FALSE(sunInAries->InEnemyHouse(1));
    for (int s = 0; s < 12; ++s) {
        auto chart = chartWith({{1, s * 30 + 15}});
        EXPECT_FALSE(chart->InSamaHouse(1)) << "sign " << s + 1;
    }
    auto chart = chartWith({{4, 305}, {8, 185}, {9, 15}, {2, 45}, {5, 275}, {7, 100}});
    EXPECT_TRUE(chart->InEnemyHouse(4));  // Mars in Aquarius
    EXPECT_TRUE(chart->InFriendHouse(8)); // Rahu in Libra
    EXPECT_TRUE(chart->InFriendHouse(9)); // Ketu in Aries
    EXPECT_TRUE(chart->InSamaHouse(2));   // Mercury in Taurus
    // Jupiter in Capricorn and the Moon in Cancer are in none of the lists.
    for (int p : {5, 7}) {
        EXPECT_FALSE(chart->InFriendHouse(p)) << p;
        EXPECT_FALSE(chart->InEnemyHouse(p)) << p;
        EXPECT_FALSE(chart->InSamaHouse(p)) << p;
    }
}

TEST(Dignity, SignTestsReadTheSignBeforeTheNumber)
{
    auto chart = chartWith({{0, 10}, {10, 10}, {12, 10}});
    for (int p : {0, 10, 13, 26}) {
        EXPECT_FALSE(chart->Exalted(p)) << p;
        EXPECT_FALSE(chart->Debilitated(p)) << p;
        EXPECT_FALSE(chart->InOwnHouse(p)) << p;
        EXPECT_FALSE(chart->InFriendHouse(p)) << p;
        EXPECT_FALSE(chart->InEnemyHouse(p)) << p;
        EXPECT_FALSE(chart->InSamaHouse(p)) << p;
        EXPECT_FALSE(chart->InAdhiMitraHouse(p)) << p;
        EXPECT_FALSE(chart->InAdhiSatruHouse(p)) << p;
    }
    EXPECT_THROW(chart->Exalted(27), SubscriptError);
    EXPECT_THROW(chart->Debilitated(-1), SubscriptError);
    EXPECT_THROW(chart->InOwnHouse(27), SubscriptError);
    EXPECT_THROW(chart->InFriendHouse(27), SubscriptError);
    EXPECT_THROW(chart->InEnemyHouse(27), SubscriptError);
    EXPECT_THROW(chart->InSamaHouse(27), SubscriptError);
    EXPECT_THROW(chart->InAdhiMitraHouse(27), SubscriptError);
    EXPECT_THROW(chart->InAdhiSatruHouse(-1), SubscriptError);
}

TEST(CompoundRelation, MoonWithMercuryAsLordOfGemini)
{
    // Mercury, the Moon's natural friend, one sign on: the Moon stands 12th
    // from it, a temporary friend.
    auto apart = chartWith({{7, 75}, {2, 100}});
    EXPECT_TRUE(apart->InAdhiMitraHouse(7));
    EXPECT_FALSE(apart->InAdhiSatruHouse(7));
    // In one sign the pair is temporarily hostile; Mercury is no enemy.
    auto together = chartWith({{7, 75}, {2, 80}});
    EXPECT_FALSE(together->InAdhiMitraHouse(7));
    EXPECT_FALSE(together->InAdhiSatruHouse(7));
}

TEST(CompoundRelation, PlanetInItsOwnSignHasNeitherRelation)
{
    const std::map<int, double> ownSigns{{1, 125}, {2, 65}, {3, 35}, {4, 5}, {5, 245}, {6, 280}, {7, 95}};
    for (const auto &[p, lon] : ownSigns) {
        auto chart = chartWith({{p, lon}});
        EXPECT_FALSE(chart->InAdhiMitraHouse(p)) << p;
        EXPECT_FALSE(chart->InAdhiSatruHouse(p)) << p;
    }
}

TEST(CompoundRelation, RahuInAquariusIsJudgedBySaturn)
{
    auto saturnInAries = chartWith({{8, 305}, {6, 10}}); // Rahu 11th from Saturn
    EXPECT_TRUE(saturnInAries->InAdhiMitraHouse(8));
    auto saturnWithRahu = chartWith({{8, 305}, {6, 310}});
    EXPECT_FALSE(saturnWithRahu->InAdhiMitraHouse(8));
    EXPECT_FALSE(saturnWithRahu->InAdhiSatruHouse(8));
}

TEST(CompoundRelation, SunWithVenusAsLordOfTaurus)
{
    // Venus is the Sun's natural enemy: hostile together, not when the Sun
    // stands 2nd from it.
    auto together = chartWith({{1, 40}, {3, 50}});
    EXPECT_TRUE(together->InAdhiSatruHouse(1));
    EXPECT_FALSE(together->InAdhiMitraHouse(1));
    auto apart = chartWith({{1, 40}, {3, 10}});
    EXPECT_FALSE(apart->InAdhiSatruHouse(1));
    EXPECT_FALSE(apart->InAdhiMitraHouse(1));
    // Venus 7th from the Sun: temporary and natural enmity together.
    auto opposite = chartWith({{1, 40}, {3, 220}});
    EXPECT_TRUE(opposite->InAdhiSatruHouse(1));
}

TEST(Enmity, ListedEnemiesAreTrueAndTheRestEmpty)
{
    clsPlanets chart;
    for (int p2 = -1; p2 <= 13; ++p2)
        EXPECT_TRUE(chart.IsPlanetEnemy(5, p2).isNull()) << p2;
    EXPECT_EQ(chart.IsPlanetEnemy(7, 2), QVariant(true));
    EXPECT_TRUE(chart.IsPlanetEnemy(2, 7).isNull());
    EXPECT_EQ(chart.IsPlanetEnemy(9, 8), QVariant(true));
    EXPECT_EQ(chart.IsPlanetEnemy(8, 9), QVariant(true));
    EXPECT_TRUE(chart.IsPlanetEnemy(1, 1).isNull());
    EXPECT_TRUE(chart.IsPlanetEnemy(40, 1).isNull());
}

// Real moments against Swiss Ephemeris' sidereal (Lahiri) positions:
// 2024-04-20 06:00 UT the Sun 6.5 Aries, Venus 354.4 Pisces, Jupiter 27.4
// Aries, Saturn 321.4 Aquarius; 2024-04-10 06:00 UT Mercury 359.6 Pisces.
TEST(DignityOnRealCharts, SpringOf2024)
{
    auto chart = makeChart({20, 4, 2024, 6, 0, 0});
    chart->Calculate();
    EXPECT_TRUE(chart->Exalted(1));
    EXPECT_EQ(chart->ExaltClassEng(1).toString(), "Exalt");
    EXPECT_TRUE(chart->Exalted(3));
    EXPECT_EQ(chart->ExaltClassEng(3).toString(), "Exalt");
    EXPECT_TRUE(chart->InFriendHouse(5));
    EXPECT_TRUE(chart->InOwnHouse(6));
    EXPECT_EQ(chart->ExaltClassEng(6).toString(), "Own");

    auto earlier = makeChart({10, 4, 2024, 6, 0, 0});
    earlier->Calculate();
    EXPECT_TRUE(earlier->Debilitated(2));
    EXPECT_EQ(earlier->ExaltClassEng(2).toString(), "");
}

} // namespace
