// The main window after a search: the topic views in step, the return to
// the entry window, the exit question, the menu states and the View toggles.
#include "calc/clsGochara.h"
#include "calc/clsPlanets.h"
#include "controls/BottomBar.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "report/frmMuhuCover.h"
#include "report/frmMuhuTxt.h"
#include "report/mdiMother.h"
#include "report/modNavigate.h"
#include "startup/RunState.h"
#include "startup/SessionReset.h"
#include "records/Globals.h"
#include "records/SettingsKeys.h"
#include "records/clsIni.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Runs the deletions that deleteLater queued, which an event loop would otherwise do later;
// without it the closed window and its objects would still exist, so Loaded(), the weak_ptrs and
// QPointer checks could not see them go.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Makes the window the active one and delivers the activation events, so the window's activation
// handling runs and key clicks reach its shortcuts.
void activate(QWidget *w)
{
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QCoreApplication::processEvents();
}

// Removes the stored value under "section/key" and syncs at once, so the window meets the setting
// as if it had never been written.
void removeSetting(const Keys::StoreKey &k)
{
    QSettings s;
    s.remove(QString::fromLatin1(k.section) + QLatin1Char('/') + QString::fromLatin1(k.key));
    s.sync();
}

// Each test starts from the same state: the local entry widget is registered as the entry window,
// the page and status bars are stored as shown, the topic list setting is absent, and messages go
// to a recorder instead of onto the screen.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals::AppMode = 3;
        // Counts each page build by class name, so a test can tell a page reused from one built
        // again, e.g. loads["frmMuhuCover"] becomes 2 after a second search.
        mdiMother::SetPageLoader([this](QWidget &page) { ++loads[page.metaObject()->className()]; });
        // The fixture's plain widget stands for the entry window, so entry.isVisible() tells
        // whether a command went back to entry.
        Session::SetEntryWindow(&entry);
        WriteSettingBool(Keys::BotBar, true);
        WriteSettingBool(Keys::StatusBar, true);
        removeSetting(Keys::TopicListVis);
        // The recorder collects every message box and supplies the answer a test sets in
        // answerForQuestions; the sink routes messages to it while the sink lives.
        recorder = std::make_shared<Messages::Recorder>();
        sink = std::make_unique<Messages::ScopedSink>(recorder);
    }

    void TearDown() override
    {
        // A window still loaded is deleted at once; any window only closed is gone after the flush
        // that follows.
        if (mdiMother *w = mdiMother::Loaded())
            delete w;
        flushDeletes();
        // Drops the shared charts and settings objects, so the next test's weak_ptrs do not see
        // this test's objects.
        Globals::ReleaseSessionObjects();
        // Cleared before the entry member is destroyed with the fixture.
        Session::SetEntryWindow(nullptr);
    }

    // What a finished search leaves behind, then the caller's steps.
    mdiMother &search()
    {
        // New objects on every call, so weak_ptrs taken after a search track only that search's
        // objects, and a second search replaces the first one's.
        Globals::PersonPlanets = std::make_shared<clsPlanets>();
        Globals::SharedGochara = std::make_shared<clsGochara>();
        Globals::IniFile = std::make_shared<clsIni>();
        // Hidden as the entry window is when a search starts, so a later entry.isVisible() can
        // show only a return to entry.
        entry.hide();
        ShowResultsAfterSearch();
        // The tests assume a window is loaded once results are shown.
        return *mdiMother::Loaded();
    }

    // Every view says topic `index` is the one shown.
    void expectTopicShown(mdiMother &w, int index)
    {
        // Index 0 is the cover and index 1 the text page, the same order as the combo.
        static const char *const pages[] = {"frmMuhuCover", "frmMuhuTxt"};
        EXPECT_EQ(w.cmbTopic->currentIndex(), index);
        EXPECT_EQ(w.bBar->SelectedItem(), index);
        ASSERT_NE(w.tvMap->currentItem(), nullptr);
        EXPECT_EQ(w.tvMap->indexOfTopLevelItem(w.tvMap->currentItem()), index);
        ASSERT_NE(w.ActiveChild(), nullptr);
        EXPECT_STREQ(w.ActiveChild()->metaObject()->className(), pages[index]);
        EXPECT_TRUE(w.ActiveChild()->isVisibleTo(&w));
        // The other topic's page must not be visible. The null check covers a page not yet built:
        // the text page is not built until it is first shown.
        EXPECT_FALSE(w.TopicPage(1 - index) && w.TopicPage(1 - index)->parentWidget()->isVisibleTo(&w));
        // The title is the fixed prefix followed by the combo's caption, e.g. index 1 gives the
        // prefix then "Muhurtha Analysis".
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Velantor - ") + w.cmbTopic->itemText(index));
        // With two topics, Previous is enabled only at index 1 and Next only at index 0, both in
        // the menu and on the toolbar.
        EXPECT_EQ(w.mnuNavPrev->isEnabled(), index > 0);
        EXPECT_EQ(w.ToolButton(QStringLiteral("Previous"))->isEnabled(), index > 0);
        EXPECT_EQ(w.mnuNavNext->isEnabled(), index < 1);
        EXPECT_EQ(w.ToolButton(QStringLiteral("Next"))->isEnabled(), index < 1);
    }

    // With result true, the Navigate menu is shown, the Settings menu is hidden and the four
    // result commands are enabled. With false, each of these is the other way round.
    void expectResultMenus(mdiMother &w, bool result)
    {
        EXPECT_EQ(w.mnuNavigate->menuAction()->isVisible(), result);
        EXPECT_EQ(w.mnuSettings->menuAction()->isVisible(), !result);
        // (the two HTML items are hidden in every state, and a hidden action reads disabled)
        for (QAction *a : {w.mnuEntry, w.mnuFilePrintTopic, w.mnuFileExportPDF, w.mnuFileMailPDF})
            EXPECT_EQ(a->isEnabled(), result) << a->objectName().toStdString();
    }

    QWidget entry;
    std::map<std::string, int> loads;
    std::shared_ptr<Messages::Recorder> recorder;
    // Declared after the recorder, so it is destroyed first and never routes messages to a
    // recorder that is already gone.
    std::unique_ptr<Messages::ScopedSink> sink;
};

TEST_F(MainWindowTest, AfterASearchBothTopicsStandInEveryViewAndTheCoverIsShown)
{
    mdiMother &w = search();
    ASSERT_EQ(w.cmbTopic->count(), 2);
    EXPECT_EQ(w.cmbTopic->itemText(0), QStringLiteral("Muhurtha Score"));
    EXPECT_EQ(w.cmbTopic->itemText(1), QStringLiteral("Muhurtha Analysis"));
    ASSERT_EQ(w.bBar->ItemCount(), 2);
    // The page bar carries short captions of its own, not the combo's text.
    EXPECT_EQ(w.bBar->CaptionText(0), QStringLiteral("MuhuScore"));
    EXPECT_EQ(w.bBar->CaptionText(1), QStringLiteral("Analysis"));
    ASSERT_EQ(w.tvMap->topLevelItemCount(), 2);
    EXPECT_EQ(w.tvMap->topLevelItem(0)->text(0), QStringLiteral("Muhurtha Score"));
    EXPECT_EQ(w.tvMap->topLevelItem(1)->text(0), QStringLiteral("Muhurtha Analysis"));
    ASSERT_EQ(w.mnuMuhuNav.size(), 2);
    EXPECT_TRUE(w.mnuMuhuNav[0]->isVisible());
    EXPECT_EQ(w.mnuMuhuNav[1]->text(), QStringLiteral("2. Muhurtha Analysis"));
    expectTopicShown(w, 0);
    expectResultMenus(w, true);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(w.bBar->isVisible());
    // The side panel is not remembered open, because SetUp removed the setting, and reads 15 here
    // rather than the 2600 of an opened panel.
    EXPECT_EQ(w.SideListWidth(), 15);
    // Only the shown page is built; the text page waits until it is first shown.
    EXPECT_EQ(loads["frmMuhuCover"], 1);
    EXPECT_EQ(loads["frmMuhuTxt"], 0);
    EXPECT_TRUE(Globals::MdiLoaded);
}

// Each view moves all of them; going back shows the page as first built.
TEST_F(MainWindowTest, SwitchingTopicInAnyViewSwitchesAll)
{
    // A named route to topic i; the name labels failures through SCOPED_TRACE.
    struct Way {
        const char *name;
        std::function<void(mdiMother &, int)> go;
    };
    // The step routes read i as a direction. They reach topic 1 by Next from 0 and topic 0 by
    // Previous from 1, so each route must start at topic 0.
    const Way ways[] = {
        {"combo", [](mdiMother &w, int i) { w.cmbTopic->setCurrentIndex(i); }},
        {"page bar", [](mdiMother &w, int i) { emit w.bBar->ItemClick(i); }},
        {"tree", [](mdiMother &w, int i) { w.tvMap->setCurrentItem(w.tvMap->topLevelItem(i)); }},
        {"Navigate item", [](mdiMother &w, int i) { w.mnuMuhuNav[i]->trigger(); }},
        {"Navigate next/previous", [](mdiMother &w, int i) { (i ? w.mnuNavNext : w.mnuNavPrev)->trigger(); }},
        {"toolbar", [](mdiMother &w, int i) { w.ToolButton(i ? QStringLiteral("Next") : QStringLiteral("Previous"))->trigger(); }},
    };
    mdiMother &w = search();
    // Kept so the return to topic 0 can be shown to bring back this same widget, not a rebuilt
    // one.
    QWidget *cover = w.ActiveChild();
    // Each route goes to 1 and back to 0, leaving topic 0 for the next route.
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        way.go(w, 1);
        expectTopicShown(w, 1);
        way.go(w, 0);
        expectTopicShown(w, 0);
        EXPECT_EQ(w.ActiveChild(), cover);
    }
    // After six round trips each page was built once, so switching topics reuses built pages.
    EXPECT_EQ(loads["frmMuhuCover"], 1);
    EXPECT_EQ(loads["frmMuhuTxt"], 1);
}

TEST_F(MainWindowTest, StepsStopAtTheEndsOfTheList)
{
    mdiMother &w = search();
    // Previous at the first topic and Next at the last change nothing.
    w.mnuNavPrev->trigger();
    expectTopicShown(w, 0);
    w.SetTopicIndex(1);
    w.mnuNavNext->trigger();
    expectTopicShown(w, 1);
    // An index outside the list leaves the views as they are.
    for (int outside : {-1, 2}) {
        // -1 and 2 both lie outside the two topics.
        SelectTopic(outside);
        expectTopicShown(w, 1);
    }
}

TEST_F(MainWindowTest, ThePageNumberLabelOfTheShownPageCarriesTheTopicNumber)
{
    mdiMother &w = search();
    auto *cover = qobject_cast<frmMuhuCover *>(w.ActiveChild());
    ASSERT_NE(cover, nullptr);
    // The page number is the topic index plus one: "1" on the cover and "2" on the text page.
    EXPECT_EQ(cover->labelText(QStringLiteral("lblPageNo")), QStringLiteral("1"));
    w.SetTopicIndex(1);
    auto *text = qobject_cast<frmMuhuTxt *>(w.ActiveChild());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->lblPageNo->text(), QStringLiteral("2"));
}

TEST_F(MainWindowTest, EntryReturnsToTheEntryWindowAndReleasesTheSearch)
{
    mdiMother &w = search();
    // weak_ptrs watch for the release without keeping the objects alive.
    std::weak_ptr<clsPlanets> person = Globals::PersonPlanets;
    std::weak_ptr<clsGochara> gochara = Globals::SharedGochara;
    std::weak_ptr<clsIni> ini = Globals::IniFile;
    // Opens the panel and stores it as open, to check that entry closes the panel (width 0) but
    // leaves the stored choice "True".
    w.ToggleSideList();
    WriteSettingBool(Keys::TopicListVis, true);

    w.mnuEntry->trigger();
    flushDeletes();

    EXPECT_TRUE(person.expired());
    EXPECT_TRUE(gochara.expired());
    EXPECT_TRUE(ini.expired());
    EXPECT_TRUE(entry.isVisible());
    // Entry hides the window but keeps it as the loaded one; only its contents are cleared.
    ASSERT_EQ(mdiMother::Loaded(), &w); // hidden, not unloaded
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.cmbTopic->count(), 0);
    EXPECT_EQ(w.bBar->ItemCount(), 0);
    EXPECT_EQ(w.tvMap->topLevelItemCount(), 0);
    EXPECT_EQ(w.SideListWidth(), 0);
    EXPECT_EQ(ReadSetting(Keys::TopicListVis), QStringLiteral("True"));
    EXPECT_EQ(w.TopicPage(0), nullptr);
    EXPECT_EQ(w.ActiveChild(), nullptr);
    expectResultMenus(w, false);
}

TEST_F(MainWindowTest, ASecondSearchAfterEntryShowsTheResultAgainWithNewPages)
{
    mdiMother &w = search();
    w.EntryCommand();
    flushDeletes();
    // The same hidden window is shown again, and its pages are built anew: the cover count reaches
    // 2.
    mdiMother &again = search();
    EXPECT_EQ(&again, &w);
    expectResultMenus(w, true);
    expectTopicShown(w, 0);
    EXPECT_EQ(w.cmbTopic->count(), 2);
    EXPECT_EQ(w.bBar->ItemCount(), 2);
    EXPECT_EQ(loads["frmMuhuCover"], 2);
    // The side panel reopens only when remembered open.
    EXPECT_LE(w.SideListWidth(), 15);
}

// Closing differs from entry: the window is unloaded as well as the search being released.
TEST_F(MainWindowTest, TheCloseBoxReturnsToEntryAndUnloadsTheWindow)
{
    mdiMother &w = search();
    std::weak_ptr<clsPlanets> person = Globals::PersonPlanets;
    // Stored empty first, so the non-empty value read after the close shows that closing wrote it.
    WriteSetting(Keys::StartDir, QString());
    w.close();
    flushDeletes();
    EXPECT_EQ(mdiMother::Loaded(), nullptr);
    EXPECT_FALSE(Globals::MdiLoaded);
    EXPECT_TRUE(person.expired());
    EXPECT_TRUE(entry.isVisible());
    EXPECT_FALSE(ReadSetting(Keys::StartDir).isEmpty());

    // With the topic list stored as open, the next window opens the panel at 2600 and checks the
    // TopicMap button.
    WriteSettingBool(Keys::TopicListVis, true);
    mdiMother &next = search();
    EXPECT_TRUE(next.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(next.SideListWidth(), 2600);
    EXPECT_TRUE(next.ToolButton(QStringLiteral("TopicMap"))->isChecked());
    expectTopicShown(next, 0);
}

TEST_F(MainWindowTest, ExitAnsweredNoChangesNothing)
{
    mdiMother &w = search();
    // The recorder answers the exit question with No.
    recorder->answerForQuestions = Messages::Answer::No;
    w.mnuExit->trigger();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Do you really want to exit?"));
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Exit program?"));
    EXPECT_EQ(recorder->messages[0].buttons, Messages::Buttons::YesNo);
    flushDeletes();
    ASSERT_EQ(mdiMother::Loaded(), &w);
    EXPECT_TRUE(w.isVisible());
    EXPECT_NE(Globals::PersonPlanets, nullptr);
    expectTopicShown(w, 0);
}

TEST_F(MainWindowTest, AWindowClosedAndNotYetDeletedIsNotTheLoadedOne)
{
    mdiMother &w = search();
    // Without a flush the window still exists, pending deletion, yet it already counts as
    // unloaded.
    w.close();
    EXPECT_FALSE(Globals::MdiLoaded);
    EXPECT_EQ(mdiMother::Loaded(), nullptr);
    // A search before the closed window is gone gets a window of its own,
    // which the old one's deletion leaves loaded.
    QPointer<mdiMother> next = &search();
    EXPECT_NE(next.data(), &w);
    flushDeletes();
    ASSERT_FALSE(next.isNull());
    EXPECT_TRUE(Globals::MdiLoaded);
    EXPECT_EQ(mdiMother::Loaded(), next.data());
    expectTopicShown(*next, 0);
}

TEST_F(MainWindowTest, TheToolbarsCommandsAreTheMenusOwnActions)
{
    mdiMother &w = search();
    // Each case gives a toolbar key, a pointer to the menu member that should be that same action,
    // and the expected tooltip.
    const struct {
        const char *key;
        QAction *mdiMother::*command;
        const char *tip;
    } cases[] = {
        {"Entry", &mdiMother::mnuEntry, "Enter Person Details (CTRL + E)"},
        {"PrintTopic", &mdiMother::mnuFilePrintTopic, "Print This Topic (CTRL + T)"},
        {"Print", &mdiMother::mnuPrint, "Print Horoscope (CTRL + P)"},
        {"TopicMap", &mdiMother::mnuViewTopicList, "Topic Map"},
        {"PDFExport", &mdiMother::mnuFileExportPDF, "Export To PDF."},
        {"PDFEmail", &mdiMother::mnuFileMailPDF, "Send PDF by Email"},
        {"Exit", &mdiMother::mnuExit, "Exit (CTRL + Q)"},
        {"Previous", &mdiMother::mnuNavPrev, "Show Previous Topic (CTRL + L)"},
        {"Next", &mdiMother::mnuNavNext, "Show Next Topic (CTRL + N)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        QAction *button = w.ToolButton(QString::fromLatin1(c.key));
        // The button is the menu action itself, so enabling or checking the menu item changes the
        // button too.
        EXPECT_EQ(button, w.*(c.command));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(w.tbMain->actions().contains(button));
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(c.tip));
    }
    // The bar follows the menus into the entry state.
    w.mnuEntry->trigger();
    for (const char *key : {"Entry", "PrintTopic", "PDFExport", "PDFEmail"})
        EXPECT_FALSE(w.ToolButton(QString::fromLatin1(key))->isEnabled()) << key;
}

TEST_F(MainWindowTest, ExitAnsweredYesReleasesTheChartsAndUnloadsTheWindow)
{
    // Exit is reached here through the toolbar button, which is the same action as mnuExit.
    search();
    std::weak_ptr<clsPlanets> person = Globals::PersonPlanets;
    recorder->answerForQuestions = Messages::Answer::Yes;
    mdiMother::Loaded()->ToolButton(QStringLiteral("Exit"))->trigger();
    flushDeletes();
    EXPECT_TRUE(person.expired());
    EXPECT_EQ(mdiMother::Loaded(), nullptr);
    // A Yes leaves the entry window hidden, where a close would show it.
    EXPECT_FALSE(entry.isVisible()); // the program ends, not back to entry
}

// Stated, not toggled: an unpaired call cannot turn the menus round.
TEST_F(MainWindowTest, MenuStateFollowsTheStateAskedFor)
{
    mdiMother &w = search();
    // Asking for Result while a result is shown, and for NoResult twice, each still gives the
    // state asked for.
    UpdateMenuState(MenuState::Result);
    expectResultMenus(w, true);
    EXPECT_TRUE(w.mnuMuhuNav[0]->isVisible());
    UpdateMenuState(MenuState::NoResult);
    UpdateMenuState(MenuState::NoResult);
    expectResultMenus(w, false);
    UpdateMenuState(MenuState::Result);
    expectResultMenus(w, true);
}

TEST_F(MainWindowTest, TheHiddenSettingsMenuTakesNoShortcuts)
{
    int opened = 0;
    // Four handlers are given. The first takes a tab index and a parent, and counts here how often
    // Ctrl+D reaches it.
    mdiMother::SetSettingsWindows({[&opened](int, QWidget *) { ++opened; }, {}, {}, {}});
    mdiMother &w = search();
    activate(&w);
    // While a result is shown the Settings menu is hidden and its shortcut does nothing; in the
    // entry state the same key opens it.
    QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(opened, 0);
    UpdateMenuState(MenuState::NoResult);
    QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
    // Clears the handlers, whose captures point into this test's stack, before that stack is gone.
    mdiMother::SetSettingsWindows({});
}

TEST_F(MainWindowTest, WhileAResultIsShownTheSettingsCommandsStandInTheViewMenu)
{
    // tab starts at -1, so a 3 proves the first handler was called with tab 3.
    int designer = 0, wizard = 0, tab = -1;
    mdiMother::SetSettingsWindows({[&tab](int t, QWidget *) { tab = t; }, [&designer](QWidget *) { ++designer; }, {},
                                   [&wizard](QWidget *) { ++wizard; }});
    mdiMother &w = search();
    // Emitted by hand because the menu is never opened; the View menu's items are brought up to
    // date on this signal.
    emit w.mnuView->aboutToShow();
    ASSERT_TRUE(w.mnuViewSettings->menuAction()->isVisible());
    // Looks up a submenu item by its text and returns null if none matches.
    auto item = [&w](const QString &text) -> QAction * {
        for (QAction *a : w.mnuViewSettings->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    ASSERT_TRUE(item(QStringLiteral("&Page Designer...")));
    item(QStringLiteral("&Page Designer..."))->trigger();
    item(QStringLiteral("&Setup Wizard..."))->trigger();
    // "Your Details..." opens the first handler at tab 3, the Designer and Wizard items reach the
    // second and fourth handlers, and the third is left empty.
    item(QStringLiteral("&Your Details..."))->trigger();
    EXPECT_EQ(designer, 1);
    EXPECT_EQ(wizard, 1);
    EXPECT_EQ(tab, 3);
    // Without a result the Settings menu itself is there instead.
    UpdateMenuState(MenuState::NoResult);
    emit w.mnuView->aboutToShow();
    EXPECT_FALSE(w.mnuViewSettings->menuAction()->isVisible());
    mdiMother::SetSettingsWindows({});
}

TEST_F(MainWindowTest, ANewWindowStartsInTheEntryState)
{
    // A window loaded without a search starts with no pages and with the result commands off.
    mdiMother &w = mdiMother::LoadWindow();
    expectResultMenus(w, false);
    EXPECT_TRUE(Globals::MdiLoaded);
    EXPECT_EQ(w.bBar->ItemCount(), 0);
    EXPECT_FALSE(w.mnuHelpSearch->isVisible());
    EXPECT_FALSE(w.mnuFileExHTML->isVisible());
    // Without a result the bar toggles and the topic list are not offered.
    emit w.mnuView->aboutToShow();
    for (QAction *a : {w.mnuViewBotBar, w.mnuViewToolbar, w.mnuViewTopicList})
        EXPECT_FALSE(a->isEnabled());
    EXPECT_TRUE(w.mnuViewStatus->isEnabled());
}

TEST_F(MainWindowTest, ActivatingTheWindowRecordsTheProgramFolder)
{
    // Removed first, so the value read after activation can only have come from activating the
    // window.
    removeSetting(Keys::InstPath);
    mdiMother &w = search();
    activate(&w);
    EXPECT_EQ(ReadSetting(Keys::InstPath), Folders::programDir());
}

TEST_F(MainWindowTest, ViewTogglesFlipTheBarsAndRememberTheChoice)
{
    // Each toggle pairs a View item, its stored key and a way to reach the bar it shows.
    struct Toggle {
        QAction *mdiMother::*item;
        Keys::StoreKey key;
        std::function<QWidget *(mdiMother &)> bar;
    };
    const Toggle toggles[] = {
        {&mdiMother::mnuViewBotBar, Keys::BotBar, [](mdiMother &w) -> QWidget * { return w.bBar; }},
        {&mdiMother::mnuViewToolbar, Keys::Toolbar, [](mdiMother &w) -> QWidget * { return w.tbMain; }},
        {&mdiMother::mnuViewStatus, Keys::StatusBar, [](mdiMother &w) -> QWidget * { return w.sbMain; }},
    };
    mdiMother &w = search();
    for (const Toggle &t : toggles) {
        SCOPED_TRACE(t.key.key);
        QWidget *bar = t.bar(w);
        ASSERT_TRUE(bar->isVisible());
        (w.*t.item)->trigger();
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(ReadSetting(t.key), QStringLiteral("False"));
        // The check mark is read after the menu refresh, the point at which the menu shows it.
        emit w.mnuView->aboutToShow();
        EXPECT_FALSE((w.*t.item)->isChecked());
        (w.*t.item)->trigger();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(ReadSetting(t.key), QStringLiteral("True"));
        emit w.mnuView->aboutToShow();
        EXPECT_TRUE((w.*t.item)->isChecked());
    }
    // With a result shown the bar toggles and the topic list are offered.
    for (QAction *a : {w.mnuViewBotBar, w.mnuViewToolbar, w.mnuViewTopicList})
        EXPECT_TRUE(a->isEnabled());
}

TEST_F(MainWindowTest, TheStatusBarKeepsItsStoredStateAcrossLoads)
{
    // Stored before the search, so the window reads it as it loads.
    WriteSettingBool(Keys::StatusBar, false);
    mdiMother &w = search();
    EXPECT_FALSE(w.sbMain->isVisible());
}

TEST_F(MainWindowTest, AStoredFalseKeepsThePageBarHiddenAfterASearch)
{
    WriteSettingBool(Keys::BotBar, false);
    mdiMother &w = search();
    EXPECT_FALSE(w.bBar->isVisible());
}

TEST_F(MainWindowTest, TopicListTogglesTheSidePanelAndTheTopicMapButton)
{
    mdiMother &w = search();
    // The menu item opens the panel and the toolbar button closes it again, so both act on one
    // shared state and stored value.
    w.mnuViewTopicList->trigger();
    EXPECT_EQ(w.SideListWidth(), 2600);
    EXPECT_TRUE(w.tvMap->isVisible());
    EXPECT_TRUE(w.ToolButton(QStringLiteral("TopicMap"))->isChecked());
    EXPECT_EQ(ReadSetting(Keys::TopicListVis), QStringLiteral("True"));
    emit w.mnuView->aboutToShow();
    EXPECT_TRUE(w.mnuViewTopicList->isChecked());
    w.ToolButton(QStringLiteral("TopicMap"))->trigger();
    EXPECT_EQ(w.SideListWidth(), 0);
    EXPECT_FALSE(w.ToolButton(QStringLiteral("TopicMap"))->isChecked());
    EXPECT_EQ(ReadSetting(Keys::TopicListVis), QStringLiteral("False"));
}

TEST_F(MainWindowTest, DraggingTheSplitterNarrowerThanTheLeastWidthClosesThePanel)
{
    mdiMother &w = search();
    // Opens the panel at 2600 before dragging.
    w.ToggleSideList();
    // Sends a mouse event to the splitter, Picture1, at local x with y fixed at 2, with the
    // matching global position.
    auto mouse = [&w](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(x, 2), w.Picture1->mapToGlobal(QPointF(x, 2)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w.Picture1, &e);
    };
    mouse(QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, 20, Qt::NoButton, Qt::LeftButton); // 300 twips wider
    // 20 pixels is 300 twips, so 2600 + 300 = 2900.
    EXPECT_EQ(w.SideListWidth(), 2900);
    mouse(QEvent::MouseMove, -150, Qt::NoButton, Qt::LeftButton); // 2250 twips narrower: below 700
    // Measured from the press, -150 pixels is 2250 twips narrower: 2600 - 2250 = 350, below 700,
    // so the panel closes and is stored closed.
    EXPECT_EQ(w.SideListWidth(), 0);
    EXPECT_EQ(ReadSetting(Keys::TopicListVis), QStringLiteral("False"));
    EXPECT_FALSE(w.ToolButton(QStringLiteral("TopicMap"))->isChecked());
    // Releasing the button does not check the TopicMap button again.
    mouse(QEvent::MouseButtonRelease, -150, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(w.ToolButton(QStringLiteral("TopicMap"))->isChecked());
}

TEST_F(MainWindowTest, PassingOverTheSplitterOfAClosedPanelWritesItClosed)
{
    mdiMother &w = search();
    // The panel is closed while the store says open. A move with no button held makes the store
    // agree with the closed panel.
    WriteSettingBool(Keys::TopicListVis, true);
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w.Picture1->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.Picture1, &move);
    EXPECT_EQ(w.SideListWidth(), 0);
    EXPECT_EQ(ReadSetting(Keys::TopicListVis), QStringLiteral("False"));
}

// An output run yields to the user interface; what it uses must stay.
TEST_F(MainWindowTest, WhileARunIsUnderWayTheWindowRefusesEntryExitClosingAndPageSwitches)
{
    mdiMother &w = search();
    std::weak_ptr<clsPlanets> person = Globals::PersonPlanets;
    {
        // Toolbar, menus and page bar are disabled for the life of this scope, and are enabled
        // again when it ends.
        RunState::Scope run;
        EXPECT_FALSE(w.tbMain->isEnabled());
        EXPECT_FALSE(w.menuBar()->isEnabled());
        EXPECT_FALSE(w.bBar->isEnabled());
        w.mnuEntry->trigger();
        w.mnuExit->trigger();
        w.mnuNavNext->trigger();
        emit w.bBar->ItemClick(1);
        // close() returns false when the close is refused.
        EXPECT_FALSE(w.close());
        ResetSession();
        flushDeletes();
        ASSERT_EQ(mdiMother::Loaded(), &w);
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(person.expired());
        // Exit was refused without even asking its question.
        EXPECT_TRUE(recorder->messages.empty());
        expectTopicShown(w, 0);
    }
    EXPECT_TRUE(w.tbMain->isEnabled());
    EXPECT_TRUE(w.menuBar()->isEnabled());
    // Once the run is over, navigation works again.
    w.mnuNavNext->trigger();
    expectTopicShown(w, 1);
}

TEST_F(MainWindowTest, UnloadingResultFormsWhenNoneIsLoadedChangesNothing)
{
    mdiMother &w = search();
    // After entry no result pages remain, so unloading them keeps the window loaded and the entry
    // window shown.
    w.EntryCommand();
    flushDeletes();
    UnloadResultForms();
    flushDeletes();
    EXPECT_EQ(mdiMother::Loaded(), &w);
    EXPECT_TRUE(entry.isVisible());
}

TEST_F(MainWindowTest, ResetSessionReleasesTheEngineObjectsSoTheNextUseGetsNewOnes)
{
    search();
    ResetSession();
    EXPECT_EQ(Globals::IniFile, nullptr);
    EXPECT_EQ(Globals::PersonPlanets, nullptr);
    EXPECT_EQ(Globals::SharedGochara, nullptr);
    // Calling IniFile() creates a new settings object once the reset has released the old one.
    IniFile();
    EXPECT_NE(Globals::IniFile, nullptr);
}

} // namespace
