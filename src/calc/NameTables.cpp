/*
 * Holds the fixed English name tables and the rules that turn a number, longitude, tithi or date
 * into the head it is looked up by. pick guards every table lookup and returns an empty text
 * outside the table. The head rules share hasFraction to tell a longitude or fractional value from
 * a number already given whole.
 */
#include "calc/NameTables.h"

#include "calc/LunarRules.h"
#include "platform/Numbers.h"
#include "records/Common.h"

#include <array>
#include <cmath>

namespace NameTables {
namespace {

// index minus first gives the slot, so a table starting at 1 returns an empty text for both 0 and
// 13.
template <size_t N>
QString pick(const std::array<const char *, N> &table, int index, int first)
{
    const int i = index - first;
    if (i < 0 || i >= int(N))
        return {};
    return QString::fromLatin1(table[size_t(i)]);
}

const std::array<const char *, 13> kAbbrev = {"Asc", "Sun", "Mer", "Ven", "Mar", "Jup", "Sat",
                                              "Moon", "Rah", "Ket", "Ura", "Nep", "Plu"};
const std::array<const char *, 13> kFull = {"Asccendant", "Sun", "Mercury", "Venus", "Mars",
                                            "Jupiter", "Saturn", "Moon", "Rahu", "Ketu",
                                            "Uranus", "Neptune", "Pluto"};
const std::array<const char *, 12> kSignSmall = {"Ari", "Tau", "Gem", "Can", "Leo", "Vir",
                                                 "Lib", "Sco", "Sag", "Cap", "Aqu", "Pis"};
const std::array<const char *, 12> kRoman = {"I", "II", "III", "IV", "V", "VI",
                                             "VII", "VIII", "IX", "X", "XI", "XII"};
const std::array<const char *, 12> kMonths = {"January", "February", "March", "April",
                                              "May", "June", "July", "August",
                                              "September", "October", "November", "December"};
const std::array<const char *, 12> kSunSign = {"ARIES", "Taurus", "Gemini", "Cancer",
                                               "Leo", "Virgo", "Libra", "Scorpio",
                                               "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

// Sun sign clauses in the order they are tried: month, bound, "from" (day at
// least the bound) or "to" (day at most), and the sign they give.
struct Clause {
    int month;
    int day;
    bool from;
    int sign;
};
// Tried in order, and the first match wins: 21 April fails {4, 20, to} and meets {4, 21, from},
// giving 2. The day is not range-checked, and a month outside 1 to 12 matches no clause.
const Clause kSunClauses[] = {
    {3, 21, true, 1},  {4, 20, false, 1}, {4, 21, true, 2},   {5, 21, false, 2},
    {5, 22, true, 3},  {6, 21, false, 3}, {6, 22, true, 4},   {7, 22, false, 4},
    {7, 23, true, 5},  {8, 23, false, 5}, {8, 24, true, 6},   {9, 23, false, 6},
    {9, 24, true, 7},  {10, 23, false, 7}, {10, 24, true, 8}, {11, 22, false, 8},
    {11, 23, true, 9}, {12, 21, false, 9}, {12, 22, true, 10}, {1, 20, false, 10},
    {1, 21, true, 11}, {2, 19, false, 11}, {2, 20, true, 12},  {3, 20, false, 12},
};

// Throws ConversionError naming the whole text when the character at i is not a digit; i must lie
// inside the text.
int digitAt(const QString &text, int i)
{
    const QChar c = text.at(i);
    if (!c.isDigit())
        throw ConversionError{QStringLiteral("Type mismatch: ") + text};
    return c.digitValue();
}

} // namespace

QString PlanetNameEng(int p) { return pick(kAbbrev, p, 0); }
QString PlanetNameFullEng(int p) { return pick(kFull, p, 0); }
QString PlanetRashiNameEngSmall(int n) { return pick(kSignSmall, n, 1); }
QString GetRomanNumeral(int n) { return pick(kRoman, n, 1); }
QString monthHead(int m) { return pick(kMonths, m, 1); }
QString sunSignHead(int sign) { return pick(kSunSign, sign, 1); }

bool hasFraction(double x) { return std::floor(x) < x; }

int signOfValue(double x)
{
    // A whole x is taken as a sign number already and returned unchanged, with no range check;
    // 45.5 gives floor(1.5) + 1 = 2.
    return hasFraction(x) ? int(std::floor(x / 30)) + 1 : int(x);
}

int nakshatraOfValue(double x)
{
    return hasFraction(x) ? LunarRules::nakshatraOf(x) : int(x);
}

double raisedToWhole(double x) { return hasFraction(x) ? std::floor(x) + 1 : x; }

int nakLordHead(int n)
{
    // Only the first and last digits are added, so 123 becomes 1 + 3 = 4; an n below 10, negatives
    // included, returns unchanged.
    while (n >= 10) {
        const QString t = QString::number(n);
        n = t.front().digitValue() + t.back().digitValue();
    }
    return n;
}

double nakLordHeadOfValue(double x)
{
    QString t = Num::plain(x);
    // Loops until the text is a single character; a first or last character that is not a digit
    // raises ConversionError through digitAt.
    while (t.size() != 1) {
        x = digitAt(t, 0) + digitAt(t, int(t.size()) - 1);
        t = Num::plain(x);
    }
    return x;
}

QVariant tithiHead(const QVariant &t)
{
    bool ok = false;
    const double v = Num::variantToDouble(t, &ok);
    // Only a value that converts and has a fraction changes: 7.2 becomes 8, while 7, 7.0 and text
    // that does not convert come back as given.
    if (ok && hasFraction(v))
        return qlonglong(std::floor(v)) + 1;
    return t;
}

int karanaForName(double elongation)
{
    const double d = Expunger360(elongation);
    // Closed at 6, unlike karanaOfElongation: exactly 6 degrees is 11 here, where that function
    // gives 1.
    if (d <= 6)
        return 11;
    return LunarRules::karanaOfElongation(d);
}

int sunSignOfDate(int day, int month)
{
    for (const Clause &c : kSunClauses) {
        if (c.month == month && (c.from ? day >= c.day : day <= c.day))
            return c.sign;
    }
    return 0;
}

} // namespace NameTables
