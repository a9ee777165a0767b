#pragma once
// A place: a name with its coordinates, its difference from GMT and its time
// correction, taken whole from the places table or typed in whole by the user.
// It is parsed once where it comes in (a box, a row, a record) and the layers
// hand the value around, not its texts.
#include <QString>
#include <QVariant>

#include <optional>

class Place {
public:
    // One part of a place, to tell the user which one is wrong.
    enum class Field { City, Latitude, NorthSouth, Longitude, EastWest, Gmt, TimeCorrection };

    QString city; // the name shown for the place (column City)
    QString country;
    int latDeg = 0, latMin = 0;
    QChar ns = QLatin1Char('N');
    int longDeg = 0, longMin = 0;
    QChar ew = QLatin1Char('E');
    int gmtMinutes = 0;                             // standard time ahead of GMT, in minutes
    int timeCorrMinutes = 0;                        // added to UT, in minutes
    int timeCorrIndex = 0;

    // Real zones run from 12 hours behind GMT to 14 ahead (Kiribati's Line Islands).
    static constexpr int MinGmtMinutes = -12 * 60;
    static constexpr int MaxGmtMinutes = 14 * 60;
    // A time correction moves the clock by at most half a day either way.
    static constexpr int MaxTimeCorrMinutes = 12 * 60;

    // ---- checks of one part, shared by every box, record and imported row
    static bool validLatitude(int degrees, int minutes);
    static bool validLongitude(int degrees, int minutes, int maxDegrees = 180);
    static bool validGmtMinutes(int minutes);
    static bool validTimeCorrMinutes(int minutes);
    static bool validNorthSouth(const QString &text);
    static bool validEastWest(const QString &text);

    // ---- the box texts
    // "019:04" (degrees in the first three characters, minutes in the last
    // two): degrees and minutes when both are whole numbers, else nothing.
    // The range is checked by the valid* functions.
    struct Angle {
        int degrees = 0, minutes = 0;
    };
    static std::optional<Angle> parseAngleText(const QString &text);
    // The one reading of a stored angle, wherever it comes in: a person's
    // degree and minute columns (LatDeg and LatMT), or a city's packed
    // degrees * 100 + minutes (Lat 2838 is 28:38). Each part is a whole
    // number (an integer, a real without a fraction, a text of digits), not
    // below 0; a fraction ("19.4"), a minus sign, a blank or anything else is
    // no angle. The range is not checked here.
    static std::optional<Angle> readAngle(const QVariant &degrees, const QVariant &minutes);
    static std::optional<Angle> readPackedAngle(const QVariant &packed);
    // The same, within validLatitude and validLongitude: what every box,
    // record and import takes.
    static std::optional<Angle> parseLatitude(const QVariant &degrees, const QVariant &minutes);
    static std::optional<Angle> parseLongitude(const QVariant &degrees, const QVariant &minutes);
    static std::optional<Angle> parsePackedLatitude(const QVariant &packed);
    static std::optional<Angle> parsePackedLongitude(const QVariant &packed);
    // The one reading of a difference from GMT, wherever it comes in (a box,
    // a row, a file): signed hours and minutes, "+05.30". The digits before
    // the point are hours, the one or two after it minutes; one digit is
    // tens of minutes ("5.3" is 5:30, as 11.3 is 11:30 in the hh.mm
    // notation). Minutes past 59, more than two digits after the point, or
    // anything else is no difference. The range is not checked here.
    static std::optional<int> readGmt(const QString &text);
    // A stored value: a text as above, or a number written as its shortest
    // decimal text (5.5 is 5:50, 5.75 is none). Null and empty are none.
    static std::optional<int> readGmt(const QVariant &value);
    // The same, within the real zones (validGmtMinutes): what every box,
    // save and import takes.
    static std::optional<int> parseGmtText(const QString &text);
    static std::optional<int> parseGmt(const QVariant &value);
    // A time correction, in the same form and by the same reading; a null
    // or blank value is no correction (0). readTimeCorr leaves the range
    // unchecked, parseTimeCorr takes it within validTimeCorrMinutes.
    static std::optional<int> readTimeCorr(const QVariant &value);
    static std::optional<int> parseTimeCorr(const QVariant &value);
    static QString angleText(int degrees, int minutes);   // "019:04"
    static QString gmtText(int minutes);                  // "+05.30", "-03.30"

    // ---- the page texts: degrees, a point and two digits of minutes
    static QString pageAngle(int degrees, int minutes, const QString &hemisphere); // "19.04 N"
    QString latitudeText() const { return pageAngle(latDeg, latMin, QString(ns)); }
    QString longitudeText() const { return pageAngle(longDeg, longMin, QString(ew)); }
    // The name a page shows for the place: its own, or where it has none the
    // coordinates that give it ("28.39 N 77.13 E").
    QString pageName() const;

    // ---- the numbers
    double latitude() const;  // degrees, north positive
    double longitude() const; // degrees, east positive
    double gmtHours() const { return gmtMinutes / 60.0; }
    double timeCorrHours() const { return timeCorrMinutes / 60.0; }

    // Neither a name nor coordinates: a place without a name at exactly
    // 0:00, 0:00 and +00.00, the zeros of boxes never filled (which an
    // earlier save could store), is no place. The one rule of the entry
    // window, the records' check of a row and the search; each that refuses
    // such a place says NoneGivenText.
    bool noneGiven() const;
    static QString NoneGivenText() { return QStringLiteral("no place is given"); }

    // The first part of the place that fails its check, if any.
    std::optional<Field> invalidField() const;

    bool operator==(const Place &) const = default;
};
