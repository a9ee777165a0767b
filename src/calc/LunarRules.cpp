/*
 * Turns sidereal longitudes and nakshatra or tithi numbers into nakshatra, pada, tara, tithi and
 * karana numbers by plain arithmetic on the span of 360 / 27 degrees; each function stands alone
 * and keeps no state.
 */
#include "calc/LunarRules.h"

#include "records/Common.h"

#include <array>
#include <cmath>

namespace LunarRules {

int nakshatraOf(double longitude)
{
    const int n = int(std::floor(longitude / kNakshatraSpan)) + 1;
    // A full circle is 0 again: an exact 360 must not read as a 28th nakshatra.
    return n > 27 ? n - 27 : n;
}

int nakLordNum(int n)
{
    // Ashwini (1) reads lords[1] = 9 and nakshatra 9 reads lords[0] = 2, so the nine lords repeat
    // every nine nakshatras.
    static const std::array<int, 9> lords = {2, 9, 3, 1, 7, 4, 8, 5, 6}; // by n mod 9
    if (n < 1 || n > 27)
        return 0;
    return lords[size_t(n % 9)];
}

bool nakshatraOfLord(int n, int q)
{
    // Planets 8 and 9 lie outside q's range, so their nakshatras give false here.
    if (q < 1 || q > 7 || n < 1 || n > 27)
        return false;
    return nakLordNum(n) == q;
}

int nakPadaNum(double longitude)
{
    const double r = ExpungeDbl(longitude, kNakshatraSpan);
    // A remainder left at the full span counts as the last pada rather than a fifth.
    if (r >= kNakshatraSpan)
        return 4;
    return int(std::floor(r / (10.0 / 3.0))) + 1;
}

int nakPadaOfBody(double longitude)
{
    double r = longitude;
    // Only values above the span are reduced, so an exact multiple of the span keeps r at the span
    // and reads pada 4.
    while (r > kNakshatraSpan)
        r -= kNakshatraSpan;
    const double q = kNakshatraSpan / 4;
    if (r <= q)
        return 1;
    if (r <= 2 * q)
        return 2;
    if (r <= 3 * q)
        return 3;
    return 4;
}

int nak28(double moonLongitude)
{
    // Both ends are inclusive, and the range overrides part of nakshatras 21 and 22.
    if (moonLongitude >= 276.4 && moonLongitude <= 280.54)
        return 28;
    return nakshatraOf(moonLongitude);
}

int taraNum(int a, int b)
{
    // b - a + 1 counts a itself as 1, and Expunger27 reduces the count before it is taken mod 9,
    // where 0 reads as 9.
    const int v = int(Expunger27(double(b - a + 1)));
    const int t = v % 9;
    return t == 0 ? 9 : t;
}

double tithiValue(double moon, double sun)
{
    double d = moon - sun;
    if (d < 0)
        d += 360;
    return d;
}

int tithiPaksha(int t) { return t <= 15 ? 1 : 2; }

int tithiType(int t)
{
    if (t < 1 || t > 30)
        return 0;
    // A t % 5 of 0 joins 1, so tithis 5 and 6 are both type 1.
    switch (t % 5) {
    case 1:
    case 0:
        return 1;
    case 2:
        return 2;
    case 3:
        return 3;
    default:
        return 4;
    }
}

int karanaOfElongation(double d)
{
    if (d < 6)
        return 11;
    if (d < 342) {
        // Each whole cycle of seven half-tithis starts again at the first
        // movable karana, also exactly on its boundary.
        return int(std::floor(std::fmod((d - 6) / 6, 7.0))) + 1;
    }
    // From 342 the fixed karanas follow, each upper bound inclusive: 348 is 8, 348.5 is 9, and
    // anything above 354 is 10.
    if (d <= 348)
        return 8;
    if (d <= 354)
        return 9;
    return 10;
}

} // namespace LunarRules
