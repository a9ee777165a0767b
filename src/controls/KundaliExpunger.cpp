#include "controls/KundaliExpunger.h"

#include <cmath>

namespace KundaliCells {

// Subtracting 12 until below 12 and then adding 12 until above 0, done with
// fmod so that huge values end too.
double Expunger12(double value)
{
    if (!std::isfinite(value))
        return 0;
    if (value > 12)
        value = std::fmod(value, 12.0);
    if (value < 0) {
        value = std::fmod(value, 12.0);
        if (value <= 0)
            value += 12;
    }
    return value;
}

} // namespace KundaliCells
