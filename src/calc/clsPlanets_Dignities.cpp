// Dignities, relations, sign and degree aspects, orbs and speeds: read-only
// analyses over the longitude table of the last Calculate.
#include "calc/clsPlanets.h"

#include "calc/AspectRules.h"
#include "calc/CalcErrors.h"
#include "calc/DignityRules.h"
#include "calc/RelationRules.h"
#include "platform/Numbers.h"
#include "records/Common.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Bodies 1 to 9 count as planets; the lagna and any other index fail this test.
bool isPlanet(int p) { return p >= 1 && p <= 9; }

// The compound relation of planet p in `sign` with that sign's lord, whose
// own sign is `lordSign`: friendly when the temporary relation is friendly
// and the lord a natural friend, hostile when both are hostile.
struct Compound {
    bool greatFriend = false;
    bool greatEnemy = false;
};

Compound compoundWithLord(int p, int lord, int sign, int lordSign)
{
    // Expunger12 folds the signed sign difference, such as 2 - 5, before temporaryFriend judges
    // it.
    const bool temporaryFriend = DignityRules::temporaryFriend(int(Expunger12(double(sign - lordSign))));
    return {temporaryFriend && DignityRules::naturalFriend(p, lord),
            !temporaryFriend && DignityRules::naturalEnemy(p, lord)};
}

// The distance of two longitudes around the circle, 0 to 180.
double arc(double a, double b)
{
    const double d = Expunger360(a - b);
    // For 10 and 350 the forward distance is 20 and the other way 340, so the shorter 20 is
    // returned.
    return std::min(d, 360 - d);
}

} // namespace

// ---------------------------------------------------------------------------
// Dignities
// ---------------------------------------------------------------------------

bool clsPlanets::Exalted(int p) const { return DignityRules::exaltationSign(p, PlanetRashiNum(p)); }

bool clsPlanets::Debilitated(int p) const { return DignityRules::debilitationSign(p, PlanetRashiNum(p)); }

bool clsPlanets::InOwnHouse(int p) const { return DignityRules::ownSign(p, PlanetRashiNum(p)); }

bool clsPlanets::IsMoolTrikona(int p) const
{
    // Only bodies 1 to 7 have a mooltrikona test; the nodes and other indices always return false.
    return p >= 1 && p <= 7 && DignityRules::inMoolTrikona(p, LysPlnt(p));
}

QVariant clsPlanets::ExaltClass(int p) const
{
    using DignityRules::DegreeClass;
    // Bodies outside 1 to 9 skip degreeClass and read as None, which looks up the "-" heading.
    const DegreeClass c = isPlanet(p) ? DignityRules::degreeClass(p, LysPlnt(p)) : DegreeClass::None;
    QString head;
    switch (c) {
    case DegreeClass::Exalted: head = QStringLiteral("Exalted"); break;
    case DegreeClass::Mooltrikona: head = QStringLiteral("Mooltrikona"); break;
    case DegreeClass::Own: head = QStringLiteral("Own House"); break;
    case DegreeClass::Debilitated: head = QStringLiteral("Debilitated"); break;
    case DegreeClass::None: head = QStringLiteral("-"); break;
    }
    // The heading text is the key into the EXALTCLASS part of CNVT, and the lookup result is
    // returned as it comes.
    return GetTextBetween(QStringLiteral("CNVT"), head, QStringLiteral("EXALTCLASS"));
}

QVariant clsPlanets::ExaltClassEng(int p) const
{
    using DignityRules::DegreeClass;
    const DegreeClass c = isPlanet(p) ? DignityRules::degreeClass(p, LysPlnt(p)) : DegreeClass::None;
    switch (c) {
    case DegreeClass::Exalted: return QStringLiteral("Exalt");
    case DegreeClass::Mooltrikona: return QStringLiteral("Mool");
    case DegreeClass::Own: return QStringLiteral("Own");
    case DegreeClass::Debilitated: return QStringLiteral("Debi");
    case DegreeClass::None: break;
    }
    // None, including any body outside 1 to 9, gives an empty string.
    return QString();
}

bool clsPlanets::InFriendHouse(int p) const { return DignityRules::friendlySign(p, PlanetRashiNum(p)); }

bool clsPlanets::InEnemyHouse(int p) const { return DignityRules::hostileSign(p, PlanetRashiNum(p)); }

bool clsPlanets::InSamaHouse(int p) const { return DignityRules::neutralSign(p, PlanetRashiNum(p)); }

bool clsPlanets::InAdhiMitraHouse(int p) const
{
    const int sign = PlanetRashiNum(p);
    if (!isPlanet(p))
        return false;
    // The lord's own sign is where it stands in this chart, not a fixed sign, so the compound
    // relation changes with each chart.
    const int lord = PlanetRashiLordNum(sign).toInt();
    return compoundWithLord(p, lord, sign, PlanetRashiNum(lord)).greatFriend;
}

bool clsPlanets::InAdhiSatruHouse(int p) const
{
    const int sign = PlanetRashiNum(p);
    if (!isPlanet(p))
        return false;
    const int lord = PlanetRashiLordNum(sign).toInt();
    return compoundWithLord(p, lord, sign, PlanetRashiNum(lord)).greatEnemy;
}

QVariant clsPlanets::IsPlanetEnemy(int p1, int p2) const
{
    // The result is true or null, never false, so callers test isNull.
    return DignityRules::listedEnemy(p1, p2) ? QVariant(true) : QVariant();
}

// ---------------------------------------------------------------------------
// Relations and sign aspects
// ---------------------------------------------------------------------------

qint16 clsPlanets::GrahaMaitriNo() const
{
    const QVariant lord = PlanetRashiLordNum(PlanetRashiNum(PlanetIndex::Moon));
    // A null lord for the Moon's sign gives 0; otherwise the lord's traditional number is
    // returned.
    return lord.isNull() ? 0 : qint16(RelationRules::traditionalNumber(lord.toInt()));
}

int clsPlanets::GrahaRelation(const QVariant &p1, const QVariant &p2) const
{
    const int r = RelationRules::relationFromText(p1.toString(), p2.toString());
    // A negative result means relationFromText did not recognise the pair, which is reported as a
    // CalcDomainError.
    if (r < 0)
        throw CalcDomainError{QStringLiteral("Invalid procedure call or argument: GrahaRelation(%1, %2)")
                                  .arg(p1.toString(), p2.toString())};
    return r;
}

bool clsPlanets::WithEnemy(int p) const
{
    if (!isPlanet(p))
        return false;
    const int sign = PlanetRashiNum(p);
    // The first enemy from signEnemies that shares p's sign ends the search with true.
    for (int e : RelationRules::signEnemies(p)) {
        if (PlanetRashiNum(e) == sign)
            return true;
    }
    return false;
}

bool clsPlanets::IfPlanetAspects(int t, int a)
{
    // The target t may be any index, but only bodies 1 to 9 can aspect; both signs come from
    // PlanetSign.
    const int target = PlanetSign(t);
    if (!isPlanet(a))
        return false;
    return RelationRules::aspectsSign(a, PlanetSign(a), target);
}

bool clsPlanets::CheckIfPlanetAspects(int t, int a)
{
    const int target = Sign(t);
    // This variant reads signs through Sign and accepts only bodies 1 to 7 as the aspecting one.
    if (a < 1 || a > 7)
        return false;
    return RelationRules::aspectsSign(a, Sign(a), target);
}

QVariant clsPlanets::AspectedByEnemy(int p)
{
    // The enemies are tried in this fixed order and the first one that aspects p returns true;
    // none gives a null QVariant.
    for (int e : {1, 7, 2, 3, 8, 9, 4, 5, 6}) {
        if (!IsPlanetEnemy(p, e).isNull() && IfPlanetAspects(p, e))
            return true;
    }
    return QVariant();
}

bool clsPlanets::PlanetAspectedByNatBenefic(int p)
{
    for (int b : {5, 3, 7, 2}) {
        if (CheckIfPlanetAspects(b, p))
            return true;
    }
    return false;
}

bool clsPlanets::PlanetAspectedByNatMalefic(int p)
{
    for (int m : {6, 1, 4}) {
        if (CheckIfPlanetAspects(m, p))
            return true;
    }
    return false;
}

bool clsPlanets::CheckMaleficAspects(int m, int s)
{
    // Only bodies 4 and 6 are checked here; any other body returns false before its retrograde
    // state is read.
    if (m != 4 && m != 6)
        return false;
    return RelationRules::maleficAspectsSign(m, RetroGrade(m), Sign(m), s);
}

bool clsPlanets::PlanetBenefic(int p) const { return RelationRules::naturalBenefic(p); }

bool clsPlanets::PlanetMalefic(int p) const { return RelationRules::naturalMalefic(p); }

bool clsPlanets::PlanetInSameSign(int p1, int p2) { return Sign(p1) == Sign(p2); }

bool clsPlanets::PlanetWithBenefic(int p)
{
    for (int b : {5, 3, 2, 7}) {
        if (PlanetInSameSign(p, b))
            return true;
    }
    return false;
}

bool clsPlanets::PlanetWithMalefic(int p)
{
    for (int m : {1, 4, 6, 8, 9}) {
        if (PlanetInSameSign(p, m))
            return true;
    }
    return false;
}

bool clsPlanets::WithBenefic(int p) { return PlanetWithBenefic(p); }

bool clsPlanets::WithMalefic(int p) { return PlanetWithMalefic(p); }

bool clsPlanets::PlanetInKendra(int p1, int p2) { return RelationRules::inKendra(Sign(p1), Sign(p2)); }

bool clsPlanets::PlanetInTrikona(int p1, int p2) { return RelationRules::inTrikona(Sign(p1), Sign(p2)); }

bool clsPlanets::PlanetInTrika(int p1, int p2) { return RelationRules::inTrika(Sign(p1), Sign(p2)); }

bool clsPlanets::PlanetInPanaphara(int p) { return RelationRules::inPanaphara(Sign(p), Sign(PlanetIndex::Lagna)); }

bool clsPlanets::PlanetInApoklima(int p) { return RelationRules::inApoklima(Sign(p), Sign(PlanetIndex::Lagna)); }

QVariant clsPlanets::PlanetSerialNumber(int p) const
{
    const int n = RelationRules::traditionalNumber(p);
    // A body with no traditional number comes back unchanged as an int, the others as a qint16.
    return n < 0 ? QVariant(p) : QVariant::fromValue(qint16(n));
}

// ---------------------------------------------------------------------------
// Degree aspects, orbs and speeds
// ---------------------------------------------------------------------------

double clsPlanets::PlanetOrb(int p) const
{
    // Only Mercury's and Venus' orbs depend on the motion.
    const bool retrograde = (p == 2 || p == 3) && RetroGrade(p);
    return AspectRules::orb(p, retrograde);
}

double clsPlanets::PlanetMutOrb(int p1, int p2) const { return (PlanetOrb(p1) + PlanetOrb(p2)) / 2; }

int clsPlanets::PlanetDegAspect(int p1, int p2) const
{
    // Same mean orb as PlanetMutOrb: orbs of 8 and 12 give 10.
    const double mo = (PlanetOrb(p2) + PlanetOrb(p1)) / 2;
    const double l1 = LysPlnt(p1);
    const double l2 = LysPlnt(p2);
    // Both directed distances go to degreeAspect, so an aspect is found whichever body leads.
    return AspectRules::degreeAspect(Expunger360(l1 - l2), Expunger360(l2 - l1), mo);
}

QVariant clsPlanets::FindRelation(const QVariant &angle) const
{
    bool ok = false;
    const double a = Num::variantToDouble(angle, &ok);
    if (!ok)
        throw ConversionError{QStringLiteral("Type mismatch: %1").arg(angle.toString())};
    // The absolute value makes -90 match the same aspect as 90; an empty code becomes a null
    // QVariant.
    const QString code = AspectRules::westernAspect(std::fabs(a));
    return code.isEmpty() ? QVariant() : QVariant(code);
}

bool clsPlanets::WithinOrbOfSun(int p) const
{
    // The Sun is never counted as within its own orb.
    if (p == 1)
        return false;
    // Around the circle, so that a body at 0 and the Sun at 360 are together.
    return arc(LysPlnt(PlanetIndex::Sun), LysPlnt(p)) <= 15;
}

int clsPlanets::PlanetSpeedPoints(int p) const { return AspectRules::speedPoints(p); }

// Equal speed points make both PlanetIsFaster and PlanetIsSlower false, so PlanetGetFaster and
// PlanetGetSlower both return p2.
bool clsPlanets::PlanetIsFaster(int p1, int p2) const { return PlanetSpeedPoints(p1) > PlanetSpeedPoints(p2); }

bool clsPlanets::PlanetIsSlower(int p1, int p2) const { return PlanetSpeedPoints(p1) < PlanetSpeedPoints(p2); }

int clsPlanets::PlanetGetFaster(int p1, int p2) const { return PlanetIsFaster(p1, p2) ? p1 : p2; }

int clsPlanets::PlanetGetSlower(int p1, int p2) const { return PlanetIsSlower(p1, p2) ? p1 : p2; }
