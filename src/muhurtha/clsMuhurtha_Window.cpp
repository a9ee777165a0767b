#include "muhurtha/clsMuhurtha.h"

#include "calc/clsPlanets.h"
#include "muhurtha/ChartFacts.h"
#include "muhurtha/FindingsWindow.h"
#include "platform/Numbers.h"
#include "records/Common.h"
#include "records/clsPerson.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int DayMinutes = 24 * 60;

int wholeMinutes(double hhmm)
{
    const int minutes = int(Num::roundHalfEven(Num::toDouble(GetDecimalPart(hhmm)) * 100));
    return int(std::floor(hhmm)) * 60 + minutes;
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

} // namespace

void clsMuhurtha::FindBestWindow()
{
    if (!m_BestPlanets)
        return;
    const QDate day = BestMuhuDate().date();
    const QDateTime midnight(day, QTime(0, 0), Qt::UTC);
    // The hours asked, on the best moment's date: a window that ends before
    // it starts runs past midnight into the next date.
    const int from = ((wholeMinutes(TimeStart()) % DayMinutes) + DayMinutes) % DayMinutes;
    int to = ((wholeMinutes(TimeEnd()) % DayMinutes) + DayMinutes) % DayMinutes;
    if (to < from)
        to += DayMinutes;
    const QTime bestTime = BestMuhuDate().time();
    const int centre = bestTime.hour() * 60 + bestTime.minute();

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
    const MinuteSpan span = GrowWindow(centre, from, to, [&](int minute) { return findingsAt(minute) == best; });
    m_WindowStart = midnight.addSecs(qint64(span.first) * 60);
    m_WindowEnd = midnight.addSecs(qint64(span.last) * 60);
}
