/*
 * Reads, checks and writes the parts of a place: latitude and longitude as degrees and minutes,
 * the hemisphere letters, the difference from GMT and the time correction, both held as signed
 * minutes. The read functions turn a stored value or a box's text into numbers and check only
 * their form. The matching parse functions add the range checks: within for angles,
 * validGmtMinutes and validTimeCorrMinutes for minutes. angleText, gmtText and pageAngle write the
 * numbers back as text, and invalidField reports the first field of a Place that fails.
 */
#include "records/Place.h"

#include "platform/Numbers.h"

#include <cmath>

namespace {

// A whole number written with digits only (and blanks around them, as a
// masked box leaves them).
std::optional<int> digits(const QString &text)
{
    const QString t = text.trimmed();
    // At most six digits keeps the value within an int (999999). Empty or blank text has no value.
    // " 018 " gives 18.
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

// Latitude 90:00 passes and 90:01 fails, since 90*60+1 = 5401 exceeds 5400.
bool Place::validLatitude(int degrees, int minutes)
{
    // The degrees are bounded before they are multiplied: a stored value may be any int.
    return degrees >= 0 && degrees <= 90 && minutes >= 0 && minutes <= 59 && degrees * 60 + minutes <= 90 * 60;
}

// maxDegrees can only narrow the 180 limit. 180:00 passes and 180:30 fails on the minute total.
bool Place::validLongitude(int degrees, int minutes, int maxDegrees)
{
    return degrees >= 0 && degrees <= 180 && minutes >= 0 && minutes <= 59 && degrees <= maxDegrees
           && degrees * 60 + minutes <= 180 * 60;
}

bool Place::validGmtMinutes(int minutes) { return minutes >= MinGmtMinutes && minutes <= MaxGmtMinutes; }

bool Place::validTimeCorrMinutes(int minutes) { return std::abs(minutes) <= MaxTimeCorrMinutes; }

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

// Only the form is checked here: "018:30" gives {18, 30}, and "018:75" also passes until a range
// check. A second colon lands in the minutes text and fails digits.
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

namespace {

// A stored part of an angle: a whole number not below 0. Null is none.
std::optional<int> anglePart(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    // Negative numbers are refused after the whole-number read, and a leading minus in text is
    // refused below.
    const auto n = Num::storedWhole(v);
    if (!n || *n < 0)
        return std::nullopt;
    // A text "-0" is a sign the record never writes.
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().startsWith(QLatin1Char('-')))
        return std::nullopt;
    return n;
}

// Applies the latitude or longitude range to an angle that was read. An angle that was not read
// stays none.
std::optional<Place::Angle> within(std::optional<Place::Angle> a, bool latitude)
{
    if (!a || !(latitude ? Place::validLatitude(a->degrees, a->minutes) : Place::validLongitude(a->degrees, a->minutes)))
        return std::nullopt;
    return a;
}

} // namespace

std::optional<Place::Angle> Place::readAngle(const QVariant &degrees, const QVariant &minutes)
{
    const auto d = anglePart(degrees);
    const auto m = anglePart(minutes);
    if (!d || !m)
        return std::nullopt;
    return Angle{*d, *m};
}

std::optional<Place::Angle> Place::readPackedAngle(const QVariant &packed)
{
    const auto n = anglePart(packed);
    if (!n)
        return std::nullopt;
    // The packed form is degrees*100+minutes: 1830 gives {18, 30}. 1875 gives {18, 75}, which
    // within then refuses.
    return Angle{*n / 100, *n % 100};
}

std::optional<Place::Angle> Place::parseLatitude(const QVariant &degrees, const QVariant &minutes)
{
    return within(readAngle(degrees, minutes), true);
}

std::optional<Place::Angle> Place::parseLongitude(const QVariant &degrees, const QVariant &minutes)
{
    return within(readAngle(degrees, minutes), false);
}

std::optional<Place::Angle> Place::parsePackedLatitude(const QVariant &packed)
{
    return within(readPackedAngle(packed), true);
}

std::optional<Place::Angle> Place::parsePackedLongitude(const QVariant &packed)
{
    return within(readPackedAngle(packed), false);
}

// Hours, then optional minutes after a point, with an optional sign: "+05.30" gives 330 and "5"
// gives 300. "5." is refused because a point needs minutes after it.
std::optional<int> Place::readGmt(const QString &text)
{
    QString t = text.trimmed();
    int sign = 1;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        sign = t.startsWith(QLatin1Char('-')) ? -1 : 1;
        t = t.mid(1).trimmed();
    }
    const int point = t.indexOf(QLatin1Char('.'));
    const QString hourText = point < 0 ? t : t.left(point);
    const QString minuteText = point < 0 ? QString() : t.mid(point + 1);
    // Hours of at most two digits (leading zeros aside), so no stored text
    // reaches past an int.
    const auto h = digits(hourText);
    if (!h || *h > 99 || minuteText.size() > 2 || (point >= 0 && minuteText.isEmpty()))
        return std::nullopt;
    std::optional<int> m = minuteText.isEmpty() ? std::optional<int>(0) : digits(minuteText);
    if (!m)
        return std::nullopt;
    // A single minute digit is read as tens: "-5.3" gives minutes 30, so -330.
    if (minuteText.size() == 1)
        *m *= 10;
    if (*m > 59)
        return std::nullopt;
    return sign * (*h * 60 + *m);
}

std::optional<int> Place::readGmt(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Values of 100 or more are refused before they become text, which matches the two-digit
        // hour limit of the text form.
        if (!std::isfinite(d) || std::fabs(d) >= 100)
            return std::nullopt;
        return readGmt(Num::plain(d));
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    // Whole numbers are read through their text, so 5 gives 300. A null value of any of these
    // types has no value.
    case QMetaType::QString: {
        if (value.isNull())
            return std::nullopt;
        return readGmt(value.toString());
    }
    // Any other type, such as bytes or a bool, is not a GMT value.
    default:
        return std::nullopt;
    }
}

// Same as parseGmt but for a box's text: the form, then the allowed range of minutes.
std::optional<int> Place::parseGmtText(const QString &text)
{
    const auto minutes = readGmt(text);
    if (!minutes || !validGmtMinutes(*minutes))
        return std::nullopt;
    return minutes;
}

std::optional<int> Place::parseGmt(const QVariant &value)
{
    const auto minutes = readGmt(value);
    if (!minutes || !validGmtMinutes(*minutes))
        return std::nullopt;
    return minutes;
}

std::optional<int> Place::readTimeCorr(const QVariant &value)
{
    // An empty column means no correction was ever set.
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
        return 0;
    return readGmt(value);
}

std::optional<int> Place::parseTimeCorr(const QVariant &value)
{
    const auto minutes = readTimeCorr(value);
    if (!minutes || !validTimeCorrMinutes(*minutes))
        return std::nullopt;
    return minutes;
}

// angleText(18, 5) gives "018:05", three digits for degrees and two for minutes.
QString Place::angleText(int degrees, int minutes)
{
    return QStringLiteral("%1").arg(degrees, 3, 10, QLatin1Char('0')) + QLatin1Char(':') + twoDigits(minutes);
}

QString Place::gmtText(int minutes)
{
    const int a = std::abs(minutes);
    // gmtText(-330) gives "-05.30". Zero is written with "+".
    return (minutes < 0 ? QLatin1Char('-') : QLatin1Char('+')) + twoDigits(a / 60) + QLatin1Char('.') + twoDigits(a % 60);
}

QString Place::pageAngle(int degrees, int minutes, const QString &hemisphere)
{
    // pageAngle(18, 5, " n ") gives "18.05 N", with degrees unpadded and the letter trimmed and
    // raised.
    return QString::number(degrees) + QLatin1Char('.') + twoDigits(minutes) + QLatin1Char(' ') + hemisphere.trimmed().toUpper();
}

QString Place::pageName() const
{
    const QString name = city.trimmed();
    // A place with a blank city is named by its coordinates.
    return name.isEmpty() ? latitudeText() + QLatin1Char(' ') + longitudeText() : name;
}

double Place::latitude() const
{
    const double v = latDeg + latMin / 60.0;
    // 18 degrees 30 minutes S gives -18.5. Any letter other than S counts as north.
    return ns.toUpper() == QLatin1Char('S') ? -v : v;
}

double Place::longitude() const
{
    const double v = longDeg + longMin / 60.0;
    return ew.toUpper() == QLatin1Char('W') ? -v : v;
}

bool Place::noneGiven() const
{
    // All four angle parts are zero, the GMT minutes are zero and the city is blank. The
    // hemisphere letters and the time correction do not count here.
    return city.trimmed().isEmpty() && latDeg == 0 && latMin == 0 && longDeg == 0 && longMin == 0 && gmtMinutes == 0;
}

std::optional<Place::Field> Place::invalidField() const
{
    // A place without a name is given by its coordinates, which are checked.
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
    if (!validTimeCorrMinutes(timeCorrMinutes))
        return Field::TimeCorrection;
    return std::nullopt;
}
