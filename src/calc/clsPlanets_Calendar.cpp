/*
 * Calendar helpers for the chart: the Julian day of the stored UT date, intercalary-month checks,
 * Vikrami month names, the Sun's ayana and weekday lords. Most methods hand their number to
 * CalendarRules. IsIntercalaryMonth starts from JulianDayUT, moves it by the moment's distance
 * from the person's birth date, and asks LunarMonths with the chart's ayanamsha entry.
 */
#include "calc/clsPlanets.h"

#include "calc/CalendarRules.h"
#include "calc/LunarMonths.h"
#include "records/clsPerson.h"

#include <swephexp.h>

int clsPlanets::VikramiMonth(double angle, const QDateTime &) const { return CalendarRules::VikramiMonth(angle); }

double clsPlanets::JulianDayUT() const
{
    // A zero year means no UT date is stored, and 0 is returned as "no day"; IsIntercalaryMonth
    // reads that 0 as false.
    if (m_utYear == 0)
        return 0;
    return swe_julday(m_utYear, m_utMonth, m_utDay, m_utHour, SE_GREG_CAL);
}

bool clsPlanets::IsIntercalaryMonth(const QDateTime &moment) const
{
    const double jd = JulianDayUT();
    if (jd == 0 || !moment.isValid())
        return false;
    // Without a person or a valid birth date the offset stays 0, so the check uses the chart's own
    // day; 36 hours after birth gives 1.5 days.
    double days = 0;
    if (m_person) {
        const QDateTime calculated = m_person->GetBirthDate();
        if (calculated.isValid())
            days = double(calculated.secsTo(moment)) / 86400.0;
    }
    return LunarMonths::IsIntercalaryAt(jd + days, LysPlnt(PlanetIndex::AyanamshaEntry));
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
