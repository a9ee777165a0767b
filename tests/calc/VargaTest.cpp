#include "calc/Varga.h"

#include <gtest/gtest.h>

using namespace Varga;

namespace {

struct Case {
    double L;
    std::array<int, 18> expected; // by VargaIndex, entry 0 unused
};

} // namespace

TEST(Varga, WorkedExamples)
{
    const Case cases[] = {
        // Taurus 16
        {46, {0, 2, 5, 6, 8, 11, 2, 3, 8, 1, 7, 4, 6, 12, 4, 5, 10, 8}},
        // Aries 0.5
        {0.5, {0, 1, 5, 1, 1, 1, 1, 1, 1, 1, 1, 5, 1, 1, 1, 1, 2, 12}},
    };
    for (const Case &c : cases) {
        Record rec{};
        VargaCalc(c.L, rec);
        for (int v = 1; v <= Count; ++v)
            EXPECT_EQ(rec[v], c.expected[v]) << "L " << c.L << " varga " << v;
    }
}

TEST(Varga, UsualStartingSigns)
{
    // Navamsha by element, saptamsha of even signs from the seventh,
    // shodashamsha of fixed signs from Leo, each at 1 degree into the sign.
    struct { double L; int d9, d7, d16; } rows[] = {
        {1, 1, 1, 1},    {31, 10, 8, 5},  {61, 7, 3, 9},  {91, 4, 10, 1},
        {121, 1, 5, 5},  {151, 10, 12, 9}, {211, 4, 2, 5}, {331, 4, 6, 9},
    };
    for (const auto &r : rows) {
        Record rec{};
        VargaCalc(r.L, rec);
        EXPECT_EQ(rec[D9], r.d9) << r.L;
        EXPECT_EQ(rec[D7], r.d7) << r.L;
        EXPECT_EQ(rec[D16], r.d16) << r.L;
    }
}

TEST(Varga, BoundaryDegreesGetTheirOwnSign)
{
    // Taurus 15 exactly: hora and drekkana as the rules say; the quarter
    // that 15 degrees ends is Leo, not whatever the previous body left.
    Record rec{};
    VargaCalc(200.3, rec); // a previous body
    VargaCalc(45, rec);
    EXPECT_EQ(rec[D2], 4);
    EXPECT_EQ(rec[D3], 6);
    EXPECT_EQ(rec[D4], 5);

    // An exact sign start is 0 degrees of that sign in every chart.
    Record a{}, b{};
    VargaCalc(60, a);
    VargaCalc(60.0000001, b);
    for (int v = 1; v <= Count; ++v)
        EXPECT_EQ(a[v], b[v]) << "varga " << v;

    // 360 is 0 Aries: no thirteenth sign.
    Record z{}, zz{};
    VargaCalc(360, z);
    VargaCalc(0, zz);
    EXPECT_EQ(z, zz);
    EXPECT_EQ(z[D1], 1);
}

TEST(Varga, EverySignIsInRange)
{
    for (double L = 0; L < 360; L += 0.137) {
        Record rec{};
        VargaCalc(L, rec);
        for (int v = 1; v <= Count; ++v) {
            EXPECT_GE(rec[v], 1) << L << " " << v;
            EXPECT_LE(rec[v], 12) << L << " " << v;
        }
    }
}
