/*
 * Sets a person's place and moment and builds calculated natal charts into the engine's globals.
 * Each chart gets New Delhi and its moment on its own person first, because Calculate reads them
 * from there.
 */
#include "BenchCharts.h"

#include "calc/clsPlanets.h"
#include "records/Globals.h"
#include "records/clsPerson.h"

namespace BenchCharts {

namespace {

std::shared_ptr<clsPlanets> natal(const QDate &day, int hour, int minute)
{
    auto chart = std::make_shared<clsPlanets>();
    SetDelhi(chart->clsPerson());
    SetMoment(chart->clsPerson(), day, hour, minute);
    chart->Calculate();
    return chart;
}

} // namespace

void SetDelhi(clsPerson &p)
{
    // The latitude 28°39' N and longitude 77°13' E are set as separate degree, minute and
    // direction fields.
    p.setLatDeg(28);
    p.setLatMT(39);
    p.setTextNS(QStringLiteral("N"));
    p.setLongDeg(77);
    p.setLongMT(13);
    p.setTextEW(QStringLiteral("E"));
    p.setGMTDIFF(5.5);
    p.setPLOB(QStringLiteral("New Delhi"));
    p.setCountry(QStringLiteral("India"));
}

void SetMoment(clsPerson &p, const QDate &day, int hour, int minute)
{
    p.setDay(day.day());
    p.setMonth(day.month());
    p.setYear(day.year());
    p.setHour(hour);
    p.setMinutes(minute);
    // Seconds are zeroed so that a person reused across calls keeps no seconds from an earlier
    // moment.
    p.setSeconds(0);
}

void SetNatalCharts()
{
    Globals::PersonPlanets = natal(QDate(1990, 5, 17), 7, 45);
    Globals::BoyPlanets = natal(QDate(1994, 11, 2), 14, 10);
    Globals::GirlPlanets = natal(QDate(1996, 2, 23), 21, 35);
}

} // namespace BenchCharts
