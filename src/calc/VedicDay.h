#pragma once
// The day of the rules runs from sunrise to sunrise: a moment belongs to the
// daytime opened by the latest sunrise at or before it, and to the night
// after that daytime, up to the next sunrise, however long after that
// sunrise the next one comes. Near the polar circles that sunrise can lie on
// the date before (the Sun rose just before midnight) and a date can hold
// two. Only the night after a daytime of a day or more (the short night that
// ends a polar day) belongs to no day: its weekday is the civil one, so the
// weekday never runs back from one minute to the next.
#include <QDateTime>

#include <optional>
#include <vector>

class clsPlanets;
class SunriseBook;

struct VedicDay {
    int weekday = 0; // 1 Sunday .. 7 Saturday
    // The sunrise that opened this day; none in a polar day or night or
    // the night after a polar day, and the weekday is then the civil one.
    std::optional<QDateTime> sunrise;
    // The sunset that closes the daytime opened by that sunrise, on its date
    // or a later one; none without a sunrise.
    std::optional<QDateTime> sunset;
    // The sunrise that opened the day lies on a date before the moment's:
    // its date holds no sunrise at or before the moment.
    bool beforeSunrise = false;
    // Where there is no sunrise to count from: the Sun stays above the
    // horizon (polar day) or below it (polar night) around the moment, or
    // it has set after a polar day: the daytime that its latest sunset
    // ended lasted a day or more.
    enum class Polar { No, Day, Night, NightAfterDay };
    Polar polar = Polar::No;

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

// A daytime from a sunrise to the sunset that ends it, with the weekday of
// the sunrise's date.
struct Daytime {
    QDateTime rise, set;
    int weekday = 0;
};

// The daytimes opened by the sunrises of the dates first to last, in order;
// a sunrise after which the Sun stays up for a day or more opens none (a
// polar day has no eighths).
std::vector<Daytime> DaytimesOpened(clsPlanets &chart, const QDate &first, const QDate &last,
                                    SunriseBook *book = nullptr);
