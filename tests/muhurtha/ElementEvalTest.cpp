#include "muhurtha/ElementEval.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A moment given as a table of values.
class FakeFacts : public MomentFacts {
public:
    int tithi = 1, nakshatra = 1, karana = 1, weekday = 1, hour = 10, month = 1, ayan = 1, lunarMonth = 1;
    double time = 10.0;
    std::optional<double> sinceSunrise = 4.0; // none: no sunrise that day
    std::optional<double> daytime = 12.0;     // none: no sunset that day
    bool intercalary = false;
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
    bool IntercalaryMonth() override { return intercalary; }
    int LunarMonth() override { return lunarMonth; }
    int GetSunAyan() override { return ayan; }
    int FindPlanetDirection(int) override { return 1; }
    bool Combust(int) override { return false; }
    int WeekDayOfBirth() override { return weekday; }
    int Hour() override { return hour; }
    double GetBirthDecimalTime() override { return time; }
    std::optional<double> HoursSinceSunrise() override { return sinceSunrise; }
    std::optional<double> DaytimeHours() override { return daytime; }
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
    // Monday and Saturday carry disha shula for direction 1.
    f.weekday = 2;
    EXPECT_EQ(present("DISHASHULA", f), std::optional<bool>(true));
    f.weekday = 3;
    EXPECT_EQ(present("DISHASHULA", f), std::optional<bool>(false));
    // The partner placeholders never hold.
    for (const char *code : {"BOYSURYA", "GIRLGURU", "BOYMOON", "GIRLMOON", "VEDHANAK", "EKARGALADOSHA"})
        EXPECT_EQ(present(code, f, true), std::optional<bool>(false)) << code;
}

// Bhadra is the vishti karana itself: the tithi it falls in and the clock's
// half of the day change nothing.
TEST(ElementDispatchTest, BhadraIsExactlyTheVishtiKarana)
{
    struct Case {
        int karana, tithi, hour;
        bool expected;
    };
    const Case cases[] = {
        {7, 4, 10, true},   {7, 4, 15, true},   {7, 8, 2, true},    {7, 8, 20, true},   {7, 11, 23, true},
        {7, 15, 0, true},   {7, 18, 9, true},   {7, 22, 14, true},  {7, 25, 11, true},  {7, 29, 13, true},
        {6, 4, 10, false},  {1, 8, 10, false},  {8, 29, 13, false}, {11, 30, 22, false}, {0, 4, 10, false},
    };
    for (const Case &c : cases) {
        FakeFacts f;
        f.karana = c.karana;
        f.tithi = c.tithi;
        f.hour = c.hour;
        f.time = c.hour;
        for (const char *code : {"BHADRA", "BHADRABAD"})
            EXPECT_EQ(present(code, f), std::optional<bool>(c.expected))
                << code << " karana " << c.karana << " tithi " << c.tithi << " hour " << c.hour;
    }
}

// Rahu kaal is the weekday's eighth of the daytime from its own sunrise,
// whatever the clock says; without a sunrise or a sunset there is none.
TEST(ElementDispatchTest, RahuKaalIsTheWeekdaysEighthOfTheDaytime)
{
    struct Case {
        int weekday;
        std::optional<double> sinceSunrise, daytime;
        bool expected;
    };
    const Case cases[] = {
        // A 12-hour day: eighths of 1.5 hours.
        {1, 10.5, 12.0, true},   {1, 10.49, 12.0, false}, {1, 11.99, 12.0, true},  {1, 12.0, 12.0, false},
        {2, 1.5, 12.0, true},    {2, 3.0, 12.0, false},   {3, 9.0, 12.0, true},    {3, 10.5, 12.0, false},
        {4, 6.0, 12.0, true},    {4, 5.99, 12.0, false},  {4, 7.49, 12.0, true},   {4, 7.5, 12.0, false},
        {5, 7.5, 12.0, true},    {6, 4.5, 12.0, true},    {6, 6.0, 12.0, false},   {7, 3.0, 12.0, true},
        {7, 4.5, 12.0, false},
        // A long summer day and a short winter day move the eighth.
        {4, 7.0, 13.6, true},    {4, 6.7, 13.6, false},   {4, 8.52, 13.6, false},  {4, 8.48, 13.6, true},
        {4, 5.22, 10.4, true},   {4, 5.18, 10.4, false},  {4, 6.48, 10.4, true},   {4, 6.52, 10.4, false},
        // Before the day's sunrise (hours below 0) and after its sunset.
        {1, -0.5, 12.0, false},  {1, 13.0, 12.0, false},
        // No sunrise or no sunset: nothing to divide.
        {4, std::nullopt, 12.0, false}, {4, 6.5, std::nullopt, false},
        {0, 6.5, 12.0, false},   {8, 6.5, 12.0, false},
    };
    for (const Case &c : cases) {
        FakeFacts f;
        f.weekday = c.weekday;
        f.sinceSunrise = c.sinceSunrise;
        f.daytime = c.daytime;
        f.time = 13; // the clock is not read
        EXPECT_EQ(present("RAHUKAAL", f), std::optional<bool>(c.expected))
            << "weekday " << c.weekday << " since " << c.sinceSunrise.value_or(-99) << " day "
            << c.daytime.value_or(-99);
    }
}

// The intercalary month closes what khar maas closes.
TEST(ElementDispatchTest, KharMaasHoldsInSagittariusPiscesAndInTheIntercalaryMonth)
{
    struct Case {
        int sunSign;
        bool intercalary, expected;
    };
    const Case cases[] = {{9, false, true}, {12, false, true}, {2, true, true},
                          {9, true, true},  {2, false, false}, {8, false, false}};
    for (const Case &c : cases) {
        FakeFacts f;
        f.signs[1] = c.sunSign;
        f.intercalary = c.intercalary;
        EXPECT_EQ(present("KHARMAAS", f), std::optional<bool>(c.expected)) << c.sunSign << " " << c.intercalary;
    }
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
// lunar Kartika, in the lunar month between the true new moons, whatever the
// Sun's sign: the dark half of Ashwin after the Sun has entered Libra still
// belongs to it, and the dark half of Jyeshtha after the Sun has entered
// Gemini does not yet. An intercalary month precedes the month whose number
// it bears.
TEST(ElementDispatchTest, HariShayanCountsTheTithisOfTheLunarMonth)
{
    const struct {
        const char *what;
        int sunSign, tithi, lunarMonth;
        bool intercalary, sleeping;
    } cases[] = {
        {"Ashwin's dark half, Sun just in Libra", 7, 28, 6, false, true},
        {"Kartika's 11th tithi", 7, 11, 7, false, true},
        {"Kartika's 12th tithi", 7, 12, 7, false, false},
        {"Jyeshtha's dark half, Sun just in Gemini", 3, 24, 2, false, false},
        {"Ashadha's 11th tithi", 3, 11, 3, false, true},
        {"Ashadha's 10th tithi", 3, 10, 3, false, false},
        {"Bhadrapada", 5, 5, 5, false, true},
        {"intercalary Ashadha's dark half", 3, 25, 3, true, false},
        {"intercalary Shravana's bright half", 4, 3, 4, true, true},
        {"intercalary Kartika's dark half", 7, 25, 7, true, true},
        {"no lunar month known", 5, 5, 0, false, false},
    };
    for (const auto &c : cases) {
        FakeFacts f;
        f.tithi = c.tithi;
        f.signs[1] = c.sunSign;
        f.month = c.sunSign; // the month by the Sun's sign alone plays no part
        f.lunarMonth = c.lunarMonth;
        f.intercalary = c.intercalary;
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
}

// A couple's Chandra bala holds only when the Moon is 6th, 8th or 12th from
// neither partner's natal Moon.
TEST(ElementDispatchTest, ChandraBalaOfACoupleNeedsBothPartners)
{
    struct Case {
        int moonNow;
        std::optional<int> boy, girl;
        bool expected;
    };
    const Case cases[] = {
        {2, 7, 3, false},  // 8th from the boy's Libra, 12th from the girl's Gemini
        {2, 7, 1, false},  // 8th from the boy only
        {2, 1, 7, false},  // 8th from the girl only
        {6, 1, 11, false}, // 6th from the boy only
        {12, 5, 1, false}, // 12th from the girl only
        {5, 1, 2, true},   // 5th and 4th
        {2, 2, 1, true},   // 1st and 2nd
        {2, 7, std::nullopt, false}, // a partner without a chart
        {5, std::nullopt, 2, false},
    };
    for (const Case &c : cases) {
        FakeFacts f;
        f.signs[7] = c.moonNow;
        if (c.boy)
            f.natal[int(NatalChart::Boy)] = NatalMoon{*c.boy, 1};
        if (c.girl)
            f.natal[int(NatalChart::Girl)] = NatalMoon{*c.girl, 1};
        EXPECT_EQ(present("M12", f, true), std::optional<bool>(c.expected))
            << "Moon " << c.moonNow << " boy " << c.boy.value_or(0) << " girl " << c.girl.value_or(0);
    }
    // The same Moon, 8th from one partner only, still holds for a single
    // person whose Moon it is not 8th from.
    FakeFacts single;
    single.signs[7] = 2;
    single.natal = {{int(NatalChart::Person), NatalMoon{1, 1}}, {int(NatalChart::Boy), NatalMoon{7, 1}}};
    EXPECT_EQ(present("M12", single, false), std::optional<bool>(true));
}

} // namespace
