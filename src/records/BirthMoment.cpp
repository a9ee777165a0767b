#include "records/BirthMoment.h"

#include <QDate>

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
