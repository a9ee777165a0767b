#include "calc/HouseMath.h"

#include "records/Common.h"

#include <cmath>

namespace HouseMath {

double Obliquity(double T) { return 23.452294 - 0.0130125 * T; }

double LocalSiderealTime(double T, double ut, double eastLongitudeHours)
{
    const double s0 = 24 * GetFraction(0.2769 + 100.00214 * T);
    double st = 24 * GetFraction((s0 + ut + eastLongitudeHours) / 24);
    if (st < 0)
        st += 24;
    return st;
}

double Ascendant(double st, double lat, double obliquity, double ayanamsha)
{
    // The tangent of the ascendant is -cos(theta) / (sin(e) tan(phi) +
    // cos(e) sin(theta)). Taking it with the two-argument arctangent picks
    // the eastern point directly; the older rule of comparing with the
    // meridian + 90 degrees picks the western point beyond about 65 degrees
    // south, and has no value where the denominator is exactly zero.
    const double theta = st * Pi / 12;
    const double phi = lat * DegToRad;
    const double e = obliquity * DegToRad;
    const double den = std::sin(e) * std::sin(phi) / std::cos(phi) + std::cos(e) * std::sin(theta);
    double y = std::atan2(std::cos(theta), -den) / DegToRad;
    y -= ayanamsha;
    y = std::fmod(y, 360.0);
    if (y < 0)
        y += 360;
    if (y >= 360)
        y -= 360;
    return y;
}

double Midheaven(double st, double obliquity, double ayanamsha)
{
    return Ascendant(st - 6, 0, obliquity, ayanamsha);
}

namespace {

void fillCusps(Houses &h, double base, double step, int start)
{
    for (int i = 0; i < 4; ++i) {
        double v = base + i * step;
        if (v >= 360)
            v -= 360;
        if (v < 0)
            v += 360;
        h.mid[start - 1 + i] = v;
    }
}

double wrapBelow360(double v) { return v >= 360 ? v - 360 : v; }

} // namespace

double RisingLagna(double asc, double mc)
{
    // Inside the polar circles the formula can put the midheaven more than
    // half a circle behind the lagna; the opposite point then rises (as the
    // ephemeris library also takes it), which keeps every quadrant positive.
    const double behind = std::fmod(asc - mc + 720, 360.0);
    return behind > 180 ? wrapBelow360(asc + 180) : asc;
}

Houses DivideHouses(double asc, double mc)
{
    Houses h;
    asc = RisingLagna(asc, mc);
    const double ic = wrapBelow360(mc + 180);
    const double p = std::fmod(ic - asc + 720, 360.0) / 3; // a third of lagna to lower meridian
    const double q = 60 - p;                                // a third of lower meridian to descendant
    fillCusps(h, asc, p, 1);
    fillCusps(h, ic, q, 4);
    fillCusps(h, wrapBelow360(asc + 180), p, 7);
    fillCusps(h, mc, q, 10);

    double b = h.mid[0] + h.mid[11];
    if (h.mid[11] > h.mid[0])
        b += 360;
    b /= 2;
    b = wrapBelow360(wrapBelow360(b));
    h.begin[0] = b;
    for (int i = 1; i <= 12; ++i) {
        double v = (h.mid[i] + h.mid[i - 1]) / 2;
        if (h.mid[i] < h.mid[i - 1])
            v += 180;
        if (v > 360)
            v -= 360;
        h.begin[i] = v;
    }
    h.lagna = h.mid[0];
    return h;
}

} // namespace HouseMath
