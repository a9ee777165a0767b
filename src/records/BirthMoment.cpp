#include "records/BirthMoment.h"

#include <QDate>
#include <QLocale>

namespace {

// "1 January 3001", in English whatever the user's language.
QString longDate(const QDate &d)
{
    return QLocale::c().toString(d, QStringLiteral("d MMMM ")) + QString::number(d.year());
}

// "24.30 on 31/12/3000", as the boxes show it.
QString typedText(const BirthMoment &m)
{
    return QStringLiteral("%1.%2 on %3/%4/%5")
        .arg(m.hour, 2, 10, QLatin1Char('0'))
        .arg(m.minutes, 2, 10, QLatin1Char('0'))
        .arg(m.day, 2, 10, QLatin1Char('0'))
        .arg(m.month, 2, 10, QLatin1Char('0'))
        .arg(m.year);
}

} // namespace

BirthMoment BirthMoment::carried() const
{
    if (hour >= 0 && hour <= 23)
        return *this;
    const QDate date(year, month, day);
    if (!date.isValid())
        return *this;
    // Rounded down, for hours before the day too; in 64 bits, so that any
    // stored hour divides without overflow.
    const long long h = hour;
    const long long days = h >= 0 ? h / 24 : -((-h + 23) / 24);
    const QDate moved = date.addDays(days);
    if (!moved.isValid())
        return *this;
    BirthMoment m = *this;
    m.year = moved.year();
    m.month = moved.month();
    m.day = moved.day();
    m.hour = int(h - days * 24);
    if (ampm != 0)
        m.ampm = m.hour >= 12 ? 2 : 1;
    return m;
}

QString BirthMoment::outsideYears(int firstYear, int lastYear) const
{
    if (!QDate::isValid(year, month, day))
        return QString();
    const BirthMoment c = carried();
    const QDate date(c.year, c.month, c.day);
    const QDate first(firstYear, 1, 1), last(lastYear, 12, 31);
    // A carry past the calendar's end leaves the moment where it was.
    const bool lost = c.hour < 0 || c.hour > 23;
    if (!lost && date >= first && date <= last)
        return QString();
    const bool after = lost ? hour > 0 : date > last;
    const QString bound = after ? longDate(last) + QStringLiteral(", the last date the program takes")
                                : longDate(first) + QStringLiteral(", the first date the program takes");
    // The date the hour makes is named where it made another.
    QString text = typedText(*this) + QStringLiteral(" is ");
    if (!lost && date != QDate(year, month, day))
        text += QStringLiteral("%1.%2 on %3, ")
                    .arg(c.hour, 2, 10, QLatin1Char('0'))
                    .arg(c.minutes, 2, 10, QLatin1Char('0'))
                    .arg(longDate(date));
    return text + (after ? QStringLiteral("after ") : QStringLiteral("before ")) + bound;
}
