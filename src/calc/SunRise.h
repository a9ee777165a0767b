#pragma once
// Sunrise and sunset of a chart's date and place: the moments at which the
// Sun's centre crosses the horizon, without refraction, at every latitude,
// found from the Sun's altitude, which changes smoothly through a crossing.
#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class clsPlanets;

// The sunrise of the civil date `date` at the chart's place, on the clock of
// the chart's record (its difference from GMT and time correction), to the
// nearest whole minute; it does not depend on the chart's time of day. None
// where the Sun does not rise on that date (polar day or night). The chart
// is not moved.
std::optional<QDateTime> SunriseOfDate(clsPlanets &chart, const QDate &date);

// One crossing of the horizon by the Sun's centre, to the whole minute.
struct SunCrossing {
    QDateTime moment;
    bool rising = false;
};

// The sunrise and the sunset of one civil date, each none where the Sun
// does not cross the horizon that way on that date.
struct SunTimes {
    // Every crossing of the date, in order. The Sun's altitude has one
    // highest and one lowest point a day, so a date holds three at most.
    std::array<SunCrossing, 3> crossings{};
    int crossingCount = 0;
    // The Sun stands above the horizon as the date begins.
    bool upAtStart = false;
    // The place lies where the Sun crosses the horizon within every day of
    // the year (within about 66 degrees of the equator): no polar day or
    // night there.
    bool crossesDaily = false;
    // The first sunrise of the date.
    std::optional<QDateTime> rise;
    // The sunset of the date. Near the polar circles a date can hold two,
    // one after midnight ending the day before and one before the next
    // midnight: this is then the one after the date's sunrise.
    std::optional<QDateTime> set;
    // The sunset that ends the daytime opened by `rise`: the first after
    // it, on the same date or, where the day runs past midnight, the next.
    // None without a sunrise or where the Sun then stays up for a day.
    std::optional<QDateTime> daytimeEnd;
};

// The sunrises and sunsets of the date in one search of it.
SunTimes SunTimesOfDate(clsPlanets &chart, const QDate &date);

// The sunrises and sunsets of one place by date, for a search that asks for the same
// date at many moments. A chart at another place (or clock) empties it; a
// change of the calculation settings calls for clear(). Threads may share
// one book: a date another thread is searching is waited for, not searched
// again.
class SunriseBook {
public:
    SunriseBook();
    // The book of one thread in front of `shared`, the book of the threads
    // together: a date it does not hold yet is asked of the shared book, so
    // that the threads meet there once a date and not at every moment.
    explicit SunriseBook(SunriseBook *shared);
    ~SunriseBook();
    SunriseBook(const SunriseBook &) = delete;
    SunriseBook &operator=(const SunriseBook &) = delete;

    SunTimes TimesOf(clsPlanets &chart, const QDate &date);
    void clear();
    // Empties the book for the place of `chart` and keeps it for that place
    // alone, without reading the place of the charts it is asked about
    // again, until the next clear(): for a search at one place, where
    // reading the place at every moment costs more than the lookup. A
    // bound book that finds its dates itself keeps a copy of the chart for
    // them, made here, so that a date costs no reading of the place or the
    // settings.
    void bind(clsPlanets &chart);
    // Adds the days `other` has found and this book does not hold; both
    // books are of the same place. `other` is left empty.
    void takeFrom(SunriseBook &other);

private:
    struct Finder;
    SunTimes find(clsPlanets &chart, const QDate &date);

    struct Day {
        bool found = false; // false while a thread searches it
        SunTimes times;
    };
    std::mutex m_mutex;
    std::condition_variable m_found;
    QString m_place;
    bool m_bound = false;
    std::map<QDate, Day> m_days;
    SunriseBook *m_shared = nullptr;
    std::mutex m_finderMutex; // held while m_finder finds a date
    std::unique_ptr<Finder> m_finder;
};

// The time of sunrise on the chart's own date as the record's hh.mm text
// ("06.25"), whatever the chart's time of day; the chart is not moved. The
// second argument is not used. `reached`, when given, says whether there is
// a sunrise that day (there is none in a polar day or night); the text is
// then empty. Without `reached` a missing sunrise raises CalcDomainError.
QString GetSunRiseTime(clsPlanets &chart, int unused = 0, bool *reached = nullptr);
