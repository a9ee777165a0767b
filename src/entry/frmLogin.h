#pragma once
// The entry window: a wizard of four steps (activity, when and where, the
// person, or the boy and the girl) with a column of picture buttons that
// moves between the steps and starts the search.
#include <QHash>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "entry/DateBox.h"
#include "platform/Database.h"

class BirthTime;
class HintLine;
class Place;
class PlaceFields;
class ImageButton;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolBar;
class clsHints;
class clsPerson;
class clsPlanets;
class StoredValueError;

class frmLogin : public QWidget {
    Q_OBJECT
public:
    explicit frmLogin(QWidget *parent = nullptr);
    ~frmLogin() override;

    // The window's load: colours, defaults, lists, databases, language,
    // the default category, step 1 and the chart calculators.
    void Load();

    int CurrentStep() const { return m_currentStep; }
    QString CurCategory() const { return m_curCategory; }
    QString CurMuhuName() const { return m_curMuhuName; }

    void ShowStep(int step);
    void SelectCategory(const QString &code);
    // The category buttons in their order, with their titles, texts and codes.
    struct Category {
        const char *button;
        const char *title;
        const char *description;
        const char *code;
    };
    static const std::vector<Category> &Categories();

    // Public check of an hh.mm field: true when the time is invalid (after
    // telling the user), false when it is valid.
    bool ValiDateTime(QLineEdit *timeBox);

    // Step 2 fields.
    QRadioButton *optMuhuRange = nullptr;
    QRadioButton *optMuhuCheck = nullptr;
    QGroupBox *framMuhuRange = nullptr;
    QGroupBox *framMuhuTimeRange = nullptr;
    QGroupBox *framMuhuCheck = nullptr;
    DateBox *dtMuhuFrom = nullptr;
    DateBox *dtMuhuTo = nullptr;
    DateBox *dtMuhuDate = nullptr;
    BirthTime *muhuFrom = nullptr;   // txtMuhDTFrom with optMuhuR1AMPM
    BirthTime *muhuTo = nullptr;     // txtMuhDTTo with optMuhR2AMPM
    BirthTime *muhuMoment = nullptr; // txtMuhuBTime with optMuhuAMPM
    PlaceFields *muhuPlace = nullptr;

    // Step 3 fields.
    QToolBar *tbTools = nullptr;
    QPushButton *cmdAdHorCity = nullptr;
    QComboBox *cmbPerson = nullptr;
    QRadioButton *optMale = nullptr; // optMF(0)
    QRadioButton *optFemale = nullptr; // optMF(1)
    QLineEdit *txtBDate = nullptr;
    BirthTime *personTime = nullptr;
    PlaceFields *personPlace = nullptr;

    // Step 4 fields.
    QComboBox *cmbBoyName = nullptr;
    QLineEdit *txtBoyDate = nullptr;
    BirthTime *boyTime = nullptr;
    PlaceFields *boyPlace = nullptr;
    QComboBox *cmbGalName = nullptr;
    QLineEdit *txtGalDate = nullptr;
    BirthTime *galTime = nullptr;
    PlaceFields *galPlace = nullptr;

    QTreeWidget *tvwMuhuList = nullptr;
    QLabel *lblMuhuDescHead = nullptr;
    QLabel *lblMuhuDesc = nullptr;
    QLabel *lblHints = nullptr;
    QComboBox *cmbLangu = nullptr;

    ImageButton *CmdGenerate = nullptr;
    ImageButton *flpBack = nullptr;
    ImageButton *flpHelp = nullptr;
    ImageButton *flpOptions = nullptr;
    ImageButton *flpAboutUs = nullptr;
    ImageButton *flpExit = nullptr;

    QFrame *framMuhus = nullptr;
    QFrame *frmMuhurtha = nullptr;
    QFrame *frmSingleGuy = nullptr;
    QFrame *frmMatch = nullptr;

    // The hook that runs the search and opens the result window; the step
    // machine calls it at step 3 or 4. Unset, RunSearch runs.
    std::function<void(frmLogin &)> GenerateResults;
    // What opens the result window after a search, and the settings editor
    // that the options button shows; the program connects both (src/app).
    std::function<void()> ShowResults;
    std::function<void()> ShowOptions;
    // Checks the fields and runs the search under the progress window; false
    // when a field or an error stopped it (the entry window is shown again).
    bool RunSearch();

    // The step machine's click on Generate and Back, and the exit button.
    void GenerateClicked();
    void BackClicked();
    void ExitClicked();

    // The date-span check before the persons' step.
    bool ValidateDateRange();
    // The dates the search computes are years the program computes: the
    // span's in range mode, the moment's always (its chart is made in either
    // mode). False after telling the user.
    bool CheckSearchDates();

    // The Generate road: the fields checked, the charts made anew and
    // filled, the engine run. False when a field stopped it.
    bool PrepareMuhurtha();
    bool CheckFieldsForSearch();
    // The party's place, or a message naming its box (and `cleared`, why
    // the party's boxes were emptied, where they were) and false.
    bool CheckPlace(PlaceFields *place, const QString &cleared = QString());
    // Why a party's boxes were emptied (its stored record was refused),
    // until a person is loaded into them or its name is typed over; empty
    // when they were not.
    QString ClearedReason(const PlaceFields *place) const { return m_clearedReason.value(place); }
    void InitPlanetObjects();
    void SetPersonFromForm();
    void SetCoupleFromForm();
    void SetMuhurthaMoment();
    std::shared_ptr<clsPlanets> MomentChart() const { return m_momentChart; }

    // The lists of the look-up boxes, and the reset of the birth fields
    // when no person is stored.
    void FillLists();
    void FillCountryLists();
    void FillPersonLists();
    void ClearBirthFields();

    // The person name boxes: typed or set text, a choice from the list, Enter.
    void personChange();
    void personClick();
    void personEnter();
    void coupleNameChange(QComboBox *nameBox);
    void coupleNameEnter(QComboBox *nameBox);

    // Person records: the single person's fields from and to table Person,
    // the boy's and the girl's fields from it, and the birth place to table City.
    void ShowPersonDetails();
    void LoadBoyDetails();
    void LoadGirlDetails();
    void SavePerson();
    void DeletePerson();
    void SaveCity();
    void tbToolsButtonClick(const QString &key);
    // The eighteen columns of a person row in their order, and their values
    // as the single person's boxes hold them.
    static const QStringList &PersonColumns();
    QVariantList PersonFromFields() const;
    // The single person's row as a save or an export writes it, after the
    // box being typed in is left and the row passes the checks of an
    // imported row; nothing when it fails (the user has been told why, in
    // the words of the command refused).
    enum class PersonUse { Save, Export };
    std::optional<QVariantList> CheckedPerson(PersonUse use = PersonUse::Save);

    // Person exchange files, made from the template ExpTemp.ZVP.
    struct FileDialogRequest {
        bool save = false;
        QString title;
        QString filter;
        QString fileName;   // preset name
        QString defaultExt; // added by a Save dialog when the name has none
    };
    // Asks for a file name; an empty answer is a cancel. Unset, the
    // system's file dialog asks.
    std::function<QString(const FileDialogRequest &)> FileDialog;
    void ExportPerson();
    void ExportDatabase();
    void MergeDB(bool isDB);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    QFrame *buildStep1();
    QFrame *buildStep2();
    QFrame *buildStep3();
    QFrame *buildStep4();
    void ShowFrame(QFrame *panel, bool visible);
    void SetDefaults();
    void OpenDatabases();
    void RestoreSelections();
    void OfferPlaces(PlaceFields *place);
    void muhuRangeClicked();
    void muhuCheckClicked();
    void PostHints(int index);
    // The hint line: a hint, unless a reason for clearing boxes is held there.
    void showHint(const QString &text);
    void holdHint(const QString &text);
    void watchMomentFields();
    void watchPersonFields();
    void loadCouple(bool boy);
    // A stored person's value that the record refuses, told in this
    // window's words with the person's name: the text and its title.
    static std::pair<QString, QString> storedRefusal(const QString &person, const StoredValueError &e);
    // The same, shortly, for the hint line and Generate: the value, the
    // person and which boxes were emptied (`whose`: "the boy's").
    static QString refusedShortly(const QString &person, const StoredValueError &e, const QString &whose);
    // A person whose stored record is refused: every box the record fills
    // is emptied, the boxes of a refused place value remember it by name,
    // and the reason is held on the hint line. `row` is the person's row.
    void showRefusedPerson(QLineEdit *date, BirthTime *time, PlaceFields *place, const RecordSet &row,
                           const QString &reason);
    // The reasons held for the parties of the step shown.
    void holdClearedReasons();
    // A party's boxes that a refused record emptied are all filled again
    // (date, time, place, and the single person's sex).
    bool partyFilled(const PlaceFields *place) const;
    // The reasons of parties filled again go, from the hint line too.
    void dropFilledReasons();
    // A person's time and its half of the day into a party's boxes.
    void showTime(BirthTime *time, const clsPerson &person);
    void showPlace(PlaceFields &fields, const Place &place);
    QString askFileName(const FileDialogRequest &request);
    void LanguageChosen();
    void LoadReportFonts(int rowOffset);

    int m_currentStep = 0;
    QString m_curCategory;
    QString m_curMuhuName;
    DatabasePtr m_langsDB;
    DatabasePtr m_muhuDB;
    std::unique_ptr<RecordSet> m_langRS;
    std::shared_ptr<clsPlanets> m_momentChart;
    std::unique_ptr<clsHints> m_hints;
    HintLine *m_hintLine = nullptr;
    QHash<const PlaceFields *, QString> m_clearedReason;
    std::optional<RecordSet> m_rsPerson; // the persons whose name begins with cmbPerson's text
    QString m_dialogFileName;             // the file name the last dialog left
};
