// The program's windows as the program connects them: from the start-up
// through the wizard to the entry window, a search to the main window and
// back, and the main window's settings commands to the settings windows.
#include "app/AppWiring.h"
#include "calc/clsPlanets.h"
#include "controls/ImageButton.h"
#include "entry/frmLogin.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "records/Globals.h"
#include "records/SettingsKeys.h"
#include "records/SettingsStore.h"
#include "report/EntrySearch.h"
#include "report/mdiMother.h"
#include "startup/SessionReset.h"
#include "settings/frmColorEnv.h"
#include "settings/frmEditLongLat.h"
#include "settings/frmKunEdit.h"
#include "settings/frmWizard.h"
#include "startup/frmSplash.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Deletes posted with deleteLater run first, then the remaining events, so a window closed by the
// step before is really gone before the next check.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Returns the first visible top-level widget of the type, or nullptr when there is none.
// qobject_cast needs the type to be a QObject class with its meta-object.
template <typename Window> Window *shownWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<Window *>(w); found && found->isVisible())
            return found;
    return nullptr;
}

class WiringTest : public ::testing::Test {
protected:
    // The wiring is connected first. Settings and the load flags are then cleared, so each test
    // begins as a first start on a fresh program folder.
    void SetUp() override
    {
        App::ConnectWindows();
        QSettings().clear();
        Globals::LoadDone = false;
        Globals::MdiLoaded = false;
        // A program folder of copies of the shipped data.
        TestSupport::copyShippedDatabases(program.path());
        Folders::setProgramDir(program.path());
    }
    void TearDown() override
    {
        // The parentless windows are gathered into QPointers before any is deleted. Deleting one
        // can destroy another, and then its pointer is null; deleting null does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!w->parentWidget())
                windows << w;
        for (const QPointer<QWidget> &w : windows)
            delete w.data();
        flushDeletes();
        // Once the windows are gone, the session's entry window, the global databases, the load
        // flags, the program folder and the settings are all reset for the next test.
        Session::SetEntryWindow(nullptr);
        Globals::ReleaseAll();
        Globals::LoadDone = false;
        Globals::MdiLoaded = false;
        Folders::setProgramDir(QString());
        QSettings().clear();
    }

    QTemporaryDir program;
    TestSupport::UserDir user;
    // Every message the program shows while the sink is alive goes to the recorder. The tests
    // require it to stay empty. The sink is declared after the recorder it takes, so it is
    // destroyed first.
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
};

TEST_F(WiringTest, AFirstStartGoesThroughTheWizardToAnEntryWindowThatSearchesAndComesBack)
{
    auto *splash = new frmSplash;
    // A fixed locale and screen width keep the start-up from depending on the machine the test
    // runs on.
    splash->CheckLocale = QLocale::c();
    splash->ScreenWidthOverride = 1024;
    ASSERT_TRUE(splash->Start());
    auto *wizard = qobject_cast<frmWizard *>(splash->Wizard());
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isVisible());
    // Next is clicked until it is disabled, which brings the wizard to its last page; Finish then
    // leads to the entry window.
    while (wizard->cmdNext->isEnabled())
        wizard->cmdNext->click();
    wizard->cmdFinish->click();

    auto *entry = qobject_cast<frmLogin *>(splash->EntryWindow());
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isVisible());
    EXPECT_FALSE(splash->isVisible());
    // The first message is read only when the check fails, which means the list is not empty.
    ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();

    RunOneDaySearch(*entry);
    ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    QPointer<mdiMother> main = mdiMother::Loaded();
    ASSERT_FALSE(main.isNull());
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(entry->isVisible());
    EXPECT_EQ(main->cmbTopic->count(), 2);

    // The entry command takes the main window away; flushing the deferred deletes lets its closing
    // finish before visibility is checked.
    main->mnuEntry->trigger();
    flushDeletes();
    EXPECT_TRUE(entry->isVisible());
    EXPECT_FALSE(main->isVisible());

    // A click at (5, 5) lands inside the options control, which opens the settings editor.
    QTest::mouseClick(entry->flpOptions, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_NE(shownWindow<frmEditLongLat>(), nullptr);
}

// What the README tells of a first start: the settings wizard comes first,
// and what it offers and stores for the nodes of Rahu and Ketu is the
// settings' own default (the mean node), which a chart uses with nothing
// stored.
TEST_F(WiringTest, AFirstStartShowsTheWizardWhoseNodeModeIsTheSettingsDefault)
{
    // The node mode that a chart reads with nothing stored is 1, the value the wizard must offer
    // and keep.
    const int unset = clsPlanets().RahuKetuMode();
    EXPECT_EQ(unset, 1);
    auto *splash = new frmSplash;
    splash->CheckLocale = QLocale::c();
    splash->ScreenWidthOverride = 1024;
    ASSERT_TRUE(splash->Start());
    auto *wizard = qobject_cast<frmWizard *>(splash->Wizard());
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isVisible());
    // On a first start only the wizard's first page is shown; no entry window exists yet.
    EXPECT_EQ(wizard->CurrentPage(), 1);
    EXPECT_EQ(splash->EntryWindow(), nullptr);
    EXPECT_EQ(shownWindow<frmLogin>(), nullptr);

    EXPECT_TRUE(wizard->optRahuMean->isChecked());
    EXPECT_TRUE(wizard->optRahuMean->text().endsWith(QStringLiteral("(Default)")));
    EXPECT_FALSE(wizard->optRahuTrue->text().contains(QStringLiteral("Default")));
    while (wizard->cmdNext->isEnabled())
        wizard->cmdNext->click();
    wizard->cmdFinish->click();
    // Finishing stores the key's default as text, and a new chart still reads the same mode as
    // before.
    EXPECT_EQ(ReadSetting(Keys::RahuKetuMode), QString::fromLatin1(Keys::RahuKetuMode.defaultValue));
    EXPECT_EQ(clsPlanets().RahuKetuMode(), unset);
    EXPECT_NE(shownWindow<frmLogin>(), nullptr);
}

TEST_F(WiringTest, TheMainWindowsSettingsCommandsOpenTheSettingsWindows)
{
    // The records database is opened before the main window is loaded.
    Globals::RecosDB = Database::open(Folders::programFile(QStringLiteral("EPHE/COMMON/RECOS.Dat")));
    mdiMother &w = mdiMother::LoadWindow();
    const struct {
        // Each case pairs a pointer to one of the main window's actions with the class name of the
        // window it opens and, for the settings editor, the tab expected to be current. The -1 is
        // never checked.
        QAction *mdiMother::*command;
        const char *window;
        int tab; // of the settings editor
    } cases[] = {
        {&mdiMother::mnuSettingsAyanamsh, "frmEditLongLat", frmEditLongLat::CalculationTab},
        {&mdiMother::mnuSettingsRahMode, "frmEditLongLat", frmEditLongLat::CalculationTab},
        {&mdiMother::mnuSettCity, "frmEditLongLat", frmEditLongLat::CitiesTab},
        {&mdiMother::mnuCountryDet, "frmEditLongLat", frmEditLongLat::CountriesTab},
        {&mdiMother::mnuEstDet, "frmEditLongLat", frmEditLongLat::DetailsTab},
        {&mdiMother::mnuSettingsColor, "frmColorEnv", -1},
        {&mdiMother::mnuSettingsKundStyle, "frmKunEdit", -1},
        {&mdiMother::mnuSettSetupWiz, "frmWizard", -1},
    };
    for (const auto &c : cases) {
        QAction *command = w.*(c.command);
        SCOPED_TRACE(command->objectName().toStdString());
        command->trigger();
        QWidget *opened = nullptr;
        // Windows are matched by class name across all widgets, so a window with a parent also
        // counts; the last match wins.
        for (QWidget *t : QApplication::allWidgets())
            if (t->isWindow() && t->isVisible() && qstrcmp(t->metaObject()->className(), c.window) == 0)
                opened = t;
        ASSERT_NE(opened, nullptr);
        EXPECT_FALSE(opened->isModal());
        if (auto *editor = qobject_cast<frmEditLongLat *>(opened))
            EXPECT_EQ(editor->EditTab->currentIndex(), c.tab);
        // The window is deleted and the deletes flushed, so the next case can only find the window
        // it opened itself.
        delete opened;
        flushDeletes();
    }
}

TEST_F(WiringTest, TheWizardOfTheMenuGoesOnWithNothingWhenItCloses)
{
    // From the menu the main window is loaded; even with it gone by the
    // time the wizard closes, no start-up runs again.
    mdiMother::LoadWindow().mnuSettSetupWiz->trigger();
    QPointer<frmWizard> wizard = shownWindow<frmWizard>();
    ASSERT_FALSE(wizard.isNull());
    // The main window is deleted while the wizard is still open, before the wizard is cancelled.
    delete mdiMother::Loaded();
    wizard->cmdCancel->click();
    flushDeletes();
    EXPECT_EQ(shownWindow<frmLogin>(), nullptr);
    EXPECT_EQ(shownWindow<frmSplash>(), nullptr);
    // Cancelling leaves no entry window, no splash and no records database open.
    EXPECT_EQ(Globals::RecosDB, nullptr);
}

// The windows come up centred on the window that opened them, not in a
// corner of the screen.
TEST_F(WiringTest, WindowsOpenCentredOnTheWindowThatOpenedThem)
{
    // The expected centre is the owner's frame centre, clamped so that the opened window fits in
    // the screen's available area. For an area 0 to 1919 wide, a window 800 wide and an owner
    // centred at x 100, the clamp gives 400. A difference of up to 4 pixels is allowed.
    auto centredOn = [](const QWidget *opened, const QWidget *owner) {
        const QRect area = owner->screen()->availableGeometry();
        const QRect f = opened->frameGeometry();
        const QPoint want(std::clamp(owner->frameGeometry().center().x(), area.left() + f.width() / 2,
                                     area.right() - f.width() / 2),
                          std::clamp(owner->frameGeometry().center().y(), area.top() + f.height() / 2,
                                     area.bottom() - f.height() / 2));
        return (f.center() - want).manhattanLength() <= 4;
    };
    std::unique_ptr<frmLogin> entry = OpenEntryWindow();
    // The entry window is put near the top-left corner, so the clamp comes into play and a window
    // merely placed in the corner can be told apart.
    entry->move(entry->screen()->availableGeometry().topLeft() + QPoint(20, 20));
    QTest::mouseClick(entry->flpOptions, Qt::LeftButton, {}, QPoint(5, 5));
    frmEditLongLat *options = shownWindow<frmEditLongLat>();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(centredOn(options, entry.get()));
    delete options;
    flushDeletes();

    mdiMother &w = mdiMother::LoadWindow();
    w.show();
    w.mnuSettSetupWiz->trigger();
    frmWizard *wizard = shownWindow<frmWizard>();
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(centredOn(wizard, &w));
    EXPECT_NE(wizard->frameGeometry().topLeft(), w.screen()->availableGeometry().topLeft());
    delete wizard;
    // The session's entry window is cleared before the window it may name is destroyed.
    Session::SetEntryWindow(nullptr);
    entry.reset();
}

} // namespace
