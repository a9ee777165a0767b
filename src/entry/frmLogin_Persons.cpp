// The persons of the entry window: the lists of the look-up boxes, the name
// boxes' look-ups, the birth fields' hints and checks, and the person rows
// that the single person's fields are read from and written to.
#include "entry/BirthFields.h"
#include "entry/DateChecks.h"
#include "entry/FieldGuard.h"
#include "entry/HintLine.h"
#include "entry/PlaceFields.h"
#include "entry/frmLogin.h"

#include "calc/clsPlanets.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "records/Common.h"
#include "records/Globals.h"
#include "records/PersonChecks.h"
#include "records/PersonExchange.h"
#include "records/StringTable.h"
#include "records/clsPerson.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>
#include <tuple>

namespace {

void sortWithoutCase(QStringList &names)
{
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

// Refills a list without touching the box's text or running its handlers.
void refill(QComboBox *box, const QStringList &names)
{
    const QSignalBlocker block(box);
    const QString text = box->currentText();
    box->clear();
    box->addItems(names);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

QString cell(const QVariant &v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// A name as stored, blanks at its ends included: the text that finds its row.
QString storedName(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

QString personHint(const QString &text, const QVariantMap &row)
{
    if (row.isEmpty())
        return text
               + QStringLiteral(" is not in database, please don't forget to fill in Date, Time & Place of birth.");
    return QStringLiteral("If the Person is '") + row.value(QStringLiteral("Name")).toString()
           + QStringLiteral("', Press 'Enter' to update automatically.");
}

// What a refused column of a person row is to the user, and the title
// that tells it.
struct RefusedField {
    const char *what;
    const char *title;
};

RefusedField refusedField(const QString &column)
{
    static const struct {
        const char *columns[4];
        RefusedField field;
    } fields[] = {
        {{"LatDeg", "LatMT"}, {"latitude", "Invalid Latitude"}},
        {{"LongDeg", "LongMT"}, {"longitude", "Invalid Longitude"}},
        {{"GMTDIFF"}, {"GMT difference", "Invalid GMT"}},
        {{"Day", "Month", "Year"}, {"date of birth", "Invalid Date"}},
        {{"Hour", "Minutes", "seconds", "AMPM"}, {"time of birth", "Invalid Time"}},
        {{"Sex"}, {"sex", "Invalid Sex"}},
        {{"TextNS"}, {"hemisphere of the latitude", "Invalid Latitude"}},
        {{"TextEW"}, {"hemisphere of the longitude", "Invalid Longitude"}},
        {{"Name"}, {"name", "Invalid Name"}},
        {{"Country"}, {"country", "Invalid Country"}},
        {{"City"}, {"place of birth", "Invalid Place"}},
    };
    for (const auto &f : fields)
        for (const char *c : f.columns)
            if (c && column == QLatin1String(c))
                return f.field;
    return {"time correction", "Invalid Time Correction"};
}

QVariantMap firstPersonLike(const QString &text)
{
    return Lookup::first(QStringLiteral("Person"), Lookup::prefixWhere(QStringLiteral("Name")),
                         {Lookup::prefixValue(text)});
}

} // namespace

// ------------------------------------------------------------------- lists

void frmLogin::FillLists()
{
    FillPersonLists();
    FillCountryLists();
}

void frmLogin::FillCountryLists()
{
    QStringList names;
    if (Globals::RecosDB) {
        RowReader q(*Globals::RecosDB, QStringLiteral("SELECT Name FROM Country ORDER BY rowid"));
        while (q.next())
            names << cell(q.value(0));
    }
    for (PlaceFields *p : {personPlace, boyPlace, galPlace, muhuPlace})
        p->setCountryNames(names);
}

void frmLogin::FillPersonLists()
{
    QStringList all, grooms, brides;
    if (Globals::RecosDB) {
        // In stored order: by rowid, or by the key of a table WITHOUT ROWID.
        RowReader q(*Globals::RecosDB, QStringLiteral("SELECT Name, Sex FROM Person ORDER BY %1")
                                           .arg(Globals::RecosDB->storedOrder(QStringLiteral("Person"))));
        while (q.next()) {
            const QString name = storedName(q.value(0));
            all << name;
            // Only Sex 1 is a groom; every other value, an empty one too, a bride.
            bool ok = false;
            const bool male = Num::toLong(q.value(1).toString(), &ok) == 1 && ok;
            (male ? grooms : brides) << name;
        }
    }
    for (QStringList *list : {&all, &grooms, &brides})
        sortWithoutCase(*list);
    refill(cmbPerson, all);
    refill(cmbBoyName, grooms);
    refill(cmbGalName, brides);
    if (all.isEmpty())
        ClearBirthFields();
}

void frmLogin::ClearBirthFields()
{
    // The boxes of an empty form: no refused record is shown any more.
    m_clearedReason.clear();
    for (QLineEdit *box : {txtBDate, txtBoyDate, txtGalDate}) {
        box->setText(QStringLiteral("00/00/0000"));
        PlaceFields::setEmptied(box, false);
    }
    for (BirthTime *t : {personTime, boyTime, galTime}) {
        t->time->setText(QStringLiteral("00.00"));
        PlaceFields::setEmptied(t->time, false);
    }
    // Each place whole, so no name is left beside another place's values.
    for (PlaceFields *p : {personPlace, boyPlace, galPlace})
        p->ClearPlace();
}

// --------------------------------------------------------------- name boxes

void frmLogin::personChange()
{
    const QString text = cmbPerson->currentText();
    showHint(personHint(text, firstPersonLike(text)));
    m_rsPerson.reset();
    if (!Globals::RecosDB)
        return;
    m_rsPerson.emplace(RecordSet::select(Globals::RecosDB, QStringLiteral("Person"),
                                         Lookup::prefixWhere(QStringLiteral("Name")), {Lookup::prefixValue(text)}));
    if (m_rsPerson->recordCount() > 0)
        ShowPersonDetails();
}

void frmLogin::personClick() { personChange(); }

void frmLogin::personEnter()
{
    if (!m_rsPerson || !m_rsPerson->hasCurrent())
        return;
    const QString name = storedName(m_rsPerson->field(QStringLiteral("Name")));
    if (cmbPerson->currentText() != name)
        cmbPerson->setEditText(name);
    else
        personChange();
}

void frmLogin::coupleNameChange(QComboBox *nameBox)
{
    const QString text = nameBox->currentText();
    showHint(personHint(text, firstPersonLike(text)));
}

void frmLogin::coupleNameEnter(QComboBox *nameBox)
{
    const QVariantMap row = firstPersonLike(nameBox->currentText());
    if (row.isEmpty())
        return;
    const QString name = storedName(row.value(QStringLiteral("Name")));
    if (nameBox->currentText() != name)
        nameBox->setEditText(name);
    else
        coupleNameChange(nameBox);
    loadCouple(nameBox == cmbBoyName);
}

// ------------------------------------------------------- hints and checks

void frmLogin::watchPersonFields()
{
    auto numbered = [this](int n) { return [this, n] { PostHints(n); }; };
    auto text = [this](const char *t) { return [this, t] { showHint(QString::fromLatin1(t)); }; };
    // A time emptied for a refused record may be left empty, for Generate to ask.
    auto checkTime = [this](BirthTime *t) {
        return [this, t] { return !PlaceFields::leftEmpty(t->time) && ValiDateTime(t->time); };
    };

    FieldGuard::watch(cmbPerson, {numbered(1), {}, {}, false});
    FieldGuard::watch(optMale, {numbered(2), {}, {}, false});
    FieldGuard::watch(optFemale, {numbered(3), {}, {}, false});
    auto checkDate = [](QLineEdit *d) { return [d] { return DateChecks::RefuseBirthDate(d); }; };
    FieldGuard::watch(txtBDate, {numbered(4), checkDate(txtBDate), {}, true});
    FieldGuard::watch(personTime->time, {numbered(7), checkTime(personTime), [this] { personTime->leave(); }, true});
    FieldGuard::watch(personTime->am, {numbered(8), {}, {}, false});
    FieldGuard::watch(personTime->pm, {numbered(9), {}, {}, false});

    FieldGuard::watch(cmbBoyName, {text("Select the prospective groom."), {}, {}, true});
    FieldGuard::watch(cmbGalName, {text("Select the prospective bride."), {}, {}, true});
    FieldGuard::watch(txtBoyDate, {text("Boy's birth date."), checkDate(txtBoyDate), {}, true});
    FieldGuard::watch(txtGalDate, {text("Girl's birth date."), checkDate(txtGalDate), {}, true});
    FieldGuard::watch(boyTime->time, {text("Boy's birth time."), checkTime(boyTime), [this] { boyTime->leave(); }, true});
    FieldGuard::watch(galTime->time,
                      {text("Girl's birth time."), checkTime(galTime), [this] { galTime->leave(); }, true});

    // A name typed over the one whose record was refused is another person's:
    // the reason no longer applies to the boxes.
    const std::pair<QComboBox *, PlaceFields *> names[] = {
        {cmbPerson, personPlace}, {cmbBoyName, boyPlace}, {cmbGalName, galPlace}};
    for (const auto &[box, place] : names)
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, place] { m_clearedReason.remove(place); });

    // A reason for boxes emptied goes once they are all filled again.
    const auto dropFilled = [this] {
        if (!m_clearedReason.isEmpty())
            dropFilledReasons();
    };
    const std::tuple<QLineEdit *, BirthTime *, PlaceFields *> parties[] = {
        {txtBDate, personTime, personPlace}, {txtBoyDate, boyTime, boyPlace}, {txtGalDate, galTime, galPlace}};
    for (const auto &[date, time, place] : parties) {
        for (QLineEdit *box : {date, time->time, static_cast<QLineEdit *>(place->lati), place->ns,
                               static_cast<QLineEdit *>(place->longi), place->ew, static_cast<QLineEdit *>(place->gmt)})
            connect(box, &QLineEdit::textChanged, this, dropFilled);
        for (QComboBox *box : {place->country, place->city})
            connect(box, &QComboBox::editTextChanged, this, dropFilled);
    }
    for (QRadioButton *sex : {optMale, optFemale})
        connect(sex, &QRadioButton::toggled, this, dropFilled);
}

// ------------------------------------------------------------ person rows

void frmLogin::ShowPersonDetails()
{
    RecordSet &rs = *m_rsPerson;
    rs.moveFirst();
    auto text = [&rs](const char *column) { return cell(rs.field(QLatin1String(column))); };
    // The row as every record reads it: a value refused empties every box
    // the row fills, rather than showing the rest beside another's values
    // or bent by the boxes' masks into another date, place or zone.
    clsPerson record;
    try {
        record.LoadFields(rs);
    } catch (const StoredValueError &e) {
        // Neither sex is chosen for the user: the row's may be the value refused.
        QButtonGroup *sex = optMale->group();
        sex->setExclusive(false);
        optMale->setChecked(false);
        optFemale->setChecked(false);
        sex->setExclusive(true);
        const QString owner = text("Name");
        showRefusedPerson(txtBDate, personTime, personPlace, rs,
                          refusedShortly(owner, e, QStringLiteral("the person's")));
        return;
    }
    m_clearedReason.remove(personPlace);
    PlaceFields::setEmptied(txtBDate, false);
    PlaceFields::setEmptied(personTime->time, false);
    // The values as the record read them, not the stored texts ("+5", "05.0").
    txtBDate->setText(record.Day() + QLatin1Char('/') + record.Month() + QLatin1Char('/') + record.Year());
    (record.Sex() == QLatin1String("1") ? optMale : optFemale)->setChecked(true);
    showTime(personTime, record);
    Place place = record.place();
    place.city = text("City");
    place.country = text("Country");
    showPlace(*personPlace, place);
}

void frmLogin::showRefusedPerson(QLineEdit *date, BirthTime *time, PlaceFields *place, const RecordSet &row,
                                 const QString &reason)
{
    // Empty, as a box never filled: a zero text would be a time, or a
    // place, that a search could take.
    date->clear();
    time->time->clear();
    time->select(0); // the option of an empty time
    PlaceFields::setEmptied(date, true);
    PlaceFields::setEmptied(time->time, true);
    place->ClearWhole();
    m_clearedReason.insert(place, reason);
    holdHint(reason);
    if (!row.hasCurrent())
        return;
    // A place value refused is remembered by its box, which names it when
    // left, at Generate and at Save until the user types in its stead.
    const QString owner = cell(row.field(QStringLiteral("Name")));
    const QVariant latDeg = row.field(QStringLiteral("LatDeg")), latMin = row.field(QStringLiteral("LatMT"));
    const QVariant longDeg = row.field(QStringLiteral("LongDeg")), longMin = row.field(QStringLiteral("LongMT"));
    const QVariant gmt = row.field(QStringLiteral("GMTDIFF"));
    if (!Place::parseLatitude(latDeg, latMin))
        place->lati->showStored(latDeg, latMin, owner);
    if (!Place::parseLongitude(longDeg, longMin))
        place->longi->showStored(longDeg, longMin, owner);
    // A difference past the real zones is refused as the record refused it.
    if (!Place::parseGmt(gmt))
        place->gmt->showRefused(gmt, owner);
}

bool frmLogin::partyFilled(const PlaceFields *place) const
{
    QLineEdit *date = nullptr;
    BirthTime *time = nullptr;
    if (place == personPlace) {
        if (!optMale->isChecked() && !optFemale->isChecked())
            return false;
        date = txtBDate;
        time = personTime;
    } else if (place == boyPlace) {
        date = txtBoyDate;
        time = boyTime;
    } else if (place == galPlace) {
        date = txtGalDate;
        time = galTime;
    } else {
        return false;
    }
    const QDate d = QDate::fromString(PlaceFields::shown(date), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() && DateChecks::BirthYear(d.year()) && !BirthTime::isInvalid(PlaceFields::shown(time->time))
           && place->value().has_value();
}

void frmLogin::dropFilledReasons()
{
    QStringList dropped;
    for (auto it = m_clearedReason.begin(); it != m_clearedReason.end();) {
        if (partyFilled(it.key())) {
            dropped << it.value();
            it = m_clearedReason.erase(it);
        } else {
            ++it;
        }
    }
    const QString shown = lblHints->text();
    if (std::none_of(dropped.cbegin(), dropped.cend(), [&](const QString &r) { return shown.contains(r); }))
        return;
    // The line spoke of boxes now filled: the reasons still open stay, held.
    m_hintLine->release();
    showHint(QString());
    holdClearedReasons();
}

void frmLogin::holdClearedReasons()
{
    QList<const PlaceFields *> shown;
    if (m_currentStep == 3)
        shown = {personPlace};
    else if (m_currentStep == 4)
        shown = {boyPlace, galPlace};
    QStringList reasons;
    for (const PlaceFields *p : shown)
        if (const QString r = m_clearedReason.value(p); !r.isEmpty())
            reasons << r;
    if (!reasons.isEmpty())
        holdHint(reasons.join(QLatin1Char('\n')));
}

QString frmLogin::refusedShortly(const QString &person, const StoredValueError &e, const QString &whose)
{
    const QString column = e.columns().value(0);
    // A stored text can be of any length: its start is enough to know it.
    constexpr int Shown = 40;
    QString stored = e.stored();
    if (stored.size() > Shown)
        stored = stored.left(Shown) + QStringLiteral("...");
    const QString who = person.size() > Shown ? person.left(Shown) + QStringLiteral("...") : person;
    // The difference from GMT is told by its text alone; name its column too.
    if (column == QLatin1String("GMTDIFF"))
        stored = QStringLiteral("GMTDIFF \"%1\"").arg(stored);
    return QStringLiteral("The %1 stored for %2 (%3) is not valid: %4 birth details were cleared.")
        .arg(QLatin1String(refusedField(column).what), who, stored, whose);
}

std::pair<QString, QString> frmLogin::storedRefusal(const QString &person, const StoredValueError &e)
{
    const QString column = e.columns().value(0);
    const QString stored = e.stored();
    const RefusedField field = refusedField(column);
    const QString title = QString::fromLatin1(field.title);
    if (column == QLatin1String("LatDeg"))
        return {AngleBox::refusalText(AngleBox::Kind::Latitude, stored, person), title};
    if (column == QLatin1String("LongDeg"))
        return {AngleBox::refusalText(AngleBox::Kind::Longitude, stored, person), title};
    if (column == QLatin1String("GMTDIFF"))
        return {GmtBox::refusalText(stored, person), title};
    return {QStringLiteral("The %1 stored for %2 (%3) is not valid.").arg(QLatin1String(field.what), person, stored),
            title};
}

// The place of a person's record into a party's boxes, whole.
void frmLogin::showPlace(PlaceFields &fields, const Place &place) { fields.setPlace(place); }

void frmLogin::LoadBoyDetails() { loadCouple(true); }

void frmLogin::LoadGirlDetails() { loadCouple(false); }

void frmLogin::loadCouple(bool boy)
{
    std::shared_ptr<clsPlanets> &chart = boy ? Globals::BoyPlanets : Globals::GirlPlanets;
    if (!chart)
        chart = std::make_shared<clsPlanets>();
    clsPerson &p = chart->clsPerson();
    const QString name = (boy ? cmbBoyName : cmbGalName)->currentText();
    QLineEdit *date = boy ? txtBoyDate : txtGalDate;
    BirthTime *time = boy ? boyTime : galTime;
    PlaceFields *place = boy ? boyPlace : galPlace;
    try {
        if (!p.FindPerson(name))
            return;
    } catch (const StoredValueError &e) {
        // Nothing of the person shown before stays under the new name, and
        // no default takes the place of what was refused: every box the
        // record fills is emptied, and the refusal names the person and the value.
        RecordSet row =
            RecordSet::select(Globals::RecosDB, QStringLiteral("Person"), QStringLiteral("Name = ?"), {name});
        row.moveFirst();
        showRefusedPerson(date, time, place, row,
                          refusedShortly(name, e, boy ? QStringLiteral("the boy's") : QStringLiteral("the girl's")));
        const auto [text, title] = storedRefusal(name, e);
        Messages::show(text + (boy ? QStringLiteral("\n\nThe boy's birth details were cleared.")
                                   : QStringLiteral("\n\nThe girl's birth details were cleared.")),
                       title, Messages::Buttons::Ok, Messages::Icon::Warning);
        return;
    }
    m_clearedReason.remove(place);
    PlaceFields::setEmptied(date, false);
    PlaceFields::setEmptied(time->time, false);
    date->setText(p.Day() + QLatin1Char('/') + p.Month() + QLatin1Char('/') + p.Year());
    showTime(time, p);
    showPlace(*place, p.place());
}

void frmLogin::showTime(BirthTime *time, const clsPerson &person)
{
    // The record holds one moment of the day (an hour of 24 is 00 of the
    // next date) and a half that agrees with it, or none: a row without its
    // half of the day takes the hour's. No click runs, so no hour moves.
    const QString ampm = person.AMPM();
    const int half = ampm == QLatin1String("1") || ampm == QLatin1String("2") ? ampm.toInt() - 1
                     : person.Hour().toInt() < 12                             ? 0
                                                                              : 1;
    time->show(person.GetBirthTime(), half);
}

namespace {

// The eighteen columns of a person row, as the single person's boxes hold
// them: the place whole where the boxes make one, else their texts as they
// stand, so nothing typed is lost.
QVariantList personValues(const frmLogin &w)
{
    const QString date = PlaceFields::shown(w.txtBDate);
    const QString time = PlaceFields::shown(w.personTime->time);
    const std::optional<Place> place = w.personPlace->value();
    const QString lat = place ? Place::angleText(place->latDeg, place->latMin) : PlaceFields::shown(w.personPlace->lati);
    const QString lon = place ? Place::angleText(place->longDeg, place->longMin)
                              : PlaceFields::shown(w.personPlace->longi);
    const QString ns = place ? QString(place->ns) : w.personPlace->ns->text();
    const QString ew = place ? QString(place->ew) : w.personPlace->ew->text();
    const QString gmt = place ? Place::gmtText(place->gmtMinutes) : PlaceFields::shown(w.personPlace->gmt);
    return {w.cmbPerson->currentText(),
            w.optMale->isChecked() ? 1 : 2,
            date.left(2),
            date.mid(3, 2),
            date.right(4),
            time.left(2),
            time.mid(3, 2),
            QStringLiteral("00"),
            w.personTime->am->isChecked() ? 1 : 2,
            w.personPlace->country->currentText(),
            lat.left(3),
            lat.right(2),
            ns,
            lon.left(3),
            lon.right(2),
            ew,
            w.personPlace->city->currentText(),
            gmt};
}

} // namespace

const QStringList &frmLogin::PersonColumns() { return PersonExchange::Columns(); }

QVariantList frmLogin::PersonFromFields() const { return personValues(*this); }

std::optional<QVariantList> frmLogin::CheckedPerson(PersonUse use)
{
    const bool save = use == PersonUse::Save;
    const QString title = save ? QStringLiteral("Person Not Saved") : QStringLiteral("Person Not Exported");
    // A box still being typed in (a toolbar button takes no focus) is left
    // first, so what is saved is what the user typed, checked.
    if (!FieldGuard::commitFocus(this))
        return std::nullopt;
    // A stored value the boxes refused is named, not the blank box it left.
    const PlaceFields::Reading refused = personPlace->storedRefusal();
    if (refused.box) {
        Messages::show(refused.why, title, Messages::Buttons::Ok, Messages::Icon::Warning);
        refused.box->setFocus();
        return std::nullopt;
    }
    // A place without a name is given by its coordinates; with neither, no
    // place is given, and a person stored so would be refused at the search.
    if (personPlace->city->currentText().trimmed().isEmpty()) {
        const PlaceFields::Reading r = personPlace->read();
        if (!r.place) {
            Messages::show(r.why, title, Messages::Buttons::Ok, Messages::Icon::Warning);
            if (r.box)
                r.box->setFocus();
            return std::nullopt;
        }
    }
    // A person shown refused has neither sex chosen: none is made up.
    if (!optMale->isChecked() && !optFemale->isChecked()) {
        Messages::show(QStringLiteral("Please choose Male or Female for %1.").arg(cmbPerson->currentText()), title,
                       Messages::Buttons::Ok, Messages::Icon::Warning);
        optMale->setFocus();
        return std::nullopt;
    }
    QVariantList values = PersonFromFields();
    if (const auto problem = PersonChecks::CheckRow(values)) {
        Messages::show(save ? PersonChecks::SaveMessage(values, *problem) : PersonChecks::ExportMessage(values, *problem),
                       title, Messages::Buttons::Ok, Messages::Icon::Warning);
        return std::nullopt;
    }
    PersonChecks::StoredForm(values);
    return values;
}

namespace {

// The stored row of the name in the box: the name as stored, blanks at its
// ends included (a person chosen from a list), else the name as it is saved.
RecordSet rowNamed(const QString &text)
{
    for (const QString &name : {text, text.trimmed()}) {
        RecordSet rs = RecordSet::select(Globals::RecosDB, QStringLiteral("Person"), QStringLiteral("Name = ?"), {name});
        if (rs.recordCount() > 0 || name == text.trimmed())
            return rs;
    }
    Q_UNREACHABLE();
}

// False, telling the user, where the records could not be read at start:
// a change asked then is not made, and says so.
bool recordsOpen(const QString &title)
{
    if (Globals::RecosDB)
        return true;
    Messages::show(QStringLiteral("The persons and places could not be read when the program started, so nothing "
                                  "was saved or deleted. Please close the program and start it again once they can "
                                  "be read."),
                   title, Messages::Buttons::Ok, Messages::Icon::Warning);
    return false;
}

} // namespace

void frmLogin::SavePerson()
{
    if (!recordsOpen(QStringLiteral("Person Not Saved")))
        return;
    // The same checks as an imported row: nothing stored here is refused there.
    const std::optional<QVariantList> values = CheckedPerson();
    if (!values)
        return;
    RecordSet rs = rowNamed(cmbPerson->currentText());
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        rs.edit();
    } else {
        rs.addNew();
    }
    for (int i = 0; i < PersonColumns().size(); ++i)
        rs.setField(PersonColumns()[i], (*values)[i]);
    rs.update();
    FillPersonLists();
    // The name as saved, written back, runs its look-up again.
    const QString name = values->value(0).toString();
    if (cmbPerson->currentText() != name)
        cmbPerson->setEditText(name);
    else
        personChange();
    PostHints(17);
}

void frmLogin::DeletePerson()
{
    if (!recordsOpen(QStringLiteral("Person Not Deleted")))
        return;
    RecordSet rs = rowNamed(cmbPerson->currentText());
    if (rs.recordCount() == 0) {
        Messages::show(QStringLiteral("No person named \"%1\" is stored, so no one was deleted.")
                           .arg(cmbPerson->currentText().trimmed()),
                       QStringLiteral("Person Not Deleted"), Messages::Buttons::Ok, Messages::Icon::Information);
        return;
    }
    rs.moveFirst();
    rs.deleteRow();
    FillPersonLists();
    if (cmbPerson->count() > 0) {
        cmbPerson->setCurrentIndex(0);
        personClick();
    } else {
        txtBDate->setText(QString());
        personTime->time->setText(QString());
        // Emptied without their look-ups, which would match every row and
        // put the first country's GMT over the zero text.
        const QSignalBlocker country(personPlace->country), city(personPlace->city);
        personPlace->country->setEditText(QString());
        personPlace->city->setEditText(QString());
    }
    PostHints(18);
}

void frmLogin::SaveCity()
{
    if (!recordsOpen(QStringLiteral("City Not Saved")))
        return;
    if (!FieldGuard::commitFocus(this))
        return;
    // The checks of the boxes themselves: a city stored here fills the
    // boxes of every party, and a search takes only a place they pass.
    const auto lat = Place::parseAngleText(PlaceFields::shown(personPlace->lati));
    const auto lon = Place::parseAngleText(PlaceFields::shown(personPlace->longi));
    const auto gmt = Place::parseGmtText(PlaceFields::shown(personPlace->gmt));
    const auto refuse = [](QWidget *box, const QString &why, const QString &title) {
        Messages::show(why, title, Messages::Buttons::Ok, Messages::Icon::Warning);
        box->setFocus();
    };
    // A stored value a box refused is named, not the blank box it left.
    if (const PlaceFields::Reading refused = personPlace->storedRefusal(); refused.box)
        return refuse(refused.box, refused.why, refused.title);
    if (!lat || !Place::validLatitude(lat->degrees, lat->minutes))
        return refuse(personPlace->lati, LoadResString(7), QStringLiteral("Invalid Latitude"));
    if (!lon || !Place::validLongitude(lon->degrees, lon->minutes))
        return refuse(personPlace->longi, LoadResString(8), QStringLiteral("Invalid Longitude"));
    if (!gmt)
        return refuse(personPlace->gmt, LoadResString(9), QStringLiteral("Invalid GMT"));
    if (!Place::validNorthSouth(personPlace->ns->text()) || !Place::validEastWest(personPlace->ew->text())) {
        Messages::show(QStringLiteral("Please type N or S, and E or W, beside the latitude and longitude."),
                       QStringLiteral("Velantor"), Messages::Buttons::Ok, Messages::Icon::Warning);
        return;
    }
    const QString cityName = personPlace->city->currentText();
    RecordSet rs = RecordSet::select(Globals::RecosDB, QStringLiteral("City"), QStringLiteral("City = ?"), {cityName});
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        rs.edit();
    } else {
        rs.addNew();
    }
    // Degrees and minutes packed as the city rows keep them: 028:34 is 2834.
    rs.setField(QStringLiteral("City"), cityName);
    rs.setField(QStringLiteral("Lat"), lat->degrees * 100 + lat->minutes);
    rs.setField(QStringLiteral("Longy"), lon->degrees * 100 + lon->minutes);
    rs.setField(QStringLiteral("NOSO"), personPlace->ns->text().trimmed().toUpper());
    rs.setField(QStringLiteral("EaWe"), personPlace->ew->text().trimmed().toUpper());
    rs.setField(QStringLiteral("Country"), personPlace->country->currentText());
    rs.setField(QStringLiteral("GMTDIFF"), Place::gmtText(*gmt));
    rs.update();
}

void frmLogin::tbToolsButtonClick(const QString &key)
{
    m_hintLine->release(); // the user acted: the command's own hint follows
    if (key == QLatin1String("Save"))
        SavePerson();
    else if (key == QLatin1String("Delete"))
        DeletePerson();
    else if (key == QLatin1String("SaveFile"))
        ExportPerson();
    else if (key == QLatin1String("GetFile"))
        MergeDB(false);
    else if (key == QLatin1String("SaveDB"))
        ExportDatabase();
    else if (key == QLatin1String("GetDB"))
        MergeDB(true);
}
