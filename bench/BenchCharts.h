#pragma once
// The charts every case shares: the place of the search (New Delhi) and the
// natal charts of a person and of a couple, set into the globals the engine
// reads.
#include <QDate>

#include <memory>

class clsPlanets;
class clsPerson;

namespace BenchCharts {

void SetDelhi(clsPerson &p);
void SetMoment(clsPerson &p, const QDate &day, int hour, int minute);
// Calculates the person's, the boy's and the girl's natal charts.
void SetNatalCharts();

} // namespace BenchCharts
