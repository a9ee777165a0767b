// Relations counted in whole signs: natural relations, enemies in one sign,
// sign aspects, benefics and malefics, house groups and the traditional
// planet numbers.
#include "EphemerisFixtures.h"
#include "calc/CalcErrors.h"

#include <gtest/gtest.h>

#include <map>

using namespace EphemerisFixtures;

namespace {

// A fresh chart with the given longitudes (body -> degrees); a fresh one
// each time, since signs once read stay in the chart's sign store.
std::unique_ptr<clsPlanets> chartWith(const std::map<int, double> &longitudes)
{
    auto chart = std::make_unique<clsPlanets>();
    for (const auto &[p, lon] : longitudes)
        chart->setLysPlnt(p, lon);
    return chart;
}

// Longitude in the middle of sign s.
double in(int s) { return (s - 1) * 30 + 15; }

// Body p in sign s moving forward or backward over the coming hour.
void place(clsPlanets &chart, int p, int s, bool backward = false)
{
    chart.setLysPlnt(p, in(s));
    chart.setLysPlnt(p + 13, in(s) + (backward ? -0.01 : 0.01));
}

struct RelationCase {
    QVariant p1, p2;
    int expected;
};

TEST(NaturalRelation, ReadFromTheRelationText)
{
    clsPlanets chart;
    const RelationCase cases[] = {
        {3, 4, 2},          // Mars for Venus: neutral
        {6, 4, 3},          // Mars for Saturn: enemy
        {7, 2, 1},          // Mercury for the Moon: friend
        {8, 9, 3},          // Ketu for Rahu: enemy
        {9, 3, 1},          // Venus for Ketu
        {1, 2, 2},          // Mercury for the Sun
        {5, 6, 2},          // Saturn for Jupiter
        {4, 4, 1},          // the number finds the section's own tag
        {4.0, 2.0, 3},      // whole numbers held as doubles read the same
        {"5", "P3", 3},     // tokens
    };
    for (const RelationCase &c : cases)
        EXPECT_EQ(chart.GrahaRelation(c.p1, c.p2), c.expected) << c.p1.toString().toStdString() << " "
                                                               << c.p2.toString().toStdString();
}

TEST(NaturalRelation, UnlistedPlanetsAreRefused)
{
    clsPlanets chart;
    EXPECT_THROW(chart.GrahaRelation(4, "P4"), CalcDomainError);
    EXPECT_THROW(chart.GrahaRelation(7, 8), CalcDomainError); // nodes not listed for the planets
    EXPECT_THROW(chart.GrahaRelation(1, 9), CalcDomainError);
    EXPECT_THROW(chart.GrahaRelation(0, 1), CalcDomainError);
    EXPECT_THROW(chart.GrahaRelation(10, 1), CalcDomainError);
    EXPECT_THROW(chart.GrahaRelation(2, 4.5), CalcDomainError);
    // An empty second planet names no planet at all.
    EXPECT_THROW(chart.GrahaRelation(2, QVariant()), CalcDomainError);
}

TEST(NaturalRelation, TraditionalNumberOfTheMoonSignLord)
{
    const std::map<int, int> bySign{{1, 3}, {2, 6}, {3, 4}, {4, 2}, {5, 1}, {6, 4},
                                    {7, 6}, {8, 3}, {9, 5}, {10, 7}, {11, 7}, {12, 5}};
    for (const auto &[sign, expected] : bySign) {
        auto chart = chartWith({{7, in(sign)}});
        EXPECT_EQ(chart->GrahaMaitriNo(), expected) << "Moon in " << sign;
    }
}

TEST(SerialNumber, TraditionalNumbering)
{
    clsPlanets chart;
    const int expected[] = {0, 1, 4, 6, 3, 5, 7, 2, 8, 9};
    for (int p = 0; p <= 9; ++p) {
        const QVariant v = chart.PlanetSerialNumber(p);
        EXPECT_EQ(v.toInt(), expected[p]) << p;
        EXPECT_EQ(v.typeId(), QMetaType::Short) << p;
    }
    EXPECT_EQ(chart.PlanetSerialNumber(12), QVariant(12));
    EXPECT_EQ(chart.PlanetSerialNumber(-4), QVariant(-4));
}

TEST(WithEnemy, ComparesOnlyTheListedEnemies)
{
    auto chart = chartWith({{5, in(3)}, {2, in(3)}, {3, in(9)}});
    EXPECT_TRUE(chart->WithEnemy(5));  // Jupiter with Mercury
    EXPECT_FALSE(chart->WithEnemy(2)); // Mercury's enemy is the Moon only
    auto venus = chartWith({{5, in(3)}, {3, in(3)}, {2, in(7)}});
    EXPECT_FALSE(venus->WithEnemy(5)); // Venus is not in Jupiter's list
    auto moon = chartWith({{2, in(4)}, {7, in(4)}, {9, in(10)}, {8, in(4)}});
    EXPECT_TRUE(moon->WithEnemy(2));
    EXPECT_TRUE(moon->WithEnemy(7)); // Rahu
    EXPECT_FALSE(moon->WithEnemy(0));
    EXPECT_FALSE(moon->WithEnemy(30));
}

TEST(SignAspect, SeventhForAllAndTheSpecialAspects)
{
    auto chart = chartWith({{7, in(12)}, {4, in(9)}, {8, in(6)}});
    EXPECT_TRUE(chart->IfPlanetAspects(7, 4)); // Mars' 4th
    EXPECT_TRUE(chart->IfPlanetAspects(7, 8)); // Rahu's 7th
    EXPECT_FALSE(chart->CheckIfPlanetAspects(7, 8));
    EXPECT_TRUE(chart->CheckIfPlanetAspects(7, 4));

    // From Aries: Jupiter the 5th, 7th, 9th; Saturn the 3rd, 7th, 10th; the
    // Sun only the 7th.
    const std::map<int, std::vector<int>> aspected{{5, {5, 7, 9}}, {6, {3, 7, 10}}, {1, {7}}, {4, {4, 7, 8}}};
    for (const auto &[a, signs] : aspected) {
        for (int s = 1; s <= 12; ++s) {
            auto c = chartWith({{a, in(1)}, {7, in(s)}});
            const bool expected = std::find(signs.begin(), signs.end(), s) != signs.end();
            EXPECT_EQ(c->IfPlanetAspects(7, a), expected) << a << " on sign " << s;
            EXPECT_EQ(c->CheckIfPlanetAspects(7, a), expected) << a << " on sign " << s;
        }
    }
}

TEST(SignAspect, BodiesThatNeverAspect)
{
    auto chart = chartWith({{0, in(1)}, {9, in(1)}, {10, in(1)}, {7, in(7)}});
    EXPECT_FALSE(chart->IfPlanetAspects(7, 0));
    EXPECT_FALSE(chart->IfPlanetAspects(7, 10));
    EXPECT_TRUE(chart->IfPlanetAspects(7, 9));
    EXPECT_FALSE(chart->CheckIfPlanetAspects(7, 9));
    EXPECT_FALSE(chart->CheckIfPlanetAspects(7, 0));
    EXPECT_THROW(chart->IfPlanetAspects(14, 1), SubscriptError);
    EXPECT_THROW(chart->CheckIfPlanetAspects(-1, 1), SubscriptError);
}

TEST(SignAspect, AspectedByAnEnemy)
{
    auto saturn7th = chartWith({{1, in(1)}, {6, in(7)}, {4, in(10)}});
    EXPECT_EQ(saturn7th->AspectedByEnemy(1), QVariant(true));
    auto saturn3rd = chartWith({{1, in(1)}, {6, in(11)}});
    EXPECT_EQ(saturn3rd->AspectedByEnemy(1), QVariant(true));
    // Mars aspects the Sun from its 4th, but is the Sun's friend.
    auto mars = chartWith({{1, in(1)}, {4, in(10)}, {6, in(2)}, {3, in(2)}});
    EXPECT_TRUE(mars->AspectedByEnemy(1).isNull());
    // Jupiter has no enemies in the list.
    auto jupiter = chartWith({{5, in(1)}, {2, in(7)}, {3, in(7)}});
    EXPECT_TRUE(jupiter->AspectedByEnemy(5).isNull());
    EXPECT_TRUE(jupiter->AspectedByEnemy(30).isNull());
}

TEST(SignAspect, AspectsOfBeneficsAndMaleficsCountFromThePlanet)
{
    auto marsOnMoon = chartWith({{4, in(1)}, {7, in(4)}, {5, in(2)}, {3, in(2)}, {2, in(2)}});
    EXPECT_TRUE(marsOnMoon->PlanetAspectedByNatBenefic(4));
    // Jupiter aspects Mars, but Mars aspects no benefic's sign.
    auto jupiterOnMars = chartWith({{5, in(1)}, {4, in(5)}, {3, in(2)}, {2, in(2)}, {7, in(3)}});
    EXPECT_FALSE(jupiterOnMars->PlanetAspectedByNatBenefic(4));
    auto moonOnSaturn = chartWith({{7, in(3)}, {6, in(9)}, {1, in(1)}, {4, in(1)}});
    EXPECT_TRUE(moonOnSaturn->PlanetAspectedByNatMalefic(7));
    EXPECT_FALSE(moonOnSaturn->PlanetAspectedByNatMalefic(8)); // Rahu never aspects here
}

TEST(SignAspect, MarsAndSaturnByTheirMotion)
{
    clsPlanets forward;
    place(forward, 4, 1);
    place(forward, 6, 1);
    clsPlanets backward;
    place(backward, 4, 1, true);
    place(backward, 6, 1, true);
    for (int s = 1; s <= 12; ++s) {
        const bool marsForward = s == 5 || s == 8 || s == 9;
        const bool marsBackward = s == 4 || s == 7 || s == 8;
        const bool saturnForward = s == 4 || s == 8 || s == 10;
        const bool saturnBackward = s == 3 || s == 7 || s == 10;
        EXPECT_EQ(forward.CheckMaleficAspects(4, s), marsForward) << s;
        EXPECT_EQ(backward.CheckMaleficAspects(4, s), marsBackward) << s;
        EXPECT_EQ(forward.CheckMaleficAspects(6, s), saturnForward) << s;
        EXPECT_EQ(backward.CheckMaleficAspects(6, s), saturnBackward) << s;
    }
    EXPECT_FALSE(forward.CheckMaleficAspects(1, 7));
    EXPECT_FALSE(forward.CheckMaleficAspects(5, 5));
}

TEST(SignAspect, ForwardMotionAcrossAriesIsNotBackward)
{
    // 359.9 now and 0.1 an hour later: the body has moved forward.
    clsPlanets chart;
    chart.setLysPlnt(4, 359.9);
    chart.setLysPlnt(17, 0.1);
    EXPECT_TRUE(chart.CheckMaleficAspects(4, 4));  // 5th from Pisces
    EXPECT_FALSE(chart.CheckMaleficAspects(4, 3)); // 4th
}

TEST(Company, BeneficsAndMaleficsInOneSign)
{
    clsPlanets chart;
    for (int p = 0; p <= 12; ++p) {
        EXPECT_EQ(chart.PlanetBenefic(p), p == 2 || p == 3 || p == 5 || p == 7) << p;
        EXPECT_EQ(chart.PlanetMalefic(p), p == 1 || p == 4 || p == 6 || p == 8 || p == 9) << p;
    }
    auto alone = chartWith({{5, in(1)}, {1, in(2)}, {2, in(3)}, {3, in(4)}, {4, in(5)}, {6, in(6)},
                            {7, in(7)}, {8, in(8)}, {9, in(9)}, {0, in(1)}});
    // A planet is always in its own company.
    EXPECT_TRUE(alone->PlanetWithBenefic(5));
    EXPECT_TRUE(alone->PlanetWithMalefic(1));
    EXPECT_FALSE(alone->PlanetWithMalefic(5));
    EXPECT_FALSE(alone->PlanetWithBenefic(1));
    EXPECT_TRUE(alone->WithBenefic(0)); // the lagna with Jupiter
    EXPECT_FALSE(alone->WithMalefic(0));
    EXPECT_THROW(alone->PlanetWithBenefic(14), SubscriptError);
    auto shared = chartWith({{7, in(6)}, {8, in(6)}});
    EXPECT_TRUE(shared->WithMalefic(7));
    EXPECT_TRUE(shared->PlanetInSameSign(7, 8));
    EXPECT_FALSE(shared->PlanetInSameSign(7, 1)); // the Sun at 0: Aries
}

TEST(HouseGroups, CountedBetweenTwoBodies)
{
    for (int s = 1; s <= 12; ++s) {
        // Body 1 in sign s, counted from body 2 in Leo (sign 5): s is the
        // house Expunger12(s - 4).
        auto chart = chartWith({{1, in(s)}, {2, in(5)}});
        const int house = (s - 5 + 12) % 12 + 1;
        EXPECT_EQ(chart->PlanetInKendra(1, 2), house == 1 || house == 4 || house == 7 || house == 10) << s;
        EXPECT_EQ(chart->PlanetInTrikona(1, 2), house == 1 || house == 5 || house == 9) << s;
        EXPECT_EQ(chart->PlanetInTrika(1, 2), house == 6 || house == 8 || house == 12) << s;
    }
}

TEST(HouseGroups, CountedFromTheLagna)
{
    for (int s = 1; s <= 12; ++s) {
        auto chart = chartWith({{0, in(11)}, {3, in(s)}});
        const int house = (s - 11 + 12) % 12 + 1;
        EXPECT_EQ(chart->PlanetInPanaphara(3), house == 2 || house == 5 || house == 8 || house == 11) << s;
        EXPECT_EQ(chart->PlanetInApoklima(3), house == 3 || house == 6 || house == 9 || house == 12) << s;
    }
    auto chart = chartWith({{0, in(1)}});
    EXPECT_FALSE(chart->PlanetInPanaphara(0));
    EXPECT_FALSE(chart->PlanetInApoklima(0));
    EXPECT_THROW(chart->PlanetInPanaphara(14), SubscriptError);
    EXPECT_THROW(chart->PlanetInKendra(1, 14), SubscriptError);
}

} // namespace
