#pragma once

// The chart's own reduction into the cycle of 12, used by the North Indian
// numbering and placement. Unlike the shared Expunger12 it leaves 0 as 0 and
// turns 24 (any larger multiple of 12) into 0; -12 and smaller multiples
// become 12. Non-finite input gives 0.
namespace KundaliCells {

double Expunger12(double value);

} // namespace KundaliCells
