/*
 * Runs the results window: a menu bar, a toolbar, a status bar with a clock, a side topic tree
 * with a draggable splitter, an MDI area holding the two page kinds, and a page bar below. Every
 * way of changing topic (menus, page bar, tree, Next and Previous) ends in SetTopicIndex, which
 * sets cmbTopic's index; cmbTopic_Click then shows the topic and brings the bar, the tree, the
 * navigation actions and the page number into line. One window is reachable through a static
 * pointer, but only Globals::MdiLoaded says whether it counts as loaded. Closing or the Entry
 * command unloads the results, hides the window and shows the entry window. ShowResultsAfterSearch
 * then loads a window again. While RunState is active, input is blocked and handlers refuse to
 * run.
 */
#include "report/mdiMother.h"
#include "platform/gui/Help.h"

#include "controls/BottomBar.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/gui/Twips.h"
#include "platform/gui/WindowHelpers.h"
#include "report/frmMuhuCover.h"
#include "report/frmMuhuTxt.h"
#include "report/modNavigate.h"
#include "startup/RunState.h"
#include "startup/SessionReset.h"
#include "startup/frmAbout.h"
#include "startup/frmCalcOptions.h"
#include "records/Globals.h"
#include "records/SettingsKeys.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Holds the window that Loaded and LoadWindow hand out; the QPointer turns null once that window
// is destroyed.
QPointer<mdiMother> &instance()
{
    static QPointer<mdiMother> w;
    return w;
}

// The default page loader: only cover and text pages are loaded, and any other widget is left as
// it is.
void loadPage(QWidget &page)
{
    if (auto *cover = qobject_cast<frmMuhuCover *>(&page))
        cover->Load();
    else if (auto *text = qobject_cast<frmMuhuTxt *>(&page))
        text->Load();
}

// Replaced through SetPageLoader; ShowPage calls it once for each page it creates.
mdiMother::PageLoader &pageLoader()
{
    static mdiMother::PageLoader loader = loadPage;
    return loader;
}

// The callbacks the Settings menu opens; they are read when an action fires, so a
// SetSettingsWindows call after construction still takes effect.
mdiMother::SettingsWindows &settingsWindows()
{
    static mdiMother::SettingsWindows w;
    return w;
}

// The side panel: closed at most this wide, opened this wide, and closed
// again when dragged narrower than the least open width (twips).
constexpr int ClosedWidth = 15;
constexpr int OpenWidth = 2600;
constexpr int LeastOpenWidth = 700;
// The splitter's width and the tree's left offset inside the side panel, both in twips.
constexpr int SplitterWidth = 80;
constexpr int TreeLeft = 20;
// The page bar's height: an item's picture and caption with a margin.
constexpr int PageBarHeight = 960;

// Class names in topic order. TopicPage matches pages on these names, and newPage must build the
// same classes at the same indexes, or a page it makes would never be found again and each visit
// would create another.
const char *const PageClasses[] = {"frmMuhuCover", "frmMuhuTxt"};

// Any other index gives null, which ShowPage passes on to its caller.
QWidget *newPage(int index)
{
    if (index == 0)
        return new frmMuhuCover;
    if (index == 1)
        return new frmMuhuTxt;
    return nullptr;
}

// Closing the window and Exit both let go of the persons' charts.
void ReleasePersonCharts()
{
    Globals::PersonPlanets.reset();
    Globals::BoyPlanets.reset();
    Globals::GirlPlanets.reset();
}

} // namespace

mdiMother::mdiMother(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mdiMother"));
    setWindowTitle(QString::fromLatin1(Keys::AppTitle));
    setAttribute(Qt::WA_DeleteOnClose);
    mdiArea = new QMdiArea;
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->viewport()->installEventFilter(this);
    bBar = new BottomBar;
    bBar->setObjectName(QStringLiteral("bBar"));
    bBar->setFixedHeight(Twips::toPixels(PageBarHeight));
    // The side panel must exist before the row layout takes picBack and Picture1.
    buildSidePanel();
    auto *central = new QWidget;
    auto *rows = new QVBoxLayout(central);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto *columns = new QHBoxLayout;
    columns->setSpacing(0);
    columns->addWidget(picBack);
    columns->addWidget(Picture1);
    columns->addWidget(mdiArea, 1);
    rows->addLayout(columns, 1);
    rows->addWidget(bBar);
    setCentralWidget(central);
    // Menus come before the toolbar, whose buttons reuse the menu actions, and the toolbar comes
    // before registerMenus, which hands on the cmbTopic that buildToolbar creates.
    buildMenus();
    buildToolbar();
    buildStatusBar();
    registerMenus();
    connect(bBar, &BottomBar::ItemClick, this, &mdiMother::bBar_ItemClick);
    connect(&RunState::instance(), &RunState::activeChanged, this, &mdiMother::blockInput);
    // The signal reports only changes, so the current run state is applied once here.
    blockInput(RunState::Active());
    // Load needs sbMain, which buildStatusBar made.
    Load();
}

// The check works because the QPointer is cleared only in QObject's destructor, which runs after
// this body.
mdiMother::~mdiMother()
{
    // A window closed and not yet deleted says nothing about a newer one.
    if (instance() == this)
        Globals::MdiLoaded = false;
}

// MdiLoaded says whether the window is loaded; the pointer only finds it.
mdiMother *mdiMother::Loaded() { return Globals::MdiLoaded ? instance().data() : nullptr; }

// After a close, MdiLoaded is false, so a new window is built even while the old one waits for
// deletion; otherwise the loaded window is returned.
mdiMother &mdiMother::LoadWindow()
{
    if (!Loaded())
        instance() = new mdiMother;
    return *instance();
}

// A null loader puts the default loader back.
void mdiMother::SetPageLoader(PageLoader loader) { pageLoader() = loader ? std::move(loader) : loadPage; }

void mdiMother::SetSettingsWindows(SettingsWindows windows) { settingsWindows() = std::move(windows); }

void mdiMother::Load()
{
    // The screen's size first, for a desktop that does not maximise.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    // Set here and cleared by closeEvent and the destructor; Loaded depends on it alone.
    Globals::MdiLoaded = true;
    RestoreStatusBar();
    // The page bar starts empty; the topics fill it later.
    bBar->SetItemCount(0);
}

// ---- menus ------------------------------------------------------------

QAction *mdiMother::addItem(QMenu *menu, const char *name, const QString &caption, const QString &shortcut,
                            void (mdiMother::*handler)())
{
    // A null handler leaves the action unconnected, for callers that connect it themselves.
    // Otherwise the handler runs only while no run is active.
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        a->setShortcut(QKeySequence(shortcut));
    if (handler)
        connect(a, &QAction::triggered, this, [this, handler] {
            if (!userInputRefused())
                (this->*handler)();
        });
    return a;
}

void mdiMother::buildMenus()
{
    buildFileMenu();
    buildSettingsMenu();
    buildNavigateMenu();
    buildViewMenu();
    buildHelpMenu();
}

void mdiMother::buildFileMenu()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuEntry = addItem(mnuFile, "mnuEntry", QStringLiteral("&Entry Screen"), QStringLiteral("Ctrl+E"),
                       &mdiMother::EntryCommand);
    mnuFile->addSeparator();
    // Kept for the menu state, never shown and without an action.
    mnuFileExHTML = addItem(mnuFile, "mnuFileExHTML", QStringLiteral("Export HTML..."), QString(), nullptr);
    mnuFileHTMLEmail = addItem(mnuFile, "mnuFileHTMLEmail", QStringLiteral("Send HTML By Email..."), QString(), nullptr);
    mnuFileExHTML->setVisible(false);
    mnuFileHTMLEmail->setVisible(false);
    mnuFileExportPDF = addItem(mnuFile, "mnuFileExportPDF", QStringLiteral("Export &PDF..."), QString(), nullptr);
    // Connected on its own, with the same run check that addItem applies.
    connect(mnuFileExportPDF, &QAction::triggered, this, [this] {
        if (!userInputRefused())
            ExportPDF();
    });
    mnuFileMailPDF = addItem(mnuFile, "mnuFileMailPDF", QStringLiteral("Send &PDF by Email..."), QString(),
                             &mdiMother::mnuFileMailPDF_Click);
    mnuFile->addSeparator();
    mnuFilePrintTopic = addItem(mnuFile, "mnuFilePrintTopic", QStringLiteral("Print This &Topic"),
                                QStringLiteral("Ctrl+T"), &mdiMother::PrintCurrentTopic);
    mnuPrint = addItem(mnuFile, "mnuPrint", QStringLiteral("&Print Muhurtha..."), QStringLiteral("Ctrl+P"),
                       &mdiMother::PrintIt);
    mnuPrintSetup = addItem(mnuFile, "mnuPrintSetup", QStringLiteral("Printer &Setup..."), QStringLiteral("Ctrl+S"),
                            &mdiMother::mnuPrintSetup_Click);
    mnuFile->addSeparator();
    mnuExit = addItem(mnuFile, "mnuExit", QStringLiteral("E&xit"), QStringLiteral("Ctrl+Q"), &mdiMother::ExitCommand);
}

void mdiMother::buildSettingsMenu()
{
    mnuSettings = menuBar()->addMenu(QStringLiteral("&Settings"));
    mnuSettings->setObjectName(QStringLiteral("mnuSettings"));
    QMenu *m = mnuSettings;
    mnuSettingsAyanamsh = addItem(m, "mnuSettingsAyanamsh", QStringLiteral("&Ayanamsh..."), QStringLiteral("Ctrl+A"), nullptr);
    mnuSettingsRahMode = addItem(m, "mnuSettingsRahMode", QStringLiteral("&Rahu && Ketu's Motion..."),
                                 QStringLiteral("Ctrl+R"), nullptr);
    mnuSetRegion = addItem(m, "mnuSetRegion", QStringLiteral("R&egional Settings..."), QStringLiteral("Ctrl+G"),
                           &mdiMother::mnuSetRegion_Click);
    m->addSeparator();
    mnuSettingsColor = addItem(m, "mnuSettingsColor", QStringLiteral("&Page Designer..."), QStringLiteral("Ctrl+F"), nullptr);
    mnuSettingsKundStyle = addItem(m, "mnuSettingsKundStyle", QStringLiteral("&Kundli Style..."),
                                   QStringLiteral("Ctrl+K"), nullptr);
    m->addSeparator();
    mnuSettCity = addItem(m, "mnuSettCity", QStringLiteral("&City Details..."), QStringLiteral("Ctrl+C"), nullptr);
    mnuCountryDet = addItem(m, "mnuCountryDet", QStringLiteral("Country &Details..."), QStringLiteral("Ctrl+O"), nullptr);
    m->addSeparator();
    mnuEstDet = addItem(m, "mnuEstDet", QStringLiteral("&Your Details..."), QStringLiteral("Ctrl+D"), nullptr);
    mnuSettSetupWiz = addItem(m, "mnuSettSetupWiz", QStringLiteral("&Setup Wizard..."), QStringLiteral("Ctrl+H"), nullptr);

    // Each action opens the location editor at the given tab; Ayanamsh and Rahu share tab 2.
    const std::pair<QAction *, int> editorTabs[] = {
        {mnuSettingsAyanamsh, 2}, {mnuSettingsRahMode, 2}, {mnuSettCity, 0}, {mnuCountryDet, 1}, {mnuEstDet, 3}};
    for (const auto &[action, tab] : editorTabs)
        connect(action, &QAction::triggered, this, [this, tab = tab] { openSettings(tab); });
    // Pointers to members of SettingsWindows. The callback is read when the action fires, and an
    // unset one makes the action do nothing.
    const std::pair<QAction *, std::function<void(QWidget *)> SettingsWindows::*> windows[] = {
        {mnuSettingsColor, &SettingsWindows::ColorEnv},
        {mnuSettingsKundStyle, &SettingsWindows::KunEdit},
        {mnuSettSetupWiz, &SettingsWindows::Wizard}};
    for (const auto &[action, member] : windows)
        connect(action, &QAction::triggered, this, [this, member = member] {
            const auto &open = settingsWindows().*member;
            if (!userInputRefused() && open)
                open(this);
        });
}

void mdiMother::openSettings(int tab)
{
    // Refused during a run, and does nothing while no EditLongLat callback is set.
    if (!userInputRefused() && settingsWindows().EditLongLat)
        settingsWindows().EditLongLat(tab, this);
}

void mdiMother::mnuSetRegion_Click()
{
    // Modal and on the stack, so the dialog is gone when exec returns.
    frmCalcOptions options(this);
    options.exec();
}

void mdiMother::buildNavigateMenu()
{
    mnuNavigate = menuBar()->addMenu(QStringLiteral("&Navigate"));
    mnuNavigate->setObjectName(QStringLiteral("mnuNavigate"));
    mnuNavPrev = addItem(mnuNavigate, "mnuNavPrev", QStringLiteral("&Previous"), QStringLiteral("Ctrl+L"),
                         &mdiMother::mnuNavPrev_Click);
    mnuNavNext = addItem(mnuNavigate, "mnuNavNext", QStringLiteral("&Next"), QStringLiteral("Ctrl+N"),
                         &mdiMother::mnuNavNext_Click);
    mnuNavigate->addSeparator();
    const QString captions[] = {QStringLiteral("1. Cover Page"), QStringLiteral("2. Muhurtha Analysis")};
    // Both actions share the object name mnuMuhuNav and are told apart by their place in
    // mnuMuhuNav. The topic index k is copied into each one.
    for (int k = 0; k < 2; ++k) {
        QAction *a = addItem(mnuNavigate, "mnuMuhuNav", captions[k], QString(), nullptr);
        connect(a, &QAction::triggered, this, [this, k] {
            if (!userInputRefused())
                SetTopicIndex(k);
        });
        mnuMuhuNav.append(a);
    }
}

void mdiMother::buildViewMenu()
{
    mnuView = menuBar()->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuViewBotBar = addItem(mnuView, "mnuViewBotBar", QStringLiteral("&Navigation Bar"), QString(),
                            &mdiMother::mnuViewBotBar_Click);
    mnuViewToolbar = addItem(mnuView, "mnuViewToolbar", QStringLiteral("&Toolbar"), QString(),
                             &mdiMother::mnuViewToolbar_Click);
    mnuViewStatus = addItem(mnuView, "mnuViewStatus", QStringLiteral("&Status Bar"), QString(),
                            &mdiMother::mnuViewStatus_Click);
    mnuView->addSeparator();
    mnuViewTopicList = addItem(mnuView, "mnuViewTopicList", QStringLiteral("&Topic List"), QString(),
                               &mdiMother::ToggleSideList);
    for (QAction *a : {mnuViewBotBar, mnuViewToolbar, mnuViewStatus, mnuViewTopicList})
        a->setCheckable(true);

    // The Settings menu is hidden while a result is shown, and this window is
    // on screen only then: its commands are offered here, without their
    // shortcuts, so the designers and the wizard can be reached at all.
    mnuView->addSeparator();
    mnuViewSettings = mnuView->addMenu(QStringLiteral("S&ettings"));
    mnuViewSettings->setObjectName(QStringLiteral("mnuViewSettings"));
    for (QAction *original : mnuSettings->actions()) {
        if (original->isSeparator()) {
            mnuViewSettings->addSeparator();
            continue;
        }
        QAction *copy = mnuViewSettings->addAction(original->text());
        // Each copy only triggers the original, so the original's run check and callback decide
        // what happens. A copy takes the text but no shortcut.
        connect(copy, &QAction::triggered, original, &QAction::trigger);
    }
    // The View menu's state is refreshed each time it opens.
    connect(mnuView, &QMenu::aboutToShow, this, &mdiMother::mnuView_Open);
}

void mdiMother::buildHelpMenu()
{
    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpContents = addItem(mnuHelp, "mnuHelpContents", QStringLiteral("&Manual..."), QStringLiteral("F1"),
                              &mdiMother::mnuHelpContents_Click);
    mnuHelpSearch = addItem(mnuHelp, "mnuHelpSearch", QStringLiteral("&Search Help On..."), QStringLiteral("F2"),
                            &mdiMother::mnuHelpSearch_Click);
    mnuHelpSearch->setVisible(false);
    mnuHelpAbout = addItem(mnuHelp, "mnuHelpAbout", QStringLiteral("&About Velantor..."), QStringLiteral("F3"),
                           &mdiMother::mnuHelpAbout_Click);
}

// The design state is the entry state; the reset and the topic loader
// switch the menus from here on.
void mdiMother::registerMenus()
{
    // Collects the actions and the topic box for Session::SetResultMenus, then puts them into the
    // no-result state.
    ResultMenus m;
    m.mnuNavigate = mnuNavigate->menuAction();
    m.mnuSettings = mnuSettings->menuAction();
    for (QAction *a : {mnuEntry, mnuFilePrintTopic, mnuFileExHTML, mnuFileExportPDF, mnuFileHTMLEmail, mnuFileMailPDF})
        m.resultItems.append(a);
    for (QAction *a : mnuMuhuNav)
        m.mnuMuhuNav.append(a);
    m.cmbTopic = cmbTopic;
    Session::SetResultMenus(m);
    UpdateMenuState(MenuState::NoResult);
}

// ---- toolbar, side panel, status bar ---------------------------------

// A command of the menus is the same action on the toolbar, under the
// button's key and tool tip; its picture is shown on the bar only.
void mdiMother::addToolButton(QAction *command, const QString &key, const QString &tip, int icon)
{
    // The int is taken as a QStyle standard pixmap. The key in the action's data is what
    // ToolButton searches for. Because the toolbar holds the same QAction, enabling, checking or
    // hiding the menu item changes the button too.
    command->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    command->setIconVisibleInMenu(false);
    command->setData(key);
    command->setToolTip(tip);
    tbMain->addAction(command);
}

// A button that no menu offers and that does nothing.
void mdiMother::addToolButton(const QString &key, const QString &tip, int icon)
{
    // Owned by the window and never connected to anything.
    auto *a = new QAction(key, this);
    a->setObjectName(key);
    addToolButton(a, key, tip, icon);
}

void mdiMother::buildToolbar()
{
    tbMain = addToolBar(QStringLiteral("tbMain"));
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setMovable(false);
    tbMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolButton(mnuEntry, QStringLiteral("Entry"), QStringLiteral("Enter Person Details (CTRL + E)"),
                  QStyle::SP_DirHomeIcon);
    // Buttons without an action stay off the bar.
    addToolButton(QStringLiteral("Transits"), QStringLiteral("Visual Transits"), QStyle::SP_ComputerIcon);
    addToolButton(QStringLiteral("Reckoner"), QStringLiteral("Kundli Viewer."), QStyle::SP_ComputerIcon);
    addToolButton(QStringLiteral("TransDivider"), QString(), QStyle::SP_ComputerIcon);
    tbMain->addSeparator();
    addToolButton(mnuFilePrintTopic, QStringLiteral("PrintTopic"), QStringLiteral("Print This Topic (CTRL + T)"),
                  QStyle::SP_FileIcon);
    addToolButton(mnuPrint, QStringLiteral("Print"), QStringLiteral("Print Horoscope (CTRL + P)"),
                  QStyle::SP_DialogSaveButton);
    tbMain->addSeparator();
    addToolButton(mnuViewTopicList, QStringLiteral("TopicMap"), QStringLiteral("Topic Map"),
                  QStyle::SP_FileDialogListView);
    addToolButton(QStringLiteral("HTML"), QStringLiteral("Export HTML"), QStyle::SP_ComputerIcon);
    addToolButton(QStringLiteral("Email"), QStringLiteral("Send Horoscope By Email."), QStyle::SP_ComputerIcon);
    tbMain->addSeparator();
    addToolButton(mnuFileExportPDF, QStringLiteral("PDFExport"), QStringLiteral("Export To PDF."),
                  QStyle::SP_DriveFDIcon);
    addToolButton(mnuFileMailPDF, QStringLiteral("PDFEmail"), QStringLiteral("Send PDF by Email"),
                  QStyle::SP_DriveNetIcon);
    tbMain->addSeparator();
    addToolButton(mnuExit, QStringLiteral("Exit"), QStringLiteral("Exit (CTRL + Q)"), QStyle::SP_DialogCloseButton);
    tbMain->addSeparator();
    addToolButton(mnuNavPrev, QStringLiteral("Previous"), QStringLiteral("Show Previous Topic (CTRL + L)"),
                  QStyle::SP_ArrowBack);
    addToolButton(mnuNavNext, QStringLiteral("Next"), QStringLiteral("Show Next Topic (CTRL + N)"),
                  QStyle::SP_ArrowForward);
    // Hidden by key after they are added, so ToolButton can still find them.
    for (const char *key : {"Transits", "Reckoner", "TransDivider", "HTML", "Email"})
        ToolButton(QString::fromLatin1(key))->setVisible(false);
    tbMain->addSeparator();
    // cmbTopic holds the current topic for the whole window; every navigation route ends by
    // setting its index.
    cmbTopic = new QComboBox;
    cmbTopic->setObjectName(QStringLiteral("cmbTopic"));
    cmbTopic->setPlaceholderText(QStringLiteral("Select Topic"));
    cmbTopic->setToolTip(QStringLiteral("Select Topic To View"));
    cmbTopic->setFont(QFont(QStringLiteral("Arial")));
    cmbTopic->setMinimumContentsLength(20);
    cmbTopic->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    tbMain->addWidget(cmbTopic);
    tbMain->addSeparator();
    connect(cmbTopic, &QComboBox::currentIndexChanged, this, &mdiMother::cmbTopic_Click);
}

QAction *mdiMother::ToolButton(const QString &key) const
{
    // A linear search by the key stored in the action's data; null when no action holds it.
    for (QAction *a : tbMain->actions())
        if (a->data().toString() == key)
            return a;
    return nullptr;
}

void mdiMother::buildSidePanel()
{
    picBack = new QWidget;
    picBack->setObjectName(QStringLiteral("picBack"));
    picBack->installEventFilter(this);
    // tvMap is a plain child of picBack without a layout, so placeTree sizes it whenever picBack
    // resizes.
    tvMap = new QTreeWidget(picBack);
    tvMap->setObjectName(QStringLiteral("tvMap"));
    tvMap->setHeaderHidden(true);
    tvMap->setRootIsDecorated(false);
    // Passes the row index of the top-level item; tvMap_NodeClick ignores the row that is already
    // current.
    connect(tvMap, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item && !userInputRefused())
            tvMap_NodeClick(tvMap->indexOfTopLevelItem(item));
    });
    Picture1 = new QFrame;
    Picture1->setObjectName(QStringLiteral("Picture1"));
    static_cast<QFrame *>(Picture1)->setFrameShape(QFrame::VLine);
    static_cast<QFrame *>(Picture1)->setFrameShadow(QFrame::Raised);
    Picture1->setFixedWidth(Twips::toPixels(SplitterWidth));
    // Mouse tracking lets move events arrive without a pressed button, so splitterMove sees plain
    // hovering as well.
    Picture1->setMouseTracking(true);
    Picture1->setCursor(Qt::SizeHorCursor);
    Picture1->installEventFilter(this);
    // Starts at 15 twips, which ToggleSideList counts as closed.
    SetSideListWidth(ClosedWidth);
}

void mdiMother::buildStatusBar()
{
    sbMain = statusBar();
    sbMain->setObjectName(QStringLiteral("sbMain"));
    sbTopic = new QLabel(QStringLiteral("Entry Screen"));
    sbTopic->setToolTip(QStringLiteral("Current Topic"));
    sbHelp = new QLabel(QStringLiteral("Press F1 For Help"));
    sbTime = new QLabel;
    sbDate = new QLabel;
    sbMain->addWidget(sbTopic, 1);
    for (QLabel *panel : {sbHelp, sbTime, sbDate})
        sbMain->addPermanentWidget(panel);
    updateClock();
    auto *clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &mdiMother::updateClock);
    // Ticks every 10 seconds; the time shows minutes, so it changes at most 10 seconds after a new
    // minute begins.
    clock->start(10000);
}

void mdiMother::updateClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The C locale keeps these formats and the AM/PM text independent of the system locale.
    sbTime->setText(QLocale::c().toString(now.time(), QStringLiteral("hh:mm AP")));
    sbDate->setText(QLocale::c().toString(now.date(), QStringLiteral("dd/MM/yyyy")));
}

void mdiMother::RestoreStatusBar() { sbMain->setVisible(ReadSettingBool(Keys::StatusBar)); }

// ---- window events ----------------------------------------------------

// Closing has the effect of the Entry command and unloads the window; the
// next search loads it anew.
void mdiMother::closeEvent(QCloseEvent *event)
{
    // Ignoring the close keeps the window during a run, whose data it would otherwise pull away.
    if (RunState::Active()) {
        event->ignore();
        return;
    }
    ReleasePersonCharts();
    // Cleared before EntryCommand, so Loaded returns null from here on and the next LoadWindow
    // builds a new window. The accepted close deletes this one through WA_DeleteOnClose.
    Globals::MdiLoaded = false;
    WriteSetting(Keys::StartDir, Folders::programDir());
    EntryCommand();
    event->accept();
}

void mdiMother::changeEvent(QEvent *event)
{
    // Written each time this window becomes the active window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        WriteSetting(Keys::InstPath, Folders::programDir());
    QMainWindow::changeEvent(event);
}

bool mdiMother::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == picBack && event->type() == QEvent::Resize)
        placeTree();
    else if (watched == mdiArea->viewport() && event->type() == QEvent::Resize) {
        // Every page is re-placed, so pages that fill the area follow its new size.
        for (QMdiSubWindow *sub : mdiArea->subWindowList())
            placePage(sub);
    } else if (watched == Picture1 && !userInputRefused()) {
        // Only a mouse event is one: the splitter also gets paint and enter events.
        const QEvent::Type t = event->type();
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseMove || t == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (t == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
                splitterDown();
            else if (t == QEvent::MouseMove)
                splitterMove(Twips::fromPixels(mouse->position().x()));
            else if (t == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
                splitterUp();
        }
    }
    // Filtered events always go on to the base class as well.
    return QMainWindow::eventFilter(watched, event);
}

// ---- commands ---------------------------------------------------------

void mdiMother::EntryCommand()
{
    // Nothing is unloaded while a run is using it.
    if (RunState::Active())
        return;
    // Back where this window was, not in a corner of the screen.
    if (QWidget *entry = Session::EntryWindow())
        CentreOn(entry, this);
    // The result forms are unloaded and the session is reset before the bar, the side panel and
    // the tree are emptied. m_shown is cleared because its page no longer counts as loaded.
    UnloadResultForms();
    ResetSession();
    bBar->Clear();
    SetSideListWidth(0);
    tvMap->clear();
    m_shown = nullptr;
    hide();
    if (QWidget *entry = Session::EntryWindow())
        entry->show();
}

void mdiMother::ExitCommand()
{
    if (!Messages::ask(QStringLiteral("Do you really want to exit?"), QStringLiteral("Exit program?")))
        return;
    ReleasePersonCharts();
    // close returns false when closeEvent refuses during a run, and the exit stops there.
    if (!close())
        return;
    // Closing ran the Entry command; the program ends instead.
    if (QWidget *entry = Session::EntryWindow())
        entry->hide();
    // Closing showed the entry window, so it is hidden first and then the event loop is told to
    // end.
    QCoreApplication::quit();
}

void mdiMother::mnuHelpContents_Click()
{
    ShowManual();
}

void mdiMother::mnuHelpSearch_Click()
{
    // Posts an F1 press and release to the focused widget, or else to the active window, so that
    // widget's own F1 handling runs. With neither, nothing happens.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (!target)
        return;
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier));
}

void mdiMother::mnuHelpAbout_Click()
{
    // Non-modal; the window deletes itself when closed.
    auto *about = new frmAbout(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->show();
}

// ---- View menu --------------------------------------------------------

void mdiMother::mnuView_Open()
{
    // The checks follow the bars' real state each time the menu opens. isHidden reflects an
    // explicit hide even while this window itself is not shown.
    mnuViewBotBar->setChecked(!bBar->isHidden());
    mnuViewToolbar->setChecked(!tbMain->isHidden());
    mnuViewStatus->setChecked(!sbMain->isHidden());
    // These items, and the copied Settings submenu, are offered only while the Settings menu is
    // hidden. Status Bar stays enabled in every state.
    const bool settingsHidden = !mnuSettings->menuAction()->isVisible();
    for (QAction *a : {mnuViewBotBar, mnuViewToolbar, mnuViewTopicList})
        a->setEnabled(settingsHidden);
    // The list counts as open when it is wider than 15 twips.
    mnuViewTopicList->setChecked(m_sideWidth > ClosedWidth);
    mnuViewSettings->menuAction()->setVisible(settingsHidden);
}

void mdiMother::mnuViewBotBar_Click()
{
    // Each toggle flips the current visibility and stores it under its setting key for the next
    // search.
    const bool show = bBar->isHidden();
    bBar->setVisible(show);
    WriteSettingBool(Keys::BotBar, show);
}

void mdiMother::mnuViewToolbar_Click()
{
    const bool show = tbMain->isHidden();
    tbMain->setVisible(show);
    WriteSettingBool(Keys::Toolbar, show);
}

void mdiMother::mnuViewStatus_Click()
{
    const bool show = sbMain->isHidden();
    sbMain->setVisible(show);
    WriteSettingBool(Keys::StatusBar, show);
}

// ---- side panel -------------------------------------------------------

void mdiMother::SetSideListWidth(int twips)
{
    // A negative width is clamped to 0. The width is stored in twips and converted for the fixed
    // pixel width.
    m_sideWidth = std::max(0, twips);
    picBack->setFixedWidth(Twips::toPixels(m_sideWidth));
}

// The toolbar's "TopicMap" is View > Topic List.
void mdiMother::setTopicMapPressed(bool pressed) { mnuViewTopicList->setChecked(pressed); }

void mdiMother::ToggleSideList()
{
    // For example, a width of 15 or 0 opens the list to 2600, and 2600 closes it to 0. The choice
    // is stored and mirrored on Topic List and the TopicMap button.
    const bool open = m_sideWidth <= ClosedWidth;
    SetSideListWidth(open ? OpenWidth : 0);
    WriteSettingBool(Keys::TopicListVis, open);
    setTopicMapPressed(open);
}

void mdiMother::placeTree()
{
    // The tree starts TreeLeft twips in from picBack's left edge.
    tvMap->setGeometry(Twips::toPixels(TreeLeft), 0, picBack->width(), picBack->height());
}

void mdiMother::splitterDown()
{
    m_dragging = true;
    setCursor(Qt::SizeHorCursor);
}

void mdiMother::splitterMove(double xTwips)
{
    // x is measured from the splitter's left edge, so the side width plus x is the new edge. For
    // example, 2600 + (-500) gives 2100, which is kept; 2600 + (-2000) gives 600, which is under
    // 700 and closes the list to 0.
    const double w = m_sideWidth + xTwips;
    // This branch does not check m_dragging, so a hover that lands under the least open width also
    // closes the list and stores it as hidden.
    if (w < LeastOpenWidth) {
        SetSideListWidth(0);
        WriteSettingBool(Keys::TopicListVis, false);
        setTopicMapPressed(false);
    } else if (m_dragging && !mnuSettings->menuAction()->isVisible()) {
        SetSideListWidth(int(w));
    }
}

void mdiMother::splitterUp()
{
    // A list left at least 700 twips wide marks Topic List as checked.
    if (m_sideWidth >= LeastOpenWidth)
        setTopicMapPressed(true);
    m_dragging = false;
    unsetCursor();
}

// ---- pages and topics -------------------------------------------------

QWidget *mdiMother::ActiveChild() const { return Session::IsLoaded(m_shown) ? m_shown.data() : nullptr; }

QWidget *mdiMother::TopicPage(int index) const
{
    // An index outside PageClasses has no page class, so no page is searched for.
    if (index < 0 || index >= int(std::size(PageClasses)))
        return nullptr;
    for (QMdiSubWindow *sub : mdiArea->subWindowList()) {
        QWidget *page = sub->widget();
        // The class name must match exactly; a subclass of a page class is never found. The first
        // loaded match wins.
        if (Session::IsLoaded(sub) && Session::IsLoaded(page) &&
            qstrcmp(page->metaObject()->className(), PageClasses[index]) == 0)
            return page;
    }
    return nullptr;
}

QWidget *mdiMother::ShowPage(int index)
{
    QWidget *page = TopicPage(index);
    // A missing page is created, put into a frameless sub-window that is deleted on close, and
    // loaded once.
    if (!page) {
        page = newPage(index);
        if (!page)
            return nullptr;
        QMdiSubWindow *sub = mdiArea->addSubWindow(page, Qt::SubWindow | Qt::FramelessWindowHint);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // Placed before loading so the page loads at the area's size, and placed again afterwards
        // so any minimum size it now has decides between a fixed size and filling the area.
        placePage(sub);
        pageLoader()(*page);
        placePage(sub);
    }
    // addSubWindow made the sub-window the page's parent, so the page's parent is its frame.
    auto *sub = qobject_cast<QMdiSubWindow *>(page->parentWidget());
    sub->show();
    page->show();
    mdiArea->setActiveSubWindow(sub);
    // The page just shown becomes what ActiveChild reports.
    m_shown = page;
    return page;
}

// A page of fixed size sits at the top-left corner with the area's scroll
// bars; one without fills the area.
void mdiMother::placePage(QMdiSubWindow *sub)
{
    QWidget *page = sub->widget();
    if (!page)
        return;
    // For example, a page with a minimum size of 600×800 gets a 600×800 frame at 0,0, while a
    // minimum of 0×0 fills the viewport.
    const QSize fixed = page->minimumSize();
    sub->move(0, 0);
    if (fixed.width() > 0 && fixed.height() > 0)
        sub->resize(fixed);
    else
        sub->resize(mdiArea->viewport()->size());
}

void mdiMother::HideActiveChild()
{
    // The frame is hidden, not deleted, so TopicPage can find the page again.
    if (QWidget *page = ActiveChild()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(page->parentWidget()))
            sub->hide();
    }
    m_shown = nullptr;
}

void mdiMother::SetTopicIndex(int index)
{
    // An index outside the box's entries is ignored.
    if (index < 0 || index >= cmbTopic->count())
        return;
    // Setting the index that is already current emits no signal, so the handler is called directly
    // to show the topic again.
    if (cmbTopic->currentIndex() == index)
        cmbTopic_Click(index);
    else
        cmbTopic->setCurrentIndex(index);
}

void mdiMother::cmbTopic_Click(int index)
{
    // The box reports -1 when it is cleared or has no selection.
    if (index < 0)
        return;
    // With two topics, index 1 is the last one, which turns Next off; index 0 turns Previous off.
    const bool last = index == cmbTopic->count() - 1;
    // Next and Previous on the toolbar are the same actions as mnuNavNext and mnuNavPrev, so each
    // of these pairs sets one action.
    ToolButton(QStringLiteral("Next"))->setEnabled(!last);
    mnuNavNext->setEnabled(!last);
    ToolButton(QStringLiteral("Previous"))->setEnabled(index != 0);
    mnuNavPrev->setEnabled(index != 0);
    ShowTopic(index);
    bBar->SetSelectedItem(index);
    if (QTreeWidgetItem *node = tvMap->topLevelItem(index)) {
        // setCurrentItem fires currentItemChanged, but tvMap_NodeClick then sees the current index
        // and stops, so there is no loop.
        tvMap->setCurrentItem(node);
        tvMap->setFocus();
    }
    QWidget *page = ActiveChild();
    // Page numbers count from 1: topic 0 is page 1.
    if (auto *cover = qobject_cast<frmMuhuCover *>(page))
        cover->setPageNo(index + 1);
    else if (auto *text = qobject_cast<frmMuhuTxt *>(page))
        text->setPageNo(index + 1);
}

void mdiMother::bBar_ItemClick(int index)
{
    // Page-bar clicks are refused during a run, like the menu commands.
    if (!userInputRefused())
        SetTopicIndex(index);
}

void mdiMother::tvMap_NodeClick(int index)
{
    // A click on the row that is already current changes nothing.
    if (index >= 0 && index != cmbTopic->currentIndex())
        SetTopicIndex(index);
}

void mdiMother::mnuNavNext_Click()
{
    const int i = cmbTopic->currentIndex();
    // With 2 topics and index 1, nothing happens; with index 0, topic 1 is shown.
    if (i < cmbTopic->count() - 1)
        SetTopicIndex(i + 1);
}

void mdiMother::mnuNavPrev_Click()
{
    const int i = cmbTopic->currentIndex();
    // At the first topic, Previous does nothing.
    if (i > 0)
        SetTopicIndex(i - 1);
}

// ---- runs -------------------------------------------------------------

// While a search or an output run yields to the user interface, the bars and
// menus take no input: Entry, Exit or a page switch would pull out what the
// run is using.
void mdiMother::blockInput(bool blocked)
{
    // The MDI area is left enabled; only the bars, the menus and the side panel are disabled.
    for (QWidget *w : {static_cast<QWidget *>(menuBar()), static_cast<QWidget *>(tbMain), picBack, Picture1,
                       static_cast<QWidget *>(bBar)})
        w->setEnabled(!blocked);
}

// The handlers check this as well, so a trigger that does not come through the disabled widgets is
// refused too.
bool mdiMother::userInputRefused() const { return RunState::Active(); }

// ---- after a search ---------------------------------------------------

void ShowResultsAfterSearch()
{
    // Reuses the loaded window or builds a new one.
    mdiMother &w = mdiMother::LoadWindow();
    // Pending events are handled before the topics are loaded.
    QCoreApplication::processEvents();
    LoadTopics();
    w.setWindowState(w.windowState() | Qt::WindowMaximized);
    w.show();
    // A stored False hides the bar, so the View choice holds across searches.
    w.bBar->setVisible(ReadSettingBool(Keys::BotBar));
    // ToggleSideList opens the list only from a closed width of 15 twips or less. After
    // EntryCommand the width is 0, so a stored True opens it to 2600.
    if (ReadSettingBool(Keys::TopicListVis))
        w.ToggleSideList();
    // The page bar starts at the first topic.
    w.bBar->SetSelectedItem(0);
}
