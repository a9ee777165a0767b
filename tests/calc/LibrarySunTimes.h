#pragma once
// The Swiss Ephemeris' own rises and sets of the Sun's centre without
// refraction, and the day of the rules worked out from them alone: the
// reference the sunrise and day tests hold the program to.
#include "calc/EphemerisFixtures.h"

#include <QDateTime>

#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace LibrarySunTimes {

using EphemerisFixtures::NamedPlace;

inline double jdOfLocalMidnight(const NamedPlace &s, const QDate &d)
{
    return double(d.toJulianDay()) - 0.5 - s.gmt / 24;
}

inline double jdOfLocal(const NamedPlace &s, const QDateTime &local)
{
    return jdOfLocalMidnight(s, local.date()) + local.time().msecsSinceStartOfDay() / 86400000.0;
}

inline QDateTime localOf(const NamedPlace &s, double jdUt)
{
    const double local = jdUt + s.gmt / 24 + 0.5;
    const double day = std::floor(local);
    return QDateTime(QDate::fromJulianDay(qint64(day)), QTime(0, 0), Qt::UTC)
        .addMSecs(qint64(std::llround((local - day) * 86400000.0)));
}

// The library's crossings of one kind from `from` (UT) to `to`, in order.
inline std::vector<double> libraryCrossings(const NamedPlace &s, double from, double to, int which)
{
    SweEphemeris::ensurePath();
    double geo[3] = {s.lon(), s.lat(), 0};
    std::vector<double> found;
    double t = from;
    while (t < to) {
        double next = 0;
        char err[AS_MAXCH] = {};
        const int rc = swe_rise_trans(t, SE_SUN, nullptr, 0, which | SE_BIT_DISC_CENTER | SE_BIT_NO_REFRACTION,
                                      geo, 0, 0, &next, err);
        // The library answers -1 or -2 where the Sun neither rises nor sets.
        if (rc != 0 || next >= to || next <= t)
            break;
        found.push_back(next);
        t = next + 1.0 / 1440;
    }
    return found;
}

struct Crossing {
    double jd; // UT
    bool rising;
};

// Every rise and set whose nearest whole minute falls on the local date, in
// order.
inline std::vector<Crossing> crossingsOfDate(const NamedPlace &s, const QDate &date)
{
    const double from = jdOfLocalMidnight(s, date) - 0.5 / 1440;
    const double to = from + 1;
    std::vector<Crossing> all;
    for (double t : libraryCrossings(s, from, to, SE_CALC_RISE))
        all.push_back({t, true});
    for (double t : libraryCrossings(s, from, to, SE_CALC_SET))
        all.push_back({t, false});
    std::sort(all.begin(), all.end(), [](const Crossing &a, const Crossing &b) { return a.jd < b.jd; });
    return all;
}

// The day of a moment from the library's crossings: the latest sunrise at
// or before it opens it, unless the Sun has not crossed the horizon for a
// day or more around the moment (a polar day or night), or the moment lies
// in the night after a daytime of a day or more (the night after a polar
// day): the weekday is then the civil one. How long after that sunrise the
// next one comes does not matter.
struct Day {
    bool polar = false;
    bool sunUp = false; // in a polar day
    bool afterPolarDay = false;
    QDateTime rise, set; // local, of the daytime that opens the day
    int weekday = 0;     // 1 Sunday .. 7 Saturday
    bool nearEdge = false; // too close to a crossing, or to a day's length, to tell at the minute
};

class Days {
public:
    explicit Days(const NamedPlace &s) : m_s(s) {}

    const std::vector<Crossing> &of(const QDate &date)
    {
        auto it = m_dates.find(date);
        if (it == m_dates.end())
            it = m_dates.emplace(date, crossingsOfDate(m_s, date)).first;
        return it->second;
    }

    // The crossings of `back` dates before the moment's are looked at: a
    // night with no sunrise among them follows a polar day. None where no
    // crossing lies near the moment at all.
    std::optional<Day> dayOf(const QDateTime &local, int back = 3)
    {
        const double m = jdOfLocal(m_s, local);
        std::vector<Crossing> near;
        for (int k = -back; k <= 2; ++k) {
            const auto &c = of(local.date().addDays(k));
            near.insert(near.end(), c.begin(), c.end());
        }
        constexpr double Margin = 2.0 / 1440;
        Day d;
        int last = -1;
        for (int i = 0; i < int(near.size()); ++i) {
            if (std::fabs(near[size_t(i)].jd - m) < Margin)
                d.nearEdge = true;
            if (near[size_t(i)].jd <= m)
                last = i;
        }
        const int next = last + 1 < int(near.size()) ? last + 1 : -1;
        const double lastJd = last >= 0 ? near[size_t(last)].jd : m - back;
        const double nextJd = next >= 0 ? near[size_t(next)].jd : m + 2;
        if (std::fabs((nextJd - lastJd) - 1) < Margin)
            d.nearEdge = true;
        if (nextJd - lastJd >= 1) {
            if (last < 0 && next < 0)
                return std::nullopt;
            d.polar = true;
            d.sunUp = last >= 0 ? near[size_t(last)].rising : !near[size_t(next)].rising;
            return d;
        }
        const int rise = near[size_t(last)].rising ? last : last - 1;
        // After a sunset, the daytime it ended: without a sunrise among the
        // dates looked at, that daytime began more than `back` dates before.
        if (rise != last) {
            const double daytime = rise >= 0 ? near[size_t(last)].jd - near[size_t(rise)].jd : back;
            if (std::fabs(daytime - 1) < Margin)
                d.nearEdge = true;
            if (daytime >= 1) {
                d.afterPolarDay = true;
                d.weekday = local.date().dayOfWeek() % 7 + 1;
                return d;
            }
        }
        d.rise = localOf(m_s, near[size_t(rise)].jd);
        d.set = localOf(m_s, near[size_t(rise + 1)].jd);
        d.weekday = d.rise.date().dayOfWeek() % 7 + 1;
        return d;
    }

private:
    const NamedPlace &m_s;
    std::map<QDate, std::vector<Crossing>> m_dates;
};

} // namespace LibrarySunTimes
