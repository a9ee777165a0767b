#pragma once
// Signs, houses, lords and sign classes: the rules behind the chart
// calculator's sign queries. Signs 1 (Aries) to 12, planets by PlanetIndex.
#include <array>

namespace SignRules {

// Sign 1 to 12 of a longitude; 360 itself is the start of Aries again.
int signOf(double longitude);

// The sign of a longitude with each sign closed at its end: 30 -> 1, 360 -> 12, 0 -> 0.
double ConvertRashiNum(double x);

// Lord (planet number) of sign s, 0 outside 1 to 12.
int signLord(int s);

int rashiElement(int s); // 1 fire, 2 earth, 3 air, 4 water, 0 otherwise
int rashiClass(int s);   // 1 movable, 2 fixed, 3 dual, 0 otherwise
int houseClass(int h);   // 1 kendra, 2 panaphara, 3 apoklima, 0 otherwise
int direction(int s);    // 1 for 1, 5, 9; 4 for 2, 6, 10; 2 for 3, 7, 11; 3 for 4, 8, 12

// House 1 to 12 of a body's sign counted from the lagna's sign.
int houseFrom(int bodySign, int lagnaSign);

// b - a taken around the circle, in (-180, 180]: a body at 359 degrees is 3
// degrees short of one at 2 degrees.
double arcDelta(double a, double b);

// Combustion orb of body p in degrees, 0 for a body that is never combust.
double combustOrb(int p);
// True when body p (2 to 7) is within its orb of the Sun, the distance taken
// around the circle (359 and 2 are 3 degrees apart).
bool combust(int p, double bodyLongitude, double sunLongitude);

// The body among 1 to 7 furthest advanced in its sign; degrees[i] holds the
// degrees within the sign of body i (index 0 unused).
int atmaKaraka(const std::array<double, 8> &degrees);

// The sign as far from `from` as `to` is from `from`, counted on from `to`.
int signAsFarOn(int from, int to);

} // namespace SignRules
