#include "muhurtha/RuleChecksPanchanga.h"

#include "calc/DayDivisions.h"
#include "platform/Numbers.h"
#include "records/Common.h"
#include "records/Functions.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace MuhuRules {

namespace {

bool oneOf(int v, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), v) != set.end();
}

// Half a second: clock times that agree to the minute must compare equal
// although decimal hours carry rounding noise.
constexpr double kClockSlack = 1.0 / 7200.0;

constexpr double kHoursPerGhati = 0.4;

bool inClosed(double lo, double hi, double x)
{
    return x >= lo - kClockSlack && x <= hi + kClockSlack;
}

bool isSiddhaYoga(int weekday, int group)
{
    return (weekday == 5 && group == 5) || (weekday == 6 && group == 1)
           || (weekday == 4 && group == 2) || (weekday == 3 && group == 3)
           || (weekday == 7 && group == 4);
}

bool isSarvarthaSiddhi(int nak, int weekday)
{
    switch (weekday) {
    case 1: return oneOf(nak, {1, 8, 12, 13, 19, 21, 26});
    case 2: return oneOf(nak, {4, 5, 8, 17, 22});
    case 3: return oneOf(nak, {1, 3, 9, 26});
    case 4: return oneOf(nak, {3, 4, 5, 13, 17});
    case 5: return oneOf(nak, {1, 7, 8, 17, 27});
    case 6: return oneOf(nak, {1, 7, 17, 22, 27});
    case 7: return oneOf(nak, {4, 15, 22});
    default: return false;
    }
}

int vishDayGhati(int weekday)
{
    static const int kGhati[] = {20, 2, 12, 10, 7, 5, 25};
    return weekday >= 1 && weekday <= 7 ? kGhati[weekday - 1] : -1;
}

} // namespace

int GetTithiGroup(int tithi)
{
    if (tithi < 1 || tithi > 30)
        return 0;
    return (tithi - 1) % 5 + 1;
}

bool CheckYoga(int nakshatra, int tithi, int weekday, int type)
{
    switch (type) {
    case 1:
        return isSiddhaYoga(weekday, GetTithiGroup(tithi));
    case 10:
        return (weekday == 1 && tithi == 2 && nakshatra == 23)
               || (weekday == 2 && tithi == 7 && nakshatra == 14)
               || (weekday == 3 && tithi == 12 && nakshatra == 5);
    case 11:
        // Tripushkar needs a tripada nakshatra, one that spans two signs
        // (3, 7, 12, 16, 21, 25).
        return (weekday == 1 && tithi == 2 && oneOf(nakshatra, {3, 7}))
               || (weekday == 2 && tithi == 7 && oneOf(nakshatra, {12, 16}))
               || (weekday == 3 && tithi == 12 && oneOf(nakshatra, {21, 25}));
    case 12:
        return isSarvarthaSiddhi(nakshatra, weekday);
    default:
        return false;
    }
}

bool CheckBhadra(int karana) { return karana == 7; }

bool CheckBhadra(int karana, int /*tithi*/, bool /*firstHalf*/) { return CheckBhadra(karana); }

bool IsRahuKaal(int weekday, double hoursSinceSunrise, double daytimeHours)
{
    const int eighth = DayDivisions::RahuKaalEighth(weekday);
    if (eighth == 0 || !(daytimeHours > 0))
        return false;
    const double span = daytimeHours / 8;
    const double start = (eighth - 1) * span;
    return hoursSinceSunrise >= start && hoursSinceSunrise < start + span;
}

bool IsDishaShula(int weekday, int direction)
{
    switch (direction) {
    case 1: return weekday == 2 || weekday == 7;
    case 2: return weekday == 1 || weekday == 6;
    case 3: return weekday == 3 || weekday == 4;
    case 4: return weekday == 5;
    default: return false;
    }
}

// Directions: 1 east, 4 south, 2 west, 3 north. Facing the way of travel,
// the Moon helps ahead of the traveller or on the right hand: for a journey
// east the Moon in the east or the south, for one south the south or the
// west, for one west the west or the north, for one north the north or the
// east.
bool IsMoonDirGood(int a, int b)
{
    switch (a) {
    case 1: return oneOf(b, {1, 3});
    case 2: return oneOf(b, {2, 4});
    case 3: return oneOf(b, {3, 2});
    case 4: return oneOf(b, {4, 1});
    default: return false;
    }
}

bool IsTaraGood(int natalNakshatra, int nakshatraNow)
{
    int d = nakshatraNow - natalNakshatra + 1;
    if (d < 1)
        d += 27;
    return oneOf(d % 9, {0, 2, 4, 6, 8});
}

bool IsPanchak(int nakshatra) { return nakshatra >= 23 && nakshatra <= 27; }

bool IsChandraBad(int natalMoonSign, int moonSignNow)
{
    if (natalMoonSign < 1 || natalMoonSign > 12 || moonSignNow < 1 || moonSignNow > 12)
        return false;
    const int position = (moonSignNow - natalMoonSign + 12) % 12 + 1;
    return oneOf(position, {6, 8, 12});
}

bool IsVishDay(double sunriseHHMM, int weekday, double timeHours)
{
    const int g = vishDayGhati(weekday);
    if (g < 0)
        return false;
    const double start = HHMMToHours(sunriseHHMM) + g * kHoursPerGhati;
    return inClosed(start, start + 4 * kHoursPerGhati, timeHours);
}

int VishTithiGhati(int tithi)
{
    static const int kGhati[] = {15, 5, 8, 7, 7, 5, 4, 8, 7, 10, 3, 13, 14, 7, 8};
    if (tithi < 1 || tithi > 30)
        return 0;
    return kGhati[(tithi - 1) % 15];
}

// The poison ghatis are counted from the start of the tithi, which is not
// at sunrise. A tithi is taken as 60 ghatis for 12 degrees of the Moon's
// elongation, so the Moon's progress within the current tithi tells how many
// ghatis ago it began; the window then opens g ghatis after that start. In
// ghatis after sunrise: s = (moment - sunrise) - progress + g.
bool IsVishTithi(double moonLongi, double sunLongi, int tithi, double sunriseHHMM,
                 double timeHours)
{
    const int g = VishTithiGhati(tithi);
    if (g == 0)
        return false;
    double d = moonLongi - sunLongi;
    if (d < 0)
        d += 360;
    if (d > 180)
        d -= 180;
    const double progressGhatis = std::fmod(d, 12.0) * 5.0;
    const double sunrise = HHMMToHours(sunriseHHMM);
    const double sinceSunrise = (timeHours - sunrise) / kHoursPerGhati;
    const double s = sinceSunrise - progressGhatis + g;
    const double lo = sunrise + s * kHoursPerGhati;
    return inClosed(lo, lo + 4 * kHoursPerGhati, timeHours);
}

double GhatiToTime(double ghatis)
{
    const double h = ghatis * 24 / 60;
    const double f = Num::toDouble(GetDecimalPart(h));
    return std::floor(h) + f * 0.6;
}

double NormaliseHHMM(double &hhmm)
{
    if (Num::toDouble(GetDecimalPart(hhmm)) > 0.59)
        hhmm = hhmm - 0.6 + 1;
    return hhmm;
}

double HHMMToHours(double hhmm)
{
    const double hours = std::trunc(hhmm);
    const double minutes = std::round((hhmm - hours) * 100);
    return hours + minutes / 60;
}

int GetYoginiDir(int tithi)
{
    switch (tithi) {
    case 1: case 9: return 1;
    case 2: case 10: return 7;
    case 3: case 11: return 2;
    case 4: case 12: return 4;
    case 5: case 13: return 3;
    case 6: case 14: return 5;
    case 7: case 15: return 6;
    case 8: case 30: return 8;
    default: return 0;
    }
}

bool IsEarthSleeping(double sunLongi)
{
    const double y = Expunger30(sunLongi);
    return InRange(5, 6, y) || InRange(7, 8, y) || InRange(9, 11, y) || InRange(21, 22, y)
           || InRange(28, 29, y);
}

bool IsUttarayan(int sunAyan) { return sunAyan == 1; }

bool GetHariShayan(int tithi, int vikramiMonth)
{
    if (tithi < 1 || tithi > 30)
        return false;
    switch (vikramiMonth) {
    case 3: return tithi >= 11;
    case 4: case 5: case 6: return true;
    case 7: return tithi <= 11;
    default: return false;
    }
}

bool IsHariShayan(int tithi, int lunarMonth, bool intercalary)
{
    if (!intercalary)
        return GetHariShayan(tithi, lunarMonth);
    // An intercalary month comes before the month whose number it bears, so
    // the intercalary Ashadha ends before the 11th of the true one, while the
    // intercalary Shravana to Kartika lie wholly inside the sleep.
    if (tithi < 1 || tithi > 30)
        return false;
    return lunarMonth >= 4 && lunarMonth <= 7;
}

bool GetKharMaas(int sunSign) { return sunSign == 9 || sunSign == 12; }

} // namespace MuhuRules
