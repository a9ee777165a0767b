#pragma once
// Sunrise of a chart's date and place: the moment at which the lagna reaches
// the Sun's longitude (the Sun's centre on the horizon, no refraction).
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>

#include <optional>

class clsPlanets;

// The sunrise of the civil date `date` at the chart's place, on the clock of
// the chart's record (its difference from GMT and time correction), to the
// nearest whole minute: the minute at which the lagna meets the Sun's
// longitude of that same minute. The Sun is taken at the sunrise being
// sought, so the answer does not depend on the chart's time of day. None
// where the Sun does not rise on that date (polar day or night). The chart
// is not moved.
std::optional<QDateTime> SunriseOfDate(clsPlanets &chart, const QDate &date);

// The sunrises of one place by date, for a search that asks for the same
// date at many moments. A chart at another place (or clock) empties it; a
// change of the calculation settings calls for clear().
class SunriseBook {
public:
    std::optional<QDateTime> Of(clsPlanets &chart, const QDate &date);
    void clear();

private:
    QString m_place;
    QMap<QDate, std::optional<QDateTime>> m_days;
};

// The time of sunrise on the chart's own date as the record's hh.mm text
// ("06.25"), whatever the chart's time of day; the chart is not moved. The
// second argument is not used. `reached`, when given, says whether there is
// a sunrise that day (there is none in a polar day or night); the text is
// then empty. Without `reached` a missing sunrise raises CalcDomainError.
QString GetSunRiseTime(clsPlanets &chart, int unused = 0, bool *reached = nullptr);

// The same sunrise for a chart that has just been calculated for its own
// record (the search's working chart at each sample).
QString GetSunRiseTimeOfCalculated(clsPlanets &chart);
