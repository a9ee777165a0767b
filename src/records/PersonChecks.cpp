/*
 * Checks a person's row of eighteen stored values, column by column in a fixed order, and returns
 * the first fault as a Problem. The Problem holds the field, the stored values shown as the user
 * sees them, and the columns that hold them. CheckRow is the base check, and CheckStored adds the
 * time correction and its indicator to it. The message functions put the same fault text into the
 * wording for reading, saving, exporting, a stored row or an imported row. StoredForm rewrites a
 * row into the types and forms the entry window writes.
 */
#include "records/PersonChecks.h"

#include "platform/Numbers.h"
#include "records/BirthMoment.h"
#include "records/Place.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

namespace PersonChecks {

namespace {

// The row's positions, in the same order in which Columns() lists their names; ColumnCount (18) is
// the size CheckRow and StoredForm require of a row.
enum Column { Name, SexCol, Day, Month, Year, Hour, Minutes, Seconds, AMPM, Country, LatDeg, LatMT, TextNS,
              LongDeg, LongMT, TextEW, City, GMTDIFF, ColumnCount };

// Every whole-number column is read through this one helper, so the checks and StoredForm agree on
// what counts as a number.
std::optional<int> whole(const QVariant &v) { return Num::storedWhole(v); }

// A stored text; a blob is no text. Null reads as empty.
std::optional<QString> text(const QVariant &v)
{
    // Null is empty text: an optional column left null passes checkText, and a required one fails
    // as blank.
    if (v.isNull())
        return QString();
    // A blob has no text; checkText and the hemisphere checks refuse it, and StoredForm leaves it
    // unconverted.
    if (v.typeId() == QMetaType::QByteArray)
        return std::nullopt;
    return v.toString();
}

QString shown(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("(empty)");
    QString t = v.typeId() == QMetaType::QByteArray ? QStringLiteral("(binary data)") : v.toString();
    // A value is cut to 40 characters plus "...", so one huge stored value cannot swamp a message;
    // a blob is only named, never shown.
    if (t.size() > 40)
        t = t.left(40) + QStringLiteral("...");
    return t;
}

// A stored value named by its column, as the user is told it: Day "31".
QString named(const char *column, const QVariant &v)
{
    return QString::fromLatin1(column) + QStringLiteral(" \"") + shown(v) + QLatin1Char('"');
}

// The stored values of a field of several columns: Day "31", Month "2", Year "1990".
QString shownParts(std::initializer_list<std::pair<const char *, QVariant>> parts)
{
    QStringList out;
    for (const auto &[column, value] : parts)
        out << named(column, value);
    return out.join(QStringLiteral(", "));
}

QStringList columnsOf(std::initializer_list<std::pair<const char *, QVariant>> parts)
{
    QStringList out;
    for (const auto &part : parts)
        out << QString::fromLatin1(part.first);
    return out;
}

// The person named for the user, shortened.
QString who(const QVariantList &row)
{
    // The isEmpty test guards row[Name], so a message can still be built for an empty row; a blob
    // name counts as none.
    QString name = row.isEmpty() || row[Name].typeId() == QMetaType::QByteArray ? QString()
                                                                               : row[Name].toString().trimmed();
    if (name.size() > 60)
        name = name.left(60) + QStringLiteral("...");
    return name.isEmpty() ? QStringLiteral("no name") : name;
}

// The field at fault, named by the columns that hold it and their values.
std::optional<Problem> fail(Field field, std::initializer_list<std::pair<const char *, QVariant>> parts)
{
    // Always holds a Problem, so callers may dereference the result, as CheckRow does to append
    // the BirthMoment reason.
    return Problem{field, shownParts(parts), columnsOf(parts)};
}

std::optional<Problem> checkText(const QVariant &v, const char *column, Field field, bool required)
{
    const auto t = text(v);
    // Fails on a blob, on text longer than MaxTextLength, and, only when required, on text that is
    // blank after trimming.
    if (!t || t->size() > MaxTextLength || (required && t->trimmed().isEmpty()))
        return fail(field, {{column, v}});
    return std::nullopt;
}

std::optional<Problem> checkAngle(const QVariantList &row, int degCol, int minCol, Field field, bool latitude)
{
    const bool ok = latitude ? Place::parseLatitude(row[degCol], row[minCol]).has_value()
                             : Place::parseLongitude(row[degCol], row[minCol]).has_value();
    // Degrees and minutes are named together, whichever of the two made the parse fail, since
    // Place reads them as one angle.
    if (!ok)
        return latitude ? fail(field, {{"LatDeg", row[degCol]}, {"LatMT", row[minCol]}})
                        : fail(field, {{"LongDeg", row[degCol]}, {"LongMT", row[minCol]}});
    return std::nullopt;
}

} // namespace

// Inclusive at both ends: FirstBirthYear and LastBirthYear are both accepted.
bool BirthYear(int year) { return year >= FirstBirthYear && year <= LastBirthYear; }

// QDate::isValid rejects a day past its month's end, such as 29 February of a non-leap year.
bool BirthDate(int day, int month, int year) { return BirthYear(year) && QDate::isValid(year, month, day); }

// Hour 24 is allowed with any minutes up to 59; CheckRow passes minutes 0 to test the hour alone.
bool Time(int hour, int minutes) { return hour >= 0 && hour <= 24 && minutes >= 0 && minutes <= 59; }

bool AmPm(int ampm, int hour)
{
    // At hour 24, any of 0, 1 or 2 passes. Otherwise 0 always passes, and a set half must match
    // the hour: hour 9 takes 1, while hours 12 and 14 take 2.
    if (hour == 24)
        return ampm >= 0 && ampm <= 2;
    return ampm == 0 || ampm == (hour >= 12 ? 2 : 1);
}

bool Sex(int sex) { return sex == 1 || sex == 2; }

QString FieldText(Field field)
{
    // Each text names the field, its columns and the accepted range, for fault(); a value outside
    // the enum gets empty text.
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
    case Field::TimeCorrectionIndex: return QStringLiteral("the time correction's indicator (Tcorrinde: a whole number)");
    case Field::Place: return QStringLiteral("the place of birth (City, or LatDeg:LatMT, LongDeg:LongMT and GMTDIFF)");
    }
    return QString();
}

const QStringList &Columns()
{
    // Listed in the order of the Column enum; "seconds" is lower case, as the checks and FieldText
    // name it.
    static const QStringList columns = {
        QStringLiteral("Name"),    QStringLiteral("Sex"),     QStringLiteral("Day"),    QStringLiteral("Month"),
        QStringLiteral("Year"),    QStringLiteral("Hour"),    QStringLiteral("Minutes"), QStringLiteral("seconds"),
        QStringLiteral("AMPM"),    QStringLiteral("Country"), QStringLiteral("LatDeg"), QStringLiteral("LatMT"),
        QStringLiteral("TextNS"),  QStringLiteral("LongDeg"), QStringLiteral("LongMT"), QStringLiteral("TextEW"),
        QStringLiteral("City"),    QStringLiteral("GMTDIFF")};
    return columns;
}

std::optional<Problem> CheckRow(const QVariantList &row, NoPlace noPlace)
{
    // A row of any other size is refused before any indexing, and is reported against the Name
    // field with its column count.
    if (row.size() != ColumnCount)
        return Problem{Field::Name, QStringLiteral("(%1 columns)").arg(row.size()), {QStringLiteral("Name")}};
    if (auto p = checkText(row[Name], "Name", Field::Name, true))
        return p;
    const auto sex = whole(row[SexCol]);
    if (!sex || !Sex(*sex))
        return fail(Field::Sex, {{"Sex", row[SexCol]}});
    // A column that is no number, or out of its own range, is named alone;
    // a day past its month's end is named with the month and year.
    const auto day = whole(row[Day]), month = whole(row[Month]), year = whole(row[Year]);
    // Each date column is first tested alone (day 1 to 31, month 1 to 12, year in range), so a bad
    // month is named without the day beside it.
    if (!day || *day < 1 || *day > 31)
        return fail(Field::Date, {{"Day", row[Day]}});
    if (!month || *month < 1 || *month > 12)
        return fail(Field::Date, {{"Month", row[Month]}});
    if (!year || !BirthYear(*year))
        return fail(Field::Date, {{"Year", row[Year]}});
    // Day 31, Month 2, Year 1990 passes each single test above and fails here, with all three
    // columns named.
    if (!BirthDate(*day, *month, *year))
        return fail(Field::Date, {{"Day", row[Day]}, {"Month", row[Month]}, {"Year", row[Year]}});
    const auto hour = whole(row[Hour]), minutes = whole(row[Minutes]);
    // The hour is tested with minutes 0, so a bad hour is named alone, before the minutes are
    // looked at.
    if (!hour || !Time(*hour, 0))
        return fail(Field::Time, {{"Hour", row[Hour]}});
    if (!minutes || !Time(*hour, *minutes))
        return fail(Field::Time, {{"Minutes", row[Minutes]}});
    // Hour 24 is a moment of the next date, which must be a birth date too:
    // the date the hour makes is told with the values that make it.
    if (const QString why = BirthMoment{*year, *month, *day, *hour, *minutes}.outsideYears(); !why.isEmpty()) {
        // The reason from outsideYears follows the four values shown, after a colon.
        Problem p = *fail(Field::Date, {{"Day", row[Day]}, {"Month", row[Month]}, {"Year", row[Year]}, {"Hour", row[Hour]}});
        p.value += QStringLiteral(": ") + why;
        return p;
    }
    // The seconds are written "00"; nothing computes with them.
    const auto seconds = whole(row[Seconds]);
    // A null or blank seconds column passes; anything else must be a whole number from 0 to 59.
    if (!row[Seconds].isNull() && row[Seconds].toString().trimmed() != QString()
        && (!seconds || *seconds < 0 || *seconds > 59))
        return fail(Field::Seconds, {{"seconds", row[Seconds]}});
    // A half of the day that disagrees with the hour is named with it.
    const auto ampm = whole(row[AMPM]);
    if (!ampm)
        return fail(Field::AmPm, {{"AMPM", row[AMPM]}});
    // An AMPM that contradicts the hour is named together with Hour; AMPM 1 with Hour 15 fails
    // here.
    if (!AmPm(*ampm, *hour))
        return fail(Field::AmPm, {{"AMPM", row[AMPM]}, {"Hour", row[Hour]}});
    if (auto p = checkText(row[Country], "Country", Field::Country, false))
        return p;
    if (auto p = checkAngle(row, LatDeg, LatMT, Field::Latitude, true))
        return p;
    const auto ns = text(row[TextNS]);
    // A blob fails here; null reads as empty, and Place::validNorthSouth decides whether empty
    // passes.
    if (!ns || !Place::validNorthSouth(*ns))
        return fail(Field::NorthSouth, {{"TextNS", row[TextNS]}});
    if (auto p = checkAngle(row, LongDeg, LongMT, Field::Longitude, false))
        return p;
    const auto ew = text(row[TextEW]);
    if (!ew || !Place::validEastWest(*ew))
        return fail(Field::EastWest, {{"TextEW", row[TextEW]}});
    if (auto p = checkText(row[City], "City", Field::City, false))
        return p;
    // Read as every record reads it: "+05.30", a stored number by its text.
    const auto gmt = Place::parseGmt(row[GMTDIFF]);
    if (!gmt)
        return fail(Field::Gmt, {{"GMTDIFF", row[GMTDIFF]}});
    // The place is built only for NoPlace::Refused. Every value it uses has passed its own check
    // above, so the dereferences of text, lat and lon hold values.
    if (noPlace == NoPlace::Refused) {
        Place place;
        place.city = *text(row[City]);
        const auto lat = Place::parseLatitude(row[LatDeg], row[LatMT]);
        const auto lon = Place::parseLongitude(row[LongDeg], row[LongMT]);
        place.latDeg = lat->degrees;
        place.latMin = lat->minutes;
        place.longDeg = lon->degrees;
        place.longMin = lon->minutes;
        place.gmtMinutes = *gmt;
        // All six place columns are named, since no single one of them is at fault.
        if (place.noneGiven())
            return fail(Field::Place, {{"City", row[City]}, {"LatDeg", row[LatDeg]}, {"LatMT", row[LatMT]},
                                       {"LongDeg", row[LongDeg]}, {"LongMT", row[LongMT]}, {"GMTDIFF", row[GMTDIFF]}});
    }
    return std::nullopt;
}

std::optional<Problem> CheckTimeCorrection(const QVariant &value)
{
    if (!Place::parseTimeCorr(value))
        return fail(Field::TimeCorrection, {{"TCorrVal", value}});
    return std::nullopt;
}

std::optional<Problem> CheckStored(const QVariantList &row, const QVariant &timeCorrection,
                                   const QVariant &timeCorrectionIndex)
{
    // NoPlace::Kept: a stored person with no place given is not a fault here.
    if (auto p = CheckRow(row, NoPlace::Kept))
        return p;
    if (auto p = CheckTimeCorrection(timeCorrection))
        return p;
    const auto blank = text(timeCorrectionIndex);
    // The indicator passes as a whole number or as blank text, null included; any other value
    // fails.
    if (!whole(timeCorrectionIndex) && !(blank && blank->trimmed().isEmpty()))
        return fail(Field::TimeCorrectionIndex, {{"Tcorrinde", timeCorrectionIndex}});
    return std::nullopt;
}

namespace {

// The fault in words: the field with the values at fault, or that no place is given.
QString fault(const Problem &problem)
{
    // A missing place is worded by Place::NoneGivenText, with all six stored values after it.
    if (problem.field == Field::Place)
        return Place::NoneGivenText() + QStringLiteral(": neither a name nor coordinates (%1)").arg(problem.value);
    // Sex 3, for instance, reads: the sex (Sex: 1 male, 2 female) is not valid: Sex "3".
    return FieldText(problem.field) + QStringLiteral(" is not valid: ") + problem.value;
}

} // namespace

QString ReadMessage(const QVariantList &row, const Problem &problem)
{
    // The message functions differ only in their frame; each joins who() and fault(), so a
    // nameless row reads "The stored person no name cannot be read: ...".
    return QStringLiteral("The stored person %1 cannot be read: %2.").arg(who(row), fault(problem));
}

QString SaveMessage(const QVariantList &row, const Problem &problem)
{
    return QStringLiteral("The person's details were not saved (%1): %2.").arg(who(row), fault(problem));
}

QString ExportMessage(const QVariantList &row, const Problem &problem)
{
    return QStringLiteral("The person's details were not exported to a file (%1): %2.").arg(who(row), fault(problem));
}

QString StoredRowMessage(qsizetype rowNumber, const QVariantList &row, const Problem &problem)
{
    // rowNumber is shown as the caller counts it.
    return QStringLiteral("Stored person %1 (%2): %3. Please correct or delete this person; nothing was exported.")
        .arg(rowNumber)
        .arg(who(row), fault(problem));
}

void StoredForm(QVariantList &row)
{
    // A row of the wrong size is left untouched; CheckRow reports its size.
    if (row.size() != ColumnCount)
        return;
    // Each value in the type and form the entry window writes it, whatever
    // another program gave: a number as a number (18.0 is 18), the degrees
    // as their three digits, a hemisphere as its letter, a text as text.
    // A value already in its form is left as it is: a file the program
    // wrote is merged without a conversion.
    const auto isInteger = [](const QVariant &v) {
        return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
    };
    // A non-integer is replaced only when it reads as a whole number; an unreadable value stays as
    // it came.
    for (const int c : {SexCol, Day, Month, Year, Hour, Minutes, AMPM, LatMT, LongMT})
        if (!isInteger(row[c]))
            if (const auto n = whole(row[c]))
                row[c] = *n;
    // The seconds are written "00"; an empty column is none.
    if (!isInteger(row[Seconds]))
        row[Seconds] = whole(row[Seconds]).value_or(0);
    const auto stringOf = [](const QVariant &v) {
        // Points at the QString a variant holds, or is null for any other type, so only values
        // already stored as text count as already in form.
        return v.typeId() == QMetaType::QString ? static_cast<const QString *>(v.constData()) : nullptr;
    };
    const auto digitsOnly = [](const QString &t) {
        return std::all_of(t.begin(), t.end(), [](QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); });
    };
    for (const int c : {LatDeg, LongDeg}) {
        if (const QString *t = stringOf(row[c]); t && t->size() == 3 && digitsOnly(*t))
            continue;
        // A non-negative whole number of degrees is padded to three digits, so 5 becomes "005" and
        // 45 becomes "045"; a negative or unreadable value is left as it is.
        if (const auto n = whole(row[c]); n && *n >= 0)
            row[c] = QStringLiteral("%1").arg(*n, 3, 10, QLatin1Char('0'));
    }
    for (const int c : {TextNS, TextEW}) {
        // A single upper-case letter is kept; other text is trimmed and upper-cased (" n" becomes
        // "N"); a blob is left.
        if (const QString *t = stringOf(row[c]); t && t->size() == 1 && t->at(0).isUpper())
            continue;
        if (const auto t = text(row[c]))
            row[c] = t->trimmed().toUpper();
    }
    // A number stored as Country or City becomes text; a double is written through Num::plain.
    for (const int c : {Country, City})
        if (!row[c].isNull() && row[c].typeId() != QMetaType::QString)
            if (const auto t = text(row[c]))
                row[c] = row[c].typeId() == QMetaType::Double ? Num::plain(row[c].toDouble()) : *t;
    // "+05.30" already: the form gmtText writes.
    const QString *gmt = stringOf(row[GMTDIFF]);
    const auto digit = [](QChar ch, char most) { return ch >= QLatin1Char('0') && ch <= QLatin1Char(most); };
    // Taken as already written: a sign, two digits, a point and minutes 00 to 59, so "+05.30"
    // stays. "+5.30", "5.5" and "-00.00" go through parseGmt and gmtText; a value parseGmt refuses
    // is left.
    const bool gmtWritten = gmt && gmt->size() == 6 && (gmt->at(0) == QLatin1Char('+') || gmt->at(0) == QLatin1Char('-'))
                            && digit(gmt->at(1), '9') && digit(gmt->at(2), '9') && gmt->at(3) == QLatin1Char('.')
                            && digit(gmt->at(4), '5') && digit(gmt->at(5), '9') && *gmt != QLatin1String("-00.00");
    if (!gmtWritten)
        if (const auto minutes = Place::parseGmt(row[GMTDIFF]))
            row[GMTDIFF] = Place::gmtText(*minutes);
    // The name always ends as trimmed text; a double goes through Num::plain.
    row[Name] = row[Name].typeId() == QMetaType::Double ? Num::plain(row[Name].toDouble()).trimmed()
                                                        : row[Name].toString().trimmed();
    // Hour 24 as the moment it names, by the records' one carry; an hour
    // within the day (nearly every row of a merge) is left as it is.
    const auto hour = whole(row[Hour]);
    // Returns for an hour from 0 to 23 or an unreadable hour; only an hour outside the day goes on
    // to carried().
    if (!hour || (*hour >= 0 && *hour <= 23))
        return;
    const auto day = whole(row[Day]), month = whole(row[Month]), year = whole(row[Year]),
               minutes = whole(row[Minutes]), ampm = whole(row[AMPM]);
    // Rewritten only when every part of the moment is a number; the minutes are read but not
    // written back.
    if (day && month && year && minutes && ampm) {
        const BirthMoment m = BirthMoment{*year, *month, *day, *hour, *minutes, *ampm}.carried();
        row[Day] = m.day;
        row[Month] = m.month;
        row[Year] = m.year;
        row[Hour] = m.hour;
        row[AMPM] = m.ampm;
    }
}

// The same fault text, in the wording of an import, with the row numbered as its caller counts it.
QString RowMessage(qsizetype rowNumber, const QVariantList &row, const Problem &problem)
{
    return QStringLiteral("Row %1 (%2): %3. Nothing was imported.").arg(rowNumber).arg(who(row), fault(problem));
}

} // namespace PersonChecks
