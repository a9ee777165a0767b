#include "records/Place.h"

#include "platform/Numbers.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// A whole number written with digits only (and blanks around them, as a
// masked box leaves them).
std::optional<int> digits(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 6)
        return std::nullopt;
    int value = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

bool Place::validLatitude(int degrees, int minutes)
{
    // The degrees are bounded before they are multiplied: a stored value may be any int.
    return degrees >= 0 && degrees <= 90 && minutes >= 0 && minutes <= 59 && degrees * 60 + minutes <= 90 * 60;
}

bool Place::validLongitude(int degrees, int minutes, int maxDegrees)
{
    return degrees >= 0 && degrees <= 180 && minutes >= 0 && minutes <= 59 && degrees <= maxDegrees
           && degrees * 60 + minutes <= 180 * 60;
}

bool Place::validGmtMinutes(int minutes) { return minutes >= MinGmtMinutes && minutes <= MaxGmtMinutes; }

bool Place::validNorthSouth(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    return t == QLatin1String("N") || t == QLatin1String("S");
}

bool Place::validEastWest(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    return t == QLatin1String("E") || t == QLatin1String("W");
}

std::optional<Place::Angle> Place::parseAngleText(const QString &text)
{
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const auto d = digits(text.left(colon));
    const auto m = digits(text.mid(colon + 1));
    if (!d || !m)
        return std::nullopt;
    return Angle{*d, *m};
}

std::optional<int> Place::parseGmtText(const QString &text)
{
    QString t = text.trimmed();
    int sign = 1;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        sign = t.startsWith(QLatin1Char('-')) ? -1 : 1;
        t = t.mid(1).trimmed();
    }
    const int point = t.indexOf(QLatin1Char('.'));
    const auto h = digits(point < 0 ? t : t.left(point));
    // The two digits after the point are minutes ("+05.30"); "5.3" is 5:30 too.
    const QString minuteText = point < 0 ? QString() : t.mid(point + 1);
    std::optional<int> m = minuteText.isEmpty() ? std::optional<int>(0) : digits(minuteText);
    if (!h || !m || minuteText.size() > 2)
        return std::nullopt;
    if (minuteText.size() == 1)
        *m *= 10;
    if (*m > 59)
        return std::nullopt;
    const int minutes = sign * (*h * 60 + *m);
    if (!validGmtMinutes(minutes))
        return std::nullopt;
    return minutes;
}

std::optional<int> Place::parseStoredGmt(const QString &text)
{
    const QString t = text.trimmed();
    // A row keeps the typed "+hh.mm", two digits on each side of the point;
    // a chart keeps decimal hours ("5.75" is Nepal's 5:45, not 5:75).
    static const QRegularExpression typed(QStringLiteral("^[+-]?\\s*\\d\\d\\.\\d\\d$"));
    if (typed.match(t).hasMatch()) {
        if (const auto minutes = parseGmtText(t))
            return minutes;
    }
    bool ok = false;
    const double hours = Num::toDouble(t, &ok);
    if (!ok || std::fabs(hours) > 24)
        return std::nullopt;
    const int minutes = int(std::lround(hours * 60));
    if (!validGmtMinutes(minutes))
        return std::nullopt;
    return minutes;
}

QString Place::angleText(int degrees, int minutes)
{
    return QStringLiteral("%1").arg(degrees, 3, 10, QLatin1Char('0')) + QLatin1Char(':') + twoDigits(minutes);
}

QString Place::gmtText(int minutes)
{
    const int a = std::abs(minutes);
    return (minutes < 0 ? QLatin1Char('-') : QLatin1Char('+')) + twoDigits(a / 60) + QLatin1Char('.') + twoDigits(a % 60);
}

QString Place::pageAngle(int degrees, int minutes, const QString &hemisphere)
{
    return QString::number(degrees) + QLatin1Char('.') + twoDigits(minutes) + QLatin1Char(' ') + hemisphere.trimmed().toUpper();
}

double Place::latitude() const
{
    const double v = latDeg + latMin / 60.0;
    return ns.toUpper() == QLatin1Char('S') ? -v : v;
}

double Place::longitude() const
{
    const double v = longDeg + longMin / 60.0;
    return ew.toUpper() == QLatin1Char('W') ? -v : v;
}

std::optional<Place::Field> Place::invalidField() const
{
    if (city.trimmed().isEmpty())
        return Field::City;
    if (!validLatitude(latDeg, latMin))
        return Field::Latitude;
    if (!validNorthSouth(QString(ns)))
        return Field::NorthSouth;
    if (!validLongitude(longDeg, longMin))
        return Field::Longitude;
    if (!validEastWest(QString(ew)))
        return Field::EastWest;
    if (!validGmtMinutes(gmtMinutes))
        return Field::Gmt;
    return std::nullopt;
}
