#include "calc/PredicateRules.h"

#include <array>
#include <cstddef>

using std::size_t;

namespace PredicateRules {

namespace {

// Index 0 unused; 1 Sun, 2 Mercury, 3 Venus, 4 Mars, 5 Jupiter, 6 Saturn,
// 7 Moon, 8 Rahu, 9 Ketu.
constexpr std::array<int, 10> exaltation{0, 1, 6, 12, 10, 4, 7, 2, 2, 8};
constexpr std::array<int, 10> debilitation{0, 7, 12, 6, 4, 10, 1, 8, 8, 2};

// Own signs of bodies 1 to 12; a second sign of 0 means none.
constexpr std::array<std::array<int, 2>, 13> own{{{0, 0},
                                                  {5, 0},
                                                  {3, 6},
                                                  {2, 7},
                                                  {1, 8},
                                                  {9, 12},
                                                  {10, 11},
                                                  {4, 0},
                                                  {11, 0},
                                                  {8, 0},
                                                  {11, 0},
                                                  {12, 0},
                                                  {8, 0}}};

constexpr std::array<double, 8> deepest{-1, 10, 165, 357, 298, 95, 200, 33};
constexpr std::array<int, 8> digBala{0, 10, 1, 4, 10, 1, 7, 4};

} // namespace

int exaltationSign(int p) { return p >= 1 && p <= 9 ? exaltation[size_t(p)] : 0; }

int debilitationSign(int p) { return p >= 1 && p <= 9 ? debilitation[size_t(p)] : 0; }

bool ownSign(int p, double s)
{
    if (p < 1 || p > 12)
        return false;
    const auto &signs = own[size_t(p)];
    return (signs[0] != 0 && s == signs[0]) || (signs[1] != 0 && s == signs[1]);
}

double deepestExaltation(int p) { return p >= 1 && p <= 7 ? deepest[size_t(p)] : -1; }

double deepestDebilitation(int p)
{
    if (p < 1 || p > 7)
        return -1;
    const double d = deepest[size_t(p)] + 180;
    return d >= 360 ? d - 360 : d;
}

int digBalaHouse(int p) { return p >= 1 && p <= 7 ? digBala[size_t(p)] : 0; }

double astaOrb(int p, bool retrograde)
{
    switch (p) {
    case 2:
        return retrograde ? 12 : 14;
    case 3:
        return retrograde ? 8 : 10;
    case 4:
        return 17;
    case 5:
        return retrograde ? 8 : 11;
    case 6:
        return 15;
    case 7:
        return 12;
    default:
        return 0;
    }
}

} // namespace PredicateRules
