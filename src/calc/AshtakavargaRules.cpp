/*
 * Holds the benefic-house tables used to build ashtakavarga points. For each body there is a row
 * of eight 12-bit masks, one for each reference point, and the rows are looked up by body index
 * and column. A conversion of variant values to 16-bit integers sits alongside, throwing
 * ConversionError on text that is not a number or on values out of range.
 */
#include "calc/AshtakavargaRules.h"

#include "platform/Numbers.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace AshtakavargaRules {

namespace {

// House h sets bit h-1, so {1, 2, 4} gives 0b1011, which is 11. Houses 1 to 12 use bits 0 to 11
// and the top four bits stay clear.
constexpr std::uint16_t houses(std::initializer_list<int> list)
{
    std::uint16_t mask = 0;
    for (int h : list)
        mask = std::uint16_t(mask | (1u << (h - 1)));
    return mask;
}

using Row = std::array<std::uint16_t, 8>;

// Columns: from Sun, Moon, Mars, Mercury, Jupiter, Venus, Saturn, lagna.
constexpr Row sunRow{houses({1, 2, 4, 7, 8, 9, 10, 11}), houses({3, 6, 10, 11}),
                     houses({1, 2, 4, 7, 8, 9, 10, 11}), houses({3, 5, 6, 9, 10, 11, 12}),
                     houses({5, 6, 9, 11}), houses({6, 7, 12}),
                     houses({1, 2, 4, 7, 8, 9, 10, 11}), houses({3, 4, 6, 10, 11, 12})};
constexpr Row moonRow{houses({3, 6, 7, 8, 10, 11}), houses({1, 3, 6, 7, 10, 11}),
                      houses({2, 3, 5, 6, 9, 10, 11}), houses({1, 3, 4, 5, 7, 8, 10, 11}),
                      houses({1, 4, 7, 8, 10, 11, 12}), houses({3, 4, 5, 7, 9, 10, 11}),
                      houses({3, 5, 6, 11}), houses({3, 6, 10, 11})};
constexpr Row marsRow{houses({3, 5, 6, 10, 11}), houses({3, 6, 11}),
                      houses({1, 2, 4, 7, 8, 10, 11}), houses({3, 5, 6, 11}),
                      houses({6, 10, 11, 12}), houses({6, 8, 11, 12}),
                      houses({1, 4, 7, 8, 9, 10, 11}), houses({1, 3, 6, 10, 11})};
constexpr Row mercuryRow{houses({5, 6, 9, 11, 12}), houses({2, 4, 6, 8, 10, 11}),
                         houses({1, 2, 4, 7, 8, 9, 10, 11}), houses({1, 3, 5, 6, 9, 10, 11, 12}),
                         houses({6, 8, 11, 12}), houses({1, 2, 3, 4, 5, 8, 9, 11}),
                         houses({1, 2, 4, 7, 8, 9, 10, 11}), houses({1, 2, 4, 6, 8, 10, 11})};
constexpr Row jupiterRow{houses({1, 2, 3, 4, 7, 8, 9, 10, 11}), houses({2, 5, 7, 9, 11}),
                         houses({1, 2, 4, 7, 8, 10, 11}), houses({1, 2, 4, 5, 6, 9, 10, 11}),
                         houses({1, 2, 3, 4, 7, 8, 10, 11}), houses({2, 5, 6, 9, 10, 11}),
                         houses({3, 5, 6, 12}), houses({1, 2, 4, 5, 6, 7, 9, 10, 11})};
constexpr Row venusRow{houses({8, 11, 12}), houses({1, 2, 3, 4, 5, 8, 9, 11, 12}),
                       houses({3, 5, 6, 9, 11, 12}), houses({3, 5, 6, 9, 11}),
                       houses({5, 8, 9, 10, 11}), houses({1, 2, 3, 4, 5, 8, 9, 10, 11}),
                       houses({3, 4, 5, 8, 9, 10, 11}), houses({1, 2, 3, 4, 5, 8, 9, 11})};
constexpr Row saturnRow{houses({1, 2, 4, 7, 8, 10, 11}), houses({3, 6, 11}),
                        houses({3, 5, 6, 10, 11, 12}), houses({6, 8, 9, 10, 11, 12}),
                        houses({5, 6, 11, 12}), houses({6, 11, 12}),
                        houses({3, 5, 6, 11}), houses({1, 3, 4, 6, 10, 11})};
constexpr Row rahuRow{houses({1, 2, 3, 5, 7, 8, 10}), houses({1, 3, 5, 7, 8, 9, 10}),
                      houses({2, 3, 5, 7, 12}), houses({2, 4, 7, 8, 12}),
                      houses({1, 3, 4, 6, 8}), houses({6, 7, 11, 12}),
                      houses({3, 5, 7, 10, 11, 12}), houses({3, 4, 5, 9, 12})};
constexpr Row lagnaRow{houses({3, 4, 6, 10, 11, 12}), houses({3, 6, 10, 11, 12}),
                       houses({1, 3, 6, 10, 11}), houses({1, 2, 4, 6, 8, 10, 11}),
                       houses({1, 2, 4, 5, 6, 7, 9, 10, 11}), houses({1, 2, 3, 4, 5, 8, 9}),
                       houses({1, 3, 4, 6, 10, 11}), houses({3, 6, 10, 11})};

// By PlanetIndex: 0 lagna, 1 Sun, 2 Mercury, 3 Venus, 4 Mars, 5 Jupiter,
// 6 Saturn, 7 Moon, 8 Rahu.
constexpr std::array<const Row *, 9> rows{&lagnaRow, &sunRow,    &mercuryRow, &venusRow, &marsRow,
                                          &jupiterRow, &saturnRow, &moonRow,   &rahuRow};

} // namespace

// Returns the mask for a body index 0 to 8 (as in rows) and a column 0 to 7 (as in the Row column
// comment); either index out of range gives 0, meaning no houses. A house h is benefic when bit
// h-1 is set; sunRow from Sun is 0b11110001011.
std::uint16_t beneficHouses(int body, int c)
{
    if (body < 0 || body >= int(rows.size()) || c < 0 || c >= 8)
        return 0;
    return (*rows[size_t(body)])[size_t(c)];
}

qint16 toInteger16(const QVariant &v)
{
    // True becomes -1, the 16-bit value with every bit set.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    bool ok = false;
    const double d = Num::variantToDouble(v, &ok);
    if (!ok)
        throw ConversionError{QStringLiteral("Type mismatch: %1").arg(v.toString())};
    // Checked before rounding, so no value is too large for the rounding.
    const long long n = std::fabs(d) < 40000 ? Num::roundHalfEven(d) : 40000;
    // The range is -32768 to 32767 after half-to-even rounding. 32767.5 rounds to 32768 and
    // throws; -32768.5 rounds to the even -32768 and is kept. Anything of magnitude 40000 or more
    // arrives here as 40000 and throws.
    if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
        throw ConversionError{QStringLiteral("Overflow: %1").arg(v.toString())};
    return qint16(n);
}

} // namespace AshtakavargaRules
