#pragma once
#include <QDate>
#include <QString>

// True when lo <= x < hi (a half-open range).
bool InRange(double lo, double hi, double x);

// "dd/mm/yyyy": day from the first two characters, month from characters 4
// and 5, year from the last four; separators are not checked. A month past
// 12 rolls into the next year. A piece that is not a number raises ConversionError.
QDate DateFromDDMMYYYY(const QString &s);

double DMSToDecimal(int d, int m, int s);
