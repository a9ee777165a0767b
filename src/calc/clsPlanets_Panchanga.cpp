// Day number and the panchanga values stored at each Calculate.
#include "calc/clsPlanets.h"

#include "records/Common.h"

#include <cmath>

double clsPlanets::LysDayNumber(double d, double m, double y)
{
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    const double a = std::floor(y / 100);
    // The Gregorian correction applies to every date, also before 1582.
    return 365 * y + std::floor(y / 4) + std::floor(30.6 * (m + 1)) + 2 - a + std::floor(a / 4) + d;
}

void clsPlanets::LysPanchang()
{
    const double sun = m_lon[1];
    const double moon = m_lon[7];

    double t = (moon - sun) / 12;
    if (t < 0)
        t += 30;
    m_tithi = static_cast<int>(std::floor(t)) + 1;

    // The bounds are the decimal constants of the tradition, not exact thirds.
    const double r = ExpungeDbl(moon, 360.0 / 27);
    if (r <= 3.33333333333)
        m_pada = 1;
    else if (r <= 6.6666667)
        m_pada = 2;
    else if (r <= 10)
        m_pada = 3;
    else
        m_pada = 4;

    int yoga = static_cast<int>(std::floor((sun + moon) * 3 / 40)) + 1;
    while (yoga > 27) // a sum of exactly 720 would give 28 after one step
        yoga -= 27;
    m_yoga = yoga;
}

int clsPlanets::Tithi() const { return m_tithi; }

int clsPlanets::Pada() const { return m_pada; }

int clsPlanets::NakPada() const { return m_pada; }
