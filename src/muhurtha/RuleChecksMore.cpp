/*
 * Pure rule checks for muhurtha elements: membership tests on karana, nakshatra class, month and
 * direction, plus window tests on longitudes and clock times. Short integer lists go through
 * oneOf, and the nakshatra poison windows are built from a degree-minute-second table by way of
 * whole seconds. GetBhadraAbode defers to CheckBhadra, and DishaShulaTime uses the same weekday
 * and direction pairs as IsDishaShula.
 */
#include "muhurtha/RuleChecksMore.h"

#include "muhurtha/RuleChecksPanchanga.h"
#include "records/Functions.h"

#include <algorithm>
#include <initializer_list>

namespace MuhuRules {

namespace {

bool oneOf(int v, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), v) != set.end();
}

struct Dms {
    int d, m, s;
};

// Where each nakshatra's poison window starts. Mrigashira's (5) is the
// 14th ghati, as the window's recorded end 57°20' implies; its recorded
// start 56°56'40" would make a window 23'20" long, unlike every other.
constexpr Dms kVishStart[27] = {
    {11, 6, 40},  {18, 40, 0},  {33, 20, 0},  {48, 53, 20}, {56, 26, 40}, {71, 20, 0},
    {86, 40, 0},  {97, 46, 40}, {113, 46, 40}, {126, 40, 0}, {137, 46, 40}, {150, 40, 0},
    {164, 40, 0}, {177, 46, 40}, {189, 46, 40}, {203, 6, 40}, {215, 33, 20}, {229, 46, 40},
    {252, 26, 40}, {258, 40, 0}, {271, 6, 40}, {282, 13, 20}, {295, 33, 20}, {310, 40, 0},
    {323, 33, 20}, {338, 40, 0}, {353, 20, 0},
};

// This is 3200 seconds: a nakshatra spans 13°20', or 48000 seconds, so a sixtieth of it is 800
// seconds and four of those make the window.
constexpr int kVishWindowSeconds = 53 * 60 + 20;

// Degrees, minutes and seconds carried into their ranges before conversion,
// so that a window's end is the very number its written form gives.
double dmsDegrees(int seconds)
{
    return DMSToDecimal(seconds / 3600, seconds / 60 % 60, seconds % 60);
}

} // namespace

int GetKaranaClass(int karana)
{
    if (karana >= 1 && karana <= 7)
        return 1;
    if (karana >= 8 && karana <= 11)
        return 2;
    return 0;
}

bool IsVishtiKarana(int karana) { return karana == 7; }

// Classes 8..10 overlap the classes 1..7, so one nakshatra can answer true for several classes;
// nakshatra 4 is in 1, 8 and 9.
bool IsNakInClass(int nakshatra, int nakClass)
{
    switch (nakClass) {
    case 1: return oneOf(nakshatra, {4, 12, 21, 26});
    case 2: return oneOf(nakshatra, {7, 15, 22, 23, 24});
    case 3: return oneOf(nakshatra, {2, 10, 11, 20, 26});
    case 4: return oneOf(nakshatra, {3, 16});
    case 5: return oneOf(nakshatra, {1, 8, 13});
    case 6: return oneOf(nakshatra, {5, 14, 17, 27});
    case 7: return oneOf(nakshatra, {6, 9, 18, 19});
    case 8: return oneOf(nakshatra, {4, 6, 8, 12, 21, 22, 23, 24, 26});
    case 9: return oneOf(nakshatra, {3, 4, 9, 10, 16, 19, 20, 25});
    case 10: return oneOf(nakshatra, {1, 5, 7, 13, 14, 15, 17, 18, 27});
    default: return false;
    }
}

// Tithis run 1..30 across both fortnights, so the pair 12 and 27 in month 1 marks the same tithi
// of the bright half and of the dark half.
bool IsMonthVoidTithi(int tithi, int month)
{
    switch (month) {
    case 1: return oneOf(tithi, {12, 27});
    case 2: return oneOf(tithi, {13, 23, 29});
    case 3: return oneOf(tithi, {7, 21});
    case 4: return oneOf(tithi, {2, 3, 17, 18});
    case 5: return oneOf(tithi, {1, 2, 16, 17});
    case 6: return oneOf(tithi, {7, 8, 22, 23});
    case 7: return oneOf(tithi, {14, 20, 23});
    case 8: return oneOf(tithi, {7, 8, 20, 22});
    case 9: return oneOf(tithi, {4, 5, 19});
    case 10: return oneOf(tithi, {6, 20});
    case 11: return oneOf(tithi, {3, 19});
    case 12: return oneOf(tithi, {8, 9, 23, 24});
    default: return false;
    }
}

bool IsMonthVoidNak(int nakshatra, int month)
{
    switch (month) {
    case 1: return oneOf(nakshatra, {14, 15});
    case 2: return oneOf(nakshatra, {8, 21});
    case 3: return oneOf(nakshatra, {11, 23});
    case 4: return oneOf(nakshatra, {21, 22});
    case 5: return oneOf(nakshatra, {24, 27});
    case 6: return nakshatra == 25;
    case 7: return oneOf(nakshatra, {1, 10});
    case 8: return oneOf(nakshatra, {14, 16});
    case 9: return oneOf(nakshatra, {1, 6, 13});
    case 10: return oneOf(nakshatra, {19, 22});
    case 11: return oneOf(nakshatra, {2, 18});
    case 12: return oneOf(nakshatra, {1, 4});
    default: return false;
    }
}

bool IsVishNakLongi(double longitude)
{
    for (const Dms &w : kVishStart) {
        const int start = w.d * 3600 + w.m * 60 + w.s;
        const double lo = dmsDegrees(start);
        // Adding in seconds before converting keeps the end exact: Ashwini starts at 40000 s, and
        // 40000 + 3200 = 43200, which converts to exactly 12°.
        const double hi = dmsDegrees(start + kVishWindowSeconds);
        if (InRange(lo, hi, longitude))
            return true;
    }
    return false;
}

int GetBhadraAbode(int moonSign, int karana, int /*tithi*/, bool /*firstHalf*/)
{
    return GetBhadraAbode(moonSign, karana);
}

int GetBhadraAbode(int moonSign, int karana)
{
    // The karana is tested before the sign, so a karana that is not Bhadra gives 4 even for a sign
    // outside 1..12; sign 0 with karana 3 gives 4, not 0.
    if (!CheckBhadra(karana))
        return 4;
    switch (moonSign) {
    case 1: case 2: case 3: case 8: return 2;
    case 4: case 5: case 11: case 12: return 1;
    case 6: case 7: case 9: case 10: return 3;
    default: return 0;
    }
}

bool IsNakShula(int nakshatra, int direction)
{
    return (direction == 1 && nakshatra == 18) || (direction == 4 && nakshatra == 25)
           || (direction == 2 && nakshatra == 4) || (direction == 3 && nakshatra == 12);
}

bool DishaShulaTime(double sunrise, double sunset, double timeHours, int direction,
                    int weekday)
{
    // Each window is 1.5 hours long. East runs from sunrise and west ends at sunset, while south
    // (12..13.5) and north (0..1.5) ignore the sun times.
    if (direction == 1 && (weekday == 2 || weekday == 7))
        return InRange(sunrise, sunrise + 1.5, timeHours);
    if (direction == 2 && (weekday == 1 || weekday == 6))
        return InRange(sunset - 1.5, sunset, timeHours);
    if (direction == 4 && weekday == 5)
        return InRange(12, 13.5, timeHours);
    if (direction == 3 && (weekday == 3 || weekday == 4))
        return InRange(0, 1.5, timeHours);
    return false;
}

int GetNineGroup(double x)
{
    // Unit intervals [start, start + 1) per group; 0 ends a list.
    static const int kStarts[5][5] = {
        {8, 17, 26, 0}, {2, 11, 20, 29, 0}, {4, 13, 22, 0}, {6, 15, 24, 0}, {1, 10, 19, 28, 0},
    };
    // The first interval that holds x decides the group. The starts are all distinct, so 17.4 lies
    // in [17, 18) and gives 1, 29.9 gives 2, and 3.5 gives 0.
    for (int g = 0; g < 5; ++g) {
        // Unfilled slots of kStarts are zero, so each row stops at its first 0 and no start can be
        // 0.
        for (int i = 0; kStarts[g][i] != 0; ++i) {
            if (InRange(kStarts[g][i], kStarts[g][i] + 1, x))
                return g + 1;
        }
    }
    return 0;
}

bool IsKarana11Tithi(int karana, int tithi) { return karana == 11 && tithi >= 8 && tithi <= 15; }

bool IsSevenCountBad(int a, int b)
{
    // The +1 counts both ends: a = 8, b = 6 gives 3, which is bad. For a = 2, b = 5 the count is
    // −2, carried to 25, and 25 mod 7 = 4, which is not bad.
    int d = a - b + 1;
    if (d < 0)
        d += 27;
    return oneOf(d % 7, {3, 6});
}

bool IsNakCountBad(int a, int b)
{
    // There is no +1 here: a = 3, b = 20 gives −17, carried to 10, which is bad.
    int d = a - b;
    if (d < 0)
        d += 27;
    return oneOf(d, {4, 6, 9, 10, 13, 20});
}

bool IsGandanta(int nakshatra, double longitude)
{
    // A nakshatra spans 13°20'. Nakshatra 9 ends at 120°, so its zone is 119.2..120; nakshatra 1
    // starts at 0°, so its zone is 0..0.8.
    const double span = 360.0 / 27;
    if (oneOf(nakshatra, {9, 18, 27})) {
        const double end = nakshatra * span;
        return longitude >= end - 0.8 && longitude <= end;
    }
    if (oneOf(nakshatra, {1, 10, 19})) {
        const double start = (nakshatra - 1) * span;
        return longitude >= start && longitude <= start + 0.8;
    }
    return false;
}

int GetMonthDirection(int x)
{
    switch (x) {
    case 1: case 11: case 12: return 5;
    case 2: case 3: case 4: return 7;
    case 5: case 6: case 7: return 8;
    case 8: case 9: case 10: return 6;
    default: return 0;
    }
}

} // namespace MuhuRules
