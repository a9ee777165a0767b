#pragma once
// Further rule checks of the muhurtha rule library that no element code
// reaches yet. A new element code for one of them needs its own SCORE row.
//
// Pure functions; ranges as in RuleChecksPanchanga.h. Values outside their
// ranges answer false (or 0).

namespace MuhuRules {

// 1 for the movable karanas 1..7, 2 for the fixed karanas 8..11, else 0.
int GetKaranaClass(int karana);

// Vishti (Bhadra) is karana 7.
bool IsVishtiKarana(int karana);

// Nakshatra classes 1..10 (the seven natures: 1 fixed, 2 movable, 3 fierce,
// 4 mixed, 5 light, 6 soft, 7 sharp; and the facings: 8 upward, 9 downward,
// 10 level).
bool IsNakInClass(int nakshatra, int nakClass);

// Tithis and nakshatras void (shunya) in a month 1..12.
bool IsMonthVoidTithi(int tithi, int month);
bool IsMonthVoidNak(int nakshatra, int month);

// The longitude (degrees) lies in the poison window of its nakshatra:
// 53'20" (4 of the nakshatra's 60 ghatis) from the window's start, the start
// included and the end excluded.
bool IsVishNakLongi(double longitude);

// Where Bhadra lives: 1, 2 or 3 by the Moon's sign when Bhadra holds (the
// vishti karana, CheckBhadra), 4 when it does not; 0 for a sign outside
// 1..12. The tithi and the half of the day of the second form add nothing.
int GetBhadraAbode(int moonSign, int karana);
int GetBhadraAbode(int moonSign, int karana, int tithi, bool firstHalf);

// Nakshatra shula for a travel direction 1..4.
bool IsNakShula(int nakshatra, int direction);

// The time (decimal hours) lies in the weekday's shula period for the
// direction; sunrise and sunset in decimal hours. Windows [lo, hi).
bool DishaShulaTime(double sunrise, double sunset, double timeHours, int direction,
                    int weekday);

// Group 0..5 of a value by the unit interval that holds it.
int GetNineGroup(double x);

// Karana 11 together with a tithi from 8 to 15.
bool IsKarana11Tithi(int karana, int tithi);

// Count tests between two numbers (nakshatras counted round the 27).
bool IsSevenCountBad(int a, int b);
bool IsNakCountBad(int a, int b);

// The longitude (degrees) lies within 0.8 degrees of the junction at the end
// of nakshatra 9, 18 or 27, or at the start of 1, 10 or 19; both ends included.
bool IsGandanta(int nakshatra, double longitude);

// Direction number of a value 1..12 (0 otherwise).
int GetMonthDirection(int x);

} // namespace MuhuRules
