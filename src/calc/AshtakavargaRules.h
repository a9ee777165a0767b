#pragma once
// The benefic places of the ashtakavarga: for each reference body, the
// houses counted from each contributor's sign that earn that body a point.
#include <QVariant>

#include <array>
#include <cstdint>

namespace AshtakavargaRules {

// The contributors in the order the tables are built from them: Sun, Moon,
// Mars, Mercury, Jupiter, Venus, Saturn and the lagna (PlanetIndex numbers).
inline constexpr std::array<int, 8> contributors{1, 7, 4, 2, 5, 3, 6, 0};

// The reference bodies in the order their tables are built.
inline constexpr std::array<int, 9> tableOrder{1, 7, 4, 2, 5, 3, 6, 8, 0};

// Bit h - 1 set when house h (1 = the contributor's own sign) is benefic
// for `body`'s table from contributor `c` (0 to 7, in `contributors` order).
// A body without a table has no benefic house.
std::uint16_t beneficHouses(int body, int c);

// A variant as a 16-bit integer the way the tables store their entries:
// nothing and empty text are 0, True is -1, a number is rounded half to
// even; a value beyond 16 bits or a text that is no number throws
// ConversionError.
qint16 toInteger16(const QVariant &v);

} // namespace AshtakavargaRules
