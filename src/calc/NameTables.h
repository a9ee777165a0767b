#pragma once
// The fixed English name tables and the head rules of the naming
// operations: which head a number, a longitude or a date is looked up by.
#include <QString>
#include <QVariant>

namespace NameTables {

QString PlanetNameEng(int p);           // "Asc" .. "Plu"; "" outside 0 to 12
QString PlanetNameFullEng(int p);       // "Asccendant" .. "Pluto"; "" outside 0 to 12
QString PlanetRashiNameEngSmall(int n); // "Ari" .. "Pis"; "" outside 1 to 12
QString GetRomanNumeral(int n);         // "I" .. "XII"; "" outside 1 to 12
QString monthHead(int m);               // "January" .. "December"; "" outside 1 to 12

// True when x has a fraction above its whole part (rounded down).
bool hasFraction(double x);

// A sign number as given, or the sign of a longitude when x has a fraction.
int signOfValue(double x);
// The same with nakshatras of 360 / 27 degrees.
int nakshatraOfValue(double x);

// x as a whole number raised to the next when it has a fraction (12.4 -> 13).
double raisedToWhole(double x);

// The lord head of a nakshatra: 10 or more becomes the sum of the first and
// last digits until it is one digit (19 -> 10 -> 1, 27 -> 9).
int nakLordHead(int n);
// The same over the decimal text of any number (2.5 -> 7); a text that is
// not digits raises ConversionError.
double nakLordHeadOfValue(double x);

// The tithi head: a number with a fraction becomes its whole part plus 1;
// anything else is looked up as it stands.
QVariant tithiHead(const QVariant &t);

// Karana 1 to 11 for the naming operation from the Moon's elongation in
// degrees (0 to 360): an elongation of up to 6 degrees is karana 11.
int karanaForName(double elongation);

// Tropical sun sign 1 to 12 of a day and month, 0 for a month outside 1 to 12.
int sunSignOfDate(int day, int month);
QString sunSignHead(int sign); // "ARIES", "Taurus", ... "Pisces"; "" outside 1 to 12

} // namespace NameTables
