#include "muhurtha/ElementEval.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A moment given as a table of values.
class FakeFacts : public MomentFacts {
public:
    int tithi = 1, nakshatra = 1, karana = 1, weekday = 1, hour = 10, month = 1, ayan = 1;
    double time = 10.0;
    std::optional<double> sinceSunrise = 4.0; // none: no sunrise that day
    std::map<int, int> signs{{0, 1}, {1, 1}, {7, 1}};
    std::map<int, NatalMoon> natal;
    std::map<int, double> longi; // a longitude set here overrides the sign's middle

    int Tithi() override { return tithi; }
    int Nakshatra() override { return nakshatra; }
    int NakOf(int body) override { return body == 7 ? nakshatra : 1; }
    int KaranNumber() override { return karana; }
    int PlanetSign(int body) override { return signs[body]; }
    int PlanetRashiNum(int body) override { return signs[body]; }
    double PlanetLongi(int body) override
    {
        const auto it = longi.find(body);
        return it != longi.end() ? it->second : (signs[body] - 1) * 30 + 15;
    }
    int VikramiMonth() override { return month; }
    int GetSunAyan() override { return ayan; }
    int FindPlanetDirection(int) override { return 1; }
    bool Combust(int) override { return false; }
    int WeekDayOfBirth() override { return weekday; }
    int Hour() override { return hour; }
    double GetBirthDecimalTime() override { return time; }
    std::optional<double> HoursSinceSunrise() override { return sinceSunrise; }
    std::optional<NatalMoon> Natal(NatalChart who) override
    {
        auto it = natal.find(int(who));
        if (it == natal.end())
            return std::nullopt;
        return it->second;
    }
};

std::optional<bool> present(const char *item, FakeFacts &f, bool marriage = false)
{
    return ElementPresent(ParseElementItem(QString::fromLatin1(item)), f, marriage);
}

TEST(ElementItemTest, SplitsCodeAndArgument)
{
    struct Case {
        const char *item, *code, *argument;
    };
    const Case cases[] = {
        {"T:5", "T", "5"},       {"riktabad", "RIKTABAD", ""}, {"t:05", "T", "05"},
        {"T:5:6", "T", ""},      {"N:", "N", ""},              {"", "", ""},
        {" D:1", " D", "1"},     {"Mn:4 ", "MN", "4 "},
    };
    for (const Case &c : cases) {
        const ElementItem e = ParseElementItem(QString::fromLatin1(c.item));
        EXPECT_EQ(e.code, QString::fromLatin1(c.code)) << c.item;
        EXPECT_EQ(e.argument, QString::fromLatin1(c.argument)) << c.item;
    }
}

TEST(ElementItemTest, FructEntryWritesTheSignOfTheScore)
{
    EXPECT_EQ(FructEntry(QStringLiteral("T"), 10) + FructEntry(QStringLiteral("RIKTABAD"), -5),
              QStringLiteral("T-10:RIKTABAD--5:"));
    EXPECT_EQ(FructEntry(QStringLiteral("SD"), 0), QStringLiteral("SD-0:"));
}

TEST(ElementDispatchTest, ValueCodesCompareTheDecimalText)
{
    FakeFacts f;
    f.tithi = 5;
    f.nakshatra = 14;
    f.weekday = 1;
    f.signs[0] = 11;
    f.month = 4;
    struct Case {
        const char *item;
        bool expected;
    };
    const Case cases[] = {
        {"T:5", true},   {"T:05", false}, {"T:5 ", false}, {"T:20", false}, {"KP:5", true}, {"SP:5", true},
        {"N:14", true},  {"N:4", false},  {"D:1", true},   {"D2:1", true},   {"D:7", false},
        {"L:11", true},  {"L2:11", true}, {"L:1", false},  {"M:4", true},    {"MN:4", true}, {"M:3", false},
        {"T:5:5", false}, // two colons: no argument
    };
    for (const Case &c : cases)
        EXPECT_EQ(present(c.item, f), std::optional<bool>(c.expected)) << c.item;
    f.tithi = 20;
    EXPECT_EQ(present("T:5", f), std::optional<bool>(false));
}

TEST(ElementDispatchTest, UnknownCodesAreReportedAsUnknown)
{
    FakeFacts f;
    EXPECT_FALSE(present("X", f).has_value());
    EXPECT_FALSE(present(" T:5", f).has_value()); // items are not trimmed
    EXPECT_TRUE(present("riktabad", f).has_value());
}

TEST(ElementDispatchTest, EveryCodeOfTheCatalogueIsKnown)
{
    FakeFacts f;
    EXPECT_EQ(ElementCodes().size(), 47);
    for (const QString &code : ElementCodes())
        EXPECT_TRUE(ElementPresent(ElementItem{code, QStringLiteral("1")}, f, false).has_value()) << code.toStdString();
}

TEST(ElementDispatchTest, PanchangaCodesFollowTheirChecks)
{
    FakeFacts f;
    f.tithi = 9; // rikta
    EXPECT_EQ(present("RIKTABAD", f), std::optional<bool>(true));
    f.tithi = 10;
    EXPECT_EQ(present("RIKTABAD", f), std::optional<bool>(false));
    f.nakshatra = 24;
    EXPECT_EQ(present("PH", f), std::optional<bool>(true));
    // Bhadra: karana 7 on tithi 4 in the first half of the day; 12:59 still is.
    f.karana = 7;
    f.tithi = 4;
    f.hour = 12;
    EXPECT_EQ(present("BHADRA", f), std::optional<bool>(true));
    EXPECT_EQ(present("BHADRABAD", f), std::optional<bool>(true));
    f.hour = 13;
    EXPECT_EQ(present("BHADRA", f), std::optional<bool>(false));
    // Monday and Saturday carry disha shula for direction 1.
    f.weekday = 2;
    EXPECT_EQ(present("DISHASHULA", f), std::optional<bool>(true));
    f.weekday = 3;
    EXPECT_EQ(present("DISHASHULA", f), std::optional<bool>(false));
    // Rahu kaal on a Sunday: 16.5 inside, 18 outside.
    f.weekday = 1;
    f.time = 16.5;
    EXPECT_EQ(present("RAHUKAAL", f), std::optional<bool>(true));
    f.time = 18;
    EXPECT_EQ(present("RAHUKAAL", f), std::optional<bool>(false));
    // The partner placeholders never hold.
    for (const char *code : {"BOYSURYA", "GIRLGURU", "BOYMOON", "GIRLMOON", "VEDHANAK", "EKARGALADOSHA"})
        EXPECT_EQ(present(code, f, true), std::optional<bool>(false)) << code;
}

// The weekday's poison window is counted from the sunrise that opened the
// moment's day; without a sunrise there is no window, whatever the clock.
TEST(ElementDispatchTest, VishDayIsCountedFromTheDaysSunrise)
{
    struct Case {
        int weekday;
        std::optional<double> sinceSunrise;
        bool expected;
    };
    const Case cases[] = {
        {2, 0.8, true},            // Monday: 2 ghatis (48 minutes) after sunrise
        {2, 0.8 + 1.6, true},      // ... lasting 4 ghatis, both ends included
        {2, 0.79, false},
        {2, 2.41, false},
        {7, 10.5, true},           // Saturday: 25 ghatis, 10 hours after sunrise
        {7, 10.5 - 24, false},     // the same clock time before the day's sunrise
        {7, std::nullopt, false},  // no sunrise: left out
        {2, std::nullopt, false},
    };
    for (const Case &c : cases) {
        FakeFacts f;
        f.weekday = c.weekday;
        f.sinceSunrise = c.sinceSunrise;
        f.time = 12; // the clock plays no part
        EXPECT_EQ(present("VISHDAY", f), std::optional<bool>(c.expected))
            << c.weekday << " " << c.sinceSunrise.value_or(-99);
    }
}

TEST(ElementDispatchTest, VishTithiNeedsNoSunrise)
{
    // Tithi 1's window opens 15 ghatis into the tithi and lasts 4; a tithi
    // is 12 degrees of the Moon's lead, 60 ghatis.
    struct Case {
        double moonLead;
        bool expected;
    };
    const Case cases[] = {{3.2, true}, {3.05, true}, {3.75, true}, {2.9, false}, {3.9, false}};
    for (const Case &c : cases) {
        for (const std::optional<double> since : {std::optional<double>(3.0), std::optional<double>()}) {
            FakeFacts f;
            f.tithi = 1;
            f.longi = {{1, 100.0}, {7, 100.0 + c.moonLead}};
            f.sinceSunrise = since;
            EXPECT_EQ(present("VISHTITHI", f), std::optional<bool>(c.expected)) << c.moonLead;
        }
    }
}

// Vishnu's sleep runs from the 11th tithi of lunar Ashadha to the 11th of
// lunar Kartika. The Sun's sign alone misplaces its ends: the dark half of
// Ashwin after the Sun has entered Libra still belongs to it, and the dark
// half of Jyeshtha after the Sun has entered Gemini does not yet.
TEST(ElementDispatchTest, HariShayanCountsTheTithisOfTheLunarMonth)
{
    const struct {
        const char *what;
        double sun;
        int tithi;
        int sunMonth; // the month by the Sun's sign alone
        bool sleeping;
    } cases[] = {
        {"Ashwin's dark half, Sun just in Libra", 182, 28, 7, true},
        {"Kartika's 11th tithi", 196, 11, 7, true},
        {"Kartika's 12th tithi", 197, 12, 7, false},
        {"Jyeshtha's dark half, Sun just in Gemini", 65, 24, 3, false},
        {"Ashadha's 11th tithi", 80, 11, 3, true},
        {"Ashadha's 10th tithi", 79, 10, 3, false},
        {"Bhadrapada", 140, 5, 5, true},
    };
    for (const auto &c : cases) {
        FakeFacts f;
        f.tithi = c.tithi;
        f.month = c.sunMonth;
        f.longi[1] = c.sun;
        f.longi[7] = c.sun + (c.tithi - 0.5) * 12; // the middle of the tithi
        EXPECT_EQ(present("HARISHAYAN", f), std::optional<bool>(c.sleeping)) << c.what;
    }
}

TEST(ElementDispatchTest, TaraForACoupleHoldsWhenGoodForEither)
{
    FakeFacts f;
    f.nakshatra = 6;
    const NatalMoon good{1, 5}; // 5 -> 6: tara 2, good
    const NatalMoon bad{1, 6};  // 6 -> 6: tara 1, bad
    f.natal = {{int(NatalChart::Boy), bad}, {int(NatalChart::Girl), good}};
    EXPECT_EQ(present("TG", f, true), std::optional<bool>(true));
    f.natal = {{int(NatalChart::Boy), bad}, {int(NatalChart::Girl), bad}};
    EXPECT_EQ(present("TG", f, true), std::optional<bool>(false));
    // A partner without a chart adds nothing; the other still counts.
    f.natal = {{int(NatalChart::Girl), good}};
    EXPECT_EQ(present("TG", f, true), std::optional<bool>(true));
    f.natal = {};
    EXPECT_EQ(present("TG", f, true), std::optional<bool>(false));
    // A single person's search reads only the person's chart.
    f.natal = {{int(NatalChart::Boy), good}};
    EXPECT_EQ(present("TG", f, false), std::optional<bool>(false));
    f.natal = {{int(NatalChart::Person), good}};
    EXPECT_EQ(present("TG", f, false), std::optional<bool>(true));
}

TEST(ElementDispatchTest, ChandraBalaIsPresentWhenTheMoonIsNotBadlyPlaced)
{
    FakeFacts f;
    f.signs[7] = 6; // the 6th from sign 1
    f.natal = {{int(NatalChart::Person), NatalMoon{1, 1}}};
    EXPECT_EQ(present("M12", f), std::optional<bool>(false));
    f.signs[7] = 5;
    EXPECT_EQ(present("M12", f), std::optional<bool>(true));
    // Missing person chart: nothing to count from, so not present.
    f.natal = {};
    EXPECT_EQ(present("M12", f), std::optional<bool>(false));
    // A couple: present when not bad for at least one of them.
    f.signs[7] = 8; // 8th from 1, 7th from 2
    f.natal = {{int(NatalChart::Boy), NatalMoon{1, 1}}, {int(NatalChart::Girl), NatalMoon{2, 1}}};
    EXPECT_EQ(present("M12", f, true), std::optional<bool>(true));
    f.natal = {{int(NatalChart::Boy), NatalMoon{1, 1}}};
    EXPECT_EQ(present("M12", f, true), std::optional<bool>(false));
}

} // namespace
