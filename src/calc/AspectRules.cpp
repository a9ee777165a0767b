#include "calc/AspectRules.h"

#include "records/Common.h"

#include <array>

namespace AspectRules {

namespace {

// d lies from low to high, both bounds taken into the circle first.
bool within(double d, double low, double high) { return Expunger360(low) <= d && d <= Expunger360(high); }

// d lies within mo of `angle`; the extra degree widens only the upper bound.
bool near(double d, double angle, double mo) { return within(d, angle - mo, angle + mo + 1); }

bool conjunct(double d, double mo) { return d <= Expunger360(mo + 1) || d >= Expunger360(360 - mo); }
bool square(double d, double mo) { return near(d, 90, mo) || near(d, 270, mo); }
bool trine(double d, double mo) { return near(d, 120, mo) || near(d, 240, mo); }
bool sextile(double d, double mo) { return near(d, 60, mo) || near(d, 300, mo); }
bool opposite(double d, double mo) { return near(d, 180, mo); }

struct WesternAspect {
    const char *code;
    double low1, high1, low2, high2; // the second range empty when low2 > high2
};

// Tried in this order; the first range that holds gives the code.
constexpr std::array<WesternAspect, 11> kWestern{{
    {"CNJ", 0, 3.33, 356.67, 360},
    {"OPP", 176.67, 183.33, 1, 0},
    {"SQU", 86.67, 93.33, 266.67, 273.33},
    {"TRN", 116.67, 123.33, 236.67, 243.33},
    {"SXT", 56.67, 63.33, 296.67, 303.33},
    {"SQQ", 131.67, 138.33, 221.67, 228.33},
    {"SSQ", 41.67, 48.33, 311.67, 318.33},
    {"QNC", 146.67, 153.33, 206.67, 213.33},
    {"SSX", 26.67, 33.33, 326.67, 333.33},
    {"QNT", 68.67, 75.33, 284.67, 291.33},
    {"BQT", 140.67, 147.33, 212.67, 219.33},
}};

} // namespace

double orb(int p, bool retrograde)
{
    switch (p) {
    case 1: return 15;
    case 2:
    case 3: return retrograde ? 6 : 7;
    case 4: return 8;
    case 5:
    case 6: return 9;
    case 7: return 12;
    default: return 0;
    }
}

int degreeAspect(double d1, double d2, double mo)
{
    int r = NoAspect;
    if (conjunct(d1, mo) && conjunct(d2, mo))
        r = Conjunction;
    if (square(d1, mo) && square(d2, mo))
        r = Square;
    if (trine(d1, mo) && trine(d2, mo))
        r = Trine;
    if (sextile(d1, mo) && sextile(d2, mo))
        r = Sextile;
    if (opposite(d1, mo) && opposite(d2, mo))
        r = Opposition;
    return r;
}

QString westernAspect(double a)
{
    for (const WesternAspect &w : kWestern) {
        if ((w.low1 <= a && a <= w.high1) || (w.low2 <= a && a <= w.high2))
            return QString::fromLatin1(w.code);
    }
    return {};
}

int speedPoints(int p)
{
    switch (p) {
    case 7: return 7;
    case 2: return 6;
    case 3: return 5;
    case 1: return 4;
    case 4: return 3;
    case 5: return 2;
    case 6: return 1;
    default: return 0;
    }
}

} // namespace AspectRules
