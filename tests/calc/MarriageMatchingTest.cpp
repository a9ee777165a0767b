// The Moon's marriage-matching classes over the shipped English texts:
// the classical groupings of signs and nakshatras, and the boundaries of
// the nadi pada and the paya.
#include "EphemerisFixtures.h"
#include "calc/TextLookup.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <vector>

using namespace EphemerisFixtures;

namespace {

// Width of one nakshatra in degrees, 13.333…; inNakshatra(14) gives 13.5 × 13.333 = 180°, the
// middle of Chitra.
constexpr double kSpan = 360.0 / 27.0;

// The middle of nakshatra n, well away from its edges.
double inNakshatra(int n) { return (n - 0.5) * kSpan; }

// Each test gets a new clsPlanets that reads its texts from the shipped English database, opened
// read-only, with an empty second database. The recorder collects every message sent while the
// fixture lives.
class MarriageMatching : public ::testing::Test {
protected:
  void SetUp() override {
    // Called before the chart is made, so that a missing text reported in an earlier test does not
    // carry its state into this one.
    TextLookup::forgetReportedMissing();
    chart = std::make_unique<clsPlanets>();
    chart->setTextDB(
        Database::open(Folders::programFile("EPHE/ENGLISH/ENGLISH.Dat"),
                       Database::Mode::ReadOnly),
        DatabasePtr());
  }
  // Any message recorded during the test, such as a text the lookup could not find, fails it here.
  void TearDown() override { EXPECT_TRUE(rec->messages.empty()); }

  // Slot 7 of the chart's longitudes holds the Moon, the slot NameTables::PlanetNameFullEng(7)
  // names, so each class below is derived from this one longitude.
  void moon(double lon) { chart->setLysPlnt(7, lon); }

  // Declared before the sink so that it already exists when the sink is built from it.
  std::shared_ptr<Messages::Recorder> rec =
      std::make_shared<Messages::Recorder>();
  Messages::ScopedSink sink{rec};
  std::unique_ptr<clsPlanets> chart;
};

// At 0° the Moon is in Aries and in Ashwini. Gana with 0 writes the Moon's nakshatra into its
// argument (1) and returns 3, the number AssignGana names Deva.
TEST_F(MarriageMatching, MoonAtTheStartOfAries) {
  ScopedSetting north(QStringLiteral("Settings"), QStringLiteral("CalcVarMod"),
                      QStringLiteral("1"));
  moon(0);
  EXPECT_EQ(chart->VarnaNo(), 3);
  EXPECT_EQ(chart->VasyaNo(), 2);
  qint16 n = 0;
  EXPECT_EQ(chart->Gana(n), 3);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(chart->NadiNo().toInt(), 1);
  EXPECT_EQ(chart->RajjuType().toString(), "F");
  EXPECT_EQ(chart->Rajju().toString(), "Pada (Feet)");
  EXPECT_EQ(chart->Tatwa().toString(), "Earth");
  EXPECT_EQ(chart->Vihag().toString(), "Vulture");
  EXPECT_EQ(chart->YoniNo().toDouble(), 1.0);
  EXPECT_EQ(chart->YoniName().toString(), "Horse");
  EXPECT_EQ(chart->NadiPada().toString(), "Adi");
  EXPECT_EQ(chart->Vasya().toString(), "Chatushpada (Quadruped)");

  ScopedSetting south(QStringLiteral("Settings"), QStringLiteral("CalcVarMod"),
                      QStringLiteral("2"));
  // This chart was never given a Moon through moon(). Under the South Indian scheme it gives varna
  // 2, the number the South Indian test also expects for the Moon at 15° in Aries.
  clsPlanets other;
  EXPECT_EQ(other.VarnaNo(), 2);
}

// North Indian varna follows the element of the sign: water Brahmin, fire
// Kshatriya, earth Vaishya, air Shudra.
TEST_F(MarriageMatching, NorthIndianVarnaFollowsTheElement) {
  ScopedSetting north(QStringLiteral("Settings"), QStringLiteral("CalcVarMod"),
                      QStringLiteral("1"));
  // Indexed by (sign − 1) % 4, because the elements repeat fire, earth, air, water from Aries. For
  // example, Leo is s = 5, which gives index 0, Kshatriya.
  const char *byElement[] = {"Kshatriya", "Vaishya", "Shudra",
                             "Brahmin"}; // fire, earth, air, water
  for (int s = 1; s <= 12; ++s) {
    moon(30 * (s - 1) + 15);
    EXPECT_EQ(chart->Varna().toString(), byElement[(s - 1) % 4]) << s;
  }
  // The numbers rank the varnas: Cancer (water, Brahmin) is 4, and Gemini (air, Shudra) is 1.
  moon(100); // Cancer
  EXPECT_EQ(chart->VarnaNo(), 4);
  moon(70); // Gemini
  EXPECT_EQ(chart->VarnaNo(), 1);
  EXPECT_EQ(chart->Varna().toString(), "Shudra");
}

// The South Indian scheme does not follow the element: Aries is Vaishya here but Kshatriya in the
// North Indian table. The inner block puts the setting back before the unknown scheme is tried.
TEST_F(MarriageMatching, SouthIndianVarnaAndAnUnknownScheme) {
  struct Case {
    double moon;
    int number;
    const char *name;
  } cases[] = {{15, 2, "Vaishya"},  {45, 1, "Shudra"},     {70, 2, "Vaishya"},
               {100, 4, "Brahmin"}, {195, 3, "Kshatriya"}, {350, 4, "Brahmin"}};
  {
    ScopedSetting south(QStringLiteral("Settings"),
                        QStringLiteral("CalcVarMod"), QStringLiteral("2"));
    clsPlanets c;
    // Shares the fixture's text database, because this chart is built separately from the
    // fixture's chart.
    c.setTextDB(chart->GetTxtDB(), DatabasePtr());
    for (const Case &k : cases) {
      c.setLysPlnt(7, k.moon);
      EXPECT_EQ(c.VarnaNo(), k.number) << k.moon;
      EXPECT_EQ(c.Varna().toString(), k.name) << k.moon;
    }
  }
  // A scheme that the settings never store: South Indian numbers, no name.
  ScopedSetting odd(QStringLiteral("Settings"), QStringLiteral("CalcVarMod"),
                    QStringLiteral("3"));
  clsPlanets c;
  c.setTextDB(chart->GetTxtDB(), DatabasePtr());
  c.setLysPlnt(7, 45);
  // Scheme 3 gives the same number as the South Indian scheme for Taurus, 1, but Varna returns a
  // null value.
  EXPECT_EQ(c.VarnaNo(), 1);
  EXPECT_TRUE(c.Varna().isNull());
}

TEST_F(MarriageMatching, VasyaGroupsOfTheSigns) {
  // Indexed by sign, Aries first. Index 0 of the names is empty so that a group number picks its
  // name directly; for example, Scorpio is group 5, Keeta.
  const int groups[12] = {2, 2, 1, 3, 4, 1, 1, 5, 2, 3, 3, 3};
  const char *names[6] = {"",
                          "Manava (Human)",
                          "Chatushpada (Quadruped)",
                          "Jalachara (Water)",
                          "Vanachara (Wild)",
                          "Keeta (Insect)"};
  for (int s = 1; s <= 12; ++s) {
    moon(30 * (s - 1) + 0.5);
    EXPECT_EQ(chart->VasyaNo(), groups[s - 1]) << s;
    EXPECT_EQ(chart->Vasya().toString(), names[groups[s - 1]]) << s;
  }
}

TEST_F(MarriageMatching, GanaOfTheClassicalGroups) {
  const std::vector<int> deva{1, 5, 7, 8, 13, 15, 17, 22, 27};
  const std::vector<int> manushya{2, 4, 6, 11, 12, 20, 21, 25, 26};
  const std::vector<int> rakshasa{3, 9, 10, 14, 16, 18, 19, 23, 24};
  const std::pair<const std::vector<int> *, const char *> groups[] = {
      {&deva, "Deva"}, {&manushya, "Manushya"}, {&rakshasa, "Rakshasa"}};
  for (const auto &[members, name] : groups) {
    for (int n : *members) {
      qint16 arg = qint16(n);
      // No Moon is set here: a nonzero argument from 1 to 27 alone decides the class, and Gana
      // leaves that argument unchanged.
      EXPECT_EQ(chart->AssignGana(chart->Gana(arg)).toString(), name) << n;
      EXPECT_EQ(arg, n);
    }
  }
}

// An argument of 0 means the Moon's own nakshatra and is overwritten with it (180° is Chitra, 14).
// Arguments outside 0 to 27 return 0 and stay as they were.
TEST_F(MarriageMatching, GanaArgumentOutsideTheNakshatras) {
  moon(inNakshatra(14));
  qint16 n = 28;
  EXPECT_EQ(chart->Gana(n), 0);
  EXPECT_EQ(n, 28);
  n = -1;
  EXPECT_EQ(chart->Gana(n), 0);
  EXPECT_EQ(n, -1);
  n = 0;
  EXPECT_EQ(chart->Gana(n), 1); // Chitra is rakshasa
  EXPECT_EQ(n, 14);
}

TEST_F(MarriageMatching, NadiOfTheClassicalGroups) {
  // Over each six nakshatras the nadi runs 1, 2, 3, 3, 2, 1, so nakshatras 1 to 6 fall in groups
  // 1, 2, 3, 3, 2, 1.
  const std::vector<int> groups[3] = {{1, 6, 7, 12, 13, 18, 19, 24, 25},
                                      {2, 5, 8, 11, 14, 17, 20, 23, 26},
                                      {3, 4, 9, 10, 15, 16, 21, 22, 27}};
  for (int nadi = 1; nadi <= 3; ++nadi) {
    for (int n : groups[nadi - 1]) {
      moon(inNakshatra(n));
      EXPECT_EQ(chart->NadiNo().toInt(), nadi) << n;
    }
  }
}

TEST_F(MarriageMatching, YoniPairs) {
  // Fourteen yonis across 27 nakshatras: yoni 13 has only nakshatra 21, and each of the others has
  // two. The value must hold a double, not an integer.
  const std::vector<int> byYoni[14] = {
      {1, 24},  {2, 27},  {3, 8},   {4, 5},   {6, 19}, {7, 9},   {10, 11},
      {12, 26}, {13, 15}, {14, 16}, {17, 18}, {20, 22}, {21},    {23, 25}};
  for (int yoni = 1; yoni <= 14; ++yoni) {
    for (int n : byYoni[yoni - 1]) {
      moon(inNakshatra(n));
      const QVariant v = chart->YoniNo();
      EXPECT_EQ(v.typeId(), QMetaType::Double) << n;
      EXPECT_EQ(v.toDouble(), yoni) << n;
    }
  }
  // The name is read by the nakshatra, not by the yoni number.
  moon(inNakshatra(21));
  // Nakshatra 21 has yoni 13 and nakshatra 20 has yoni 12.
  EXPECT_EQ(chart->YoniName().toString(), "Mongoose");
  moon(inNakshatra(20));
  EXPECT_EQ(chart->YoniName().toString(), "Monkey");
}

// The yoni number and the yoni name are two tables of one classification:
// two nakshatras share a number exactly when they share an animal.
TEST_F(MarriageMatching, YoniNumbersAgreeWithTheYoniNames) {
  // Sized 28 so that each nakshatra's number indexes it directly; slot 0 stays unused.
  QVariant number[28];
  QString name[28];
  for (int n = 1; n <= 27; ++n) {
    moon(inNakshatra(n));
    number[n] = chart->YoniNo();
    name[n] = chart->YoniName().toString();
    ASSERT_FALSE(name[n].isEmpty()) << n;
  }
  for (int a = 1; a <= 27; ++a) {
    for (int b = a + 1; b <= 27; ++b)
      EXPECT_EQ(number[a].toDouble() == number[b].toDouble(),
                name[a] == name[b])
          << a << " " << name[a].toStdString() << ", " << b << " "
          << name[b].toStdString();
  }
}

// The padas of 10/3° run Adi, Madhya, Antya, Antya, Madhya, Adi, Adi, Madhya, Antya, Antya,
// Madhya, Adi over each 40°, which is three nakshatras, and then start again. For example, 23.34°
// is the eighth pada, Madhya, and 40° and 80° each open a new group with Adi. The paired cases sit
// about 0.01° on either side of an edge.
TEST_F(MarriageMatching, NadiPadaAcrossGroupsOfThreeNakshatras) {
  struct Case {
    double moon;
    const char *name;
  } cases[] = {
      {0, "Adi"},        {3.34, "Madhya"},  {3.33, "Adi"},      {6.7, "Antya"},
      {10.0, "Antya"},   {13.34, "Madhya"}, {16.67, "Adi"},     {20.0, "Adi"},
      {23.34, "Madhya"}, {39.99, "Adi"},    {40, "Adi"},        {80, "Adi"},
      {83.34, "Madhya"}, {359.99, "Adi"},   {356.66, "Madhya"}, {356.67, "Adi"},
  };
  for (const Case &c : cases) {
    moon(c.moon);
    EXPECT_EQ(chart->NadiPada().toString(), c.name) << c.moon;
  }
}

TEST_F(MarriageMatching, RajjuTypeAndNameAgree) {
  // Pairs of a type code followed by its name. Every nakshatra's code and name must be one of
  // these five pairs.
  const QString bodyPart[] = {"F", "Pada (Feet)",   "W", "Kati (Waist)",
                              "B", "Nabhi (Navel)", "T", "Kantha (Neck)",
                              "H", "Shira (Head)"};
  for (int n = 1; n <= 27; ++n) {
    moon(inNakshatra(n));
    const QString type = chart->RajjuType().toString();
    const QString name = chart->Rajju().toString();
    bool found = false;
    for (int i = 0; i < 10; i += 2)
      found = found || (type == bodyPart[i] && name == bodyPart[i + 1]);
    EXPECT_TRUE(found) << n << " " << type.toStdString() << " "
                       << name.toStdString();
  }
  for (int n :
       {1, 9, 10, 18, 19,
        27}) { // the feet: Ashwini, Ashlesha, Magha, Jyeshtha, Mula, Revati
    moon(inNakshatra(n));
    EXPECT_EQ(chart->RajjuType().toString(), "F") << n;
  }
  for (int n : {5, 14, 23}) { // the head: Mrigashira, Chitra, Dhanishtha
    moon(inNakshatra(n));
    EXPECT_EQ(chart->RajjuType().toString(), "H") << n;
  }
}

TEST_F(MarriageMatching, TatwaAndVihagaAtTheirEdges) {
  // Each nakshatra listed sits just before or after a change of tatwa or vihaga: from 5 to 6,
  // Earth becomes Water and Peacock becomes Vulture; from 22 to 23, Air becomes Ether and Owl
  // becomes Crow.
  struct Case {
    int n;
    const char *tatwa, *vihaga;
  } cases[] = {{5, "Earth", "Peacock"},  {6, "Water", "Vulture"},
               {11, "Water", "Vulture"}, {12, "Fire", "Owl"},
               {18, "Air", "Crow"},      {22, "Air", "Owl"},
               {23, "Ether", "Crow"},    {26, "Ether", "Peacock"},
               {27, "Ether", "Peacock"}};
  for (const Case &c : cases) {
    moon(inNakshatra(c.n));
    EXPECT_EQ(chart->Tatwa().toString(), c.tatwa) << c.n;
    EXPECT_EQ(chart->Vihag().toString(), c.vihaga) << c.n;
  }
}

// Slot 0 holds the lagna, as NameTables::PlanetNameEng(0) shows. Houses are counted by whole signs
// from the lagna's sign and wrap past Pisces: with the lagna at 345° (Pisces) and the Moon at 5°
// (Aries), the Moon is in house 2, Silver. The cases give Gold for houses 1, 6 and 11, Silver for
// 2, 5 and 9, Copper for 7 and 10, and Iron for 4 and 12.
TEST_F(MarriageMatching, PayaByTheMoonsHouseFromTheLagna) {
  struct Case {
    double lagna, moon;
    const char *name;
  } cases[] = {
      {10, 20, "Gold"},    {10, 40, "Silver"},  {10, 340, "Iron"},
      {10, 190, "Copper"}, {10, 160, "Gold"},   {10, 310, "Gold"},
      {10, 250, "Silver"}, {10, 280, "Copper"}, {345, 5, "Silver"},
      {345, 335, "Gold"},  {345, 320, "Iron"},  {345, 65, "Iron"},
      {345, 95, "Silver"}, {200, 20, "Copper"},
  };
  for (const Case &c : cases) {
    chart->setLysPlnt(0, c.lagna);
    moon(c.moon);
    EXPECT_EQ(chart->Paya().toString(), c.name) << c.lagna << " " << c.moon;
  }
}

// The attributes of a calculated chart are those of the library's own
// sidereal Moon.
TEST_F(MarriageMatching, CalculatedChartUsesTheLibraryMoon) {
  // Midnight of 15 August 1947 at UT+5.5 is 18:30 UT on the 14th, the moment passed to jdEt below.
  auto c = makeChart({15, 8, 1947, 0, 0, 5.5});
  c->setTextDB(chart->GetTxtDB(), DatabasePtr());
  c->Calculate();
  double moon = 0;
  {
    ScopedSidMode lahiri(SE_SIDM_LAHIRI);
    moon = libraryLongitude(jdEt(1947, 8, 14, 18.5), SE_MOON,
                            SEFLG_SIDEREAL | SEFLG_SWIEPH);
  }
  const int n = int(moon / kSpan) + 1;
  // Keeps the Moon at least 0.1° inside its nakshatra, so that a small difference in longitude
  // cannot change n.
  ASSERT_GT(moon - (n - 1) * kSpan, 0.1); // not at a nakshatra's edge
  ASSERT_GT(n * kSpan - moon, 0.1);
  qint16 arg = 0;
  // With an argument of 0, Gana writes the chart's own Moon nakshatra into it.
  c->Gana(arg);
  EXPECT_EQ(arg, n);
  EXPECT_EQ(c->YoniName(),
            TextLookup::GetTextBetween(c->GetTxtDB(), "CNVT", n, "Yoni"));
}

} // namespace
