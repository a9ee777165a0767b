#include "calc/CalendarRules.h"

#include "platform/Numbers.h"
#include "records/Common.h"

#include <cmath>

namespace CalendarRules {
namespace {

constexpr double kCycleHours = 24816;
constexpr int kWindowHours = 1392;

// Local wall-clock time, free of any time zone's shifts.
QDateTime wallClock(const QDateTime &t) { return QDateTime(t.date(), t.time(), Qt::UTC); }

int monthOfAngle(double a)
{
    if (!(a >= 0 && a <= 360))
        return 0;
    if (a >= 330)
        return 12;
    return int(std::floor(a / 30)) + 1;
}

} // namespace

int hourOfCycle(const QDateTime &moment)
{
    static const QDateTime reference(QDate(2004, 7, 3), QTime(0, 0), Qt::UTC);
    const qint64 secs = reference.secsTo(wallClock(moment));
    // Hour boundaries crossed: a moment half an hour before the reference is hour -1.
    const double h = std::floor(double(secs) / 3600.0);
    long long r = Num::roundHalfEven(ExpungeDbl(h, kCycleHours));
    if (r >= (long long)kCycleHours)
        r = 0;
    return int(r);
}

int VikramiMonth(double sunLongitude, const QDateTime &moment)
{
    const int month = monthOfAngle(sunLongitude);
    return hourOfCycle(moment) <= kWindowHours ? month - 1 : month;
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
