#pragma once
// Two scales for the cost of a sample. The bare calculation is the Swiss
// Ephemeris calls that one whole clsPlanets::Calculate makes, and nothing
// else (keep it in step with clsPlanets_Ephemeris.cpp and
// clsPlanets_Houses.cpp). The floor is the calls for what the rules read.
#include <QDateTime>

struct BarePlace {
    double latitude = 0;  // degrees, north positive
    double longitude = 0; // degrees, east positive
};

// One chart's library calls for a moment in universal time.
void BareCalculation(const QDateTime &ut, const BarePlace &place);

// Processor time of this process so far, in seconds.
double ProcessSeconds();

// Seconds of processor time for one BareCalculation: the median of `rounds`
// runs of `calls` moments 150 minutes apart.
double BareCalculationSeconds(int rounds, int calls);

// The floor under the cost of a sample: the library calls for what the
// muhurtha rules read and nothing more. One house call for the lagna, the
// seven planets and the node of `nodeMode` (1 mean, 2 true) without speed,
// and one ayanamsha, whose sidereal mode is set once beforehand.
void FloorCalculation(const QDateTime &ut, const BarePlace &place, int nodeMode);

// Seconds of processor time for one FloorCalculation, measured as
// BareCalculationSeconds is.
double FloorCalculationSeconds(int rounds, int calls, int nodeMode);
