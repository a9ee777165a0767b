#include "calc/clsPlanets.h"

#include "calc/CalendarRules.h"
#include "records/clsPerson.h"

int clsPlanets::VikramiMonth(double angle, const QDateTime &moment) const
{
    return CalendarRules::VikramiMonth(angle, moment);
}

QString clsPlanets::GetVikramiMonth(int m) const
{
    return GetTextBetween(QStringLiteral("cnvt"), m, QStringLiteral("IndianMonths")).toString();
}

int clsPlanets::GetSunAyan() const { return CalendarRules::sunAyan(PlanetRashiNum(PlanetIndex::Sun)); }

int clsPlanets::WeekDayLord()
{
    return CalendarRules::weekDayLord(clsPerson().WeekDayOfBirth());
}

QVariant clsPlanets::WeekDayLordOfDay(int d) const
{
    const int lord = CalendarRules::weekDayLord(d);
    return lord == 0 ? QVariant() : QVariant(lord);
}

int clsPlanets::WeekDayLordFromDay(int d) const { return CalendarRules::weekDayLord(d); }
