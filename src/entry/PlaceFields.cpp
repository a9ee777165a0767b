#include "entry/PlaceFields.h"

#include "records/Place.h"

#include "controls/GmtBox.h"
#include "controls/LengthLimit.h"
#include "entry/FieldGuard.h"
#include "platform/Database.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "records/Globals.h"
#include "records/PersonChecks.h"
#include "records/StringTable.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QSqlRecord>

#include <algorithm>
#include <utility>
#include <vector>
#include <cmath>

namespace {

const QString kTitle = QStringLiteral("Velantor");

QLineEdit *letterBox(QWidget *parent, const QString &text)
{
    auto *box = new QLineEdit(text, parent);
    box->setMaxLength(1);
    box->setFixedWidth(26);
    return box;
}

QComboBox *lookupBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // The look-ups complete the text themselves, on Enter only.
    box->setCompleter(nullptr);
    // A long place name must not push the labels out of their column.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(10);
    return box;
}

AngleBox *angleBox(QWidget *parent, AngleBox::Kind kind)
{
    auto *box = new AngleBox(kind, parent);
    box->setFixedWidth(70);
    return box;
}

bool isEnter(const QKeyEvent *e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

void sortWithoutCase(QStringList &names)
{
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

bool isOneOf(const QString &text, const char *a, const char *b)
{
    const QString t = text.toUpper();
    return t == QLatin1String(a) || t == QLatin1String(b);
}

// A key that types a character (the backspace too) other than the two
// letters, in either case. Moving keys (Tab, arrows, Delete) type nothing.
bool typesOtherThan(const QKeyEvent *e, const char *a, const char *b)
{
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || e->text().isEmpty())
        return false;
    return !isOneOf(e->text(), a, b);
}

} // namespace

QLabel *BuddyLabel(const QString &text, QWidget *buddy)
{
    // The label's access key moves the focus to its field.
    auto *label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

void LimitTextLength(QComboBox *box, const QString &what)
{
    auto *limit = new LengthLimit(PersonChecks::MaxTextLength, box->lineEdit());
    box->lineEdit()->setValidator(limit);
    // Told after the edit is over, and only of the user's own edit.
    QObject::connect(limit, &LengthLimit::refused, box, [box, what] {
        if (!box->hasFocus())
            return;
        QLocale grouped = QLocale::c(); // "1,000"
        grouped.setNumberOptions(QLocale::DefaultNumberOptions);
        Messages::show(QStringLiteral("%1 can be at most %2 characters long, the longest a person's file takes "
                                      "back: what was typed or pasted was not taken.")
                           .arg(what, grouped.toString(PersonChecks::MaxTextLength)),
                       kTitle, Messages::Buttons::Ok, Messages::Icon::Warning);
    }, Qt::QueuedConnection);
}

// ------------------------------------------------------------------ look-ups

QString Lookup::prefixWhere(const QString &column)
{
    return Database::quoteId(column) + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

QString Lookup::prefixValue(const QString &text) { return Database::escapeLike(text) + QLatin1Char('%'); }

QVariantMap Lookup::first(const QString &table, const QString &where, const QVariantList &values)
{
    const QList<QVariantMap> found = rows(table, where, values, 1);
    return found.isEmpty() ? QVariantMap() : found.first();
}

QList<QVariantMap> Lookup::rows(const QString &table, const QString &where, const QVariantList &values, int limit)
{
    QList<QVariantMap> out;
    if (!Globals::RecosDB)
        return out;
    // In stored order: by rowid, or by the key of a table WITHOUT ROWID.
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3 LIMIT %4")
                            .arg(Database::quoteId(table), where, Globals::RecosDB->storedOrder(table))
                            .arg(limit);
    RowReader q(*Globals::RecosDB, sql, values);
    while (q.next()) {
        QVariantMap row;
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            row.insert(rec.fieldName(i), q.value(i));
        out << row;
    }
    return out;
}

// ------------------------------------------------------------------- fields

PlaceFields::PlaceFields(QWidget *parent, Party party) : QObject(parent), m_party(party)
{
    country = lookupBox(parent);
    city = lookupBox(parent);
    // A country or city saved with a person is one the import takes again.
    LimitTextLength(country, QStringLiteral("A country's name"));
    LimitTextLength(city, QStringLiteral("A place's name"));
    lati = angleBox(parent, AngleBox::Kind::Latitude);
    longi = angleBox(parent, AngleBox::Kind::Longitude);
    gmt = new GmtBox(parent);
    gmt->setFixedWidth(70);
    ns = letterBox(parent, QStringLiteral("N"));
    ew = letterBox(parent, QStringLiteral("E"));

    // Typed or set from code, a text runs its look-up; a choice from the list its click.
    const bool countryChanges = party == Party::Muhurtha || party == Party::Person;
    if (countryChanges)
        OnTextChange(country, [this] { countryChange(); });
    connect(country, &QComboBox::activated, this, [this] {
        userChose();
        Guarded([this] { countryClick(); });
    });
    OnTextChange(city, [this] { cityChange(); });
    connect(city, &QComboBox::activated, this, [this] {
        userChose();
        Guarded([this] { cityClick(); });
    });
    // Only the user's typing marks the place as not yet looked up; a
    // country typed over a place's own leaves its name to be looked up there.
    connect(city->lineEdit(), &QLineEdit::textEdited, this, [this] { m_typed = true; });
    connect(country->lineEdit(), &QLineEdit::textEdited, this, [this] { m_countryEdited = true; });
    // Coordinates typed for a name make it a place of the user's own.
    for (QLineEdit *box : {lati, longi})
        connect(box, &QLineEdit::textEdited, this, [this] {
            m_ownCoordinates = true;
            m_noPlace.clear();
        });

    WatchKeys(country, [this](QKeyEvent *e) {
        if (m_party == Party::Person && isEnter(e)) {
            countryEnter();
            return true;
        }
        return false;
    });
    WatchKeys(city, [this](QKeyEvent *e) {
        if (m_party == Party::Boy && e->text() == QLatin1String("'"))
            return true;
        if (isEnter(e)) {
            cityEnter();
            return true;
        }
        return false;
    });
    watchFields();
}

void PlaceFields::watchFields()
{
    auto numbered = [this](int n) {
        return [this, n] {
            if (numberedHint)
                numberedHint(n);
        };
    };
    auto text = [this](const char *t) { return [this, t] { postHint(QString::fromLatin1(t)); }; };
    // A country typed and left is taken as one chosen (a choice from the
    // list, or a name the list holds, has been taken already).
    const std::function<void()> countryLeft = [this] {
        if (m_countryEdited)
            countryChosen();
    };
    switch (m_party) {
    case Party::Muhurtha:
        FieldGuard::watch(country, {text("Select the country for the Muhurta."), {}, countryLeft, false});
        FieldGuard::watch(city, {text("Select city for the Muhurta."), {}, [this] { ResolveTypedPlace(); }, false});
        FieldGuard::watch(gmt, {numbered(11), [this] { return gmtRefused(); }, {}, true});
        FieldGuard::watch(lati, {numbered(13), [this] { return angleRefused(lati); }, {}, true});
        FieldGuard::watch(longi, {numbered(14), [this] { return angleRefused(longi); }, {}, true});
        FieldGuard::watch(ns, {{},
                               [this] {
                                   if (isOneOf(ns->text(), "N", "S"))
                                       return false;
                                   Messages::show(QStringLiteral(
                                                      "You can only type 'N' - North, or 'S' - South in this box."),
                                                  kTitle);
                                   return true;
                               },
                               [this] { ns->setText(ns->text().toUpper()); }, true});
        FieldGuard::watch(ew, {{},
                               [this] {
                                   if (isOneOf(ew->text(), "E", "W"))
                                       return false;
                                   Messages::show(
                                       QStringLiteral("You can only type 'E' - East, or 'W' - West in this box."),
                                       kTitle);
                                   return true;
                               },
                               [this] { ew->setText(ew->text().toUpper()); }, true});
        break;
    case Party::Person:
        FieldGuard::watch(country, {numbered(10), {}, countryLeft, false});
        FieldGuard::watch(city, {numbered(12), {}, [this] { ResolveTypedPlace(); }, false});
        FieldGuard::watch(gmt, {numbered(11), [this] { return gmtRefused(); }, {}, true});
        FieldGuard::watch(lati, {numbered(13), [this] { return angleRefused(lati); }, {}, true});
        FieldGuard::watch(longi, {numbered(14), [this] { return angleRefused(longi, 179); }, {}, true});
        // The person's hemisphere boxes take only their two letters, and
        // the N/S message lets the focus go.
        FieldGuard::watch(ns, {{},
                               [this] {
                                   if (!isOneOf(ns->text(), "N", "S") && !leftEmpty(ns))
                                       Messages::show(QStringLiteral(
                                                          "You can only type 'N' - North, or 'S' - South in this box."),
                                                      kTitle);
                                   return false;
                               },
                               [this] { ns->setText(ns->text().toUpper()); }, true});
        FieldGuard::watch(ew, {{}, {}, [this] { ew->setText(ew->text().toUpper()); }, true});
        WatchKeys(ns, [](QKeyEvent *e) { return typesOtherThan(e, "N", "S"); });
        WatchKeys(ew, [](QKeyEvent *e) { return typesOtherThan(e, "E", "W"); });
        break;
    case Party::Boy:
    case Party::Girl: {
        const bool boy = m_party == Party::Boy;
        FieldGuard::watch(country,
                          {text(boy ? "Boy's country of birth." : "Girl's country of birth."), {}, countryLeft, true});
        FieldGuard::watch(city, {text(boy ? "Boy's place of birth." : "Girl's place of birth."), {},
                                 [this] { ResolveTypedPlace(); }, true});
        // No place on earth lies beyond 90 degrees of latitude or 180 of longitude.
        FieldGuard::watch(lati, {{}, [this] { return angleRefused(lati); }, {}, true});
        FieldGuard::watch(longi, {{}, [this] { return angleRefused(longi); }, {}, true});
        for (QLineEdit *box : {static_cast<QLineEdit *>(gmt), ns, ew})
            FieldGuard::watch(box, {{}, {}, {}, true});
        break;
    }
    }
}

int PlaceFields::addTo(QGridLayout *grid, int row)
{
    auto *parent = grid->parentWidget();
    const bool couple = m_party == Party::Boy || m_party == Party::Girl;
    auto addCity = [&] {
        grid->addWidget(BuddyLabel(couple ? QStringLiteral("P&lace:") : QStringLiteral("&Place:"), city), row, 0);
        grid->addWidget(city, row, 1, 1, 3);
    };
    auto addCountry = [&] {
        grid->addWidget(BuddyLabel(m_party == Party::Muhurtha ? QStringLiteral("Co&untry:")
                                                              : QStringLiteral("&Country:"),
                                   country),
                        row, 0);
        grid->addWidget(country, row, 1, 1, 3);
    };
    // The muhurtha asks for the country first, the persons for the place.
    if (m_party == Party::Muhurtha) {
        addCountry();
        ++row;
        addCity();
    } else {
        addCity();
        ++row;
        addCountry();
    }
    QString latLabel = QStringLiteral("Latitude"), longLabel = QStringLiteral("Longitude");
    if (m_party == Party::Person) {
        latLabel = QStringLiteral("L&atitude");
        longLabel = QStringLiteral("L&ongitude");
    } else if (couple) {
        latLabel = QStringLiteral("Lattitude");
    }
    grid->addWidget(BuddyLabel(latLabel, lati), ++row, 0);
    grid->addWidget(lati, row, 1);
    grid->addWidget(ns, row, 2);
    grid->addWidget(BuddyLabel(longLabel, longi), ++row, 0);
    grid->addWidget(longi, row, 1);
    grid->addWidget(ew, row, 2);
    // The boy's and the girl's columns are narrow: their label is shortened.
    QLabel *gmtLabel = BuddyLabel(m_party == Party::Person ? QStringLiteral("&GMT Difference")
                                  : couple                 ? QStringLiteral("GMT Diff.")
                                                           : QStringLiteral("GMT Difference"),
                                  gmt);
    gmtLabel->setToolTip(QStringLiteral("GMT Difference"));
    grid->addWidget(gmtLabel, ++row, 0);
    grid->addWidget(gmt, row, 1);
    Q_UNUSED(parent);
    return row + 1;
}

void PlaceFields::postHint(const QString &text)
{
    if (hint)
        hint(text);
}

void PlaceFields::postReason(const QString &text)
{
    if (reason)
        reason(text);
    else
        postHint(text);
}

void PlaceFields::userChose()
{
    if (acted)
        acted();
}

// ------------------------------------------------------------------- lists

void PlaceFields::setCountryNames(const QStringList &names)
{
    QStringList list = names;
    if (m_party == Party::Muhurtha || m_party == Party::Person)
        sortWithoutCase(list);
    const QSignalBlocker block(country);
    const QString text = country->currentText();
    country->clear();
    country->addItems(list);
    country->setCurrentIndex(-1);
    country->setEditText(text);
}

void PlaceFields::FillCityList(const QString &countryName, bool selectFirst)
{
    // Each entry keeps its row: a name may stand for several places.
    std::vector<std::pair<QString, QVariant>> places;
    {
        const QSignalBlocker block(city);
        const QString text = city->currentText();
        city->clear();
        if (Globals::RecosDB) {
            // A row is kept by the table's own identity (its key where no row number names it).
            const QStringList key = Globals::RecosDB->rowKey(QStringLiteral("City"));
            const QString order = Globals::RecosDB->storedOrder(QStringLiteral("City"));
            RowReader q(*Globals::RecosDB,
                        QStringLiteral("SELECT City%1 FROM City WHERE Country = ? COLLATE NOCASE%2")
                            .arg(key.isEmpty() ? QString() : QStringLiteral(", ") + key.join(QStringLiteral(", ")),
                                 order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order),
                        {countryName});
            while (q.next()) {
                QVariantList keyValues;
                for (int i = 0; i < key.size(); ++i)
                    keyValues << q.value(i + 1);
                places.emplace_back(q.value(0).toString(), key.isEmpty() ? QVariant() : QVariant(keyValues));
            }
        }
        if (m_party == Party::Muhurtha || m_party == Party::Person)
            std::stable_sort(places.begin(), places.end(), [](const auto &a, const auto &b) {
                return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
            });
        for (const auto &[name, rowKey] : places)
            city->addItem(name, rowKey);
        city->setCurrentIndex(-1);
        city->setEditText(text);
    }
    if (places.empty() && selectFirst && !city->currentText().trimmed().isEmpty()) {
        // A country without places was chosen: the place still shown is not
        // one of its, beside the country's difference from GMT; its name is
        // looked up again before it is taken.
        m_countryEdited = true;
        return;
    }
    if (places.empty() || !selectFirst)
        return;
    // Selecting the first place runs its click, which fills the place fields.
    city->setCurrentIndex(0);
    cityClick();
}

// ----------------------------------------------------------------- handlers

void PlaceFields::setCountryText(const QString &text)
{
    if (country->currentText() != text)
        country->setEditText(text); // the text's change runs the look-up
    else if (m_party == Party::Muhurtha || m_party == Party::Person)
        countryChange();
}

void PlaceFields::setCityText(const QString &text)
{
    m_typed = false;
    m_ownCoordinates = false;
    m_noPlace.clear();
    if (city->currentText() != text)
        city->setEditText(text);
    else
        cityChange();
}

void PlaceFields::setGmt(const QVariantMap &row, const QString &column, const QString &fallback, const QString &owner)
{
    const QVariant v = row.value(column);
    if (v.isNull() || v.toString().trimmed().isEmpty()) {
        gmt->setText(fallback);
        return;
    }
    // Read once as every record reads it; a value in no known form leaves
    // the box blank for its check to refuse, never another zone.
    gmt->showStored(v, owner);
    if (!gmt->refusedStored().isEmpty())
        postReason(gmt->refusal());
}

bool PlaceFields::countryGmtAllowed() const
{
    if (m_ownCoordinates)
        return true;
    return city->currentText().trimmed().isEmpty() && shown(lati) == QLatin1String("000:00")
           && shown(longi) == QLatin1String("000:00");
}

void PlaceFields::countryGmt(const QVariantMap &row, const QString &fallback)
{
    // Never one place's coordinates beside another's difference: a place
    // shown keeps its own until it is looked up in the new country.
    if (countryGmtAllowed())
        setGmt(row, QStringLiteral("GMTDIF"), fallback, row.value(QStringLiteral("Name")).toString());
}

QString PlaceFields::gmtRefusal() const
{
    // A stored value the box refused is named: the user typed nothing.
    const QString stored = gmt->refusal();
    return stored.isEmpty() ? LoadResString(9) : stored;
}

QString PlaceFields::angleRefusal(const AngleBox *box) const
{
    // A stored value the box refused is named: the user typed nothing.
    return box->refusal(LoadResString(box == lati ? 7 : 8));
}

bool PlaceFields::angleRefused(const AngleBox *box, int maxDegrees) const
{
    if (box->refusedStored().isEmpty() && leftEmpty(box))
        return false;
    const bool latitude = box == lati;
    if (latitude ? validLatitude(shown(box)) : validLongitude(shown(box), maxDegrees))
        return false;
    Messages::show(angleRefusal(box), latitude ? QStringLiteral("Invalid Latitude") : QStringLiteral("Invalid Longitude"),
                   Messages::Buttons::Ok, Messages::Icon::Warning);
    return true;
}

void PlaceFields::showStoredCoordinate(AngleBox *box, const QVariant &packed, const QString &owner)
{
    // Read once as every record reads it; a value in no known form leaves
    // the box blank for its check to refuse, never another place.
    box->showStoredPacked(packed, owner);
    if (!box->refusedStored().isEmpty())
        postReason(box->refusalText(box->refusedStored()));
}

bool PlaceFields::gmtRefused() const
{
    if (validGmt(shown(gmt)) || (gmt->refusedStored().isEmpty() && leftEmpty(gmt)))
        return false;
    Messages::show(gmtRefusal(), QStringLiteral("Invalid GMT"), Messages::Buttons::Ok, Messages::Icon::Warning);
    return true;
}

void PlaceFields::countryChange()
{
    const QString text = country->currentText();
    const QVariantMap row = Lookup::first(QStringLiteral("Country"), Lookup::prefixWhere(QStringLiteral("Name")),
                                          {Lookup::prefixValue(text)});
    if (row.isEmpty()) {
        postHint(text + QStringLiteral(" is not in database, you'll have to provide GMT Difference manually."));
        countryGmt({}, QStringLiteral("+00.00"));
        return;
    }
    postHint(QStringLiteral("If the country is ") + row.value(QStringLiteral("Name")).toString()
             + QStringLiteral(", Press 'Enter' to update automatically."));
    countryGmt(row, QStringLiteral("+00.00"));
}

void PlaceFields::countryClick()
{
    if (m_party == Party::Boy || m_party == Party::Girl) {
        countryChange();
    } else {
        const QVariantMap row = Lookup::first(QStringLiteral("Country"), QStringLiteral("Name = ? COLLATE NOCASE"),
                                              {country->currentText()});
        if (!row.isEmpty())
            countryGmt(row, QStringLiteral("-00.00"));
    }
    countryChosen();
}

void PlaceFields::countryEnter()
{
    const QVariantMap row = Lookup::first(QStringLiteral("Country"), Lookup::prefixWhere(QStringLiteral("Name")),
                                          {Lookup::prefixValue(country->currentText())});
    if (!row.isEmpty()) {
        setCountryText(row.value(QStringLiteral("Name")).toString());
        countryGmt(row, QStringLiteral("+00.00"));
    }
    countryChosen();
}

void PlaceFields::countryChosen()
{
    m_countryEdited = false;
    const QString name = country->currentText();
    // No place shown: the country's first place, as at the start. A place
    // given by its coordinates stays; the country goes with it.
    if (city->currentText().trimmed().isEmpty() && !m_ownCoordinates) {
        FillCityList(name);
        return;
    }
    // The place shown is looked up there, never swapped for another of its places.
    FillCityList(name, false);
    m_countryEdited = true;
    ResolveTypedPlace();
}

bool PlaceFields::cityLimitedToCountry(QString &where, QVariantList &values) const
{
    where = Lookup::prefixWhere(QStringLiteral("City")) + QStringLiteral(" AND Country = ? COLLATE NOCASE");
    values = {Lookup::prefixValue(city->currentText()), country->currentText()};
    return true;
}

void PlaceFields::cityChange()
{
    QString where;
    QVariantList values;
    cityLimitedToCountry(where, values);
    const QString text = city->currentText();
    const QList<QVariantMap> found = Lookup::rows(QStringLiteral("City"), where, values, 2);
    if (found.isEmpty()) {
        postHint(notInCountryHint(text));
        return;
    }
    const QString first = found.first().value(QStringLiteral("City")).toString();
    // Enter takes only the one place a text names: a beginning shared by
    // several places is not promised to it.
    const bool several = found.size() > 1 && first.compare(text, Qt::CaseInsensitive) != 0
                         && Lookup::first(QStringLiteral("City"),
                                          QStringLiteral("City = ? COLLATE NOCASE AND Country = ? COLLATE NOCASE"),
                                          {text, country->currentText()})
                                .isEmpty();
    if (several)
        postHint(QStringLiteral("More than one place of ") + storedCountry() + QStringLiteral(" begins with ") + text
                 + QStringLiteral(": choose one from the list, or type more of its name."));
    else
        postHint(QStringLiteral("If the City is ") + first + QStringLiteral(", Press 'Enter' to update automatically."));
}

void PlaceFields::takeRow(const QVariantMap &row)
{
    const QString name = row.value(QStringLiteral("City")).toString();
    const QString countryName = row.value(QStringLiteral("Country")).toString();
    const QString owner = countryName.isEmpty() ? name : name + QStringLiteral(", ") + countryName;
    setCityText(name);
    showStoredCoordinate(lati, row.value(QStringLiteral("Lat")), owner);
    showStoredCoordinate(longi, row.value(QStringLiteral("Longy")), owner);
    ns->setText(row.value(QStringLiteral("NOSO")).toString());
    ew->setText(row.value(QStringLiteral("EaWe")).toString());
    // The country box's own look-up runs on the new text (its hint); the
    // place's own difference goes in last.
    setCountryText(countryName);
    QString fallback;
    const QVariantMap home = Lookup::first(QStringLiteral("Country"), QStringLiteral("Name = ? COLLATE NOCASE"),
                                           {countryName});
    const QVariant countryGmtText = home.value(QStringLiteral("GMTDIF"));
    if (Place::readGmt(countryGmtText))
        fallback = Place::gmtText(*Place::readGmt(countryGmtText));
    setGmt(row, QStringLiteral("GMTDIFF"), fallback, owner);
    m_typed = false;
    m_countryEdited = false;
    m_ownCoordinates = false;
    m_noPlace.clear();
    notEmptied();
    m_takenName = name;
    m_takenCountry = countryName;
}

void PlaceFields::cityClick()
{
    m_typed = false;
    m_ownCoordinates = false;
    const QString text = city->currentText();
    // The entry chosen is its own row; a text without one is looked up by its beginning.
    const int index = city->currentIndex();
    const QVariant rowKey = index >= 0 && city->itemText(index) == text ? city->itemData(index) : QVariant();
    const QVariantMap row = rowKey.isValid()
                                ? Lookup::first(QStringLiteral("City"),
                                                Globals::RecosDB->rowIdentity(QStringLiteral("City")).keyWhere(),
                                                rowKey.toList())
                                : Lookup::first(QStringLiteral("City"), Lookup::prefixWhere(QStringLiteral("City")),
                                                {Lookup::prefixValue(text)});
    if (row.isEmpty()) {
        postReason(text + QStringLiteral(" is not in database, you'll have to provide Longitude & Latitude manually."));
        clearPlace();
        m_noPlace = text + QStringLiteral(" is not in the database");
        return;
    }
    takeRow(row);
}

void PlaceFields::cityEnter()
{
    // The one look-up of leaving the box: a place taken whole, offered
    // where it is stored, or told; a name that is no place is asked again
    // at each Enter.
    m_typed = true;
    ResolveTypedPlace();
}

void PlaceFields::clearPlace()
{
    // A place is one value: no part of the last one stays beside a name
    // that names none, its difference from GMT included.
    m_ownCoordinates = false;
    m_takenName.clear();
    m_takenCountry.clear();
    lati->setText(QStringLiteral("000:00"));
    longi->setText(QStringLiteral("000:00"));
    ns->setText(QStringLiteral("N"));
    ew->setText(QStringLiteral("E"));
    gmt->setText(QStringLiteral("+00.00"));
}

void PlaceFields::ClearWhole()
{
    {
        // Emptied without their look-ups, which would take the first country
        // an empty text matches and put its difference from GMT in.
        const QSignalBlocker blockCountry(country), blockCity(city);
        city->clear();
        city->setEditText(QString());
        country->setCurrentIndex(-1);
        country->setEditText(QString());
    }
    for (QLineEdit *box : {static_cast<QLineEdit *>(lati), static_cast<QLineEdit *>(longi),
                           static_cast<QLineEdit *>(gmt), ns, ew}) {
        box->clear();
        setEmptied(box, true);
    }
    m_typed = false;
    m_countryEdited = false;
    m_ownCoordinates = false;
    m_takenName.clear();
    m_takenCountry.clear();
    m_noPlace.clear();
    m_keptEmpty = true;
}

void PlaceFields::notEmptied()
{
    m_keptEmpty = false;
    for (QLineEdit *box : {static_cast<QLineEdit *>(lati), static_cast<QLineEdit *>(longi),
                           static_cast<QLineEdit *>(gmt), ns, ew})
        setEmptied(box, false);
}

void PlaceFields::ClearPlace()
{
    m_typed = false;
    notEmptied();
    clearPlace();
    const QString name = city->currentText();
    m_noPlace = name.trimmed().isEmpty()
                    ? QString()
                    : QStringLiteral("the Latitude, Longitude and GMT Difference of ") + name
                          + QStringLiteral(" were cleared");
}

QString PlaceFields::storedCountry() const
{
    const QVariantMap row = Lookup::first(QStringLiteral("Country"), QStringLiteral("Name = ? COLLATE NOCASE"),
                                          {country->currentText()});
    return row.value(QStringLiteral("Name")).toString();
}

bool PlaceFields::elsewhere(const QString &text, QString &where, QVariantList &values) const
{
    // The places of every other country: those of the name itself, else
    // those that begin with it.
    const QString other = QStringLiteral(" AND Country <> ? COLLATE NOCASE");
    const QString chosen = country->currentText();
    where = QStringLiteral("City = ? COLLATE NOCASE") + other;
    values = {text, chosen};
    if (!Lookup::first(QStringLiteral("City"), where, values).isEmpty())
        return true;
    where = Lookup::prefixWhere(QStringLiteral("City")) + other;
    values = {Lookup::prefixValue(text), chosen};
    return !Lookup::first(QStringLiteral("City"), where, values).isEmpty();
}

QList<QVariantMap> PlaceFields::storedElsewhere(const QString &text, int limit) const
{
    QString where;
    QVariantList values;
    if (text.isEmpty() || !elsewhere(text, where, values))
        return {};
    return Lookup::rows(QStringLiteral("City"), where, values, limit);
}

QStringList PlaceFields::countriesElsewhere(const QString &text) const
{
    QStringList names;
    QString where;
    QVariantList values;
    if (!Globals::RecosDB || !elsewhere(text, where, values))
        return names;
    RowReader q(*Globals::RecosDB, QStringLiteral("SELECT DISTINCT Country FROM City WHERE ") + where, values);
    while (q.next())
        names << q.value(0).toString();
    sortWithoutCase(names);
    return names;
}

QString PlaceFields::notAmongCountry(const QString &text) const
{
    const QString chosen = storedCountry();
    if (!chosen.isEmpty())
        return text + QStringLiteral(" is not among the places of ") + chosen;
    const QString typed = country->currentText();
    if (typed.trimmed().isEmpty())
        return QStringLiteral("no country is chosen for ") + text;
    return text + QStringLiteral(" is not among the places of ") + typed + QStringLiteral(", which is not a stored country");
}

QString PlaceFields::notStoredAnywhere(const QString &text) const
{
    if (storedCountry().isEmpty())
        return text + QStringLiteral(" is not in the database");
    return notAmongCountry(text) + QStringLiteral(", nor of any other country in the database");
}

QString PlaceFields::notInCountryHint(const QString &text) const
{
    const QString manually = QStringLiteral("you'll have to provide Longitude & Latitude manually.");
    if (text.isEmpty())
        return text + QStringLiteral(" is not in database, ") + manually;
    const QList<QVariantMap> other = storedElsewhere(text, 1);
    if (other.isEmpty())
        return storedCountry().isEmpty() ? text + QStringLiteral(" is not in database, ") + manually
                                         : notStoredAnywhere(text) + QStringLiteral("; ") + manually;
    const QVariantMap &row = other.first();
    return notAmongCountry(text) + QStringLiteral(". If the City is ") + row.value(QStringLiteral("City")).toString()
           + QStringLiteral(" in ") + row.value(QStringLiteral("Country")).toString()
           + QStringLiteral(", Press 'Enter' to update automatically.");
}

void PlaceFields::takeWhole(const QVariantMap &row)
{
    // The place and its country together; the list becomes that country's.
    const QString countryName = row.value(QStringLiteral("Country")).toString();
    FillCityList(countryName, false);
    takeRow(row);
}

namespace {

// "India", "Canada and Chile", "Canada, Chile and Peru"; a long list is cut.
QString countryList(const QStringList &names)
{
    constexpr int Shown = 8;
    QStringList shown = names.mid(0, Shown);
    if (names.size() > Shown)
        shown << QStringLiteral("%1 more").arg(names.size() - Shown);
    if (shown.size() == 1)
        return shown.first();
    const QString last = shown.takeLast();
    return shown.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

} // namespace

bool PlaceFields::offerElsewhere(const QString &text, const QList<QVariantMap> &other)
{
    const QString notAmong = boxName() + QStringLiteral(": ") + notAmongCountry(text);
    if (other.size() == 1) {
        const QVariantMap &row = other.first();
        const QString name = row.value(QStringLiteral("City")).toString();
        const QString where = row.value(QStringLiteral("Country")).toString();
        if (Messages::show(notAmong + QStringLiteral(", but ") + name + QStringLiteral(" is a place of ") + where
                               + QStringLiteral(".\n\nTake ") + name + QStringLiteral(", ") + where
                               + QStringLiteral(", with its Latitude, Longitude and GMT Difference?"),
                           QStringLiteral("Place in Another Country"), Messages::Buttons::YesNo,
                           Messages::Icon::Question)
            == Messages::Answer::Yes) {
            takeWhole(row);
            return true;
        }
    } else {
        const QStringList countries = countriesElsewhere(text);
        const bool exact = other.first().value(QStringLiteral("City")).toString().compare(text, Qt::CaseInsensitive) == 0;
        Messages::show(notAmong + QStringLiteral(". ")
                           + (exact ? QStringLiteral("Places of that name are stored in ")
                                    : QStringLiteral("Places beginning with it are stored in "))
                           + countryList(countries)
                           + QStringLiteral(": choose the country first, then the place from its list."),
                       QStringLiteral("Unknown Place"), Messages::Buttons::Ok, Messages::Icon::Warning);
    }
    clearPlace();
    m_noPlace = notAmongCountry(text);
    postReason(clearedBecause());
    return false;
}

bool PlaceFields::ResolveTypedPlace()
{
    if (!m_typed && !m_countryEdited)
        return true;
    // Only the country changed under the name: the user chose that country.
    const bool byCountry = !m_typed;
    m_typed = false;
    m_countryEdited = false;
    const QString text = city->currentText();
    if (byCountry && text.trimmed().isEmpty())
        return true;
    // The place taken whole is still shown, in its own country: it stays
    // (a name repeated within a country is never looked up again by name).
    if (!m_ownCoordinates && m_noPlace.isEmpty() && !m_takenName.isEmpty() && text == m_takenName
        && country->currentText().compare(m_takenCountry, Qt::CaseInsensitive) == 0)
        return true;
    // Every place box looks within its country first.
    auto matching = [&](const QString &where, const QVariant &value) {
        const QString w = where + QStringLiteral(" AND Country = ? COLLATE NOCASE");
        const QVariantList values{value, country->currentText()};
        return Lookup::rows(QStringLiteral("City"), w, values, 2);
    };
    QList<QVariantMap> found;
    if (!text.trimmed().isEmpty()) {
        found = matching(QStringLiteral("City = ? COLLATE NOCASE"), text);
        if (found.isEmpty())
            found = matching(Lookup::prefixWhere(QStringLiteral("City")), Lookup::prefixValue(text));
    }
    if (found.size() == 1) {
        takeRow(found.first());
        return true;
    }
    // A place not stored, or no name at all, whose coordinates the user has typed in.
    if (m_ownCoordinates)
        return true;
    // Not a place of the country chosen for it: cleared whole, the name
    // kept to say why; neither another of its places nor the old country.
    if (byCountry) {
        clearPlace();
        m_noPlace = found.isEmpty() ? notAmongCountry(text)
                                    : QStringLiteral("more than one place of ") + storedCountry()
                                          + QStringLiteral(" begins with ") + text;
        postReason(clearedBecause());
        return true;
    }
    // Not a place of the chosen country, but stored for another: offered
    // there rather than told it is not stored.
    if (found.isEmpty() && !text.trimmed().isEmpty()) {
        const QList<QVariantMap> other = storedElsewhere(text, 2);
        if (!other.isEmpty())
            return offerElsewhere(text, other);
    }
    clearPlace();
    if (text.trimmed().isEmpty())
        m_noPlace = Place::NoneGivenText();
    else if (found.isEmpty())
        m_noPlace = notStoredAnywhere(text);
    else
        m_noPlace = QStringLiteral("more than one place of ") + storedCountry() + QStringLiteral(" begins with ") + text;
    const Reading r = read();
    Messages::show(r.why, r.title, Messages::Buttons::Ok, Messages::Icon::Warning);
    postReason(clearedBecause());
    return false;
}

QString PlaceFields::clearedBecause() const
{
    return boxName() + QStringLiteral(": ") + m_noPlace
           + QStringLiteral(", so its Latitude, Longitude and GMT Difference were cleared.");
}

QString PlaceFields::boxName() const
{
    switch (m_party) {
    case Party::Muhurtha:
        return QStringLiteral("The muhurtha's place");
    case Party::Person:
        return QStringLiteral("The person's place of birth");
    case Party::Boy:
        return QStringLiteral("The boy's place of birth");
    case Party::Girl:
        break;
    }
    return QStringLiteral("The girl's place of birth");
}

PlaceFields::Reading PlaceFields::read() const
{
    Reading r;
    auto refused = [&r](QWidget *box, const QString &why, const QString &title) {
        r.box = box;
        r.why = why;
        r.title = title;
        return r;
    };
    auto noPlace = [&](const QString &reason) {
        return refused(city,
                       boxName() + QStringLiteral(": ") + reason
                           + QStringLiteral(". Please choose one from the list, or enter its Latitude, Longitude "
                                            "and GMT Difference."),
                       QStringLiteral("Unknown Place"));
    };
    const QString name = city->currentText();
    const bool unnamed = name.trimmed().isEmpty();
    if (unnamed) {
        // Emptied for a stored value refused: that value is the reason.
        if (const Reading stored = storedRefusal(); stored.box)
            return stored;
        // A place given by its coordinates alone is that place; without them no place is given.
        if (!m_ownCoordinates)
            return noPlace(Place::NoneGivenText());
    } else if (m_typed || m_countryEdited)
        return noPlace(name + QStringLiteral(" has not been looked up"));
    if (!unnamed && !m_noPlace.isEmpty())
        return noPlace(m_noPlace);
    const auto lat = Place::parseAngleText(shown(lati));
    if (!lat || !Place::validLatitude(lat->degrees, lat->minutes))
        return refused(lati, angleRefusal(lati), QStringLiteral("Invalid Latitude"));
    const auto lon = Place::parseAngleText(shown(longi));
    if (!lon || !Place::validLongitude(lon->degrees, lon->minutes))
        return refused(longi, angleRefusal(longi), QStringLiteral("Invalid Longitude"));
    const auto gmtMinutes = Place::parseGmtText(shown(gmt));
    if (!gmtMinutes)
        return refused(gmt, gmtRefusal(), QStringLiteral("Invalid GMT"));
    if (!isOneOf(ns->text(), "N", "S"))
        return refused(ns, QStringLiteral("You can only type 'N' - North, or 'S' - South in this box."), kTitle);
    if (!isOneOf(ew->text(), "E", "W"))
        return refused(ew, QStringLiteral("You can only type 'E' - East, or 'W' - West in this box."), kTitle);
    Place p;
    p.city = unnamed ? QString() : name;
    p.country = country->currentText();
    p.latDeg = lat->degrees;
    p.latMin = lat->minutes;
    p.ns = ns->text().toUpper().at(0);
    p.longDeg = lon->degrees;
    p.longMin = lon->minutes;
    p.ew = ew->text().toUpper().at(0);
    p.gmtMinutes = *gmtMinutes;
    // Without a name, the zeros of boxes never filled (a person stored so
    // before) are no coordinates given.
    if (p.noneGiven())
        return noPlace(Place::NoneGivenText());
    r.place = p;
    return r;
}

PlaceFields::Reading PlaceFields::storedRefusal() const
{
    Reading r;
    if (!lati->refusedStored().isEmpty())
        r = {std::nullopt, angleRefusal(lati), QStringLiteral("Invalid Latitude"), lati};
    else if (!longi->refusedStored().isEmpty())
        r = {std::nullopt, angleRefusal(longi), QStringLiteral("Invalid Longitude"), longi};
    else if (!gmt->refusedStored().isEmpty())
        r = {std::nullopt, gmtRefusal(), QStringLiteral("Invalid GMT"), gmt};
    return r;
}

void PlaceFields::setPlace(const Place &place)
{
    // Each text runs its box's look-up; the place's own values go in last.
    setCityText(place.city);
    setCountryText(place.country);
    lati->setText(Place::angleText(place.latDeg, place.latMin));
    longi->setText(Place::angleText(place.longDeg, place.longMin));
    ns->setText(QString(place.ns));
    ew->setText(QString(place.ew));
    gmt->setText(Place::gmtText(place.gmtMinutes));
    m_countryEdited = false;
    notEmptied();
    m_takenName = place.city;
    m_takenCountry = place.country;
    // A record's place without a name is given by its coordinates, as if typed.
    m_ownCoordinates = place.city.trimmed().isEmpty();
}

// ------------------------------------------------------------------- checks

QString PlaceFields::shown(const QLineEdit *box)
{
    // The displayed text keeps the unfilled positions where they stand.
    return box->inputMask().isEmpty() ? box->text() : box->displayText();
}

namespace {
const char *const kEmptied = "emptiedForRefusedRecord";
}

void PlaceFields::setEmptied(QLineEdit *box, bool emptied) { box->setProperty(kEmptied, emptied); }

bool PlaceFields::leftEmpty(const QLineEdit *box)
{
    if (!box->property(kEmptied).toBool())
        return false;
    const QString text = shown(box);
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

bool PlaceFields::validLatitude(const QString &text)
{
    const auto a = Place::parseAngleText(text);
    return a && Place::validLatitude(a->degrees, a->minutes);
}

bool PlaceFields::validLongitude(const QString &text, int maxDegrees)
{
    const auto a = Place::parseAngleText(text);
    return a && Place::validLongitude(a->degrees, a->minutes, maxDegrees);
}

bool PlaceFields::validGmt(const QString &text) { return Place::parseGmtText(text).has_value(); }
