/*
 * Small lookup tables for the strength predicates, indexed by PlanetIndex with slot 0 unused;
 * bodies outside a table's range read -1 or 0.
 */
#include "calc/PredicateRules.h"

#include "calc/DignityRules.h"

#include <array>
#include <cstddef>

using std::size_t;

namespace PredicateRules {

namespace {

// The signs of Uranus, Neptune and Pluto (10 to 12).
constexpr std::array<int, 3> outerOwn{11, 12, 8};

constexpr std::array<double, 8> deepest{-1, 10, 165, 357, 298, 95, 200, 33};
constexpr std::array<int, 8> digBala{0, 10, 1, 4, 10, 1, 7, 4};

} // namespace

bool ownSign(int p, int s)
{
    // Uranus to Pluto bypass DignityRules, each with one sign; Mercury (2) gains Virgo (6) on top
    // of its dignity signs.
    if (p >= 10 && p <= 12)
        return s == outerOwn[size_t(p - 10)];
    return DignityRules::ownSign(p, s) || (p == 2 && s == 6);
}

double deepestExaltation(int p) { return p >= 1 && p <= 7 ? deepest[size_t(p)] : -1; }

double deepestDebilitation(int p)
{
    if (p < 1 || p > 7)
        return -1;
    // Adds half a circle and wraps once: Venus at 357 gives 537 - 360 = 177.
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
