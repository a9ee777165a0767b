#include "muhurtha/clsMuhurtha.h"

#include "muhurtha/ChartFacts.h"
#include "muhurtha/ElementEval.h"
#include "platform/Messages.h"
#include "records/Globals.h"
#include "records/MuhuCategory.h"

#include <QCoreApplication>

void clsMuhurtha::PrepareElements()
{
    m_Elements.clear();
    for (const QString &item : ValList().split(QLatin1Char(','))) {
        // An empty item (two commas, a trailing comma) names no element.
        if (item.isEmpty())
            continue;
        PreparedElement e;
        e.item = ParseElementItem(item);
        e.test = FindElementTest(e.item.code);
        m_Elements.append(e);
    }
}

void clsMuhurtha::EvaluateElements()
{
    ChartFacts facts(*m_Planets, Globals::PersonPlanets, Globals::BoyPlanets, Globals::GirlPlanets, &m_Sunrises);
    // The natal codes read the boy's and the girl's charts for the couple's
    // search, whatever the entry window last chose.
    const bool marriage = IsMarriageCategory(MuhuCategory());
    for (PreparedElement &e : m_Elements)
        setMomentScore(MomentScore() + EvaluateElement(e, facts, marriage));
}

int clsMuhurtha::EvaluateElement(PreparedElement &element, MomentFacts &facts, bool marriage)
{
    if (!element.test) {
        ReportUnknownCode(element.item.code);
        return 0;
    }
    if (!(*element.test)(element.item, facts, marriage))
        return 0;
    if (!element.scored) {
        element.score = PresenceScore(element.item.code);
        element.fruct = FructEntry(element.item.code, element.score);
        element.scored = true;
    }
    if (!m_Moments.isEmpty())
        m_Moments.last().Elems += element.fruct;
    return element.score;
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
