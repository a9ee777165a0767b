// The chart calculator's names in the report language and its texts of
// dates and angles, over the shipped English texts and small fixtures.
#include "EphemerisFixtures.h"
#include "calc/TextLookup.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Opens the shipped English texts read-only, afresh on each call.
DatabasePtr english()
{
    return Database::open(Folders::programFile("EPHE/ENGLISH/ENGLISH.Dat"), Database::Mode::ReadOnly);
}

// Each test starts with TextLookup's record of reported missing items cleared and a calculator
// holding the English texts. No longitudes are set unless the test sets them.
class ChartNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        TextLookup::forgetReportedMissing();
        chart.setTextDB(english(), DatabasePtr());
    }
    // Declared before sink, which is built from it. Messages raised during a test collect here,
    // and most tests end by requiring that there are none.
    std::shared_ptr<Messages::Recorder> rec = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{rec};
    clsPlanets chart;
};

TEST_F(ChartNames, SignsFromNumbersOrLongitudes)
{
    EXPECT_EQ(chart.ConvertRashi(5).toString(), "Leo");
    EXPECT_EQ(chart.ConvertRashi(45.5).toString(), "Taurus");
    EXPECT_EQ(chart.ConvertRashiEng(45.5).toString(), "Taurus");
    EXPECT_EQ(chart.ConvertRashiEng(12).toString(), "Pisces");
    EXPECT_EQ(chart.ConvertToDegNoVal(30).toString(), "Taurus");
    EXPECT_EQ(chart.ConvertToDegNoVal(29.99).toString(), "Aries");
    // Entry 7 decides RashiName. PlanetRashiNameEngSmall is given a sign number instead: 7 gives
    // Libra, not entry 7's Cancer.
    chart.setLysPlnt(7, 100);
    chart.setLysPlnt(3, 200);
    EXPECT_EQ(chart.RashiName().toString(), "Cancer");
    EXPECT_EQ(chart.PlanetRashiName(3).toString(), "Libra");
    EXPECT_EQ(chart.PlanetRashiNameEngSmall(7).toString(), "Lib");
    EXPECT_TRUE(rec->messages.empty());
}

// GetNakshatraName gives Bharani both for 13.4, just past the first span of 13.33 degrees, and for
// the number 2 in a later test.
TEST_F(ChartNames, NakshatrasAndTheirLords)
{
    EXPECT_EQ(chart.GetNakshatraName(13.4), "Bharani");
    EXPECT_EQ(chart.GetNakshatraName(27), "Revati");
    EXPECT_EQ(chart.GetNakLordName(19).toString(), "Ketu");
    EXPECT_EQ(chart.GetNakLordName(9).toString(), "Mercury");
    EXPECT_EQ(chart.NakLordName(20).toString(), "Venus");
    chart.setLysPlnt(7, 45);
    EXPECT_EQ(chart.NakNamePlanet(7).toString(), "Rohini");
    EXPECT_TRUE(rec->messages.empty());
    // This head has no row, so exactly one message is recorded, with this exact text, and the call
    // still returns.
    chart.GetNakLordName(0); // head 0 has no row
    ASSERT_EQ(rec->messages.size(), 1u);
    EXPECT_EQ(rec->messages[0].text, "Item Not Found '0' in  'Naklord'");
}

TEST_F(ChartNames, TithiYogaKaranaAndDays)
{
    // Tithi names take text, and 29.5 already names the last tithi, as 30 does.
    EXPECT_EQ(chart.GetTithiName("30"), "Amavasya");
    EXPECT_EQ(chart.GetTithiName("29.5"), "Amavasya");
    EXPECT_EQ(chart.GetTithiName("15"), "Purnima");
    EXPECT_EQ(chart.ConvertYoga(5.3), "Atiganda");
    EXPECT_EQ(chart.ConvertYoga(1), "Vishkambha");
    EXPECT_EQ(chart.FindYoga(27).toString(), "Vaidhriti");
    EXPECT_EQ(chart.GetDayName(1), "Sunday");
    EXPECT_EQ(chart.GetDayName(7), "Saturday");
    EXPECT_EQ(chart.ConvertDayEng(5), "Thursday");
    EXPECT_EQ(chart.GetVikramiMonth(0), "Chaitra");
    EXPECT_EQ(chart.GetVikramiMonth(1), "Vaishakha");
    EXPECT_EQ(chart.AssignGana(3).toString(), "Deva");
    EXPECT_EQ(chart.AssignNadi(1).toString(), "Adi");
    struct Case {
        double ahead;
        const char *karana;
    };
    // The Sun stays at 300 and the Moon goes c.ahead degrees on, wrapped: 359 ahead puts it at
    // 299. Exactly 6 ahead still names Kimstughna, while 6.1 names Bava.
    for (Case c : {Case{3, "Kimstughna"}, {6, "Kimstughna"}, {6.1, "Bava"}, {13, "Balava"}, {341, "Vishti"},
                   {345, "Shakuni"}, {350, "Chatushpada"}, {359, "Naga"}}) {
        chart.setLysPlnt(1, 300);
        chart.setLysPlnt(7, std::fmod(300 + c.ahead, 360.0));
        EXPECT_EQ(chart.KaranName().toString(), c.karana) << c.ahead;
    }
    EXPECT_TRUE(rec->messages.empty());
}

TEST_F(ChartNames, MonthsAndDates)
{
    EXPECT_EQ(chart.GetMonthNameByNum(3), "March");
    // Months outside 1 to 12 give an empty text and, as the last check shows, record no message.
    EXPECT_EQ(chart.GetMonthNameByNum(13), "");
    EXPECT_EQ(chart.GetMonthNameByNumEng(12), "December");
    EXPECT_EQ(chart.GetMonthNameByNumEng(0), "");
    EXPECT_EQ(chart.ConvertDateToText(QDate(2004, 7, 9)), "9 July 2004");
    EXPECT_EQ(chart.ConvertDateToTextEng(QDate(2004, 3, 5)), "5 March 2004");
    // A date becomes the number yyyymmdd.
    EXPECT_EQ(chart.ConvertDateToNum(QDate(2000, 1, 1)), 20000101);
    // Angles are shown within their sign: 45.5 is 15.5 into Taurus, so 15:30. 60, a whole multiple
    // of 30, shows as 30 rather than 0.
    EXPECT_EQ(chart.ConvertValNoDegNoSec(45.5), "15:30");
    EXPECT_EQ(chart.ConvertValNoDeg(60), "30:00:00");
    EXPECT_EQ(chart.GetRomanNumeral(4), "IV");
    EXPECT_TRUE(rec->messages.empty()); // no month lookup outside 1 to 12
}

TEST_F(ChartNames, PlanetNames)
{
    // Bodies are numbered from 0, the Ascendant, to 12; the English forms give a null value
    // outside that range.
    EXPECT_EQ(chart.PlanetName(5).toString(), "Jup");
    EXPECT_EQ(chart.PlanetNameFull(0).toString(), "Ascendant");
    EXPECT_EQ(chart.PlanetNameFull(12).toString(), "Pluto");
    EXPECT_EQ(chart.PlanetNameSmall(7).toString(), "Mo");
    EXPECT_EQ(chart.PlanetNameEng(8).toString(), "Rah");
    EXPECT_TRUE(chart.PlanetNameEng(13).isNull());
    EXPECT_TRUE(chart.PlanetNameFullEng(-1).isNull());
    EXPECT_TRUE(rec->messages.empty());
    // Entry 13 is never filled: the bodies 0 to 12 are read again and the result is empty.
    EXPECT_TRUE(chart.PlanetNameFull(13).toString().isEmpty());
    EXPECT_TRUE(rec->messages.empty());
}

TEST_F(ChartNames, HouseSignNames)
{
    EphemerisFixtures::ScopedSetting ayan("Init", "AyanType", "1");
    auto calculated = EphemerisFixtures::makeChart({15, 8, 2023, 10, 30, 5.5});
    calculated->setTextDB(english(), DatabasePtr());
    calculated->Calculate();
    // House 0's mid is named for the lagna's sign, and each beginning for its own sign: a
    // beginning at 95.2 gives int(3.17) + 1 = 4. The beginnings have 13 entries, 0 to 12.
    EXPECT_EQ(calculated->BhavMidName(0), calculated->ConvertRashi(calculated->PlanetRashiNum(0)));
    for (int i = 0; i <= 12; ++i) {
        const int sign = int(calculated->BhavBegin(i).toDouble() / 30) + 1;
        EXPECT_EQ(calculated->BhavBeginName(i), calculated->ConvertRashi(sign)) << i;
    }
    EXPECT_TRUE(rec->messages.empty());
}

TEST_F(ChartNames, SunSignOfTheRecordDate)
{
    struct Case {
        int day, month;
        const char *sign;
    };
    // The sun sign comes from the record's day and month, not from any longitude: 20 March is
    // still Pisces and 21 March is Aries.
    for (Case c : {Case{20, 3, "Pisces"}, {21, 3, "Aries"}, {23, 8, "Leo"}, {24, 8, "Virgo"}, {31, 12, "Capricorn"}}) {
        // clsPerson() returns the chart's own record by reference, so these setters change what
        // FindSunSign reads.
        chart.clsPerson().setDay(c.day);
        chart.clsPerson().setMonth(c.month);
        EXPECT_EQ(chart.FindSunSign().toString(), c.sign) << c.day << "/" << c.month;
        EXPECT_EQ(chart.FindSunSignEng().toString(), c.sign) << c.day << "/" << c.month;
    }
}

TEST_F(ChartNames, MotionWords)
{
    chart.setLysPlnt(4, 359.99);
    // Direction compares entry p with entry p + 13, here Mars at 4 with 17, the short way round 0
    // Aries: 359.99 to 0.01 counts as forward.
    chart.setLysPlnt(17, 0.01); // Mars an hour later, across 0 Aries
    EXPECT_EQ(chart.Direction(4), "Direct");
    chart.setLysPlnt(17, 359.9);
    EXPECT_EQ(chart.Direction(4), "Retrograde");
    // Equal longitudes count as Retrograde.
    chart.setLysPlnt(17, 359.99); // stationary
    EXPECT_EQ(chart.Direction(4), "Retrograde");
    // The lagna moves forward, whatever the ayanamsha at entry 13 beside it.
    chart.setLysPlnt(0, 200);
    chart.setLysPlnt(13, 24);
    // Entry 0 reads Direct, although 200 to 24 is backward the short way round.
    EXPECT_EQ(chart.Direction(0), "Direct");
}

// A language whose names differ from the English ones, to show what the
// name stores keep and what the data-file check refuses.
class OtherLanguage : public ::testing::Test {
protected:
    // The program-end hook is replaced with a counter, so the data-file check can be observed
    // without ending the run; TearDown empties it again.
    void SetUp() override
    {
        TextLookup::forgetReportedMissing();
        TextLookup::setProgramEnd([this] { ++ended; });
        // Heads and categories match without regard to case. The ':' row under Symbols makes the
        // angle separator h, as 15h30 shows below.
        QString sql = "CREATE TABLE CNVT (Head TEXT COLLATE NOCASE, Category TEXT COLLATE NOCASE, Val TEXT);"
                      "INSERT INTO CNVT VALUES ('5', 'Rashi', 'Simha');"
                      "INSERT INTO CNVT VALUES ('2', 'Nakshatra', 'Bharani-x');"
                      "INSERT INTO CNVT VALUES ('5', 'PLNTABB', 'Guru');"
                      "INSERT INTO CNVT VALUES ('1', 'PLNTABB', 'Sun');"
                      "INSERT INTO CNVT VALUES (':', 'Symbols', 'h')";
        db = TestSupport::makeDatabase(dir, "other.db", sql);
    }
    void TearDown() override { TextLookup::setProgramEnd({}); }
    // dir is declared before db, so the database is destroyed before its folder.
    QTemporaryDir dir;
    DatabasePtr db;
    int ended = 0;
    std::shared_ptr<Messages::Recorder> rec = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{rec};
};

TEST_F(OtherLanguage, NonStandardAbbreviationEndsTheProgram)
{
    clsPlanets chart;
    chart.setTextDB(db, DatabasePtr());
    EXPECT_EQ(chart.PlanetName(1).toString(), "Sun");
    EXPECT_EQ(ended, 0);
    // Guru is no standard abbreviation. The check records Invalid Data File and calls the program
    // end, which here only counts, so the call returns.
    chart.PlanetName(5);
    EXPECT_EQ(ended, 1);
    ASSERT_FALSE(rec->messages.empty());
    EXPECT_EQ(rec->messages.back().title, "Invalid Data File");
    chart.PlanetName(2); // a missing row is no standard abbreviation either
    EXPECT_EQ(ended, 2);
}

TEST_F(OtherLanguage, NameStoresOutliveANewTextDatabase)
{
    clsPlanets chart;
    chart.setTextDB(db, DatabasePtr());
    // Names already read stay with the chart when a new text database is set. Names not yet read,
    // and the separator, come from the new one.
    EXPECT_EQ(chart.ConvertRashi(5).toString(), "Simha");
    EXPECT_EQ(chart.GetNakshatraName(13.4), "Bharani-x");
    EXPECT_EQ(chart.ConvertValNoDegNoSec(45.5), "15h30");
    chart.setTextDB(english(), DatabasePtr());
    EXPECT_EQ(chart.ConvertRashi(5).toString(), "Simha");
    EXPECT_EQ(chart.ConvertToDegNoVal(125).toString(), "Simha");
    EXPECT_EQ(chart.GetNakshatraName(2), "Bharani-x");
    EXPECT_EQ(chart.ConvertRashi(6).toString(), "Virgo"); // not read before: the new language
    EXPECT_EQ(chart.ConvertValNoDegNoSec(45.5), "15:30"); // not kept
}

TEST(ChartVargaLords, FromTheDivisionalTable)
{
    clsPlanets empty;
    // On a chart that was never calculated, these lords read 0. Vargottama holds because both
    // divisional entries are empty and so compare equal.
    EXPECT_EQ(empty.SaptamshaLord(3), 0);
    EXPECT_EQ(empty.DwaDashamamshaLord(3), 0);
    EXPECT_TRUE(empty.PlanetVargottama(3));
    EXPECT_EQ(empty.PlanetGopuramsa(3), 0);

    EphemerisFixtures::ScopedSetting ayan("Init", "AyanType", "1");
    auto chart = EphemerisFixtures::makeChart({15, 8, 2023, 10, 30, 5.5});
    chart->Calculate();
    for (int p = 0; p <= 12; ++p) {
        // The navamsha of the divisional table and the one worked out from
        // the longitude agree away from a navamsha's edge.
        const double pos = std::fmod(chart->LysPlnt(p), 10.0 / 3.0);
        // Bodies within 1e-6 of a navamsha edge, which falls every 10/3 degrees, are skipped,
        // since the two ways of working it out may place them on opposite sides.
        if (pos > 1e-6 && pos < 10.0 / 3.0 - 1e-6)
            EXPECT_EQ(chart->PlanetInNavamsha(p), chart->NavamshSign(p)) << p;
        // Vargottama means the same entry in column 1, the sign, and in column 6, the navamsha.
        EXPECT_EQ(chart->PlanetVargottama(p), chart->PrediVarga(p, 1) == chart->PrediVarga(p, 6)) << p;
        const int gopuramsa = chart->PlanetGopuramsa(p);
        EXPECT_GE(gopuramsa, 0);
        EXPECT_LE(gopuramsa, 13);
    }
    // The karakamsa is the navamsha of the atma karaka. Entry 1's seventh-part lord is the lord of
    // the sign in its column 5.
    EXPECT_EQ(chart->KarakamsaLagna(), chart->PlanetInNavamsha(chart->AtmaKaraka()));
    EXPECT_EQ(chart->SaptamshaLord(1), chart->SignLord(chart->PrediVarga(1, 5).toInt()).toInt());
}

} // namespace
