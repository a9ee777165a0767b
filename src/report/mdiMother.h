#pragma once
// The main window: the report pages of a search as child windows, with the
// topic combo on the toolbar, the topic tree on a side panel, the page bar
// at the bottom and the Navigate menu as four views of one topic list.
// Loaded by the first search, then hidden and shown again, until the user
// closes it (the next search loads it anew) or ends the program.
#include <QMainWindow>
#include <QPointer>

#include <functional>

class BottomBar;
class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QToolBar;
class QTreeWidget;

class mdiMother : public QMainWindow {
    Q_OBJECT
public:
    explicit mdiMother(QWidget *parent = nullptr);
    ~mdiMother() override;

    // The loaded main window, or null.
    static mdiMother *Loaded();
    // The main window, loaded first when it is not (its Load runs).
    static mdiMother &LoadWindow();

    // How a report page builds itself once it is loaded (its Load); tests
    // put pages up without a search behind them. Null restores the pages' own.
    using PageLoader = std::function<void(QWidget &page)>;
    static void SetPageLoader(PageLoader loader);

    // The settings windows; the program hands over how to open them.
    struct SettingsWindows {
        std::function<void(int tab, QWidget *owner)> EditLongLat; // 0 cities .. 3 owner's details
        std::function<void(QWidget *owner)> ColorEnv;
        std::function<void(QWidget *owner)> KunEdit;
        std::function<void(QWidget *owner)> Wizard;
    };
    static void SetSettingsWindows(SettingsWindows windows);

    // The output commands.
    void mnuPrintSetup_Click();
    void PrintIt();
    void PrintCurrentTopic();
    void ToggleSideList();
    void SendMailHTML();
    void SendMailPDF();
    bool GetPDFFile();

    // Back to the entry window: the result pages go, the engine objects and
    // charts are released, the topic lists are emptied.
    void EntryCommand();
    // Asks, then ends the program.
    void ExitCommand();

    // The side panel's width in twips (at most 15: closed).
    int SideListWidth() const { return m_sideWidth; }
    void SetSideListWidth(int twips);

    // The page shown: the window's active child.
    QWidget *ActiveChild() const;
    // The loaded page of a topic, or null.
    QWidget *TopicPage(int index) const;
    // Loads the page of a topic when needed and shows it.
    QWidget *ShowPage(int index);
    void HideActiveChild();

    // The combo's Click: keeps the other views in step and shows the page.
    void cmbTopic_Click(int index);
    // Sets the combo's selected index; the Click runs even when the index
    // does not change.
    void SetTopicIndex(int index);

    // The toolbar's button of a key; a button of a menu command is that
    // command's own action.
    QAction *ToolButton(const QString &key) const;

    QToolBar *tbMain = nullptr;
    QComboBox *cmbTopic = nullptr;
    QWidget *picBack = nullptr;
    QTreeWidget *tvMap = nullptr;
    QWidget *Picture1 = nullptr;
    BottomBar *bBar = nullptr;
    QStatusBar *sbMain = nullptr;
    QMdiArea *mdiArea = nullptr;

    QMenu *mnuFile = nullptr;
    QMenu *mnuSettings = nullptr;
    QMenu *mnuNavigate = nullptr;
    QMenu *mnuView = nullptr;
    QMenu *mnuViewSettings = nullptr; // the Settings commands while a result is shown
    QMenu *mnuHelp = nullptr;

    QAction *mnuEntry = nullptr;
    QAction *mnuFileExHTML = nullptr;
    QAction *mnuFileHTMLEmail = nullptr;
    QAction *mnuFileExportPDF = nullptr;
    QAction *mnuFileMailPDF = nullptr;
    QAction *mnuFilePrintTopic = nullptr;
    QAction *mnuPrint = nullptr;
    QAction *mnuPrintSetup = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnuSettingsAyanamsh = nullptr;
    QAction *mnuSettingsRahMode = nullptr;
    QAction *mnuSetRegion = nullptr;
    QAction *mnuSettingsColor = nullptr;
    QAction *mnuSettingsKundStyle = nullptr;
    QAction *mnuSettCity = nullptr;
    QAction *mnuCountryDet = nullptr;
    QAction *mnuEstDet = nullptr;
    QAction *mnuSettSetupWiz = nullptr;
    QAction *mnuNavPrev = nullptr;
    QAction *mnuNavNext = nullptr;
    QList<QAction *> mnuMuhuNav;
    QAction *mnuViewBotBar = nullptr;
    QAction *mnuViewToolbar = nullptr;
    QAction *mnuViewStatus = nullptr;
    QAction *mnuViewTopicList = nullptr;
    QAction *mnuHelpContents = nullptr;
    QAction *mnuHelpSearch = nullptr;
    QAction *mnuHelpAbout = nullptr;

    // The status bar's panels: current topic, help hint, time, date.
    QLabel *sbTopic = nullptr;
    QLabel *sbHelp = nullptr;
    QLabel *sbTime = nullptr;
    QLabel *sbDate = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ExportPDF();
    bool WritePDF();
    void mnuFileMailPDF_Click();
    void Load();
    void buildMenus();
    void buildFileMenu();
    void buildSettingsMenu();
    void buildNavigateMenu();
    void buildViewMenu();
    void buildHelpMenu();
    void buildToolbar();
    void buildSidePanel();
    void buildStatusBar();
    void registerMenus();
    QAction *addItem(QMenu *menu, const char *name, const QString &caption, const QString &shortcut,
                     void (mdiMother::*handler)());
    void addToolButton(QAction *command, const QString &key, const QString &tip, int icon);
    void addToolButton(const QString &key, const QString &tip, int icon);

    void RestoreStatusBar();
    void mnuView_Open();
    void mnuViewBotBar_Click();
    void mnuViewToolbar_Click();
    void mnuViewStatus_Click();
    void mnuNavNext_Click();
    void mnuNavPrev_Click();
    void mnuHelpContents_Click();
    void mnuHelpSearch_Click();
    void mnuHelpAbout_Click();
    void openSettings(int tab);
    void mnuSetRegion_Click();
    void tvMap_NodeClick(int index);
    void bBar_ItemClick(int index);
    void setTopicMapPressed(bool pressed);
    void splitterDown();
    void splitterMove(double xTwips);
    void splitterUp();
    void placeTree();
    void placePage(QMdiSubWindow *sub);
    void updateClock();
    void blockInput(bool blocked);
    bool userInputRefused() const;

    int m_sideWidth = 15;
    bool m_dragging = false;
    QPointer<QWidget> m_shown;
};

// After a search: loads the main window when needed, lets pending events
// run, adds the result topics, shows the window with its page bar and, when
// remembered, its topic tree, and selects the first page.
void ShowResultsAfterSearch();
