/*
 * Builds and drives the entry window: a banner, four step panels that share one area with only the
 * current one shown, a side column of picture buttons, a language box and a hint line. Step 1
 * picks a category and a muhurtha from the MUHU database. Step 2 takes the search mode, dates,
 * times and the muhurtha's place. Step 3 takes one person, or step 4 a boy and a girl when the
 * category is a marriage one. Generate moves through the steps, checking fields on the way, and on
 * the last step hides the window and runs the search under a progress window. Load must run after
 * construction: it fills defaults, opens the databases, restores the saved language and the stored
 * people, and shows step 1.
 */
#include "entry/frmLogin.h"

#include "calc/SweEphemeris.h"
#include "entry/BirthFields.h"
#include "entry/DateBox.h"
#include "entry/DateChecks.h"
#include "entry/FieldGuard.h"
#include "entry/HintLine.h"
#include "entry/PictureButton.h"
#include "controls/ImageButton.h"
#include "platform/gui/Help.h"
#include "startup/Functions2.h"
#include "startup/frmAbout.h"
#include "startup/frmStatus.h"
#include "startup/RunState.h"
#include "startup/SessionReset.h"
#include "platform/Progress.h"
#include "startup/StartupChecks.h"
#include "records/LanguageDB.h"
#include "records/clsHints.h"
#include "records/clsIni.h"
#include "entry/PlaceFields.h"
#include "platform/ErrorGuard.h"
#include "platform/Folders.h"
#include "platform/FolderTurn.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "records/Globals.h"
#include "records/MuhuCategory.h"
#include "records/PersonChecks.h"
#include "records/StringTable.h"
#include "records/clsPerson.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The window's title, and the prefix of the title SelectCategory writes with the chosen muhurtha's
// name.
const QString kTitle = QStringLiteral("Velantor");
// The country whose places are offered to a party that has no place yet (see OfferPlaces).
const QString kDefaultCountry = QStringLiteral("India");

// The step area: every panel stands at the same place.
const QRect kStepArea(0, 117, 579, 348);

// Every step panel is made here: placed on kStepArea and hidden until ShowStep shows it.
QFrame *stepPanel(QWidget *parent, const QString &name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setGeometry(kStepArea);
    // The selector names the panel by its object name, so the border image applies to the panel
    // alone and not to the frames and boxes inside it.
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { border-image: url(:/entry/pictures/panel.svg); }").arg(name));
    panel->hide();
    return panel;
}

// A date box that only takes digits in the shape dd/mm/yyyy; unfilled positions show as "_".
QLineEdit *dateBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setInputMask(QStringLiteral("99/99/9999;_"));
    box->setFixedWidth(90);
    return box;
}

} // namespace

// Built once, on first use, and kept for the program's life. Each entry gives a step 1 button's
// object name, the title and description shown when it is clicked, and the code that
// SelectCategory matches against the MUHU table's Category column.
const std::vector<frmLogin::Category> &frmLogin::Categories()
{
    static const std::vector<Category> list = {
        {"butBusiness", "Business", "Auspicious timings for performing various business activities.", "Business"},
        {"butBuySell", "Buying and Selling", "Muhurthas for buying and selling things.", "BUYSELL"},
        {"butConstruction", "Construction", "Muhurthas for constructing your home and other buildings.", "Construction"},
        {"butCourt", "Court", "Muhurthas for filing a court case and punishing your enemy.", "Court"},
        {"butEducation", "Education", "Auspicious Muhurthas for Educational endeavours.", "Education"},
        {"butElection", "Election", "Auspicious Muhurthas for election related activities.", "Election"},
        {"butFarming", "Farming", "Important Muhurthas for agricultural activities.", "Farming"},
        {"butFinancial", "Financial", "Muhurthas related to financial transactions.", "FINANCE"},
        {"butHome", "Entering a House", "Auspicious Muhurthas for entering a house.", "ENTERHOME"},
        {"butJanma", "Janma Sanskars", "Muhurthas for performing various post-birth rites.", "BIRTHRITES"},
        {"butJob", "Job", "Muhurthas related to jobs.", "Job"},
        {"butJourney", "Journey", "Auspicious Muhurthas for Journeys.", "Journey"},
        {"butMarriage", "Marriage", "Muhurthas related to Marriage.", "Marriage"},
        {"butMiscllaneous", "Miscellaneous Muhurthas", "Important miscellaneous Muhurthas.", "Miscellaneous"},
    };
    return list;
}

// Kept at file scope, outside any namespace, because Qt's resource-initialisation macro must not
// be used inside one.
static void initPictures() { Q_INIT_RESOURCE(pictures); }

// Only builds the widgets; the lists, databases and saved choices are filled later by Load.
frmLogin::frmLogin(QWidget *parent) : QWidget(parent)
{
    // The pictures live in this static library; register them before use.
    initPictures();
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(kTitle);
    buildUi();
}

frmLogin::~frmLogin()
{
    // As the window is taken down it is hidden and the focus leaves its
    // fields: a place box then reports a choice, and a field its leaving.
    // Their handlers write hints into this window and read its members, so
    // none of them may run once the members are gone.
    for (QObject *child : findChildren<QObject *>())
        child->blockSignals(true);
    // The field guards are children of this window; they are deleted here, while the members their
    // callbacks use still exist, and not left to the base class's deletion of children.
    qDeleteAll(findChildren<FieldGuard *>());
}

void frmLogin::buildUi()
{
    // The banner's height of 117 is the top of kStepArea, so the step panels sit directly under
    // it.
    setFixedSize(720, 520);
    auto *banner = new QLabel(this);
    banner->setGeometry(0, 0, 720, 117);
    banner->setPixmap(QIcon(QStringLiteral(":/entry/pictures/banner.svg")).pixmap(720, 117));

    // The steps must be built before the loop below and the watch calls, which use the
    // PlaceFields, dates and times that these builders create.
    framMuhus = buildStep1();
    frmMuhurtha = buildStep2();
    frmSingleGuy = buildStep3();
    frmMatch = buildStep4();

    // The side column of picture buttons.
    auto *side = new QWidget(this);
    // Right of the step area, which ends at x 579.
    side->setGeometry(590, 125, 122, 340);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    CmdGenerate = makePictureButton(side, QStringLiteral("CmdGenerate"));
    flpBack = makePictureButton(side, QStringLiteral("flpBack"));
    flpHelp = makePictureButton(side, QStringLiteral("flpHelp"));
    flpOptions = makePictureButton(side, QStringLiteral("flpOptions"));
    flpAboutUs = makePictureButton(side, QStringLiteral("flpAboutUs"));
    flpExit = makePictureButton(side, QStringLiteral("flpExit"));
    for (ImageButton *b : {CmdGenerate, flpBack, flpHelp, flpOptions, flpAboutUs, flpExit})
        sideLayout->addWidget(b);
    sideLayout->addStretch();
    connect(CmdGenerate, &ImageButton::Click, this, &frmLogin::GenerateClicked);
    connect(flpBack, &ImageButton::Click, this, &frmLogin::BackClicked);
    connect(flpExit, &ImageButton::Click, this, &frmLogin::ExitClicked);
    connect(flpHelp, &ImageButton::Click, this, [] { ShowManual(); });
    // After the options dialog, hint 16 is posted through a fresh clsHints, not through PostHints,
    // so it is shown even while a reason is held.
    connect(flpOptions, &ImageButton::Click, this, [this] {
        if (ShowOptions)
            ShowOptions();
        clsHints().PostHints(16, lblHints);
        m_hintLine->fit();
    });
    connect(flpAboutUs, &ImageButton::Click, this, [this] {
        // Modal and on the stack: the about box is gone once exec returns.
        frmAbout about(this);
        about.exec();
    });

    cmbLangu = new QComboBox(this);
    cmbLangu->setObjectName(QStringLiteral("cmbLangu"));
    cmbLangu->setGeometry(590, 472, 122, 24);
    cmbLangu->setEditable(false); // only list entries can be chosen
    // activated fires only for a user's choice, so the index set by RestoreSelections does not run
    // this a second time.
    connect(cmbLangu, &QComboBox::activated, this, [this] { LanguageChosen(); });
    lblHints = new QLabel(this);
    lblHints->setObjectName(QStringLiteral("lblHints"));
    lblHints->setGeometry(8, 468, 575, 48);
    lblHints->setWordWrap(true);
    lblHints->setStyleSheet(QStringLiteral("color: #5e1a0e;"));
    m_hintLine = new HintLine(this, lblHints);
    // Only the hint callback is given for the language box; it has no check.
    FieldGuard::watch(cmbLangu, {[this] { PostHints(15); }, {}, {}, false});

    // Routes each party's messages to the hint line: plain and numbered hints show, reasons are
    // held, and a user's act releases the hold.
    for (PlaceFields *p : {muhuPlace, personPlace, boyPlace, galPlace}) {
        p->hint = [this](const QString &text) { showHint(text); };
        p->numberedHint = [this](int n) { PostHints(n); };
        p->reason = [this](const QString &text) { holdHint(text); };
        p->acted = [this] { m_hintLine->release(); };
    }
    watchMomentFields();
    watchPersonFields();
}

void frmLogin::showHint(const QString &text) { m_hintLine->show(text); }

void frmLogin::holdHint(const QString &text) { m_hintLine->hold(text); }

// While the hint line holds a reason, numbered hints are dropped, so a reason for cleared boxes
// stays readable until the user acts.
void frmLogin::PostHints(int index)
{
    if (m_hintLine->held())
        return;
    // The hints object is made on the first numbered hint and kept for the window's life.
    if (!m_hints)
        m_hints = std::make_unique<clsHints>();
    m_hints->PostHints(index, lblHints);
    m_hintLine->fit();
}

void frmLogin::watchMomentFields()
{
    // Each call makes a callback that shows the given text as a hint; the pointer it keeps is a
    // string literal, which lives for the whole program.
    auto text = [this](const char *t) { return [this, t] { showHint(QString::fromLatin1(t)); }; };
    FieldGuard::watch(optMuhuRange, {text("Find the best Muhurtha from a given time range."), {}, {}, false});
    FieldGuard::watch(optMuhuCheck, {text("Check a particular moment for auspiciousness."), {}, {}, false});
    // A date the program cannot compute is refused where it is typed, and
    // the field never holds one.
    auto checkDate = [](DateBox *d) {
        // For example, a year just after SweEphemeris::LastYear is outside this range and is
        // refused as it is typed.
        d->setDateRange(QDate(SweEphemeris::FirstYear, 1, 1), QDate(SweEphemeris::LastYear, 12, 31));
        d->setRefusalText(DateChecks::YearsMessage(SweEphemeris::FirstYear));
        return [d] { return DateChecks::RefuseSearchDate(d); };
    };
    FieldGuard::watch(dtMuhuFrom, {text("Muhurta will be searched from this date."), checkDate(dtMuhuFrom), {}, false});
    FieldGuard::watch(dtMuhuTo, {text("Muhurta will be searched to this date."), checkDate(dtMuhuTo), {}, false});
    // The single moment's date has a check but no hint.
    FieldGuard::watch(dtMuhuDate, {{}, checkDate(dtMuhuDate), {}, false});
    struct TimeField {
        BirthTime *time;
        const char *hint;
    };
    // The moment's time has no hint text, so an empty callback is passed in its place.
    for (const TimeField &f : {TimeField{muhuFrom, "Start time for Muhurta search."},
                               TimeField{muhuTo, "End time for Muhurta search."}, TimeField{muhuMoment, nullptr}}) {
        BirthTime *t = f.time;
        // The check calls ValiDateTime, which answers true when the time is refused; leaving the
        // box then runs the BirthTime's own leave step.
        FieldGuard::watch(t->time, {f.hint ? text(f.hint) : std::function<void()>(),
                                    [this, t] { return ValiDateTime(t->time); }, [t] { t->leave(); }, true});
    }
    // Only the single moment's AM and PM options post hints (8 and 9); the range's options have
    // none.
    FieldGuard::watch(muhuMoment->am, {[this] { PostHints(8); }, {}, {}, false});
    FieldGuard::watch(muhuMoment->pm, {[this] { PostHints(9); }, {}, {}, false});
}


QFrame *frmLogin::buildStep1()
{
    QFrame *panel = stepPanel(this, QStringLiteral("framMuhus"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(10, 10, 10, 10);
    const auto &cats = Categories();
    // Fourteen buttons go into seven rows and two columns, filled column by column: index 9
    // ("butJanma") lands at row 2, column 1.
    for (size_t i = 0; i < cats.size(); ++i) {
        const Category &c = cats[i];
        ImageButton *b = makePictureButton(panel, QString::fromLatin1(c.button));
        grid->addWidget(b, int(i % 7), int(i / 7));
        // The category is captured by value, so each button keeps its own entry.
        connect(b, &ImageButton::Click, this, [this, c] {
            lblMuhuDescHead->setText(QString::fromLatin1(c.title));
            lblMuhuDesc->setText(QString::fromLatin1(c.description));
            SelectCategory(QString::fromLatin1(c.code));
        });
    }
    auto *right = new QVBoxLayout;
    lblMuhuDescHead = new QLabel(panel);
    lblMuhuDescHead->setObjectName(QStringLiteral("lblMuhuDescHead"));
    lblMuhuDescHead->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px; color: #5e1a0e;"));
    lblMuhuDesc = new QLabel(panel);
    lblMuhuDesc->setObjectName(QStringLiteral("lblMuhuDesc"));
    lblMuhuDesc->setWordWrap(true);
    tvwMuhuList = new QTreeWidget(panel);
    tvwMuhuList->setObjectName(QStringLiteral("tvwMuhuList"));
    tvwMuhuList->setHeaderHidden(true);
    tvwMuhuList->setRootIsDecorated(false);
    right->addWidget(lblMuhuDescHead);
    right->addWidget(lblMuhuDesc);
    right->addWidget(tvwMuhuList, 1);
    // The description, heading and muhurtha list take the third column across all seven rows and
    // get its spare width.
    grid->addLayout(right, 0, 2, 7, 1);
    grid->setColumnStretch(2, 1);
    connect(tvwMuhuList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // Clicking an item makes it the muhurtha that Generate searches for; the window title is
        // left as SelectCategory last set it.
        if (item)
            m_curMuhuName = item->text(0);
    });
    // A double-click also moves on to step 2, without Generate's checks.
    connect(tvwMuhuList, &QTreeWidget::itemDoubleClicked, this, [this] { ShowStep(2); });
    return panel;
}

QFrame *frmLogin::buildStep2()
{
    QFrame *panel = stepPanel(this, QStringLiteral("frmMuhurtha"));
    auto *outer = new QVBoxLayout(panel);
    outer->setContentsMargins(12, 8, 12, 8);
    auto *mode = new QGroupBox(QStringLiteral("Select a Search Mode"), panel);
    auto *modeLayout = new QHBoxLayout(mode);
    optMuhuRange = new QRadioButton(QStringLiteral("&Find Best Time in a range"), mode);
    optMuhuCheck = new QRadioButton(QStringLiteral("&Check Auspiciouness of a particular time"), mode);
    modeLayout->addWidget(optMuhuRange);
    modeLayout->addWidget(optMuhuCheck);
    outer->addWidget(mode);
    // clicked fires for the user's click only; ShowStep calls these handlers itself when it
    // changes step.
    connect(optMuhuRange, &QRadioButton::clicked, this, &frmLogin::muhuRangeClicked);
    connect(optMuhuCheck, &QRadioButton::clicked, this, &frmLogin::muhuCheckClicked);

    auto *when = new QHBoxLayout;
    // The date range and the time range are shown together in range mode; the single date and time
    // are shown in check mode (see muhuRangeClicked and muhuCheckClicked).
    framMuhuRange = new QGroupBox(panel);
    auto *rangeGrid = new QGridLayout(framMuhuRange);
    dtMuhuFrom = new DateBox(framMuhuRange);
    dtMuhuTo = new DateBox(framMuhuRange);
    rangeGrid->addWidget(new QLabel(QStringLiteral("Date From:"), framMuhuRange), 0, 0);
    rangeGrid->addWidget(dtMuhuFrom, 0, 1);
    rangeGrid->addWidget(new QLabel(QStringLiteral("To:"), framMuhuRange), 1, 0);
    rangeGrid->addWidget(dtMuhuTo, 1, 1);
    when->addWidget(framMuhuRange);

    framMuhuTimeRange = new QGroupBox(panel);
    auto *timeGrid = new QGridLayout(framMuhuTimeRange);
    muhuFrom = new BirthTime(framMuhuTimeRange);
    muhuTo = new BirthTime(framMuhuTimeRange);
    muhuFrom->time->setObjectName(QStringLiteral("txtMuhDTFrom"));
    muhuTo->time->setObjectName(QStringLiteral("txtMuhDTTo"));
    timeGrid->addWidget(BuddyLabel(QStringLiteral("T&ime From:"), muhuFrom->time), 0, 0);
    timeGrid->addWidget(muhuFrom->time, 0, 1);
    timeGrid->addWidget(muhuFrom->am, 0, 2);
    timeGrid->addWidget(muhuFrom->pm, 0, 3);
    timeGrid->addWidget(BuddyLabel(QStringLiteral("T&o"), muhuTo->time), 1, 0);
    timeGrid->addWidget(muhuTo->time, 1, 1);
    timeGrid->addWidget(muhuTo->am, 1, 2);
    timeGrid->addWidget(muhuTo->pm, 1, 3);
    when->addWidget(framMuhuTimeRange);

    framMuhuCheck = new QGroupBox(panel);
    auto *checkGrid = new QGridLayout(framMuhuCheck);
    dtMuhuDate = new DateBox(framMuhuCheck);
    muhuMoment = new BirthTime(framMuhuCheck);
    muhuMoment->time->setObjectName(QStringLiteral("txtMuhuBTime"));
    checkGrid->addWidget(BuddyLabel(QStringLiteral("&Date:"), dtMuhuDate), 0, 0);
    checkGrid->addWidget(dtMuhuDate, 0, 1, 1, 3);
    checkGrid->addWidget(BuddyLabel(QStringLiteral("&Time:"), muhuMoment->time), 1, 0);
    checkGrid->addWidget(muhuMoment->time, 1, 1);
    checkGrid->addWidget(muhuMoment->am, 1, 2);
    checkGrid->addWidget(muhuMoment->pm, 1, 3);
    when->addWidget(framMuhuCheck);
    outer->addLayout(when);

    auto *placeBox = new QGroupBox(panel);
    auto *placeGrid = new QGridLayout(placeBox);
    // The place fields lay out their own boxes; the object names set here are the ones the rest of
    // the program looks the boxes up by.
    muhuPlace = new PlaceFields(placeBox, PlaceFields::Party::Muhurtha);
    muhuPlace->country->setObjectName(QStringLiteral("cmbMuhuCountry"));
    muhuPlace->city->setObjectName(QStringLiteral("cmbMuhuCity"));
    muhuPlace->lati->setObjectName(QStringLiteral("txtMuhuLati"));
    muhuPlace->ns->setObjectName(QStringLiteral("TxtMuhuNS"));
    muhuPlace->longi->setObjectName(QStringLiteral("txtMuhuLongi"));
    muhuPlace->ew->setObjectName(QStringLiteral("txtMuhuEW"));
    muhuPlace->gmt->setObjectName(QStringLiteral("txtMuhuGMT"));
    muhuPlace->addTo(placeGrid, 0);
    outer->addWidget(placeBox, 1);
    return panel;
}

QFrame *frmLogin::buildStep3()
{
    QFrame *panel = stepPanel(this, QStringLiteral("frmSingleGuy"));
    auto *outer = new QVBoxLayout(panel);
    outer->setContentsMargins(14, 6, 14, 6);
    outer->setSpacing(2);

    tbTools = new QToolBar(panel);
    tbTools->setObjectName(QStringLiteral("tbTools"));
    tbTools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbTools->setIconSize(QSize(18, 18));
    // Six captions in the panel's width.
    tbTools->setStyleSheet(QStringLiteral("QToolButton { padding: 0px 1px; font-size: 11px; }"));
    struct Tool {
        const char *caption, *key, *tip;
        QStyle::StandardPixmap icon;
    };
    const Tool tools[] = {
        {"Save Person", "Save", "Save Person To Database", QStyle::SP_DialogSaveButton},
        {"Delete Person", "Delete", "Delete Person From Database", QStyle::SP_TrashIcon},
        {"Save To File", "SaveFile", "Save Person To File", QStyle::SP_FileIcon},
        {"Get From File", "GetFile", "Get Person From File", QStyle::SP_DialogOpenButton},
        {"Save Database", "SaveDB", "Save Database To File", QStyle::SP_DriveHDIcon},
        {"Get Database", "GetDB", "Merge Database From File", QStyle::SP_DirOpenIcon},
    };
    for (const Tool &t : tools) {
        // Each action keeps its key both as data and as object name; the toolbar's handler passes
        // the data on to tbToolsButtonClick.
        QAction *a = tbTools->addAction(style()->standardIcon(t.icon), QString::fromLatin1(t.caption));
        a->setToolTip(QString::fromLatin1(t.tip));
        a->setData(QString::fromLatin1(t.key));
        a->setObjectName(QString::fromLatin1(t.key));
    }
    connect(tbTools, &QToolBar::actionTriggered, this,
            [this](QAction *a) { Guarded([this, a] { tbToolsButtonClick(a->data().toString()); }); });
    outer->addWidget(tbTools);

    auto *heading = new QLabel(QStringLiteral("Fill your birth details"), panel);
    heading->setStyleSheet(QStringLiteral("font-weight: bold; color: #5e1a0e;"));
    outer->addWidget(heading);

    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(3);
    outer->addLayout(grid, 1);
    cmbPerson = new QComboBox(panel);
    cmbPerson->setObjectName(QStringLiteral("cmbPerson"));
    cmbPerson->setEditable(true);
    cmbPerson->setInsertPolicy(QComboBox::NoInsert);
    // No completer: the name's look-up is done by personChange as the text changes.
    cmbPerson->setCompleter(nullptr);
    cmbPerson->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbPerson->setMinimumContentsLength(10);
    // No longer than the import takes, so a person saved here is one it takes again.
    LimitTextLength(cmbPerson, QStringLiteral("A name"));
    grid->addWidget(BuddyLabel(QStringLiteral("&Name:"), cmbPerson), 0, 0);
    grid->addWidget(cmbPerson, 0, 1, 1, 3);
    optMale = new QRadioButton(QStringLiteral("&Male"), panel);
    optFemale = new QRadioButton(QStringLiteral("&Female"), panel);
    optMale->setToolTip(QStringLiteral("Males (ALT+M)"));
    optFemale->setToolTip(QStringLiteral("Females  (ALT+A)"));
    optMale->setChecked(true);
    // Exclusive between themselves only, not with the AM/PM options of the same panel.
    auto *sexGroup = new QButtonGroup(panel);
    sexGroup->addButton(optMale, 0);
    sexGroup->addButton(optFemale, 1);
    auto *sexRow = new QHBoxLayout;
    sexRow->addWidget(optMale);
    sexRow->addWidget(optFemale);
    sexRow->addStretch();
    grid->addLayout(sexRow, 1, 1, 1, 3);
    txtBDate = dateBox(panel);
    txtBDate->setObjectName(QStringLiteral("txtBDate"));
    txtBDate->setToolTip(QStringLiteral("Person's Date of Birth(ALT+B)"));
    grid->addWidget(BuddyLabel(QStringLiteral("Birth &Date:"), txtBDate), 2, 0);
    grid->addWidget(txtBDate, 2, 1);
    personTime = new BirthTime(panel);
    personTime->time->setObjectName(QStringLiteral("txtBTime"));
    personTime->time->setToolTip(QStringLiteral("Person's Time of Birth (ALT+T)"));
    grid->addWidget(BuddyLabel(QStringLiteral("Birth &Time:"), personTime->time), 3, 0);
    grid->addWidget(personTime->time, 3, 1);
    grid->addWidget(personTime->am, 3, 2);
    grid->addWidget(personTime->pm, 3, 3);
    personPlace = new PlaceFields(panel, PlaceFields::Party::Person);
    personPlace->country->setObjectName(QStringLiteral("cmbCountry"));
    personPlace->city->setObjectName(QStringLiteral("cmbCity"));
    personPlace->lati->setObjectName(QStringLiteral("txtLati"));
    personPlace->lati->setToolTip(QStringLiteral("Latitude"));
    personPlace->ns->setObjectName(QStringLiteral("TextNS"));
    personPlace->longi->setObjectName(QStringLiteral("txtLongi"));
    personPlace->longi->setToolTip(QStringLiteral("Longitude"));
    personPlace->ew->setObjectName(QStringLiteral("TextEW"));
    personPlace->gmt->setObjectName(QStringLiteral("txtGMT"));
    // The place fields take rows from 4 on; the city-save button sits beside them in column 4, and
    // column 5 takes the spare width.
    personPlace->addTo(grid, 4);
    cmdAdHorCity = new QPushButton(QStringLiteral("&Save"), panel);
    cmdAdHorCity->setObjectName(QStringLiteral("cmdAdHorCity"));
    cmdAdHorCity->setToolTip(LoadResString(121));
    grid->addWidget(cmdAdHorCity, 4, 4);
    grid->setColumnStretch(5, 1);
    connect(cmdAdHorCity, &QPushButton::clicked, this, [this] { Guarded([this] { SaveCity(); }); });

    OnTextChange(cmbPerson, [this] { personChange(); });
    // A choice from a list is the user's act: the hint line is theirs again.
    connect(cmbPerson, &QComboBox::activated, this, [this] {
        m_hintLine->release();
        Guarded([this] { personClick(); });
    });
    // An apostrophe is swallowed and never reaches the name box; Enter runs personEnter and is
    // consumed, so the combo box does not also act on it.
    WatchKeys(cmbPerson, [this](QKeyEvent *e) {
        if (e->text() == QLatin1String("'"))
            return true;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            personEnter();
            return true;
        }
        return false;
    });
    return panel;
}

QFrame *frmLogin::buildStep4()
{
    QFrame *panel = stepPanel(this, QStringLiteral("frmMatch"));
    auto *cols = new QHBoxLayout(panel);
    cols->setContentsMargins(8, 6, 8, 6);
    struct Side {
        const char *title, *nameBox, *dateBox, *timeBox, *country, *place, *lat, *ns, *lon, *ew, *gmt;
    };
    // The object names of both sides' boxes, in the order the loop below uses them: index 0 is the
    // boy's, index 1 the girl's.
    const Side sides[2] = {
        {"Fill Boy's details here.", "cmbBoyName", "txtBoyDate", "txtBoyTime", "cmbBoyCountry", "cmbBoyPlace",
         "txtBoyLatti", "txtBoyNS", "txtBoyLongi", "txtBoyEW", "txtBoyGMT"},
        {"Fill Girl's details here.", "cmbGalName", "txtGalDate", "txtGalTime", "cmbGalCountry", "cmbGalPlace",
         "txtGalLatti", "txtGalNS", "txtGalLongi", "txtGalEW", "txtGalGMT"},
    };
    for (int s = 0; s < 2; ++s) {
        auto *box = new QGroupBox(QString::fromLatin1(sides[s].title), panel);
        auto *grid = new QGridLayout(box);
        grid->setVerticalSpacing(3);
        auto *name = new QComboBox(box);
        name->setObjectName(QString::fromLatin1(sides[s].nameBox));
        name->setEditable(true);
        name->setInsertPolicy(QComboBox::NoInsert);
        name->setCompleter(nullptr);
        name->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        name->setMinimumContentsLength(10);
        LimitTextLength(name, QStringLiteral("A name"));
        grid->addWidget(BuddyLabel(QStringLiteral("&Name:"), name), 0, 0);
        grid->addWidget(name, 0, 1, 1, 3);
        QLineEdit *date = dateBox(box);
        date->setObjectName(QString::fromLatin1(sides[s].dateBox));
        grid->addWidget(BuddyLabel(QStringLiteral("&Date:"), date), 1, 0);
        grid->addWidget(date, 1, 1, 1, 2);
        // The second argument sets this BirthTime apart from the ones on the other steps.
        auto *time = new BirthTime(box, true);
        time->time->setObjectName(QString::fromLatin1(sides[s].timeBox));
        grid->addWidget(BuddyLabel(QStringLiteral("&Time:"), time->time), 2, 0);
        grid->addWidget(time->time, 2, 1);
        grid->addWidget(time->am, 2, 2);
        grid->addWidget(time->pm, 2, 3);
        auto *place = new PlaceFields(box, s == 0 ? PlaceFields::Party::Boy : PlaceFields::Party::Girl);
        place->country->setObjectName(QString::fromLatin1(sides[s].country));
        place->city->setObjectName(QString::fromLatin1(sides[s].place));
        place->lati->setObjectName(QString::fromLatin1(sides[s].lat));
        place->ns->setObjectName(QString::fromLatin1(sides[s].ns));
        place->longi->setObjectName(QString::fromLatin1(sides[s].lon));
        place->ew->setObjectName(QString::fromLatin1(sides[s].ew));
        place->gmt->setObjectName(QString::fromLatin1(sides[s].gmt));
        place->addTo(grid, 3);
        cols->addWidget(box);
        // The boxes made for side 0 become the boy's members and those for side 1 the girl's, so
        // later code reaches them by name.
        if (s == 0) {
            cmbBoyName = name;
            txtBoyDate = date;
            boyTime = time;
            boyPlace = place;
        } else {
            cmbGalName = name;
            txtGalDate = date;
            galTime = time;
            galPlace = place;
        }
        OnTextChange(name, [this, name] { coupleNameChange(name); });
        // s is captured by value; loadCouple receives true for the boy's box and false for the
        // girl's.
        connect(name, &QComboBox::activated, this, [this, s] {
            m_hintLine->release();
            Guarded([this, s] { loadCouple(s == 0); });
        });
        WatchKeys(name, [this, name](QKeyEvent *e) {
            if (e->text() == QLatin1String("'"))
                return true;
            if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
                coupleNameEnter(name);
                return true;
            }
            return false;
        });
    }
    return panel;
}

void frmLogin::Load()
{
    // One turn at the user folder for the whole load, not one a statement.
    const FolderTurn::Action loading;
    // The main window's Entry command comes back here.
    Session::SetEntryWindow(this);
    // The saved page and chart colours, for every page and chart from the first one on.
    Guarded([] { LoadPageColors(); });
    // The order matters: the databases must be open before RestoreSelections reads the language
    // list and LanguageChosen reads the language table.
    SetDefaults();
    Guarded([this] { FillLists(); });
    OpenDatabases();
    Globals::AppMode = Globals::MuhurthaMode;
    // The first stored person into the name box, whose look-up shows that person.
    Guarded([this] {
        // The where clause "1" matches every row, so this is the first person in stored order;
        // nothing is set when the table is empty.
        if (const QVariantMap first = Lookup::first(QStringLiteral("Person"), QStringLiteral("1"), {});
            !first.isEmpty())
            cmbPerson->setEditText(first.value(QStringLiteral("Name")).toString());
    });
    // Restores the saved report language, which also loads its fonts and language database.
    RestoreSelections();
    Guarded([this] {
        // Each couple box and the person box with entries starts at its first entry, loaded as if
        // the user had chosen it.
        for (QComboBox *box : {cmbBoyName, cmbGalName}) {
            if (box->count() > 0) {
                box->setCurrentIndex(0);
                loadCouple(box == cmbBoyName);
            }
        }
        if (cmbPerson->count() > 0) {
            cmbPerson->setCurrentIndex(0);
            personClick();
        }
    });
    // The default category, as a click on its button.
    for (const Category &c : Categories()) {
        // Sets the heading and description as a click on the Janma Sanskars button would, before
        // its muhurthas are listed.
        if (QString::fromLatin1(c.code) == QLatin1String("BIRTHRITES")) {
            lblMuhuDescHead->setText(QString::fromLatin1(c.title));
            lblMuhuDesc->setText(QString::fromLatin1(c.description));
        }
    }
    SelectCategory(QStringLiteral("BIRTHRITES"));
    ShowStep(1);
}

void frmLogin::SetDefaults()
{
    // Every date box starts at today and every time box at the current time: at 14:05 each time
    // box is given "14.05" (24-hour clock).
    const QDateTime now = QDateTime::currentDateTime();
    dtMuhuDate->setDate(now.date());
    const QString hhmm = now.toString(QStringLiteral("HH.mm"));
    for (BirthTime *t : {muhuMoment, muhuFrom, muhuTo}) {
        t->time->setText(hhmm);
        // Runs each box's leave step, so the text set from code is handled as if the user had
        // typed it and left.
        t->leave();
    }
    dtMuhuFrom->setDate(now.date());
    dtMuhuTo->setDate(now.date());
}

void frmLogin::OpenDatabases()
{
    // A damaged page is told as damage of its file, not as the engine's words on a later read.
    const QString reinstall = QStringLiteral("Please re-install the program.");
    // Both files are opened read-only; a damaged file is reported with the reinstall message.
    m_langsDB = Database::openIntact(Folders::programFile(QStringLiteral("EPHE/COMMON/LANGS.Dat")),
                                     Database::Mode::ReadOnly, reinstall);
    m_muhuDB = Database::openIntact(Folders::programFile(QStringLiteral("EPHE/COMMON/MUHU.DAT")),
                                    Database::Mode::ReadOnly, reinstall);
    cmbLangu->clear();
    RecordSet rs = RecordSet::select(m_langsDB, QStringLiteral("Language"), QString(), {}, QStringLiteral("Name"));
    // Only the English row is listed, and only when it is included; the list is empty when there
    // is no such row or it is excluded.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = rs.field(QStringLiteral("Name")).toString();
        const QVariant include = rs.field(QStringLiteral("Include"));
        // Start-up may have worked the flag out in memory when the list could not be written.
        const bool included = Startup::LanguageIncluded(rs.field(QStringLiteral("directory")).toString(),
                                                        !include.isNull() && include.toInt() != 0);
        if (name == QLatin1String("English") && included)
            cmbLangu->addItem(name);
    }
}

void frmLogin::RestoreSelections()
{
    // With no language listed, the user is warned and LanguageChosen does not run, so no language
    // row or fonts are loaded.
    if (cmbLangu->count() == 0) {
        Messages::show(QStringLiteral("No report language is installed: the report texts cannot be found."),
                       kTitle, Messages::Buttons::Ok, Messages::Icon::Warning);
        return;
    }
    bool ok = false;
    long long index = Num::toLong(IniFile().GetIniString(QStringLiteral("SelLang"), QStringLiteral("0")), &ok);
    // A stored choice that is not a list index falls back to the first entry.
    if (!ok || index < 0 || index > cmbLangu->count() - 1)
        index = 0;
    cmbLangu->setCurrentIndex(int(index));
    LanguageChosen();
}

void frmLogin::LanguageChosen()
{
    // A failure is told and the choice goes on with its next step.
    RunGuarded(
        QStringLiteral("An Error Occurred"),
        [this] {
            // The row of the chosen language, by its name, is kept for LoadReportFonts.
            m_langRS = std::make_unique<RecordSet>(RecordSet::select(
                m_langsDB, QStringLiteral("Language"), QStringLiteral("Name = ?"), {cmbLangu->currentText()}));
            // The first row of the selection is read.
            LoadReportFonts(0);
        },
        Messages::Icon::Warning);
    // Stored only when it changed: a start writes nothing.
    const QString chosen = QString::number(cmbLangu->currentIndex());
    // Compared as text with the stored value, whose default is "0".
    if (IniFile().GetIniString(QStringLiteral("SelLang"), QStringLiteral("0")) != chosen)
        IniFile().WriteIniString(QStringLiteral("SelLang"), chosen);
    // Runs even when the look-up above failed and was reported.
    OpenLanguageDB();
}

void frmLogin::LoadReportFonts(int rowOffset)
{
    // move is relative to the first row here, so rowOffset 0 reads the first row and 1 the second.
    m_langRS->moveFirst();
    m_langRS->move(rowOffset);
    auto &f = Globals::ReportFonts;
    // Each size column is read as an integer and narrowed to 16 bits for the font settings.
    auto size = [this](const char *column) { return std::int16_t(m_langRS->field(QLatin1String(column)).toInt()); };
    auto flag = [this](const char *column) { return m_langRS->field(QLatin1String(column)).toInt() != 0; };
    // Every font name is set to Arial; the language's row gives only the sizes and bold flags.
    f.HeadFont = f.NormFont = QStringLiteral("Arial");
    f.HeaderSize = size("HeaderSize");
    f.NormalSize = size("NormalSize");
    Globals::LangDir = m_langRS->field(QStringLiteral("directory")).toString();
    f.HeadBold = flag("HeadBold");
    f.SubHeadFont = QStringLiteral("Arial");
    f.SubHeadSize = size("SubHeadSize");
    f.SubHeadBold = flag("SubHeadBold");
    f.KundliFont = QStringLiteral("Arial");
    f.KundliSize = size("KundliSize");
    f.EngFont = QStringLiteral("Arial");
    f.EngSize = size("EngSize");
    f.TextSize = size("TextSize");
    f.TextHeadSize = size("TextHeadSize");
}

void frmLogin::SelectCategory(const QString &code)
{
    // The list is hidden while it is refilled and shown again afterwards.
    tvwMuhuList->hide();
    tvwMuhuList->clear();
    // Without the muhurtha database the list stays empty.
    if (m_muhuDB) {
        RecordSet rs = RecordSet::select(m_muhuDB, QStringLiteral("MUHU"), QStringLiteral("Category = ?"), {code});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            new QTreeWidgetItem(tvwMuhuList, QStringList{rs.field(QStringLiteral("mname")).toString()});
    }
    // The first muhurtha of the category becomes current, in the MUHU table's order.
    if (tvwMuhuList->topLevelItemCount() > 0)
        tvwMuhuList->setCurrentItem(tvwMuhuList->topLevelItem(0));
    tvwMuhuList->show();
    m_curCategory = code;
    QTreeWidgetItem *sel = tvwMuhuList->currentItem();
    // A category without muhurthas leaves no current muhurtha, and Generate will not start.
    m_curMuhuName = sel ? sel->text(0) : QString();
    // The title names the current muhurtha; with none it ends in " - " and nothing after.
    setWindowTitle(kTitle + QStringLiteral(" - ") + m_curMuhuName);
}

void frmLogin::ShowFrame(QFrame *panel, bool visible)
{
    // The geometry is set again on every change of step, so each shown panel fills the step area.
    panel->setGeometry(kStepArea);
    panel->setVisible(visible);
}

void frmLogin::ShowStep(int step)
{
    m_currentStep = step;
    QFrame *panels[4] = {framMuhus, frmMuhurtha, frmSingleGuy, frmMatch};
    // A step outside 1 to 4 changes no panel, though it is still stored as the current step.
    if (step < 1 || step > 4)
        return;
    for (int i = 0; i < 4; ++i)
        ShowFrame(panels[i], i == step - 1);
    switch (step) {
    case 1:
        // Step 1 already offers the muhurtha's place and selects check mode; step 2 then always
        // switches to range mode.
        Guarded([this] { OfferPlaces(muhuPlace); });
        muhuCheckClicked();
        break;
    case 2:
        muhuRangeClicked();
        optMuhuRange->setChecked(true);
        break;
    case 3:
        Guarded([this] { OfferPlaces(personPlace); });
        break;
    case 4:
        Guarded([this] {
            OfferPlaces(boyPlace);
            OfferPlaces(galPlace);
        });
        break;
    }
    // Runs after the step's places are offered, so a reason for boxes cleared on this step is held
    // on the hint line.
    holdClearedReasons();
    // Indexed by step - 1, which the range check above keeps between 0 and 3; steps 3 and 4 show
    // the run look because Generate starts the search there.
    static const char *generateLooks[] = {"CmdGenerate", "CmdGenerate", "CmdGenerate_run", "CmdGenerate_run"};
    setPictureButtonLook(CmdGenerate, QString::fromLatin1(generateLooks[step - 1]));
}

// A place stays as it was entered or loaded, across searches and steps; only
// a place not given yet starts at the default country's first.
void frmLogin::OfferPlaces(PlaceFields *place)
{
    // Boxes emptied for a refused record wait for the user's place.
    if (place->keptEmpty())
        return;
    // With no place name and no coordinates of the user's own, the default country's places are
    // listed and the first is selected, which fills the place.
    if (place->city->currentText().isEmpty() && !place->byCoordinates()) {
        place->FillCityList(kDefaultCountry);
    } else if (place->city->count() == 0) {
        const QString country = place->country->currentText();
        place->FillCityList(country.isEmpty() ? kDefaultCountry : country, false);
    }
}

void frmLogin::muhuRangeClicked()
{
    framMuhuCheck->hide();
    framMuhuRange->show();
    framMuhuTimeRange->show();
}

void frmLogin::muhuCheckClicked()
{
    framMuhuCheck->show();
    framMuhuRange->hide();
    framMuhuTimeRange->hide();
}

bool frmLogin::ValidateDateRange()
{
    if (!CheckSearchDates())
        return false;
    // The order of the dates is checked only in range mode, when the time range would be visible
    // in this window; an equal From and To date is accepted.
    if (framMuhuTimeRange->isVisibleTo(this) && dtMuhuTo->date() < dtMuhuFrom->date()) {
        Messages::show(QStringLiteral("The 'To:' date can't be lesser than the 'From:' date.\nPlease provide another date."),
                       QStringLiteral("Error in date."), Messages::Buttons::Ok, Messages::Icon::Warning);
        dtMuhuTo->setFocus();
        return false;
    }
    return true;
}

// Answers true when the time is refused, after the message; the focus and selection go back to the
// box so the user can retype it.
bool frmLogin::ValiDateTime(QLineEdit *timeBox)
{
    // The check sees the unfilled positions too, so a partly typed time such as "1_.30" is judged
    // as shown.
    if (!BirthTime::isInvalid(PlaceFields::shown(timeBox)))
        return false;
    Messages::show(LoadResString(6), QStringLiteral("Invalid Time"), Messages::Buttons::Ok, Messages::Icon::Warning);
    timeBox->setFocus();
    timeBox->selectAll();
    return true;
}

void frmLogin::GenerateClicked()
{
    // The user acted: what Generate finds missing is told afresh.
    m_hintLine->release();
    switch (m_currentStep) {
    case 1:
        ShowStep(2);
        break;
    case 2:
        // From step 2, a marriage category goes on to the couple's step 4 and any other to the
        // single person's step 3.
        if (ValidateDateRange() && CheckPlace(muhuPlace))
            ShowStep(IsMarriageCategory(m_curCategory) ? 4 : 3);
        break;
    default:
        // No muhurtha chosen, or a field that cannot go into a birth record:
        // stay on this step.
        if (m_curMuhuName.isEmpty() || !CheckFieldsForSearch())
            return;
        // The window is hidden and disabled while the search runs, so the user cannot start a
        // second search.
        hide();
        setEnabled(false);
        bool searched = true;
        // A GenerateResults hook replaces the built-in search and is always counted as a success.
        if (GenerateResults)
            GenerateResults(*this);
        else
            searched = RunSearch();
        setEnabled(true);
        // A search that succeeded starts again at step 1; one that failed shows the window again
        // on the same step.
        if (searched)
            ShowStep(1);
        else
            show();
        break;
    }
}

bool frmLogin::RunSearch()
{
    // The search runs under the progress window, which the engine's loop
    // lets repaint; nothing thrown by a calculation may leave this handler.
    // While the search runs, nothing may release the charts or the engine it uses.
    RunState::Scope running;
    // Shared so that the progress sink can hold it; the sink lets go of it before the window is
    // closed, so no progress reaches a closed window.
    auto status = std::make_shared<frmStatus>();
    status->MuhurthaStatus();
    ProgressSink::set(status);
    bool done = false;
    // An exception from the preparation is reported and leaves done false, so the caller shows the
    // entry window again.
    RunGuarded(QStringLiteral("An Error Occurred"), [&] {
        status->show();
        done = PrepareMuhurtha();
    });
    ProgressSink::set(nullptr);
    status->close();
    if (!done)
        return false;
    if (ShowResults)
        Guarded(ShowResults); // the result window reads the charts as it opens
    return true;
}

void frmLogin::BackClicked()
{
    // Step 1 has nothing to go back to; steps 3 and 4 both return to step 2.
    if (m_currentStep == 2)
        ShowStep(1);
    else if (m_currentStep == 3 || m_currentStep == 4)
        ShowStep(2);
}

void frmLogin::ExitClicked()
{
    if (Messages::ask(QStringLiteral("Do you really want to exit?"), QStringLiteral("Exit software?")))
        close();
}

// Closing this window ends the program: the result windows are unloaded first, then the
// application quits.
void frmLogin::closeEvent(QCloseEvent *event)
{
    UnloadResultForms();
    event->accept();
    QCoreApplication::quit();
}
