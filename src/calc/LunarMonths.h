#pragma once
// Lunar months from new moon to new moon, and the intercalary (adhika)
// month among them: a lunar month in which the Sun enters no sign.
//
// Moments are Julian days in universal time. New moons are found with the
// Swiss Ephemeris once and kept for the program's life (they do not depend
// on the place or on the settings), so that a search asking at every sample
// computes each lunation once.
namespace LunarMonths {

struct Lunation {
    double start = 0;      // the new moon that opens it
    double end = 0;        // the next new moon
    double sunAtStart = 0; // the Sun's tropical longitude at each new moon
    double sunAtEnd = 0;
};

// The lunation that holds the moment: start <= jdUt < end.
Lunation LunationAt(double jdUt);

// The Sun, counted sidereally with `ayanamsha` degrees, stays in one sign
// from the lunation's new moon to the next: it enters no sign.
bool IsIntercalary(const Lunation &lunation, double ayanamsha);

// Whether the moment lies in an intercalary month.
bool IsIntercalaryAt(double jdUt, double ayanamsha);

// The lunation's month, numbered as the Vikrami months (1 Vaishakha ..
// 11 Phalguna, 12 Chaitra): the Sun's sidereal sign, 1 to 12, at the new moon
// that opens it. An intercalary month bears the number of the month that
// follows it.
int MonthNumber(const Lunation &lunation, double ayanamsha);

// The new moon nearest to `jdUt` in elongation, universal time.
double NewMoonNear(double jdUt);

} // namespace LunarMonths
