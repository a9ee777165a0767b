#include "entry/PlaceFields.h"

#include "platform/Database.h"
#include "platform/Numbers.h"
#include "startup/records/Globals.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>

#include <cmath>

namespace {

QLineEdit *maskedBox(QWidget *parent, const QString &name, const QString &mask, int width)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setInputMask(mask);
    box->setFixedWidth(width);
    return box;
}

QLineEdit *letterBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(1);
    box->setFixedWidth(26);
    return box;
}

QString degMin(int packed)
{
    // City rows keep degrees * 100 + minutes.
    const int a = std::abs(packed);
    return QStringLiteral("%1:%2").arg(a / 100, 3, 10, QLatin1Char('0')).arg(a % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

QLabel *BuddyLabel(const QString &text, QWidget *buddy)
{
    // The label's access key moves the focus to its field.
    auto *label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

PlaceFields::PlaceFields(QWidget *parent, const QString &prefix) : QObject(parent)
{
    // Field names follow the window's own: cmbMuhuCountry, txtMuhuLati, ...
    auto name = [&](const char *pattern) { return QString::fromLatin1(pattern).arg(prefix); };
    country = new QComboBox(parent);
    country->setEditable(true);
    country->setInsertPolicy(QComboBox::NoInsert);
    city = new QComboBox(parent);
    city->setEditable(true);
    city->setInsertPolicy(QComboBox::NoInsert);
    lati = maskedBox(parent, QString(), QStringLiteral("999:99;_"), 70);
    longi = maskedBox(parent, QString(), QStringLiteral("999:99;_"), 70);
    gmt = maskedBox(parent, QString(), QStringLiteral("#99.99;_"), 70);
    ns = letterBox(parent, QString());
    ew = letterBox(parent, QString());
    Q_UNUSED(name);

    connect(city, &QComboBox::activated, this, [this](int i) { cityChosen(city->itemText(i)); });
    connect(country, &QComboBox::activated, this, [this](int i) { countryChosen(country->itemText(i)); });
    connect(ns, &QLineEdit::editingFinished, this, [this] { ns->setText(ns->text().toUpper()); });
    connect(ew, &QLineEdit::editingFinished, this, [this] { ew->setText(ew->text().toUpper()); });
}

int PlaceFields::addTo(QGridLayout *grid, int row)
{
    auto *parent = grid->parentWidget();
    grid->addWidget(BuddyLabel(QStringLiteral("Co&untry:"), country), row, 0);
    grid->addWidget(country, row, 1, 1, 3);
    grid->addWidget(BuddyLabel(QStringLiteral("&Place:"), city), ++row, 0);
    grid->addWidget(city, row, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Latitude"), parent), ++row, 0);
    grid->addWidget(lati, row, 1);
    grid->addWidget(ns, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("Longitude"), parent), ++row, 0);
    grid->addWidget(longi, row, 1);
    grid->addWidget(ew, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("GMT Difference"), parent), ++row, 0);
    grid->addWidget(gmt, row, 1);
    return row + 1;
}

void PlaceFields::fillCountries()
{
    country->clear();
    if (!Globals::RecosDB)
        return;
    QStringList names;
    RecordSet rs = RecordSet::select(Globals::RecosDB, QStringLiteral("Country"), QString(), {},
                                     QStringLiteral("Name"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        names << rs.field(QStringLiteral("Name")).toString();
    country->addItems(names);
}

void PlaceFields::fillCityList(const QString &countryName)
{
    m_listCountry = countryName;
    city->clear();
    if (!Globals::RecosDB)
        return;
    RecordSet rs = RecordSet::select(Globals::RecosDB, QStringLiteral("City"), QStringLiteral("Country = ?"),
                                     {countryName}, QStringLiteral("City"));
    QStringList names;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        names << rs.field(QStringLiteral("City")).toString();
    city->addItems(names);
    if (!names.isEmpty()) {
        city->setCurrentIndex(0);
        cityChosen(names.first());
    }
}

void PlaceFields::cityChosen(const QString &cityName)
{
    if (!Globals::RecosDB)
        return;
    // The city list holds the places of one country: look the city up there.
    QString where = QStringLiteral("City = ?");
    QVariantList values{cityName};
    if (!m_listCountry.isEmpty()) {
        where += QStringLiteral(" AND Country = ?");
        values << m_listCountry;
    }
    RecordSet rs = RecordSet::select(Globals::RecosDB, QStringLiteral("City"), where, values);
    if (rs.recordCount() == 0)
        return;
    rs.moveFirst();
    lati->setText(degMin(rs.field(QStringLiteral("Lat")).toInt()));
    longi->setText(degMin(rs.field(QStringLiteral("Longy")).toInt()));
    ns->setText(rs.field(QStringLiteral("NOSO")).toString().toUpper());
    ew->setText(rs.field(QStringLiteral("EaWe")).toString().toUpper());
    const QString countryName = rs.field(QStringLiteral("Country")).toString();
    if (country->currentText() != countryName)
        country->setCurrentText(countryName);
    const QString g = rs.field(QStringLiteral("GMTDIFF")).toString();
    gmt->setText(g.isEmpty() ? QStringLiteral("+00.00") : g);
}

void PlaceFields::countryChosen(const QString &countryName)
{
    if (Globals::RecosDB) {
        RecordSet rs = RecordSet::select(Globals::RecosDB, QStringLiteral("Country"), QStringLiteral("Name = ?"),
                                         {countryName});
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            const QString g = rs.field(QStringLiteral("GMTDIF")).toString();
            gmt->setText(g.isEmpty() ? QStringLiteral("-00.00") : g);
        }
    }
    fillCityList(countryName);
}

bool PlaceFields::validLatitude(const QString &text)
{
    bool okD = false, okM = false;
    const double d = Num::toDouble(text.left(3), &okD);
    const double m = Num::toDouble(text.right(2), &okM);
    return okD && okM && d <= 90 && m <= 59;
}

bool PlaceFields::validLongitude(const QString &text)
{
    bool okD = false, okM = false;
    const double d = Num::toDouble(text.left(3), &okD);
    const double m = Num::toDouble(text.right(2), &okM);
    return okD && okM && d <= 180 && m <= 59;
}

bool PlaceFields::validGmt(const QString &text)
{
    bool ok = false, okM = false;
    const double v = Num::toDouble(text, &ok);
    const double m = Num::toDouble(text.right(2), &okM);
    return ok && okM && v <= 12 && v >= -12 && m <= 59;
}

double PlaceFields::gmtToHours(const QString &text, bool *ok)
{
    bool good = false;
    const double x = Num::toDouble(text, &good);
    if (ok)
        *ok = good;
    if (!good)
        return 0;
    const double whole = std::trunc(x);
    // Work from the text's two minute digits so 5.3 is exactly 30 minutes.
    const double minutes = std::round(std::fabs(x - whole) * 100);
    const double sign = text.trimmed().startsWith(QLatin1Char('-')) ? -1 : 1;
    return whole + sign * minutes / 60.0;
}
