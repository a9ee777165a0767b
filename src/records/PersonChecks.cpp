#include "records/PersonChecks.h"

#include "platform/Numbers.h"
#include "records/Place.h"

#include <QDate>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

namespace PersonChecks {

namespace {

enum Column { Name, SexCol, Day, Month, Year, Hour, Minutes, Seconds, AMPM, Country, LatDeg, LatMT, TextNS,
              LongDeg, LongMT, TextEW, City, GMTDIFF, ColumnCount };

std::optional<int> whole(const QVariant &v) { return Num::storedWhole(v); }

// A stored text; a blob is no text. Null reads as empty.
std::optional<QString> text(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QByteArray)
        return std::nullopt;
    return v.toString();
}

QString shown(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("(empty)");
    QString t = v.typeId() == QMetaType::QByteArray ? QStringLiteral("(binary data)") : v.toString();
    if (t.size() > 40)
        t = t.left(40) + QStringLiteral("...");
    return t;
}

// "Day 31, Month 2, Year 1990": the stored values of a field of several columns.
QString shownParts(std::initializer_list<std::pair<const char *, QVariant>> parts)
{
    QStringList out;
    for (const auto &[column, value] : parts)
        out << QString::fromLatin1(column) + QLatin1Char(' ') + shown(value);
    return out.join(QStringLiteral(", "));
}

// The person named for the user, shortened.
QString who(const QVariantList &row)
{
    QString name = row.isEmpty() || row[Name].typeId() == QMetaType::QByteArray ? QString()
                                                                               : row[Name].toString().trimmed();
    if (name.size() > 60)
        name = name.left(60) + QStringLiteral("...");
    return name.isEmpty() ? QStringLiteral("no name") : name;
}

std::optional<Problem> fail(Field field, const QString &value) { return Problem{field, value}; }

std::optional<Problem> checkText(const QVariant &v, Field field, bool required)
{
    const auto t = text(v);
    if (!t || t->size() > MaxTextLength || (required && t->trimmed().isEmpty()))
        return fail(field, shown(v));
    return std::nullopt;
}

std::optional<Problem> checkAngle(const QVariantList &row, int degCol, int minCol, Field field, bool latitude)
{
    const bool ok = latitude ? Place::parseLatitude(row[degCol], row[minCol]).has_value()
                             : Place::parseLongitude(row[degCol], row[minCol]).has_value();
    if (!ok)
        return fail(field, latitude ? shownParts({{"LatDeg", row[degCol]}, {"LatMT", row[minCol]}})
                                    : shownParts({{"LongDeg", row[degCol]}, {"LongMT", row[minCol]}}));
    return std::nullopt;
}

} // namespace

bool BirthYear(int year) { return year >= FirstBirthYear && year <= LastBirthYear; }

bool BirthDate(int day, int month, int year) { return BirthYear(year) && QDate::isValid(year, month, day); }

bool Time(int hour, int minutes) { return hour >= 0 && hour <= 24 && minutes >= 0 && minutes <= 59; }

bool AmPm(int ampm, int hour) { return ampm == 0 || ampm == (hour >= 12 ? 2 : 1); }

bool Sex(int sex) { return sex == 1 || sex == 2; }

QString FieldText(Field field)
{
    switch (field) {
    case Field::Name: return QStringLiteral("the name (Name)");
    case Field::Sex: return QStringLiteral("the sex (Sex: 1 male, 2 female)");
    case Field::Date: return QStringLiteral("the date of birth (Day, Month, Year: a real date from %1 to %2)")
                          .arg(FirstBirthYear).arg(LastBirthYear);
    case Field::Time: return QStringLiteral("the time of birth (Hour 0 to 24, Minutes 0 to 59)");
    case Field::AmPm: return QStringLiteral("AM or PM (AMPM: 1 before noon, 2 from noon)");
    case Field::Seconds: return QStringLiteral("the seconds (seconds)");
    case Field::Country: return QStringLiteral("the country (Country)");
    case Field::Latitude: return QStringLiteral("the latitude (LatDeg:LatMT, at most 90:00)");
    case Field::NorthSouth: return QStringLiteral("north or south (TextNS: N or S)");
    case Field::Longitude: return QStringLiteral("the longitude (LongDeg:LongMT, at most 180:00)");
    case Field::EastWest: return QStringLiteral("east or west (TextEW: E or W)");
    case Field::City: return QStringLiteral("the place of birth (City)");
    case Field::Gmt: return QStringLiteral("the difference from GMT (GMTDIFF: -12.00 to +14.00)");
    case Field::TimeCorrection: return QStringLiteral("the time correction (TCorrVal: -12.00 to +12.00)");
    }
    return QString();
}

std::optional<Problem> CheckRow(const QVariantList &row)
{
    if (row.size() != ColumnCount)
        return fail(Field::Name, QStringLiteral("(%1 columns)").arg(row.size()));
    if (auto p = checkText(row[Name], Field::Name, true))
        return p;
    const auto sex = whole(row[SexCol]);
    if (!sex || !Sex(*sex))
        return fail(Field::Sex, shown(row[SexCol]));
    const auto day = whole(row[Day]), month = whole(row[Month]), year = whole(row[Year]);
    if (!day || !month || !year || !BirthDate(*day, *month, *year))
        return fail(Field::Date, shownParts({{"Day", row[Day]}, {"Month", row[Month]}, {"Year", row[Year]}}));
    const auto hour = whole(row[Hour]), minutes = whole(row[Minutes]);
    if (!hour || !minutes || !Time(*hour, *minutes))
        return fail(Field::Time, shownParts({{"Hour", row[Hour]}, {"Minutes", row[Minutes]}}));
    // The seconds are written "00"; nothing computes with them.
    const auto seconds = whole(row[Seconds]);
    if (!row[Seconds].isNull() && row[Seconds].toString().trimmed() != QString()
        && (!seconds || *seconds < 0 || *seconds > 59))
        return fail(Field::Seconds, shown(row[Seconds]));
    const auto ampm = whole(row[AMPM]);
    if (!ampm || !AmPm(*ampm, *hour))
        return fail(Field::AmPm, shown(row[AMPM]));
    if (auto p = checkText(row[Country], Field::Country, false))
        return p;
    if (auto p = checkAngle(row, LatDeg, LatMT, Field::Latitude, true))
        return p;
    const auto ns = text(row[TextNS]);
    if (!ns || !Place::validNorthSouth(*ns))
        return fail(Field::NorthSouth, shown(row[TextNS]));
    if (auto p = checkAngle(row, LongDeg, LongMT, Field::Longitude, false))
        return p;
    const auto ew = text(row[TextEW]);
    if (!ew || !Place::validEastWest(*ew))
        return fail(Field::EastWest, shown(row[TextEW]));
    if (auto p = checkText(row[City], Field::City, false))
        return p;
    // Read as every record reads it: "+05.30", a stored number by its text.
    if (!Place::parseGmt(row[GMTDIFF]))
        return fail(Field::Gmt, shown(row[GMTDIFF]));
    return std::nullopt;
}

std::optional<Problem> CheckTimeCorrection(const QVariant &value)
{
    if (!Place::parseTimeCorr(value))
        return fail(Field::TimeCorrection, shown(value));
    return std::nullopt;
}

QString SaveMessage(const QVariantList &row, const Problem &problem)
{
    return QStringLiteral("The person's details were not saved (%1): %2 is not valid: %3.")
        .arg(who(row), FieldText(problem.field), problem.value);
}

QString StoredRowMessage(qsizetype rowNumber, const QVariantList &row, const Problem &problem)
{
    return QStringLiteral("Stored person %1 (%2): %3 is not valid: %4. Please correct or delete this person; "
                          "nothing was exported.")
        .arg(rowNumber)
        .arg(who(row), FieldText(problem.field), problem.value);
}

void StoredForm(QVariantList &row)
{
    if (row.size() != ColumnCount)
        return;
    if (const auto minutes = Place::parseGmt(row[GMTDIFF]))
        row[GMTDIFF] = Place::gmtText(*minutes);
}

QString RowMessage(qsizetype rowNumber, const QVariantList &row, const Problem &problem)
{
    return QStringLiteral("Row %1 (%2): %3 is not valid: %4. Nothing was imported.")
        .arg(rowNumber)
        .arg(who(row), FieldText(problem.field), problem.value);
}

} // namespace PersonChecks
