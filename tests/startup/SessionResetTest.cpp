// The end of a search cycle on its own: the menu states with the navigation
// items of each mode, the release of the engine objects, and the unloading
// of the result windows.
#include "calc/clsPlanets.h"
#include "startup/RunState.h"
#include "startup/SessionReset.h"
#include "startup/frmAbout.h"
#include "startup/frmSplash.h"
#include "records/Globals.h"
#include "records/clsIni.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

namespace {

// Fixture that hands Session its own result menus and entry window before each test and takes them
// back afterwards, so UpdateMenuState, ResetSession and UnloadResultForms act on objects the test
// can inspect.
class SessionResetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two actions per navigation list, so allVisible checks more than one item per mode; every
        // action is parented to owner and is destroyed with the fixture.
        for (QList<QPointer<QAction>> *list : {&menus.mnuHorNav, &menus.mnuMarNav, &menus.mnuMuhuNav, &menus.mnuVarNav})
            for (int i = 0; i < 2; ++i)
                list->append(new QAction(&owner));
        menus.mnuNavigate = new QAction(&owner);
        menus.mnuSettings = new QAction(&owner);
        for (int i = 0; i < 6; ++i)
            menus.resultItems.append(new QAction(&owner));
        menus.cmbTopic = new QComboBox(&host);
        // Two topics, so a reset that clears the combo box shows up as the count going from 2 to
        // 0.
        menus.cmbTopic->addItems({QStringLiteral("Muhurtha Score"), QStringLiteral("Muhurtha Analysis")});
        Session::SetResultMenus(menus);
        Session::SetEntryWindow(&entry);
        // AppMode is global; TearDown restores the saved value so no test leaves its mode behind
        // for the next.
        savedMode = Globals::AppMode;
    }
    void TearDown() override
    {
        // The menus and the entry window are detached before the fixture members holding them are
        // destroyed, and ReleaseSessionObjects drops any engine objects a test created.
        Session::SetResultMenus({});
        Session::SetEntryWindow(nullptr);
        Globals::AppMode = savedMode;
        Globals::ReleaseSessionObjects();
    }

    // True only when every action in the list has the given visibility; an empty list gives true.
    // Each pointer is dereferenced, so every action must still be alive.
    static bool allVisible(const QList<QPointer<QAction>> &items, bool visible)
    {
        for (const QPointer<QAction> &a : items)
            if (a->isVisible() != visible)
                return false;
        return true;
    }

    QObject owner;
    QWidget host;
    QWidget entry;
    ResultMenus menus;
    int savedMode = 0;
};

TEST_F(SessionResetTest, ResultStateShowsTheNavigationOfTheModeOnly)
{
    // Each row gives a mode and which of the four navigation lists must be visible; for example,
    // mode 2 shows only mnuMarNav and hides the other three.
    struct Case {
        int mode;
        bool hor, mar, muhu, var;
    } cases[] = {{1, true, false, false, false},
                 {2, false, true, false, false},
                 {3, false, false, true, false},
                 {4, false, false, false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        Globals::AppMode = c.mode;
        UpdateMenuState(MenuState::Result);
        EXPECT_TRUE(menus.mnuNavigate->isVisible());
        EXPECT_FALSE(menus.mnuSettings->isVisible());
        EXPECT_TRUE(allVisible(menus.mnuHorNav, c.hor));
        EXPECT_TRUE(allVisible(menus.mnuMarNav, c.mar));
        EXPECT_TRUE(allVisible(menus.mnuMuhuNav, c.muhu));
        EXPECT_TRUE(allVisible(menus.mnuVarNav, c.var));
        // In the Result state every result item is enabled, whatever the mode.
        for (const QPointer<QAction> &a : menus.resultItems)
            EXPECT_TRUE(a->isEnabled());
    }
}

TEST_F(SessionResetTest, AnUnknownModeLeavesTheNavigationItemsAsTheyAre)
{
    Globals::AppMode = 3;
    // Mode 3 first makes the muhurtha items visible and the horoscope items hidden.
    UpdateMenuState(MenuState::Result);
    Globals::AppMode = 0;
    // Mode 0 matches none of the four lists, so the visibility left by mode 3 must remain rather
    // than every list being hidden.
    UpdateMenuState(MenuState::Result);
    EXPECT_TRUE(allVisible(menus.mnuMuhuNav, true));
    EXPECT_TRUE(allVisible(menus.mnuHorNav, false));
}

// Two calls for one state leave it; the menus never flip on their own.
TEST_F(SessionResetTest, EntryStateHidesNavigationAndDisablesTheResultItems)
{
    // A mode that would show navigation in the Result state, so hidden navigation here comes from
    // the NoResult state alone.
    Globals::AppMode = 3;
    for (int i = 0; i < 2; ++i) {
        UpdateMenuState(MenuState::NoResult);
        EXPECT_FALSE(menus.mnuNavigate->isVisible());
        EXPECT_TRUE(menus.mnuSettings->isVisible());
        for (const QPointer<QAction> &a : menus.resultItems)
            EXPECT_FALSE(a->isEnabled());
    }
}

TEST_F(SessionResetTest, ResetReleasesTheSearchAndShowsTheEntryWindow)
{
    Globals::AppMode = 3;
    // The Result state first, so that hidden navigation after the reset is shown to come from
    // ResetSession.
    UpdateMenuState(MenuState::Result);
    Globals::PersonPlanets = std::make_shared<clsPlanets>();
    Globals::GirlPlanets = std::make_shared<clsPlanets>();
    Globals::IniFile = std::make_shared<clsIni>();
    Globals::LangSymbols.MinusSign = QStringLiteral("-");
    Globals::LangSymbols.loaded = true;

    // A single reset must drop the engine objects and the ini object, clear the language symbols
    // and the topic list, hide navigation and show the entry window.
    ResetSession();

    EXPECT_EQ(Globals::PersonPlanets, nullptr);
    EXPECT_EQ(Globals::GirlPlanets, nullptr);
    EXPECT_EQ(Globals::IniFile, nullptr);
    EXPECT_FALSE(Globals::LangSymbols.loaded);
    EXPECT_TRUE(Globals::LangSymbols.MinusSign.isEmpty());
    EXPECT_EQ(menus.cmbTopic->count(), 0);
    EXPECT_FALSE(menus.mnuNavigate->isVisible());
    EXPECT_TRUE(entry.isVisible());
    // The next user gets a new object.
    IniFile();
    EXPECT_NE(Globals::IniFile, nullptr);
}

TEST_F(SessionResetTest, ResetWaitsWhileARunUsesTheSearch)
{
    Globals::PersonPlanets = std::make_shared<clsPlanets>();
    {
        // While a RunState::Scope is alive, ResetSession leaves the engine objects, the two topics
        // and the hidden entry window as they were; once the scope ends, a second call does
        // release them.
        RunState::Scope run;
        ResetSession();
        EXPECT_NE(Globals::PersonPlanets, nullptr);
        EXPECT_EQ(menus.cmbTopic->count(), 2);
        EXPECT_FALSE(entry.isVisible());
    }
    ResetSession();
    EXPECT_EQ(Globals::PersonPlanets, nullptr);
}

TEST_F(SessionResetTest, ResetWithTheMainWindowGoneStillReleases)
{
    // With no result menus set, the reset has no menus to update, yet it still releases the
    // globals and shows the entry window.
    Session::SetResultMenus({});
    Globals::PersonPlanets = std::make_shared<clsPlanets>();
    ResetSession();
    EXPECT_EQ(Globals::PersonPlanets, nullptr);
    EXPECT_TRUE(entry.isVisible());
}

TEST_F(SessionResetTest, UnloadResultFormsUnloadsTheListedWindowsOnly)
{
    // QPointer goes null when the object is deleted, which lets the test see when the deferred
    // deletion actually happens.
    QPointer<frmSplash> splash = new frmSplash;
    QPointer<frmAbout> about = new frmAbout;
    splash->show();
    // The splash window is one of the windows UnloadResultForms unloads; the about window is not.
    UnloadResultForms();
    EXPECT_FALSE(Session::IsLoaded(splash));
    EXPECT_FALSE(splash->isVisible());
    // Posted DeferredDelete events are run here, so a deleteLater from the unload takes effect
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    ASSERT_FALSE(about.isNull());
    EXPECT_TRUE(Session::IsLoaded(about));
    // Nothing left to unload: no effect.
    UnloadResultForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(about.isNull());
    // The about window is never unloaded, so the test deletes it itself.
    delete about;
}

// RunState counts nested scopes: activeChanged fires true when the first scope opens and false
// only when the outermost one ends, so two nested scopes give exactly two signals.
TEST(RunStateTest, NestedRunsEndWithTheOutermost)
{
    std::vector<bool> changes;
    QObject context;
    // The receiver context disconnects the lambda when it is destroyed, so the capture of changes
    // never outlives the test.
    QObject::connect(&RunState::instance(), &RunState::activeChanged, &context,
                     [&changes](bool active) { changes.push_back(active); });
    EXPECT_FALSE(RunState::Active());
    {
        RunState::Scope outer;
        {
            RunState::Scope inner;
            EXPECT_TRUE(RunState::Active());
        }
        EXPECT_TRUE(RunState::Active());
    }
    EXPECT_FALSE(RunState::Active());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

} // namespace
