#include "calc/VedicDay.h"

#include "calc/SunRise.h"
#include "calc/clsPlanets.h"
#include "records/clsPerson.h"

namespace {

std::optional<QDateTime> sunriseOf(clsPlanets &chart, const QDate &date, SunriseBook *book)
{
    return book ? book->Of(chart, date) : SunriseOfDate(chart, date);
}

} // namespace

std::optional<double> VedicDay::hoursSinceSunrise(const QDateTime &moment) const
{
    if (!sunrise)
        return std::nullopt;
    return double(sunrise->secsTo(moment)) / 3600.0;
}

int CivilWeekday(const QDate &date) { return date.dayOfWeek() % 7 + 1; }

VedicDay VedicDayOf(clsPlanets &chart, SunriseBook *book)
{
    const QDateTime moment = chart.clsPerson().GetBirthDate();
    const QDate date = moment.date();
    VedicDay day;
    day.weekday = CivilWeekday(date);
    const std::optional<QDateTime> rise = sunriseOf(chart, date, book);
    if (!rise)
        return day; // no sunrise to count from: the civil weekday
    if (moment >= *rise) {
        day.sunrise = rise;
        return day;
    }
    const QDate before = date.addDays(-1);
    day.weekday = CivilWeekday(before);
    day.beforeSunrise = true;
    day.sunrise = sunriseOf(chart, before, book);
    return day;
}
