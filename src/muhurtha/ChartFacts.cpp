/*
 * Answers the element codes' MomentFacts queries from one calculated chart, mostly by passing
 * calls through with type conversions. Values that several rules read (the Vedic day, the Vikrami
 * month, the lunation and its intercalary flag) are worked out on first use and kept for the
 * object's life. Natal Moons come either from the persons' charts or ready-made for a whole
 * search.
 */
#include "muhurtha/ChartFacts.h"

#include "calc/CalendarRules.h"
#include "calc/clsPlanets.h"
#include "platform/Numbers.h"
#include "records/clsPerson.h"

namespace {

std::optional<NatalMoon> natalMoonOf(const std::shared_ptr<clsPlanets> &chart)
{
    if (!chart)
        return std::nullopt;
    // A natal Moon is the Moon's sign number together with the chart's own Nakshatra.
    return NatalMoon{chart->PlanetRashiNum(PlanetIndex::Moon), chart->Nakshatra()};
}

} // namespace

NatalMoons NatalMoonsOf(const std::shared_ptr<clsPlanets> &person, const std::shared_ptr<clsPlanets> &boy,
                        const std::shared_ptr<clsPlanets> &girl)
{
    return {natalMoonOf(person), natalMoonOf(boy), natalMoonOf(girl)};
}

ChartFacts::ChartFacts(clsPlanets &moment, std::shared_ptr<clsPlanets> person, std::shared_ptr<clsPlanets> boy,
                       std::shared_ptr<clsPlanets> girl, SunriseBook *sunrises)
    : ChartFacts(moment, NatalMoonsOf(person, boy, girl), sunrises)
{
}

ChartFacts::ChartFacts(clsPlanets &moment, const NatalMoons &natal, SunriseBook *sunrises)
    : m_chart(moment), m_natal(natal), m_sunrises(sunrises)
{
}

const VedicDay &ChartFacts::day()
{
    // The first call does the sunrise search, through the SunriseBook when one was handed.
    if (!m_day)
        m_day = VedicDayOf(m_chart, m_sunrises);
    return *m_day;
}

// The chart's tithi is rounded half to even to a whole number.
int ChartFacts::Tithi() { return int(Num::roundHalfEven(double(m_chart.Tithi()))); }
int ChartFacts::Nakshatra() { return m_chart.Nakshatra(); }
int ChartFacts::NakOf(int body) { return int(m_chart.NakOf(body)); }
int ChartFacts::KaranNumber() { return m_chart.KaranNumber(); }
int ChartFacts::PlanetSign(int body) { return int(m_chart.PlanetSign(body)); }
int ChartFacts::PlanetRashiNum(int body) { return m_chart.PlanetRashiNum(body); }
double ChartFacts::PlanetLongi(int body) { return Num::variantToDouble(m_chart.PlanetLongi(body)); }

int ChartFacts::VikramiMonth()
{
    if (!m_vikramiMonth)
        m_vikramiMonth = CalendarRules::VikramiMonth(PlanetLongi(PlanetIndex::Sun));
    return *m_vikramiMonth;
}

// The chart has just been calculated for the moment: its own Julian day and
// ayanamsha place it among the lunations.
const LunarMonths::Lunation *ChartFacts::lunation()
{
    if (!m_lunation) {
        const double jd = m_chart.JulianDayUT();
        // A zero Julian day keeps nothing, so a later call tries again.
        if (jd == 0)
            return nullptr;
        m_lunation = LunarMonths::LunationAt(jd);
    }
    // The pointer refers to the member and stays valid while this object lives.
    return &*m_lunation;
}

bool ChartFacts::IntercalaryMonth()
{
    if (!m_intercalary) {
        const LunarMonths::Lunation *l = lunation();
        // Without a lunation the answer is false, and that false is kept.
        m_intercalary = l && LunarMonths::IsIntercalary(*l, m_chart.LysPlnt(PlanetIndex::AyanamshaEntry));
    }
    return *m_intercalary;
}

int ChartFacts::LunarMonth()
{
    const LunarMonths::Lunation *l = lunation();
    // The result is 0 without a lunation; the month number is worked out on each call.
    return l ? LunarMonths::MonthNumber(*l, m_chart.LysPlnt(PlanetIndex::AyanamshaEntry)) : 0;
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

std::optional<double> ChartFacts::DaytimeHours() { return day().daytimeHours(); }

std::optional<NatalMoon> ChartFacts::Natal(NatalChart who)
{
    // Any value other than Person or Boy gives the girl's Moon.
    return who == NatalChart::Person ? m_natal.person : who == NatalChart::Boy ? m_natal.boy : m_natal.girl;
}
