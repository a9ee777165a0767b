/*
 * Google Test cases that fix how clsPerson holds, formats, moves and stores one birth record, how
 * BirthMoment carries an hour outside 0 to 23 onto its own date, and how PersonChecks judges a
 * stored time correction. The helpers at and stamp build a record from its date and time and read
 * it back as one "dd/mm/yyyy hh.mm" text, which most expectations compare. Field, format and
 * arithmetic cases work on records in memory. The PersonStore fixture copies the shipped RECOS.Dat
 * into a temporary folder, empties its Person table and points Globals::RecosDB at it, since
 * FindPerson reads through that global while navigation, AddNew, Save and Delete use the database
 * handed to SetDB.
 */
#include "platform/Folders.h"
#include "platform/Numbers.h"
#include "records/BirthMoment.h"
#include "records/Globals.h"
#include "records/PersonChecks.h"
#include "records/clsPerson.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

// Readable failures for texts.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Sets the date before the time, each through the int setter with no check here, so hour 24,
// impossible dates and int extremes reach the record as given and the tests see what it makes of
// them; with the hour set last, a carried hour 24 moves on from the date just set.
clsPerson at(int d, int m, int y, int hour, int minutes)
{
    clsPerson p;
    p.setDay(d);
    p.setMonth(m);
    p.setYear(y);
    p.setHour(hour);
    p.setMinutes(minutes);
    return p;
}

// Reads only through the getters, so it shows the moment as the record presents it: day and month
// padded to two digits and the time as GetBirthTime's hh.mm, e.g. 23:30 on 31 December 2010 gives
// "31/12/2010 23.30", and a held hour 24 shows on the next date.
QString stamp(const clsPerson &p)
{
    return p.Day() + QLatin1Char('/') + p.Month() + QLatin1Char('/') + p.Year() + QLatin1Char(' ')
           + p.GetBirthTime();
}

// ---------------------------------------------------------------- fields

TEST(PersonFields, GettersGiveTheirTexts)
{
    // The setters take numbers or texts; the getters give texts, with day and month padded to two
    // digits, the year as is, and names, differences and countries stripped of surrounding spaces.
    clsPerson p;
    p.setDay(5);
    p.setMonth(QStringLiteral("3"));
    p.setYear(2010);
    p.setHour(7);
    p.setName(QStringLiteral("  Asha Rao "));
    p.setGMTDIFF(QStringLiteral(" +05.30 "));
    p.setCountry(QStringLiteral(" India "));
    EXPECT_EQ(p.Day(), "05");
    EXPECT_EQ(p.Month(), "03");
    EXPECT_EQ(p.Year(), "2010");
    // The hour, unlike day and month, comes back without a leading zero.
    EXPECT_EQ(p.Hour(), "7");
    EXPECT_EQ(p.Name(), "Asha Rao");
    EXPECT_EQ(p.GMTDIFF(), "+05.30"); // the difference, in its one stored form
    EXPECT_EQ(p.Country(), "India");
}

TEST(PersonFields, NewRecordIsEmpty)
{
    // A new record reads as zeros in text form: Sex "0", Day "00", both differences "+00.00" and
    // the correction index 0.
    clsPerson p;
    EXPECT_EQ(p.Name(), "");
    EXPECT_EQ(p.Sex(), "0");
    EXPECT_EQ(p.Day(), "00");
    EXPECT_EQ(p.GMTDIFF(), "+00.00");
    EXPECT_EQ(p.TimeCorr(), "+00.00");
    EXPECT_EQ(p.TimeCorrInde(), 0);
    // No database is attached until SetDB is called.
    EXPECT_EQ(p.GetDB(), nullptr);
}

TEST(PersonFields, NumbersRoundHalfToEven)
{
    clsPerson p;
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -0.5 gives "0" rather than "-1";
    // 59.6 rounds to "60", which the setter keeps although no hour has such a minute.
    const struct {
        double in;
        const char *out;
    } cases[] = {{2.5, "2"}, {3.5, "4"}, {7.4, "7"}, {-0.5, "0"}, {59.6, "60"}};
    for (const auto &c : cases) {
        p.setMinutes(c.in);
        EXPECT_EQ(p.Minutes(), c.out) << c.in;
        // The same values passed as text through Num::plain must give the same texts, so the
        // number and text setters round alike.
        p.setMinutes(Num::plain(c.in));
        EXPECT_EQ(p.Minutes(), c.out) << "text " << c.in;
    }
}

TEST(PersonFields, TextThatIsNoNumberFailsAndKeepsTheField)
{
    clsPerson p;
    p.setLatDeg(28);
    // A text that reads as no number throws ConversionError instead of setting zero, and the
    // earlier 28 stays.
    EXPECT_THROW(p.setLatDeg(QStringLiteral("north")), ConversionError);
    // An empty text counts as no number too, not as zero.
    EXPECT_THROW(p.setLatDeg(QString()), ConversionError);
    EXPECT_EQ(p.LatDeg(), "28");
    EXPECT_THROW(p.setSex(40000), ConversionError); // past 16 bits
}

TEST(PersonFields, HemisphereLettersAreStoredUpperCase)
{
    clsPerson p;
    // Lower-case hemisphere letters are accepted and come back upper-case.
    p.setTextNS(QStringLiteral("s"));
    p.setTextEW(QStringLiteral("w"));
    EXPECT_EQ(p.TextNS(), "S");
    EXPECT_EQ(p.TextEW(), "W");
}

// The record holds minutes: a chart's decimal hours and a row's hh.mm text
// are two ways in, and one form comes out.
TEST(PersonFields, GmtDifferenceIsOneValue)
{
    // A number is decimal hours: 5.5 is 330 minutes, "+05.30"; -3.75 is -225, "-03.45". A text is
    // hh.mm: "+10.15" is 615 minutes, and "+5.3" reads its one minute digit as 30, so 330 again.
    // Texts without a sign read as positive.
    clsPerson p;
    const struct {
        QVariant in;
        int minutes;
        const char *text;
    } cases[] = {
        {5.5, 330, "+05.30"},          {-3.75, -225, "-03.45"},       {5.75, 345, "+05.45"},
        {10.25, 615, "+10.15"},        {QStringLiteral("+10.15"), 615, "+10.15"},
        {QStringLiteral("10.33"), 633, "+10.33"}, {QStringLiteral("-10.15"), -615, "-10.15"},
        {QStringLiteral("+5.3"), 330, "+05.30"},  {QStringLiteral("5.30"), 330, "+05.30"},
    };
    for (const auto &c : cases) {
        // The QVariant's type picks the overload: strings go to the hh.mm text setter, everything
        // else to the decimal-hours setter.
        if (c.in.typeId() == QMetaType::QString)
            p.setGMTDIFF(c.in.toString());
        else
            p.setGMTDIFF(c.in.toDouble());
        // place() exposes the stored minutes, so the check covers the value held and not only its
        // text.
        EXPECT_EQ(p.place().gmtMinutes, c.minutes) << c.in.toString().toStdString();
        EXPECT_EQ(p.GMTDIFF(), c.text) << c.in.toString().toStdString();
    }
    // As hh.mm, "5.75" means 75 minutes, which is refused rather than read as 5 hours 45.
    EXPECT_THROW(p.setGMTDIFF(QStringLiteral("5.75")), ConversionError);
    EXPECT_THROW(p.setGMTDIFF(QStringLiteral("east")), ConversionError);
    EXPECT_EQ(p.GMTDIFF(), "+05.30"); // a failed set keeps the field
}

// ------------------------------------------------------- formatted values

TEST(PersonFormats, PlaceTexts)
{
    // 28 degrees 39 minutes north and 77 degrees 13 east, used by every place text below.
    clsPerson p;
    p.setLatDeg(28);
    p.setLatMT(39);
    p.setTextNS(QStringLiteral("N"));
    p.setLongDeg(77);
    p.setLongMT(13);
    p.setTextEW(QStringLiteral("E"));
    p.setPLOB(QStringLiteral("New Delhi"));
    p.setCountry(QStringLiteral("India"));
    // The short form puts the letter straight after degrees.minutes; the full form separates it
    // with a space.
    EXPECT_EQ(p.GetLatti(), "28.39N");
    EXPECT_EQ(p.GetLongi(), "77.13E");
    EXPECT_EQ(p.GetLatitudeFull(), "28.39 N");
    EXPECT_EQ(p.GetLongitudeFull(), "77.13 E");
    // The birth place joins the place of birth and the country with a comma and a space.
    EXPECT_EQ(p.GetBirthPlace(), "New Delhi, India");
    // As a number the minutes are hundredths, not sixtieths: 28 degrees 39 minutes is 28.39, not
    // 28.65.
    EXPECT_EQ(p.Latitude(), 28.39);
    EXPECT_EQ(p.Longitude(), 77.13);
    p.setLatMT(5);
    // The minutes keep two digits: "28.5" would read as 28 degrees 50.
    EXPECT_EQ(p.GetLatti(), "28.05N");
    EXPECT_EQ(p.GetLatitudeFull(), "28.05 N");
    EXPECT_EQ(p.Latitude(), 28.05);
}

TEST(PersonFormats, DegreesMinutesAreTheNearestNumber)
{
    // Degrees plus minutes / 100 must read back as its own decimal text.
    clsPerson p;
    // All 90 by 60 degree and minute pairs; ASSERT_EQ stops the test at the first pair that
    // misses.
    for (int deg = 0; deg < 90; ++deg)
        for (int mt = 0; mt < 60; ++mt) {
            p.setLatDeg(deg);
            p.setLatMT(mt);
            const QString text = QStringLiteral("%1.%2").arg(deg).arg(mt, 2, 10, QLatin1Char('0'));
            // Exact equality with the double parsed from the text, e.g. "1.10" for 1 degree 10, so
            // a result one bit away from that double fails.
            ASSERT_EQ(p.Latitude(), Num::toDouble(text)) << text.toStdString();
        }
}

TEST(PersonFormats, TimeTexts)
{
    // decimal is hours plus minutes/60 to two places: 9:05 gives 9.0833, so 9.08; 10:59 gives
    // 10.9833, so 10.98; 7:01 gives 7.0167, so 7.02. The 12-hour text shows hour 0 as 12 AM, 12 as
    // 12 PM and 21 as 09 PM.
    const struct {
        int hour, minutes;
        const char *time;
        double decimal;
        const char *full;
    } cases[] = {
        {9, 5, "09.05", 9.08, "09:05 AM"},   {10, 30, "10.30", 10.5, "10:30 AM"},
        {10, 5, "10.05", 10.08, "10:05 AM"}, {10, 59, "10.59", 10.98, "10:59 AM"},
        {7, 1, "07.01", 7.02, "07:01 AM"},   {7, 0, "07.00", 7, "07:00 AM"},
        {0, 15, "00.15", 0.25, "12:15 AM"},  {12, 30, "12.30", 12.5, "12:30 PM"},
        {21, 5, "21.05", 21.08, "09:05 PM"}, {0, 0, "00.00", 0, "12:00 AM"},
    };
    for (const auto &c : cases) {
        clsPerson p = at(1, 1, 2011, c.hour, c.minutes);
        EXPECT_EQ(p.GetBirthTime(), c.time);
        EXPECT_EQ(p.GetBirthDecimalTime(), c.decimal) << c.time;
        EXPECT_EQ(p.GetBirthTimeFull(), c.full);
        // With no marker set, AMPM follows the hour: "1" before noon, "2" from 12 on.
        EXPECT_EQ(p.AMPM(), c.hour >= 12 ? "2" : "1") << c.time;
    }
    // Every minute of the day: the decimal time is the number its text reads.
    for (int hour = 0; hour < 24; ++hour) {
        for (int minutes = 0; minutes < 60; ++minutes) {
            const clsPerson p = at(1, 1, 2011, hour, minutes);
            const QString text = QStringLiteral("%1.%2")
                                     .arg(hour, 2, 10, QLatin1Char('0'))
                                     .arg(Num::roundHalfEven(minutes * 100.0 / 60.0), 2, 10, QLatin1Char('0'));
            ASSERT_EQ(p.GetBirthDecimalTime(), Num::toDouble(text)) << text.toStdString();
        }
    }
}

TEST(PersonFormats, TwelveHourTextFollowsTheMarkerOnceSet)
{
    // The marker is the caller's to keep in step; a set marker is not redone.
    clsPerson p = at(1, 1, 2011, 14, 0);
    // A set marker outranks the hour: 14:00 marked AM shows as 02:00 AM and AMPM stays "1".
    p.setAMPM(1);
    EXPECT_EQ(p.GetBirthTimeFull(), "02:00 AM");
    EXPECT_EQ(p.AMPM(), "1");
}

TEST(PersonFormats, WeekdaysAgreeWithTheCalendar)
{
    // Weekdays number Sunday as 1 through Saturday as 7, leap day 29 February 2012 included.
    const struct {
        int d, m, y, weekday;
    } cases[] = {
        {1, 1, 2011, 7},   // a Saturday
        {15, 8, 1947, 6},  // a Friday
        {26, 1, 1950, 5},  // a Thursday
        {2, 10, 1869, 7},  // a Saturday
        {29, 2, 2012, 4},  // a Wednesday
        {7, 6, 2026, 1},   // a Sunday
    };
    for (const auto &c : cases)
        EXPECT_EQ(at(c.d, c.m, c.y, 10, 0).WeekDayOfBirth(), c.weekday) << c.d << "/" << c.m << "/" << c.y;
}

TEST(PersonFormats, BirthDateCarriesTheTime)
{
    // GetBirthDate gives a QDateTime carrying the date together with the hour and minute.
    const clsPerson p = at(31, 12, 2010, 23, 30);
    EXPECT_EQ(p.GetBirthDate().date(), QDate(2010, 12, 31));
    EXPECT_EQ(p.GetBirthDate().time(), QTime(23, 30));
}

TEST(PersonFormats, ADateThatDoesNotExistFails)
{
    // at() builds 31 February without complaint; the date fails only when read as a date or a
    // weekday.
    const clsPerson p = at(31, 2, 2011, 10, 0);
    EXPECT_THROW(p.GetBirthDate(), ConversionError);
    EXPECT_THROW(p.WeekDayOfBirth(), ConversionError);
    clsPerson q = at(1, 13, 2011, 10, 0);
    // AddDays also needs a real date and throws on month 13.
    EXPECT_THROW(q.AddDays(1), ConversionError);
}

TEST(PersonFormats, HourTwentyFourIsMidnightOfTheNextDate)
{
    // Hour 24 is held as midnight of the next date: stamp, Hour and the weekday (1 January 2011, a
    // Saturday, so 7) all show 1 January.
    clsPerson p = at(31, 12, 2010, 24, 0);
    EXPECT_EQ(stamp(p), "01/01/2011 00.00");
    EXPECT_EQ(p.Hour(), "0");
    EXPECT_EQ(p.WeekDayOfBirth(), 7);
    // The birth date compares equal to a UTC QDateTime.
    EXPECT_EQ(p.GetBirthDate(), QDateTime(QDate(2011, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(p.GetBirthTimeFull(), "12:00 AM");
    // A day step starts from the carried date, so one day on is 2 January.
    p.AddDays(1);
    EXPECT_EQ(stamp(p), "02/01/2011 00.00");

    // A time box's 24.30 with PM is the next date's 00:30, after midnight:
    // the record names it so, as the pages print it.
    clsPerson late = at(31, 12, 2010, 24, 30);
    // The PM chosen for 24.30 does not survive: the carried hour is 0, so AMPM reads "1".
    late.setAMPM(2);
    EXPECT_EQ(late.AMPM(), "1");
    EXPECT_EQ(late.GetBirthTimeFull(), "12:30 AM");
}

// A record that holds hour 24 with the PM its box chose: whatever first
// carries it to the next date (a day step, a minute step, the moment read
// or written whole, a save) leaves 00.30 in the morning, and the pages'
// time names it so. An hour within the day keeps the half it was given.
TEST(PersonFormats, TheHalfOfTheDayGoesWithTheCarriedHour)
{
    // Each case applies one step to a fresh record at 24.30 on 4 March 1980 marked PM and checks
    // the stamp, the 12-hour text and the half in the exchange row.
    const struct {
        const char *what;
        std::function<void(clsPerson &)> step;
        const char *after;
        const char *full;
    } cases[] = {
        {"read as it is", [](clsPerson &) {}, "05/03/1980 00.30", "12:30 AM"},
        {"moved by no day", [](clsPerson &p) { p.AddDays(0); }, "05/03/1980 00.30", "12:30 AM"},
        {"moved by a day", [](clsPerson &p) { p.AddDays(1); }, "06/03/1980 00.30", "12:30 AM"},
        {"moved by an hour", [](clsPerson &p) { p.AddMinutes(60); }, "05/03/1980 01.30", "01:30 AM"},
        {"copied whole", [](clsPerson &p) { p.setMoment(clsPerson(p).moment()); }, "05/03/1980 00.30", "12:30 AM"},
        // As a chart writes back the local moment it computed: no half.
        {"its moment written back field by field", [](clsPerson &p) {
             const clsPerson copy = p;
             p.setDay(copy.Day());
             p.setMonth(copy.Month());
             p.setYear(copy.Year());
             p.setHour(copy.Hour());
             p.setMinutes(copy.Minutes());
         }, "05/03/1980 00.30", "12:30 AM"},
    };
    for (const auto &c : cases) {
        clsPerson p = at(4, 3, 1980, 24, 30);
        p.setAMPM(2);
        c.step(p);
        EXPECT_EQ(stamp(p).toStdString(), c.after) << c.what;
        EXPECT_EQ(p.GetBirthTimeFull().toStdString(), c.full) << c.what;
        // The ninth value of ExchangeRow must be 1 or 2 to match the AM or PM that the full time
        // ends with.
        EXPECT_EQ(p.ExchangeRow()[8].toInt(), QByteArray(c.full).endsWith("AM") ? 1 : 2) << c.what;
    }
    // Taken whole, hour 24 is held as the moment it names; noon stays noon.
    clsPerson q = at(1, 1, 2000, 10, 0);
    // BirthMoment's fields run year, month, day, hour, minutes, then the half; hour 24 with PM is
    // held as 00.30 of the 5th marked "1".
    q.setMoment(BirthMoment{1980, 3, 4, 24, 30, 2});
    EXPECT_EQ(stamp(q), "05/03/1980 00.30");
    EXPECT_EQ(q.Hour(), "0");
    EXPECT_EQ(q.AMPM(), "1");
    // An hour within the day keeps the given half, so 12.30 with 2 reads 12:30 PM.
    q.setMoment(BirthMoment{1980, 3, 4, 12, 30, 2});
    EXPECT_EQ(q.GetBirthTimeFull(), "12:30 PM");
}

// The record's own setters on a record that holds 24.30 of 4 March with
// the PM its box chose: each changes the moment held, 00.30 of 5 March, as
// its getters show it, and the moment it produces reads with its own half
// of the day. An hour of 24 set afterwards is again hour 24 of the date
// set, carried into the next.
TEST(PersonFormats, SettersOnAHeldHour24KeepTheHalfOfTheMomentTheyProduce)
{
    // Every case starts from 24.30 on 4 March 1980 marked PM, which the record holds as 00.30 on 5
    // March, so each setter works on the 5th: setHour(13) gives 13.30 on the 5th, while
    // AddMinutes(-60) crosses back to 23.30 on the 4th.
    const struct {
        const char *what;
        std::function<void(clsPerson &)> step;
        const char *after;
        const char *full;
    } cases[] = {
        {"setHour(13)", [](clsPerson &p) { p.setHour(13); }, "05/03/1980 13.30", "01:30 PM"},
        {"setHour(\"11\")", [](clsPerson &p) { p.setHour(QStringLiteral("11")); }, "05/03/1980 11.30", "11:30 AM"},
        {"setHour(12)", [](clsPerson &p) { p.setHour(12); }, "05/03/1980 12.30", "12:30 PM"},
        {"AddMinutes(-60)", [](clsPerson &p) { p.AddMinutes(-60); }, "04/03/1980 23.30", "11:30 PM"},
        {"AddMinutes(-31)", [](clsPerson &p) { p.AddMinutes(-31); }, "04/03/1980 23.59", "11:59 PM"},
        {"AddMinutes(720)", [](clsPerson &p) { p.AddMinutes(720); }, "05/03/1980 12.31", "12:31 PM"},
        {"setDay(10)", [](clsPerson &p) { p.setDay(10); }, "10/03/1980 00.30", "12:30 AM"},
        {"setMonth(4)", [](clsPerson &p) { p.setMonth(4); }, "05/04/1980 00.30", "12:30 AM"},
        {"setYear(1981)", [](clsPerson &p) { p.setYear(1981); }, "05/03/1981 00.30", "12:30 AM"},
        {"setDay(10), then setHour(24)", [](clsPerson &p) {
             p.setDay(10);
             p.setHour(24);
         }, "11/03/1980 00.30", "12:30 AM"},
        {"setDay(31), setMonth(12), setYear(1999)", [](clsPerson &p) {
             p.setDay(31);
             p.setMonth(12);
             p.setYear(1999);
         }, "31/12/1999 00.30", "12:30 AM"},
    };
    for (const auto &c : cases) {
        clsPerson p = at(4, 3, 1980, 24, 30);
        p.setAMPM(2);
        c.step(p);
        EXPECT_EQ(stamp(p).toStdString(), c.after) << c.what;
        EXPECT_EQ(p.GetBirthTimeFull().toStdString(), c.full) << c.what;
        // AMPM afterwards must agree with the half that the 12-hour text shows.
        EXPECT_EQ(p.AMPM().toStdString(), QByteArray(c.full).endsWith("AM") ? "1" : "2") << c.what;
    }
    // A record without a half keeps none; one within its day keeps its
    // caller's, as the search sets it after each step.
    clsPerson none = at(4, 3, 1980, 24, 30);
    // A record never given a half keeps AMPM "0" after its hour 24 is replaced.
    none.setHour(13);
    EXPECT_EQ(none.AMPM(), "0");
    clsPerson within = at(4, 3, 1980, 10, 30);
    within.setAMPM(1);
    // A step that stays within the day keeps the caller's "1", even where it ends after noon.
    within.AddMinutes(150);
    EXPECT_EQ(within.AMPM(), "1");
}

// The one range rule of a moment: its date once the hour is carried, from
// 1 January of the first year to 31 December of the last, told by the date
// the typed hour makes.
TEST(BirthMomentCarry, AMomentIsTakenOnlyWithinItsYearsOnceCarried)
{
    // outsideYears gives an empty text when the moment is taken, otherwise a sentence naming the
    // typed time and date and the limit crossed; the check applies to the date after carrying, so
    // 24.15 on 31 December 1899 is taken because it lands on 1 January 1900.
    const struct {
        BirthMoment m;
        int firstYear;
        const char *why; // empty: taken
    } cases[] = {
        {{3000, 12, 31, 24, 30}, 1900,
         "24.30 on 31/12/3000 is 00.30 on 1 January 3001, after 31 December 3000, the last date the program takes"},
        {{3000, 12, 31, 24, 0}, 100,
         "24.00 on 31/12/3000 is 00.00 on 1 January 3001, after 31 December 3000, the last date the program takes"},
        {{3000, 12, 31, 23, 59}, 1900, ""},
        {{3000, 12, 30, 24, 59}, 1900, ""},
        {{1900, 1, 1, 0, 0}, 1900, ""},
        {{1900, 1, 1, 0, 30}, 1900, ""},
        {{1899, 12, 31, 24, 15}, 1900, ""}, // its date is the first one
        {{1900, 1, 1, -1, 15}, 1900,
         "-1.15 on 01/01/1900 is 23.15 on 31 December 1899, before 1 January 1900, the first date the program takes"},
        {{3001, 1, 1, 10, 0}, 1900, "10.00 on 01/01/3001 is after 31 December 3000, the last date the program takes"},
        {{100, 1, 1, 0, 0}, 100, ""},
        {{1980, 2, 30, 24, 0}, 1900, ""}, // no date: its own check tells it
    };
    for (const auto &c : cases) {
        // The last year is 3000 in every case; only the first year varies.
        EXPECT_EQ(c.m.outsideYears(c.firstYear, 3000).toStdString(), c.why)
            << c.m.day << "/" << c.m.month << "/" << c.m.year << " " << c.m.hour << "." << c.m.minutes;
    }
    // Called without arguments, the limits are 1900 to 3000.
    EXPECT_EQ(BirthMoment({3000, 12, 31, 24, 30}).outsideYears(), BirthMoment({3000, 12, 31, 24, 30}).outsideYears(1900, 3000));
}

TEST(BirthMomentCarry, AnHourOutsideTheDayIsTheSameInstantOnItsOwnDate)
{
    // carried() moves an hour outside 0 to 23 onto its own date and sets the half from the new
    // hour when a half was set: 36.00 on 4 March marked 1 becomes 12.00 on 5 March marked 2, and
    // -1.15 on 1 March 1980 is 23.15 on 29 February of that leap year.
    const struct {
        BirthMoment given, carried;
    } cases[] = {
        {{1980, 3, 4, 24, 30, 2}, {1980, 3, 5, 0, 30, 1}},
        {{1980, 3, 4, 24, 30, 1}, {1980, 3, 5, 0, 30, 1}},
        {{1980, 3, 4, 24, 30, 0}, {1980, 3, 5, 0, 30, 0}},  // a half not set stays not set
        {{1999, 12, 31, 24, 0, 2}, {2000, 1, 1, 0, 0, 1}},
        {{1980, 2, 28, 24, 59, 2}, {1980, 2, 29, 0, 59, 1}},
        {{1980, 3, 4, 36, 0, 1}, {1980, 3, 5, 12, 0, 2}},
        {{1980, 3, 1, -1, 15, 1}, {1980, 2, 29, 23, 15, 2}},
        {{1980, 3, 4, 12, 30, 1}, {1980, 3, 4, 12, 30, 1}}, // within the day: the caller's half
        {{1980, 2, 30, 24, 0, 2}, {1980, 2, 30, 24, 0, 2}}, // no date: as it is
    };
    for (const auto &c : cases) {
        // carried() is called on a const moment and returns the new one, so the given case is left
        // as it was.
        const BirthMoment m = c.given.carried();
        EXPECT_EQ(m, c.carried) << c.given.day << "/" << c.given.month << " " << c.given.hour << " " << c.given.ampm
                                << " gave " << m.day << "/" << m.month << " " << m.hour << " " << m.ampm;
    }
}

// ------------------------------------------------------------ arithmetic

TEST(PersonArithmetic, AddMinutes)
{
    // The result is the new time's hh.mm read as a number, not decimal hours: 09.05 gives 9.05
    // where GetBirthDecimalTime gives 9.08. Fractional steps become whole minutes first, half to
    // even: 2.5 moves 2, 90.6 moves 91.
    const struct {
        int d, m, y, hour, minutes;
        double add;
        const char *after;
        double result;
    } cases[] = {
        {31, 12, 2010, 23, 30, 150, "01/01/2011 02.00", 2},
        {1, 6, 2011, 6, 35, 150, "01/06/2011 09.05", 9.05},
        {1, 6, 2011, 0, 10, -30, "31/05/2011 23.40", 23.4},
        {1, 6, 2011, 10, 0, 120, "01/06/2011 12.01", 12.01},
        {1, 6, 2011, 10, 0, 60, "01/06/2011 11.00", 11},
        {1, 6, 2011, 10, 0, 0, "01/06/2011 10.01", 10.01},
        {1, 6, 2011, 10, 0, 1440, "02/06/2011 10.01", 10.01},
        {1, 6, 2011, 10, 0, -150, "01/06/2011 07.30", 7.3},
        {1, 6, 2011, 10, 0, -60, "01/06/2011 09.00", 9},
        {1, 6, 2011, 10, 0, 14, "01/06/2011 10.14", 10.14},
        {1, 6, 2011, 1, 0, 14, "01/06/2011 01.14", 1.14},
        {1, 3, 2012, 0, 30, -60, "29/02/2012 23.30", 23.3},
        {1, 6, 2011, 23, 59, 150, "02/06/2011 02.29", 2.29},
        {1, 6, 2011, 10, 0, 90.6, "01/06/2011 11.31", 11.31},
        {1, 6, 2011, 10, 0, 2.5, "01/06/2011 10.02", 10.02},
        {1, 6, 2011, 0, 0, -1500, "30/05/2011 22.59", 22.59},
    };
    for (const auto &c : cases) {
        clsPerson p = at(c.d, c.m, c.y, c.hour, c.minutes);
        p.setAMPM(2);
        // Cases cross midnight, a month end and the leap day 29 February 2012, forwards and
        // backwards.
        const double r = p.AddMinutes(c.add);
        EXPECT_EQ(stamp(p), c.after) << c.hour << ":" << c.minutes << " + " << c.add;
        EXPECT_EQ(r, c.result) << c.hour << ":" << c.minutes << " + " << c.add;
        // Marked PM before the step, the marker stays "2" in every case, including results before
        // noon such as 02.00.
        EXPECT_EQ(p.AMPM(), "2");
    }
}

TEST(PersonArithmetic, AddMinutesResultReadsBackAsItsMinutes)
{
    // The search reads the minutes back from the decimal text of the result.
    clsPerson p = at(1, 1, 2011, 0, 0);
    // 1440 single-minute steps take the record once round the clock to midnight of the next date.
    for (int i = 0; i < 24 * 60; ++i) {
        const double r = p.AddMinutes(0); // one minute on
        const QString text = Num::plain(r);
        const int dot = text.indexOf(QLatin1Char('.'));
        // The minutes are rebuilt from the digits after the dot, scaled by 100 and rounded: "10.3"
        // gives 30 and "10.05" gives 5; a whole hour has no dot and counts as 0.
        const int minutes = dot < 0 ? 0 : int(Num::roundHalfEven(Num::toDouble(text.mid(dot)) * 100));
        ASSERT_EQ(minutes, p.Minutes().toInt()) << text.toStdString();
        // At most two digits may follow the dot; with no dot the bound is left loose.
        ASSERT_LE(text.size() - dot, dot < 0 ? 99 : 3) << text.toStdString();
    }
    EXPECT_EQ(stamp(p), "02/01/2011 00.00");
}

TEST(PersonArithmetic, AddMinutesFromHourTwentyFour)
{
    // 24.00 on 31 December carries to midnight of 1 January, so 150 minutes lands at 02.30,
    // returned as 2.3.
    clsPerson p = at(31, 12, 2010, 24, 0);
    EXPECT_EQ(p.AddMinutes(150), 2.3);
    EXPECT_EQ(stamp(p), "01/01/2011 02.30");
}

TEST(PersonArithmetic, AddDays)
{
    // Whole-day steps keep the time 10.15; 1 March back one day is 28 February in 2011 and 29
    // February in 2012, and 365 days from 1 January 2011 is 1 January 2012.
    const struct {
        int d, m, y, n;
        const char *after;
    } cases[] = {
        {1, 3, 2011, -1, "28/02/2011 10.15"}, {1, 3, 2012, -1, "29/02/2012 10.15"},
        {31, 12, 2010, 1, "01/01/2011 10.15"}, {1, 1, 2011, 365, "01/01/2012 10.15"},
        {15, 5, 2011, 0, "15/05/2011 10.15"},
    };
    for (const auto &c : cases) {
        clsPerson p = at(c.d, c.m, c.y, 10, 15);
        int n = c.n;
        p.AddDays(n);
        EXPECT_EQ(stamp(p), c.after);
        // The count is passed as a variable and must be unchanged after the call.
        EXPECT_EQ(n, c.n);
    }
}

TEST(PersonArithmetic, AdjustHour)
{
    // result is the hour folded into 0 to 24 and date is the record's date afterwards. Only hours
    // outside that range move the date: 25.5 on 31 December 2010 gives 1.5 and 1 January 2011,
    // -0.5 on 1 March 2012 gives 23.5 and 29 February. Hours from 0 to 24 come back as given and
    // leave 09/09/1999.
    const struct {
        double h;
        int d, m, y;
        double result;
        const char *date; // the record's date afterwards
    } cases[] = {
        {25.5, 31, 12, 2010, 1.5, "01/01/2011"}, {-0.5, 1, 3, 2012, 23.5, "29/02/2012"},
        {24, 31, 12, 2010, 24, "09/09/1999"},    {0, 5, 5, 2011, 0, "09/09/1999"},
        {23.99, 5, 5, 2011, 23.99, "09/09/1999"}, {-3, 1, 1, 2011, 21, "31/12/2010"},
    };
    for (const auto &c : cases) {
        clsPerson p = at(9, 9, 1999, 8, 0);
        EXPECT_DOUBLE_EQ(p.AdjustHour(c.h, c.d, c.m, c.y), c.result) << c.h;
        EXPECT_EQ(p.Day() + "/" + p.Month() + "/" + p.Year(), c.date) << c.h;
        // AdjustHour never changes the record's own hour, only its date.
        EXPECT_EQ(p.Hour(), "8");
    }
    clsPerson p = at(9, 9, 1999, 8, 0);
    // The text overload folds the same way and writes the moved date, keeping the time 08.00.
    EXPECT_DOUBLE_EQ(p.AdjustHour(QStringLiteral("25.5"), QStringLiteral("31"), QStringLiteral("12"),
                                  QStringLiteral("2010")),
                     1.5);
    EXPECT_EQ(stamp(p), "01/01/2011 08.00");
    // An hour text that reads as no number throws ConversionError.
    EXPECT_THROW(p.AdjustHour(QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2011")),
                 ConversionError);
}

// Whatever a record holds (an imported row, a hand-edited database), reading
// and moving it is no overflow: the sanitizer build ends the run on one. A
// moment past the calendar is refused with ConversionError, never wrapped.
TEST(PersonArithmetic, ExtremeFieldValuesNeverOverflow)
{
    // Seven dates, ten hours and six minute values give 420 records, each also given coordinates
    // at the int extremes as doubles.
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    const struct {
        int d, m, y;
    } dates[] = {{15, 6, 2000}, {31, 2, 2000}, {31, 12, hi}, {1, 1, lo}, {hi, hi, hi}, {lo, lo, lo}, {0, 0, 0}};
    const int hours[] = {lo, lo + 1, -25, -1, 0, 23, 24, 47, hi - 1, hi};
    const int minuteValues[] = {lo, -1, 0, 59, 60, hi};
    const double steps[] = {150, -150, 0, 1e15, -1e15, 1e300, -1e300};
    int checked = 0;
    for (const auto &date : dates) {
        for (int hour : hours) {
            for (int minutes : minuteValues) {
                clsPerson p = at(date.d, date.m, date.y, hour, minutes);
                p.setLatDeg(double(hi));
                p.setLatMT(double(lo));
                p.setLongDeg(double(lo));
                p.setLongMT(double(hi));
                // Only ConversionError is swallowed, so any other exception fails the test.
                auto tolerate = [&](const std::function<void()> &op) {
                    try {
                        op();
                    } catch (const ConversionError &) {
                    }
                };
                tolerate([&] { (void)stamp(p); });
                tolerate([&] { (void)p.GetBirthDecimalTime(); });
                tolerate([&] { (void)p.GetBirthTimeFull(); });
                tolerate([&] { (void)p.GetBirthDate(); });
                tolerate([&] { (void)p.WeekDayOfBirth(); });
                tolerate([&] { (void)p.place().invalidField(); });
                tolerate([&] { (void)(p.GetLatitudeFull() + p.GetLongi() + QString::number(p.Latitude())); });
                tolerate([&] { p.AdjustHour(25, double(date.d), double(date.m), double(date.y)); });
                for (int n : {1, -1, hi, lo}) {
                    // Each step works on a copy, so every step starts from the same record.
                    clsPerson q = p;
                    tolerate([&] { q.AddDays(n); });
                }
                for (double step : steps) {
                    clsPerson q = p;
                    tolerate([&] { q.AddMinutes(step); });
                    tolerate([&] { (void)stamp(q); });
                }
                ++checked;
            }
        }
    }
    // Confirms every combination ran: 7 times 10 times 6.
    EXPECT_EQ(checked, 7 * 10 * 6);
}

// An hour at the ends of an int, as a hand-edited file may store it:
// -2147483648 hours from 01/01/2000 is the instant those hours before it,
// with the hour of day of that instant.
TEST(PersonArithmetic, AnHourOfAnyIntIsThatManyHoursFromTheDate)
{
    // The expected instant is computed in qint64, since hour times 3600 overflows int at these
    // ends; for 47 it is 23:00 on 2 January 2000, so Hour reads "23".
    for (int hour : {std::numeric_limits<int>::min(), -25, 47, std::numeric_limits<int>::max()}) {
        const clsPerson p = at(1, 1, 2000, hour, 0);
        const QDateTime expected = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(hour) * 3600);
        EXPECT_EQ(p.GetBirthDate(), expected) << hour;
        EXPECT_EQ(p.Hour(), QString::number(expected.time().hour())) << hour;
        // Qt numbers Monday 1 to Sunday 7; % 7 + 1 maps that onto the record's Sunday 1 to
        // Saturday 7.
        EXPECT_EQ(p.WeekDayOfBirth(), expected.date().dayOfWeek() % 7 + 1) << hour;
    }
    // A step past the calendar's end is refused and leaves the record as it was.
    clsPerson q = at(31, 12, 2000, 23, 0);
    // 1e300 minutes runs past the calendar, so the call throws and the stamp still shows 23.00 on
    // 31 December 2000.
    EXPECT_THROW(q.AddMinutes(1e300), ConversionError);
    EXPECT_EQ(stamp(q), "31/12/2000 23.00");
}

TEST(PersonArithmetic, SetBirthDate)
{
    const struct {
        QTime time;
        const char *ampm;
    } cases[] = {{QTime(0, 0), "1"}, {QTime(11, 59), "1"}, {QTime(12, 0), "2"}, {QTime(23, 5), "2"}};
    // SetBirthDate takes date, hour and minute from the QDateTime and sets the half from the hour,
    // 11:59 giving "1" and 12:00 "2"; the seconds set before stay 42.
    for (const auto &c : cases) {
        clsPerson p;
        p.setSeconds(42);
        p.SetBirthDate(QDateTime(QDate(2011, 2, 3), c.time, Qt::UTC));
        EXPECT_EQ(p.GetBirthDate().date(), QDate(2011, 2, 3));
        EXPECT_EQ(p.GetBirthDate().time(), c.time);
        EXPECT_EQ(p.AMPM(), c.ampm);
        EXPECT_EQ(p.seconds(), "42");
    }
}

// ----------------------------------------------------------- persistence

class PersonStore : public ::testing::Test {
protected:
    // The tests write to a copy in a temporary folder, not the shipped file; the copy gets owner
    // read and write so the DELETE and later inserts can change it.
    void SetUp() override
    {
        const QString shipped = Folders::programFile(QStringLiteral("EPHE/COMMON/RECOS.Dat"));
        const QString path = dir.filePath(QStringLiteral("RECOS.Dat"));
        ASSERT_TRUE(QFile::copy(shipped, path)) << shipped.toStdString();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db = Database::open(path);
        // Empties Person so every test counts its rows from zero.
        db->exec(QStringLiteral("DELETE FROM Person"));
        // FindPerson reads through this global rather than a database passed to it.
        Globals::RecosDB = db;
    }
    // Drops the global so no later test sees this copy; the temporary folder is removed with the
    // fixture.
    void TearDown() override { Globals::RecosDB.reset(); }

    // Every row is Pune, 18 31 N, 73 51 E, +05.30, 14:05:09 PM in March 1980; only name, day,
    // correction and its index vary, bound as parameters so names with quotes go in literally, and
    // null QVariants store NULL.
    void addRow(const QString &name, int day, const QVariant &corr = QVariant(), const QVariant &inde = QVariant())
    {
        db->exec(QStringLiteral("INSERT INTO Person (Name, Sex, Day, Month, Year, Hour, Minutes, seconds, AMPM, "
                                "Country, City, LatDeg, LatMT, TextNS, LongDeg, LongMT, TextEW, GMTDIFF, "
                                "TCorrVal, Tcorrinde) VALUES (?, 2, ?, 3, 1980, 14, 5, 9, 2, 'India', "
                                "'Pune', 18, 31, 'N', 73, 51, 'E', '+05.30', ?, ?)"),
                 {name, day, corr, inde});
    }

    // A row whose one column holds `value`, the others as addRow stores them.
    void addRowWith(const QString &name, const char *column, const QVariant &value)
    {
        // The column name is formatted into the statement; the value and the name are bound.
        addRow(name, 5);
        db->exec(QStringLiteral("UPDATE Person SET %1 = ? WHERE Name = ?").arg(QString::fromLatin1(column)),
                 {value, name});
    }

    QTemporaryDir dir;
    DatabasePtr db;
};

// FindPerson returns 1 on a match and fills every field, the correction and its index included.
TEST_F(PersonStore, FindPersonLoadsEveryColumn)
{
    addRow(QStringLiteral("Asha"), 4, QStringLiteral("+01.00"), 1);
    clsPerson p;
    EXPECT_EQ(p.FindPerson(QStringLiteral("Asha")), 1);
    EXPECT_EQ(p.Name(), "Asha");
    EXPECT_EQ(p.Sex(), "2");
    EXPECT_EQ(p.Day(), "04");
    EXPECT_EQ(p.Month(), "03");
    EXPECT_EQ(p.Year(), "1980");
    EXPECT_EQ(p.GetBirthTime(), "14.05");
    EXPECT_EQ(p.seconds(), "9");
    EXPECT_EQ(p.AMPM(), "2");
    EXPECT_EQ(p.GetBirthPlace(), "Pune, India");
    EXPECT_EQ(p.GetLatitudeFull(), "18.31 N");
    EXPECT_EQ(p.GetLongitudeFull(), "73.51 E");
    EXPECT_EQ(p.GMTDIFF(), "+05.30");
    EXPECT_EQ(p.TimeCorr(), "+01.00");
    EXPECT_EQ(p.TimeCorrInde(), 1);
}

// Names holding a quote, an SQL fragment or a wildcard match only rows with that exact text; of
// the two "Rao" rows the first, day 2, is loaded and the result is 1. A miss returns 0 and leaves
// the fields, day "09", as they were.
TEST_F(PersonStore, FindPersonMatchesNamesLiterally)
{
    addRow(QStringLiteral("D'Souza"), 1);
    addRow(QStringLiteral("Rao"), 2);
    addRow(QStringLiteral("Rao"), 3);
    addRow(QStringLiteral("x' OR '1'='1"), 4);
    const struct {
        const char *name;
        int found;
        const char *day;
    } cases[] = {
        {"D'Souza", 1, "01"}, {"Rao", 1, "02"}, {"x' OR '1'='1", 1, "04"},
        {"D'Souz", 0, "09"},  {"' OR ''='", 0, "09"}, {"%", 0, "09"},
    };
    for (const auto &c : cases) {
        clsPerson p = at(9, 9, 1999, 8, 0);
        EXPECT_EQ(p.FindPerson(QString::fromUtf8(c.name)), c.found) << c.name;
        EXPECT_EQ(p.Day(), c.day) << c.name;
    }
}

// An empty text, seconds or time correction is none; an empty number of
// the moment names no moment and is refused, naming its column.
TEST_F(PersonStore, NullColumnsReadAsNoneOrAreRefused)
{
    // NULL country, city and seconds read as empty texts and "0"; an unset correction reads as
    // "+00.00" with index 0.
    addRow(QStringLiteral("Bare"), 5);
    db->exec(QStringLiteral("UPDATE Person SET Country = NULL, City = NULL, seconds = NULL WHERE Name = 'Bare'"));
    clsPerson p;
    ASSERT_EQ(p.FindPerson(QStringLiteral("Bare")), 1);
    EXPECT_EQ(p.Country(), "");
    EXPECT_EQ(p.PLOB(), "");
    EXPECT_EQ(p.seconds(), "0");
    EXPECT_EQ(p.TimeCorr(), "+00.00");
    EXPECT_EQ(p.TimeCorrInde(), 0);
    // Each listed moment column left NULL throws StoredValueError whose first column names it, and
    // the record keeps the Bare row loaded before.
    for (const char *column : {"Sex", "Year", "Hour", "Minutes", "AMPM"}) {
        const QString name = QStringLiteral("No %1").arg(QLatin1String(column));
        addRowWith(name, column, QVariant());
        try {
            p.FindPerson(name);
            ADD_FAILURE() << column << " empty was read";
        } catch (const StoredValueError &e) {
            EXPECT_EQ(e.columns().value(0), QLatin1String(column));
        }
        EXPECT_EQ(p.Name(), "Bare");
    }
}

// Zero-padded or space-led digits stored as text load as their numbers: '028' gives 28 and ' 7'
// gives day "07".
TEST_F(PersonStore, NumbersStoredAsTextLoadAsNumbers)
{
    addRow(QStringLiteral("Padded"), 5);
    db->exec(QStringLiteral("UPDATE Person SET LatDeg = '028', LatMT = '05', LongDeg = '077', LongMT = '13', "
                            "Day = ' 7' WHERE Name = 'Padded'"));
    clsPerson p;
    ASSERT_EQ(p.FindPerson(QStringLiteral("Padded")), 1);
    EXPECT_EQ(p.LatDeg(), "28");
    EXPECT_EQ(p.Latitude(), 28.05);
    EXPECT_EQ(p.GetLongi(), "77.13E");
    EXPECT_EQ(p.Day(), "07");
    // A word where a number belongs throws, and the record stays as Padded.
    addRowWith(QStringLiteral("Bad"), "LatDeg", QStringLiteral("north"));
    EXPECT_THROW(p.FindPerson(QStringLiteral("Bad")), ConversionError);
    EXPECT_EQ(p.Name(), "Padded"); // a failed read leaves the record as it was
}

// Stored degrees and minutes are read as every box and import reads them: a
// fraction, a sign, a blank or a value past the range fails the read naming
// the columns and the stored values, and the record keeps what it held; it
// is never rounded or folded into another place.
TEST_F(PersonStore, AStoredAngleTheRecordRefusesFailsTheReadNamingIt)
{
    // Kept is loaded first so each failed read can be shown to leave day 04 and 18.31 N in place;
    // the cases give a fraction, a sign, minutes of 60, degrees past 90 or 180, NULL and a word.
    addRow(QStringLiteral("Kept"), 4);
    const struct {
        const char *column;
        QVariant value;
    } cases[] = {
        {"LatDeg", 19.4},     {"LatDeg", -5},   {"LatMT", 60},   {"LatDeg", 91},    {"LatDeg", QVariant()},
        {"LongDeg", 72.5},    {"LongDeg", 181}, {"LongMT", -1},  {"LongMT", QStringLiteral("east")},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString name = QStringLiteral("Bent %1").arg(++n);
        addRowWith(name, c.column, c.value);
        clsPerson p;
        ASSERT_EQ(p.FindPerson(QStringLiteral("Kept")), 1);
        try {
            p.FindPerson(name);
            ADD_FAILURE() << c.column << " " << c.value.toString().toStdString() << " was read";
        } catch (const ConversionError &e) {
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(c.column))) << e.text().toStdString();
            // A NULL value has no text to find, so only the column is checked then.
            if (!c.value.isNull())
                EXPECT_TRUE(e.text().contains(c.value.toString())) << e.text().toStdString();
        }
        EXPECT_EQ(p.Day(), "04") << c.column;
        EXPECT_EQ(p.GetLatitudeFull(), "18.31 N");
    }
    // Southern and western places read as stored.
    addRow(QStringLiteral("South"), 6);
    db->exec(QStringLiteral("UPDATE Person SET LatDeg = 33, LatMT = 52, TextNS = 'S', LongDeg = 151, LongMT = 12, "
                            "TextEW = 'W' WHERE Name = 'South'"));
    clsPerson p;
    ASSERT_EQ(p.FindPerson(QStringLiteral("South")), 1);
    EXPECT_EQ(p.GetLatitudeFull(), "33.52 S");
    EXPECT_EQ(p.GetLongitudeFull(), "151.12 W");
}

// Whatever column of a stored row the record refuses, the failure says which
// column and what it holds, so a window can tell the user in its own words.
TEST_F(PersonStore, ARefusedColumnIsNamedWithItsStoredValue)
{
    // stored() quotes each refused column with its value; a refused degree or minute names both
    // columns of that angle, the other taken from addRow, e.g. LatDeg 19.4 with LatMT 31. The
    // GMTDIFF case is told as its bare stored text.
    const struct {
        const char *column;
        QVariant value;
        const char *stored; // as told
    } cases[] = {
        {"Day", QStringLiteral("x"), "Day \"x\""},
        {"Month", QStringLiteral("March"), "Month \"March\""},
        {"Year", QStringLiteral("9999999999"), "Year \"9999999999\""},
        {"Hour", QStringLiteral("7h"), "Hour \"7h\""},
        {"AMPM", QStringLiteral("pm"), "AMPM \"pm\""},
        {"LatDeg", 19.4, "LatDeg \"19.4\", LatMT \"31\""},
        {"LongMT", 60, "LongDeg \"73\", LongMT \"60\""},
        {"GMTDIFF", QStringLiteral("+0530"), "+0530"},
        {"TCorrVal", QStringLiteral("soon"), "TCorrVal \"soon\""},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString name = QStringLiteral("Refused %1").arg(++n);
        addRowWith(name, c.column, c.value);
        clsPerson p;
        try {
            p.FindPerson(name);
            ADD_FAILURE() << c.column << " was read";
        } catch (const StoredValueError &e) {
            // columns() must include the column that was changed.
            EXPECT_TRUE(e.columns().contains(QString::fromLatin1(c.column))) << c.column;
            EXPECT_EQ(e.stored().toStdString(), std::string(c.stored)) << c.column;
        }
    }
}

// Stored s and w load upper-case; a zero angle prints as "0.00", degrees unpadded and minutes with
// two digits.
TEST_F(PersonStore, LowerCaseHemispheresLoadUpperCase)
{
    addRow(QStringLiteral("Low"), 5);
    db->exec(QStringLiteral("UPDATE Person SET TextNS = 's', TextEW = 'w', GMTDIFF = '-03.00', LatDeg = 0, "
                            "LatMT = 0, LongDeg = 0, LongMT = 0 WHERE Name = 'Low'"));
    clsPerson p;
    ASSERT_EQ(p.FindPerson(QStringLiteral("Low")), 1);
    EXPECT_EQ(p.GetLatti(), "0.00S");
    EXPECT_EQ(p.GetLongi(), "0.00W");
}

TEST_F(PersonStore, FindPersonNeedsTheRecordsDatabase)
{
    // With the global reset the fixture's database still exists, but FindPerson cannot reach it
    // and throws DatabaseError.
    Globals::RecosDB.reset();
    clsPerson p;
    EXPECT_THROW(p.FindPerson(QStringLiteral("Asha")), DatabaseError);
}

// Rows go in out of order; the list SetDB opens gives them alphabetically here, and MoveTo counts
// from 0, so 2 is Chitra.
TEST_F(PersonStore, NavigationFollowsTheListOrder)
{
    for (const char *n : {"Esha", "Bala", "Dev", "Asha", "Chitra"})
        addRow(QString::fromLatin1(n), 1);
    clsPerson p;
    p.SetDB(db);
    EXPECT_EQ(p.GetDB(), db);
    EXPECT_EQ(p.Name(), ""); // SetDB does not load
    EXPECT_EQ(p.Count(), 5);
    EXPECT_EQ(p.RecordCount(), 5);
    p.MoveTo(2);
    EXPECT_EQ(p.Name(), "Chitra");
    p.MoveFirst();
    EXPECT_EQ(p.Name(), "Asha");
    p.MoveNext();
    EXPECT_EQ(p.Name(), "Bala");
    p.MoveLast();
    EXPECT_EQ(p.Name(), "Esha");
    // Moving past the last entry throws DatabaseError.
    EXPECT_THROW(p.MoveNext(), DatabaseError);
}

// On an empty list MoveFirst and MoveTo change nothing and throw nothing, while MoveLast throws.
TEST_F(PersonStore, EmptyListLeavesTheFieldsAlone)
{
    clsPerson p = at(9, 9, 1999, 8, 0);
    p.SetDB(db);
    EXPECT_EQ(p.Count(), 0);
    p.MoveFirst();
    p.MoveTo(1);
    EXPECT_EQ(stamp(p), "09/09/1999 08.00");
    EXPECT_THROW(p.MoveLast(), DatabaseError);
}

TEST_F(PersonStore, WithoutSetDBThereIsNoList)
{
    // The fixture's global does not stand in for SetDB: Count and AddNew throw without it.
    clsPerson p;
    EXPECT_THROW(p.Count(), DatabaseError);
    EXPECT_THROW(p.AddNew(), DatabaseError);
}

TEST_F(PersonStore, AMissingPersonListFails)
{
    // SetDB needs the qryPersonName view and fails at once when it is gone.
    db->exec(QStringLiteral("DROP VIEW qryPersonName"));
    clsPerson p;
    EXPECT_THROW(p.SetDB(db), DatabaseError);
}

// The record's own save holds it to the checks of an imported row, so what
// it writes the import takes back; the half of the day goes with a carried hour.
TEST_F(PersonStore, SaveAndAddNewWriteOnlyWhatTheImportTakes)
{
    // Each AddNew below is refused before writing: first an hour and half that disagree, then a
    // difference of 15 hours, then a 1001-character name; only the try with all three put right
    // stores a row.
    clsPerson p = at(15, 6, 2020, 15, 0);
    p.setName(QStringLiteral("Checked"));
    p.setSex(2);
    p.setAMPM(1); // 15:00 marked AM
    p.setLatDeg(28);
    p.setLatMT(39);
    p.setTextNS(QStringLiteral("N"));
    p.setLongDeg(77);
    p.setLongMT(13);
    p.setTextEW(QStringLiteral("E"));
    p.setGMTDIFF(QStringLiteral("+05.30"));
    p.SetDB(db);
    // Counts the table's rows to show that refused saves wrote nothing.
    const auto stored = [this] { return db->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(); };
    EXPECT_THROW(p.AddNew(), DatabaseError);
    p.setAMPM(2);
    p.setGMTDIFF(15.0); // past the zones
    EXPECT_THROW(p.AddNew(), DatabaseError);
    p.setGMTDIFF(QStringLiteral("-10.15"));
    p.setName(QString(1001, QLatin1Char('x')));
    EXPECT_THROW(p.AddNew(), DatabaseError);
    EXPECT_EQ(stored(), 0);
    p.setName(QStringLiteral("Checked"));
    p.AddNew();
    // The difference is stored in its "-10.15" text form.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT GMTDIFF FROM Person")).toString(), "-10.15");

    // 24.30 on 31 December marked PM, with hemisphere letters but no place name and no
    // coordinates.
    clsPerson late = at(31, 12, 2010, 24, 30);
    late.setName(QStringLiteral("Late"));
    late.setSex(1);
    late.setAMPM(2);
    late.setTextNS(QStringLiteral("N"));
    late.setTextEW(QStringLiteral("E"));
    late.SetDB(db);
    // Neither a place's name nor its coordinates: no place is given.
    try {
        late.AddNew();
        ADD_FAILURE() << "saved without a place";
    } catch (const DatabaseError &e) {
        // The refusal names the missing place through Place::NoneGivenText and the person by name.
        EXPECT_TRUE(e.text().contains(Place::NoneGivenText())) << e.what();
        EXPECT_TRUE(e.text().contains(QStringLiteral("Late"))) << e.what();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Person WHERE Name = 'Late'")).toInt(), 0);
    // Coordinates of 0 degrees 1 minute north count as a place where all zeros did not.
    late.setLatDeg(0);
    late.setLatMT(1); // a place a minute north of the zeros is given
    late.AddNew();
    // The saved row holds the carried moment: year 2011, hour 0, minutes 30 and half 1, not the PM
    // that was set.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Year || '/' || Hour || ':' || Minutes || ' ' || AMPM FROM Person "
                                        "WHERE Name = 'Late'"))
                  .toString(),
              "2011/0:30 1");
}

// A stored number reads as its text, whatever the column's type: 5.5 is
// 5:50. A difference in no form, or none at all, names no zone.
TEST(PersonStoreForms, AStoredNumberReadsAsItsText)
{
    // Columns declared without types keep each value as inserted, so the read sees a real, a text
    // and an integer. 5.5 reads as the text "5.5", 5 hours 50, so 350 minutes; '+5.3' is 330 and 5
    // is 300. '5.75', an empty text and NULL name no zone and throw ConversionError.
    QTemporaryDir dir;
    Globals::RecosDB = TestSupport::makeDatabase(
        dir, QStringLiteral("untyped.Dat"),
        QStringLiteral("CREATE TABLE Person (Name, Sex, Day, Month, Year, Hour, Minutes, seconds, AMPM, Country, City, "
                       "LatDeg, LatMT, TextNS, LongDeg, LongMT, TextEW, GMTDIFF, TCorrVal, Tcorrinde);"
                       "INSERT INTO Person (Name, GMTDIFF) VALUES ('Real', 5.5), ('Text', '+5.3'), ('Whole', 5), "
                       "('Hours', '5.75'), ('Empty', ''), ('Null', NULL);"
                       "UPDATE Person SET LatDeg = 0, LatMT = 0, LongDeg = 0, LongMT = 0, Sex = 1, Day = 5, "
                       "Month = 3, Year = 1980, Hour = 14, Minutes = 5, seconds = 0, AMPM = 2, Country = 'India', "
                       "City = 'Pune', TextNS = 'N', TextEW = 'E';"));
    const struct {
        const char *name;
        std::optional<int> minutes;
    } cases[] = {{"Real", 350}, {"Text", 330}, {"Whole", 300}, {"Hours", std::nullopt}, {"Empty", std::nullopt},
                 {"Null", std::nullopt}};
    for (const auto &c : cases) {
        clsPerson p;
        if (!c.minutes) {
            EXPECT_THROW(p.FindPerson(QString::fromLatin1(c.name)), ConversionError) << c.name;
            continue;
        }
        ASSERT_EQ(p.FindPerson(QString::fromLatin1(c.name)), 1) << c.name;
        EXPECT_EQ(p.place().gmtMinutes, *c.minutes) << c.name;
    }
    // Drops the global so later tests start without this database.
    Globals::RecosDB.reset();
}

// The time correction has the difference's one reading: a stored text or
// number as its hh.mm text, an empty column as none. What loads within
// -12:00 to +12:00 passes the check and saves as "+hh.mm", which loads
// again to the same minutes; anything else is refused where it comes in.
TEST(PersonStoreForms, TheTimeCorrectionHasTheOneReading)
{
    // Raw values go into an untyped table, are checked and loaded from there, then saved into a
    // copy of the shipped records and loaded again, which must give the same minutes.
    QTemporaryDir dir;
    const DatabasePtr untyped = TestSupport::makeDatabase(
        dir, QStringLiteral("untyped.Dat"),
        QStringLiteral("CREATE TABLE Person (Name, Sex, Day, Month, Year, Hour, Minutes, seconds, AMPM, Country, City, "
                       "LatDeg, LatMT, TextNS, LongDeg, LongMT, TextEW, GMTDIFF, TCorrVal, Tcorrinde);"));
    const DatabasePtr saved = TestSupport::copyOfShippedRecords(dir);
    ASSERT_TRUE(saved);
    // '1.3' reads as 1 hour 30, so 90; the real 1.5 reads as "1.5", 1 hour 50, so 110; NULL and a
    // blank are 0; '-12.00' is the edge that passes and '+12.01' the first value past it.
    const struct {
        const char *name;
        const char *stored; // SQL literal
        std::optional<int> minutes;
        bool passes;
    } cases[] = {
        {"Text", "'+01.30'", 90, true},     {"Short", "'1.3'", 90, true},       {"Real", "1.5", 110, true},
        {"Behind", "'-00.45'", -45, true},  {"Null", "NULL", 0, true},          {"Blank", "' '", 0, true},
        {"Whole", "2", 120, true},          {"Edge", "'-12.00'", -720, true},   {"Past", "'+12.01'", std::nullopt, false},
        {"Minutes", "'+01.75'", std::nullopt, false}, {"Unit", "'+00.30 h'", std::nullopt, false},
        {"Hours", "1.75", std::nullopt, false},       {"Three", "'+01.300'", std::nullopt, false},
        {"Blob", "x'3031'", std::nullopt, false},
    };
    for (const auto &c : cases) {
        const QString name = QStringLiteral("TC ") + QString::fromLatin1(c.name);
        untyped->exec(QStringLiteral("INSERT INTO Person VALUES (?, 1, 5, 3, 1980, 14, 5, 0, 2, 'India', 'Pune', "
                                     "'018', 31, 'N', '073', 51, 'E', '+05.30', %1, 0)")
                          .arg(QString::fromLatin1(c.stored)),
                      {name});
        // The column value as SQLite returns it is what CheckTimeCorrection judges; an empty
        // optional means it passes.
        const QVariant raw = untyped->scalar(QStringLiteral("SELECT TCorrVal FROM Person WHERE Name = ?"), {name});
        // FindPerson reads through the global, so it points at the untyped database for the load
        // and at the copy for the reload.
        Globals::RecosDB = untyped;
        EXPECT_EQ(!PersonChecks::CheckTimeCorrection(raw).has_value(), c.passes) << c.name;
        clsPerson p;
        if (!c.minutes) {
            EXPECT_THROW(p.FindPerson(name), ConversionError) << c.name;
            continue;
        }
        ASSERT_EQ(p.FindPerson(name), 1) << c.name;
        EXPECT_EQ(p.place().timeCorrMinutes, *c.minutes) << c.name;
        // The loaded correction reads as Place::gmtText of its minutes.
        EXPECT_EQ(p.TimeCorr(), Place::gmtText(*c.minutes)) << c.name;
        p.SetDB(saved);
        if (!c.passes) {
            try {
                p.AddNew();
                ADD_FAILURE() << c.name << " saved";
            } catch (const DatabaseError &e) {
                EXPECT_TRUE(e.text().contains(QStringLiteral("TCorrVal"))) << e.what();
            }
            continue;
        }
        p.AddNew();
        // The copy stores the correction in gmtText form, e.g. 110 minutes as "+01.50", whatever
        // form it came in.
        EXPECT_EQ(saved->scalar(QStringLiteral("SELECT TCorrVal FROM Person WHERE Name = ?"), {name}).toString(),
                  Place::gmtText(*c.minutes))
            << c.name;
        Globals::RecosDB = saved;
        clsPerson again;
        ASSERT_EQ(again.FindPerson(name), 1) << c.name;
        EXPECT_EQ(again.place().timeCorrMinutes, *c.minutes) << c.name;
    }
    // A correction past the range, set on a record, is not saved either.
    Globals::RecosDB = saved;
    // TC Text is loaded from the copy, given +12.01 and a new name; AddNew must refuse it naming
    // TCorrVal and write no row.
    clsPerson past;
    ASSERT_EQ(past.FindPerson(QStringLiteral("TC Text")), 1);
    past.setTimeCorr(QStringLiteral("+12.01"));
    past.setName(QStringLiteral("TC Past"));
    past.SetDB(saved);
    try {
        past.AddNew();
        ADD_FAILURE() << "+12.01 saved";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("TCorrVal"))) << e.what();
    }
    EXPECT_EQ(saved->scalar(QStringLiteral("SELECT count(*) FROM Person WHERE Name = 'TC Past'")).toInt(), 0);
    // Drops the global so later tests start without these databases.
    Globals::RecosDB.reset();
}

TEST_F(PersonStore, AddNewSaveAndDeleteRoundTrip)
{
    // The lower-case n is stored as "N", and SQLite's concatenation of the stored columns shows
    // day and month without padding and hour 0 on 1 January 2011.
    clsPerson p = at(31, 12, 2010, 24, 0); // stored as 00:00 of the next date
    p.setName(QStringLiteral("O'Brien"));
    p.setSex(1);
    p.setAMPM(1);
    p.setCountry(QStringLiteral("Ireland"));
    p.setPLOB(QStringLiteral("Cork"));
    p.setLatDeg(51);
    p.setLatMT(54);
    p.setTextNS(QStringLiteral("n"));
    p.setLongDeg(8);
    p.setLongMT(28);
    p.setTextEW(QStringLiteral("W"));
    p.setGMTDIFF(QStringLiteral("+00.00"));
    p.setTimeCorr(QStringLiteral("+01.00"));
    p.setTimeCorrInde(1);
    p.SetDB(db);
    p.AddNew();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Day || '/' || Month || '/' || Year || ' ' || Hour || ' ' || TextNS "
                                        "FROM Person WHERE Name = ?"),
                         {QStringLiteral("O'Brien")})
                  .toString(),
              "1/1/2011 0 N");

    clsPerson q;
    q.SetDB(db);
    // A second record loads the row through navigation rather than FindPerson.
    q.MoveFirst();
    EXPECT_EQ(q.Name(), "O'Brien");
    EXPECT_EQ(stamp(q), "01/01/2011 00.00");
    EXPECT_EQ(q.GetLongitudeFull(), "8.28 W");
    EXPECT_EQ(q.TimeCorr(), "+01.00");
    q.setPLOB(QStringLiteral("Dublin"));
    // Save updates the loaded row in place, so the count stays 1 with the new city.
    q.Save();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT City FROM Person")).toString(), "Dublin");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(), 1);

    // Delete removes the row but leaves the loaded fields in the record.
    q.Delete();
    EXPECT_EQ(q.Name(), "O'Brien"); // the fields stay
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(), 0);
}

} // namespace
