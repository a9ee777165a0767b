#include "calc/SunRise.h"

#include "calc/CalcErrors.h"
#include "calc/PlanetIndex.h"
#include "calc/SignRules.h"
#include "calc/clsPlanets.h"
#include "records/clsPerson.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr int MinutesPerDay = 24 * 60;

// A copy of the chart at the place and on the clock of its record, which
// finds the lagna and the Sun at any minute of any date there. The place and
// the settings are read once, and the chart computes no more than the lagna
// or the Sun asks for: they come out as from the whole calculation.
class HorizonChart {
public:
    explicit HorizonChart(clsPlanets &chart)
    {
        chart.CopySettingTo(m_work);
        // The copy leaves the correction behind; the sunrise must be on the
        // same clock as the record's own moments.
        m_work.clsPerson().setTimeCorr(chart.clsPerson().TimeCorr());
        m_basis = m_work.ReadRulesBasis();
    }

    // Each date sets the library's sidereal mode afresh: the mode is the
    // calling thread's.
    void newDate() { m_basis.siderealModeSet = false; }
    double lagnaAt(const QDate &date, int minute) { return m_work.LagnaAt(m_basis, date, minute); }
    double sunAt(const QDate &date, int minute) { return m_work.SunAt(m_basis, date, minute); }
    // The ayanamsha of the last Sun computed, and the place's latitude.
    double ayanamsha() const { return m_work.LysPlnt(PlanetIndex::AyanamshaEntry); }
    double latitude() const { return m_basis.place.latitude(); }

private:
    clsPlanets m_work;
    clsPlanets::RulesBasis m_basis;
};

// The chart moved through the minutes of one civil date.
class DayWalk {
public:
    DayWalk(HorizonChart &chart, const QDate &date) : m_date(date), m_chart(chart)
    {
        m_chart.newDate();
        m_lagna.fill(std::numeric_limits<double>::quiet_NaN());
    }

    // The lagna of a minute does not depend on the Sun sought, so the passes
    // after the first read again what the ones before computed.
    double lagnaAt(int minute)
    {
        double &known = m_lagna[size_t(minute)];
        if (std::isnan(known))
            known = m_chart.lagnaAt(m_date, minute);
        return known;
    }

    double sunAt(int minute) { return m_chart.sunAt(m_date, minute); }
    double ayanamsha() const { return m_chart.ayanamsha(); }
    double latitude() const { return m_chart.latitude(); }

    // The lagna is the rising point of the ecliptic, so it meets the Sun's
    // longitude as the Sun comes over the eastern horizon. Away from the
    // poles the lagna then passes the Sun upwards (sunset is the jump from
    // half a circle ahead to half a circle behind); inside the polar circles
    // the rising point can run backwards and pass it downwards.
    double lead(double sun, int minute) { return SignRules::arcDelta(sun, lagnaAt(minute)); }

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

    static constexpr double MaxLeadPerMinute = 10; // degrees

    QDate m_date;
    HorizonChart &m_chart;
    std::array<double, MinutesPerDay + 1> m_lagna; // by minute, NaN until computed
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

namespace {

int alignedDown(int minute) { return minute - ((minute % 20) + 20) % 20; }

// Where the Sun's centre sets, from the half-arc of its day over the place:
// cos H = -tan(latitude) tan(declination). A guess only, for the scan to
// start near; none where the Sun stays up or down about all day.
std::optional<int> sunsetGuess(DayWalk &walk, int riseMinute)
{
    constexpr double Rad = 3.14159265358979323846 / 180;
    constexpr double Obliquity = 23.44;
    const double tropical = walk.sunAt(riseMinute) + walk.ayanamsha();
    const double declination = std::asin(std::sin(Obliquity * Rad) * std::sin(tropical * Rad));
    const double x = -std::tan(walk.latitude() * Rad) * std::tan(declination);
    if (!(x > -0.98 && x < 0.98))
        return std::nullopt;
    const int minute = riseMinute + int(std::lround(2 * std::acos(x) / Rad / 15 * 60));
    if (minute >= MinutesPerDay)
        return std::nullopt;
    return minute;
}

// The minute at which the lagna meets the Sun's longitude plus `offset`
// (0 the rising Sun, 180 the setting Sun, when the descendant meets it).
// A first Sun early in the day finds the crossing; the Sun at that crossing
// then moves it by a few minutes at most, and once more is enough to
// settle. Where the Sun only grazes the horizon the crossing can hang on the
// Sun's motion through the day, so other hours of the day are tried before
// there is said to be none.
// `from` is where the first scan starts (a sunset is sought from the
// sunrise on); the whole day is scanned when nothing is found after it.
// `hint`, when given, is a minute near the crossing: a short scan round it
// comes first.
std::optional<QDateTime> horizonOfDate(DayWalk &walk, double offset, int from = 0,
                                       std::optional<int> hint = std::nullopt)
{
    double sun = 0;
    std::optional<int> minute;
    if (hint) {
        sun = walk.sunAt(*hint) + offset;
        minute = walk.crossing(sun, std::max(from, alignedDown(*hint - 60)), std::min(MinutesPerDay, *hint + 60), 10);
    }
    // The Sun first taken near the crossing saves passes below.
    const bool setting = offset != 0;
    for (const int guess : {setting ? 18 * 60 : 6 * 60, 12 * 60, setting ? 6 * 60 : 18 * 60, 0, MinutesPerDay - 1}) {
        if (minute)
            break;
        sun = walk.sunAt(guess) + offset;
        minute = walk.crossing(sun, from, MinutesPerDay, 20);
        if (!minute && from > 0)
            minute = walk.crossing(sun, 0, MinutesPerDay, 20);
    }
    for (int pass = 0; minute && pass < 4; ++pass) {
        sun = walk.sunAt(*minute) + offset;
        // On the grid of the scans before, whose lagnas are kept.
        const int from = std::max(0, alignedDown(*minute - 90));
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

SunTimes timesOfDate(HorizonChart &chart, const QDate &date)
{
    // One walk for both: the sunset's scan reads the lagnas the sunrise's
    // scan already computed.
    DayWalk walk(chart, date);
    SunTimes times;
    times.rise = horizonOfDate(walk, 0);
    // The sunset comes after the sunrise, about where the Sun's day arc puts it.
    const int from = times.rise ? int(QDateTime(date, QTime(0, 0), Qt::UTC).secsTo(*times.rise) / 60) : 0;
    const std::optional<int> hint = times.rise ? sunsetGuess(walk, from) : std::nullopt;
    times.set = horizonOfDate(walk, 180, alignedDown(from), hint);
    return times;
}

} // namespace

// The chart with which a book bound to a place finds its dates, made once.
struct SunriseBook::Finder {
    explicit Finder(clsPlanets &chart) : chart(chart) {}
    HorizonChart chart;
};

SunriseBook::SunriseBook() = default;

SunriseBook::SunriseBook(SunriseBook *shared) : m_shared(shared) {}

SunriseBook::~SunriseBook() = default;

std::optional<QDateTime> SunriseOfDate(clsPlanets &chart, const QDate &date)
{
    if (!date.isValid())
        return std::nullopt;
    HorizonChart horizon(chart);
    DayWalk walk(horizon, date);
    return horizonOfDate(walk, 0);
}

std::optional<QDateTime> SunsetOfDate(clsPlanets &chart, const QDate &date)
{
    return SunTimesOfDate(chart, date).set;
}

SunTimes SunTimesOfDate(clsPlanets &chart, const QDate &date)
{
    if (!date.isValid())
        return {};
    HorizonChart horizon(chart);
    return timesOfDate(horizon, date);
}

std::optional<QDateTime> SunriseBook::Of(clsPlanets &chart, const QDate &date) { return TimesOf(chart, date).rise; }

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
    if (!date.isValid())
        return {};
    // A thread that finds the book's chart in use makes its own rather
    // than wait.
    {
        std::unique_lock<std::mutex> finding(m_finderMutex, std::try_to_lock);
        if (finding.owns_lock() && m_finder)
            return timesOfDate(m_finder->chart, date);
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

QString GetSunRiseTimeOfCalculated(clsPlanets &chart) { return GetSunRiseTime(chart); }
