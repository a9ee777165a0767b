#pragma once
// Charts for the calculator's tests and the library's own values to check
// them against.
#include "calc/SweEphemeris.h"
#include "calc/clsPlanets.h"
#include "records/SettingsStore.h"
#include "records/clsPerson.h"

#include <swephexp.h>

#include <cmath>
#include <memory>
#include <optional>

namespace EphemerisFixtures {

struct Moment {
    int day, month, year, hour, minutes;
    double gmtDiff = 0;
};

inline std::unique_ptr<clsPlanets> makeChart(const Moment &m, int latDeg = 28, int latMin = 39, const QString &ns = "N",
                                             int longDeg = 77, int longMin = 13, const QString &ew = "E")
{
    auto chart = std::make_unique<clsPlanets>();
    clsPerson &p = chart->clsPerson();
    p.setName(QStringLiteral("Muhurtha"));
    p.setDay(m.day);
    p.setMonth(m.month);
    p.setYear(m.year);
    p.setHour(m.hour);
    p.setMinutes(m.minutes);
    p.setGMTDIFF(m.gmtDiff);
    p.setLatDeg(latDeg);
    p.setLatMT(latMin);
    p.setTextNS(ns);
    p.setLongDeg(longDeg);
    p.setLongMT(longMin);
    p.setTextEW(ew);
    return chart;
}

// A named place with its standard-time difference from GMT.
struct NamedPlace {
    const char *name;
    int latDeg, latMin;
    const char *ns;
    int longDeg, longMin;
    const char *ew;
    double gmt;
    double lat() const { return (latDeg + latMin / 60.0) * (*ns == 'S' ? -1 : 1); }
    double lon() const { return (longDeg + longMin / 60.0) * (*ew == 'W' ? -1 : 1); }
};

// A moment at a place, as the tables of cases give them.
struct PlaceCase {
    Moment moment;
    int latDeg, latMin;
    const char *ns;
    int longDeg, longMin;
    const char *ew;
};

inline std::unique_ptr<clsPlanets> chartOf(const PlaceCase &c)
{
    return makeChart(c.moment, c.latDeg, c.latMin, c.ns, c.longDeg, c.longMin, c.ew);
}

// Sets a key of the settings store for the life of the object.
class ScopedSetting {
public:
    ScopedSetting(const QString &section, const QString &key, const QString &value)
        : m_section(section), m_key(key), m_old(GetSetting(section, key, QStringLiteral("\x01")))
    {
        SaveSetting(section, key, value);
    }
    ~ScopedSetting()
    {
        // The store has no removal; the defaults the calculator reads are "1"
        // and "00.00", so an absent key goes back to its default.
        if (m_old == QStringLiteral("\x01"))
            SaveSetting(m_section, m_key, m_key == QStringLiteral("CustAyan") ? QStringLiteral("00.00") : QStringLiteral("1"));
        else
            SaveSetting(m_section, m_key, m_old);
    }

private:
    QString m_section, m_key, m_old;
};

// The library's sidereal mode is global: a test that sets it puts back the
// library's default when done.
class ScopedSidMode {
public:
    explicit ScopedSidMode(int mode)
    {
        SweEphemeris::ensurePath();
        swe_set_sid_mode(mode, 0, 0);
    }
    ~ScopedSidMode() { swe_set_sid_mode(SE_SIDM_FAGAN_BRADLEY, 0, 0); }
};

// Julian day in ephemeris time of a UT moment.
inline double jdEt(int year, int month, int day, double hourUt)
{
    SweEphemeris::ensurePath();
    const double jd = swe_julday(year, month, day, hourUt, SE_GREG_CAL);
    return jd + swe_deltat(jd);
}

inline double libraryLongitude(double et, int body, int flags)
{
    double xx[6] = {};
    char serr[AS_MAXCH] = {};
    swe_calc(et, body, flags, xx, serr);
    return xx[0];
}

// The distance of two longitudes around the circle.
inline double arcDistance(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

} // namespace EphemerisFixtures
