#include "entry/DateChecks.h"

#include "calc/SweEphemeris.h"
#include "entry/PlaceFields.h"
#include "platform/Messages.h"
#include "records/PersonChecks.h"

#include <QDateEdit>
#include <QLineEdit>

namespace DateChecks {

namespace {

bool refuse(int firstYear)
{
    Messages::show(YearsMessage(firstYear), QStringLiteral("Invalid Date"), Messages::Buttons::Ok,
                   Messages::Icon::Warning);
    return true;
}

} // namespace

QString YearsMessage(int firstYear)
{
    return QStringLiteral("The Date You Have Entered is Invalid. Please enter a Valid Date from %1 AD to %2 AD.")
        .arg(firstYear)
        .arg(SweEphemeris::LastYear);
}

bool SearchYear(int year) { return SweEphemeris::ComputableYear(year); }

// The birth years are those an imported person may carry as well.
static_assert(FirstBirthYear == PersonChecks::FirstBirthYear && PersonChecks::LastBirthYear == SweEphemeris::LastYear);
bool BirthYear(int year) { return PersonChecks::BirthYear(year) && SweEphemeris::ComputableYear(year); }

bool RefuseSearchDate(const QDateEdit *date)
{
    return !SearchYear(date->date().year()) && refuse(SweEphemeris::FirstYear);
}

bool RefuseBirthDate(const QLineEdit *date)
{
    // A date not yet whole (or the zero date of an empty form) waits for Generate.
    const QDate d = QDate::fromString(PlaceFields::shown(date), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() && !BirthYear(d.year()) && refuse(FirstBirthYear);
}

} // namespace DateChecks
