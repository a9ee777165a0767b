#pragma once
// Nakshatras, padas, taras, tithis, karanas and yogas of longitudes: the
// rules behind the chart calculator's lunar queries.

namespace LunarRules {

constexpr double kNakshatraSpan = 360.0 / 27.0;

// Nakshatra 1 to 27 of a longitude; 360 itself is the start of Ashwini.
int nakshatraOf(double longitude);

// Vimshottari lord (planet number) of nakshatra n, 0 outside 1 to 27.
int nakLordNum(int n);

// True when nakshatra n is one of the three ruled by planet q (1 to 7).
bool nakshatraOfLord(int n, int q);

// Pada of a longitude: a quarter boundary starts the next pada, the end of
// the nakshatra is pada 4.
int nakPadaNum(double longitude);
// Pada of a body: a boundary belongs to the pada that it ends.
int nakPadaOfBody(double longitude);

// The Moon's nakshatra in the 28 scheme: Abhijit (28) from 276.4 to 280.54.
int nak28(double moonLongitude);

// Tara 1 to 9 of nakshatra b counted from nakshatra a.
int taraNum(int a, int b);

// Moon minus Sun in [0, 360).
double tithiValue(double moon, double sun);

int tithiPaksha(int t); // 1 bright (t <= 15), 2 dark
int tithiType(int t);   // 0 to 4

// Karana 1 to 11 of the Moon's elongation in degrees (0 to 360).
int karanaOfElongation(double d);

} // namespace LunarRules
