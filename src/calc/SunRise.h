#pragma once
// Sunrise of a chart's date and place: the moment at which the lagna reaches
// the Sun's longitude (the Sun's centre on the horizon, no refraction).
#include <QString>

class clsPlanets;

// The time of sunrise as the record's hh.mm text ("06.25"), searched from
// the chart's own moment; the chart is not moved. The second argument is
// not used. `reached`, when given, says whether the search met its
// tolerance (it cannot where the Sun does not rise that day).
QString GetSunRiseTime(clsPlanets &chart, int unused = 0, bool *reached = nullptr);
