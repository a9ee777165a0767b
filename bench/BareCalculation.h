#pragma once
// The Swiss Ephemeris calls that one clsPlanets::Calculate makes, and nothing
// else: the floor under the cost of a chart. Keep it in step with the calls in
// clsPlanets_Ephemeris.cpp and clsPlanets_Houses.cpp.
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
