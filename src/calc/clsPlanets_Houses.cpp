// Houses and lagna: the program's own sidereal time, obliquity, lagna and
// midheaven, the house mid-points and beginnings, and the KP lagna.
#include "calc/CalcErrors.h"
#include "calc/HouseMath.h"
#include "calc/clsPlanets.h"
#include "platform/Numbers.h"
#include "records/clsPerson.h"

namespace {

double degreesOf(const QString &deg, const QString &min)
{
    return Num::toDouble(deg) + Num::toDouble(min) / 60;
}

} // namespace

void clsPlanets::CalcBhavas(bool withKP)
{
    m_bhavAyan = m_lon[PlanetIndex::AyanamshaEntry];
    const double T = m_julianCenturies;
    m_obliquity = HouseMath::Obliquity(T);

    ::clsPerson &r = clsPerson();
    double lonHours = degreesOf(r.LongDeg(), r.LongMT()) / 15;
    if (r.TextEW().trimmed().toUpper() == QLatin1String("W"))
        lonHours = -lonHours;
    // South in either case, as for the library's houses: a lower-case "s"
    // must not turn a southern place's lagna into a northern one.
    double lat = degreesOf(r.LatDeg(), r.LatMT());
    if (r.TextNS().trimmed().toUpper() == QLatin1String("S"))
        lat = -lat;

    const double ut = m_dayFraction * 24 + 12;
    m_siderealTime = HouseMath::LocalSiderealTime(T, ut, lonHours);
    const double mc = HouseMath::Midheaven(m_siderealTime, m_obliquity, m_bhavAyan);
    const double asc = LysAscendant(m_siderealTime, lat);
    const HouseMath::Houses h = HouseMath::DivideHouses(asc, mc);
    m_bhavMid = h.mid;
    m_bhavBegin = h.begin;
    m_lon[0] = h.mid[0];
    if (withKP)
        m_kpCusps[0] = h.mid[0] + m_bhavAyan - KPAyanVal();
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
