#include "muhurtha/RuleChecksChart.h"

#include <gtest/gtest.h>

using namespace MuhuRules;

namespace {

// A chart by signs whose every body is placed where it breaks nothing for a
// lagna in Aries: Sun 2nd, Mercury 3rd, Venus 4th, Mars 3rd, Jupiter 5th,
// Saturn 11th, Moon 9th, Rahu 4th, Ketu 10th (lagna lord Mars not in the 1st).
BodyValues pureAries() { return {1, 2, 3, 4, 3, 5, 11, 9, 4, 10}; }

TEST(RuleChecksChart, LagnaShuddhiHoldsForABadlyPlacedBody)
{
    EXPECT_FALSE(CheckLagnaShuddhi(pureAries()));

    const struct { int body, sign; bool broken; } cases[] = {
        {8, 7, true},  {8, 4, false}, {9, 1, true},  {1, 7, true},  {7, 6, true},
        {7, 12, true}, {7, 4, false}, {4, 10, true}, {2, 8, true},  {5, 7, true},
        {3, 3, true},  {3, 6, true},  {6, 12, true}, {6, 4, false}, {5, 1, false},
    };
    for (const auto &c : cases) {
        BodyValues signs = pureAries();
        signs[c.body] = c.sign;
        EXPECT_EQ(CheckLagnaShuddhi(signs), c.broken) << "body " << c.body << " sign " << c.sign;
    }
}

// The lagna's own lord in the lagna strengthens it: no fault, even for a
// lord (Sun, Moon, Mars, Saturn) that the table bars from the 1st.
TEST(RuleChecksChart, TheLagnaLordInTheLagnaBreaksNothing)
{
    const struct { BodyValues signs; } pure[] = {
        {{2, 3, 4, 2, 4, 6, 12, 10, 5, 11}}, // Taurus, Venus in Taurus
        {{5, 5, 6, 8, 6, 9, 3, 1, 8, 2}},    // Leo, Sun in Leo
        {{1, 2, 3, 4, 1, 5, 11, 9, 4, 10}},  // Aries, Mars in Aries
        {{11, 12, 1, 2, 12, 3, 11, 3, 2, 8}}, // Aquarius, Saturn in Aquarius
    };
    for (const auto &c : pure) {
        EXPECT_FALSE(CheckLagnaShuddhi(c.signs)) << "lagna " << c.signs[0];
        EXPECT_TRUE(LagnaShuddhiBreaks(c.signs).empty()) << "lagna " << c.signs[0];
    }
    // Mars is no lord of Taurus: in the 1st it still breaks the purity.
    BodyValues signs = {2, 3, 4, 2, 2, 6, 12, 10, 5, 11};
    EXPECT_TRUE(CheckLagnaShuddhi(signs));
}

// The breaks name each offending body with its house, in body order.
TEST(RuleChecksChart, LagnaShuddhiNamesTheBodyAndTheHouse)
{
    BodyValues signs = pureAries();
    signs[8] = 7; // Rahu in the 7th
    signs[4] = 8; // Mars in the 8th
    const std::vector<PurityBreak> breaks = LagnaShuddhiBreaks(signs);
    ASSERT_EQ(breaks.size(), 2u);
    EXPECT_EQ(breaks[0].body, 4);
    EXPECT_EQ(breaks[0].house, 8);
    EXPECT_EQ(breaks[1].body, 8);
    EXPECT_EQ(breaks[1].house, 7);
}

TEST(RuleChecksChart, HousesCountByWholeSignsAcrossPisces)
{
    EXPECT_EQ(HouseFromLagna(12, 1), 2);
    EXPECT_EQ(HouseFromLagna(1, 12), 12);
    EXPECT_EQ(HouseFromLagna(5, 5), 1);
    // Lagna in Pisces, Moon in Aquarius (12th): broken.
    BodyValues signs = {12, 1, 2, 2, 2, 4, 10, 11, 3, 9};
    EXPECT_TRUE(CheckLagnaShuddhi(signs));
}

// A kick counts its stars inclusively both ways: the body's own star is the
// first, forward for the Sun, Saturn, Jupiter and Mars, backward for
// Mercury, Rahu, Venus and the Moon.
TEST(RuleChecksChart, LattaKicksCountRoundTheStarsInclusively)
{
    const struct {
        int target, nak, offset;
        bool hit;
    } cases[] = {
        {26, 15, 12, true},  {27, 15, 12, false}, {4, 20, 12, true},  // the Sun's 12th
        {24, 3, -7, true},   {22, 3, -7, false},  {23, 3, -7, false}, // Mercury's 7th back
        {12, 20, -9, true},  {10, 20, -9, false},                     // Rahu's 9th back
        {24, 1, -5, true},   {23, 1, -5, false},                      // Venus' 5th back over 27
        {27, 1, 27, true},   {2, 1, -27, true},   {1, 1, 1, true},   {1, 1, -1, true},
        {1, 1, 0, false},    {0, 1, 27, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsLattaHit(c.target, c.nak, c.offset), c.hit) << c.target << " " << c.nak << " " << c.offset;

    // Every body in 2 kicks 13, 9, 7, 4, 23, 21, 25 and (the Moon) 8.
    const BodyValues inTwo = {0, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    BodyValues naks = inTwo;
    EXPECT_FALSE(IsLattaDosha(2, naks, 10));
    EXPECT_TRUE(IsLattaDosha(8, naks, 10));
    naks[4] = 10; // Mars kicks the 3rd star from 10: 12
    EXPECT_TRUE(IsLattaDosha(12, naks, 10));
    naks = inTwo;
    naks[8] = 20; // Rahu kicks the 9th star back from 20: 12, not 10
    EXPECT_TRUE(IsLattaDosha(12, naks, 10));
    EXPECT_FALSE(IsLattaDosha(10, naks, 10));
    naks = inTwo;
    naks[2] = 3; // Mercury kicks the 7th star back from 3: 24, not 22
    EXPECT_TRUE(IsLattaDosha(24, naks, 10));
    EXPECT_FALSE(IsLattaDosha(22, naks, 10));
}

TEST(RuleChecksChart, TheMoonsOwnKickOnlyUpTo180Degrees)
{
    // Moon in 16 kicks the 22nd star back, 22; the other bodies, all in 2,
    // kick 13, 9, 7, 4, 23, 21 and 25.
    BodyValues naks = {0, 2, 2, 2, 2, 2, 2, 16, 2, 2};
    EXPECT_TRUE(IsLattaDosha(22, naks, 180));
    EXPECT_FALSE(IsLattaDosha(22, naks, 200));
}

TEST(RuleChecksChart, PaatKrantiAndUpagraha)
{
    EXPECT_TRUE(IsPaatDosha(4, 6));
    EXPECT_TRUE(IsPaatDosha(21, 19));
    EXPECT_FALSE(IsPaatDosha(4, 5));
    EXPECT_FALSE(IsPaatDosha(1, 1));

    EXPECT_TRUE(IsKrantiSamya(5, 1));
    EXPECT_FALSE(IsKrantiSamya(5, 2));
    EXPECT_TRUE(IsKrantiSamya(5, 5));
    EXPECT_TRUE(IsKrantiSamya(12, 6));
    EXPECT_FALSE(IsKrantiSamya(1, 9));

    EXPECT_TRUE(IsUpagrahaDosha(10, 14));
    EXPECT_FALSE(IsUpagrahaDosha(14, 14));
    EXPECT_TRUE(IsUpagrahaDosha(20, 2)); // 2 - 20 + 1 = -17, which is 10
    EXPECT_FALSE(IsUpagrahaDosha(20, 3));
}

TEST(RuleChecksChart, YutiAndJamitra)
{
    BodyValues naks = {5, 2, 3, 4, 6, 7, 8, 9, 10, 11};
    EXPECT_FALSE(IsYutiDosha(9, naks));  // the Moon itself does not count
    EXPECT_FALSE(IsYutiDosha(3, naks));  // Mercury does not count
    EXPECT_FALSE(IsYutiDosha(7, naks));  // nor Jupiter
    EXPECT_TRUE(IsYutiDosha(4, naks));   // Venus
    EXPECT_TRUE(IsYutiDosha(11, naks));  // Ketu
    EXPECT_TRUE(IsYutiDosha(2, naks));   // Sun

    BodyValues signs = {6, 1, 3, 4, 5, 7, 8, 10, 11, 5};
    EXPECT_FALSE(IsJamitraDosha(signs));
    signs[6] = 12; // lagna in Virgo: its 7th is Pisces
    EXPECT_TRUE(IsJamitraDosha(signs));
    BodyValues leo = {5, 2, 2, 2, 2, 2, 2, 2, 2, 11};
    EXPECT_TRUE(IsJamitraDosha(leo));
    BodyValues lagnaOnly = {1, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    EXPECT_FALSE(IsJamitraDosha(lagnaOnly));
}

// Jamitra is the 7th house: one body moved round the signs from every lagna
// gives the fault exactly where the house count from the lagna is 7.
TEST(RuleChecksChart, JamitraIsTheSeventhHouseFromEveryLagna)
{
    for (int lagna = 1; lagna <= 12; ++lagna) {
        for (int body = 1; body <= 9; ++body) {
            for (int sign = 1; sign <= 12; ++sign) {
                BodyValues signs{};
                signs[0] = lagna;
                for (int b = 1; b <= 9; ++b)
                    signs[b] = lagna; // every other body in the lagna itself
                signs[body] = sign;
                const int house = (sign - lagna + 12) % 12 + 1;
                EXPECT_EQ(IsJamitraDosha(signs), house == 7)
                    << "lagna " << lagna << " body " << body << " in " << sign;
            }
        }
    }
    const struct { int lagna, seventh; } cases[] = {{1, 7}, {6, 12}, {7, 1}, {9, 3}, {12, 6}};
    for (const auto &c : cases) {
        BodyValues signs{};
        signs.fill(c.lagna);
        signs[4] = c.seventh; // Mars
        EXPECT_TRUE(IsJamitraDosha(signs)) << c.lagna;
        signs[4] = (c.lagna + 7) % 12 + 1; // the 9th is no jamitra
        EXPECT_FALSE(IsJamitraDosha(signs)) << c.lagna;
    }
}

TEST(RuleChecksChart, TithiDagdhaAndCombustion)
{
    const struct { int sun, tithi; bool burnt; } cases[] = {
        {9, 2, true}, {12, 17, true}, {2, 4, true}, {11, 19, true}, {1, 6, true},
        {4, 21, true}, {3, 8, true}, {6, 23, true}, {5, 10, true}, {8, 25, true},
        {7, 12, true}, {10, 27, true}, {9, 4, false}, {1, 2, false}, {0, 2, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsTithiDagdha(c.sun, c.tithi), c.burnt) << c.sun << " " << c.tithi;

    EXPECT_TRUE(IsJupVenCombust(true, false));
    EXPECT_TRUE(IsJupVenCombust(false, true));
    EXPECT_FALSE(IsJupVenCombust(false, false));
}

TEST(RuleChecksChart, PlaceholdersNeverHold)
{
    for (int a = 1; a <= 12; ++a) {
        EXPECT_FALSE(CheckBoySurya(a, a));
        EXPECT_FALSE(CheckGirlGuru(a, a));
        EXPECT_FALSE(CheckBoyMoon(a, a));
        EXPECT_FALSE(CheckGirlMoon(a, a));
    }
    EXPECT_FALSE(IsVedhaNak(1));
    EXPECT_FALSE(IsEkargalaDosha());
}

} // namespace
