#pragma once
// The fixed tables of the planetary periods: the Vimshottari order of lords
// and their years, the Mudda cycle and the TriPeriod values, each indexed by
// the Vimshottari period k (1 Ketu to 9 Mercury).

namespace DashaRules {

// PlanetIndex of the lord of period k; 0 outside 1 to 9.
int vimLord(int k);

// Vimshottari years of the planet with PlanetIndex p (1 to 9); 0 for any
// other body.
int vimYearsOfPlanet(int p);

// Days of period k in the Mudda cycle (365 in all); 0 outside 1 to 9.
int muddaDays(int k);

// Thirds of a year of period k in the TriPeriod (two thirds of its
// Vimshottari years); 0 outside 1 to 9.
int triPeriodThirds(int k);

} // namespace DashaRules
