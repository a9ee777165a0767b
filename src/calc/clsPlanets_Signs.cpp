/*
 * Maps body longitudes to signs, houses, sign lords and a few derived points such as the
 * atmakaraka and the arudha and upapada lagnas. PlanetSign and KrishAmsha fill two caches only
 * when asked, and RenewDerivedCaches empties them. In both caches 0 means "not yet worked out".
 * PlanetRashiNum, GetSign and NavamshSign go straight to SignRules and skip the cache. Methods
 * that return a lord give an empty QVariant when SignRules answers 0.
 */
#include "calc/clsPlanets.h"

#include "calc/SignRules.h"
#include "records/Common.h"

#include <cmath>

namespace {

// A lord of 0 comes back as a null QVariant, so callers can test isNull() instead of checking for
// a zero planet number.
QVariant lordValue(int lord) { return lord == 0 ? QVariant() : QVariant(lord); }

// A sign or house given as a number matches only when it is whole.
int wholeOrZero(double x) { return x == std::floor(x) && x >= 1 && x <= 12 ? int(x) : 0; }

} // namespace

// Zeroing marks every entry as unfilled, so the next PlanetSign or KrishAmsha reads LysPlnt again
// instead of returning a sign or degree from earlier positions.
void clsPlanets::RenewDerivedCaches()
{
    m_signStore.fill(0);
    m_degreeStore.fill(0);
}

int clsPlanets::PlanetSign(int p)
{
    // p is checked against the store size before it is used to index the store.
    checkIndex(p, int(m_signStore.size()));
    int &entry = m_signStore[size_t(p)];
    // No sign is numbered 0, so 0 safely marks an unfilled entry; each body's sign is worked out
    // once per renewal.
    if (entry == 0)
        entry = SignRules::signOf(LysPlnt(p));
    return entry;
}

int clsPlanets::Sign(int p) { return PlanetSign(p); }

int clsPlanets::PlanetRashiNum(int p) const { return SignRules::signOf(LysPlnt(p)); }

int clsPlanets::RashiNum() const { return PlanetRashiNum(PlanetIndex::Moon); }

int clsPlanets::GetSign(int p) const { return SignRules::signOf(LysPlnt(p)); }

double clsPlanets::ConvertRashiNum(double x) const { return SignRules::ConvertRashiNum(x); }

int clsPlanets::PlanetHouse(int p) const
{
    // The body's sign is counted from the lagna's sign by SignRules::houseFrom; both signs are
    // read uncached.
    return SignRules::houseFrom(PlanetRashiNum(p), PlanetRashiNum(PlanetIndex::Lagna));
}

// Fractional or out-of-range numbers reach signLord as 0. For example, 3.5 and 13 both become 0.
QVariant clsPlanets::SignLord(double s) const { return lordValue(SignRules::signLord(wholeOrZero(s))); }

QVariant clsPlanets::GetHouseLord(double s) const { return SignLord(s); }

QVariant clsPlanets::GetRashiLordNum(int s) const { return lordValue(SignRules::signLord(s)); }

QVariant clsPlanets::FindRashiLordNo(int s) const { return GetRashiLordNum(s); }

QVariant clsPlanets::PlanetRashiLordNum(double x) const
{
    // A number with a fraction is taken as a longitude and turned into a sign: 45.5 gives
    // floor(1.516)+1 = 2. A whole number is taken as a sign number as it stands, so 60 goes
    // through wholeOrZero and becomes 0.
    if (std::floor(x) < x)
        x = std::floor(x / 30) + 1;
    return SignLord(x);
}

QVariant clsPlanets::PlanetSignLord(int p) { return SignLord(Sign(p)); }

int clsPlanets::SignOccupiedNum(int mode)
{
    // Mode 1 counts bodies 1 to 9; any other mode counts bodies 1 to 7.
    const int last = mode == 1 ? 9 : 7;
    int count = 0;
    for (int s = 1; s <= 12; ++s) {
        for (int p = 1; p <= last; ++p) {
            if (Sign(p) == s) {
                ++count;
                // The break counts each sign once, however many bodies it holds, so the result
                // lies between 0 and 12.
                break;
            }
        }
    }
    return count;
}

int clsPlanets::GetRashiElement(int s) const { return SignRules::rashiElement(s); }

int clsPlanets::RashiClass(double s) const { return SignRules::rashiClass(wholeOrZero(s)); }

QVariant clsPlanets::HouseClass(double h) const { return lordValue(SignRules::houseClass(wholeOrZero(h))); }

int clsPlanets::FindPlanetDirection(int p) const { return SignRules::direction(PlanetRashiNum(p)); }

double clsPlanets::KrishAmsha(int p)
{
    checkIndex(p, int(m_degreeStore.size()));
    double &entry = m_degreeStore[size_t(p)];
    // The degree within the sign is kept like the sign. A body at exactly 0 of its sign gives 0,
    // which looks unfilled, so it is worked out again on every call.
    if (entry == 0)
        entry = Expunger30(LysPlnt(p));
    return entry;
}

bool clsPlanets::Combust(int p) const
{
    // A body with an orb of 0 is never combust, and SignRules::combust is not called for it.
    if (SignRules::combustOrb(p) == 0)
        return false;
    return SignRules::combust(p, LysPlnt(p), LysPlnt(PlanetIndex::Sun));
}

int clsPlanets::AtmaKaraka() const
{
    // Slots 1 to 7 hold each body's degree within its sign; slot 0 stays 0.
    std::array<double, 8> degrees{};
    for (int p = 1; p <= 7; ++p)
        degrees[size_t(p)] = Expunger30(LysPlnt(p));
    return SignRules::atmaKaraka(degrees);
}

int clsPlanets::AtmaKarakaSign() { return Sign(AtmaKaraka()); }

int clsPlanets::FindAroodhaLagna()
{
    // First the lord of the lagna's sign. SignRules::signAsFarOn then counts from that lord's sign
    // as many signs as the lord stands from the lagna.
    const int lord = PlanetSignLord(PlanetIndex::Lagna).toInt();
    return SignRules::signAsFarOn(Sign(PlanetIndex::Lagna), Sign(lord));
}

int clsPlanets::FindUpaPadaLagna()
{
    // Lagna sign plus 11, wrapped by Expunger12, is the twelfth sign from the lagna. Its lord's
    // sign is then projected the same way as for the arudha lagna.
    const int twelfth = int(Expunger12(double(Sign(PlanetIndex::Lagna) + 11)));
    const int lord = SignLord(twelfth).toInt();
    return SignRules::signAsFarOn(twelfth, Sign(lord));
}
