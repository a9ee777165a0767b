/*
 * Answers dignity questions from fixed tables indexed by PlanetIndex 1 to 9, with slot 0 left
 * empty. Sign and relation tables store their members as bit sets built by set and read through
 * row and holds; row turns any planet outside 1 to 9 into the empty set. Degree classes come from
 * (low, high] longitude ranges tried in a fixed order.
 */
#include "calc/DignityRules.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace DignityRules {

namespace {

// A set of small numbers (signs 1 to 12 or planets 1 to 9) as bits.
using Set = unsigned;

// Bit m stands for member m, so set({2, 7}) is 0x84; members stay below 32 for the shift.
constexpr Set set(std::initializer_list<int> members)
{
    Set s = 0;
    for (int m : members)
        s |= 1u << m;
    return s;
}

// The range test keeps the shift defined, so a negative or large member answers false.
bool holds(Set s, int member) { return member >= 0 && member < 32 && (s >> member) & 1u; }

bool isPlanet(int p) { return p >= 1 && p <= 9; }

// Indexed by planet 0 to 9; row 0 stands for "not a planet" and is empty.
using Table = std::array<Set, 10>;

Set row(const Table &t, int p) { return isPlanet(p) ? t[std::size_t(p)] : 0; }

//                               -  Sun Mer Ven Mar Jup Sat Moon Rahu Ketu
constexpr std::array<int, 10> kExalt{0, 1, 6, 12, 10, 4, 7, 2, 2, 8};
// Each debilitation sign here is the seventh from the exaltation sign: Sun 1 and 7, Mercury 6 and
// 12, Ketu 8 and 2.
constexpr std::array<int, 10> kDebil{0, 7, 12, 6, 4, 10, 1, 8, 8, 2};

constexpr Table kOwn{0,         set({5}),     set({3}), set({2, 7}), set({1, 8}),
                     set({9, 12}), set({10, 11}), set({4}), set({11}),   set({8})};

constexpr Table kFriendly{0,
                          set({3, 4, 6, 8, 9, 12}),
                          set({4}),
                          set({10, 11}),
                          set({5, 9, 12}),
                          set({1, 5, 8}),
                          set({2}),
                          set({1, 3, 5, 6, 9, 12}),
                          set({7, 10}),
                          set({1})};
// Jupiter's and the Moon's rows are empty, so hostileSign is false for them in every sign.
constexpr Table kHostile{0,          set({2, 10, 11}), set({1, 8, 9}), set({5, 9}), set({11}),
                         0,          set({5}),         0,              set({1, 4, 5}), set({4, 5})};
constexpr Table kNeutral{0,
                         0,
                         set({2, 5, 7, 10, 11}),
                         set({1, 3, 4, 8}),
                         set({2, 3, 6, 7}),
                         set({2, 3, 6, 7, 11}),
                         set({3, 4, 6, 8, 9, 12}),
                         set({7, 10, 11}),
                         set({3, 6, 9, 12}),
                         set({3, 6, 7, 9, 10, 11, 12})};

constexpr Table kNaturalFriends{0,
                                set({4, 5, 7}),
                                set({1, 3}),
                                set({2, 6, 8, 9}),
                                set({1, 5, 7, 9}),
                                set({1, 4, 7}),
                                set({2, 3, 8}),
                                set({1, 2}),
                                set({3, 6}),
                                set({3, 4})};
constexpr Table kNaturalEnemies{0,
                                set({3, 6, 8, 9}),
                                set({7}),
                                set({1, 7}),
                                set({2, 8}),
                                set({2, 3}),
                                set({1, 4, 7, 9}),
                                set({8, 9}),
                                set({1, 4, 7, 9}),
                                set({1, 6, 8})};

// A table apart from kNaturalEnemies: Mercury's row here holds Mars and Jupiter where the natural
// one holds the Moon, and Jupiter's row is empty.
constexpr Table kListedEnemies{0,
                               set({3, 6, 8, 9}),
                               set({4, 5}),
                               set({1, 5}),
                               set({6, 8}),
                               0,
                               set({1, 9}),
                               set({2}),
                               set({1, 4, 7, 9}),
                               set({1, 6, 7, 8})};

// A range (low, high] of longitude; an empty range has low == high.
struct Range {
    double low = 0, high = 0;
    // Because low < x excludes the lower bound, the Sun at exactly 0 is not exalted; a default {}
    // range holds no value.
    bool holds(double x) const { return low < x && x <= high; }
};

struct DegreeRanges {
    Range exalted, mool, own, ownSecond, debilitated;
};

// For Rahu and Ketu only the exalted and debilitated ranges are filled; the Sun and the Moon have
// no second own range.
const std::array<DegreeRanges, 10> kDegrees{{
    {},
    {{0, 10}, {120, 140}, {140, 150}, {}, {190, 200}},
    {{150, 165}, {165, 170}, {170, 180}, {60, 90}, {330, 345}},
    {{330, 357}, {180, 195}, {195, 210}, {30, 60}, {150, 177}},
    {{270, 298}, {0, 12}, {18, 30}, {210, 240}, {90, 118}},
    {{90, 95}, {240, 250}, {250, 270}, {330, 360}, {270, 275}},
    {{180, 200}, {300, 320}, {320, 330}, {270, 300}, {0, 20}},
    {{30, 33}, {33, 60}, {90, 120}, {}, {210, 213}},
    {{30, 60}, {}, {}, {}, {210, 240}},
    {{210, 240}, {}, {}, {}, {30, 60}},
}};

} // namespace

bool exaltationSign(int p, int sign) { return isPlanet(p) && kExalt[std::size_t(p)] == sign; }

bool debilitationSign(int p, int sign) { return isPlanet(p) && kDebil[std::size_t(p)] == sign; }

bool ownSign(int p, int sign) { return holds(row(kOwn, p), sign); }

bool inMoolTrikona(int p, double longitude) { return p >= 1 && p <= 7 && kDegrees[std::size_t(p)].mool.holds(longitude); }

DegreeClass degreeClass(int p, double longitude)
{
    if (!isPlanet(p))
        return DegreeClass::None;
    // Example, the Sun at 140: outside (0, 10], inside (120, 140], so Mooltrikona; at 140.5 it
    // falls to own (140, 150].
    const DegreeRanges &r = kDegrees[std::size_t(p)];
    if (r.exalted.holds(longitude))
        return DegreeClass::Exalted;
    if (r.mool.holds(longitude))
        return DegreeClass::Mooltrikona;
    if (r.own.holds(longitude) || r.ownSecond.holds(longitude))
        return DegreeClass::Own;
    if (r.debilitated.holds(longitude))
        return DegreeClass::Debilitated;
    return DegreeClass::None;
}

bool friendlySign(int p, int sign) { return holds(row(kFriendly, p), sign); }
bool hostileSign(int p, int sign) { return holds(row(kHostile, p), sign); }
bool neutralSign(int p, int sign) { return holds(row(kNeutral, p), sign); }

bool naturalFriend(int p, int other) { return holds(row(kNaturalFriends, p), other); }
bool naturalEnemy(int p, int other) { return holds(row(kNaturalEnemies, p), other); }

// d counts signs after the lord's, so d = 1 is the 2nd: a lord in sign 5 and a planet in sign 8
// give d = 3, the 4th, a friend. Any other d gives false.
bool temporaryFriend(int d)
{
    switch (d) {
    case 1: case 2: case 3: case 9: case 10: case 11:
        return true;
    default:
        return false;
    }
}

bool listedEnemy(int p1, int p2) { return holds(row(kListedEnemies, p1), p2); }

} // namespace DignityRules
