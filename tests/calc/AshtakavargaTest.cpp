// The ashtakavarga tables of charts whose signs are set by hand.
#include "calc/CalcErrors.h"
#include "calc/clsPlanets.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Charts whose longitudes are set directly, so the tables can be built without the ephemeris.
class Ashtakavarga : public ::testing::Test {
protected:
    // The eight contributors (lagna and the seven planets) in one sign.
    void allIn(int sign)
    {
        // Entries 0 to 8 all go to the middle of the sign: sign 1 gives 15 degrees and sign 4
        // gives 105.
        for (int p = 0; p <= 8; ++p)
            chart.setLysPlnt(p, (sign - 1) * 30 + 15);
    }
    std::array<int, 12> row(int body)
    {
        std::array<int, 12> r{};
        for (int s = 1; s <= 12; ++s)
            r[size_t(s - 1)] = chart.AshVarga(body, s).toInt();
        return r;
    }
    // Builds twelve flags that are 0 except for house h, which gets flag; h 3 sets index 2.
    static std::array<QVariant, 12> onlyHouse(int h, const QVariant &flag = 1)
    {
        std::array<QVariant, 12> flags;
        flags.fill(0);
        flags[size_t(h - 1)] = flag;
        return flags;
    }
    clsPlanets chart;
};

TEST_F(Ashtakavarga, EveryTableHoldsItsClassicalNumberOfPoints)
{
    struct Case { int body; int points; };
    // The totals of bodies 1 to 7 make 48 + 54 + 52 + 39 + 56 + 39 + 49 = 337. Body 8 adds 44, for
    // 381. Body 0's 49 is not part of the totals.
    const Case cases[] = {{1, 48}, {7, 49}, {4, 39}, {2, 54}, {5, 56}, {3, 52}, {6, 39}, {8, 44}, {0, 49}};
    // The number of points does not depend on where the contributors stand.
    const double spreads[][8] = {{15, 15, 15, 15, 15, 15, 15, 15},
                                 {10, 100, 200, 300, 355, 45, 135, 225},
                                 {359, 1, 29, 31, 181, 179, 250, 330}};
    // Only entries 0 to 7 are set for each spread; the first puts them all at 15, the others
    // spread them across signs and near sign edges.
    for (const auto &lon : spreads) {
        for (int p = 0; p <= 7; ++p)
            chart.setLysPlnt(p, lon[p]);
        chart.AshTable();
        int totals = 0;
        for (const Case &c : cases) {
            const auto r = row(c.body);
            EXPECT_EQ(std::accumulate(r.begin(), r.end(), 0), c.points) << c.body;
        }
        for (int s = 1; s <= 12; ++s)
            totals += chart.AshTotal(s).toInt();
        EXPECT_EQ(totals, 381) << "337 for the planets and 44 for Rahu";
    }
}

TEST_F(Ashtakavarga, SunsTableWithEveryContributorInAries)
{
    allIn(1);
    chart.AshTable();
    const std::array<int, 12> expected{3, 3, 3, 4, 2, 5, 4, 3, 5, 6, 7, 3};
    EXPECT_EQ(row(1), expected);
}

TEST_F(Ashtakavarga, SunsTableWithTheSunInLeoAndTheRestInAries)
{
    allIn(1);
    // 130 degrees lies in Leo, the fifth sign, which covers 120 to 150.
    chart.setLysPlnt(1, 130);
    chart.AshTable();
    // Worked by hand: the Sun's own places counted from Leo added to the
    // other seven contributors' places counted from Aries.
    const std::array<int, 12> expected{3, 3, 4, 3, 3, 6, 3, 3, 4, 5, 7, 4};
    EXPECT_EQ(row(1), expected);
}

TEST_F(Ashtakavarga, TotalsLeaveOutTheLagnaButAddBodyNine)
{
    allIn(1);
    // The points put by hand for body 9 must survive AshTable and count in the totals.
    chart.setAshVarga(9, 4, 10);
    chart.AshTable();
    for (int s = 1; s <= 12; ++s) {
        int sum = 0;
        for (int p = 1; p <= 9; ++p)
            sum += chart.AshVarga(p, s).toInt();
        EXPECT_EQ(chart.AshTotal(s).toInt(), sum) << s;
    }
    EXPECT_EQ(chart.AshVarga(9, 4).toInt(), 10);
    // Entries outside signs 1 to 12 are left as they were.
    EXPECT_EQ(chart.AshTotal(0).toInt(), 0);
    EXPECT_EQ(chart.AshTotal(13).toInt(), 0);
    EXPECT_EQ(chart.AshVarga(10, 5).toInt(), 0);
}

TEST_F(Ashtakavarga, BuildingTwiceGivesTheSameTablesAndAnEmptyWorkingRow)
{
    const double lon[] = {200, 17, 95, 140, 260, 333, 48, 301};
    for (int p = 0; p <= 7; ++p)
        chart.setLysPlnt(p, lon[p]);
    // A value left in the working row must not change the tables, and AshTable leaves that row all
    // zero.
    chart.setAshtak(3, 5); // left over from an earlier caller
    chart.AshTable();
    std::array<std::array<int, 12>, 9> first{};
    std::array<int, 12> totals{};
    for (int b = 0; b <= 8; ++b)
        first[size_t(b)] = row(b);
    for (int s = 1; s <= 12; ++s)
        totals[size_t(s - 1)] = chart.AshTotal(s).toInt();
    chart.AshTable();
    for (int b = 0; b <= 8; ++b)
        EXPECT_EQ(row(b), first[size_t(b)]) << b;
    for (int s = 1; s <= 12; ++s) {
        EXPECT_EQ(chart.AshTotal(s).toInt(), totals[size_t(s - 1)]) << s;
        EXPECT_EQ(chart.Ashtak(s).toInt(), 0) << s;
    }
}

TEST_F(Ashtakavarga, ContributionWrapsPastPisces)
{
    // House h counted from sign s lands on sign s + h - 1, wrapped past 12. House 12 from sign 12
    // gives 23, which wraps to 11; house 2 from sign 12 wraps to 1.
    chart.AshComp(onlyHouse(12), 12);
    EXPECT_EQ(chart.Ashtak(11).toInt(), 1);
    chart.AshComp(onlyHouse(1), 12);
    EXPECT_EQ(chart.Ashtak(12).toInt(), 1);
    chart.AshComp(onlyHouse(2), 12);
    EXPECT_EQ(chart.Ashtak(1).toInt(), 1);
    EXPECT_TRUE(chart.AshComp(onlyHouse(3), 1).isNull());
    EXPECT_EQ(chart.Ashtak(3).toInt(), 1);
}

TEST_F(Ashtakavarga, OnlyAFlagOfExactlyOneCounts)
{
    // None of these flags adds a point to sign 5. The text "1" and 1.2 each add one, which brings
    // sign 5 to 2.
    const QVariant flags[] = {2, -1, true, 0.4, QVariant(), QString()};
    for (const QVariant &f : flags)
        chart.AshComp(onlyHouse(5, f), 1);
    EXPECT_EQ(chart.Ashtak(5).toInt(), 0);
    chart.AshComp(onlyHouse(5, QStringLiteral("1")), 1);
    chart.AshComp(onlyHouse(5, 1.2), 1);
    EXPECT_EQ(chart.Ashtak(5).toInt(), 2);
}

TEST_F(Ashtakavarga, SignOutsideTheZodiacCanMissTheRow)
{
    // Signs 26 and -2 send house 1 outside the working row and throw. Sign 0 stays inside it at
    // entry 0, which the totals never add.
    EXPECT_THROW(chart.AshComp(onlyHouse(1), 26), SubscriptError);
    EXPECT_THROW(chart.AshComp(onlyHouse(1), -2), SubscriptError);
    chart.AshComp(onlyHouse(1), 0); // lands on the uncounted entry 0
    EXPECT_EQ(chart.Ashtak(0).toInt(), 1);
}

TEST_F(Ashtakavarga, IndexesOutsideTheTablesAreRefused)
{
    // The working row takes 0 to 12 and the totals 0 to 13. The body table takes bodies 0 to 10
    // and signs 0 to 13.
    EXPECT_THROW(chart.Ashtak(13), SubscriptError);
    EXPECT_THROW(chart.Ashtak(-1), SubscriptError);
    EXPECT_THROW(chart.setAshtak(13, 1), SubscriptError);
    EXPECT_THROW(chart.AshTotal(14), SubscriptError);
    EXPECT_THROW(chart.setAshTotal(-1, 1), SubscriptError);
    EXPECT_THROW(chart.AshVarga(11, 1), SubscriptError);
    EXPECT_THROW(chart.AshVarga(0, 14), SubscriptError);
    EXPECT_THROW(chart.setAshVarga(3, -1, 1), SubscriptError);
    EXPECT_NO_THROW(chart.AshVarga(10, 13));
    EXPECT_NO_THROW(chart.Ashtak(0));
}

TEST_F(Ashtakavarga, WritesStoreSixteenBitIntegers)
{
    // Writes are converted to 16-bit integers. 2.5 rounds to 2, the text "7" gives 7 and a null
    // value gives 0. 40000 and the text "many" cannot be converted, and 32767 plus the point
    // AshComp adds goes past the range.
    chart.setAshtak(2, 2.5);
    EXPECT_EQ(chart.Ashtak(2).toInt(), 2); // half to even
    chart.setAshTotal(3, QStringLiteral("7"));
    EXPECT_EQ(chart.AshTotal(3).toInt(), 7);
    chart.setAshVarga(4, 5, QVariant());
    EXPECT_EQ(chart.AshVarga(4, 5).toInt(), 0);
    EXPECT_THROW(chart.setAshtak(1, 40000), ConversionError);
    EXPECT_THROW(chart.setAshTotal(1, QStringLiteral("many")), ConversionError);
    chart.setAshtak(4, 32767);
    EXPECT_THROW(chart.AshComp(onlyHouse(4), 1), ConversionError);
}

} // namespace
