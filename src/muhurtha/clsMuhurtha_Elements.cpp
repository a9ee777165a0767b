#include "muhurtha/clsMuhurtha.h"

#include "muhurtha/ChartFacts.h"
#include "muhurtha/ElementEval.h"
#include "platform/Messages.h"
#include "startup/records/Globals.h"

#include <QCoreApplication>

void clsMuhurtha::EvaluateElements()
{
    ChartFacts facts(*m_Planets, Globals::PersonPlanets, Globals::BoyPlanets, Globals::GirlPlanets);
    for (const QString &item : ValList().split(QLatin1Char(','))) {
        // An empty item (two commas, a trailing comma) names no element.
        if (item.isEmpty())
            continue;
        setMomentScore(MomentScore() + EvaluateElement(item, facts));
    }
}

int clsMuhurtha::EvaluateElement(const QString &item, MomentFacts &facts)
{
    const ElementItem element = ParseElementItem(item);
    const std::optional<bool> present = ElementPresent(element, facts, MuhuCategory() == QLatin1String("MARRIAGE"));
    if (!present) {
        ReportUnknownCode(element.code);
        return 0;
    }
    if (!*present)
        return 0;
    const int score = PresenceScore(element.code);
    if (!m_Moments.isEmpty())
        m_Moments.last().Elems += FructEntry(element.code, score);
    return score;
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
