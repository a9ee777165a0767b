#include "muhurtha/clsMuhurtha.h"

#include "calc/SignRules.h"
#include "calc/SunRise.h"
#include "calc/VedicDay.h"
#include "calc/clsPlanets.h"
#include "muhurtha/ChartFacts.h"
#include "muhurtha/BestSelection.h"
#include "muhurtha/FindingsWindow.h"
#include "muhurtha/RuleChecksPanchanga.h"
#include "muhurtha/SearchHours.h"
#include "platform/Numbers.h"
#include "records/Common.h"
#include "records/clsPerson.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int DayMinutes = 24 * 60;

// Minutes (with their fraction) from the midnight that opens `day`.
double minutesFrom(const QDate &day, const QDateTime &moment)
{
    return double(day.daysTo(moment.date())) * DayMinutes + moment.time().msecsSinceStartOfDay() / 60000.0;
}

// What the pages state of a moment besides its elements: the panchanga, the
// day of the rules, the month and the sign of every body (the lagna's among
// them, so the window stays in the best moment's lagna).
constexpr int ShownValues = 6 + 10;

struct Findings {
    std::vector<quint64> present;
    std::array<int, ShownValues> shown{};
    bool operator==(const Findings &o) const { return present == o.present && shown == o.shown; }
};

// The minutes round `centre`, within [lowest, highest], whose lagna has the
// sign of the centre's. Outside the polar circles (a degree spare) the
// rising point of the program's house formula only moves on, and by far less
// than a circle in a step, so a step that finds one lagna at both its ends
// kept it throughout, and the steps of the window suffice. Nearer the poles
// the lagna can run back, or the opposite point rise for a few minutes,
// between two steps; there the lagna alone, a small part of a chart, is
// followed minute by minute, exactly as the charts have it.
MinuteSpan LagnaSignSpan(clsPlanets &chart, clsPlanets::RulesBasis &basis, const QDate &day, int centre, int lowest,
                         int highest, double obliquity)
{
    if (!LagnaCanReturnWithinAStep(basis.place.latitude(), obliquity))
        return {lowest, highest};
    const auto signAt = [&](int minute) {
        return SignRules::signOf(chart.LagnaAt(basis, day.addDays(minute / DayMinutes), minute % DayMinutes));
    };
    const int sign = signAt(centre);
    return GrowWindow(centre, lowest, highest, [&](int minute) { return signAt(minute) == sign; }, {}, 1);
}

} // namespace

std::vector<int> clsMuhurtha::DayEdges(clsPlanets &chart, const QDate &day, int firstMinute, int lastMinute)
{
    // The window's minutes run from the midnight of `day` into the dates
    // after it for hours past midnight; the daytimes that meet them open on
    // those dates or, near the polar circles, on the date before, where the
    // Sun rose shortly before midnight.
    std::vector<int> edges;
    const auto around = [&edges](int at) { edges.insert(edges.end(), {at - 1, at, at + 1}); };
    const QDate lastDate = day.addDays(lastMinute / DayMinutes);
    const QDate first = m_Sunrises.TimesOf(chart, day).upAtStart ? day.addDays(-1) : day;
    for (const Daytime &d : DaytimesOpened(chart, first, lastDate, &m_Sunrises)) {
        const double daytime = double(d.rise.secsTo(d.set)) / 3600.0;
        // A spell of a step and more holds a tested minute, so its ends cost
        // no tests of their own (a minute spare at each end for rounding).
        if (daytime * 60 / 8 >= WindowStep + 2)
            continue;
        for (int eighth = 0; eighth < 8; ++eighth) {
            if (!MuhuRules::IsRahuKaal(d.weekday, (eighth + 0.5) * daytime / 8, daytime))
                continue;
            // The minutes on either side of each end, whatever the seconds
            // of the moments and the rounding of the hours since sunrise.
            for (int end : {eighth, eighth + 1})
                around(int(std::floor(minutesFrom(day, d.rise) + end * daytime * 60 / 8)));
        }
    }
    // Where a polar day ends, midnight, sunset and sunrise can lie minutes
    // apart, and the day of the rules turns at each: the civil weekday at
    // midnight, the night after the polar day at sunset, the day a sunrise
    // opens, with its hours since sunrise, at sunrise. Such turns closer
    // than a step are each tested, so that no probe steps over one;
    // elsewhere they lie hours apart, and the steps find them as before.
    std::vector<int> turns;
    for (QDate date = day; date <= lastDate; date = date.addDays(1)) {
        const int midnight = int(day.daysTo(date)) * DayMinutes;
        if (midnight > firstMinute)
            turns.push_back(midnight);
        const SunTimes times = m_Sunrises.TimesOf(chart, date);
        for (int i = 0; i < times.crossingCount; ++i)
            turns.push_back(int(std::lround(minutesFrom(day, times.crossings[size_t(i)].moment))));
    }
    const std::vector<int> close = EdgesOfCloseTurns(std::move(turns));
    edges.insert(edges.end(), close.begin(), close.end());
    return edges;
}

void clsMuhurtha::FindBestWindow()
{
    if (!m_BestPlanets)
        return;
    // The hours asked, from the midnight that opens the best moment's day
    // of them: a night's hours run past midnight into the next date.
    const SearchHours hours = SearchHoursOf(TimeStart(), TimeEnd());
    const QDate day = SearchDayOf(BestMuhuDate(), hours.first);
    const QDateTime midnight(day, QTime(0, 0), Qt::UTC);
    const QTime bestTime = BestMuhuDate().time();
    const int centre = int(day.daysTo(BestMuhuDate().date())) * DayMinutes + bestTime.hour() * 60 + bestTime.minute();

    // The moments are calculated as the samples were, on a chart of the
    // window's own, so that the working chart stays as the search left it.
    clsPlanets chart;
    m_Planets->CopySettingTo(chart);
    clsPlanets::RulesBasis basis = m_Planets->ReadRulesBasis();
    const QString seconds = m_Planets->clsPerson().seconds();
    const auto findingsAt = [&](int minute) {
        const QDateTime moment = midnight.addSecs(qint64(minute) * 60);
        clsPerson &p = chart.clsPerson();
        p.SetBirthDate(moment);
        p.setSeconds(seconds);
        chart.CalculateForRules(basis);
        ChartFacts facts(chart, m_Natal, &m_Sunrises);
        Findings f;
        f.present.assign(size_t(std::max(m_PresenceWords, 1)), 0);
        EvaluateElements(facts, f.present.data());
        const double sun = Num::variantToDouble(chart.PlanetLongi(PlanetIndex::Sun));
        f.shown = {chart.Tithi(),        chart.Nakshatra(),       chart.YogaNumber(),
                   chart.KaranNumber(),  facts.WeekDayOfBirth(),  chart.VikramiMonth(sun, moment)};
        for (int body = 0; body < 10; ++body)
            f.shown[size_t(6 + body)] = chart.PlanetRashiNum(body);
        return f;
    };
    const Findings best = findingsAt(centre);
    const MinuteSpan lagna = LagnaSignSpan(chart, basis, day, centre, hours.first, hours.last,
                                           Num::variantToDouble(chart.Obliq()));
    const MinuteSpan span = GrowWindow(centre, lagna.first, lagna.last,
                                       [&](int minute) { return findingsAt(minute) == best; },
                                       DayEdges(chart, day, hours.first, hours.last));
    m_WindowStart = midnight.addSecs(qint64(span.first) * 60);
    m_WindowEnd = midnight.addSecs(qint64(span.last) * 60);
}
