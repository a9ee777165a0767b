#include "calc/DashaRules.h"

#include <array>
#include <cstddef>

namespace DashaRules {

namespace {

bool inPeriods(int k) { return k >= 1 && k <= 9; }

} // namespace

int vimLord(int k) {
  // Ketu, Venus, Sun, Moon, Mars, Rahu, Jupiter, Saturn, Mercury.
  static constexpr std::array<int, 9> lords{9, 3, 1, 7, 4, 8, 5, 6, 2};
  return inPeriods(k) ? lords[std::size_t(k - 1)] : 0;
}

int vimYearsOfPlanet(int p) {
  // Sun, Mercury, Venus, Mars, Jupiter, Saturn, Moon, Rahu, Ketu.
  static constexpr std::array<int, 9> years{6, 17, 20, 7, 16, 19, 10, 18, 7};
  return p >= 1 && p <= 9 ? years[std::size_t(p - 1)] : 0;
}

int muddaDays(int k) {
  static constexpr std::array<int, 9> days{21, 61, 18, 30, 21, 55, 49, 58, 52};
  return inPeriods(k) ? days[std::size_t(k - 1)] : 0;
}

int triPeriodThirds(int k) {
  static constexpr std::array<int, 9> thirds{14, 40, 12, 20, 14,
                                             36, 32, 38, 34};
  return inPeriods(k) ? thirds[std::size_t(k - 1)] : 0;
}

} // namespace DashaRules
