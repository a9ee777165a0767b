#pragma once
// Tables behind the chart calculator's strength predicates: own signs as
// these predicates count them, the deepest degrees, directional strength and
// the wider combustion orbs. Planets by PlanetIndex. Exaltation and
// debilitation signs are the dignities' (DignityRules).

namespace PredicateRules {

// Whether s is one of p's own signs: the dignities' own signs, and also
// Mercury's Virgo, and Aquarius, Pisces and Scorpio for Uranus, Neptune
// and Pluto.
bool ownSign(int p, int s);

// Deepest exaltation degree of planets 1 to 7 (the debilitation degree is
// opposite); negative for any other body.
double deepestExaltation(int p);
double deepestDebilitation(int p);

// The house, counted from a reference sign, in which planet p (1 to 7) has
// directional strength; 0 for any other body.
int digBalaHouse(int p);

// The combustion orb of the combustion text, 0 for a body never combust.
double astaOrb(int p, bool retrograde);

} // namespace PredicateRules
