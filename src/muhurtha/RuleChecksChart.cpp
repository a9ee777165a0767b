/*
 * Implements the chart-based muhurtha checks as table lookups and as counts round the circle of 12
 * signs or 27 nakshatras. The lagna's purity is judged body by body against a bitmask of barred
 * houses, while latta walks a list of kicks and stops at the first hit.
 */
#include "muhurtha/RuleChecksChart.h"

#include "records/Common.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace MuhuRules {

namespace {

bool oneOf(int v, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), v) != set.end();
}

bool validSign(int s) { return s >= 1 && s <= 12; }
bool validNak(int n) { return n >= 1 && n <= 27; }

// Bit h stands for house h, so houses 1..12 use bits 1..12 and bit 0 stays clear. For example,
// houseSet({1, 7}) is 0x82.
constexpr unsigned houseSet(std::initializer_list<int> houses)
{
    unsigned mask = 0;
    for (int h : houses)
        mask |= 1u << h;
    return mask;
}

struct HouseBan {
    int body;
    unsigned houses; // bit h set: house h breaks the purity
};

// The houses in which each body breaks the lagna's purity.
constexpr HouseBan kHouseBans[] = {
    {1, houseSet({1, 7})},     {7, houseSet({1, 6, 7, 8, 12})}, {4, houseSet({1, 7, 8, 10})},
    {2, houseSet({7, 8})},     {5, houseSet({7, 8})},           {3, houseSet({3, 6, 7, 8})},
    {6, houseSet({1, 7, 12})}, {8, houseSet({1, 7})},           {9, houseSet({1, 7})},
};

struct Kick {
    int body;
    int offset;
};

// The order matters only for stopping early; the Moon's own kick is last.
const Kick kKicks[] = {{1, 12}, {6, 8}, {5, 6}, {4, 3}, {2, -7}, {8, -9}, {3, -5}};

} // namespace

bool IsJupVenCombust(bool jupiterCombust, bool venusCombust)
{
    return jupiterCombust || venusCombust;
}

int HouseFromLagna(int lagnaSign, int bodySign)
{
    // Example: with the lagna in sign 3 and a body in sign 7, 7 - 3 + 1 = 5, the 5th house. A body
    // in the lagna's own sign gives 1.
    return static_cast<int>(Expunger12(bodySign - lagnaSign + 1));
}

int SignLordOf(int sign)
{
    static const int kLord[] = {4, 3, 2, 7, 1, 2, 3, 4, 5, 6, 6, 5};
    return validSign(sign) ? kLord[sign - 1] : 0;
}

std::vector<PurityBreak> LagnaShuddhiBreaks(const BodyValues &signs)
{
    std::vector<PurityBreak> breaks;
    const int lagna = signs[0];
    // An invalid lagna gives no breaks, so CheckLagnaShuddhi answers false. Bodies with an invalid
    // sign are skipped one by one.
    if (!validSign(lagna))
        return breaks;
    const int lord = SignLordOf(lagna);
    for (int body = 1; body < int(signs.size()); ++body) {
        const int sign = signs[body];
        if (!validSign(sign))
            continue;
        const int house = HouseFromLagna(lagna, sign);
        // Only the lord standing in the 1st house is spared. The same lord in another barred house
        // still breaks the purity.
        if (body == lord && house == 1)
            continue;
        // Each body has exactly one entry in kHouseBans, so a body adds at most one break.
        for (const HouseBan &ban : kHouseBans) {
            if (ban.body == body && (ban.houses & (1u << house)))
                breaks.push_back({body, house});
        }
    }
    return breaks;
}

bool CheckLagnaShuddhi(const BodyValues &signs) { return !LagnaShuddhiBreaks(signs).empty(); }

// The body's own star is the first of the count either way: the 12th
// forward from 20 is 4, the 7th back from 3 is 24.
bool IsLattaHit(int target, int nak, int offset)
{
    if (offset == 0)
        return false;
    // Moving the count by one makes the body's own star the first, so an offset of 1 or -1 hits
    // that star itself.
    const int step = offset > 0 ? offset - 1 : offset + 1;
    const double k = ExpungeDbl(nak + step, 27);
    return k == target;
}

bool IsLattaDosha(int moonNak, const BodyValues &naks, double moonLongi)
{
    if (!validNak(moonNak))
        return false;
    // Returns at the first kick found, so the Moon's longitude is read only when no other body
    // kicks. Bodies with an invalid nakshatra are passed over.
    for (const Kick &kick : kKicks) {
        if (validNak(naks[kick.body]) && IsLattaHit(moonNak, naks[kick.body], kick.offset))
            return true;
    }
    return moonLongi <= 180 && validNak(naks[7]) && IsLattaHit(moonNak, naks[7], -22);
}

bool IsPaatDosha(int moonNak, int sunNak)
{
    switch (moonNak) {
    case 4: return oneOf(sunNak, {6, 7, 11, 14, 19, 24});
    case 5: return oneOf(sunNak, {5, 6, 10, 13, 18, 23});
    case 10: return oneOf(sunNak, {1, 5, 8, 13, 18, 27});
    case 12: return oneOf(sunNak, {3, 6, 11, 12, 16, 25});
    case 13: return oneOf(sunNak, {2, 5, 10, 15, 24, 25});
    case 15: return oneOf(sunNak, {3, 8, 13, 22, 23, 27});
    case 17: return oneOf(sunNak, {1, 6, 11, 20, 21, 25});
    case 19: return oneOf(sunNak, {4, 9, 18, 19, 23, 26});
    case 21: return oneOf(sunNak, {2, 7, 11, 12, 16, 19, 24});
    case 26: return oneOf(sunNak, {2, 11, 12, 16, 19, 24});
    case 27: return oneOf(sunNak, {1, 10, 11, 15, 18, 23});
    default: return false;
    }
}

bool IsKrantiSamya(int sunSign, int moonSign)
{
    // A match needs the Sun and the Moon both in the same pair, in either order or both in one of
    // its signs. Sun 2 with Moon 10 holds; Sun 2 with Moon 5 does not.
    static const int kPair[][2] = {{1, 5}, {2, 10}, {7, 11}, {6, 12}, {4, 8}, {3, 9}};
    for (const auto &pair : kPair) {
        if (oneOf(sunSign, {pair[0], pair[1]}) && oneOf(moonSign, {pair[0], pair[1]}))
            return true;
    }
    return false;
}

bool IsYutiDosha(int moonNak, const BodyValues &naks)
{
    if (!validNak(moonNak))
        return false;
    // Mercury (2) and Jupiter (5) are not compared. The Moon's nakshatra is checked first, so an
    // out-of-range value for a body never matches.
    for (int body : {1, 4, 6, 8, 9, 3}) {
        if (naks[body] == moonNak)
            return true;
    }
    return false;
}

bool IsJamitraDosha(const BodyValues &signs)
{
    if (!validSign(signs[0]))
        return false;
    // Jamitra is the 7th house itself, the lagna's sign counted as the 1st.
    const int target = static_cast<int>(Expunger12(signs[0] + 6));
    // Example: with the lagna in sign 9, 9 + 6 = 15 is brought to 3, and any body from the Sun to
    // Ketu in sign 3 stands in the jamitra.
    for (int body = 1; body <= 9; ++body) {
        if (signs[body] == target)
            return true;
    }
    return false;
}

bool IsUpagrahaDosha(int sunNak, int moonNak)
{
    if (!validNak(sunNak) || !validNak(moonNak))
        return false;
    // Both stars are counted, so the Sun's own star is 1. With the Sun in 10 and the Moon in 14,
    // 14 - 10 + 1 = 5, which is an upagraha place.
    const int v = static_cast<int>(Expunger27(moonNak - sunNak + 1));
    return oneOf(v, {5, 7, 8, 10, 14, 15, 19, 21, 22, 23, 24, 25});
}

bool IsTithiDagdha(int sunSign, int tithi)
{
    switch (sunSign) {
    // Each pair of signs burns one tithi and the one 15 later, the same tithi of the other paksha.
    // A sign outside 1..12 gives false.
    case 9: case 12: return oneOf(tithi, {2, 17});
    case 2: case 11: return oneOf(tithi, {4, 19});
    case 1: case 4: return oneOf(tithi, {6, 21});
    case 3: case 6: return oneOf(tithi, {8, 23});
    case 5: case 8: return oneOf(tithi, {10, 25});
    case 7: case 10: return oneOf(tithi, {12, 27});
    default: return false;
    }
}

bool IsVedhaNak(int) { return false; }
bool IsEkargalaDosha() { return false; }
bool CheckBoySurya(int, int) { return false; }
bool CheckGirlGuru(int, int) { return false; }
bool CheckBoyMoon(int, int) { return false; }
bool CheckGirlMoon(int, int) { return false; }

} // namespace MuhuRules
