/*
 * Pins the fixed name tables and the angle and date formatting helpers to exact outputs for chosen
 * inputs. Many helpers take a number that is either a whole index or a longitude, and the tests
 * fix which reading applies. Out-of-range indices give an empty string or 0 instead of failing.
 * The formatting cases fix padding, separators and how boundary values such as exact sign edges
 * appear.
 */
#include "calc/AngleFormat.h"
#include "calc/NameTables.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

namespace {

TEST(NameTables, FixedEnglishTables)
{
    // Each table is read by index; indices past either end, such as 13, −1 or 0, return an empty
    // string.
    EXPECT_EQ(NameTables::PlanetNameEng(0), "Asc");
    EXPECT_EQ(NameTables::PlanetNameEng(5), "Jup");
    EXPECT_EQ(NameTables::PlanetNameEng(12), "Plu");
    EXPECT_EQ(NameTables::PlanetNameEng(13), "");
    EXPECT_EQ(NameTables::PlanetNameFullEng(0), "Asccendant");
    EXPECT_EQ(NameTables::PlanetNameFullEng(7), "Moon");
    EXPECT_EQ(NameTables::PlanetNameFullEng(-1), "");
    EXPECT_EQ(NameTables::PlanetRashiNameEngSmall(1), "Ari");
    EXPECT_EQ(NameTables::PlanetRashiNameEngSmall(12), "Pis");
    EXPECT_EQ(NameTables::PlanetRashiNameEngSmall(0), "");
    EXPECT_EQ(NameTables::GetRomanNumeral(0), "");
    EXPECT_EQ(NameTables::GetRomanNumeral(9), "IX");
    EXPECT_EQ(NameTables::GetRomanNumeral(12), "XII");
    EXPECT_EQ(NameTables::GetRomanNumeral(13), "");
    EXPECT_EQ(NameTables::monthHead(3), "March");
    EXPECT_EQ(NameTables::monthHead(13), "");
}

TEST(NameTables, SignAndNakshatraFromNumberOrLongitude)
{
    // A whole number is taken as a sign number as it stands, even 60. A fraction is a longitude:
    // 45.5 / 30 falls in sign 2, and 13.4° lies just past 13.333°, so it is nakshatra 2.
    EXPECT_EQ(NameTables::signOfValue(5), 5);
    EXPECT_EQ(NameTables::signOfValue(45.5), 2);
    EXPECT_EQ(NameTables::signOfValue(60), 60); // a whole number is a sign number
    EXPECT_EQ(NameTables::nakshatraOfValue(13.4), 2);
    EXPECT_EQ(NameTables::nakshatraOfValue(13), 13);
}

TEST(NameTables, NakshatraLordHeads)
{
    struct Case {
        int n, head;
    };
    // The head repeats every nine nakshatras, so 1, 10 and 19 give 1, 11 and 20 give 2, and 9, 18
    // and 27 give 9. Nakshatra 0 gives 0.
    for (Case c : {Case{19, 1}, {9, 9}, {0, 0}, {10, 1}, {27, 9}, {11, 2}, {20, 2}, {18, 9}})
        EXPECT_EQ(NameTables::nakLordHead(c.n), c.head) << c.n;
    for (int n = 1; n <= 27; ++n)
        EXPECT_EQ(NameTables::nakLordHeadOfValue(n), NameTables::nakLordHead(n)) << n;
    EXPECT_EQ(NameTables::nakLordHeadOfValue(2.5), 7);
    // A negative value is rejected with ConversionError rather than mapped to a head.
    EXPECT_THROW(NameTables::nakLordHeadOfValue(-5), ConversionError);
}

TEST(NameTables, TithiHeadsAndRaising)
{
    // Text holding a whole number comes back as that text. Fractions are raised to the next whole
    // number: 29.5 gives 30 and "12.4" gives 13.
    EXPECT_EQ(NameTables::tithiHead(QStringLiteral("30")).toString(), "30");
    EXPECT_EQ(NameTables::tithiHead(29.5).toLongLong(), 30);
    EXPECT_EQ(NameTables::tithiHead(QStringLiteral("12.4")).toLongLong(), 13);
    EXPECT_EQ(NameTables::raisedToWhole(5.3), 6);
    EXPECT_EQ(NameTables::raisedToWhole(5), 5);
}

TEST(NameTables, KaranaForName)
{
    struct Case {
        double d;
        int karana;
    };
    // The cases sit on either side of 6° steps: up to and including 6 gives 11, and just past 6
    // gives 1. Near 360° the results count 7 to 10, and −3 gives the 10 that 359 gives.
    const Case cases[] = {{3, 11}, {6, 11}, {6.1, 1}, {13, 2}, {341, 7}, {345, 8},
                          {350, 9}, {359, 10}, {0, 11}, {-3, 10}, {48, 1}};
    for (const Case &c : cases)
        EXPECT_EQ(NameTables::karanaForName(c.d), c.karana) << c.d;
}

TEST(NameTables, SunSignByDate)
{
    struct Case {
        int day, month, sign;
    };
    // The sign changes on fixed calendar days: 20 March is Pisces (12) and 21 March is Aries (1).
    // 31 December and 1 January are both Capricorn (10), and month 13 gives 0.
    const Case cases[] = {{20, 3, 12}, {21, 3, 1}, {23, 8, 5}, {24, 8, 6}, {31, 12, 10},
                          {1, 1, 10},  {20, 1, 10}, {21, 1, 11}, {19, 2, 11}, {20, 2, 12},
                          {21, 5, 2},  {22, 5, 3}, {1, 13, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(NameTables::sunSignOfDate(c.day, c.month), c.sign) << c.day << "/" << c.month;
    EXPECT_EQ(NameTables::sunSignHead(1), "ARIES");
    EXPECT_EQ(NameTables::sunSignHead(12), "Pisces");
    EXPECT_EQ(NameTables::sunSignHead(0), "");
}

TEST(AngleFormat, Dates)
{
    // Packs the date as year × 10000 + month × 100 + day, so 5 March 2004 becomes 20040305.
    EXPECT_EQ(AngleFormat::ConvertDateToNum(QDate(2004, 3, 5)), 20040305);
    EXPECT_EQ(AngleFormat::ConvertDateToNum(QDate(2000, 1, 1)), 20000101);
    // The month's name is passed in; the day is written without a leading zero.
    EXPECT_EQ(AngleFormat::dateText(QDate(2004, 7, 9), "July"), "9 July 2004");
    EXPECT_EQ(AngleFormat::dateText(QDate(2004, 3, 5), "March"), "5 March 2004");
}

TEST(AngleFormat, PositionWithinSign)
{
    struct Case {
        double lon;
        const char *text;
    };
    // Longitudes are read within their sign: 45.5 is 15:30:00 in Taurus. An exact sign edge such
    // as 30 or 60 is shown as 30:00:00 of the sign before.
    const Case cases[] = {{45.5, "15:30:00"}, {30, "30:00:00"},  {60, "30:00:00"},
                          {0.5, "00:30:00"},  {75.25, "15:15:00"}, {359.75, "29:45:00"},
                          {12.999999, "12:59:60"}};
    for (const Case &c : cases)
        EXPECT_EQ(AngleFormat::ConvertValNoDeg(c.lon), c.text) << c.lon;
    EXPECT_EQ(AngleFormat::ConvertValNoDegNoSec(45.5, ":"), "15:30");
    // 61.1 is 1.1° into Gemini, which is 1°06′; minutes are written without padding, so it prints
    // "1.6".
    EXPECT_EQ(AngleFormat::ConvertValNoDegNoSec(61.1, "."), "1.6");
    EXPECT_EQ(AngleFormat::signForName(30), 2);
    EXPECT_EQ(AngleFormat::signForName(29.99), 1);
}

TEST(AngleFormat, DegreesMinutesAndDecimals)
{
    // Fields are not padded: 1.01 is 1° plus 0.01° × 3600 = 36″, so it gives "1:0:36".
    EXPECT_EQ(AngleFormat::DecToDeg(23.5), "23:30:0");
    EXPECT_EQ(AngleFormat::DecToDeg(10.25), "10:15:0");
    EXPECT_EQ(AngleFormat::DecToDeg(7), "7:0:0");
    EXPECT_EQ(AngleFormat::DecToDeg(1.01), "1:0:36");
    EXPECT_DOUBLE_EQ(AngleFormat::DegToDec(10, 30, 36), 10.51);
    // The fraction is read as minutes, not as a decimal: 6.3 means 6°30′, which is 6.5, and 10.15
    // means 10°15′, which is 10.25. A negative value keeps its sign.
    EXPECT_NEAR(AngleFormat::MinToDec(6.3), 6.5, 1e-12);
    EXPECT_NEAR(AngleFormat::MinToDec(6.30), 6.5, 1e-12);
    EXPECT_NEAR(AngleFormat::MinToDec(10.15), 10.25, 1e-12);
    EXPECT_NEAR(AngleFormat::MinToDec(-1.3), -1.5, 1e-12);
    EXPECT_EQ(AngleFormat::GetMin(2.5), 30);
    EXPECT_EQ(AngleFormat::GetMin(6.75), 45);
    EXPECT_DOUBLE_EQ(AngleFormat::Frac(-2.75), -0.75);
}

TEST(AngleFormat, DegreeTextsWithSeconds)
{
    EXPECT_EQ(AngleFormat::FormatDegLong(12.5), QString::fromUtf8("12°30'00.0000"));
    // The short form pads degrees to three digits; the long form does not. A value of four digits,
    // such as 1234, is kept whole. 0.0125° is 45″.
    EXPECT_EQ(AngleFormat::FormatDegShort(12.5), QString::fromUtf8("012°30'00.0000"));
    EXPECT_EQ(AngleFormat::FormatDegLong(-12.5), QString::fromUtf8("-12°30'00.0000"));
    EXPECT_EQ(AngleFormat::FormatDegLong(1234.25), QString::fromUtf8("1234°15'00.0000"));
    EXPECT_EQ(AngleFormat::FormatDegShort(7.0125), QString::fromUtf8("007°00'45.0000"));
}

} // namespace
