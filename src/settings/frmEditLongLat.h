#pragma once
// The options window: four tabs on one tab control, EditTab. Cities and
// countries of the records database (tabs 0 and 1), the ayanamsha and the
// node mode of the per-user store (tab 2), and the owner's name and address
// printed on the cover page (tab 3). Modeless; each tab saves on its own
// button and the window stays open.
#include "controls/AngleBox.h"
#include "controls/GmtBox.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class RecordSet;

class frmEditLongLat : public QWidget {
    Q_OBJECT
public:
    enum Tab { CitiesTab = 0, CountriesTab = 1, CalculationTab = 2, DetailsTab = 3 };
    // What Add and Modify left for Save. Each place tab has its own, so a
    // button pressed on one tab never decides what Save does on the other.
    enum EditMode { ModeNone = 0, ModeChange = 1, ModeAdd = 2 };

    explicit frmEditLongLat(QWidget *parent = nullptr);
    ~frmEditLongLat() override;

    // Shows the one options window, loading it first when it is not loaded,
    // on the given tab (below 0: the tab it shows already), not modal. A
    // window loaded now opens centred on `owner`.
    static frmEditLongLat *Open(int tab = -1, QWidget *owner = nullptr);

    QTabWidget *EditTab = nullptr;

    // Cities.
    QComboBox *cmbCityList = nullptr;
    AngleBox *txtLat = nullptr;
    QRadioButton *optNorth = nullptr;
    QRadioButton *optSouth = nullptr;
    AngleBox *txtLong = nullptr;
    QRadioButton *optEast = nullptr;
    QRadioButton *optWest = nullptr;
    QComboBox *cbocCountry = nullptr;
    GmtBox *txtCitGMT = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdChange = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdDelete = nullptr;

    // Countries.
    QComboBox *cboCNTRY = nullptr;
    GmtBox *txtGMTDiff = nullptr;
    QPushButton *cmdCAdd = nullptr;
    QPushButton *cmdCModify = nullptr;
    QPushButton *cmdCSave = nullptr;
    QPushButton *cmdCDel = nullptr;

    // Ayanamsha and Rahu's motion.
    QRadioButton *optLahiri = nullptr;
    QRadioButton *optRaman = nullptr;
    QRadioButton *optKP = nullptr;
    QRadioButton *optSayan = nullptr;
    QRadioButton *optCustom = nullptr;
    QRadioButton *optVakya = nullptr;
    QLineEdit *txtCustAyan = nullptr;
    QRadioButton *optRahuMean = nullptr;
    QRadioButton *optRahuTrue = nullptr;
    QPushButton *cmdSaveAyanKundStyle = nullptr;

    // Your details.
    QLineEdit *txtName = nullptr;
    QLineEdit *txtAddress = nullptr;
    QPushButton *cmdSaveYourDet = nullptr;

    QPushButton *cmdClose = nullptr;

    int CityMode() const { return m_cityMode; }
    int CountryMode() const { return m_countryMode; }
    // The edit mode of the place tab shown.
    int Mode() const;
    bool ListsLoaded() const { return m_listsLoaded; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildCitiesTab();
    QWidget *buildCountriesTab();
    QWidget *buildCalculationTab();
    QWidget *buildDetailsTab();
    void LoadSettings();
    void TabChanged(int index);
    void LoadLists();
    void RefillCountryLists();
    void RefillCityList();

    void CitySelected(int index);
    // Tells the stored values of the city (or the country) shown that its
    // boxes refused, naming the place and each value.
    void TellRefused(bool cities, const QString &owner);
    void CountryTextChanged(const QString &name);
    void CityAdd();
    void CityModify();
    void CitySave();
    void CityDelete();
    void CheckDegrees(QLineEdit *box);
    bool DegreesInRange(QLineEdit *box);

    void CountrySelected(int index);
    void CountryAdd();
    void CountryModify();
    void CountrySave();
    void CountryDelete();

    void SaveAyanamsha();
    void SaveDetails();

    void requeryCities();
    void requeryCountries();
    void showStoredCity();
    void showStoredCountry();
    // The city tab's boxes, as shown or typed.
    struct CityBoxes {
        QString name, lat, longy, country, gmt;
        bool north = true, east = true;
        // Takes each box the user changed from `shown` to `typed`.
        void takeTyped(const CityBoxes &shown, const CityBoxes &typed);
    };
    CityBoxes cityBoxes() const;
    void setCityBoxes(const CityBoxes &boxes);
    void selectEntry(QComboBox *list, int row);

    std::unique_ptr<RecordSet> m_cities;
    std::unique_ptr<RecordSet> m_countries;
    int m_cityMode = ModeNone;
    int m_countryMode = ModeNone;
    bool m_listsLoaded = false;
    int m_cityRow = -1;    // the row of the city shown, in table order; the recordset keeps its rowid
    CityBoxes m_cityShown; // the city's boxes as its row filled them
    int m_countryRow = -1; // the row of the country shown
};
