#pragma once
// Relations between bodies counted in degrees: orbs, aspects by angular
// distance, the Western aspect codes and the speed ranks. Planets by
// PlanetIndex.
#include <QString>

namespace AspectRules {

// Orb in degrees (the Tajika deeptamsha for direct motion); Mercury and
// Venus take 6 instead of 7 when retrograde. 0 for a body not listed.
double orb(int p, bool retrograde);

// Aspect codes of the degree aspects: 0 none, 1 conjunction, 2 square,
// 3 opposition, 4 trine, 5 sextile.
enum DegreeAspect { NoAspect = 0, Conjunction = 1, Square = 2, Opposition = 3, Trine = 4, Sextile = 5 };

// The aspect of two bodies d1 = first less second and d2 = second less first
// apart (each in 0 to 360) within the mutual orb mo. An aspect counts only
// when both distances lie in its range; a later aspect in the order
// conjunction, square, trine, sextile, opposition replaces an earlier one.
int degreeAspect(double d1, double d2, double mo);

// The Western aspect code of an absolute angle with an orb of 3.33 degrees
// ("CNJ", "OPP", ...); the empty text when none holds. The angle is not
// reduced into the circle.
QString westernAspect(double absoluteAngle);

// Speed points, higher meaning faster: Moon 7 down to Saturn 1, 0 otherwise.
int speedPoints(int p);

} // namespace AspectRules
