#include "muhurtha/SearchHours.h"

#include "platform/Numbers.h"
#include "records/Common.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int DayMinutes = 24 * 60;

int ofDay(int minutes) { return ((minutes % DayMinutes) + DayMinutes) % DayMinutes; }

} // namespace

int MinutesPart(double hhmm) { return int(Num::roundHalfEven(Num::toDouble(GetDecimalPart(hhmm)) * 100)); }

int WholeMinutes(double hhmm) { return int(std::floor(hhmm)) * 60 + MinutesPart(hhmm); }

SearchHours SearchHoursOf(double timeStart, double timeEnd)
{
    SearchHours h;
    h.first = ofDay(WholeMinutes(timeStart));
    const int end = WholeMinutes(timeEnd);
    if (end == DayMinutes) {
        // The date's last minute, so that a day's hours stay on its date.
        h.last = DayMinutes - 1;
        return h;
    }
    if (end > DayMinutes) {
        // Past hour 24 is the next date, and a day's hours end before the
        // next day's begin.
        h.last = std::min(end, h.first + DayMinutes - 1);
        return h;
    }
    h.last = ofDay(end);
    if (h.last < h.first)
        h.last += DayMinutes;
    return h;
}
