#pragma once
// The hours of each day of a span search, as minutes from the midnight that
// opens the day's date. Hour 24 and later hours of the start are that time
// past the day's own midnight (24.30 is 00:30); an end of 24.00 is the end
// of the date; any other end before the start (or past hour 24) lies on the
// next date, so a night from 22.00 to 04.00 is searched whole.

struct SearchHours {
    int first = 0; // 0 .. 1439
    int last = 0;  // first .. first + 1439; from 1440 on, the next date
};

SearchHours SearchHoursOf(double timeStart, double timeEnd);

// The minutes past the hour of an hh.mm value, read from its decimal text as
// the birth record reads it (6.3 gives 30, 6.05 gives 5), so that no binary
// fraction decides a minute.
int MinutesPart(double hhmm);
// The same value as minutes from midnight (6.3 is 390).
int WholeMinutes(double hhmm);
