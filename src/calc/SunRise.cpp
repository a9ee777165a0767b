#include "calc/SunRise.h"

#include "calc/CalcErrors.h"
#include "calc/PlanetIndex.h"
#include "calc/clsPlanets.h"
#include "records/clsPerson.h"

#include <cmath>

namespace {

constexpr int MinutesPerDay = 24 * 60;

// b - a around the circle, in (-180, 180].
double signedDelta(double a, double b)
{
    double d = std::fmod(b - a, 360.0);
    if (d > 180)
        d -= 360;
    else if (d <= -180)
        d += 360;
    return d;
}

// A copy of the chart at the place and on the clock of its record, moved
// through the minutes of one civil date.
class DayWalk {
public:
    DayWalk(clsPlanets &chart, const QDate &date) : m_date(date)
    {
        chart.CopySettingTo(m_work);
        // The copy leaves the correction behind; the sunrise must be on the
        // same clock as the record's own moments.
        m_work.clsPerson().setTimeCorr(chart.clsPerson().TimeCorr());
    }

    double lagnaAt(int minute)
    {
        moveTo(minute);
        m_work.CalculateLagna();
        return m_work.LysPlnt(PlanetIndex::Lagna);
    }

    double sunAt(int minute)
    {
        moveTo(minute);
        m_work.Calculate();
        return m_work.LysPlnt(PlanetIndex::Sun);
    }

    // The lagna is the rising point of the ecliptic, so it meets the Sun's
    // longitude as the Sun comes over the eastern horizon. Away from the
    // poles the lagna then passes the Sun upwards (sunset is the jump from
    // half a circle ahead to half a circle behind); inside the polar circles
    // the rising point can run backwards and pass it downwards.
    double lead(double sun, int minute) { return signedDelta(sun, lagnaAt(minute)); }

    // The first minute in [from, to) at which the lagna meets the given
    // longitude, scanned in steps and narrowed to the nearer whole minute;
    // none when it does not meet it.
    std::optional<int> crossing(double sun, int from, int to, int step)
    {
        int a = from;
        double fa = lead(sun, a);
        while (a < to) {
            const int b = std::min(a + step, to);
            const double fb = lead(sun, b);
            if ((fa < 0) != (fb < 0) && std::fabs(fb - fa) < 180) {
                if (const auto m = narrow(sun, a, fa, b, fb))
                    return m;
            }
            a = b;
            fa = fb;
        }
        return std::nullopt;
    }

    QDateTime momentOf(int minute) const
    {
        return QDateTime(m_date, QTime(0, 0), Qt::UTC).addSecs(qint64(minute) * 60);
    }

private:
    std::optional<int> narrow(double sun, int a, double fa, int b, double fb)
    {
        const bool rising = fa < 0;
        while (b - a > 1) {
            const int mid = (a + b) / 2;
            const double fm = lead(sun, mid);
            if ((fm < 0) == rising) {
                a = mid;
                fa = fm;
            } else {
                b = mid;
                fb = fm;
            }
        }
        // Inside the polar circles the computed lagna can jump to the
        // opposite point; such a jump is no rising of the Sun.
        if (std::fabs(fa) + std::fabs(fb) > MaxLeadPerMinute)
            return std::nullopt;
        const int m = std::fabs(fa) <= std::fabs(fb) ? a : b;
        if (m >= MinutesPerDay) // the next date's midnight
            return std::nullopt;
        return m;
    }

    void moveTo(int minute)
    {
        clsPerson &p = m_work.clsPerson();
        p.setDay(m_date.day());
        p.setMonth(m_date.month());
        p.setYear(m_date.year());
        p.setHour(minute / 60); // 24 is the next date's midnight
        p.setMinutes(minute % 60);
    }

    static constexpr double MaxLeadPerMinute = 10; // degrees

    QDate m_date;
    clsPlanets m_work;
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

std::optional<QDateTime> SunriseOfDate(clsPlanets &chart, const QDate &date)
{
    if (!date.isValid())
        return std::nullopt;
    DayWalk walk(chart, date);
    // A first Sun early in the day finds the crossing; the Sun at that
    // crossing then moves it by a few minutes at most, and once more is
    // enough to settle. Where the Sun only grazes the horizon the crossing
    // can hang on the Sun's motion through the day, so other hours of the
    // day are tried before there is said to be none.
    double sun = 0;
    std::optional<int> minute;
    for (const int guess : {6 * 60, 12 * 60, 18 * 60, 0, MinutesPerDay - 1}) {
        sun = walk.sunAt(guess);
        minute = walk.crossing(sun, 0, MinutesPerDay, 20);
        if (minute)
            break;
    }
    for (int pass = 0; minute && pass < 4; ++pass) {
        sun = walk.sunAt(*minute);
        const int from = std::max(0, *minute - 90);
        const int to = std::min(MinutesPerDay, *minute + 90);
        std::optional<int> next = walk.crossing(sun, from, to, 10);
        if (!next)
            next = walk.crossing(sun, 0, MinutesPerDay, 20);
        if (next == minute)
            break;
        minute = next;
    }
    if (!minute)
        return std::nullopt;
    return walk.momentOf(*minute);
}

std::optional<QDateTime> SunriseBook::Of(clsPlanets &chart, const QDate &date)
{
    const QString place = placeKey(chart);
    if (place != m_place) {
        m_days.clear();
        m_place = place;
    }
    const auto it = m_days.constFind(date);
    if (it != m_days.constEnd())
        return *it;
    const std::optional<QDateTime> rise = SunriseOfDate(chart, date);
    m_days.insert(date, rise);
    return rise;
}

void SunriseBook::clear()
{
    m_days.clear();
    m_place.clear();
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

QString GetSunRiseTimeOfCalculated(clsPlanets &chart) { return GetSunRiseTime(chart); }
