#pragma once
// The seventeen divisional charts (vargas) of one longitude.
#include <array>
#include <cstdint>

namespace Varga {

// VargaIndex: the divisional charts in the order in which they are stored.
enum VargaIndex {
    D1 = 1, D2, D3, D4, D7, D9, D10, D12, D16, D20, D24, D27, D30, D40, D45, D60, D11
};
inline constexpr int Count = 17;

// Entries 1 to 17 hold signs 1 to 12 by VargaIndex; 0 and 18 are not used.
using Record = std::array<int16_t, 19>;

// The sign of the sidereal longitude L (degrees) in every divisional chart,
// written into entries 1 to 17 of rec.
void VargaCalc(double L, Record &rec);

} // namespace Varga
