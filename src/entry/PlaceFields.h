#pragma once
// The place fields of one party of the entry window (the muhurtha, the
// person, the boy or the girl): country and city boxes that look their text
// up in the records database as it is typed, and the latitude, longitude
// and GMT difference boxes that a look-up fills.
#include "controls/AngleBox.h"
#include "controls/GmtBox.h"
#include "records/Place.h"

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QWidget;

// A label whose access key (the letter after "&") focuses `buddy`.
QLabel *BuddyLabel(const QString &text, QWidget *buddy);

// Keeps an editable combo's text within the length the import takes: a key
// or paste that would pass it is not taken, and the user is told that
// `what` ("A name") can be no longer.
void LimitTextLength(QComboBox *box, const QString &what);

// Look-ups over the records database. Typed text is always a bound value;
// a prefix search matches it literally (% and _ included).
namespace Lookup {
// `column` LIKE the text followed by any characters, without case.
QString prefixWhere(const QString &column);
QString prefixValue(const QString &text);
// The first row (in stored order) of `table` matching `where`; empty when none.
QVariantMap first(const QString &table, const QString &where, const QVariantList &values);
// The first `limit` rows of `table` matching `where`, in stored order.
QList<QVariantMap> rows(const QString &table, const QString &where, const QVariantList &values, int limit);
} // namespace Lookup

class PlaceFields : public QObject {
    Q_OBJECT
public:
    enum class Party { Muhurtha, Person, Boy, Girl };
    PlaceFields(QWidget *parent, Party party);

    Party party() const { return m_party; }

    QComboBox *country = nullptr;
    QComboBox *city = nullptr;
    AngleBox *lati = nullptr;    // "ddd:mm"
    QLineEdit *ns = nullptr;     // N or S
    AngleBox *longi = nullptr;   // "ddd:mm"
    QLineEdit *ew = nullptr;     // E or W
    GmtBox *gmt = nullptr;       // "+hh.mm"

    // Where the look-ups write their hints: a text, or a numbered hint.
    std::function<void(const QString &)> hint;
    std::function<void(int)> numberedHint;
    // Where a reason for clearing the boxes goes, to stay readable until
    // the user acts; and what a choice from a list tells first.
    std::function<void(const QString &)> reason;
    std::function<void()> acted;

    // Lays the fields out in rows from `row` on; returns the next free row.
    int addTo(QGridLayout *grid, int row);

    // Fills the country list with these names (sorted for the person's and
    // the muhurtha's box); the box's text stays.
    void setCountryNames(const QStringList &names);
    // Empties the city list and fills it with the places of `countryName`,
    // then selects the first one, which fills the place fields. With no
    // place, or with `selectFirst` false, the place fields keep their values.
    void FillCityList(const QString &countryName, bool selectFirst = true);

    // The one look-up of a place box, run by Enter, by leaving the box and
    // by Generate. A place typed into the city box that no look-up has
    // filled in is completed to the one stored place it names (exactly,
    // else by its beginning) within the country box's country, taken whole;
    // a name stored only for other countries is offered there (one place)
    // or its countries are named (several); otherwise the place fields are
    // cleared whole and the user is told. A country changed under a place
    // looks its name up there: taken whole, or cleared whole with a hint.
    // False when the user was told the name is no place. Nothing happens
    // to a place chosen, completed or loaded and left as it is, nor to
    // coordinates the user typed for a place not stored.
    bool ResolveTypedPlace();

    // Clears the place whole: latitude, longitude, hemispheres and the
    // difference from GMT; a name left in the box then names no place.
    void ClearPlace();
    // Empties every box, the place's name and its country too, for a
    // stored record the program refused: nothing of another place stays,
    // and no default place is put in until the user gives one.
    void ClearWhole();
    // The boxes were emptied for a refused record and no place was given since.
    bool keptEmpty() const { return m_keptEmpty; }
    // The place has no name and is given by its coordinates alone, typed by
    // the user or kept by a record: it stays as given, and no default place
    // is put in its stead.
    bool byCoordinates() const { return m_ownCoordinates && city->currentText().trimmed().isEmpty(); }

    // The party's place as the boxes hold it: one taken whole from the
    // places table, or a name with the coordinates the user typed for it.
    // A name that names no single place (ambiguous, unknown, or left after
    // its coordinates were cleared) is no place, nor is a box that fails
    // its check: then `why` says so, naming the box, under `title`, and
    // `box` is the one to correct.
    struct Reading {
        std::optional<Place> place;
        QString why;
        QString title;
        QWidget *box = nullptr;
    };
    Reading read() const;
    std::optional<Place> value() const { return read().place; }
    // The first of the latitude, longitude and GMT boxes that holds a stored
    // value it refused, named for the user as `read` names it; no place and
    // no box when none does. A save checks it before the boxes' texts, which
    // are blank there.
    Reading storedRefusal() const;
    // Shows a place as a record keeps it: its name with its own coordinates
    // and difference from GMT.
    void setPlace(const Place &place);
    // The box as the user knows it: "The muhurtha's place", "The boy's place of birth".
    QString boxName() const;

    // Sets a box's text from code; its look-up runs as for typed text, also
    // when the text stays the same.
    void setCountryText(const QString &text);
    void setCityText(const QString &text);

    // The boxes' handlers, also run from code.
    void countryChange();
    void countryClick();
    void countryEnter();
    void cityChange();
    void cityClick();
    void cityEnter();

    // The checks of the boxes; each answers whether the text is valid. A
    // latitude is at most 090:00 and a longitude at most 180:00 (the single
    // person's box stops at 179 degrees).
    static bool validLatitude(const QString &text);
    static bool validLongitude(const QString &text, int maxDegrees = 180);
    static bool validGmt(const QString &text);

    // The text of a masked box with its unfilled positions ("1_.30").
    static QString shown(const QLineEdit *box);

    // A box emptied for a refused record may be left empty, as a date not
    // yet typed may: Generate and Save say what is missing. Its check on
    // leaving refuses only what is typed into it.
    static void setEmptied(QLineEdit *box, bool emptied);
    static bool leftEmpty(const QLineEdit *box);

private:
    void watchFields();
    // A row of the places table into the boxes, whole: its name, coordinates,
    // hemispheres, country and its own difference from GMT (its country's
    // where it has none).
    void takeRow(const QVariantMap &row);
    void setGmt(const QVariantMap &row, const QString &column, const QString &fallback, const QString &owner);
    // A country's difference from GMT, written only where no place is shown
    // beside it: the boxes are empty, or hold coordinates the user typed.
    void countryGmt(const QVariantMap &row, const QString &fallback);
    bool countryGmtAllowed() const;
    // A country was chosen, completed or typed and left: its places are
    // listed, and a place shown is looked up again there.
    void countryChosen();
    // The check of the GMT box when it is left: true (after the message)
    // when it holds no valid difference.
    bool gmtRefused() const;
    QString gmtRefusal() const;
    // The check of a latitude or longitude box when it is left: true (after
    // the message, which names a refused stored value) when it holds no
    // valid angle, a longitude of at most `maxDegrees`.
    bool angleRefused(const AngleBox *box, int maxDegrees = 180) const;
    QString angleRefusal(const AngleBox *box) const;
    void showStoredCoordinate(AngleBox *box, const QVariant &packed, const QString &owner);
    void postHint(const QString &text);
    void postReason(const QString &text);
    // A choice from a list is the user's act.
    void userChose();
    // A place was given: the boxes hold values again.
    void notEmptied();
    // The hint line's reason for the boxes cleared: the box, why, and what went.
    QString clearedBecause() const;
    bool cityLimitedToCountry(QString &where, QVariantList &values) const;
    void clearPlace();
    // The country box's country as stored; empty when it names none.
    QString storedCountry() const;
    // The stored places of other countries named `text` (else beginning with
    // it): the look-up that finds them, the first `limit` of them, their countries.
    bool elsewhere(const QString &text, QString &where, QVariantList &values) const;
    QList<QVariantMap> storedElsewhere(const QString &text, int limit) const;
    QStringList countriesElsewhere(const QString &text) const;
    // Why `text` is no place where it was looked for, naming the country.
    QString notAmongCountry(const QString &text) const;
    QString notStoredAnywhere(const QString &text) const;
    QString notInCountryHint(const QString &text) const;
    // A place of another country offered to the user (one place) or its
    // countries named (several); true when the user took it.
    bool offerElsewhere(const QString &text, const QList<QVariantMap> &other);
    void takeWhole(const QVariantMap &row);

    Party m_party;
    bool m_typed = false;          // the city box holds text typed since the last look-up filled the fields
    bool m_countryEdited = false;  // the country box was typed in since a country was last taken
    QString m_takenName;           // the place shown as taken whole (from the table or a record) and its country;
    QString m_takenCountry;        // empty when the boxes hold no such place
    bool m_ownCoordinates = false; // latitude or longitude typed by the user since then
    QString m_noPlace;             // why the name names no single place; empty when it does
    bool m_keptEmpty = false;      // emptied for a refused record, no place given since
};
