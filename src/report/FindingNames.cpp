/*
 * Decides how findings are named on the pages. The constructor keeps the text chart and the two
 * khar maas flags, and AtBestMoment derives those flags from the engine's best chart. Names
 * expands each code through CodesOf, looks up each title through Name, and drops repeats.
 */
#include "report/FindingNames.h"

#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "records/clsPerson.h"

FindingNames::FindingNames(const clsPlanets *textChart, bool intercalaryMonth, bool kharMaasSign)
    : m_chart(textChart), m_intercalary(intercalaryMonth), m_kharMaasSign(kharMaasSign)
{
}

FindingNames FindingNames::AtBestMoment(clsMuhurtha &engine, const clsPlanets *textChart)
{
    const auto best = engine.BestPlanets();
    // With no best chart, the element is named as khar maas alone: not intercalary, but in khar
    // maas sign.
    if (!best)
        return FindingNames(textChart, false, true);
    return FindingNames(textChart, best->IsIntercalaryMonth(best->clsPerson().GetBirthDate()),
                        engine.GetKharMaas(int(best->PlanetSign(PlanetIndex::Sun))));
}

QStringList FindingNames::HoldingBack(const QStringList &bars, const QStringList &prohibitions)
{
    QStringList codes;
    // Bars come before prohibitions, so a code found in both keeps its place among the bars.
    for (const QStringList *list : {&bars, &prohibitions}) {
        for (const QString &code : *list) {
            if (!codes.contains(code))
                codes << code;
        }
    }
    return codes;
}

QStringList FindingNames::CodesOf(const QString &code) const
{
    if (code != QLatin1String("KHARMAAS"))
        return {code};
    // The result is ADHIKMAAS alone when the month is intercalary without the Sun's sign, and both
    // codes when both hold.
    QStringList codes;
    if (m_intercalary)
        codes << QStringLiteral("ADHIKMAAS");
    // Without the intercalary month the element can only be the Sun's.
    if (m_kharMaasSign || !m_intercalary)
        codes << code;
    return codes;
}

QString FindingNames::Name(const QString &textCode) const
{
    // Without a text chart every name is empty, and Names then returns a single empty string.
    if (!m_chart)
        return {};
    return m_chart->GetHeadValue(TextTableKind::Muhu, textCode, QStringLiteral("MuhuElems")).toString();
}

QStringList FindingNames::Names(const QStringList &codes) const
{
    QStringList names;
    for (const QString &code : codes) {
        for (const QString &textCode : CodesOf(code)) {
            const QString name = Name(textCode);
            if (!names.contains(name))
                names << name;
        }
    }
    return names;
}
