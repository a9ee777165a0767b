/*
 * Picks the best moment of the last search and builds what the result pages read from it.
 * SelectBest runs after the samples are taken. It notes whether every sample is prohibited and
 * writes the FructElems texts of only the best moment and its day. It then calculates the best
 * chart and the charts where the lagna enters and leaves its sign, and for a span search the
 * window. IsProhibited reads a sample's presence bits, while the prohibition and bar lists parse
 * the best moment's FructElems text.
 */
#include "muhurtha/clsMuhurtha.h"

#include "calc/CalcErrors.h"
#include "calc/clsGochara.h"
#include "calc/clsPlanets.h"
#include "muhurtha/BestSelection.h"
#include "muhurtha/LagnaWindow.h"
#include "muhurtha/SearchHours.h"
#include "platform/Numbers.h"
#include "records/Common.h"
#include "records/Globals.h"
#include "records/clsPerson.h"

#include <bit>
#include <cmath>

void clsMuhurtha::SelectBest()
{
    // The best day is the best moment's day of the hours asked: a night's
    // samples past midnight belong with its evening.
    const int firstMinute = m_IsMomentCheck ? 0 : SearchHoursOf(TimeStart(), TimeEnd()).first;
    BestPick pick = PickBest(m_Moments, firstMinute);
    // An empty search does not count as having no permitted moment; the loop stops at the first
    // sample that is not prohibited.
    m_NoPermittedMoment = !m_Moments.isEmpty();
    for (int i = 0; m_NoPermittedMoment && i < int(m_Moments.size()); ++i)
        m_NoPermittedMoment = IsProhibited(i);
    m_BestMoment = pick.best;
    m_BestDayMoments = pick.dayMoments;
    // The window is cleared before any early return, so an empty search or a moment check leaves
    // both ends null.
    m_WindowStart = {};
    m_WindowEnd = {};
    // The FructElems texts that are shown: the best moment's and its day's.
    if (pick.bestIndex >= 0)
        m_BestMoment.Elems = FructElemsOf(pick.bestIndex);
    for (int i = 0; i < int(pick.dayIndexes.size()); ++i)
        m_BestDayMoments[i + 1].Elems = FructElemsOf(pick.dayIndexes[i]);
    if (m_Moments.isEmpty()) {
        m_BestPlanets.reset();
        m_LagnaStartPlanets.reset();
        m_LagnaEndPlanets.reset();
        return;
    }
    auto best = std::make_shared<clsPlanets>();
    m_Planets->CopySettingTo(*best);
    clsPerson &person = best->clsPerson();
    const QDate day = BestMuhuDate().date();
    const double time = Num::toDouble(BestMuhuTime());
    person.setDay(day.day());
    person.setMonth(day.month());
    person.setYear(day.year());
    person.setHour(std::floor(time));
    // The hh.mm text splits into hour and minutes: 14.30 gives hour 14 and minutes round(0.30 *
    // 100) = 30; rounding keeps a product just below 30 from dropping a minute.
    person.setMinutes(Num::roundHalfEven(Num::toDouble(GetDecimalPart(BestMuhuTime())) * 100));
    best->Calculate();
    m_BestPlanets = best;

    // The entry chart looks for the lagna at the start of its sign, and the exit chart 30 degrees
    // on, where the next sign begins.
    const int start = LagnaStartDeg(Num::variantToDouble(best->PlanetLongi(PlanetIndex::Lagna)));
    m_LagnaStartPlanets = SharedGochara().Gochara(PlanetIndex::Lagna, start, 30, *best);
    m_LagnaEndPlanets = SharedGochara().Gochara(PlanetIndex::Lagna, start + 30, 30, *best);
    // A checked moment is shown as itself, never as a span.
    if (!m_IsMomentCheck)
        FindBestWindow();
}

VedicDay clsMuhurtha::BestMuhuDay()
{
    if (!m_BestPlanets)
        return {};
    // Passing the search's sunrise book reuses the sunrises the threads found and handed back to
    // it.
    return VedicDayOf(*m_BestPlanets, &m_Sunrises);
}

bool clsMuhurtha::IsProhibited(int index) const
{
    // Uses the same bit layout as EvaluateElements: element i is bit i % 64 of word i / 64, so
    // element 70 is bit 6 of word 1. Any prohibiting score closes the sample at once. Otherwise
    // each dosha kind counts once however often it is listed, and the sample is closed when that
    // count earns closing points.
    const quint64 *presence = PresenceOf(index);
    unsigned doshas = 0;
    for (qsizetype i = 0; i < m_Elements.size(); ++i) {
        if (!(presence[i / 64] & (quint64(1) << (i % 64))))
            continue;
        if (ScoreBook::Prohibits(m_Elements[i].score))
            return true;
        if (m_Elements[i].dosha >= 0)
            doshas |= 1u << m_Elements[i].dosha;
    }
    return ScoreBook::ClosingPoints(std::popcount(doshas)) != 0;
}

QStringList clsMuhurtha::BestMuhuProhibitions() const
{
    // This needs the best moment's FructElems text that SelectBest writes. Dosha kinds are
    // gathered first, each once, because whether they close depends on how many kinds there are.
    // The closing codes then follow in list order, each once.
    const QVector<FructItem> items = ParseFructElems(m_BestMoment.Elems);
    QStringList doshas;
    for (const FructItem &item : items) {
        if (ScoreBook::IsDosha(item.code) && !doshas.contains(item.code))
            doshas << item.code;
    }
    const bool closedByDoshas = ScoreBook::ClosingPoints(int(doshas.size())) != 0;
    QStringList codes;
    for (const FructItem &item : items) {
        const bool closes = ScoreBook::Prohibits(item.score) || (closedByDoshas && doshas.contains(item.code));
        if (closes && !codes.contains(item.code))
            codes << item.code;
    }
    return codes;
}

QStringList clsMuhurtha::BestMuhuBars()
{
    QStringList codes;
    for (const FructItem &item : ParseFructElems(m_BestMoment.Elems)) {
        // A code bars when its score prohibits or the score book marks it as barring every
        // beginning; a repeated code is kept once.
        const bool bars = ScoreBook::Prohibits(item.score) || m_Scores.BarsBeginning(item.code);
        if (bars && !codes.contains(item.code))
            codes << item.code;
    }
    return codes;
}

int clsMuhurtha::GetMaxScore() { return MaxScoreOf(MuhuElements(), m_BestMoment.Elems, m_Scores); }

QString clsMuhurtha::BestMuhuScore() const { return Num::plain(m_BestMoment.Score); }

double clsMuhurtha::BestMuhuPercent() { return ScorePercent(m_BestMoment.Score, GetMaxScore()); }

QDateTime clsMuhurtha::GetDayMuhuDate(int i) const { return m_BestDayMoments.at(checkedIndex(i)).Date; }

QString clsMuhurtha::GetDayMuhuTime(int i) const { return m_BestDayMoments.at(checkedIndex(i)).Time; }

int clsMuhurtha::GetDayMuhuScore(int i) const
{
    return int(Num::roundHalfEven(m_BestDayMoments.at(checkedIndex(i)).Score));
}

int clsMuhurtha::checkedIndex(int i) const
{
    // The range is 0 through the count inclusive, because slot 0 holds the empty record; after an
    // empty search only 0 passes.
    if (i < 0 || i > GetBestDayMuhusCount())
        throw SubscriptError(QStringLiteral("day sample index out of range"));
    return i;
}

int clsMuhurtha::BestMuhuIndex() const
{
    // Keeps the last slot whose full date-time equals the best one. It is 0 when none matches,
    // which is also the empty record's slot.
    int found = 0;
    for (int i = 0; i <= GetBestDayMuhusCount(); ++i) {
        if (GetDayMuhuDate(i) == BestMuhuDate())
            found = i;
    }
    return found;
}

std::shared_ptr<clsPlanets> clsMuhurtha::ChartAt(const QDateTime &moment)
{
    auto chart = std::make_shared<clsPlanets>();
    m_Planets->CopySettingTo(*chart);
    chart->clsPerson().SetBirthDate(moment);
    chart->Calculate();
    return chart;
}

QString clsMuhurtha::LagnaTime(const QDateTime &moment, int signOffset)
{
    auto chart = ChartAt(moment);
    const int start = LagnaStartDeg(Num::variantToDouble(chart->PlanetLongi(PlanetIndex::Lagna)));
    // The finder is made on first use and kept between calls, apart from the SharedGochara that
    // SelectBest uses.
    if (!m_LagnaFinder)
        m_LagnaFinder = std::make_shared<clsGochara>();
    // signOffset 0 finds the entry of the moment's sign, and 30 finds the next sign's start, where
    // this sign ends. LagnaWindowText is given the moment's date so that it can mark a time that
    // falls on another date.
    auto found = m_LagnaFinder->Gochara(PlanetIndex::Lagna, start + signOffset, 20, *chart);
    return LagnaWindowText(found->clsPerson(), moment.date());
}

QString clsMuhurtha::GetLagnaStartTime(const QDateTime &moment) { return LagnaTime(moment, 0); }

QString clsMuhurtha::GetLagnaEndTime(const QDateTime &moment) { return LagnaTime(moment, 30); }
