// Strength and state predicates: dignity by sign, directional strength,
// deepest degrees, hora, combustion, day chart and occupation of a sign.
#include "calc/DignityRules.h"
#include "calc/PredicateRules.h"
#include "calc/SignRules.h"
#include "calc/clsPlanets.h"
#include "platform/Numbers.h"
#include "records/Common.h"

#include <cmath>
#include <limits>

namespace {

// A sign or longitude held in a variant; NaN (equal to nothing) when the
// variant holds no number.
double numberOr(const QVariant &v)
{
    bool ok = false;
    const double d = Num::variantToDouble(v, &ok);
    return ok ? d : std::numeric_limits<double>::quiet_NaN();
}

// A sign held in a variant as a whole number; 0 (no sign) for anything else.
int signOr(const QVariant &v)
{
    const double d = numberOr(v);
    return d >= 1 && d <= 12 && d == std::floor(d) ? int(d) : 0;
}

} // namespace

bool clsPlanets::CheckIfExalted(int p, const QVariant &s) const
{
    return DignityRules::exaltationSign(p, signOr(s));
}

bool clsPlanets::CheckIfDebi(int p, const QVariant &s) const
{
    return DignityRules::debilitationSign(p, signOr(s));
}

bool clsPlanets::CheckOwnHouse(int p, const QVariant &s) const
{
    return PredicateRules::ownSign(p, signOr(s));
}

bool clsPlanets::CheckDigBala(int p, const QVariant &s, const QVariant &r) const
{
    const int h = PredicateRules::digBalaHouse(p);
    if (h == 0)
        return false;
    const double sign = numberOr(s);
    const double ref = numberOr(r);
    // The first house is the reference sign itself, as given.
    if (h == 1)
        return sign == ref;
    return std::isfinite(ref) && sign == Expunger12(ref + h - 1);
}

bool clsPlanets::CheckIfStrong(int p, const QVariant &s) const
{
    const int lagnaSign = int(std::trunc(BhavMid(0).toDouble() / 30)) + 1;
    return CheckIfExalted(p, s) || CheckOwnHouse(p, s) || CheckDigBala(p, s, lagnaSign);
}

bool clsPlanets::CheckHighestExaltDeg(int p) const
{
    const double c = PredicateRules::deepestExaltation(p);
    if (c < 0)
        return false;
    const double x = LysPlnt(p);
    return c - 0.5 <= x && x <= c;
}

bool clsPlanets::CheckHighestDebiDeg(int p) const
{
    const double c = PredicateRules::deepestDebilitation(p);
    if (c < 0)
        return false;
    const double x = LysPlnt(p);
    return c - 0.5 <= x && x <= c;
}

int clsPlanets::CheckHora(int p)
{
    const int s = Sign(p);
    if (s < 1 || s > 12)
        return 0;
    // An exact multiple of 30 reads as 30, the end of the sign before.
    const double d = Expunger30(LysPlnt(p));
    const bool firstHalf = d <= 15;
    const bool odd = s % 2 == 1;
    return firstHalf == odd ? 1 : 7;
}

bool clsPlanets::CheckIfCombust(const QVariant &a, int p, const QVariant &b) const
{
    const double orb = SignRules::combustOrb(p);
    if (orb == 0)
        return false;
    return std::fabs(numberOr(a) - numberOr(b)) <= orb;
}

QVariant clsPlanets::AstaText(int p) const
{
    bool combust = false;
    if (PredicateRules::astaOrb(p, false) > 0) {
        const double orb = PredicateRules::astaOrb(p, RetroGrade(p));
        combust = std::fabs(LysPlnt(PlanetIndex::Sun) - LysPlnt(p)) <= orb;
    }
    return GetTextBetween(QStringLiteral("CNVT"), combust ? QStringLiteral("True") : QStringLiteral("False"),
                          QStringLiteral("ASTA"));
}

bool clsPlanets::CheckIfDay() const
{
    double x = LysPlnt(PlanetIndex::Lagna) - LysPlnt(PlanetIndex::Sun);
    if (x < 0)
        x += 360;
    return 0 < x && x < 180;
}

int clsPlanets::CountPlanetInSign(int s)
{
    int count = 0;
    for (int p = 1; p <= 7; ++p)
        if (Sign(p) == s)
            ++count;
    return count;
}

QVariant clsPlanets::AgePeriodMethod2(const QVariant &) const { return {}; }
