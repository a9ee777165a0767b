/*
 * Turns numbers and dates into texts: degrees, minutes and seconds in several paddings, and
 * yyyymmdd numbers. It also converts between decimal and sexagesimal values, using Num helpers for
 * C-locale digits and half-to-even rounding.
 */
#include "calc/AngleFormat.h"

#include "platform/Numbers.h"
#include "records/Common.h"

#include <cmath>

namespace AngleFormat {
namespace {

QString plainInt(double x) { return Num::plain(std::floor(x)); }

// Traces 12.5 as: a = 12.5, f = 0.5, m = 30, s = 0, which gives "12°30'00.0000". The seconds
// always carry four decimals in seven characters.
QString degText(double x, int width)
{
    const double a = std::fabs(x);
    const double f = a - std::floor(a);
    const double m = std::floor(f * 60);
    const double s = f * 3600 - m * 60;
    // The sign is split off so the padding applies to the magnitude alone; -5 with width 3 gives
    // "-005".
    const long long d = (long long)std::trunc(a) * (x > 0 ? 1 : x < 0 ? -1 : 0);
    QString deg = QString::number(std::llabs(d)).rightJustified(width, QLatin1Char('0'));
    if (d < 0)
        deg.prepend(QLatin1Char('-'));
    return deg + QChar(0x00B0) + QString::number((long long)m).rightJustified(2, QLatin1Char('0'))
           + QLatin1Char('\'') + QString::asprintf("%07.4f", s);
}

} // namespace

double Frac(double x) { return x - std::trunc(x); }

long long ConvertDateToNum(const QDate &date)
{
    return (long long)date.year() * 10000 + date.month() * 100 + date.day();
}

QString dateText(const QDate &date, const QString &monthName)
{
    return QString::number(date.day()) + QLatin1Char(' ') + monthName + QLatin1Char(' ')
           + QString::number(date.year());
}

double withinSign(double longitude)
{
    // Values of 30 or less, negatives included, pass unchanged; 75 gives 15.
    if (longitude > 30)
        longitude = std::fmod(longitude, 30.0) == 0 ? 30 : std::fmod(longitude, 30.0);
    return longitude;
}

QString ConvertValNoDeg(double longitude)
{
    const double x = withinSign(longitude);
    const double f = Frac(x);
    const double secs = double(Num::roundHalfEven(Frac(f * 60) * 60));
    return TwoDigits(plainInt(x)) + QLatin1Char(':') + TwoDigits(plainInt(f * 60)) + QLatin1Char(':')
           + TwoDigits(Num::plain(secs));
}

QString ConvertValNoDegNoSec(double longitude, const QString &separator)
{
    const double x = withinSign(longitude);
    // Both parts are floored, not rounded; 45.99 gives minutes of 59.
    return plainInt(x) + separator + plainInt(Frac(x) * 60);
}

int signForName(double longitude) { return int(std::trunc(longitude / 30)) + 1; }

QString DecToDeg(double x)
{
    const double f = Num::toDouble(GetDecimalPart(x));
    const double m = f * 60;
    const double s = double(Num::roundHalfEven(Num::toDouble(GetDecimalPart(m)) * 60));
    return plainInt(x) + QLatin1Char(':') + plainInt(m) + QLatin1Char(':') + Num::plain(s);
}

double DegToDec(int degrees, int minutes, int seconds)
{
    return degrees + minutes / 60.0 + seconds / 3600.0;
}

double MinToDec(double x) { return std::trunc(x) + Frac(x) / 0.6; }

double GetMin(double x) { return std::floor(Frac(x) * 60); }

QString FormatDegLong(double x) { return degText(x, 1); }

QString FormatDegShort(double x) { return degText(x, 3); }

} // namespace AngleFormat
