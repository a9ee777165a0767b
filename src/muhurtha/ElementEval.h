#pragma once
// The element items of a muhurtha's list and the dispatcher that decides,
// code by code, whether an element is present at a moment. The values it
// tests come through MomentFacts, so the dispatcher runs the same on the
// engine's working chart and on a table of values in a test.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One item of an element list: "RIKTABAD" or "T:5".
struct ElementItem {
    QString code;     // upper case; empty for an empty item
    QString argument; // the text after the only ":", else empty
    // The argument as the number whose decimal text it is ("5", not "05"
    // nor " 5"): a value matches it exactly when its text equals the argument.
    bool numeric = false;
    int number = 0;
};

ElementItem ParseElementItem(const QString &item);

// Equal character for character, with case.
bool IsMatch(const QString &a, const QString &b);

// One FructElems entry: code, "-", score and ":" (T-10:, RIKTABAD--5:).
QString FructEntry(const QString &code, int score);

// Every code the dispatcher knows, in the order it tests them.
const QStringList &ElementCodes();

// Whose natal chart a code reads.
enum class NatalChart { Person, Boy, Girl };

// The Moon of a natal chart.
struct NatalMoon {
    int sign = 0;      // PlanetRashiNum of the Moon
    int nakshatra = 0; // Nakshatra
};

// What the element codes read of a moment. Bodies are numbered as
// PlanetIndex (0 the lagna, 1 Sun ... 9 Ketu).
class MomentFacts {
public:
    virtual ~MomentFacts() = default;
    virtual int Tithi() = 0;      // 1..30, rounded to a whole number
    virtual int Nakshatra() = 0;  // the Moon's, 1..27
    virtual int NakOf(int body) = 0;
    virtual int KaranNumber() = 0;
    virtual int PlanetSign(int body) = 0;
    virtual int PlanetRashiNum(int body) = 0;
    virtual double PlanetLongi(int body) = 0;
    virtual int VikramiMonth() = 0; // of the Sun's longitude on the moment's date
    // The moment lies in an intercalary (adhika) lunar month: new moon to
    // new moon without the Sun entering a sign.
    virtual bool IntercalaryMonth() = 0;
    // The lunar month that holds the moment, between the true new moons on
    // either side of it, numbered 1..12 as the Vikrami months by the Sun's
    // sign at the new moon that opens it.
    virtual int LunarMonth() = 0;
    virtual int GetSunAyan() = 0;
    virtual int FindPlanetDirection(int body) = 0;
    virtual bool Combust(int body) = 0;
    // The weekday of the day that runs from sunrise to sunrise, 1 Sunday ..
    // 7 Saturday; the civil one where there is no sunrise to count from.
    virtual int WeekDayOfBirth() = 0;
    virtual int Hour() = 0;
    virtual double GetBirthDecimalTime() = 0;
    // Hours from the sunrise that opened the moment's day; none where no
    // sunrise was found (polar day or night).
    virtual std::optional<double> HoursSinceSunrise() = 0;
    // Hours from that sunrise to the same day's sunset; none where either
    // was not found.
    virtual std::optional<double> DaytimeHours() = 0;
    // The natal Moon of a person's chart; none when the caller handed over
    // no chart for that person.
    virtual std::optional<NatalMoon> Natal(NatalChart who) = 0;
};

// The presence test of one code; `marriage` selects the boy's and girl's
// charts for the natal codes.
using ElementTest = std::function<bool(const ElementItem &, MomentFacts &, bool)>;

// The test of an upper-case code, looked up once and run at every moment;
// null when the code is unknown. It lives as long as the program.
const ElementTest *FindElementTest(const QString &code);

// Whether the element is present; none when the code is unknown.
// `marriage` selects the boy's and girl's charts for the natal codes.
std::optional<bool> ElementPresent(const ElementItem &item, MomentFacts &facts, bool marriage);
