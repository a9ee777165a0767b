#pragma once
// The values of the AyanType setting, stored as their decimal text ("13").
// 4 to 11 are further fixed-epoch formulas of the chart calculator; 12, 14
// and any other value give no ayanamsha.
#include <QString>

namespace AyanamshaType {

enum Value : int {
    Lahiri = 1,
    Raman = 2,
    KP = 3,
    Tropical = 12, // sayana: no ayanamsha
    Custom = 13,   // the CustAyan setting, in decimal degrees
    Vakya = 15,    // the traditional calculation for the chart's date
};

inline QString code(Value v) { return QString::number(int(v)); }

} // namespace AyanamshaType
