// Houses and lagna: the program's own sidereal time, obliquity, lagna and
// midheaven, the house mid-points and beginnings, and the KP lagna.
#include "calc/CalcErrors.h"
#include "calc/HouseMath.h"
#include "calc/clsPlanets.h"

clsPlanets::Angles clsPlanets::CalcAngles()
{
    m_bhavAyan = m_lon[PlanetIndex::AyanamshaEntry];
    const double T = m_julianCenturies;
    m_obliquity = HouseMath::Obliquity(T);

    // The place as the calculation read it: south and west negative in
    // either case, as for the library's houses.
    const double lonHours = m_geoLong / 15;
    const double lat = m_geoLat;

    const double ut = m_dayFraction * 24 + 12;
    m_siderealTime = HouseMath::LocalSiderealTime(T, ut, lonHours);
    Angles a;
    a.mc = HouseMath::Midheaven(m_siderealTime, m_obliquity, m_bhavAyan);
    a.asc = LysAscendant(m_siderealTime, lat);
    return a;
}

void clsPlanets::CalcBhavas(bool withKP)
{
    const Angles a = CalcAngles();
    const HouseMath::Houses h = HouseMath::DivideHouses(a.asc, a.mc);
    m_bhavMid = h.mid;
    m_bhavBegin = h.begin;
    m_lon[0] = h.mid[0];
    if (withKP)
        m_kpCusps[0] = h.mid[0] + m_bhavAyan - KPAyanVal();
}

void clsPlanets::CalcLagnaAlone()
{
    const Angles a = CalcAngles();
    m_lon[0] = HouseMath::RisingLagna(a.asc, a.mc);
}

double clsPlanets::LysAscendant(double st, double lat) const
{
    return HouseMath::Ascendant(st, lat, m_obliquity, m_bhavAyan);
}

QVariant clsPlanets::BhavMid(int i) const
{
    checkIndex(i, static_cast<int>(m_bhavMid.size()));
    // Mid-point 0 is the lagna, which the longitude table also answers.
    return i == 0 ? LysPlnt(PlanetIndex::Lagna) : m_bhavMid[i];
}

QVariant clsPlanets::BhavBegin(int i) const
{
    checkIndex(i, static_cast<int>(m_bhavBegin.size()));
    return m_bhavBegin[i];
}

double clsPlanets::KPHouse(int i) const
{
    checkIndex(i, static_cast<int>(m_kpCusps.size()));
    return m_kpCusps[i];
}

QVariant clsPlanets::Obliq() const { return m_obliquity; }

QVariant clsPlanets::SidrealTime() const { return m_siderealTime; }
