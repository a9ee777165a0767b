#include "settings/frmEditLongLat.h"

#include "platform/Database.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/gui/WindowHelpers.h"
#include "settings/PlaceText.h"
#include "settings/SettingsGuard.h"
#include "startup/SessionReset.h"
#include "records/AyanamshaType.h"
#include "records/Globals.h"
#include "records/Place.h"
#include "records/SettingsKeys.h"
#include "records/StringTable.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QString kTitle = QStringLiteral("Options");
const QString kCity = QStringLiteral("City");
const QString kCountry = QStringLiteral("Country");

// Which row of the recordset a list entry stands for: the lists are sorted,
// the recordsets are in table order.
constexpr int RowRole = Qt::UserRole + 1;

QComboBox *nameList(QWidget *parent, const QString &name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // The entry box is the name to save: no completion may change what was
    // typed, and Enter must not add the text to the list.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(220);
    return box;
}

QLineEdit *maskedBox(QWidget *parent, const QString &name, const QString &mask, int width)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setInputMask(mask);
    box->setFixedWidth(width);
    return box;
}

AngleBox *angleBox(QWidget *parent, const QString &name, AngleBox::Kind kind)
{
    auto *box = new AngleBox(kind, parent);
    box->setObjectName(name);
    box->setFixedWidth(70);
    return box;
}

GmtBox *gmtBox(QWidget *parent, const QString &name)
{
    auto *box = new GmtBox(parent);
    box->setObjectName(name);
    box->setFixedWidth(70);
    return box;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QRadioButton *option(QWidget *parent, const QString &name, const QString &caption)
{
    auto *o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

QLabel *buddyLabel(const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text, buddy->parentWidget());
    l->setBuddy(buddy);
    return l;
}

// Fills a sorted list in one go (the city table holds tens of thousands of
// rows), each entry carrying its recordset row.
void fillList(QComboBox *list, std::vector<std::pair<QString, int>> entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    auto *model = new QStandardItemModel(list);
    QList<QStandardItem *> items;
    items.reserve(int(entries.size()));
    for (const auto &[name, row] : entries) {
        auto *item = new QStandardItem(name);
        item->setData(row, RowRole);
        items << item;
    }
    model->appendColumn(items);
    // The combo box deletes the model it owned before.
    list->setModel(model);
    list->setCurrentIndex(-1);
    list->setEditText(QString());
}

std::vector<std::pair<QString, int>> namesOf(RecordSet &rs, const QString &column)
{
    std::vector<std::pair<QString, int>> out;
    out.reserve(rs.recordCount());
    for (int i = 0; i < rs.recordCount(); ++i) {
        rs.moveFirst();
        rs.move(i);
        out.emplace_back(rs.field(column).toString(), i);
    }
    return out;
}

// Puts the recordset on the given row; false when there is no such row.
bool moveTo(RecordSet *rs, int row)
{
    if (!rs || row < 0 || row >= rs->recordCount())
        return false;
    rs->moveFirst();
    rs->move(row);
    return true;
}

int listIndexOfRow(const QComboBox *list, int row)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->itemData(i, RowRole).toInt() == row)
            return i;
    return -1;
}

} // namespace

frmEditLongLat::frmEditLongLat(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmEditLongLat"));
    setWindowTitle(kTitle);
    setAttribute(Qt::WA_DeleteOnClose);

    EditTab = new QTabWidget(this);
    EditTab->setObjectName(QStringLiteral("EditTab"));
    EditTab->addTab(buildCitiesTab(), QStringLiteral("C&ity..."));
    EditTab->addTab(buildCountriesTab(), QStringLiteral("C&ountry..."));
    EditTab->addTab(buildCalculationTab(), QStringLiteral("&Ayanamsh && Rahu's Motion"));
    EditTab->addTab(buildDetailsTab(), QStringLiteral("&Your Details"));

    cmdClose = button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(EditTab);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdClose);
    layout->addLayout(bottom);

    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // Esc anywhere in the window closes it.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    connect(EditTab, &QTabWidget::currentChanged, this, &frmEditLongLat::TabChanged);

    LoadSettings();
    resize(520, 340);
}

frmEditLongLat::~frmEditLongLat() = default;

int frmEditLongLat::Mode() const { return EditTab->currentIndex() == CountriesTab ? m_countryMode : m_cityMode; }

frmEditLongLat *frmEditLongLat::Open(int tab, QWidget *owner)
{
    frmEditLongLat *window = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<frmEditLongLat *>(w); f && Session::IsLoaded(f))
            window = f;
    const bool loadedNow = !window;
    if (loadedNow)
        window = new frmEditLongLat;
    if (tab >= 0 && tab < window->EditTab->count())
        window->EditTab->setCurrentIndex(tab);
    // Opened on a place tab without a tab change, the lists still load.
    const int current = window->EditTab->currentIndex();
    if (!window->m_listsLoaded && (current == CitiesTab || current == CountriesTab))
        window->TabChanged(current);
    if (loadedNow)
        CentreOn(window, owner);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// ------------------------------------------------------------------ layout

QWidget *frmEditLongLat::buildCitiesTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    cmbCityList = nameList(page, QStringLiteral("cmbCityList"));
    txtLat = angleBox(page, QStringLiteral("txtLat"), AngleBox::Kind::Latitude);
    optNorth = option(page, QStringLiteral("optNorth"), QStringLiteral("&North"));
    optSouth = option(page, QStringLiteral("optSouth"), QStringLiteral("&South"));
    txtLong = angleBox(page, QStringLiteral("txtLong"), AngleBox::Kind::Longitude);
    optEast = option(page, QStringLiteral("optEast"), QStringLiteral("&East"));
    optWest = option(page, QStringLiteral("optWest"), QStringLiteral("&West"));
    cbocCountry = nameList(page, QStringLiteral("cbocCountry"));
    txtCitGMT = gmtBox(page, QStringLiteral("txtCitGMT"));
    cmdAdd = button(page, QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
    cmdChange = button(page, QStringLiteral("cmdChange"), QStringLiteral("&Modify"));
    cmdSave = button(page, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdDelete = button(page, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));

    // North/South and East/West are two groups of their own.
    auto *ns = new QWidget(page);
    auto *nsLayout = new QHBoxLayout(ns);
    nsLayout->setContentsMargins(0, 0, 0, 0);
    optNorth->setParent(ns);
    optSouth->setParent(ns);
    nsLayout->addWidget(optNorth);
    nsLayout->addWidget(optSouth);
    nsLayout->addStretch();
    auto *ew = new QWidget(page);
    auto *ewLayout = new QHBoxLayout(ew);
    ewLayout->setContentsMargins(0, 0, 0, 0);
    optEast->setParent(ew);
    optWest->setParent(ew);
    ewLayout->addWidget(optEast);
    ewLayout->addWidget(optWest);
    ewLayout->addStretch();

    grid->addWidget(buddyLabel(QStringLiteral("Cit&y"), cmbCityList), 0, 0);
    grid->addWidget(cmbCityList, 0, 1, 1, 2);
    grid->addWidget(buddyLabel(QStringLiteral("L&atitude"), txtLat), 1, 0);
    grid->addWidget(txtLat, 1, 1);
    grid->addWidget(ns, 1, 2);
    grid->addWidget(buddyLabel(QStringLiteral("L&ongitude"), txtLong), 2, 0);
    grid->addWidget(txtLong, 2, 1);
    grid->addWidget(ew, 2, 2);
    grid->addWidget(buddyLabel(QStringLiteral("Cou&ntry"), cbocCountry), 3, 0);
    grid->addWidget(cbocCountry, 3, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Difference From GMT"), page), 4, 0);
    grid->addWidget(txtCitGMT, 4, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdAdd, cmdChange, cmdSave, cmdDelete})
        buttons->addWidget(b);
    grid->addLayout(buttons, 6, 0, 1, 3);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(2, 1);

    txtLat->setEnabled(false);
    txtLong->setEnabled(false);
    txtCitGMT->setEnabled(false);
    cmdSave->setEnabled(false);
    optNorth->setChecked(true);
    optEast->setChecked(true);
    txtLat->installEventFilter(this);
    txtLong->installEventFilter(this);

    connect(cmbCityList, &QComboBox::activated, this, &frmEditLongLat::CitySelected);
    connect(cbocCountry, &QComboBox::activated, this,
            [this](int index) { CountryTextChanged(cbocCountry->itemText(index)); });
    // Only the user's choice of a country brings its difference from GMT:
    // showing a city puts that city's own difference in the box.
    connect(cbocCountry->lineEdit(), &QLineEdit::textEdited, this, &frmEditLongLat::CountryTextChanged);
    connect(cmdAdd, &QPushButton::clicked, this, &frmEditLongLat::CityAdd);
    connect(cmdChange, &QPushButton::clicked, this, &frmEditLongLat::CityModify);
    connect(cmdSave, &QPushButton::clicked, this, &frmEditLongLat::CitySave);
    connect(cmdDelete, &QPushButton::clicked, this, &frmEditLongLat::CityDelete);
    return page;
}

QWidget *frmEditLongLat::buildCountriesTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    cboCNTRY = nameList(page, QStringLiteral("cboCNTRY"));
    txtGMTDiff = gmtBox(page, QStringLiteral("txtGMTDiff"));
    cmdCAdd = button(page, QStringLiteral("cmdCAdd"), QStringLiteral("&Add"));
    cmdCModify = button(page, QStringLiteral("cmdCModify"), QStringLiteral("&Modify"));
    cmdCSave = button(page, QStringLiteral("cmdCSave"), QStringLiteral("&Save"));
    cmdCDel = button(page, QStringLiteral("cmdCDel"), QStringLiteral("&Delete"));

    grid->addWidget(buddyLabel(QStringLiteral("Co&untry"), cboCNTRY), 0, 0);
    grid->addWidget(cboCNTRY, 0, 1);
    grid->addWidget(buddyLabel(QStringLiteral("&Time Zone (Difference From GMT)"), txtGMTDiff), 1, 0);
    grid->addWidget(txtGMTDiff, 1, 1, Qt::AlignLeft);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdCAdd, cmdCModify, cmdCSave, cmdCDel})
        buttons->addWidget(b);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);

    txtGMTDiff->setEnabled(false);
    cmdCSave->setEnabled(false);

    connect(cboCNTRY, &QComboBox::activated, this, &frmEditLongLat::CountrySelected);
    connect(cmdCAdd, &QPushButton::clicked, this, &frmEditLongLat::CountryAdd);
    connect(cmdCModify, &QPushButton::clicked, this, &frmEditLongLat::CountryModify);
    connect(cmdCSave, &QPushButton::clicked, this, &frmEditLongLat::CountrySave);
    connect(cmdCDel, &QPushButton::clicked, this, &frmEditLongLat::CountryDelete);
    return page;
}

QWidget *frmEditLongLat::buildCalculationTab()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);

    auto *ayan = new QGroupBox(QStringLiteral("Ayanamsh"), page);
    auto *ayanLayout = new QGridLayout(ayan);
    optLahiri = option(ayan, QStringLiteral("optLahiri"), QStringLiteral("&N C Lahiri (Default)"));
    optRaman = option(ayan, QStringLiteral("optRaman"), QStringLiteral("&B V Raman"));
    optKP = option(ayan, QStringLiteral("optKP"), QStringLiteral("&Krishnamurthy(KP)"));
    optSayan = option(ayan, QStringLiteral("optSayan"), QStringLiteral("&Sayan (Without Ayanamsh)"));
    optCustom = option(ayan, QStringLiteral("optCustom"), QStringLiteral("Custom Ayanamsh"));
    txtCustAyan = maskedBox(ayan, QStringLiteral("txtCustAyan"), QStringLiteral("99.99;_"), 60);
    optVakya = option(ayan, QStringLiteral("optVakya"), QStringLiteral("S&urya Siddhanta (Vakya Panchang)"));
    int row = 0;
    for (QRadioButton *o : {optLahiri, optRaman, optKP, optSayan})
        ayanLayout->addWidget(o, row++, 0, 1, 2);
    ayanLayout->addWidget(optCustom, row, 0);
    ayanLayout->addWidget(txtCustAyan, row++, 1);
    ayanLayout->addWidget(optVakya, row++, 0, 1, 2);
    ayanLayout->setRowStretch(row, 1);
    // Only a stored custom value can show it selected.
    optCustom->setEnabled(false);

    auto *right = new QVBoxLayout;
    auto *rahu = new QGroupBox(QStringLiteral("Rahu/Ketu's Motion"), page);
    auto *rahuLayout = new QVBoxLayout(rahu);
    optRahuMean = option(rahu, QStringLiteral("optRahuMean"), QStringLiteral("Mean Position (Default)"));
    optRahuTrue = option(rahu, QStringLiteral("optRahuTrue"), QStringLiteral("True Position"));
    rahuLayout->addWidget(optRahuMean);
    rahuLayout->addWidget(optRahuTrue);
    optRahuMean->setChecked(true);
    cmdSaveAyanKundStyle = button(page, QStringLiteral("cmdSaveAyanKundStyle"), QStringLiteral("&OK"));
    right->addWidget(rahu);
    right->addStretch();
    right->addWidget(cmdSaveAyanKundStyle, 0, Qt::AlignRight);

    layout->addWidget(ayan, 1);
    layout->addLayout(right);
    connect(cmdSaveAyanKundStyle, &QPushButton::clicked, this, &frmEditLongLat::SaveAyanamsha);
    return page;
}

QWidget *frmEditLongLat::buildDetailsTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *heading = new QLabel(QStringLiteral("Your Details"), page);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    heading->setFont(f);
    txtName = new QLineEdit(page);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtAddress = new QLineEdit(page);
    txtAddress->setObjectName(QStringLiteral("txtAddress"));
    cmdSaveYourDet = button(page, QStringLiteral("cmdSaveYourDet"), QStringLiteral("Save Details"));
    layout->addWidget(heading);
    layout->addWidget(buddyLabel(QStringLiteral("Name:"), txtName));
    layout->addWidget(txtName);
    layout->addWidget(buddyLabel(QStringLiteral("Address or other details:"), txtAddress));
    layout->addWidget(txtAddress);
    layout->addStretch();
    layout->addWidget(cmdSaveYourDet, 0, Qt::AlignRight);
    connect(cmdSaveYourDet, &QPushButton::clicked, this, &frmEditLongLat::SaveDetails);
    return page;
}

// ------------------------------------------------ calculation and details

void frmEditLongLat::LoadSettings()
{
    txtName->setText(ReadIni(Keys::DispName));
    txtAddress->setText(ReadIni(Keys::DispAdd));
    txtAddress->setCursorPosition(0); // a long address shows from its start

    const QString ayan = ReadSetting(Keys::AyanType);
    const std::pair<AyanamshaType::Value, QRadioButton *> options[] = {
        {AyanamshaType::Lahiri, optLahiri},  {AyanamshaType::Raman, optRaman},   {AyanamshaType::KP, optKP},
        {AyanamshaType::Tropical, optSayan}, {AyanamshaType::Custom, optCustom}, {AyanamshaType::Vakya, optVakya}};
    for (const auto &[value, opt] : options)
        if (ayan == AyanamshaType::code(value))
            opt->setChecked(true);
    // The traditional calculation is not offered here; a stored choice of it
    // shows as the default ayanamsha.
    optVakya->hide();
    if (optVakya->isChecked())
        optLahiri->setChecked(true);

    const long long node = ReadSettingNumber(Keys::RahuKetuMode);
    if (node == 1)
        optRahuMean->setChecked(true);
    else if (node == 2)
        optRahuTrue->setChecked(true);
    txtCustAyan->setText(ReadSetting(Keys::CustAyan));
}

void frmEditLongLat::SaveAyanamsha()
{
    const std::pair<QRadioButton *, AyanamshaType::Value> options[] = {
        {optLahiri, AyanamshaType::Lahiri}, {optRaman, AyanamshaType::Raman},       {optKP, AyanamshaType::KP},
        {optSayan, AyanamshaType::Tropical}, {optCustom, AyanamshaType::Custom}};
    for (const auto &[opt, value] : options)
        if (opt->isChecked())
            WriteSetting(Keys::AyanType, AyanamshaType::code(value));
    if (optCustom->isChecked())
        WriteSetting(Keys::CustAyan, txtCustAyan->text());
    if (optRahuMean->isChecked())
        WriteSetting(Keys::RahuKetuMode, QStringLiteral("1"));
    if (optRahuTrue->isChecked())
        WriteSetting(Keys::RahuKetuMode, QStringLiteral("2"));
}

void frmEditLongLat::SaveDetails()
{
    WriteIniKeys({{&Keys::DispName, txtName->text()}, {&Keys::DispAdd, txtAddress->text()}});
}

// ----------------------------------------------------------------- lists

void frmEditLongLat::TabChanged(int index)
{
    if (index != CitiesTab && index != CountriesTab)
        return;
    RunGuarded(kTitle, [this] { LoadLists(); });
}

void frmEditLongLat::LoadLists()
{
    if (!Globals::RecosDB)
        throw DatabaseError(QStringLiteral("The records database is not open."));
    // Coming back to a tab keeps what it shows, a change under way included.
    if (m_listsLoaded)
        return;
    WaitCursor wait;
    m_countries = std::make_unique<RecordSet>(RecordSet::table(Globals::RecosDB, kCountry));
    m_cities = std::make_unique<RecordSet>(RecordSet::table(Globals::RecosDB, kCity));
    RefillCountryLists();
    RefillCityList();
    // An empty city table leaves an empty list: there is nothing to select.
    selectEntry(cmbCityList, 0);
    selectEntry(cboCNTRY, 0);
    m_listsLoaded = true;
}

void frmEditLongLat::RefillCountryLists()
{
    WaitCursor wait;
    // The city's country box keeps what it shows.
    const QString cityCountry = cbocCountry->currentText();
    const auto names = namesOf(*m_countries, QStringLiteral("Name"));
    fillList(cboCNTRY, names);
    fillList(cbocCountry, names);
    cbocCountry->setEditText(cityCountry);
}

void frmEditLongLat::RefillCityList()
{
    WaitCursor wait;
    fillList(cmbCityList, namesOf(*m_cities, kCity));
}

void frmEditLongLat::selectEntry(QComboBox *list, int index)
{
    if (index < 0 || index >= list->count())
        return;
    list->setCurrentIndex(index);
    if (list == cmbCityList)
        CitySelected(index);
    else if (list == cboCNTRY)
        CountrySelected(index);
}

// The rows are read again and the list built again from them, so each entry
// names the row it shows; the row shown stays chosen while it is stored.
void frmEditLongLat::requeryCities()
{
    const bool shown = moveTo(m_cities.get(), m_cityRow);
    if (!shown)
        m_cities = std::make_unique<RecordSet>(RecordSet::table(Globals::RecosDB, kCity));
    else
        m_cities->requery();
    m_cityRow = shown && m_cities->hasCurrent() ? m_cities->position() : -1;
    RefillCityList();
    if (m_cityRow >= 0)
        cmbCityList->setCurrentIndex(listIndexOfRow(cmbCityList, m_cityRow));
}

void frmEditLongLat::requeryCountries()
{
    const bool shown = moveTo(m_countries.get(), m_countryRow);
    if (!shown)
        m_countries = std::make_unique<RecordSet>(RecordSet::table(Globals::RecosDB, kCountry));
    else
        m_countries->requery();
    m_countryRow = shown && m_countries->hasCurrent() ? m_countries->position() : -1;
    RefillCountryLists();
    if (m_countryRow >= 0)
        cboCNTRY->setCurrentIndex(listIndexOfRow(cboCNTRY, m_countryRow));
}

// A row changed since it was shown (by another window or another copy):
// the set has read what is stored now and stands on the row under the same
// key, if any; the list and the boxes show it (else the first city), with
// no change under way.
void frmEditLongLat::showStoredCity()
{
    m_cityRow = m_cities->hasCurrent() ? m_cities->position() : -1;
    RefillCityList();
    m_cityMode = ModeNone;
    txtLat->setEnabled(false);
    txtLong->setEnabled(false);
    const int index = m_cityRow >= 0 ? listIndexOfRow(cmbCityList, m_cityRow) : 0;
    if (index >= 0 && index < cmbCityList->count())
        selectEntry(cmbCityList, index);
}

void frmEditLongLat::showStoredCountry()
{
    m_countryRow = m_countries->hasCurrent() ? m_countries->position() : -1;
    RefillCountryLists();
    m_countryMode = ModeNone;
    cmdCSave->setEnabled(false);
    const int index = m_countryRow >= 0 ? listIndexOfRow(cboCNTRY, m_countryRow) : 0;
    if (index >= 0 && index < cboCNTRY->count())
        selectEntry(cboCNTRY, index);
}

namespace {

// Runs `change`; a row changed since it was shown is shown as stored now by
// `show` before the user is told.
template <typename Change, typename Show>
void changeShownRow(Change change, Show show)
{
    try {
        change();
    } catch (const DatabaseError &e) {
        if (e.cause() == DatabaseError::Cause::RowChanged)
            show();
        throw;
    }
}

} // namespace

// ----------------------------------------------------------------- cities

void frmEditLongLat::CitySelected(int index)
{
    RunGuarded(kTitle, [this, index] {
        if (index < 0 || index >= cmbCityList->count())
            return;
        const int row = cmbCityList->itemData(index, RowRole).toInt();
        if (!moveTo(m_cities.get(), row))
            return;
        m_cityRow = row;
        const QString country = m_cities->field(kCountry).toString();
        const QString name = m_cities->field(kCity).toString();
        const QString owner = country.isEmpty() ? name : name + QStringLiteral(", ") + country;
        // Read as every record reads them: a value in no form the record
        // takes leaves its box blank, naming it, never another place.
        txtLat->showStoredPacked(m_cities->field(QStringLiteral("Lat")), owner);
        txtLong->showStoredPacked(m_cities->field(QStringLiteral("Longy")), owner);
        cbocCountry->setEditText(country);
        // The city's own difference: many places differ from their country's.
        // A city without one takes its country's.
        const QVariant gmt = m_cities->field(QStringLiteral("GMTDIFF"));
        if (gmt.toString().trimmed().isEmpty())
            CountryTextChanged(cbocCountry->currentText());
        else
            txtCitGMT->showStored(gmt, owner);
        const bool north = m_cities->field(QStringLiteral("NOSO")).toString() == QLatin1String("N");
        (north ? optNorth : optSouth)->setChecked(true);
        const bool east = m_cities->field(QStringLiteral("EaWe")).toString() == QLatin1String("E");
        (east ? optEast : optWest)->setChecked(true);
        m_cityShown = cityBoxes();
        TellRefused(true, owner);
    });
}

void frmEditLongLat::TellRefused(bool cities, const QString &owner)
{
    // Named as the place is shown, so the user knows before Modify or Save.
    QStringList told;
    QString title;
    auto add = [&](const QString &text, const char *heading) {
        if (text.isEmpty())
            return;
        if (title.isEmpty())
            title = QString::fromLatin1(heading);
        told << text;
    };
    if (cities) {
        add(txtLat->refusedStored().isEmpty() ? QString() : txtLat->refusalText(txtLat->refusedStored()),
            "Invalid Latitude");
        add(txtLong->refusedStored().isEmpty() ? QString() : txtLong->refusalText(txtLong->refusedStored()),
            "Invalid Longitude");
    }
    // A difference read but outside the zones is refused by Save as well.
    const GmtBox *gmt = cities ? txtCitGMT : txtGMTDiff;
    const QString shown = gmt->text();
    const bool blank = std::none_of(shown.begin(), shown.end(), [](QChar ch) { return ch.isDigit(); });
    const bool outside = gmt->refusal().isEmpty() && !blank && !Place::parseGmtText(gmt->displayText()).has_value();
    add(outside ? GmtBox::refusalText(gmt->text(), owner) : gmt->refusal(), "Invalid GMT");
    if (!told.isEmpty())
        Messages::show(told.join(QStringLiteral("\n\n")), title, Messages::Buttons::Ok, Messages::Icon::Warning);
}

void frmEditLongLat::CountryTextChanged(const QString &name)
{
    RunGuarded(kTitle, [this, &name] {
        if (!Globals::RecosDB)
            return;
        // The typed name goes to the query as a value.
        RecordSet rs = RecordSet::select(Globals::RecosDB, kCountry, QStringLiteral("Name = ?"), {name});
        if (rs.recordCount() > 0)
            txtCitGMT->showStored(rs.field(QStringLiteral("GMTDIF")), name);
    });
}

void frmEditLongLat::CityAdd()
{
    m_cityMode = ModeAdd;
    cmbCityList->setEditText(QString());
    // A new city starts from its country's difference, not the last city's.
    CountryTextChanged(cbocCountry->currentText());
    txtLat->setText(QStringLiteral("000:00"));
    txtLong->setText(QStringLiteral("000:00"));
    txtLat->setEnabled(true);
    txtLong->setEnabled(true);
    optNorth->setChecked(true);
    optEast->setChecked(true);
    cmdSave->setEnabled(true);
}

frmEditLongLat::CityBoxes frmEditLongLat::cityBoxes() const
{
    return {cmbCityList->currentText(), txtLat->text(),         txtLong->text(),      cbocCountry->currentText(),
            txtCitGMT->text(),          optNorth->isChecked(), optEast->isChecked()};
}

void frmEditLongLat::setCityBoxes(const CityBoxes &b)
{
    cmbCityList->setEditText(b.name);
    txtLat->setText(b.lat);
    txtLong->setText(b.longy);
    cbocCountry->setEditText(b.country);
    txtCitGMT->setText(b.gmt);
    (b.north ? optNorth : optSouth)->setChecked(true);
    (b.east ? optEast : optWest)->setChecked(true);
}

void frmEditLongLat::CityBoxes::takeTyped(const CityBoxes &shown, const CityBoxes &typed)
{
    const auto take = [](auto &now, const auto &before, const auto &changed) {
        if (changed != before)
            now = changed;
    };
    take(name, shown.name, typed.name);
    take(lat, shown.lat, typed.lat);
    take(longy, shown.longy, typed.longy);
    take(country, shown.country, typed.country);
    take(gmt, shown.gmt, typed.gmt); // follows a country the user chose
    take(north, shown.north, typed.north);
    take(east, shown.east, typed.east);
}

void frmEditLongLat::CityModify()
{
    m_cityMode = ModeChange;
    txtLat->setEnabled(true);
    txtLong->setEnabled(true);
    cmdSave->setEnabled(true);
}

void frmEditLongLat::CitySave()
{
    RunGuarded(kTitle, [this] {
        if (!Globals::RecosDB || !m_cities)
            throw DatabaseError(QStringLiteral("The records database is not open."));
        const QString country = cbocCountry->currentText();
        if (RecordSet::select(Globals::RecosDB, kCountry, QStringLiteral("Name = ?"), {country}).recordCount() == 0) {
            Messages::show(QStringLiteral("Invalid Country, Please Select a Country From The List."),
                           QStringLiteral("Country Not Found"), Messages::Buttons::Ok, Messages::Icon::Warning);
            return;
        }
        const int mode = m_cityMode;
        if (mode == ModeChange || mode == ModeAdd) {
            // A box with a digit missing would be stored as another place.
            int lat = 0, longy = 0;
            // A stored value the box refused is named, not the blank box it left.
            if (!PlaceText::PackDegMin(txtLat->displayText(), &lat)) {
                Messages::show(txtLat->refusal(QStringLiteral("Please enter the latitude as degrees and minutes (ddd:mm).")),
                               QStringLiteral("Invalid Latitude"), Messages::Buttons::Ok, Messages::Icon::Warning);
                txtLat->setFocus();
                return;
            }
            if (!PlaceText::PackDegMin(txtLong->displayText(), &longy)) {
                Messages::show(txtLong->refusal(QStringLiteral("Please enter the longitude as degrees and minutes (ddd:mm).")),
                               QStringLiteral("Invalid Longitude"), Messages::Buttons::Ok, Messages::Icon::Warning);
                txtLong->setFocus();
                return;
            }
            if (!DegreesInRange(txtLat) || !DegreesInRange(txtLong))
                return;
            // The city takes its country's difference, within the real
            // zones as the country tab and every other box take it.
            const auto gmt = Place::parseGmtText(txtCitGMT->displayText());
            if (!gmt) {
                const QString stored = txtCitGMT->refusal();
                Messages::show((stored.isEmpty() ? LoadResString(9) : stored)
                                   + QStringLiteral("\nThe city takes the difference of its country: "
                                                    "please correct it on the Country tab."),
                               QStringLiteral("Invalid GMT"), Messages::Buttons::Ok, Messages::Icon::Warning);
                return;
            }
            if (mode == ModeChange && !moveTo(m_cities.get(), m_cityRow)) {
                Messages::show(QStringLiteral("Please select the city to modify from the list."), kTitle,
                               Messages::Buttons::Ok, Messages::Icon::Warning);
                return;
            }
            // What the user typed, kept should the row have changed meanwhile.
            const QString shownName = mode == ModeChange ? m_cities->field(kCity).toString() : QString();
            const CityBoxes shown = m_cityShown, typed = cityBoxes();
            if (mode == ModeChange)
                m_cities->edit();
            else
                m_cities->addNew();
            m_cities->setField(kCity, cmbCityList->currentText());
            m_cities->setField(QStringLiteral("Lat"), lat);
            m_cities->setField(QStringLiteral("Longy"), longy);
            m_cities->setField(QStringLiteral("NOSO"),
                               optNorth->isChecked() ? QStringLiteral("N") : QStringLiteral("S"));
            m_cities->setField(QStringLiteral("EaWe"),
                               optEast->isChecked() ? QStringLiteral("E") : QStringLiteral("W"));
            m_cities->setField(kCountry, country);
            m_cities->setField(QStringLiteral("GMTDIFF"), Place::gmtText(*gmt));
            try {
                m_cities->update();
            } catch (const DatabaseError &e) {
                if (e.cause() != DatabaseError::Cause::RowChanged || mode != ModeChange)
                    throw;
                // Changed here (the entry window saves cities too) or by
                // another copy: the list shows what is stored now, and the
                // boxes keep what the user typed for another Save.
                const bool same = m_cities->hasCurrent() && m_cities->field(kCity).toString() == shownName;
                showStoredCity();
                // The same city keeps what is stored now where the user
                // typed nothing; a city gone is offered as a new one.
                CityBoxes kept = same ? cityBoxes() : typed;
                if (same)
                    kept.takeTyped(shown, typed);
                setCityBoxes(kept);
                m_cityMode = same ? ModeChange : ModeAdd;
                if (!same)
                    m_cityRow = -1;
                txtLat->setEnabled(true);
                txtLong->setEnabled(true);
                cmdSave->setEnabled(true);
                Messages::show(
                    same ? QStringLiteral("The city \"%1\" was changed since it was shown: nothing was saved. What you "
                                          "typed is kept in the boxes: press Save to store it over the city as it is "
                                          "stored now, or choose the city from the list to see what is stored.")
                               .arg(shownName)
                         : QStringLiteral("The city \"%1\" was deleted or replaced since it was shown: nothing was "
                                          "saved. What you typed is kept in the boxes: press Save to store it as a "
                                          "new city, or choose a city from the list.")
                               .arg(shownName),
                    kTitle, Messages::Buttons::Ok, Messages::Icon::Warning);
                return;
            }
            // After an edit the set holds the row as stored and every other
            // as the list shows it, so each entry still names its own row.
            if (mode == ModeAdd) {
                WaitCursor wait;
                // The new city becomes the one shown, so that a Modify that
                // follows changes it and no other row: it joined the set last.
                m_cities->moveLast();
                m_cityRow = m_cities->position();
                requeryCities();
            }
        }
        txtLat->setEnabled(false);
        txtLong->setEnabled(false);
        m_cityMode = ModeNone;
    });
}

void frmEditLongLat::CityDelete()
{
    RunGuarded(kTitle, [this] {
        if (!Globals::RecosDB || !m_cities)
            throw DatabaseError(QStringLiteral("The records database is not open."));
        // The row shown, by its identity: a name may stand for several rows.
        // A name typed over it names no row shown, and nothing is deleted.
        if (!moveTo(m_cities.get(), m_cityRow) || m_cities->field(kCity).toString() != cmbCityList->currentText())
            return;
        WaitCursor wait;
        changeShownRow([this] { m_cities->deleteRow(); }, [this] { showStoredCity(); });
        m_cityRow = -1;
        requeryCities();
        // The boxes show a city that is still there.
        selectEntry(cmbCityList, 0);
    });
}

// Degrees up to 180 (90 for a latitude) and minutes up to 59; otherwise
// the user is told why.
bool frmEditLongLat::DegreesInRange(QLineEdit *box)
{
    const bool latitude = box == txtLat;
    const QString title = latitude ? QStringLiteral("Invalid Latitude") : QStringLiteral("Invalid Longitude");
    const QString text = box->displayText();
    double value = 0;
    bool minutesOk = false;
    const long long minutes = Num::toLong(text.right(2), &minutesOk);
    QString why;
    if (!PlaceText::CheckValue(text, &value))
        return true; // a half-typed box is refused by Save
    if (value > 180)
        why = QStringLiteral("Please enter a value under 180.");
    else if (latitude && value > 90)
        why = QStringLiteral("Please enter a latitude of at most 90 degrees.");
    else if (minutesOk && minutes > 59)
        why = QStringLiteral("Please enter minutes under 60.");
    if (why.isEmpty())
        return true;
    Messages::show(why, title, Messages::Buttons::Ok, Messages::Icon::Warning);
    return false;
}

void frmEditLongLat::CheckDegrees(QLineEdit *box) { DegreesInRange(box); }

bool frmEditLongLat::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == txtLat || watched == txtLong)) {
        // Leaving the field, not the window: switching to another program
        // or opening a menu is no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            CheckDegrees(static_cast<QLineEdit *>(watched));
    }
    return QWidget::eventFilter(watched, event);
}

// -------------------------------------------------------------- countries

void frmEditLongLat::CountrySelected(int index)
{
    RunGuarded(kTitle, [this, index] {
        if (index < 0 || index >= cboCNTRY->count())
            return;
        const int row = cboCNTRY->itemData(index, RowRole).toInt();
        if (!moveTo(m_countries.get(), row))
            return;
        m_countryRow = row;
        const QString name = m_countries->field(QStringLiteral("Name")).toString();
        txtGMTDiff->showStored(m_countries->field(QStringLiteral("GMTDIF")), name);
        TellRefused(false, name);
    });
}

void frmEditLongLat::CountryAdd()
{
    m_countryMode = ModeAdd;
    cboCNTRY->setEditText(QString());
    txtGMTDiff->setText(QStringLiteral("+00.00"));
    cboCNTRY->setEnabled(true);
    txtGMTDiff->setEnabled(true);
    cmdCSave->setEnabled(true);
}

void frmEditLongLat::CountryModify()
{
    m_countryMode = ModeChange;
    cboCNTRY->setEnabled(true);
    txtGMTDiff->setEnabled(true);
    cmdCSave->setEnabled(true);
}

void frmEditLongLat::CountrySave()
{
    RunGuarded(kTitle, [this] {
        if (!Globals::RecosDB || !m_countries)
            throw DatabaseError(QStringLiteral("The records database is not open."));
        const QString name = cboCNTRY->currentText();
        // A country's difference reaches every city of it: one outside the
        // real zones would make them places no search takes.
        const auto gmt = Place::parseGmtText(txtGMTDiff->displayText());
        if ((m_countryMode == ModeAdd || m_countryMode == ModeChange) && !gmt) {
            const QString stored = txtGMTDiff->refusal();
            Messages::show(stored.isEmpty() ? LoadResString(9) : stored,
                           QStringLiteral("Invalid GMT"), Messages::Buttons::Ok, Messages::Icon::Warning);
            txtGMTDiff->setFocus();
            return;
        }
        if (m_countryMode == ModeAdd) {
            m_countries->addNew();
            m_countries->setField(QStringLiteral("Name"), name);
            m_countries->setField(QStringLiteral("GMTDIF"), Place::gmtText(*gmt));
            m_countries->update();
            WaitCursor wait;
            // The new country joined the set last; it becomes the one shown.
            m_countries->moveLast();
            m_countryRow = m_countries->position();
        } else if (m_countryMode == ModeChange) {
            // The row shown, found by its place in the table rather than by
            // the name in the box, which the user may have just changed.
            if (!moveTo(m_countries.get(), m_countryRow)) {
                Messages::show(QStringLiteral("Please select the country to modify from the list."), kTitle,
                               Messages::Buttons::Ok, Messages::Icon::Warning);
                return;
            }
            const QString oldName = m_countries->field(QStringLiteral("Name")).toString();
            const bool renamed = oldName != name;
            try {
                // The cities follow a new name in the same step: a city left
                // under the old name could no longer be saved.
                Transaction change(*Globals::RecosDB);
                m_countries->edit();
                m_countries->setField(QStringLiteral("Name"), name);
                m_countries->setField(QStringLiteral("GMTDIF"), Place::gmtText(*gmt));
                m_countries->update();
                if (renamed)
                    Globals::RecosDB->exec(
                        QStringLiteral("UPDATE City SET Country = ? WHERE Country = ? COLLATE NOCASE"),
                        {name, oldName});
                change.commit();
            } catch (const DatabaseError &e) {
                // Nothing was stored: the rows read back are the table's own again.
                if (e.cause() == DatabaseError::Cause::RowChanged)
                    showStoredCountry();
                else
                    requeryCountries();
                throw;
            } catch (...) {
                requeryCountries();
                throw;
            }
            if (renamed) {
                WaitCursor wait;
                // The cities this step renamed are read as stored now.
                if (m_cities)
                    requeryCities();
                if (cbocCountry->currentText().compare(oldName, Qt::CaseInsensitive) == 0)
                    cbocCountry->setEditText(name);
            }
        }
        requeryCountries();
        cmdCSave->setEnabled(false);
        m_countryMode = ModeNone;
    });
}

void frmEditLongLat::CountryDelete()
{
    RunGuarded(kTitle, [this] {
        if (!Globals::RecosDB || !m_countries)
            throw DatabaseError(QStringLiteral("The records database is not open."));
        // The row shown, by its identity, and only while the box still names it.
        if (!moveTo(m_countries.get(), m_countryRow)
            || m_countries->field(QStringLiteral("Name")).toString() != cboCNTRY->currentText())
            return;
        WaitCursor wait;
        changeShownRow([this] { m_countries->deleteRow(); }, [this] { showStoredCountry(); });
        m_countryRow = -1;
        requeryCountries();
        selectEntry(cboCNTRY, 0);
    });
}
