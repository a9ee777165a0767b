#pragma once
// The checks of a person's birth data, shared by the entry window's boxes and
// the rows that come in from exchange files, so that a file can store nothing
// the window would refuse.
#include "records/BirthMoment.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace PersonChecks {

// A birth is taken from 1900 to the last year whose moments the program
// computes (the entry window checks the two agree); the moment it names,
// its hour carried, too (BirthMoment::outsideYears).
constexpr int FirstBirthYear = BirthMoment::FirstBirthYear;
constexpr int LastBirthYear = BirthMoment::LastBirthYear;

bool BirthYear(int year);
// A real calendar date in a birth year.
bool BirthDate(int day, int month, int year);
// Hour 0 to 24 (24.mm is that time on the next day) and minutes 0 to 59, as
// the time box takes them.
bool Time(int hour, int minutes);
// 0 (not set), or 1 before noon and 2 from 12 on. Hour 24 is 00 of the
// next date and 24 of this one, so either half names it.
bool AmPm(int ampm, int hour);
bool Sex(int sex); // 1 male, 2 female

// The longest name, country or city a row may carry.
constexpr int MaxTextLength = 1000;

// One field of a person row, to tell the user which one is wrong.
enum class Field {
    Name, Sex, Date, Time, AmPm, Seconds, Country, Latitude, NorthSouth, Longitude, EastWest, City, Gmt,
    TimeCorrection, TimeCorrectionIndex,
    Place // no place is given (Place::noneGiven)
};

// The field's name for the user, with the columns it is stored in.
QString FieldText(Field field);

struct Problem {
    Field field;
    QString value;       // the stored values at fault, each named by its column: Day "31", Month "2"
    QStringList columns; // those columns, the first the one to name the field by
};

// The carried columns of a person row, in their order.
const QStringList &Columns();

// A row without any place (Place::noneGiven): refused where a person is
// saved or exported, kept where the persons already stored are read,
// merged or exported whole. An older save stored persons so, and a merge
// is all or nothing: one such person would keep a whole file out. The
// search refuses such a person's place, in the same words.
enum class NoPlace { Refused, Kept };

// Checks a row of the eighteen exchanged columns (Name, Sex, Day, Month,
// Year, Hour, Minutes, seconds, AMPM, Country, LatDeg, LatMT, TextNS,
// LongDeg, LongMT, TextEW, City, GMTDIFF, in this order): the first field
// that the entry window would refuse, if any. A moment whose hour carries
// it out of the birth years is refused as its date, saying which date the
// hour makes.
std::optional<Problem> CheckRow(const QVariantList &row, NoPlace noPlace = NoPlace::Refused);

// The check of a stored person, read from the records database: the
// carried columns (CheckRow, a person without a place kept), then the time
// correction of column TCorrVal and its indicator of column Tcorrinde (a
// whole number; empty is 0). Reading a stored person and merging a file
// refuse the same values.
std::optional<Problem> CheckStored(const QVariantList &row, const QVariant &timeCorrection,
                                   const QVariant &timeCorrectionIndex);

// Checks a stored time correction (column TCorrVal, which the exchange
// files do not carry): the form of the difference from GMT, within
// -12.00 to +12.00; an empty value is no correction.
std::optional<Problem> CheckTimeCorrection(const QVariant &value);

// "The person's details were not saved (Asha): ...", for a row refused before it is written.
QString SaveMessage(const QVariantList &row, const Problem &problem);

// "The person's details were not exported to a file (Asha): ...", for a
// row refused before a person file is asked for.
QString ExportMessage(const QVariantList &row, const Problem &problem);

// "The stored person Asha cannot be read: ...", for a stored row the record refuses.
QString ReadMessage(const QVariantList &row, const Problem &problem);

// "Stored person 3 (Asha): ...", for a stored row that an export refuses.
QString StoredRowMessage(qsizetype rowNumber, const QVariantList &row, const Problem &problem);

// A row that passed CheckRow in the form and types the program writes,
// whatever form the file held it in, so that what is stored reads back:
// whole numbers as numbers (a real 18.0 as 18, the seconds 0 where none),
// the degrees as three digits ("018"), the hemispheres as "N", "S", "E" or
// "W", texts as text, the difference from GMT as "+05.30", and the name
// without blanks at its start or end, which no one sees and which would
// make it another name than the one shown; an hour of 24 as 00 AM of the
// next date (BirthMoment::carried; an AMPM of 0 stays 0).
void StoredForm(QVariantList &row);

// "Row 3 (Asha): ..." naming the row (counted from 1), the person and the field.
QString RowMessage(qsizetype rowNumber, const QVariantList &row, const Problem &problem);

} // namespace PersonChecks
