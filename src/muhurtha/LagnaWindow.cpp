#include "muhurtha/LagnaWindow.h"

#include "records/clsPerson.h"

QString LagnaWindowText(clsPerson &end, const QDate &day)
{
    const QString time = end.GetBirthTimeFull();
    const QDate date = end.GetBirthDate().date();
    if (date == day)
        return time;
    // Dates are written as they are entered, day first.
    return date.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + time;
}
