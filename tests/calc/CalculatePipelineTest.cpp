// Calculate: local time to UT and back, the record, settings and the table.
#include "EphemerisFixtures.h"
#include "calc/CalcErrors.h"
#include "clsPlanetsProbe.h"
#include "platform/Folders.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

using namespace EphemerisFixtures;

namespace {

// Holds all 27 entries of the longitude table, so two charts or two runs can be compared whole.
std::array<double, 27> table(const clsPlanets &c)
{
    std::array<double, 27> t{};
    for (int i = 0; i < 27; ++i)
        t[i] = c.LysPlnt(i);
    return t;
}

// The record's fields are compared as text, so Calculate must leave the local moment as entered,
// zero-padded ("01" for day 1).
void expectRecord(clsPerson &p, const char *day, const char *month, const char *year, const char *hour,
                  const char *minutes)
{
    EXPECT_EQ(p.Day(), day);
    EXPECT_EQ(p.Month(), month);
    EXPECT_EQ(p.Year(), year);
    EXPECT_EQ(p.Hour(), hour);
    EXPECT_EQ(p.Minutes(), minutes);
}

TEST(CalculatePipeline, EastOfGreenwichTheLibrarySeesThePreviousUtDate)
{
    // 2:00 local at +5.5 is -3.5 hours UT, which is 20.5 hours on the day before.
    auto chart = makeChart({1, 1, 2011, 2, 0, 5.5});
    chart->Calculate();
    EXPECT_EQ(clsPlanetsProbe::utYear(*chart), 2010);
    EXPECT_EQ(clsPlanetsProbe::utMonth(*chart), 12);
    EXPECT_EQ(clsPlanetsProbe::utDay(*chart), 31);
    EXPECT_DOUBLE_EQ(clsPlanetsProbe::utHour(*chart), 20.5);
    EXPECT_DOUBLE_EQ(clsPlanetsProbe::storedDayNumber(*chart), swe_julday(2010, 12, 31, 0, SE_GREG_CAL) - 1720994.5);
    // Entry 1 must match the library's Sun longitude less entry 13, within 1e-9 degrees around the
    // circle.
    const double sun = libraryLongitude(jdEt(2010, 12, 31, 20.5), SE_SUN, 0) - chart->LysPlnt(13);
    EXPECT_LT(arcDistance(chart->LysPlnt(1), sun), 1e-9);
    expectRecord(chart->clsPerson(), "01", "01", "2011", "2", "0");
}

TEST(CalculatePipeline, WestOfGreenwichTheLibrarySeesTheNextUtDate)
{
    // 23:00 local at -5 is hour 28 UT, which becomes 4:00 on 1 January 2011.
    auto chart = makeChart({31, 12, 2010, 23, 0, -5});
    chart->Calculate();
    EXPECT_EQ(clsPlanetsProbe::utYear(*chart), 2011);
    EXPECT_EQ(clsPlanetsProbe::utDay(*chart), 1);
    EXPECT_DOUBLE_EQ(clsPlanetsProbe::utHour(*chart), 4);
    expectRecord(chart->clsPerson(), "31", "12", "2010", "23", "0");
}

TEST(CalculatePipeline, UtOfExactly24StaysOnItsDate)
{
    // 19:00 local at -5 gives exactly 24; the date stays the 15th with hour 24 instead of rolling
    // over.
    auto chart = makeChart({15, 3, 2012, 19, 0, -5});
    chart->Calculate();
    EXPECT_EQ(clsPlanetsProbe::utDay(*chart), 15);
    EXPECT_DOUBLE_EQ(clsPlanetsProbe::utHour(*chart), 24);
    EXPECT_DOUBLE_EQ(clsPlanetsProbe::dayFraction(*chart), 0.5);
    // Hour 24 of the 15th is 00:00 of the 16th for the library.
    const double moon = libraryLongitude(jdEt(2012, 3, 16, 0), SE_MOON, 0) - chart->LysPlnt(13);
    EXPECT_LT(arcDistance(chart->LysPlnt(7), moon), 1e-9);
    expectRecord(chart->clsPerson(), "15", "03", "2012", "19", "0");
}

TEST(CalculatePipeline, LocalMidnightEastOfGreenwichKeepsItsDateAndWeekday)
{
    // Each case is a local midnight or just after it, at a zone east of Greenwich, whose UT falls
    // on the day before, 29 February 2012 included. The record and the weekday must keep the local
    // date.
    const Moment cases[] = {{1, 1, 2011, 0, 0, 5.5}, {1, 3, 2012, 0, 0, 10}, {29, 2, 2012, 0, 30, 1}};
    for (const Moment &m : cases) {
        auto chart = makeChart(m);
        const int weekday = chart->clsPerson().WeekDayOfBirth();
        chart->Calculate();
        clsPerson &p = chart->clsPerson();
        EXPECT_EQ(p.Day().toInt(), m.day);
        EXPECT_EQ(p.Month().toInt(), m.month);
        EXPECT_EQ(p.Year().toInt(), m.year);
        EXPECT_EQ(p.Hour().toInt(), m.hour);
        EXPECT_EQ(p.Minutes().toInt(), m.minutes);
        EXPECT_EQ(p.WeekDayOfBirth(), weekday);
    }
    auto saturday = makeChart({1, 1, 2011, 0, 0, 5.5});
    saturday->Calculate();
    // 1 January 2011 is a Saturday, weekday 7.
    EXPECT_EQ(saturday->clsPerson().WeekDayOfBirth(), 7);
}

TEST(CalculatePipeline, RepeatedCalculationGivesTheSameChartAndRecord)
{
    auto chart = makeChart({7, 9, 1999, 11, 47, 5.5});
    // +00.30 adds half an hour: 11 + 47/60 - 5.5 + 0.5 is about 6.783 hours UT.
    chart->clsPerson().setTimeCorr(QStringLiteral("+00.30"));
    chart->Calculate();
    const auto first = table(*chart);
    chart->Calculate();
    EXPECT_EQ(table(*chart), first);
    expectRecord(chart->clsPerson(), "07", "09", "1999", "11", "47");
    // The correction moves the moment the library sees by 30 minutes.
    EXPECT_NEAR(clsPlanetsProbe::utHour(*chart), 11 + 47 / 60.0 - 5.5 + 0.5, 1e-9);
}

// The time correction is hours and minutes ("+01.30" is 1:30, "1.3" too, a
// stored 1.5 is 1:50), added to UT as minutes; across a date as well.
TEST(CalculatePipeline, TheTimeCorrectionIsAddedAsMinutes)
{
    // Each case gives a correction, a local moment, the UT date it should reach and its hours.
    // 23:40 plus 1:30 at GMT 0 is 25:10, which becomes 1:10 on 1 January 2011; 0:20 less 0:45
    // falls back to 23:35 on 31 December.
    const struct {
        const char *correction;
        Moment local;
        int year, month, day;
        double utHours; // expected
    } cases[] = {
        {"+01.30", {7, 9, 1999, 11, 47, 5.5}, 1999, 9, 7, 11 + 47 / 60.0 - 5.5 + 1.5},
        {"1.3", {7, 9, 1999, 11, 47, 5.5}, 1999, 9, 7, 11 + 47 / 60.0 - 5.5 + 1.5},
        {"1.5", {7, 9, 1999, 11, 47, 5.5}, 1999, 9, 7, 11 + 47 / 60.0 - 5.5 + 1 + 50 / 60.0},
        {"-00.45", {7, 9, 1999, 11, 47, 5.5}, 1999, 9, 7, 11 + 47 / 60.0 - 5.5 - 0.75},
        {"", {7, 9, 1999, 11, 47, 5.5}, 1999, 9, 7, 11 + 47 / 60.0 - 5.5},
        {"+01.30", {31, 12, 2010, 23, 40, 0}, 2011, 1, 1, 1 + 10 / 60.0},
        {"-00.45", {1, 1, 2011, 0, 20, 0}, 2010, 12, 31, 23 + 35 / 60.0},
    };
    for (const auto &c : cases) {
        auto chart = makeChart(c.local);
        chart->clsPerson().setTimeCorr(QString::fromLatin1(c.correction));
        chart->Calculate();
        EXPECT_DOUBLE_EQ(chart->JulianDayUT(), swe_julday(c.year, c.month, c.day, c.utHours, SE_GREG_CAL))
            << c.correction;
        const double sun = libraryLongitude(jdEt(c.year, c.month, c.day, c.utHours), SE_SUN, 0) - chart->LysPlnt(13);
        EXPECT_LT(arcDistance(chart->LysPlnt(1), sun), 1e-9) << c.correction;
        // The birth date keeps the local moment as entered, whatever the correction does to UT.
        EXPECT_EQ(chart->clsPerson().GetBirthDate(),
                  QDateTime(QDate(c.local.year, c.local.month, c.local.day), QTime(c.local.hour, c.local.minutes), Qt::UTC))
            << c.correction;
    }
    // Decimal hours, as a chart hands them.
    auto chart = makeChart({7, 9, 1999, 11, 47, 5.5});
    // A decimal 1.5 is one and a half hours and is kept as "+01.30". The text "1.5", by contrast,
    // would mean 1:50.
    chart->clsPerson().setTimeCorr(1.5);
    EXPECT_EQ(chart->clsPerson().TimeCorr(), "+01.30");
    chart->Calculate();
    EXPECT_DOUBLE_EQ(chart->JulianDayUT(), swe_julday(1999, 9, 7, 11 + 47 / 60.0 - 5.5 + 1.5, SE_GREG_CAL));
}

TEST(CalculatePipeline, SecondsTakeNoPart)
{
    auto a = makeChart({10, 10, 2020, 10, 15});
    auto b = makeChart({10, 10, 2020, 10, 15});
    // Seconds 59 on one chart and none on the other give equal tables.
    a->clsPerson().setSeconds(59);
    a->Calculate();
    b->Calculate();
    EXPECT_EQ(table(*a), table(*b));
}

TEST(CalculatePipeline, DateThatDoesNotExistFails)
{
    // 31 February does not exist, and Calculate throws instead of moving it to March.
    auto chart = makeChart({31, 2, 2011, 10, 0});
    EXPECT_THROW(chart->Calculate(), ConversionError);
}

TEST(CalculatePipeline, JulianCenturiesCountFrom1900January05)
{
    // Noon on 1 January 2000 is one century; noon on 31 December 1899 is zero. With AyanType 1 at
    // that moment, entry 13 is 22.460148.
    auto chart = makeChart({1, 1, 2000, 12, 0});
    chart->Calculate();
    EXPECT_DOUBLE_EQ(clsPlanetsProbe::julianCenturies(*chart), 1.0);
    auto start = makeChart({31, 12, 1899, 12, 0});
    start->Calculate();
    EXPECT_NEAR(clsPlanetsProbe::julianCenturies(*start), 0, 1e-12);
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("1"));
    start->Calculate();
    EXPECT_NEAR(start->LysPlnt(13), 22.460148, 1e-9);
}

TEST(DayNumber, IsTheJulianDayAtMidnightLess1720994point5)
{
    // The dates cover 1900, which is not a leap year; 2000, which is; the first Gregorian day of
    // 1582; and centuries either side.
    const struct {
        int d, m, y;
    } dates[] = {{1, 1, 2000}, {28, 2, 1900}, {1, 3, 1900}, {29, 2, 2000}, {31, 12, 1799}, {15, 10, 1582}, {1, 1, 2100}};
    for (const auto &c : dates)
        EXPECT_DOUBLE_EQ(clsPlanetsProbe::dayNumber(c.d, c.m, c.y), swe_julday(c.y, c.m, c.d, 0, SE_GREG_CAL) - 1720994.5)
            << c.d << "/" << c.m << "/" << c.y;
    // The Julian day 2451544.5 less 1720994.5 gives 730550. 28 February to 1 March is two days in
    // 2000 but one in 1900.
    EXPECT_EQ(clsPlanetsProbe::dayNumber(1, 1, 2000), 730550);
    EXPECT_EQ(clsPlanetsProbe::dayNumber(1, 3, 2000) - clsPlanetsProbe::dayNumber(28, 2, 2000), 2);
    EXPECT_EQ(clsPlanetsProbe::dayNumber(1, 3, 1900) - clsPlanetsProbe::dayNumber(28, 2, 1900), 1);
}

TEST(LongitudeTable, IndexesOutsideTheTableFail)
{
    // The table runs from 0 to 26, and a new chart holds 0 in each entry.
    clsPlanets chart;
    EXPECT_THROW(chart.LysPlnt(27), SubscriptError);
    EXPECT_THROW(chart.LysPlnt(-1), SubscriptError);
    EXPECT_THROW(chart.setLysPlnt(27, 1), SubscriptError);
    EXPECT_THROW(chart.PlanetLongi(30), SubscriptError);
    EXPECT_EQ(chart.LysPlnt(26), 0);
}

TEST(LongitudeTable, PlanetLongiIsTheSameTableAsAValue)
{
    clsPlanets chart;
    // PlanetLongi reads and writes the same entries as LysPlnt, taking any value that converts to
    // a number.
    chart.setPlanetLongi(5, QStringLiteral("123.5"));
    EXPECT_DOUBLE_EQ(chart.LysPlnt(5), 123.5);
    EXPECT_DOUBLE_EQ(chart.PlanetLongi(5).toDouble(), 123.5);
    EXPECT_THROW(chart.setPlanetLongi(5, QStringLiteral("east")), ConversionError);
    auto calculated = makeChart({1, 1, 2000, 12, 0});
    calculated->Calculate();
    EXPECT_DOUBLE_EQ(calculated->PlanetLongi(13).toDouble(), calculated->LysPlnt(13));
}

TEST(CopySetting, CarriesMomentAndPlaceWithHemispheresOnly)
{
    // CopySettingTo carries the birth moment, seconds, latitude and longitude with their
    // hemisphere letters, the GMT difference, the name and the place. The target's sex, AM/PM,
    // country, time correction and node mode stay as they were.
    auto source = makeChart({3, 4, 1975, 21, 5, -3}, 34, 36, "S", 58, 22, "W");
    clsPerson &from = source->clsPerson();
    from.setSeconds(42);
    from.setName(QStringLiteral("Buenos Aires chart"));
    from.setPLOB(QStringLiteral("Buenos Aires"));
    from.setSex(2);
    from.setCountry(QStringLiteral("Argentina"));
    from.setTimeCorr(QStringLiteral("+00.20"));

    clsPlanets copy;
    clsPerson &to = copy.clsPerson();
    to.setSex(1);
    to.setAMPM(1);
    to.setCountry(QStringLiteral("India"));
    to.setTimeCorr(QStringLiteral("+00.00"));
    copy.setRahuKetuMode(2);
    source->CopySettingTo(copy);

    EXPECT_EQ(to.GetBirthDate(), from.GetBirthDate());
    EXPECT_EQ(to.seconds(), "42");
    EXPECT_EQ(to.GetLatitudeFull(), "34.36 S");
    EXPECT_EQ(to.GetLongitudeFull(), "58.22 W");
    EXPECT_EQ(to.GMTDIFF(), from.GMTDIFF());
    EXPECT_EQ(to.Name(), "Buenos Aires chart");
    EXPECT_EQ(to.PLOB(), "Buenos Aires");
    EXPECT_EQ(to.Sex(), "1");
    EXPECT_EQ(to.AMPM(), "1");
    EXPECT_EQ(to.Country(), "India");
    EXPECT_EQ(to.TimeCorr(), "+00.00");
    EXPECT_EQ(copy.RahuKetuMode(), 2);

    // With the source's correction zeroed and the node modes made equal, the copy must calculate
    // the same table.
    source->clsPerson().setTimeCorr(QStringLiteral("+00.00"));
    source->Calculate();
    copy.setRahuKetuMode(source->RahuKetuMode());
    copy.Calculate();
    EXPECT_EQ(table(copy), table(*source));
}

TEST(Settings, NodeModeIsReadOnceAtCreation)
{
    // The setting exists only inside the block, yet the chart made there keeps mode 2 after it. A
    // new chart reads 1.
    std::unique_ptr<clsPlanets> chart;
    {
        ScopedSetting mode(QStringLiteral("Init"), QStringLiteral("RahuKetuMode"), QStringLiteral("2"));
        chart = std::make_unique<clsPlanets>();
    }
    EXPECT_EQ(chart->RahuKetuMode(), 2);
    EXPECT_EQ(clsPlanets().RahuKetuMode(), 1);
    chart->setRahuKetuMode(1);
    EXPECT_EQ(GetSetting(QStringLiteral("Init"), QStringLiteral("RahuKetuMode"), QStringLiteral("1")), "1");
}

TEST(Settings, MethodsAreReadOnceAndCached)
{
    // The reader takes both methods when it is created. The writer's new values reach the
    // settings, and later charts, but not the reader.
    ScopedSetting manglik(QStringLiteral("Settings"), QStringLiteral("CalcMangMod"), QStringLiteral("2"));
    ScopedSetting varna(QStringLiteral("Settings"), QStringLiteral("CalcVarMod"), QStringLiteral("2"));
    clsPlanets reader;
    EXPECT_EQ(reader.CalcModmanglik(), 2);
    EXPECT_EQ(reader.CalcModVarna(), 2);
    clsPlanets writer;
    writer.setCalcModmanglik(1);
    writer.setCalcModVarna(1);
    EXPECT_EQ(GetSetting(QStringLiteral("Settings"), QStringLiteral("CalcMangMod")), "1");
    EXPECT_EQ(GetSetting(QStringLiteral("Settings"), QStringLiteral("CalcVarMod")), "1");
    EXPECT_EQ(reader.CalcModmanglik(), 2);
    EXPECT_EQ(reader.CalcModVarna(), 2);
    EXPECT_EQ(clsPlanets().CalcModmanglik(), 1);
}

TEST(Settings, AyanTypeIsReadAtEveryCall)
{
    // The chart is made before the setting, yet it still reads 3, and after the write 13, because
    // AyanType reads the setting at every call.
    clsPlanets chart;
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("3"));
    EXPECT_EQ(chart.AyanType(), 3);
    chart.setAyanType(13);
    EXPECT_EQ(GetSetting(QStringLiteral("Init"), QStringLiteral("AyanType")), "13");
    EXPECT_EQ(chart.AyanType(), 13);
}

TEST(Record, MadeOnFirstUseAndReplacedBySet)
{
    // The first call to clsPerson makes a record. setClsPerson replaces it with the shared object
    // itself, and there is no text database until setTextDB is called.
    clsPlanets chart;
    chart.clsPerson().setName(QStringLiteral("First"));
    auto other = std::make_shared<clsPerson>();
    other->setName(QStringLiteral("Second"));
    chart.setClsPerson(other);
    EXPECT_EQ(chart.clsPerson().Name(), "Second");
    EXPECT_EQ(&chart.clsPerson(), other.get());
    EXPECT_EQ(chart.GetTxtDB(), nullptr);
}

TEST(Record, NoPlaceGivesAChartAtLatitudeAndLongitudeZero)
{
    // Only date, hour and GMT difference are set; Calculate still succeeds, at latitude and
    // longitude zero.
    clsPlanets chart;
    clsPerson &p = chart.clsPerson();
    p.setDay(1);
    p.setMonth(6);
    p.setYear(2001);
    p.setHour(6);
    p.setGMTDIFF(0.0);
    EXPECT_NO_THROW(chart.Calculate());
    EXPECT_GT(chart.LysPlnt(1), 0);
}

TEST(Frac, KeepsTheSign)
{
    // The fraction keeps the sign of its argument: -2.75 gives -0.75.
    EXPECT_DOUBLE_EQ(clsPlanetsProbe::frac(-2.75), -0.75);
    EXPECT_DOUBLE_EQ(clsPlanetsProbe::frac(2.75), 0.75);
    EXPECT_DOUBLE_EQ(clsPlanetsProbe::frac(3), 0);
}

} // namespace

namespace {

TEST(TextDatabase, KeptForLookupsAndRecordsDatabaseGoesToTheRecord)
{
    // setTextDB keeps the text database on the chart and hands the records database to the record.
    auto text = Database::open(Folders::programFile(QStringLiteral("EPHE/ENGLISH/ENGLISH.Dat")), Database::Mode::ReadOnly);
    auto records = Database::open(Folders::programFile(QStringLiteral("EPHE/COMMON/RECOS.Dat")), Database::Mode::ReadOnly);
    clsPlanets chart;
    chart.setTextDB(text, records);
    EXPECT_EQ(chart.GetTxtDB(), text);
    EXPECT_EQ(chart.clsPerson().GetDB(), records);

    // The name comes from the text database and follows the setting at each call: 2 gives Raman, 3
    // Krishnamurti.
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("2"));
    EXPECT_EQ(chart.AyanamshName(), "Raman");
    ScopedSetting kp(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("3"));
    EXPECT_EQ(chart.AyanamshName(), "Krishnamurti");

    clsPlanets textOnly;
    // A null records database leaves the record without one, while the text database is still
    // kept.
    textOnly.setTextDB(text, nullptr);
    EXPECT_EQ(textOnly.GetTxtDB(), text);
    EXPECT_EQ(textOnly.clsPerson().GetDB(), nullptr);
}

} // namespace
