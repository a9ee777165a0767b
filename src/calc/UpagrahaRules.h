#pragma once
// The fixed numbers of the upagrahas: the eighths of the day and night that
// Kala to Gulika end, and the ghati of Mandi by weekday.
#include <utility>

namespace UpagrahaRules {

// Day and night eighth of upagraha n (10 Kala to 16 Gulika) for the given
// counting (mode 1 or any other); {0, 0} for any other n.
std::pair<int, int> eighthParts(int n, bool modeOne);

// The eighth of the day or night, counted from its start, at which an
// upagraha stands on the given weekday (1 Sunday to 7 Saturday): `part` is
// its Sunday part from eighthParts. Counting 1 marks the end of the ruling
// planet's eighth (1 to 7); the other counting marks its start (0 to 6), so
// the planet that rules the first eighth gives 0, never the lordless eighth.
int eighthOfWeekday(int part, int weekday, bool modeOne);

// Mandi's ghati (of thirty) of the day or of the night, weekday 1 Sunday to
// 7 Saturday; 0 for another weekday.
int mandiGhati(int weekday, bool byDay);

// The lord (planet number) of upagrahas 1 to 5, 0 for others.
int lord(int n);

} // namespace UpagrahaRules
