#pragma once
// The classes of the Moon's sign and nakshatra that marriage matching
// compares: the rules behind the chart calculator's matching attributes.
// Every function answers 0 (or an empty text) outside its table.
#include <QString>

namespace MatchingRules {

// Varna 1 to 4 of sign s: scheme 1 (North Indian) or scheme 2 (South Indian).
int varnaOf(int s, int scheme);

// Vasya group 1 to 5 of sign s and the group's text key ("MANAV" ...).
int vasyaOf(int s);
QString vasyaKey(int group);

// Classes of nakshatra n (1 to 27).
int ganaOf(int n);          // 1 rakshasa, 2 manushya, 3 deva
int nadiOf(int n);          // 1 adi, 2 madhya, 3 antya
QString rajjuTypeOf(int n); // "F", "W", "B", "T" or "H"
int tatwaOf(int n);         // 1 to 5
int vihagaOf(int n);        // 1 to 5

// Yoni 1 to 14 of nakshatra n, read from the yoni list; 0 when n is not in it.
int yoniOf(int n);

// Nadi pada 1 to 3 of the Moon's pada within its group of three nakshatras.
int nadiPadaOf(double moonLongitude);

// Paya 1 to 4 of the Moon's sign counted from the lagna's sign.
int payaOf(int lagnaSign, int moonSign);

} // namespace MatchingRules
