#pragma once
// The values the element codes test, read from a calculated chart and the
// persons' natal charts. The day of the moment (its weekday from sunrise to
// sunrise) is worked out once per moment, on first use, because its sunrise
// costs a search of the date; a search hands a SunriseBook so that each
// date's sunrise is searched once.
#include "calc/LunarMonths.h"
#include "calc/VedicDay.h"
#include "muhurtha/ElementEval.h"

#include <memory>

class clsPlanets;

// The natal Moons of the persons' charts, read once for a whole search.
struct NatalMoons {
    std::optional<NatalMoon> person;
    std::optional<NatalMoon> boy;
    std::optional<NatalMoon> girl;
};

// A chart that is null gives no natal Moon.
NatalMoons NatalMoonsOf(const std::shared_ptr<clsPlanets> &person, const std::shared_ptr<clsPlanets> &boy,
                        const std::shared_ptr<clsPlanets> &girl);

class ChartFacts : public MomentFacts {
public:
    // `moment` has just been calculated for its record. `person`, `boy` and
    // `girl` may be null: a chart the caller did not hand over gives no
    // natal values. `sunrises` may be null too: each moment then searches
    // its own.
    ChartFacts(clsPlanets &moment, std::shared_ptr<clsPlanets> person, std::shared_ptr<clsPlanets> boy,
               std::shared_ptr<clsPlanets> girl, SunriseBook *sunrises = nullptr);
    ChartFacts(clsPlanets &moment, const NatalMoons &natal, SunriseBook *sunrises = nullptr);

    int Tithi() override;
    int Nakshatra() override;
    int NakOf(int body) override;
    int KaranNumber() override;
    int PlanetSign(int body) override;
    int PlanetRashiNum(int body) override;
    double PlanetLongi(int body) override;
    int VikramiMonth() override;
    bool IntercalaryMonth() override;
    int LunarMonth() override;
    int GetSunAyan() override;
    int FindPlanetDirection(int body) override;
    bool Combust(int body) override;
    int WeekDayOfBirth() override;
    int Hour() override;
    double GetBirthDecimalTime() override;
    std::optional<double> HoursSinceSunrise() override;
    std::optional<double> DaytimeHours() override;
    std::optional<NatalMoon> Natal(NatalChart who) override;

private:
    clsPlanets &m_chart;
    NatalMoons m_natal;
    SunriseBook *m_sunrises;
    std::optional<VedicDay> m_day;
    std::optional<LunarMonths::Lunation> m_lunation;
    // Read by several rules of one moment: worked out on first use.
    std::optional<int> m_vikramiMonth;
    std::optional<bool> m_intercalary;
    const VedicDay &day();
    // None before the chart's first calculation.
    const LunarMonths::Lunation *lunation();
};
