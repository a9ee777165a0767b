#include "calc/CalendarRules.h"

#include "platform/Numbers.h"
#include "records/Common.h"

#include <cmath>

namespace CalendarRules {
namespace {

int monthOfAngle(double a)
{
    if (!(a >= 0 && a <= 360))
        return 0;
    if (a >= 330)
        return 12;
    return int(std::floor(a / 30)) + 1;
}

} // namespace

int VikramiMonth(double sunLongitude) { return monthOfAngle(sunLongitude); }

int sunAyan(int s)
{
    // The Sun's northward course runs from the winter solstice (its entry
    // into Capricorn) to the summer solstice (its entry into Cancer).
    if ((s >= 10 && s <= 12) || (s >= 1 && s <= 3))
        return 1;
    if (s >= 4 && s <= 9)
        return 2;
    return 0;
}

int weekDayLord(int d)
{
    static const int lords[] = {1, 7, 4, 2, 5, 3, 6};
    return d >= 1 && d <= 7 ? lords[d - 1] : 0;
}

} // namespace CalendarRules
