#pragma once
#include <QDateTime>
#include <QString>

class clsPlanets;

// The lunar month of `moment` (on the chart record's clock) as the almanacs
// name it: the month of the Sun's sign, and in an intercalary month, which
// bears the name of the month it comes before, that name marked as
// intercalary ("Adhika Jyeshtha"). The names are read through `texts`, the
// chart itself when none is given.
QString MonthNameAt(const clsPlanets &chart, const QDateTime &moment, const clsPlanets *texts = nullptr);
