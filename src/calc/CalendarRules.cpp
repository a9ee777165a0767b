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

int VikramiMonth(double sunLongitude, bool intercalary)
{
    const int month = monthOfAngle(sunLongitude);
    return intercalary ? month - 1 : month;
}

int sunAyan(int s)
{
    if ((s >= 10 && s <= 12) || (s >= 1 && s <= 4))
        return 1;
    if (s >= 5 && s <= 9)
        return 2;
    return 0;
}

int weekDayLord(int d)
{
    static const int lords[] = {1, 7, 4, 2, 5, 3, 6};
    return d >= 1 && d <= 7 ? lords[d - 1] : 0;
}

} // namespace CalendarRules
