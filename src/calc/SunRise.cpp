#include "calc/SunRise.h"

#include "calc/CalcErrors.h"
#include "calc/SweEphemeris.h"
#include "calc/clsPlanets.h"
#include "records/clsPerson.h"

#include <swephexp.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr double MinutesPerDay = 24 * 60;
constexpr double Rad = 3.14159265358979323846 / 180;
// The Earth turns this far against the equinox in a day of universal time.
constexpr double SiderealDegreesPerDay = 360.98564736629;
// The Sun's horizontal parallax at one astronomical unit, in degrees: the
// horizon is that of the place, not of the Earth's centre.
constexpr double SolarParallax = 8.794148 / 3600;
// At 66 degrees the longest daytime of the year lasts about 22 hours: the
// Sun crosses the horizon within every day nearer the equator.
const double CosPolarLatitude = std::cos(66 * Rad);
// Unused by the sidereal time without nutation, which asks for it.
constexpr double MeanObliquity = 23.44;

// The Sun's apparent place of date at one instant (right ascension and
// declination in degrees, distance in AU) with its motion per day.
struct SunPlace {
    double ra = 0, dec = 0, dist = 1, raSpeed = 0, decSpeed = 0;
};

SunPlace librarySun(double jdUt)
{
    SweEphemeris::ensurePath();
    const double et = jdUt + swe_deltat(jdUt);
    double xx[6] = {};
    char serr[AS_MAXCH] = {};
    if (swe_calc(et, SE_SUN, SEFLG_EQUATORIAL | SEFLG_SPEED, xx, serr) < 0)
        throw EphemerisError{QString::fromLatin1(serr)};
    return {xx[0], xx[1], xx[2] > 0 ? xx[2] : 1, xx[3], xx[4]};
}

// `angle` moved by whole turns to within half a turn of `near`.
double unwrapped(double angle, double near) { return angle - 360 * std::round((angle - near) / 360); }

// A cubic through two values a day apart with their slopes per day, at the
// fraction u of that day; it follows the Sun's right ascension and
// declination to well under an arc-second.
double hermite(double p0, double m0, double p1, double m1, double u)
{
    const double u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * m0 + (3 * u2 - 2 * u3) * p1 + (u3 - u2) * m1;
}

// The Sun's centre against the horizon of one place, without refraction,
// through the minutes of its local dates. A date costs the Sun at its
// midnight and the next (kept for the dates after) and the sidereal time at
// its midnight; in between, the Sun's altitude is a smooth function of the
// minute, whose crossings of zero are found between the Sun's passages of
// the meridian, where it only climbs or only sinks. The lagna is no guide
// there: near the polar circles it sweeps tens of degrees a minute as the
// Sun crosses.
class Horizon {
public:
    explicit Horizon(const Place &place)
        : m_sinLat(std::sin(place.latitude() * Rad)), m_cosLat(std::cos(place.latitude() * Rad)),
          m_longitude(place.longitude()),
          // The record's clock: local time less its difference from GMT,
          // plus its time correction, is universal time.
          m_clockToUt((place.timeCorrHours() - place.gmtHours()) / 24)
    {
    }

    SunTimes timesOf(const QDate &date)
    {
        if (!date.isValid())
            return {};
        m_day = date.toJulianDay();
        const double midnight = double(m_day) - 0.5 + m_clockToUt; // universal time
        // The mean sidereal time: the equation of the equinoxes, a second
        // at most, is not worth the nutation it costs.
        m_theta0 = swe_sidtime0(midnight, MeanObliquity, 0) * 15 + m_longitude;
        m_ra0 = sunAtMidnight(m_day).ra;
        // Minutes whose nearest whole minute falls on the date.
        const auto found = crossings(-0.5, MinutesPerDay - 0.5);
        SunTimes times;
        times.upAtStart = altitude(-0.5) >= 0;
        times.crossesDaily = m_cosLat > CosPolarLatitude;
        for (const Crossing &c : found) {
            if (times.crossingCount < int(times.crossings.size()))
                times.crossings[size_t(times.crossingCount++)] = {momentOf(c.minute), c.rising};
        }
        for (const Crossing &c : found) {
            if (c.rising) {
                times.rise = momentOf(c.minute);
                break;
            }
        }
        // A date can hold two sunsets near the polar circles: one after
        // midnight, ending the day before, and one before the next midnight.
        // The rules of the date need the one that ends its own daytime, the
        // first after its sunrise; a date with one sunset has that one.
        const Crossing *set = nullptr;
        for (const Crossing &c : found) {
            if (!c.rising && (!set || (times.rise && set->minute < minuteOf(*times.rise))))
                set = &c;
        }
        if (set)
            times.set = momentOf(set->minute);
        if (!times.rise)
            return times;
        // The daytime opened by the sunrise ends at the next sunset, which
        // can fall after midnight near the polar circles.
        const double rise = minuteOf(*times.rise);
        if (set && set->minute > rise) {
            times.daytimeEnd = times.set;
            return times;
        }
        for (const Crossing &c : crossings(MinutesPerDay - 0.5, rise + MinutesPerDay)) {
            if (!c.rising) {
                times.daytimeEnd = momentOf(c.minute);
                break;
            }
        }
        return times;
    }

private:
    struct Crossing {
        double minute; // from the date's local midnight
        bool rising;
    };

    // The Sun at local midnight of the day `day`, kept for the next dates.
    const SunPlace &sunAtMidnight(qint64 day)
    {
        for (const auto &[known, place] : m_midnights) {
            if (known == day)
                return place;
        }
        m_midnights[m_next] = {day, librarySun(double(day) - 0.5 + m_clockToUt)};
        const SunPlace &place = m_midnights[m_next].second;
        m_next = (m_next + 1) % m_midnights.size();
        return place;
    }

    struct Local {
        double ra, dec, dist;
    };

    Local sunAt(double minute)
    {
        const double days = minute / MinutesPerDay;
        const double whole = std::max(0.0, std::floor(days));
        const qint64 day = m_day + qint64(whole);
        // Copies: fetching the second may replace the first in the cache.
        const SunPlace a = sunAtMidnight(day);
        const SunPlace b = sunAtMidnight(day + 1);
        const double u = days - whole;
        // Right ascension on from the date's midnight, without the jump at
        // 360 degrees, so that the hour angle runs on smoothly.
        const double raA = unwrapped(a.ra, m_ra0);
        const double raB = unwrapped(b.ra, raA);
        return {hermite(raA, a.raSpeed, raB, b.raSpeed, u), hermite(a.dec, a.decSpeed, b.dec, b.decSpeed, u),
                a.dist + (b.dist - a.dist) * u};
    }

    double hourAngle(double minute, const Local &sun) const
    {
        return m_theta0 + SiderealDegreesPerDay * minute / MinutesPerDay - sun.ra;
    }

    // The altitude of the Sun's centre over the place's horizon, in degrees.
    double altitude(double minute)
    {
        const Local sun = sunAt(minute);
        const double h = hourAngle(minute, sun) * Rad;
        const double d = sun.dec * Rad;
        const double s = m_sinLat * std::sin(d) + m_cosLat * std::cos(d) * std::cos(h);
        const double geocentric = std::asin(std::clamp(s, -1.0, 1.0));
        return geocentric / Rad - SolarParallax / sun.dist * std::cos(geocentric);
    }

    // The minutes in (from, to) at which the Sun passes the meridian above
    // or below the pole: its hour angle a multiple of 180 degrees.
    std::vector<double> meridianPassages(double from, double to)
    {
        std::vector<double> passages;
        constexpr double Rate = 360.0 / MinutesPerDay; // the hour angle's degrees a minute, nearly
        double h = hourAngle(from, sunAt(from));
        double target = std::floor(h / 180) * 180 + 180;
        double t = from + (target - h) / Rate;
        while (t < to) {
            for (int pass = 0; pass < 2; ++pass)
                t += (target - hourAngle(t, sunAt(t))) / Rate;
            if (t > from && t < to)
                passages.push_back(t);
            target += 180;
            t += 180 / Rate;
        }
        return passages;
    }

    // Where the altitude, of opposite signs at a and b, is zero: false
    // position, with the end that stays put halved (the Illinois rule),
    // to a second.
    double zeroBetween(double a, double fa, double b, double fb)
    {
        int kept = 0; // the end that stayed put last time: -1 a, +1 b
        for (int i = 0; i < 100 && b - a > 1.0 / 60; ++i) {
            double c = (a * fb - b * fa) / (fb - fa);
            if (!(c > a && c < b))
                c = (a + b) / 2;
            const double fc = altitude(c);
            if (fc == 0)
                return c;
            if ((fc < 0) == (fa < 0)) {
                a = c;
                fa = fc;
                if (kept == 1)
                    fb /= 2;
                kept = 1;
            } else {
                b = c;
                fb = fc;
                if (kept == -1)
                    fa /= 2;
                kept = -1;
            }
        }
        return (a * fb - b * fa) / (fb - fa);
    }

    // The crossings of the horizon in [from, to), in order. Between two
    // passages of the meridian the Sun only climbs or only sinks, so each
    // stretch holds at most one crossing.
    std::vector<Crossing> crossings(double from, double to)
    {
        std::vector<double> edges{from};
        for (double t : meridianPassages(from, to))
            edges.push_back(t);
        edges.push_back(to);
        std::vector<Crossing> found;
        double a = edges.front();
        double fa = altitude(a);
        for (size_t i = 1; i < edges.size(); ++i) {
            double b = edges[i];
            const double fb = altitude(b);
            if ((fa < 0) != (fb < 0))
                found.push_back({zeroBetween(a, fa, b, fb), fa < 0});
            a = b;
            fa = fb;
        }
        return found;
    }

    QDateTime momentOf(double minute) const
    {
        return QDateTime(QDate::fromJulianDay(m_day), QTime(0, 0), Qt::UTC).addSecs(qint64(std::lround(minute)) * 60);
    }

    double minuteOf(const QDateTime &moment) const
    {
        return double(QDateTime(QDate::fromJulianDay(m_day), QTime(0, 0), Qt::UTC).secsTo(moment)) / 60;
    }

    double m_sinLat, m_cosLat, m_longitude, m_clockToUt;
    qint64 m_day = 0;      // the date's Julian day number
    double m_theta0 = 0;   // local sidereal time then, in degrees
    double m_ra0 = 0;      // the Sun's right ascension then
    std::array<std::pair<qint64, SunPlace>, 4> m_midnights{{{LLONG_MIN, {}}, {LLONG_MIN, {}}, {LLONG_MIN, {}}, {LLONG_MIN, {}}}};
    size_t m_next = 0;
};

QString hhmmOf(const QDateTime &moment)
{
    const QTime t = moment.time();
    return QStringLiteral("%1.%2").arg(t.hour(), 2, 10, QLatin1Char('0')).arg(t.minute(), 2, 10, QLatin1Char('0'));
}

QString placeKey(clsPlanets &chart)
{
    const clsPerson &p = chart.clsPerson();
    return QStringList{p.LatDeg(), p.LatMT(), p.TextNS().toUpper(), p.LongDeg(), p.LongMT(),
                       p.TextEW().toUpper(), p.GMTDIFF().trimmed(), p.TimeCorr().trimmed()}
        .join(QLatin1Char('|'));
}

} // namespace

// The chart with which a book bound to a place finds its dates, made once.
struct SunriseBook::Finder {
    explicit Finder(clsPlanets &chart) : horizon(chart.clsPerson().place()) {}
    Horizon horizon;
};

SunriseBook::SunriseBook() = default;

SunriseBook::SunriseBook(SunriseBook *shared) : m_shared(shared) {}

SunriseBook::~SunriseBook() = default;

std::optional<QDateTime> SunriseOfDate(clsPlanets &chart, const QDate &date)
{
    return SunTimesOfDate(chart, date).rise;
}

SunTimes SunTimesOfDate(clsPlanets &chart, const QDate &date)
{
    if (!date.isValid())
        return {}; // before reading the place
    return Horizon(chart.clsPerson().place()).timesOf(date);
}

SunTimes SunriseBook::TimesOf(clsPlanets &chart, const QDate &date)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_bound) {
        lock.unlock();
        const QString place = placeKey(chart);
        lock.lock();
        if (place != m_place) {
            m_days.clear();
            m_place = place;
        }
    }
    auto it = m_days.find(date);
    if (it != m_days.end()) {
        // Another thread may be searching it still.
        m_found.wait(lock, [&] {
            it = m_days.find(date);
            return it == m_days.end() || it->second.found;
        });
        if (it != m_days.end())
            return it->second.times;
        // That search failed: this one tries again.
    }
    m_days.emplace(date, Day{});
    lock.unlock();
    SunTimes times;
    try {
        times = m_shared ? m_shared->TimesOf(chart, date) : find(chart, date);
    } catch (...) {
        lock.lock();
        m_days.erase(date);
        m_found.notify_all();
        throw;
    }
    lock.lock();
    Day &day = m_days[date];
    day.found = true;
    day.times = times;
    m_found.notify_all();
    return times;
}

SunTimes SunriseBook::find(clsPlanets &chart, const QDate &date)
{
    // A thread that finds the book's chart in use makes its own rather
    // than wait.
    {
        std::unique_lock<std::mutex> finding(m_finderMutex, std::try_to_lock);
        if (finding.owns_lock() && m_finder)
            return m_finder->horizon.timesOf(date);
    }
    return SunTimesOfDate(chart, date);
}

void SunriseBook::clear()
{
    std::scoped_lock lock(m_mutex, m_finderMutex);
    m_days.clear();
    m_place.clear();
    m_bound = false;
    m_finder.reset();
}

void SunriseBook::bind(clsPlanets &chart)
{
    const QString place = placeKey(chart);
    // Only the book that finds its dates itself needs the chart.
    auto finder = m_shared ? nullptr : std::make_unique<Finder>(chart);
    std::scoped_lock lock(m_mutex, m_finderMutex);
    m_days.clear();
    m_place = place;
    m_bound = true;
    m_finder = std::move(finder);
}

void SunriseBook::takeFrom(SunriseBook &other)
{
    std::map<QDate, Day> days;
    {
        std::lock_guard<std::mutex> lock(other.m_mutex);
        days.swap(other.m_days);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto &[date, day] : days) {
        if (day.found)
            m_days.emplace(date, day);
    }
}

QString GetSunRiseTime(clsPlanets &chart, int /*unused*/, bool *reached)
{
    const std::optional<QDateTime> rise = SunriseOfDate(chart, chart.clsPerson().GetBirthDate().date());
    if (reached)
        *reached = rise.has_value();
    if (!rise) {
        if (!reached)
            throw CalcDomainError{QStringLiteral("No sunrise found for this date and place.")};
        return {};
    }
    return hhmmOf(*rise);
}
