#include "calc/VedicDay.h"

#include "calc/SunRise.h"
#include "calc/clsPlanets.h"
#include "records/clsPerson.h"

namespace {

constexpr qint64 DaySeconds = 24 * 3600;

SunTimes timesOf(clsPlanets &chart, const QDate &date, SunriseBook *book)
{
    return book ? book->TimesOf(chart, date) : SunTimesOfDate(chart, date);
}

// The crossings around one moment: the last at or before it and the first
// after it, each none where the date before or after holds none (the Sun
// has then not crossed the horizon for a day or more).
struct Around {
    std::optional<SunCrossing> last, next;
    SunTimes today; // of the moment's date
    // After a sunset where the Sun crosses the horizon every day: the
    // night is short of a day without a look at the next date.
    bool shortNight = false;
};

Around around(clsPlanets &chart, const QDateTime &moment, SunriseBook *book)
{
    const QDate date = moment.date();
    Around a;
    a.today = timesOf(chart, date, book);
    for (int i = 0; i < a.today.crossingCount; ++i) {
        const SunCrossing &c = a.today.crossings[size_t(i)];
        if (c.moment <= moment) {
            a.last = c;
        } else {
            a.next = c;
            break;
        }
    }
    if (!a.last) {
        const SunTimes before = timesOf(chart, date.addDays(-1), book);
        if (before.crossingCount > 0)
            a.last = before.crossings[size_t(before.crossingCount - 1)];
    }
    if (a.next || !a.last)
        return a;
    // The next date is looked at only where this one cannot tell.
    if (a.last->rising && a.today.rise == a.last->moment && a.today.daytimeEnd) {
        a.next = SunCrossing{*a.today.daytimeEnd, false};
    } else if (!a.last->rising && a.today.crossesDaily) {
        a.shortNight = true;
    } else {
        const SunTimes after = timesOf(chart, date.addDays(1), book);
        if (after.crossingCount > 0)
            a.next = after.crossings[0];
    }
    return a;
}

// The sunrise that opened the daytime the sunset `set` ends, where that
// daytime lasted less than a day; none where it lasted a day or more (a
// polar day), whose sunrise opened no day of the night after it. A daytime
// shorter than a day began on the sunset's date or the date before, and
// nearly always the sunset's own date holds its sunrise: nothing more is
// worked out then.
std::optional<QDateTime> sunriseOfDaytime(clsPlanets &chart, const SunCrossing &set, const SunTimes &ofItsDate,
                                          SunriseBook *book)
{
    SunTimes before;
    const SunTimes *t = &ofItsDate;
    for (int back = 0; back < 2; ++back) {
        if (back == 1)
            t = &(before = timesOf(chart, set.moment.date().addDays(-1), book));
        for (int i = t->crossingCount - 1; i >= 0; --i) {
            const SunCrossing &c = t->crossings[size_t(i)];
            if (c.moment >= set.moment)
                continue;
            if (!c.rising || c.moment.secsTo(set.moment) >= DaySeconds)
                return std::nullopt;
            return c.moment;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<double> VedicDay::hoursSinceSunrise(const QDateTime &moment) const
{
    if (!sunrise)
        return std::nullopt;
    return double(sunrise->secsTo(moment)) / 3600.0;
}

std::optional<double> VedicDay::daytimeHours() const
{
    if (!sunrise || !sunset || *sunset <= *sunrise)
        return std::nullopt;
    return double(sunrise->secsTo(*sunset)) / 3600.0;
}

int CivilWeekday(const QDate &date) { return date.dayOfWeek() % 7 + 1; }

VedicDay VedicDayOf(clsPlanets &chart, SunriseBook *book)
{
    const QDateTime moment = chart.clsPerson().GetBirthDate();
    VedicDay day;
    day.weekday = CivilWeekday(moment.date());
    const Around a = around(chart, moment, book);
    // A moment is in a polar day or night only where the Sun has not
    // crossed the horizon for a day or more around it: from the last
    // crossing before it to the next after it. A shorter stretch, however
    // far north, is a daytime or a night of an ordinary day.
    if (!a.last || (!a.shortNight && (!a.next || a.last->moment.secsTo(a.next->moment) >= DaySeconds))) {
        const bool up = a.last ? a.last->rising : a.today.upAtStart;
        day.polar = up ? VedicDay::Polar::Day : VedicDay::Polar::Night;
        return day;
    }
    if (a.last->rising) {
        day.sunrise = a.last->moment;
        day.sunset = a.next->moment;
    } else {
        // The night after a daytime belongs to the day that daytime's
        // sunrise opened, however long after it the next sunrise comes
        // (autumn mornings in the north). Only a daytime of a day or more,
        // a polar day, opened no day of the night after it: its sunrise lies
        // weeks back, and counting from it would send the weekday back from
        // the civil one the polar day had, so that night keeps the civil
        // weekday until the Sun rises again.
        const SunTimes &ofSet = a.last->moment.date() == moment.date()
                                    ? a.today
                                    : timesOf(chart, a.last->moment.date(), book);
        const std::optional<QDateTime> rise = sunriseOfDaytime(chart, *a.last, ofSet, book);
        if (!rise) {
            day.polar = VedicDay::Polar::NightAfterDay;
            return day;
        }
        day.sunrise = *rise;
        day.sunset = a.last->moment;
    }
    day.weekday = CivilWeekday(day.sunrise->date());
    day.beforeSunrise = day.sunrise->date() < moment.date();
    return day;
}

std::vector<Daytime> DaytimesOpened(clsPlanets &chart, const QDate &first, const QDate &last, SunriseBook *book)
{
    std::vector<Daytime> daytimes;
    for (QDate date = first; date <= last; date = date.addDays(1)) {
        const SunTimes times = timesOf(chart, date, book);
        for (int i = 0; i < times.crossingCount; ++i) {
            const SunCrossing &rise = times.crossings[size_t(i)];
            if (!rise.rising)
                continue;
            std::optional<QDateTime> end;
            if (i + 1 < times.crossingCount)
                end = times.crossings[size_t(i + 1)].moment;
            else if (times.rise == rise.moment)
                end = times.daytimeEnd; // none where the Sun stays up a day
            else if (const SunTimes next = timesOf(chart, date.addDays(1), book); next.crossingCount > 0)
                end = next.crossings[0].moment;
            if (end && rise.moment.secsTo(*end) < DaySeconds)
                daytimes.push_back({rise.moment, *end, CivilWeekday(rise.moment.date())});
        }
    }
    return daytimes;
}
