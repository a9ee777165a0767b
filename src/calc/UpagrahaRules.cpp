/*
 * Holds the fixed upagraha tables and indexes each with a range check that gives 0 outside it;
 * eighthOfWeekday turns a Sunday part into the part for another weekday.
 */
#include "calc/UpagrahaRules.h"

#include <array>
#include <cstddef>

namespace UpagrahaRules {

namespace {

// Kala, Paridhi, Mrityu, Ardhaprahara, Yamakantaka, Kodanda, Gulika.
constexpr std::array<std::pair<int, int>, 7> fromFirst{{{1, 4}, {2, 5}, {3, 6}, {4, 7}, {5, 1}, {6, 2}, {7, 3}}};
constexpr std::array<std::pair<int, int>, 7> fromStart{{{0, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 7}, {5, 1}, {6, 2}}};

// Index 0 is unused, so a weekday from 1 to 7 indexes the table directly.
constexpr std::array<int, 8> dayGhati{0, 26, 22, 18, 14, 10, 6, 2};
constexpr std::array<int, 8> nightGhati{0, 10, 6, 2, 26, 22, 18, 14};

constexpr std::array<int, 6> lords{0, 4, 8, 7, 3, 9};

} // namespace

std::pair<int, int> eighthParts(int n, bool modeOne)
{
    if (n < 10 || n > 16)
        return {0, 0};
    return (modeOne ? fromFirst : fromStart)[std::size_t(n - 10)];
}

int eighthOfWeekday(int part, int weekday, bool modeOne)
{
    // Each weekday's parts begin with its own lord, one planet further on.
    const int shifted = part - (weekday - 1);
    // Adding 7 before the second % undoes C++'s negative remainder. In counting 1, part 1 on
    // weekday 3 gives shifted -1 and ((-2 % 7) + 7) % 7 + 1 = 6.
    if (modeOne)
        return weekday == 1 ? part : ((shifted - 1) % 7 + 7) % 7 + 1;
    return (shifted % 7 + 7) % 7;
}

int mandiGhati(int weekday, bool byDay)
{
    if (weekday < 1 || weekday > 7)
        return 0;
    return (byDay ? dayGhati : nightGhati)[std::size_t(weekday)];
}

int lord(int n) { return n >= 1 && n <= 5 ? lords[std::size_t(n)] : 0; }

} // namespace UpagrahaRules
