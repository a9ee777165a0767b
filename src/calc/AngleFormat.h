#pragma once
// Conversions between numbers, dates and their texts: dates as numbers,
// positions within a sign as degrees, minutes and seconds, and degree or
// hour values in decimal and sexagesimal form. Every number is written in
// the C locale.
#include <QDate>
#include <QString>

namespace AngleFormat {

// x minus its whole part truncated towards zero (-2.75 gives -0.75).
double Frac(double x);

// yyyymmdd as a number: 5 March 2004 gives 20040305.
long long ConvertDateToNum(const QDate &date);

// "5 <month name> 2004": the day without a leading zero.
QString dateText(const QDate &date, const QString &monthName);

// The longitude with whole signs of 30 taken off while it is above 30 (so 30
// and 60 stay 30).
double withinSign(double longitude);

// "15:30:00" for 45.5: two digits each, seconds rounded half to even (60 may occur).
QString ConvertValNoDeg(double longitude);
// "15<sep>30" for 45.5: plain numbers with the language's separator.
QString ConvertValNoDegNoSec(double longitude, const QString &separator);

// The sign 1 to 12 whose name ConvertToDegNoVal shows: Fix(longitude / 30) + 1.
int signForName(double longitude);

// "23:30:0" for 23.5: whole degrees, minutes and seconds without padding.
QString DecToDeg(double x);
double DegToDec(int degrees, int minutes, int seconds);
// An hh.mm value as decimal hours: 6.30 gives 6.5.
double MinToDec(double x);
// The whole minutes of a decimal value: 6.75 gives 45.
double GetMin(double x);

// 12°30'00.0000 (FormatDegLong) and 012°30'00.0000 (FormatDegShort).
QString FormatDegLong(double x);
QString FormatDegShort(double x);

} // namespace AngleFormat
