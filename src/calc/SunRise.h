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

// The same sunrise for a chart that has just been calculated for its own
// record (the search's working chart at each sample): its own Sun stands for
// that of the copy GetSunRiseTime calculates, which saves a whole chart. A
// record with a time correction, which the copy would not take over, takes
// the long way.
QString GetSunRiseTimeOfCalculated(clsPlanets &chart);
