#pragma once
// The program's own house formulas: sidereal time, obliquity, lagna and
// midheaven from a closed formula, and the twelve houses by trisecting each
// quadrant between the angles. The chart calculator stores what these give.
#include <array>

namespace HouseMath {

// The program's own value of pi and its degree factor, kept as they are so
// that results do not move with the compiler's constant.
inline constexpr double Pi = 3.14159265359;
inline constexpr double DegToRad = 0.017453292519944444;

// Mean obliquity of the ecliptic in degrees; T in Julian centuries from
// 1900 January 0.5.
double Obliquity(double T);

// Local sidereal time in hours, in [0, 24): T of the moment, ut its hour in
// universal time, eastLongitudeHours the place's longitude in hours (west
// negative).
double LocalSiderealTime(double T, double ut, double eastLongitudeHours);

// The rising point for sidereal time st (hours) and latitude lat (degrees,
// south negative), less the ayanamsha, in [0, 360).
double Ascendant(double st, double lat, double obliquity, double ayanamsha);

// The midheaven: the ascendant formula at latitude 0, six hours earlier.
double Midheaven(double st, double obliquity, double ayanamsha);

struct Houses {
    std::array<double, 13> mid{};   // mid[k]: mid-point of house k + 1; mid[12] repeats the lagna
    std::array<double, 13> begin{}; // begin[k]: the sandhi before mid[k]
    double lagna = 0;               // equals mid[0]
};

// Mid-points by trisecting the quadrants between the lagna and the
// midheaven, and beginnings half way between neighbouring mid-points.
Houses DivideHouses(double asc, double mc);
// The lagna the houses start from (their first mid-point), without the
// houses: the ascendant, or inside the polar circles its opposite point.
double RisingLagna(double asc, double mc);

} // namespace HouseMath
