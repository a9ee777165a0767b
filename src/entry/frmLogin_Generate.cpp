// The road from the entered fields to a finished search: the charts are made
// anew, the fields copied into their birth records, the engine run over the
// span or for the moment.
#include "entry/BirthFields.h"
#include "entry/DateChecks.h"
#include "entry/PlaceFields.h"
#include "entry/frmLogin.h"

#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/Numbers.h"
#include "platform/Messages.h"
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

// Copies one party's place fields into a record, by character position.
void copyPlace(clsPerson &p, const PlaceFields &place, const QString &cityName)
{
    p.setPLOB(cityName);
    p.setCountry(place.country->currentText());
    p.setGMTDIFF(PlaceFields::gmtToHours(place.gmt->text()));
    const QString lat = place.lati->text();
    const QString lon = place.longi->text();
    p.setLatDeg(lat.left(3));
    p.setLatMT(lat.right(2));
    p.setLongDeg(lon.left(3));
    p.setLongMT(lon.right(2));
    p.setTextNS(place.ns->text());
    p.setTextEW(place.ew->text());
}

void copyTime(clsPerson &p, const BirthTime &t)
{
    const QString text = t.time->text();
    p.setHour(text.left(2));
    p.setMinutes(text.right(2));
    p.setAMPM(t.am->isChecked() ? 1 : 2);
}

void copyBirth(clsPerson &p, const QString &name, const QString &date, const BirthTime &time, const PlaceFields &place)
{
    p.setName(name.trimmed());
    p.setDay(date.left(2));
    p.setMonth(date.mid(3, 2));
    p.setYear(date.right(4));
    copyTime(p, time);
    copyPlace(p, place, place.city->currentText());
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
    };
    std::vector<Party> parties{{muhuPlace, optMuhuCheck->isChecked() ? muhuMoment : nullptr, nullptr}};
    if (optMuhuRange->isChecked()) {
        parties.push_back({nullptr, muhuFrom, nullptr});
        parties.push_back({nullptr, muhuTo, nullptr});
    }
    if (IsMarriageCategory(m_curCategory)) {
        parties.push_back({boyPlace, boyTime, txtBoyDate});
        parties.push_back({galPlace, galTime, txtGalDate});
    } else {
        parties.push_back({personPlace, personTime, txtBDate});
    }
    auto failWith = [](QLineEdit *box, const QString &text, const char *title) {
        Messages::show(text, QString::fromLatin1(title), Messages::Buttons::Ok, Messages::Icon::Warning);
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
        if (p.date) {
            const QDate d = QDate::fromString(PlaceFields::shown(p.date), QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                return fail(p.date, 5, "Invalid Date");
            if (!DateChecks::BirthYear(d.year()))
                return failWith(p.date, DateChecks::YearsMessage(DateChecks::FirstBirthYear), "Invalid Date");
        }
        if (p.time && BirthTime::isInvalid(PlaceFields::shown(p.time->time)))
            return fail(p.time->time, 6, "Invalid Time");
        if (!p.place)
            continue;
        // A place left as typed is completed or cleared, never searched with another place's coordinates.
        if (!p.place->ResolveTypedPlace())
            return false;
        if (!PlaceFields::validLatitude(PlaceFields::shown(p.place->lati)))
            return fail(p.place->lati, 7, "Invalid Latitude");
        if (!PlaceFields::validLongitude(PlaceFields::shown(p.place->longi)))
            return fail(p.place->longi, 8, "Invalid Longitude");
        if (!PlaceFields::validGmt(PlaceFields::shown(p.place->gmt)))
            return fail(p.place->gmt, 9, "Invalid GMT");
        const QString ns = p.place->ns->text().toUpper(), ew = p.place->ew->text().toUpper();
        if (ns != QLatin1String("N") && ns != QLatin1String("S")) {
            Messages::show(QStringLiteral("You can only type 'N' - North, or 'S' - South in this box."),
                           QStringLiteral("Velantor"));
            p.place->ns->setFocus();
            return false;
        }
        if (ew != QLatin1String("E") && ew != QLatin1String("W")) {
            Messages::show(QStringLiteral("You can only type 'E' - East, or 'W' - West in this box."),
                           QStringLiteral("Velantor"));
            p.place->ew->setFocus();
            return false;
        }
    }
    return true;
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
    p.setDay(QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')));
    p.setMonth(QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')));
    p.setYear(QString::number(d.year()));
    copyTime(p, *muhuMoment);
    copyPlace(p, *muhuPlace, muhuPlace->city->currentText());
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
