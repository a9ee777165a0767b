#include "calc/Varga.h"

#include "records/Common.h"

#include <cmath>

namespace Varga {

namespace {

int wrapSign(long long n) { return static_cast<int>(Expunger12(static_cast<double>(n))); }

int i(double x) { return static_cast<int>(std::floor(x)); }

int hora(bool odd, double d)
{
    if (odd)
        return d <= 15 ? 5 : 4;
    return d <= 15 ? 4 : 5;
}

int drekkana(int s, double d)
{
    if (d <= 10)
        return s;
    if (d <= 20)
        return wrapSign(s + 4);
    return wrapSign(s + 8);
}

// The four quarters are closed at their upper end, as the hora and the
// drekkana are, so a degree exactly on a boundary belongs to the quarter it
// ends.
int chaturthamsha(int s, double d)
{
    if (d <= 7.5)
        return s;
    if (d <= 15)
        return wrapSign(s + 3);
    if (d <= 22.5)
        return wrapSign(s + 6);
    return wrapSign(s + 9);
}

int trimshamsha(bool odd, double d)
{
    if (odd) {
        if (d <= 5)
            return 1;
        if (d <= 10)
            return 11;
        if (d <= 18)
            return 9;
        if (d <= 25)
            return 3;
        return 7;
    }
    if (d <= 5)
        return 2;
    if (d <= 12)
        return 6;
    if (d <= 20)
        return 12;
    if (d <= 25)
        return 10;
    return 8;
}

int vimshamsha(int s0, double d)
{
    const int k = i(d / 1.5);
    static const int start[3] = {1, 9, 5}; // movable, fixed, dual
    return wrapSign(k + start[s0 % 3]);
}

int bhamsha(int s0, double d)
{
    const int k = i(d / (30.0 / 27));
    static const int start[4] = {1, 4, 7, 10};
    return wrapSign(k + start[s0 % 4]);
}

int akshavedamsha(int s0, double d)
{
    const int k = i(d / (30.0 / 45));
    static const int start[3] = {1, 5, 9};
    return wrapSign(k + start[s0 % 3]);
}

} // namespace

void VargaCalc(double L, Record &rec)
{
    // A longitude of exactly 360 is 0 Aries; an exact sign boundary is the
    // start of the following sign (d = 0), so that the sign and the degrees
    // within it agree.
    L = std::fmod(L, 360.0);
    if (L < 0)
        L += 360;
    const int s = i(L / 30) + 1;
    const int s0 = s - 1;
    const double d = L - 30.0 * s0 == 0 ? 0 : Expunger30(L);
    const bool odd = s0 % 2 == 0;
    const double f = GetFraction(L / 30);

    rec[D1] = static_cast<int16_t>(s);
    rec[D2] = static_cast<int16_t>(hora(odd, d));
    rec[D3] = static_cast<int16_t>(drekkana(s, d));
    rec[D4] = static_cast<int16_t>(chaturthamsha(s, d));
    rec[D7] = static_cast<int16_t>(wrapSign(i(7 * L / 30 + 1)));
    rec[D9] = static_cast<int16_t>(wrapSign(i(9 * L / 30 + 1)));
    const int k10 = i(10 * f);
    rec[D10] = static_cast<int16_t>(wrapSign(k10 + s0 + (odd ? 1 : 9)));
    rec[D12] = static_cast<int16_t>(wrapSign(i(12 * f) + s0 + 1));
    rec[D16] = static_cast<int16_t>(wrapSign(i(16 * L / 30 + 1)));
    rec[D20] = static_cast<int16_t>(vimshamsha(s0, d));
    rec[D24] = static_cast<int16_t>(wrapSign(i(d / 1.25) + (odd ? 5 : 4)));
    rec[D27] = static_cast<int16_t>(bhamsha(s0, d));
    rec[D30] = static_cast<int16_t>(trimshamsha(odd, d));
    rec[D40] = static_cast<int16_t>(wrapSign(i(d / (30.0 / 40)) + (odd ? 1 : 7)));
    rec[D45] = static_cast<int16_t>(akshavedamsha(s0, d));
    const double r = ExpungeDbl(d, 6);
    rec[D60] = static_cast<int16_t>(wrapSign(s + i(2 * r) + 1 - 1));
    // With d below 30 the eleven parts always hold it.
    const int k11 = i(d / (30.0 / 11)) + 1;
    rec[D11] = static_cast<int16_t>(wrapSign(s - (k11 > 11 ? 11 : k11)));
}

} // namespace Varga
