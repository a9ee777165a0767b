#include "entry/DateChecks.h"

#include "calc/SweEphemeris.h"
#include "entry/DateBox.h"
#include "entry/PlaceFields.h"
#include "platform/Messages.h"
#include "records/PersonChecks.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpression>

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

bool RefuseSearchDate(QDateEdit *date)
{
    // A typed text the field would not take: it shows its last date again.
    // A date still being typed (Generate clicked) is checked as leaving would.
    if (auto *box = qobject_cast<DateBox *>(date)) {
        box->EndTyping();
        if (box->takeRefusal())
            return refuse(SweEphemeris::FirstYear);
    }
    return !SearchYear(date->date().year()) && refuse(SweEphemeris::FirstYear);
}

bool RefuseBirthDate(const QLineEdit *date)
{
    const QString shown = PlaceFields::shown(date);
    const QDate d = QDate::fromString(shown, QStringLiteral("dd/MM/yyyy"));
    if (d.isValid())
        return !BirthYear(d.year()) && refuse(FirstBirthYear);
    // Every digit typed and still no date (31/02/1990) is refused at once; a
    // date not yet whole, or the zero date of an empty form, waits for Generate.
    static const QRegularExpression whole(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d\\d\\d$"));
    static const QRegularExpression zero(QStringLiteral("^[0/]*$"));
    return whole.match(shown).hasMatch() && !zero.match(shown).hasMatch() && refuse(FirstBirthYear);
}

} // namespace DateChecks
