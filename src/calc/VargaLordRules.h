#pragma once
// Lords of the divisions that a body occupies, from its sign s (1 to 12)
// and its degrees d within the sign (0 to 30). Part j of width w covers
// ((j - 1) w, j w], the first part also 0. Lords are planet numbers, 0 none.

namespace VargaLordRules {

int horaLord(int s, double d);
int drekkanaLord(int s, double d);
int chaturthamshLord(int s, double d);
int panchamAmshLord(double d);
int sastamshLord(double d);
int varAshtamamshaLord(int s, double d);

// Navamsha sign 1 to 12 of a longitude (a navamsha includes its end).
int navamshaSign(double longitude);

// The D60 part 1 to 60 of the degrees in the sign, counted from the end in
// an even sign; 0 for a body at exactly 0 degrees of longitude.
int sashtiAmshaPart(int s, double d);
bool sashtiAmshaBenefic(int s, double d);

// Decanate 1 to 3 of a tropical longitude, rounded to a whole degree first.
int decanate(double tropicalLongitude);

} // namespace VargaLordRules
