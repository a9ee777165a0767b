// Dignities, relations, sign and degree aspects, orbs and speeds: read-only
// analyses over the longitude table of the last Calculate.
#include "calc/clsPlanets.h"

#include "calc/CalcErrors.h"
#include "calc/DignityRules.h"
#include "startup/records/Common.h"

#include <cmath>

namespace {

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
    const bool temporaryFriend = DignityRules::temporaryFriend(int(Expunger12(double(sign - lordSign))));
    return {temporaryFriend && DignityRules::naturalFriend(p, lord),
            !temporaryFriend && DignityRules::naturalEnemy(p, lord)};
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
    return p >= 1 && p <= 7 && DignityRules::inMoolTrikona(p, LysPlnt(p));
}

QVariant clsPlanets::ExaltClass(int p) const
{
    using DignityRules::DegreeClass;
    const DegreeClass c = isPlanet(p) ? DignityRules::degreeClass(p, LysPlnt(p)) : DegreeClass::None;
    QString head;
    switch (c) {
    case DegreeClass::Exalted: head = QStringLiteral("Exalted"); break;
    case DegreeClass::Mooltrikona: head = QStringLiteral("Mooltrikona"); break;
    case DegreeClass::Own: head = QStringLiteral("Own House"); break;
    case DegreeClass::Debilitated: head = QStringLiteral("Debilitated"); break;
    case DegreeClass::None: head = QStringLiteral("-"); break;
    }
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
    return DignityRules::listedEnemy(p1, p2) ? QVariant(true) : QVariant();
}
