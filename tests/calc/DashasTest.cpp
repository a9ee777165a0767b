// The Vimshottari periods and the further cycles: the fixed tables, the
// balance of the birth period against the library's own sidereal Moon, and
// the name stores that outlive a change of the text database.
#include "EphemerisFixtures.h"
#include "calc/CalcErrors.h"
#include "calc/TextLookup.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "records/Common.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace EphemerisFixtures;

namespace {

constexpr double kSpan = 360.0 / 27.0;

DatabasePtr english() {
  return Database::open(Folders::programFile("EPHE/ENGLISH/ENGLISH.Dat"),
                        Database::Mode::ReadOnly);
}

class Dashas : public ::testing::Test {
protected:
  void SetUp() override {
    TextLookup::forgetReportedMissing();
    chart.setTextDB(english(), DatabasePtr());
  }
  std::shared_ptr<Messages::Recorder> rec =
      std::make_shared<Messages::Recorder>();
  Messages::ScopedSink sink{rec};
  clsPlanets chart;
};

TEST_F(Dashas, LordsAndYearsOfTheVimshottariOrder) {
  EXPECT_EQ(chart.GetVimSotPlanetLord(1), 9);
  EXPECT_EQ(chart.GetVimSotPlanetLord(9), 2);
  EXPECT_EQ(chart.GetVimSotPlanetLord(0), 0);
  EXPECT_EQ(chart.GetVimSotPlanetLord(10), 0);
  EXPECT_TRUE(chart.GetVimSotPeriods(0).isNull());
  EXPECT_TRUE(chart.GetVimSotPeriods(10).isNull());
  EXPECT_TRUE(chart.GetVimSotPeriods(-1).isNull());
  EXPECT_EQ(chart.GetVimSotPeriods(7).toInt(), 10);
  int total = 0;
  for (qint16 k = 1; k <= 9; ++k) {
    const int lord = chart.GetVimSotPlanetLord(k);
    // The text database's years agree with the program's own.
    EXPECT_EQ(chart.VimPeriod(k).toInt(), chart.GetVimSotPeriods(lord).toInt())
        << k;
    EXPECT_EQ(chart.VimName(k).toString(),
              chart.PlanetNameFullEng(lord).toString())
        << k;
    total += chart.GetVimSotPeriods(lord).toInt();
  }
  EXPECT_EQ(total, 120);
  // Every nakshatra's lord is the lord of its period.
  for (int n = 1; n <= 27; ++n)
    EXPECT_EQ(chart.GetVimSotPlanetLord(int(Expunger9(n))),
              chart.NakLordNum(n).toInt())
        << n;
  EXPECT_TRUE(rec->messages.empty());
}

TEST_F(Dashas, NamesAndYearsRefuseIndexesOutsideTheirStores) {
  EXPECT_THROW(chart.VimName(11), SubscriptError);
  EXPECT_THROW(chart.VimName(-1), SubscriptError);
  EXPECT_THROW(chart.VimPeriod(11), SubscriptError);
  EXPECT_THROW(chart.MuddaCycleName(11), SubscriptError);
  EXPECT_THROW(chart.MuddaCycleName(-1), SubscriptError);
  EXPECT_TRUE(rec->messages.empty());
  // Index 10 is inside the store but has no text: an empty text, reported.
  const QVariant v = chart.VimName(10);
  EXPECT_FALSE(v.isNull());
  EXPECT_EQ(v.toString(), "");
  EXPECT_EQ(chart.VimPeriod(10).toInt(), 0);
  EXPECT_EQ(rec->messages.size(), 2u);
}

TEST_F(Dashas, BalanceOfTheBirthPeriod) {
  struct Case {
    double moon, years;
  } cases[] = {
      {0, 7},                             // start of Ashwini: all of Ketu
      {kSpan, 20},                        // start of Bharani: all of Venus
      {359, 17 * 0.075},                  // one degree of Revati left
      {360, 7},                           // a full circle is Ashwini again
      {9.5 * kSpan, 3.5},                 // middle of Magha: half of Ketu
      {18 * kSpan + kSpan / 4, 7 * 0.75}, // a quarter into Mula
      {14.5 * kSpan, 9},                  // middle of Swati: half of Rahu
  };
  for (const Case &c : cases) {
    chart.setLysPlnt(7, c.moon);
    EXPECT_NEAR(chart.VimBalAtBirth(), c.years, 1e-9) << c.moon;
  }
}

// The balance from the library's own sidereal Moon: by the ayanamsha in use
// (Lahiri) and by the Krishnamurti one.
TEST_F(Dashas, BalanceAgainstTheLibraryMoon) {
  const Moment moments[] = {{15, 8, 1947, 0, 0, 5.5},
                            {2, 10, 1869, 7, 30, 5.5},
                            {21, 3, 2024, 18, 45, 5.5}};
  const int years[] = {7, 20, 6, 10, 7, 18, 16, 19, 17};
  auto balance = [&](double moon) {
    const int n = int(moon / kSpan) + 1;
    return (n * kSpan - moon) / kSpan * years[(n - 1) % 9];
  };
  for (const Moment &m : moments) {
    auto c = makeChart(m);
    c->setTextDB(english(), DatabasePtr());
    c->Calculate();
    double ut = m.hour + m.minutes / 60.0 - m.gmtDiff;
    QDate date(m.year, m.month, m.day);
    if (ut < 0) {
      ut += 24;
      date = date.addDays(-1);
    }
    const double et = jdEt(date.year(), date.month(), date.day(), ut);
    double lahiri = 0, kp = 0;
    {
      ScopedSidMode mode(SE_SIDM_LAHIRI);
      lahiri = libraryLongitude(et, SE_MOON, SEFLG_SIDEREAL | SEFLG_SWIEPH);
    }
    {
      ScopedSidMode mode(SE_SIDM_KRISHNAMURTI);
      kp = libraryLongitude(et, SE_MOON, SEFLG_SIDEREAL | SEFLG_SWIEPH);
    }
    // A minute of arc of the Moon is at most 0.025 years of a period.
    EXPECT_NEAR(c->VimBalAtBirth(), balance(lahiri), 0.03) << m.year;
    EXPECT_NEAR(c->VimBalAtBirthKP(), balance(kp), 0.03) << m.year;
  }
  EXPECT_TRUE(rec->messages.empty());
}

TEST_F(Dashas, MuddaAndTriPeriodTables) {
  int days = 0;
  double thirds = 0;
  for (qint16 k = 1; k <= 9; ++k) {
    days += chart.MuddaCycleNo(k).toInt();
    const QVariant t = chart.TriPeriod(k);
    EXPECT_EQ(t.typeId(), QMetaType::Double);
    EXPECT_NEAR(t.toDouble(),
                chart.GetVimSotPeriods(chart.GetVimSotPlanetLord(k)).toInt() *
                    2.0 / 3.0,
                1e-12);
    thirds += t.toDouble();
  }
  EXPECT_EQ(days, 365);
  EXPECT_NEAR(thirds, 80, 1e-9);
  EXPECT_EQ(chart.TriPeriod(3).toDouble(), 4.0);
  EXPECT_EQ(chart.MuddaCycleNo(6).toInt(), 55);
  EXPECT_TRUE(chart.TriPeriod(0).isNull());
  EXPECT_TRUE(chart.TriPeriod(10).isNull());
  EXPECT_TRUE(chart.MuddaCycleNo(10).isNull());
  EXPECT_TRUE(chart.MuddaCycleNo(0).isNull());
}

TEST_F(Dashas, CycleNames) {
  EXPECT_EQ(chart.MuddaCycleName(3).toString(), "Sun");
  EXPECT_EQ(chart.MuddaCycleName(QStringLiteral("9")).toString(), "Mercury");
  EXPECT_EQ(chart.MuddaCycleName(4.0).toString(), "Moon");
  const char *yogini[] = {"Mangala",  "Pingala", "Dhanya", "Bhramari",
                          "Bhadrika", "Ulka",    "Siddha", "Sankata"};
  const char *lords[] = {"Moon",    "Sun",    "Jupiter", "Mars",
                         "Mercury", "Saturn", "Venus",   "Rahu"};
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(chart.YogiCycleName(n).toString(), yogini[n - 1]) << n;
    EXPECT_EQ(chart.YogiCycleLordName(n).toString(), lords[n - 1]) << n;
  }
  EXPECT_TRUE(rec->messages.empty());
}

// Names and years once read stay with the calculator through a new text
// database and a new calculation; a year of 0 counts as not read.
TEST_F(Dashas, StoresOutliveANewTextDatabase) {
  QTemporaryDir dir;
  const QString sql =
      "CREATE TABLE CNVT (Head TEXT COLLATE NOCASE, Category TEXT COLLATE "
      "NOCASE, Val TEXT);"
      "INSERT INTO CNVT VALUES ('1', 'X1-', 'Kethu');"
      "INSERT INTO CNVT VALUES ('1', 'LysY1', '9');"
      "INSERT INTO CNVT VALUES ('2', 'LysY1', '0');"
      "INSERT INTO CNVT VALUES ('1', 'Muddacyc', 'Kethu-m');"
      "INSERT INTO CNVT VALUES ('1', 'YogiCycleName', 'Yogini-one')";
  DatabasePtr other = TestSupport::makeDatabase(dir, "other.db", sql);
  clsPlanets c;
  c.setTextDB(other, DatabasePtr());
  EXPECT_EQ(c.VimName(1).toString(), "Kethu");
  EXPECT_EQ(c.VimPeriod(1).toInt(), 9);
  EXPECT_EQ(c.VimPeriod(2).toInt(), 0);
  EXPECT_EQ(c.MuddaCycleName(1).toString(), "Kethu-m");
  EXPECT_EQ(c.YogiCycleName(1).toString(), "Yogini-one");
  c.setLysPlnt(7, 0);
  EXPECT_DOUBLE_EQ(c.VimBalAtBirth(), 9);

  c.setTextDB(english(), DatabasePtr());
  EXPECT_EQ(c.VimName(1).toString(), "Kethu");
  EXPECT_EQ(c.VimPeriod(1).toInt(), 9);
  EXPECT_EQ(c.VimPeriod(2).toInt(), 20);
  EXPECT_EQ(c.MuddaCycleName(1).toString(), "Kethu-m");
  EXPECT_EQ(c.YogiCycleName(1).toString(), "Mangala");
  EXPECT_TRUE(rec->messages.empty());
}

TEST_F(Dashas, YearsThatAreNoNumberAreRefused) {
  QTemporaryDir dir;
  DatabasePtr other = TestSupport::makeDatabase(
      dir, "bad.db",
      "CREATE TABLE CNVT (Head TEXT COLLATE NOCASE, Category TEXT COLLATE "
      "NOCASE, Val TEXT);"
      "INSERT INTO CNVT VALUES ('3', 'LysY1', 'six');"
      "INSERT INTO CNVT VALUES ('4', 'LysY1', '70000')");
  clsPlanets c;
  c.setTextDB(other, DatabasePtr());
  EXPECT_THROW(c.VimPeriod(3), ConversionError);
  EXPECT_THROW(c.VimPeriod(4), ConversionError);
}

} // namespace
