#include "calc/VedicDay.h"

#include "calc/SunRise.h"
#include "calc/clsPlanets.h"
#include "records/clsPerson.h"

namespace {

SunTimes timesOf(clsPlanets &chart, const QDate &date, SunriseBook *book)
{
    return book ? book->TimesOf(chart, date) : SunTimesOfDate(chart, date);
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
    const QDate date = moment.date();
    VedicDay day;
    day.weekday = CivilWeekday(date);
    const SunTimes today = timesOf(chart, date, book);
    if (!today.rise)
        return day; // no sunrise to count from: the civil weekday
    if (moment >= *today.rise) {
        day.sunrise = today.rise;
        day.sunset = today.daytimeEnd;
        return day;
    }
    const QDate before = date.addDays(-1);
    day.weekday = CivilWeekday(before);
    day.beforeSunrise = true;
    const SunTimes yesterday = timesOf(chart, before, book);
    day.sunrise = yesterday.rise;
    if (day.sunrise)
        day.sunset = yesterday.daytimeEnd;
    return day;
}
