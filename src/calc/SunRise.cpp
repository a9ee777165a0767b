#include "calc/SunRise.h"

#include "calc/clsGochara.h"
#include "calc/clsPlanets.h"
#include "records/clsPerson.h"

QString GetSunRiseTime(clsPlanets &chart, int /*unused*/, bool *reached)
{
    clsPlanets copy;
    clsGochara finder;
    chart.CopySettingTo(copy);
    copy.Calculate();
    const double sun = copy.LysPlnt(PlanetIndex::Sun);
    const auto risen = finder.GocharaMoment(PlanetIndex::Lagna, sun, 9, copy); // only its time is read
    if (reached)
        *reached = finder.Reached();
    return risen->clsPerson().GetBirthTime();
}

QString GetSunRiseTimeOfCalculated(clsPlanets &chart)
{
    if (!chart.clsPerson().TimeCorr().isEmpty())
        return GetSunRiseTime(chart);
    clsGochara finder;
    return finder.GocharaMoment(PlanetIndex::Lagna, chart.LysPlnt(PlanetIndex::Sun), 9, chart)
        ->clsPerson()
        .GetBirthTime();
}
