#include "muhurtha/clsMuhurtha.h"

#include "muhurtha/ChartFacts.h"
#include "muhurtha/ElementEval.h"
#include "platform/Messages.h"
#include "records/Globals.h"
#include "records/MuhuCategory.h"

#include <QCoreApplication>

#include <bit>

void clsMuhurtha::PrepareElements()
{
    m_Elements.clear();
    // The natal codes read the boy's and the girl's charts for the couple's
    // search, whatever the entry window last chose.
    m_IsMarriage = IsMarriageCategory(MuhuCategory());
    for (const QString &item : ValList().split(QLatin1Char(','))) {
        // An empty item (two commas, a trailing comma) names no element.
        if (item.isEmpty())
            continue;
        PreparedElement e;
        e.item = ParseElementItem(item);
        e.test = FindElementTest(e.item.code);
        if (e.test) {
            e.score = PresenceScore(e.item.code);
            e.fruct = FructEntry(e.item.code, e.score);
            e.dosha = ScoreBook::DoshaIndex(e.item.code);
        }
        m_Elements.append(e);
    }
    m_PresenceWords = int((m_Elements.size() + 63) / 64);
    m_Natal = NatalMoonsOf(Globals::PersonPlanets, Globals::BoyPlanets, Globals::GirlPlanets);
}

void clsMuhurtha::ReportUnknownCodes()
{
    for (const PreparedElement &e : m_Elements) {
        if (!e.test)
            ReportUnknownCode(e.item.code);
    }
}

int clsMuhurtha::EvaluateElements(MomentFacts &facts, quint64 *presence) const
{
    int score = 0;
    unsigned doshas = 0; // one bit per kind, so a code listed twice counts once
    for (qsizetype i = 0; i < m_Elements.size(); ++i) {
        const PreparedElement &e = m_Elements[i];
        if (e.test && (*e.test)(e.item, facts, m_IsMarriage)) {
            score += e.score;
            presence[i / 64] |= quint64(1) << (i % 64);
            if (e.dosha >= 0)
                doshas |= 1u << e.dosha;
        }
    }
    return score + ScoreBook::ClosingPoints(std::popcount(doshas));
}

void clsMuhurtha::ReportUnknownCode(const QString &code)
{
    // Once per search: a bad code in the rules would otherwise stop the
    // search with the same box at every sample.
    if (m_ReportedUnknown.contains(code))
        return;
    m_ReportedUnknown.insert(code);
    Messages::show(code, QCoreApplication::applicationName(), Messages::Buttons::Ok);
}

void clsMuhurtha::ClearSamples()
{
    m_NoPermittedMoment = false;
    m_Moments.clear();
    m_Presence.clear();
    m_AllElemsWritten = true;
}

void clsMuhurtha::ResizeSamples(int count)
{
    m_Moments.resize(count);
    m_Presence.assign(size_t(count) * size_t(m_PresenceWords), 0);
    m_AllElemsWritten = count == 0;
}

QString clsMuhurtha::FructElemsOf(int index) const
{
    QString text;
    const quint64 *presence = PresenceOf(index);
    for (qsizetype i = 0; i < m_Elements.size(); ++i) {
        if (presence[i / 64] & (quint64(1) << (i % 64)))
            text += m_Elements[i].fruct;
    }
    return text;
}

const QVector<MuhuMoment> &clsMuhurtha::Moments() const
{
    if (!m_AllElemsWritten) {
        for (int i = 0; i < int(m_Moments.size()); ++i)
            m_Moments[i].Elems = FructElemsOf(i);
        m_AllElemsWritten = true;
    }
    return m_Moments;
}
