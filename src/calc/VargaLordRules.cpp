/*
 * Finds the lords and part numbers of the divisions a body occupies, from its sign and its degrees
 * in the sign. Most divisions split the 30 degrees into equal parts with partOf, which closes each
 * part at its upper end. The lord then comes from a fixed table, or is the lord of a sign counted
 * on from the body's own sign.
 */
#include "calc/VargaLordRules.h"

#include "calc/SignRules.h"
#include "platform/Numbers.h"
#include "records/Common.h"

#include <algorithm>
#include <cmath>

namespace VargaLordRules {
namespace {

// Part 1 to `parts` of d with parts of width w; beyond the last bound, the last part.
int partOf(double d, double w, int parts)
{
    // Example: with w 7.5, a d of exactly 7.5 returns part 1 and a d of 8 returns part 2.
    for (int j = 1; j < parts; ++j) {
        if (d <= j * w)
            return j;
    }
    return parts;
}

// The k-th sign counted from s, with s itself as the first.
int lordOfSignFrom(int s, int k) { return SignRules::signLord(int(Expunger12(double(s + k - 1)))); }

// The part number raised to the next whole number when it has a fraction.
int ceilPart(double x) { return int(std::ceil(x)); }

} // namespace

int horaLord(int s, double d)
{
    const bool firstHalf = d <= 15;
    const bool odd = s % 2 == 1;
    // Gives 1 in the first half of an odd sign or the second half of an even one, and 7 otherwise.
    return firstHalf == odd ? 1 : 7;
}

int drekkanaLord(int s, double d)
{
    if (d <= 10)
        return SignRules::signLord(s);
    if (d <= 20)
        return lordOfSignFrom(s, 5);
    if (d <= 30)
        return lordOfSignFrom(s, 9);
    return 0;
}

int chaturthamshLord(int s, double d)
{
    static const int from[] = {1, 4, 7, 10};
    return lordOfSignFrom(s, from[partOf(d, 7.5, 4) - 1]);
}

int panchamAmshLord(double d)
{
    static const int lords[] = {3, 2, 5, 6, 4};
    return lords[partOf(d, 6, 5) - 1];
}

int sastamshLord(double d)
{
    static const int lords[] = {3, 4, 5, 6, 6, 5};
    return lords[partOf(d, 5, 6) - 1];
}

int varAshtamamshaLord(int s, double d)
{
    static const int movable[] = {4, 3, 2, 7, 1, 2, 3, 4};
    static const int fixed[] = {1, 2, 3, 4, 5, 6, 6, 5};
    static const int dual[] = {5, 6, 6, 5, 4, 3, 2, 7};
    const int part = partOf(d, 3.75, 8) - 1;
    switch (SignRules::rashiClass(s)) {
    case 1:
        return movable[part];
    case 2:
        return fixed[part];
    default:
        return dual[part];
    }
}

int navamshaSign(double longitude)
{
    const double y = ExpungeDbl(longitude, 40);
    return ceilPart(y / (10.0 / 3.0));
}

int sashtiAmshaPart(int s, double d)
{
    int k = ceilPart(d * 2);
    // The parts of an even sign are reversed. Example: in sign 2 with d 0.3, k is ceil(0.6), which
    // is 1, so the part is 60.
    if (s % 2 == 0)
        k = 61 - k;
    return k;
}

bool sashtiAmshaBenefic(int s, double d)
{
    static const int malefic[] = {1,  2,  7,  8,  9,  10, 11, 12, 15, 16, 30, 31, 32,
                                  33, 36, 40, 41, 42, 43, 44, 47, 48, 51, 52, 55, 59};
    const int k = sashtiAmshaPart(s, d);
    return std::find(std::begin(malefic), std::end(malefic), k) == std::end(malefic);
}

int decanate(double tropicalLongitude)
{
    // Example: 10.4 rounds to 10, which is decanate 1, while 10.6 rounds to 11, which is decanate
    // 2.
    const long long x = Num::roundHalfEven(tropicalLongitude) % 30;
    if (x <= 10)
        return 1;
    if (x <= 20)
        return 2;
    return 3;
}

} // namespace VargaLordRules
