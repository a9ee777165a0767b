#pragma once
// Calendar values of a moment: the Vikrami month, the Sun's half-year and
// the lords of the weekdays.
#include <QDateTime>

namespace CalendarRules {

// The month 1 to 12 from the Sun's sidereal longitude (0 outside 0 to 360).
// An intercalary lunar month needs no correction: the Sun stays in one sign
// all through it, and that sign names the month it comes before, the name
// the almanacs give it.
int VikramiMonth(double sunLongitude);

// 1 (uttarayana) for the Sun in signs 10 to 12 and 1 to 3, 2 for 4 to 9, 0 otherwise.
int sunAyan(int sunSign);

// Lord (planet number) of weekday d (1 Sunday to 7 Saturday), 0 outside 1 to 7.
int weekDayLord(int d);

} // namespace CalendarRules
