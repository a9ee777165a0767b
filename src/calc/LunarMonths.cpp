#include "calc/LunarMonths.h"

#include "calc/CalcErrors.h"
#include "calc/SweEphemeris.h"

#include <swephexp.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace LunarMonths {

namespace {

constexpr double SynodicMonth = 29.530589; // days, the mean
constexpr double MeanElongationSpeed = 360.0 / SynodicMonth;

struct Position {
    double longitude = 0;
    double speed = 0; // degrees a day
};

// The apparent tropical longitude, as the charts take it.
Position positionOf(double jdUt, int body)
{
    SweEphemeris::ensurePath();
    double xx[6] = {};
    char serr[AS_MAXCH] = {};
    if (swe_calc(jdUt + swe_deltat(jdUt), body, SEFLG_SPEED, xx, serr) < 0)
        throw EphemerisError{QString::fromLatin1(serr)};
    return {xx[0], xx[3]};
}

// The Moon's lead over the Sun in (-180, 180].
double signedElongation(double moon, double sun)
{
    double d = std::fmod(moon - sun, 360.0);
    if (d > 180)
        d -= 360;
    else if (d <= -180)
        d += 360;
    return d;
}

// A lunation found once serves every later question about its moments.
class Store {
public:
    bool find(double jd, Lunation &out)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = std::upper_bound(m_known.begin(), m_known.end(), jd,
                                   [](double t, const Lunation &l) { return t < l.start; });
        if (it == m_known.begin())
            return false;
        --it;
        if (jd >= it->end)
            return false;
        out = *it;
        return true;
    }
    void add(const Lunation &l)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = std::lower_bound(m_known.begin(), m_known.end(), l.start,
                                   [](const Lunation &k, double t) { return k.start < t; });
        // Another thread may have found the same one meanwhile.
        if (it != m_known.end() && std::fabs(it->start - l.start) < 1e-3)
            return;
        m_known.insert(it, l);
    }

private:
    std::mutex m_mutex;
    std::vector<Lunation> m_known;
};

Store &store()
{
    static Store s;
    return s;
}

double sunAt(double jdUt) { return positionOf(jdUt, SE_SUN).longitude; }

} // namespace

double NewMoonNear(double jdUt)
{
    double t = jdUt;
    // Newton's steps on the elongation: a few bring it to well under a
    // second from a start within a few days.
    for (int i = 0; i < 12; ++i) {
        const Position moon = positionOf(t, SE_MOON);
        const Position sun = positionOf(t, SE_SUN);
        const double e = signedElongation(moon.longitude, sun.longitude);
        double rate = moon.speed - sun.speed;
        if (!(rate > 1)) // never slower than about 10 degrees a day
            rate = MeanElongationSpeed;
        const double step = e / rate;
        t -= step;
        if (std::fabs(step) < 1e-7)
            break;
    }
    return t;
}

Lunation LunationAt(double jdUt)
{
    // The last lunation asked for in this thread is asked again at the next
    // samples of a search.
    thread_local Lunation last;
    if (jdUt >= last.start && jdUt < last.end)
        return last;
    Lunation l;
    if (store().find(jdUt, l)) {
        last = l;
        return l;
    }
    const Position moon = positionOf(jdUt, SE_MOON);
    const Position sun = positionOf(jdUt, SE_SUN);
    const double since = std::fmod(std::fmod(moon.longitude - sun.longitude, 360.0) + 360.0, 360.0);
    double start = NewMoonNear(jdUt - since / MeanElongationSpeed);
    if (start > jdUt)
        start = NewMoonNear(start - SynodicMonth);
    double end = NewMoonNear(start + SynodicMonth);
    while (end <= jdUt) { // the moment just at the next new moon
        start = end;
        end = NewMoonNear(start + SynodicMonth);
    }
    l.start = start;
    l.end = end;
    l.sunAtStart = sunAt(start);
    l.sunAtEnd = sunAt(end);
    store().add(l);
    last = l;
    return l;
}

namespace {

// The sidereal sign 0 to 11 of a tropical longitude.
int signIndex(double tropical, double ayanamsha)
{
    const double sidereal = std::fmod(std::fmod(tropical - ayanamsha, 360.0) + 360.0, 360.0);
    return int(std::floor(sidereal / 30)) % 12;
}

} // namespace

bool IsIntercalary(const Lunation &lunation, double ayanamsha)
{
    return signIndex(lunation.sunAtStart, ayanamsha) == signIndex(lunation.sunAtEnd, ayanamsha);
}

int MonthNumber(const Lunation &lunation, double ayanamsha) { return signIndex(lunation.sunAtStart, ayanamsha) + 1; }

bool IsIntercalaryAt(double jdUt, double ayanamsha) { return IsIntercalary(LunationAt(jdUt), ayanamsha); }

} // namespace LunarMonths
