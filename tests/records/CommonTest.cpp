/*
 * Checks the arithmetic and text rules of the record helpers against fixed cases. The cyclic
 * normalisers are driven from one table through a function pointer, then tested on huge,
 * non-finite and text input. The remaining tests cover fraction and decimal-part extraction, line
 * breaks, zero padding, the half-open range check, day-first date parsing, degree-minute-second
 * conversion, the trailing path separator, and Num's C-locale conversions.
 */
#include "platform/Numbers.h"
#include "records/Api.h"
#include "records/Common.h"
#include "records/Functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace {

// One normaliser call: its name for the failure message, the function, the input and the expected
// result.
struct Case {
    const char *fn;
    double (*f)(double);
    double in;
    double out;
};

// Nonzero results fall in (0,n], so an exact multiple such as 720 gives 360 and -30 gives 330. An
// input of exactly 0 stays 0 for Expunger360, 27, 24 and 7, while Expunger12, ExpungerDay and
// Expunger9 give their top value for it.
const Case kCases[] = {
    {"Expunger360", Expunger360, 370, 10},     {"Expunger360", Expunger360, 370.5, 10.5},
    {"Expunger360", Expunger360, 720, 360},    {"Expunger360", Expunger360, -30, 330},
    {"Expunger360", Expunger360, -360, 360},   {"Expunger360", Expunger360, 0, 0},
    {"Expunger27", Expunger27, 28, 1},         {"Expunger27", Expunger27, 54, 27},
    {"Expunger27", Expunger27, -1, 26},        {"Expunger27", Expunger27, 0, 0},
    {"Expunger12", Expunger12, 13, 1},         {"Expunger12", Expunger12, 24, 12},
    {"Expunger12", Expunger12, -1, 11},        {"Expunger12", Expunger12, 0, 12},
    {"Expunger12", Expunger12, 12, 12},        {"Expunger12", Expunger12, 23, 11},
    {"Expunger24", Expunger24, 25, 1},         {"Expunger24", Expunger24, 48, 24},
    {"Expunger24", Expunger24, -2, 22},        {"Expunger24", Expunger24, 0, 0},
    {"Expunger7", Expunger7, 8, 1},            {"Expunger7", Expunger7, 14, 7},
    {"Expunger7", Expunger7, -1, 6},           {"Expunger7", Expunger7, 0, 0},
    {"ExpungerDay", ExpungerDay, 8, 1},        {"ExpungerDay", ExpungerDay, 0, 7},
    {"ExpungerDay", ExpungerDay, 7, 7},        {"Expunger30", Expunger30, 31, 1},
    {"Expunger30", Expunger30, 60, 30},        {"Expunger30", Expunger30, -5, 25},
    {"Expunger30", Expunger30, 15.25, 15.25},  {"Expunger30", Expunger30, 45.5, 15.5},
    {"Expunger9", Expunger9, 10, 1},           {"Expunger9", Expunger9, 18, 9},
    {"Expunger9", Expunger9, 0, 9},            {"Expunger9", Expunger9, -9, 9},
};

TEST(Normalisers, TableOfCases)
{
    for (const Case &c : kCases)
        EXPECT_DOUBLE_EQ(c.f(c.in), c.out) << c.fn << "(" << c.in << ")";
}

TEST(Normalisers, ExpungeDbl)
{
    EXPECT_EQ(ExpungeDbl(360, 360), 360);
    // Unlike Expunger360, ExpungeDbl maps 0 to the modulus itself.
    EXPECT_EQ(ExpungeDbl(0, 360), 360);
    EXPECT_EQ(ExpungeDbl(725, 360), 5);
    EXPECT_EQ(ExpungeDbl(-10, 360), 350);
}

TEST(Normalisers, TerminateOnHugeAndNonFinite)
{
    EXPECT_GT(Expunger360(1e300), 0);
    EXPECT_LE(Expunger360(1e300), 360);
    // 360e12+10 lies below 2^53, so it is held exactly and the remainder must come out as exactly
    // 10, not merely somewhere in range.
    EXPECT_DOUBLE_EQ(Expunger360(360.0 * 1e12 + 10), 10);
    EXPECT_GT(Expunger360(-1e300), 0);
    EXPECT_LE(Expunger360(-1e300), 360);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Non-finite input gives a fixed value, 0 except for Expunger12's 12, even though Expunger9
    // maps a finite 0 to 9.
    for (double v : {inf, -inf, nan}) {
        EXPECT_EQ(Expunger360(v), 0);
        EXPECT_EQ(Expunger12(v), 12);
        EXPECT_EQ(Expunger9(v), 0);
        EXPECT_EQ(ExpungeDbl(v, 360), 0);
    }
}

TEST(Normalisers, NumericText)
{
    // The text overloads trim surrounding spaces and parse before normalising; text that does not
    // parse throws ConversionError.
    EXPECT_EQ(Expunger360(QStringLiteral("370")), 10);
    EXPECT_EQ(Expunger12(QStringLiteral(" 0 ")), 12);
    EXPECT_THROW(Expunger360(QStringLiteral("abc")), ConversionError);
}

TEST(Helpers, FractionAndDecimalPart)
{
    // The fraction keeps the sign of its input.
    EXPECT_DOUBLE_EQ(GetFraction(-2.75), -0.75);
    EXPECT_DOUBLE_EQ(GetFraction(3.5), 0.5);
    // The text after the point is returned with the point itself, and a whole number gives the
    // text 0.
    EXPECT_EQ(GetDecimalPart(9.05), QStringLiteral(".05"));
    EXPECT_EQ(GetDecimalPart(6.3), QStringLiteral(".3"));
    EXPECT_EQ(GetDecimalPart(9.5), QStringLiteral(".5"));
    EXPECT_EQ(GetDecimalPart(9.0), QStringLiteral("0"));
    // The minutes of an hh.mm value read back whole.
    EXPECT_EQ(Num::toDouble(GetDecimalPart(9.05)) * 100, 5);
    EXPECT_EQ(Num::toDouble(GetDecimalPart(11.3)) * 100, 30);
}

TEST(Helpers, EntersAndTwoDigits)
{
    // CR LF is repeated n times, and a zero or negative count gives nothing.
    EXPECT_EQ(Enters(0), QString());
    EXPECT_EQ(Enters(-3), QString());
    EXPECT_EQ(Enters(2), QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(TwoDigits(7), QStringLiteral("07"));
    EXPECT_EQ(TwoDigits(12), QStringLiteral("12"));
    EXPECT_EQ(TwoDigits(QStringLiteral("5")), QStringLiteral("05"));
    EXPECT_EQ(TwoDigits(QStringLiteral("123")), QStringLiteral("123"));
    // A number reads as its text would: padded only from 0 to 9.
    const std::pair<long long, const char *> numbers[] = {{0, "00"}, {9, "09"}, {10, "10"}, {-5, "-5"}, {123, "123"}};
    for (const auto &[n, text] : numbers) {
        EXPECT_EQ(TwoDigits(n), QString::fromLatin1(text)) << n;
        EXPECT_EQ(TwoDigits(n), TwoDigits(QString::number(n))) << n;
    }
}

TEST(Helpers, InRangeIsHalfOpen)
{
    EXPECT_FALSE(InRange(1, 5, 5));
    EXPECT_TRUE(InRange(1, 5, 1));
    EXPECT_TRUE(InRange(1, 5, 4.999));
    EXPECT_FALSE(InRange(1, 5, 0.999));
}

TEST(Helpers, DateFromDDMMYYYY)
{
    // Either a slash or a hyphen separates the fields. An out-of-range month rolls over instead of
    // failing: month 13 of 2010 becomes January 2011.
    EXPECT_EQ(DateFromDDMMYYYY(QStringLiteral("05/03/2010")), QDate(2010, 3, 5));
    EXPECT_EQ(DateFromDDMMYYYY(QStringLiteral("31-12-1999")), QDate(1999, 12, 31));
    EXPECT_EQ(DateFromDDMMYYYY(QStringLiteral("01/13/2010")), QDate(2011, 1, 1));
    EXPECT_THROW(DateFromDDMMYYYY(QStringLiteral("aa/03/2010")), ConversionError);
}

TEST(Helpers, DMSAndBackslash)
{
    // 28 + 30/60 + 36/3600 = 28 + 0.5 + 0.01 = 28.51.
    EXPECT_DOUBLE_EQ(DMSToDecimal(28, 30, 36), 28.51);
    EXPECT_EQ(AddBackslash(QStringLiteral("/a/b")), QStringLiteral("/a/b/"));
    EXPECT_EQ(AddBackslash(QStringLiteral("/a/b/")), QStringLiteral("/a/b/"));
    // An empty path becomes the separator alone.
    EXPECT_EQ(AddBackslash(QString()), QStringLiteral("/"));
}

TEST(Numbers, CLocaleConversions)
{
    bool ok = false;
    // Parsing uses the C locale: surrounding spaces and a plus sign are accepted, and a comma as
    // the decimal mark sets ok to false.
    EXPECT_DOUBLE_EQ(Num::toDouble(QStringLiteral(" +5.5 "), &ok), 5.5);
    EXPECT_TRUE(ok);
    Num::toDouble(QStringLiteral("5,5"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Num::plain(5), QStringLiteral("5"));
    EXPECT_EQ(Num::plain(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(Num::plain(-0.75), QStringLiteral("-0.75"));
    // 1.14 has no exact binary form, yet its text comes back as written.
    EXPECT_EQ(Num::plain(1.14), QStringLiteral("1.14"));
    // Ties go to the even neighbour: 2.5 goes down to 2 and 3.5 goes up to 4.
    EXPECT_EQ(Num::roundHalfEven(2.5), 2);
    EXPECT_EQ(Num::roundHalfEven(3.5), 4);
}

} // namespace
