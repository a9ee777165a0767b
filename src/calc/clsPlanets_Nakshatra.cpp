/*
 * Gives nakshatra, pada, tithi, karana and yoga values of the chart, computed by LunarRules from
 * the stored longitudes (mostly the moon's and sun's) and named through CNVT text lookups. Tithi
 * and yoga names read the numbers that LysPanchang stored. Direction reads the words for direct
 * and retrograde motion on first use and keeps them. It then compares a body's longitude with the
 * entry thirteen places on, which holds that body an hour later.
 */
#include "calc/clsPlanets.h"

#include "calc/LunarRules.h"
#include "platform/Numbers.h"
#include "records/Common.h"

#include <cmath>

int clsPlanets::Nakshatra() const { return LunarRules::nakshatraOf(LysPlnt(PlanetIndex::Moon)); }

int clsPlanets::NakshatraNum(double x) const { return LunarRules::nakshatraOf(x); }

int clsPlanets::NakOf(int p) const { return LunarRules::nakshatraOf(LysPlnt(p)); }

QVariant clsPlanets::NakNamePlanet(int p) const
{
    return GetTextBetween(QStringLiteral("CNVT"), NakOf(p), QStringLiteral("Nakshatra"));
}

QVariant clsPlanets::NakLordNum(int n) const
{
    const int lord = LunarRules::nakLordNum(n);
    // A lord of 0 from the rule means none and is returned as an empty variant.
    return lord == 0 ? QVariant() : QVariant(lord);
}

bool clsPlanets::PlanetINNakof(int p, int q) const { return LunarRules::nakshatraOfLord(NakOf(p), q); }

int clsPlanets::NakPadaNum(double x) const { return LunarRules::nakPadaNum(x); }

int clsPlanets::NakPadaPlanet(int p) const { return LunarRules::nakPadaOfBody(LysPlnt(p)); }

int clsPlanets::Nak28GetNakshatra() const { return LunarRules::nak28(LysPlnt(PlanetIndex::Moon)); }

int clsPlanets::GetTaraNum(int a, int b) const { return LunarRules::taraNum(a, b); }

double clsPlanets::TithiValue() const
{
    return LunarRules::tithiValue(LysPlnt(PlanetIndex::Moon), LysPlnt(PlanetIndex::Sun));
}

int clsPlanets::TithiShuklaKrishna(int t) const { return LunarRules::tithiPaksha(t); }

int clsPlanets::GetTithiType(int t) const { return LunarRules::tithiType(t); }

int clsPlanets::KaranNumber() const
{
    // The moon-sun difference goes through Expunger360 before the karana is chosen, so a moon
    // numerically behind the sun still gives an elongation on the circle.
    return LunarRules::karanaOfElongation(Expunger360(LysPlnt(PlanetIndex::Moon) - LysPlnt(PlanetIndex::Sun)));
}

// LysPanchang stores m_yoga as a whole number from 1 to 27, so the rounding only converts it to an
// int.
int clsPlanets::YogaNumber() const { return int(Num::roundHalfEven(m_yoga)); }

QVariant clsPlanets::FindYoga(const QVariant &n) const
{
    return GetHeadValue(TextTableKind::CNVT, n, QStringLiteral("Yoga"));
}

QVariant clsPlanets::AssignGana(const QVariant &x) const
{
    return GetTextBetween(QStringLiteral("CNVT"), x, QStringLiteral("Gana"));
}

QVariant clsPlanets::AssignNadi(const QVariant &x) const
{
    return GetTextBetween(QStringLiteral("CNVT"), x, QStringLiteral("Nadi"));
}

QString clsPlanets::Direction(int p)
{
    // Both words are fetched again if either is empty, so a store lacking one of them is read on
    // every call.
    if (m_directWord.isEmpty() || m_retroWord.isEmpty()) {
        const QString cnvt = QStringLiteral("CNVT");
        const QString gen = QStringLiteral("GEN");
        m_directWord = GetTextBetween(cnvt, QStringLiteral("DIRECT"), gen).toString();
        m_retroWord = GetTextBetween(cnvt, QStringLiteral("RETRO"), gen).toString();
    }
    // The lagna always moves forward; entry 13 beside it is the ayanamsha,
    // not the lagna an hour later.
    if (p == 0)
        return m_directWord;
    // The hour's motion taken around the circle, so a body passing 0 Aries
    // still moves forward.
    double motion = std::fmod(LysPlnt(p + 13) - LysPlnt(p), 360.0);
    // Example: 359.9 now and 0.1 an hour later give -359.8; fmod leaves -359.8, which is at most
    // -180, so adding 360 gives 0.2 and the body is direct.
    if (motion > 180)
        motion -= 360;
    else if (motion <= -180)
        motion += 360;
    // A stationary body, with motion exactly 0, gets the retrograde word here, whereas RetroGrade
    // needs a negative motion.
    return motion > 0 ? m_directWord : m_retroWord;
}
