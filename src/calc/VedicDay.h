#pragma once
// The day of the rules runs from sunrise to sunrise: a moment before its
// date's sunrise still belongs to the weekday before.
#include <QDateTime>

#include <optional>

class clsPlanets;
class SunriseBook;

struct VedicDay {
    int weekday = 0; // 1 Sunday .. 7 Saturday
    // The sunrise that opened this day; none where the search found no
    // sunrise (polar day or night), and the weekday is then the civil one.
    std::optional<QDateTime> sunrise;
    // The sunset that closes the daytime opened by that sunrise, on its date
    // or, where the day runs past midnight, the next; none where the Sun
    // does not set for a day after it, or without a sunrise.
    std::optional<QDateTime> sunset;
    // The moment comes before its own date's sunrise, so its weekday is
    // that of the date before.
    bool beforeSunrise = false;

    // Hours from the day's sunrise to the moment; none without a sunrise.
    std::optional<double> hoursSinceSunrise(const QDateTime &moment) const;
    // Hours from the day's sunrise to its sunset; none without both.
    std::optional<double> daytimeHours() const;
};

// The civil weekday of a date, 1 Sunday .. 7 Saturday.
int CivilWeekday(const QDate &date);

// The day of the chart's moment. `book`, when given, keeps the sunrises of
// the place for the next moments.
VedicDay VedicDayOf(clsPlanets &chart, SunriseBook *book = nullptr);
