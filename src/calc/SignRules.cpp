/*
 * Answers sign queries from longitudes and sign numbers: sign and house arithmetic, lords and
 * classes by table or modulus, and distances around the circle, one of them the combustion test.
 */
#include "calc/SignRules.h"

#include "platform/Numbers.h"
#include "records/Common.h"

#include <cmath>

namespace SignRules {

int signOf(double longitude)
{
    const int s = int(std::floor(longitude / 30)) + 1;
    // Only one 12 is taken off, so longitudes are expected in [0, 360]: 360 gives 13 and then 1.
    return s > 12 ? s - 12 : s;
}

double ConvertRashiNum(double x)
{
    const double q = x / 30;
    return std::floor(q) == q ? q : std::floor(q) + 1;
}

int signLord(int s)
{
    static const int lords[] = {4, 3, 2, 7, 1, 2, 3, 4, 5, 6, 6, 5};
    return s >= 1 && s <= 12 ? lords[s - 1] : 0;
}

int rashiElement(int s) { return s >= 1 && s <= 12 ? (s - 1) % 4 + 1 : 0; }

int rashiClass(int s) { return s >= 1 && s <= 12 ? (s - 1) % 3 + 1 : 0; }

int houseClass(int h) { return h >= 1 && h <= 12 ? (h - 1) % 3 + 1 : 0; }

int direction(int s)
{
    static const int dirs[] = {1, 4, 2, 3};
    return s >= 1 && s <= 12 ? dirs[(s - 1) % 4] : 0;
}

int houseFrom(int bodySign, int lagnaSign) { return int(Expunger12(double(bodySign - lagnaSign + 1))); }

double combustOrb(int p)
{
    switch (p) {
    case 2:
    case 3:
        return 7;
    case 4:
        return 8;
    case 5:
    case 6:
        return 9;
    case 7:
        return 12;
    default:
        return 0;
    }
}

double arcDelta(double a, double b)
{
    // fmod keeps the sign of b - a, so both ends are folded: 2 - 359 = -357 becomes 3, and -180
    // becomes 180 to keep the range half-open.
    double d = std::fmod(b - a, 360.0);
    if (d > 180)
        d -= 360;
    else if (d <= -180)
        d += 360;
    return d;
}

bool combust(int p, double bodyLongitude, double sunLongitude)
{
    const double orb = combustOrb(p);
    if (orb == 0)
        return false;
    double d = std::fabs(std::fmod(bodyLongitude - sunLongitude, 360.0));
    if (d > 180)
        d = 360 - d;
    return d <= orb;
}

int atmaKaraka(const std::array<double, 8> &degrees)
{
    int best = 0;
    // top keeps Num::roundHalfEven of the leader's degrees rather than the degrees themselves, and
    // a later body wins when it exceeds that value; bodies at 0 never win, and all zeros give 0.
    long long top = 0;
    for (int p = 1; p <= 7; ++p) {
        const double d = degrees[size_t(p)];
        if (d > double(top)) {
            best = p;
            top = Num::roundHalfEven(d);
        }
    }
    return best;
}

int signAsFarOn(int from, int to)
{
    const double n = Expunger12(double(to - from));
    return int(Expunger12(to + n));
}

} // namespace SignRules
