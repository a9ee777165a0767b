/*
 * Names a moment's lunar month from the chart's Sun longitude, reading the texts through a
 * separate chart when one is given. When the month is intercalary, the name is wrapped in that
 * pattern.
 */
#include "report/MonthName.h"

#include "calc/PlanetIndex.h"
#include "calc/clsPlanets.h"
#include "platform/Numbers.h"

QString MonthNameAt(const clsPlanets &chart, const QDateTime &moment, const clsPlanets *texts)
{
    const clsPlanets &t = texts ? *texts : chart;
    const double sun = Num::variantToDouble(chart.PlanetLongi(PlanetIndex::Sun));
    const QString name = t.GetVikramiMonth(chart.VikramiMonth(sun, moment));
    // A plain name is returned when it is empty or the month is not intercalary. It is also
    // returned when the pattern is missing; otherwise the name replaces "%1".
    if (name.isEmpty() || !chart.IsIntercalaryMonth(moment))
        return name;
    QString marked =
        t.GetHeadValue(TextTableKind::CNVT, QStringLiteral("Adhika"), QStringLiteral("IntercalaryMonth")).toString();
    return marked.isEmpty() ? name : marked.replace(QStringLiteral("%1"), name);
}
