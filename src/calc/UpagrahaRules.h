#pragma once
// The fixed numbers of the upagrahas: the eighths of the day and night that
// Kala to Gulika end, and the ghati of Mandi by weekday.
#include <utility>

namespace UpagrahaRules {

// Day and night eighth of upagraha n (10 Kala to 16 Gulika) for the given
// counting (mode 1 or any other); {0, 0} for any other n.
std::pair<int, int> eighthParts(int n, bool modeOne);

// Mandi's ghati (of thirty) of the day or of the night, weekday 1 Sunday to
// 7 Saturday; 0 for another weekday.
int mandiGhati(int weekday, bool byDay);

// The lord (planet number) of upagrahas 1 to 5, 0 for others.
int lord(int n);

} // namespace UpagrahaRules
