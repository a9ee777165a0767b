/*
 * Checks how a Place is shown, read and validated, and how a clsPerson record takes a Place and
 * gives it back. Most tests walk a table of cases through one static Place function and compare
 * the result with an expected text or optional, where an empty optional means the input is
 * refused. Stored angles come as QVariant in two shapes: separate degree and minute columns, or
 * one packed number. Both shapes must agree, row by row, with the latitude and longitude range
 * checks. GMT differences are read the same way from text or from stored values. No test shares
 * state with another.
 */
#include "records/Place.h"
#include "records/clsPerson.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <utility>

namespace {

// One row of the page-text table: degrees and minutes as numbers, the hemisphere letter as the
// caller gives it, and the exact text expected back.
struct AngleCase {
    int degrees, minutes;
    const char *hemisphere;
    const char *page;
};

// Minutes always print as two digits after the point, so 4 minutes gives "19.04" and 40 gives
// "19.40", and the two never collapse into one text. Degrees are not padded, so 0 stays "0". The
// last row shows that a lower-case hemisphere letter comes out upper-case.
TEST(Place, PageTextKeepsTwoMinuteDigits)
{
    const AngleCase cases[] = {
        {19, 4, "N", "19.04 N"}, {72, 53, "E", "72.53 E"}, {0, 5, "S", "0.05 S"},
        {19, 40, "N", "19.40 N"}, {151, 0, "E", "151.00 E"}, {0, 0, "W", "0.00 W"},
        {122, 9, "w", "122.09 W"},
    };
    // The degrees and minutes are streamed into the failure message because the expected text
    // alone may not show which input row failed.
    for (const auto &c : cases)
        EXPECT_EQ(Place::pageAngle(c.degrees, c.minutes, QString::fromLatin1(c.hemisphere)), QString::fromLatin1(c.page))
            << c.degrees << ":" << c.minutes;
}

TEST(Place, RecordPageTextsComeFromThePlace)
{
    // A record made with no arguments, so every column it reports below comes from the place
    // passed to setPlace.
    clsPerson p;
    // No hemisphere letters are set here, so the expected "N" and "E" texts rely on a default
    // Place being north and east.
    Place mumbai;
    mumbai.city = QStringLiteral("Mumbai");
    mumbai.country = QStringLiteral("India");
    mumbai.latDeg = 19;
    mumbai.latMin = 4;
    mumbai.longDeg = 72;
    mumbai.longMin = 53;
    // 330 minutes is 5 hours 30 minutes ahead, which GMTDIFF must show as "+05.30", with hours and
    // minutes each in two digits.
    mumbai.gmtMinutes = 330;
    p.setPlace(mumbai);
    EXPECT_EQ(p.GetLatitudeFull(), "19.04 N");
    EXPECT_EQ(p.GetLongitudeFull(), "72.53 E");
    // GetLatti is the short form of the same angle: the space before the hemisphere letter is
    // dropped.
    EXPECT_EQ(p.GetLatti(), "19.04N");
    EXPECT_EQ(p.GMTDIFF(), "+05.30");
    // The place read back must compare equal to the one stored, so every field survives the trip
    // through the record's own columns.
    EXPECT_EQ(p.place(), mumbai);
    // latitude() is in decimal degrees: 19 + 4/60 is about 19.0667, and it is positive because the
    // place is north.
    EXPECT_DOUBLE_EQ(p.place().latitude(), 19 + 4 / 60.0);
}

// Angle text is "degrees:minutes" with digits only on each side. A leading blank passes, but a
// sign, a letter, a missing colon or an empty side is refused. "180:00" is accepted because this
// parser checks only the form, not whether the angle is a valid latitude or longitude.
TEST(Place, AngleTextsParseOnlyDigits)
{
    struct Case {
        const char *text;
        bool ok;
        int degrees, minutes;
    } cases[] = {
        {"019:04", true, 19, 4}, {"180:00", true, 180, 0}, {" 28:39", true, 28, 39},
        {"019:0x", false, 0, 0}, {"01904", false, 0, 0}, {"-19:04", false, 0, 0}, {":", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto &c : cases) {
        const auto a = Place::parseAngleText(QString::fromLatin1(c.text));
        // ASSERT ends the test at the first row accepted or refused wrongly, so that row's degree
        // and minute checks are not run.
        ASSERT_EQ(a.has_value(), c.ok) << c.text;
        if (a) {
            EXPECT_EQ(a->degrees, c.degrees) << c.text;
            EXPECT_EQ(a->minutes, c.minutes) << c.text;
        }
    }
    // angleText pads degrees to three digits and minutes to two, which is the form parseAngleText
    // reads back as 19 and 4.
    EXPECT_EQ(Place::angleText(19, 4), "019:04");
}

// Latitude runs from 0:00 to 90:00 and longitude from 0:00 to 180:00, and minutes must be below
// 60. At the top degree only 0 minutes is allowed, so 90:01 and 180:01 fail. Negative degrees fail
// because south and west come from the hemisphere letters.
TEST(Place, AngleRanges)
{
    EXPECT_TRUE(Place::validLatitude(90, 0));
    EXPECT_FALSE(Place::validLatitude(90, 1));
    EXPECT_FALSE(Place::validLatitude(45, 60));
    EXPECT_FALSE(Place::validLatitude(-1, 0));
    EXPECT_TRUE(Place::validLongitude(180, 0));
    EXPECT_FALSE(Place::validLongitude(180, 1));
    // Given 178 as a third argument, the check refuses 179:30, an angle the two-argument form's
    // range would accept.
    EXPECT_FALSE(Place::validLongitude(179, 30, 178));
    EXPECT_FALSE(Place::validLongitude(999, 99));
}

// A stored angle has one reading, for a person's degree and minute columns
// and for a city's packed degrees * 100 + minutes alike: whole numbers not
// below 0. A fraction, a sign, a blank or a non-number is no angle (never
// rounded, cut or folded to another place), and a reading outside a
// latitude's or a longitude's range is taken by neither.
TEST(Place, EveryStoredAngleHasOneReading)
{
    using A = std::optional<Place::Angle>;
    // A null QVariant has no type at all, while the next one is a string that is empty. They are
    // separate rows because both must be refused.
    const QVariant none;
    const QVariant emptyText(QMetaType(QMetaType::QString));
    // Each row gives the two stored columns, the reading readAngle should return, and whether
    // parseLatitude and parseLongitude accept it. A reading can exist and still fall in neither
    // range, as 19:60 and 1000:0 do. A plus sign or surrounding blanks still read ("+5", " 28 "),
    // but any minus sign is refused, even "-0". A whole-valued double such as 19.0 reads, while
    // 19.4 does not. 1 shifted left by 40 is above the int range and is refused rather than cut
    // down.
    const struct {
        QVariant degrees, minutes;
        std::optional<std::pair<int, int>> read;
        bool latitude, longitude; // within the range of each
    } cases[] = {
        {19, 4, std::pair{19, 4}, true, true},
        {qlonglong(90), 0, std::pair{90, 0}, true, true},
        {QStringLiteral("028"), QStringLiteral("05"), std::pair{28, 5}, true, true},
        {QStringLiteral(" 28 "), QStringLiteral("+5"), std::pair{28, 5}, true, true},
        {19.0, 0.0, std::pair{19, 0}, true, true},
        {180, 0, std::pair{180, 0}, false, true},
        {95, 0, std::pair{95, 0}, false, true},
        {90, 1, std::pair{90, 1}, false, true},
        {19, 60, std::pair{19, 60}, false, false},
        {181, 0, std::pair{181, 0}, false, false},
        {1000, 0, std::pair{1000, 0}, false, false},
        // A fraction, a sign, a blank, a non-number, a blob: none.
        {19.4, 0, std::nullopt, false, false},
        {QStringLiteral("19.4"), 0, std::nullopt, false, false},
        {19, 4.5, std::nullopt, false, false},
        {-5, 0, std::nullopt, false, false},
        {QStringLiteral("-5"), 0, std::nullopt, false, false},
        {QStringLiteral("-0"), 0, std::nullopt, false, false},
        {19, -1, std::nullopt, false, false},
        {-0.5, 0, std::nullopt, false, false},
        {none, 0, std::nullopt, false, false},
        {19, none, std::nullopt, false, false},
        {emptyText, 0, std::nullopt, false, false},
        {QStringLiteral("  "), 0, std::nullopt, false, false},
        {QStringLiteral("north"), 0, std::nullopt, false, false},
        {QStringLiteral("1e1"), 0, std::nullopt, false, false},
        {QStringLiteral("19:04"), 0, std::nullopt, false, false},
        {QVariant(QByteArray("19")), 0, std::nullopt, false, false},
        {qlonglong(1) << 40, 0, std::nullopt, false, false},
        {std::numeric_limits<double>::infinity(), 0, std::nullopt, false, false},
    };
    // Two optionals match when both are empty, or when both hold the same degrees and minutes. b's
    // fields are read only after equal has_value has shown that b is engaged too.
    auto same = [](const A &a, const std::optional<std::pair<int, int>> &b) {
        return a.has_value() == b.has_value() && (!a || (a->degrees == b->first && a->minutes == b->second));
    };
    for (const auto &c : cases) {
        // The label comes from QVariant::toString, so a null variant and an empty string both
        // print as blank. The label serves only the failure output.
        const std::string what = c.degrees.toString().toStdString() + " / " + c.minutes.toString().toStdString();
        // All three functions run on every row, so the reading and the two range checks cannot
        // drift apart. Any row refused by readAngle must also be refused by both parsers.
        EXPECT_TRUE(same(Place::readAngle(c.degrees, c.minutes), c.read)) << what;
        EXPECT_EQ(Place::parseLatitude(c.degrees, c.minutes).has_value(), c.latitude) << what;
        EXPECT_EQ(Place::parseLongitude(c.degrees, c.minutes).has_value(), c.longitude) << what;
    }
    // A packed value by the same reading: 2838 is 28:38.
    const struct {
        // A packed value splits into the quotient and the remainder of division by 100. So 2838 is
        // 28:38, 9001 is 90:01 (a longitude but not a latitude), and 2875 has 75 minutes, which
        // reads but fits no range. The text "0657" reads through its leading zero as 6:57, while a
        // fraction, a sign or a city name gives no reading.
        QVariant packed;
        std::optional<std::pair<int, int>> read;
        bool latitude, longitude;
    } packed[] = {
        {2838, std::pair{28, 38}, true, true},
        {QStringLiteral("0657"), std::pair{6, 57}, true, true},
        {0, std::pair{0, 0}, true, true},
        {9000, std::pair{90, 0}, true, true},
        {18000, std::pair{180, 0}, false, true},
        {2875, std::pair{28, 75}, false, false},
        {9001, std::pair{90, 1}, false, true},
        {1940.5, std::nullopt, false, false},
        {QStringLiteral("1940.5"), std::nullopt, false, false},
        {-500, std::nullopt, false, false},
        {QStringLiteral("-2838"), std::nullopt, false, false},
        {none, std::nullopt, false, false},
        {QStringLiteral("Delhi"), std::nullopt, false, false},
    };
    for (const auto &c : packed) {
        const std::string what = c.packed.toString().toStdString();
        // Packed values pass through the same three checks as the column pairs, so both stored
        // shapes are held to one reading.
        EXPECT_TRUE(same(Place::readPackedAngle(c.packed), c.read)) << what;
        EXPECT_EQ(Place::parsePackedLatitude(c.packed).has_value(), c.latitude) << what;
        EXPECT_EQ(Place::parsePackedLongitude(c.packed).has_value(), c.longitude) << what;
    }
}

// Differences run from -12:00 to +14:00, and the minutes must stay below 60. "5.3" gives 330
// because one digit after the point counts tens of minutes. "-12.30" is 750 minutes behind, past
// the lower end, and "+14.01" is one minute past the upper end. A trailing letter makes the text
// unreadable.
TEST(Place, GmtRunsFromTwelveBehindToFourteenAhead)
{
    struct Case {
        const char *text;
        std::optional<int> minutes;
    } cases[] = {
        {"+05.30", 330}, {"-03.30", -210}, {"+05.45", 345}, {"+13.00", 780}, {"+14.00", 840},
        {"-12.00", -720}, {"+00.00", 0}, {"5.3", 330}, {"+14.01", std::nullopt}, {"-12.30", std::nullopt},
        {"+05.60", std::nullopt}, {"+99.99", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},
        {"+05.3x", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Place::parseGmtText(QString::fromLatin1(c.text)), c.minutes) << c.text;
    // gmtText always writes a sign and pads hours and minutes to two digits each: 330 becomes
    // "+05.30" and -210 becomes "-03.30".
    EXPECT_EQ(Place::gmtText(330), "+05.30");
    EXPECT_EQ(Place::gmtText(-210), "-03.30");
    EXPECT_EQ(Place::gmtText(840), "+14.00");
}

// One reading wherever a difference comes in: hours, a point, and minutes
// in one digit (tens) or two. A stored number reads as its decimal text.
TEST(Place, EveryStoredFormHasOneReading)
{
    // A stored number is read through its decimal text. So the double 5.5 reads as "5.5", which is
    // 5 hours and 50 minutes (350), not five and a half hours, and 10.15 gives 615. Whole numbers
    // are hours: 5 gives 300 and -4 gives -240. A blank between the sign and the digits is allowed
    // ("+ 05.30"). A colon, an exponent, three minute digits, a bare point, a lone sign and a byte
    // array are all refused.
    const struct {
        QVariant stored;
        std::optional<int> minutes;
    } cases[] = {
        {QStringLiteral("+10.15"), 615},    {QStringLiteral("10.33"), 633},     {QStringLiteral("11.15"), 675},
        {QStringLiteral("-10.15"), -615},   {QStringLiteral("+5.3"), 330},      {QStringLiteral("5.30"), 330},
        {QStringLiteral("+05.45"), 345},    {QStringLiteral(" -03.30 "), -210}, {QStringLiteral("+12.45"), 765},
        {QStringLiteral("13"), 780},        {QStringLiteral("+ 05.30"), 330},   {QVariant(5.5), 350},
        {QVariant(5.3), 330},               {QVariant(-3.3), -210},             {QVariant(10.15), 615},
        {QVariant(5), 300},                 {QVariant(qlonglong(-4)), -240},
        // Decimal hours are no form of the column: 5.75 would be 5:75.
        {QStringLiteral("5.75"), std::nullopt}, {QVariant(5.75), std::nullopt},
        {QStringLiteral("+05.60"), std::nullopt}, {QStringLiteral("5.300"), std::nullopt},
        {QStringLiteral("5."), std::nullopt},   {QStringLiteral("+"), std::nullopt},
        {QStringLiteral("1e1"), std::nullopt},  {QStringLiteral("+_5.30"), std::nullopt},
        {QStringLiteral("05:30"), std::nullopt}, {QStringLiteral("123.00"), std::nullopt},
        {QVariant(QByteArray("+05.30")), std::nullopt}, {QVariant(), std::nullopt},
        {QVariant(QMetaType(QMetaType::QString)), std::nullopt},
    };
    // Every string row is read a second time as a plain QString, so the QVariant and QString forms
    // of readGmt must agree.
    for (const auto &c : cases) {
        EXPECT_EQ(Place::readGmt(c.stored), c.minutes) << c.stored.toString().toStdString();
        if (c.stored.typeId() == QMetaType::QString)
            EXPECT_EQ(Place::readGmt(c.stored.toString()), c.minutes) << c.stored.toString().toStdString();
    }
    // Past the real zones a difference reads, and no check takes it.
    EXPECT_EQ(Place::readGmt(QStringLiteral("+15.00")), 900);
    // parseGmt adds the -12:00 to +14:00 check that readGmt does not make, so 900 minutes reads
    // but does not parse.
    EXPECT_EQ(Place::parseGmt(QStringLiteral("+15.00")), std::nullopt);
    // parseGmt reads a stored number through its text just as readGmt does, so the double 5.5 is
    // again 350.
    EXPECT_EQ(Place::parseGmt(QVariant(5.5)), 350);
}

// A record hands its place on whole, and a chart's copy that never carried
// the time correction keeps its own.
TEST(Place, ARecordTakesAndGivesThePlaceWhole)
{
    // Kathmandu is 345 minutes ahead, a quarter-hour zone, and it carries its own time correction
    // and index. That makes it a case where copying with or without the correction gives visibly
    // different results.
    Place kathmandu;
    kathmandu.city = QStringLiteral("Kathmandu");
    kathmandu.country = QStringLiteral("Nepal");
    kathmandu.latDeg = 27;
    kathmandu.latMin = 42;
    kathmandu.longDeg = 85;
    kathmandu.longMin = 19;
    kathmandu.gmtMinutes = 345;
    kathmandu.timeCorrMinutes = 60;
    kathmandu.timeCorrIndex = 2;
    clsPerson chart;
    chart.setPlace(kathmandu);
    // 345 minutes is 5 hours 45 minutes, shown as "+05.45".
    EXPECT_EQ(chart.GMTDIFF(), QStringLiteral("+05.45"));
    EXPECT_EQ(chart.place(), kathmandu);

    clsPerson other;
    // The correction is set before the copy, so the test can see that a copy without the
    // correction leaves it. The text stays "+00.00" and the index stays 0, not 60 minutes and
    // index 2, while the coordinates are still taken.
    other.setTimeCorr(QStringLiteral("+00.00"));
    other.setPlace(kathmandu, clsPerson::PlaceCopy::WithoutTimeCorrection);
    EXPECT_EQ(other.TimeCorr(), QStringLiteral("+00.00"));
    EXPECT_EQ(other.TimeCorrInde(), 0);
    EXPECT_EQ(other.GetLatitudeFull(), QStringLiteral("27.42 N"));
    EXPECT_EQ(other.GetLongitudeFull(), QStringLiteral("85.19 E"));

    // Only the hemisphere letters and the difference change, so the signs of latitude() and
    // longitude() must come from the letters alone: -(27 + 42/60) is about -27.70 and -(85 +
    // 19/60) is about -85.32.
    Place south = kathmandu;
    south.ns = QLatin1Char('S');
    south.ew = QLatin1Char('W');
    south.gmtMinutes = -210;
    other.setPlace(south);
    EXPECT_EQ(other.place(), south);
    EXPECT_DOUBLE_EQ(other.place().latitude(), -(27 + 42 / 60.0));
    EXPECT_DOUBLE_EQ(other.place().longitude(), -(85 + 19 / 60.0));
}

TEST(Place, FirstInvalidPart)
{
    Place p;
    p.city = QStringLiteral("Apia");
    // 13 hours ahead is 780 minutes, inside the +14:00 limit, so the place starts valid.
    p.gmtMinutes = 13 * 60;
    EXPECT_EQ(p.invalidField(), std::nullopt);
    // Only one field is broken at a time in this test, so each expectation names the single field
    // that is wrong.
    p.ns = QLatin1Char('Q');
    EXPECT_EQ(p.invalidField(), Place::Field::NorthSouth);
    p.ns = QLatin1Char('S');
    p.latDeg = 999;
    EXPECT_EQ(p.invalidField(), Place::Field::Latitude);
    p.latDeg = 13;
    // 15 hours is 900 minutes, past the +14:00 limit, so the difference becomes the invalid field.
    p.gmtMinutes = 15 * 60;
    EXPECT_EQ(p.invalidField(), Place::Field::Gmt);
    // A place without a name is the place its coordinates give.
    p.gmtMinutes = 13 * 60;
    p.city.clear();
    EXPECT_EQ(p.invalidField(), std::nullopt);
    p.latDeg = 13;
    p.latMin = 50;
    p.longDeg = 171;
    p.longMin = 45;
    p.ew = QLatin1Char('W');
    // With no city, pageName is the latitude text followed by the longitude text, each in
    // pageAngle's form.
    EXPECT_EQ(p.pageName(), QStringLiteral("13.50 S 171.45 W"));
    p.city = QStringLiteral("Apia");
    EXPECT_EQ(p.pageName(), QStringLiteral("Apia"));
}

// No place is given by neither a name nor coordinates: a place without a
// name at exactly 0:00, 0:00 and +00.00, whichever hemispheres, is none;
// a name, or any one coordinate or difference off its zero, gives one.
TEST(Place, NoPlaceIsGivenWithoutANameOrCoordinates)
{
    // Each row starts from a default Place with a country set and changes one thing. A city of
    // blanks counts as no name, and swapping hemispheres alone still gives no place.
    const struct {
        const char *what;
        void (*change)(Place &);
        bool none;
    } cases[] = {
        {"the zeros of empty boxes", [](Place &) {}, true},
        {"the zeros south and west", [](Place &p) { p.ns = QLatin1Char('S'); p.ew = QLatin1Char('W'); }, true},
        {"a blank name", [](Place &p) { p.city = QStringLiteral("  "); }, true},
        {"a name", [](Place &p) { p.city = QStringLiteral("Null Island"); }, false},
        {"a minute of latitude", [](Place &p) { p.latMin = 1; }, false},
        {"a degree of latitude", [](Place &p) { p.latDeg = 1; }, false},
        {"a minute of longitude", [](Place &p) { p.longMin = 1; }, false},
        {"a degree of longitude", [](Place &p) { p.longDeg = 1; }, false},
        {"a difference from GMT", [](Place &p) { p.gmtMinutes = -30; }, false},
    };
    for (const auto &c : cases) {
        Place p;
        p.country = QStringLiteral("India"); // a country alone is no place
        c.change(p);
        // The row's text labels a failure, because the change itself is a function pointer that
        // cannot be printed.
        EXPECT_EQ(p.noneGiven(), c.none) << c.what;
    }
}

} // namespace
