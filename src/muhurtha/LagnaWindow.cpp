/*
 * Formats the ends of a lagna window as 12-hour times, with the day-first date in front only when
 * the end falls on a date other than the window's day.
 */
#include "muhurtha/LagnaWindow.h"

#include "records/clsPerson.h"

namespace {

QString onDay(const QString &time, const QDate &date, const QDate &day)
{
    if (date == day)
        return time;
    // Dates are written as they are entered, day first.
    return date.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + time;
}

} // namespace

QString LagnaWindowText(clsPerson &end, const QDate &day)
{
    return onDay(end.GetBirthTimeFull(), end.GetBirthDate().date(), day);
}

QString WindowTimeText(const QDateTime &moment, const QDate &day)
{
    // As the birth record writes its 12-hour time.
    const int hour = moment.time().hour();
    // Hours 0 and 12 both become 12: 00:15 gives 12:15 AM, 12:40 gives 12:40 PM, and 23:29 gives
    // 11:29 PM.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    const QString time = QStringLiteral("%1:%2 %3")
                             .arg(hour12, 2, 10, QLatin1Char('0'))
                             .arg(moment.time().minute(), 2, 10, QLatin1Char('0'))
                             .arg(hour >= 12 ? QStringLiteral("PM") : QStringLiteral("AM"));
    return onDay(time, moment.date(), day);
}
