#pragma once
// The place fields of one party of the entry window (the muhurtha, the
// person, the boy or the girl): country and city look-ups over the records
// database, and latitude, longitude and GMT difference boxes.
#include <QComboBox>
#include <QLineEdit>
#include <QObject>

class QGridLayout;
class QLabel;
class QWidget;

// A label whose access key (the letter after "&") focuses `buddy`.
QLabel *BuddyLabel(const QString &text, QWidget *buddy);

class PlaceFields : public QObject {
    Q_OBJECT
public:
    PlaceFields(QWidget *parent, const QString &prefix);

    QComboBox *country = nullptr;
    QComboBox *city = nullptr;
    QLineEdit *lati = nullptr;   // "ddd:mm"
    QLineEdit *ns = nullptr;     // N or S
    QLineEdit *longi = nullptr;  // "ddd:mm"
    QLineEdit *ew = nullptr;     // E or W
    QLineEdit *gmt = nullptr;    // "+hh.mm"

    // Lays the fields out in rows from `row` on; returns the next free row.
    int addTo(QGridLayout *grid, int row);

    // Fills the country list from table Country, sorted.
    void fillCountries();
    // Empties the city list and fills it with the cities of `countryName`,
    // then selects the first one, which fills the place fields. With no
    // city the place fields keep their values.
    void fillCityList(const QString &countryName);
    // The city's row fills the place fields.
    void cityChosen(const QString &cityName);
    void countryChosen(const QString &countryName);

    // The checks run when a field is left; each shows its message and
    // answers false when the text is invalid.
    static bool validLatitude(const QString &text);
    static bool validLongitude(const QString &text);
    static bool validGmt(const QString &text);
    // "+05.30" -> 5.5: the two digits after the point are minutes and keep the sign.
    static double gmtToHours(const QString &text, bool *ok = nullptr);

private:
    QString m_listCountry; // the country whose places the city list holds
};
