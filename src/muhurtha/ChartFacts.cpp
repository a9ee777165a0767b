#include "muhurtha/ChartFacts.h"

#include "calc/clsPlanets.h"
#include "platform/Numbers.h"
#include "records/clsPerson.h"

ChartFacts::ChartFacts(clsPlanets &moment, std::shared_ptr<clsPlanets> person, std::shared_ptr<clsPlanets> boy,
                       std::shared_ptr<clsPlanets> girl, SunriseBook *sunrises)
    : m_chart(moment), m_person(std::move(person)), m_boy(std::move(boy)), m_girl(std::move(girl)),
      m_sunrises(sunrises)
{
}

const VedicDay &ChartFacts::day()
{
    if (!m_day)
        m_day = VedicDayOf(m_chart, m_sunrises);
    return *m_day;
}

int ChartFacts::Tithi() { return int(Num::roundHalfEven(double(m_chart.Tithi()))); }
int ChartFacts::Nakshatra() { return m_chart.Nakshatra(); }
int ChartFacts::NakOf(int body) { return int(m_chart.NakOf(body)); }
int ChartFacts::KaranNumber() { return m_chart.KaranNumber(); }
int ChartFacts::PlanetSign(int body) { return int(m_chart.PlanetSign(body)); }
int ChartFacts::PlanetRashiNum(int body) { return m_chart.PlanetRashiNum(body); }
double ChartFacts::PlanetLongi(int body) { return Num::variantToDouble(m_chart.PlanetLongi(body)); }

int ChartFacts::VikramiMonth()
{
    return m_chart.VikramiMonth(PlanetLongi(PlanetIndex::Sun), m_chart.clsPerson().GetBirthDate());
}

int ChartFacts::GetSunAyan() { return m_chart.GetSunAyan(); }
int ChartFacts::FindPlanetDirection(int body) { return m_chart.FindPlanetDirection(body); }
bool ChartFacts::Combust(int body) { return m_chart.Combust(body); }
int ChartFacts::WeekDayOfBirth() { return day().weekday; }
int ChartFacts::Hour() { return int(Num::toLong(m_chart.clsPerson().Hour())); }
double ChartFacts::GetBirthDecimalTime() { return m_chart.clsPerson().GetBirthDecimalTime(); }

std::optional<double> ChartFacts::HoursSinceSunrise()
{
    return day().hoursSinceSunrise(m_chart.clsPerson().GetBirthDate());
}

std::optional<NatalMoon> ChartFacts::Natal(NatalChart who)
{
    const std::shared_ptr<clsPlanets> &chart = who == NatalChart::Person ? m_person
                                              : who == NatalChart::Boy  ? m_boy
                                                                        : m_girl;
    if (!chart)
        return std::nullopt;
    return NatalMoon{chart->PlanetRashiNum(PlanetIndex::Moon), chart->Nakshatra()};
}
