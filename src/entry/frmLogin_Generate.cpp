// The road from the entered fields to a finished search: the charts are made
// anew, the fields copied into their birth records, the engine run over the
// span or for the moment.
#include "entry/BirthFields.h"
#include "entry/DateChecks.h"
#include "entry/PlaceFields.h"
#include "entry/frmLogin.h"

#include "calc/SweEphemeris.h"
#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"
#include "platform/Messages.h"
#include "records/BirthMoment.h"
#include "records/Globals.h"
#include "records/MuhuCategory.h"
#include "records/StringTable.h"
#include "records/clsPerson.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

std::shared_ptr<clsPlanets> newChart(bool withTexts)
{
    auto chart = std::make_shared<clsPlanets>();
    if (withTexts)
        chart->setTextDB(Globals::TextDB, Globals::RecosDB);
    return chart;
}

// One party's place into its record. The fields were checked before the
// search, so a party without a place never reaches a chart; the entry window
// has no time correction, and the record keeps its own.
void copyPlace(clsPerson &p, const PlaceFields &place)
{
    const PlaceFields::Reading r = place.read();
    if (!r.place)
        throw VelantorError(r.why);
    p.setPlace(*r.place, clsPerson::PlaceCopy::WithoutTimeCorrection);
}

int whole(const QString &text)
{
    bool ok = false;
    const long long n = Num::toLong(text.trimmed(), &ok);
    if (!ok)
        throw VelantorError(QStringLiteral("Type mismatch: %1").arg(text));
    return int(n);
}

// The date and the time box as one moment, held as the instant it names:
// 24.30 of a date is 00.30 AM of the next, on every page that shows it.
void copyMoment(clsPerson &p, int year, int month, int day, const BirthTime &t)
{
    const QString text = t.time->text();
    p.setMoment(BirthMoment{year, month, day, whole(text.left(2)), whole(text.right(2)), t.am->isChecked() ? 1 : 2});
}

// Why a party's date and time box, as one moment, are refused: its date
// once the hour is carried lies outside the years from `firstYear` to the
// last the program computes. Named by whose it is: "The boy's time of
// birth (Ravi): 24.30 on 31/12/3000 is ...". Empty when it is taken, or
// when the time is no time (its own check tells that).
QString momentRefusal(const QString &whose, const QString &name, const QDate &date, const BirthTime &t, int firstYear)
{
    const QString text = PlaceFields::shown(t.time);
    bool okHour = false, okMinutes = false;
    const long long hour = Num::toLong(text.left(2), &okHour), minutes = Num::toLong(text.right(2), &okMinutes);
    if (!okHour || !okMinutes)
        return QString();
    const QString why = BirthMoment{date.year(), date.month(), date.day(), int(hour), int(minutes)}.outsideYears(
        firstYear, SweEphemeris::LastYear);
    if (why.isEmpty())
        return why;
    return (name.isEmpty() ? whose : QStringLiteral("%1 (%2)").arg(whose, name)) + QStringLiteral(": ") + why
           + QLatin1Char('.');
}

void copyBirth(clsPerson &p, const QString &name, const QString &date, const BirthTime &time, const PlaceFields &place)
{
    p.setName(name.trimmed());
    copyMoment(p, whole(date.right(4)), whole(date.mid(3, 2)), whole(date.left(2)), time);
    copyPlace(p, place);
}

} // namespace

bool frmLogin::CheckSearchDates()
{
    std::vector<QDateEdit *> dates;
    if (optMuhuRange->isChecked())
        dates = {dtMuhuFrom, dtMuhuTo};
    dates.push_back(dtMuhuDate);
    for (QDateEdit *d : dates) {
        if (DateChecks::RefuseSearchDate(d)) {
            d->setFocus();
            return false;
        }
    }
    return true;
}

bool frmLogin::CheckFieldsForSearch()
{
    // A field that still holds its empty mask or text that is no number
    // cannot go into a birth record: say which, and do not search.
    struct Party {
        PlaceFields *place;
        BirthTime *time;
        QLineEdit *date;
        const char *whose = nullptr; // the moment its date and time make: "The boy's time of birth"
        QComboBox *name = nullptr;
    };
    std::vector<Party> parties{
        {muhuPlace, optMuhuCheck->isChecked() ? muhuMoment : nullptr, nullptr, "The muhurtha's time"}};
    if (optMuhuRange->isChecked()) {
        parties.push_back({nullptr, muhuFrom, nullptr});
        parties.push_back({nullptr, muhuTo, nullptr});
    }
    if (IsMarriageCategory(m_curCategory)) {
        parties.push_back({boyPlace, boyTime, txtBoyDate, "The boy's time of birth", cmbBoyName});
        parties.push_back({galPlace, galTime, txtGalDate, "The girl's time of birth", cmbGalName});
    } else {
        parties.push_back({personPlace, personTime, txtBDate, "The person's time of birth", cmbPerson});
    }
    // A party emptied for a refused record is told why its box is empty.
    QString cleared;
    auto failWith = [&cleared](QLineEdit *box, const QString &text, const char *title) {
        Messages::show(cleared.isEmpty() ? text : text + QStringLiteral("\n\n") + cleared, QString::fromLatin1(title),
                       Messages::Buttons::Ok, Messages::Icon::Warning);
        if (box) {
            box->setFocus();
            box->selectAll();
        }
        return false;
    };
    auto fail = [failWith](QLineEdit *box, int textId, const char *title) {
        return failWith(box, LoadResString(textId), title);
    };
    if (!CheckSearchDates())
        return false;
    for (const Party &p : parties) {
        cleared = p.place ? ClearedReason(p.place) : QString();
        QDate date = p.time == muhuMoment ? dtMuhuDate->date() : QDate();
        if (p.date) {
            date = QDate::fromString(PlaceFields::shown(p.date), QStringLiteral("dd/MM/yyyy"));
            if (!date.isValid())
                return fail(p.date, 5, "Invalid Date");
            if (!DateChecks::BirthYear(date.year()))
                return failWith(p.date, DateChecks::YearsMessage(DateChecks::FirstBirthYear), "Invalid Date");
        }
        if (p.time && BirthTime::isInvalid(PlaceFields::shown(p.time->time)))
            return fail(p.time->time, 6, "Invalid Time");
        // The hour typed may carry the date past the years taken.
        if (p.whose && p.time && date.isValid()) {
            const QString why = momentRefusal(QLatin1String(p.whose), p.name ? p.name->currentText().trimmed() : QString(),
                                              date, *p.time,
                                              p.date ? DateChecks::FirstBirthYear : SweEphemeris::FirstYear);
            if (!why.isEmpty())
                return failWith(p.time->time, why, "Invalid Date");
        }
        if (p.place && !CheckPlace(p.place, cleared))
            return false;
    }
    return true;
}

bool frmLogin::CheckPlace(PlaceFields *place, const QString &cleared)
{
    // A place left as typed is completed or cleared, never searched with another place's coordinates.
    if (!place->ResolveTypedPlace())
        return false;
    const PlaceFields::Reading r = place->read();
    if (r.place)
        return true;
    // A box that names the record's refused value tells the reason itself.
    const bool toldAlready = cleared.isEmpty() || (r.box && r.box == place->storedRefusal().box);
    Messages::show(toldAlready ? r.why : r.why + QStringLiteral("\n\n") + cleared, r.title, Messages::Buttons::Ok,
                   Messages::Icon::Warning);
    if (r.box) {
        r.box->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(r.box))
            line->selectAll();
    }
    return false;
}

void frmLogin::InitPlanetObjects()
{
    CurrentMuhurtha().setPlanets(newChart(true));
    Globals::PersonPlanets.reset();
    Globals::BoyPlanets.reset();
    Globals::GirlPlanets.reset();
    Globals::SparePlanets.reset();
    if (!Globals::IsMarriage) {
        Globals::PersonPlanets = newChart(true);
    } else {
        Globals::BoyPlanets = newChart(true);
        Globals::GirlPlanets = newChart(true);
        Globals::SparePlanets = newChart(false);
    }
    if (!m_momentChart)
        m_momentChart = std::make_shared<clsPlanets>();
}

void frmLogin::SetPersonFromForm()
{
    clsPerson &p = Globals::PersonPlanets->clsPerson();
    copyBirth(p, cmbPerson->currentText(), txtBDate->text(), *personTime, *personPlace);
    p.setSex(optMale->isChecked() ? 1 : 2);
}

void frmLogin::SetCoupleFromForm()
{
    clsPerson &boy = Globals::BoyPlanets->clsPerson();
    copyBirth(boy, cmbBoyName->currentText(), txtBoyDate->text(), *boyTime, *boyPlace);
    boy.setSex(1);
    clsPerson &girl = Globals::GirlPlanets->clsPerson();
    copyBirth(girl, cmbGalName->currentText(), txtGalDate->text(), *galTime, *galPlace);
    girl.setSex(2);
}

void frmLogin::SetMuhurthaMoment()
{
    clsPerson &p = m_momentChart->clsPerson();
    p.setName(QStringLiteral("Muhurtha"));
    const QDate d = dtMuhuDate->date();
    copyMoment(p, d.year(), d.month(), d.day(), *muhuMoment);
    copyPlace(p, *muhuPlace);
    p.setSex(1);
    m_momentChart->Calculate();
}

namespace {
// The hh.mm text of a time field as the engine takes it: "06.30" gives 6.3.
double hhmm(const BirthTime &t) { return Num::toDouble(t.time->text()); }
} // namespace

bool frmLogin::PrepareMuhurtha()
{
    if (!CheckFieldsForSearch())
        return false;
    Globals::IsMarriage = IsMarriageCategory(m_curCategory);
    InitPlanetObjects();
    if (Globals::IsMarriage) {
        SetCoupleFromForm();
        Globals::BoyPlanets->Calculate();
        Globals::GirlPlanets->Calculate();
    } else {
        SetPersonFromForm();
        Globals::PersonPlanets->Calculate();
    }
    SetMuhurthaMoment();
    const QDateTime start(dtMuhuFrom->date(), QTime::currentTime());
    const QDateTime end(dtMuhuTo->date(), QTime::currentTime());
    if (optMuhuRange->isChecked())
        CurrentMuhurtha().CheckMuhurtha(m_curMuhuName, m_curCategory, start, end, hhmm(*muhuFrom), hhmm(*muhuTo),
                                        *m_momentChart);
    else if (optMuhuCheck->isChecked())
        CurrentMuhurtha().CheckMuhuMoment(m_curMuhuName, m_curCategory, *m_momentChart);
    else
        return false;
    return true;
}
