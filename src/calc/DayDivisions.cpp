/*
 * Converts a day's hh.mm sunrise and sunset to decimal hours and splits the daylight and the night
 * into eighths, from which the chowgadiya, rahu kaal and evil-eighth starts are counted. Weekday
 * tables give each division's first kind, and later kinds are passed through cycle7.
 */
#include "calc/DayDivisions.h"

#include "records/Common.h"

#include <cmath>

namespace DayDivisions {

namespace {

bool isWeekday(int w) { return w >= 1 && w <= 7; }

int cycle7(int n) { return static_cast<int>(Expunger7(n)); }

} // namespace

double MinToDec(double hhmm)
{
    // Truncating toward zero keeps the sign on both parts: -6.30 gives -6 and -30 minutes, so
    // -6.5.
    const double whole = std::trunc(hhmm);
    // The minutes are the two decimals; rounding them drops the binary noise
    // of texts like 6.3.
    const double minutes = std::round((hhmm - whole) * 100 * 1e6) / 1e6;
    return whole + minutes / 60;
}

int DayBase(int weekday)
{
    static const int base[] = {1, 4, 7, 3, 6, 2, 5};
    return isWeekday(weekday) ? base[weekday - 1] : 0;
}

int NightBase(int weekday)
{
    static const int base[] = {6, 2, 5, 1, 4, 7, 3};
    return isWeekday(weekday) ? base[weekday - 1] : 0;
}

int RahuKaalEighth(int weekday)
{
    static const int eighth[] = {8, 2, 7, 5, 6, 4, 3};
    return isWeekday(weekday) ? eighth[weekday - 1] : 0;
}

int EvilEighth(int kind, int weekday)
{
    static const int eighth[4][7] = {
        {7, 6, 5, 4, 3, 2, 1},
        {4, 3, 2, 1, 7, 6, 5},
        {5, 4, 3, 2, 1, 7, 6},
        {3, 2, 1, 7, 6, 5, 4},
    };
    if (kind < 1 || kind > 4 || !isWeekday(weekday))
        return 0;
    return eighth[kind - 1][weekday - 1];
}

int ChogadiyaType(int n, int weekday)
{
    if (n <= 8)
        return cycle7(n + DayBase(weekday) - 1);
    if (n == 9)
        return NightBase(weekday);
    // Each night period is five kinds on from the one before.
    const int base = n <= 16 ? NightBase(weekday) : 0;
    return cycle7((n - 9) * 5 + base);
}

int HoraType(int n, int weekday) { return cycle7(n + DayBase(weekday) - 1); }

double Day::dayLength() const { return MinToDec(sunset) - MinToDec(sunrise); }

// Example: sunrise 6.00 and sunset 18.30 give a night of 6 + 24 - 18.5 = 11.5 hours.
double Day::nightLength() const { return MinToDec(sunrise) + 24 - MinToDec(sunset); }

double Day::eighth() const { return dayLength() / 8; }

double ChogadiyaSpan(const Day &day, int n)
{
    if (n > 16)
        return 0;
    return n <= 8 ? day.eighth() : day.nightLength() / 8;
}

double ChogadiyaStart(const Day &day, int n)
{
    if (n > 16)
        return 0;
    const double span = ChogadiyaSpan(day, n);
    if (n <= 8)
        return MinToDec(day.sunrise) + (n - 1) * span;
    double start = MinToDec(day.sunset) + (n - 9) * span;
    if (start > 24)
        start -= 24;
    return start;
}

double HoraStart(const Day &day, int n)
{
    // Sunrise stays in hh.mm here: adding whole hours leaves the minute digits alone, so sunrise
    // 6.25 and n = 3 give 8.25.
    double start = day.sunrise + n - 1;
    if (start > 24)
        start -= 24;
    return start;
}

double RahuKaalStart(const Day &day, int weekday)
{
    // Sunday's eighth is 8: with sunrise 6.00 and sunset 18.00 each eighth is 1.5 hours, so the
    // start is 6 + 7 x 1.5 = 16.5.
    return MinToDec(day.sunrise) + (RahuKaalEighth(weekday) - 1) * day.eighth();
}

double EvilMuhurthaStart(const Day &day, int kind, int weekday)
{
    return MinToDec(day.sunrise) + (EvilEighth(kind, weekday) - 1) * day.eighth();
}

} // namespace DayDivisions
