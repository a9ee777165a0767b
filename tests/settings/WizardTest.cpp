/*
 * Tests the setup wizard: paging between its six pages and what Finish and Cancel store. It also
 * checks the hand-over to the entry window at a first start. SetUp wires the application windows
 * and swaps in an entry-window factory that counts each window it makes and keeps it. Tests read
 * the keys the wizard writes back through the settings store, and read its messages from the
 * fixture's recorder. Tests that run the start-up point the program folder at a temporary copy of
 * the shipped data, and restore it afterwards.
 */
#include "settings/frmWizard.h"
#include "app/AppWiring.h"
#include "startup/frmSplash.h"

#include "SettingsFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The exact text Cancel must show.
const char *const kCancelText = "You have chosen to cancel Setup Wizard, Velantor will run on default "
                                "settings.\n"
                                "You can run Setup Wizard later by clicking on 'Settings-->Setup Wizard.'";

class WizardTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        App::ConnectWindows();
        // The factory keeps the window it makes in entry and counts it. entriesMade then tells
        // whether a test reached the entry window.
        frmSplash::SetEntryFactory([this] {
            ++entriesMade;
            auto *w = new QWidget;
            entry.reset(w);
            return w;
        });
    }
    void TearDown() override
    {
        // The factories are cleared and entry is deleted before the base TearDown. The base
        // deletes every parentless window, so deleting entry there as well would free it twice.
        frmSplash::SetEntryFactory(nullptr);
        frmSplash::SetWizardFactory(nullptr);
        entry.reset();
        SettingsFixture::TearDown();
    }
    // A program folder of copies of the shipped data.
    static void useProgramCopies(const QTemporaryDir &program)
    {
        TestSupport::copyShippedDatabases(program.path());
        // Tests that call this reset the folder with setProgramDir(QString()) when they finish.
        Folders::setProgramDir(program.path());
    }
    static void toLastPage(frmWizard &w)
    {
        // Clicks Next until it is disabled, which happens on page 6.
        while (w.cmdNext->isEnabled())
            w.cmdNext->click();
    }
    // Every key the wizard may write, as stored ("" when missing).
    static QStringList written()
    {
        // The order matches the stored lists in the Finish cases.
        return {GetSetting("Init", "Kundstyle"),       GetSetting("Init", "AyanType"),
                GetSetting("Init", "RahuKetuMode"),    GetSetting("Settings", "CalcVarMod"),
                GetSetting("Settings", "CalcMangMod"), GetSetting("Settings", "DoneSetup")};
    }

    int entriesMade = 0;
    std::unique_ptr<QWidget> entry;
};

TEST_F(WizardTest, PagesGoForthAndBackWithinOneToSix)
{
    frmWizard w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.windowTitle(), "Velantor Settings wizard.");
    EXPECT_EQ(w.Label1->text(), "Welcome to Velantor");
    EXPECT_EQ(w.Label2->text(), "Thanks for choosing Velantor. World's leading "
                                "vedic astrology software.");
    EXPECT_EQ(w.Label3->text(), "This is the first time you are running "
                                "Velantor. This wizard will help you "
                                "modify settings according to your preferences.");
    EXPECT_EQ(w.Label16->text(), "The one time Setup process is now complete. "
                                 "You can now start using Velantor");
    // Page n shows only frames[n - 1].
    QFrame *frames[] = {w.frmStep1, w.frmStep2, w.frmStep3, w.frmStep4, w.frmStep5, w.frmStepFinal};
    // Starts as a null image, so page 1's picture only needs to be non-null to differ from it.
    QImage previousPicture;
    for (int page = 1; page <= 6; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(w.CurrentPage(), page);
        for (int f = 0; f < 6; ++f)
            EXPECT_EQ(frames[f]->isVisible(), f == page - 1);
        EXPECT_EQ(w.cmdBack->isEnabled(), page != 1);
        EXPECT_EQ(w.cmdNext->isEnabled(), page != 6);
        EXPECT_EQ(w.cmdFinish->isEnabled(), page == 6);
        // Each page brings its own side picture.
        const QImage picture = w.imgSidePic->pixmap().toImage();
        EXPECT_FALSE(picture.isNull());
        EXPECT_NE(picture, previousPicture);
        previousPicture = picture;
        if (page < 6)
            w.cmdNext->click();
    }
    // Reaching the last page moves focus onto Finish.
    EXPECT_TRUE(w.cmdFinish->hasFocus());
    w.cmdBack->click();
    EXPECT_EQ(w.CurrentPage(), 5);
    EXPECT_TRUE(w.cmdNext->isEnabled());
    EXPECT_FALSE(w.cmdFinish->isEnabled());
    while (w.cmdBack->isEnabled())
        w.cmdBack->click();
    EXPECT_EQ(w.CurrentPage(), 1);
}

TEST_F(WizardTest, FinishStoresTheOptionsAsShown)
{
    const struct {
        const char *clicked; // null: no change
        QStringList stored;  // Kundstyle, AyanType, RahuKetuMode, CalcVarMod,
                             // CalcMangMod, DoneSetup
    } cases[] = {
        {nullptr, {"0", "1", "1", "1", "1", "True"}},          {"optEastKundli", {"1", "1", "1", "1", "1", "True"}},
        {"optSouthKundli", {"2", "1", "1", "1", "1", "True"}}, {"optRaman", {"0", "2", "1", "1", "1", "True"}},
        {"optKP", {"0", "3", "1", "1", "1", "True"}},          {"optSayan", {"0", "12", "1", "1", "1", "True"}},
        {"optAyanVakya", {"0", "15", "1", "1", "1", "True"}},  {"optRahuTrue", {"0", "1", "2", "1", "1", "True"}},
        {"optVarnSouth", {"0", "1", "1", "2", "1", "True"}},   {"optMangSouth", {"0", "1", "1", "1", "2", "True"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clicked ? c.clicked : "no change");
        // The store is emptied each pass, so the keys read back are those this Finish wrote.
        QSettings().clear();
        auto *w = new frmWizard;
        if (c.clicked)
            w->findChild<QRadioButton *>(QString::fromLatin1(c.clicked))->click();
        toLastPage(*w);
        w->cmdFinish->click();
        EXPECT_EQ(written(), c.stored);
        EXPECT_EQ(ReadIni(Keys::DispName), Keys::DispName.defaultValue);
        EXPECT_EQ(ReadIni(Keys::DispAdd), Keys::DispAdd.defaultValue);
        EXPECT_TRUE(recorder->messages.empty());
        // Runs pending deferred deletions before the next case builds its own wizard.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A wizard opened directly, not from the splash, never asks for an entry window.
    EXPECT_EQ(entriesMade, 0);
}

TEST_F(WizardTest, FinishStoresTheOwnersDetailsAsTyped)
{
    // The stored details are not shown: every opening starts from the fixed
    // texts.
    WriteIni(Keys::DispName, "Earlier Name");
    frmWizard w;
    EXPECT_EQ(w.txtName->text(), Keys::DispName.defaultValue);
    // Text with an ampersand and an apostrophe must be stored as typed. The cleared address is
    // stored as an empty string.
    w.txtName->setText("Sharma & D'Souza");
    w.txtAddress->clear();
    toLastPage(w);
    w.cmdFinish->click();
    EXPECT_EQ(ReadIni(Keys::DispName), "Sharma & D'Souza");
    EXPECT_EQ(ReadIni(Keys::DispAdd), "");
}

TEST_F(WizardTest, CancelTellsTheUserAndStoresOnlyDoneSetup)
{
    auto *w = new frmWizard;
    w->cmdNext->click();
    // The option is chosen on page 2 but must not be stored, because Cancel keeps only DoneSetup.
    w->findChild<QRadioButton *>("optRaman")->click();
    w->cmdCancel->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, "Setup not completed");
    EXPECT_EQ(recorder->messages[0].text, kCancelText);
    EXPECT_EQ(recorder->messages[0].icon, Messages::Icon::Information);
    EXPECT_EQ(written(), QStringList({"", "", "", "", "", "True"}));
    EXPECT_EQ(ReadIni(Keys::DispName),
              Keys::DispName.defaultValue); // the default, nothing written
    EXPECT_FALSE(w->isVisible());
    // Cancel on a directly opened wizard doesn't go on to the entry window either.
    EXPECT_EQ(entriesMade, 0);
}

TEST_F(WizardTest, AtAFirstStartFinishCancelOrCloseGoOnToTheEntryWindow)
{
    enum How { Finish, Cancel, CloseButton };
    for (How how : {Finish, Cancel, CloseButton}) {
        SCOPED_TRACE(int(how));
        // Each pass starts with empty settings, a fresh program copy and no recorded messages.
        // Because DoneSetup is unset, Start opens the wizard instead of the entry window.
        QSettings().clear();
        QTemporaryDir program;
        useProgramCopies(program);
        recorder->messages.clear();
        entriesMade = 0;
        // Clearing LoadDone makes the splash run its start-up again on every pass.
        Globals::LoadDone = false;
        frmSplash splash;
        splash.CheckLocale = QLocale::c();
        splash.ScreenWidthOverride = 1024;
        ASSERT_TRUE(splash.Start());
        auto *w = qobject_cast<frmWizard *>(splash.Wizard());
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(splash.isVisible());
        EXPECT_EQ(entriesMade, 0);
        if (how == Finish) {
            toLastPage(*w);
            w->cmdFinish->click();
        } else if (how == Cancel) {
            w->cmdCancel->click();
        } else {
            // Closing the window with its close button counts like Cancel. It shows the one
            // message and still leads on to the entry window.
            w->close();
        }
        EXPECT_TRUE(ReadSettingBool(Keys::DoneSetup));
        EXPECT_EQ(entriesMade, 1);
        ASSERT_TRUE(entry);
        EXPECT_TRUE(entry->isVisible());
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(splash.isVisible());
        // Only Finish completes without a message.
        EXPECT_EQ(recorder->messages.size(), how == Finish ? 0u : 1u);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The globals and program folder are released on each pass, so the next splash starts from
        // scratch.
        Globals::ReleaseAll();
        Folders::setProgramDir(QString());
    }
}

TEST_F(WizardTest, FromTheMainWindowFinishDoesNotRunTheStartUpAgain)
{
    QTemporaryDir program;
    useProgramCopies(program);
    // With MdiLoaded set, the wizard counts as opened from the main window. Finish then stores the
    // settings but makes no entry window.
    Globals::MdiLoaded = true;
    frmSplash splash;
    auto *w = App::NewStartupWizard(&splash);
    w->show();
    toLastPage(*w);
    w->cmdFinish->click();
    EXPECT_TRUE(ReadSettingBool(Keys::DoneSetup));
    // The AyanType default of "1" is stored, showing that Finish saved the options.
    EXPECT_EQ(written()[1], "1");
    EXPECT_EQ(entriesMade, 0);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(w->isVisible());
    Folders::setProgramDir(QString());
}

TEST_F(WizardTest, EnteringTheDetailsBoxesSelectsTheirText)
{
    frmWizard w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    toLastPage(w);
    // The boxes are focused with a mouse reason, as a click would give. The short wait lets queued
    // events run before the selection is checked.
    w.ShowStep(4);
    for (QLineEdit *box : {w.txtName, w.txtAddress}) {
        box->deselect();
        box->setFocus(Qt::MouseFocusReason);
        QTest::qWait(10);
        EXPECT_EQ(box->selectedText(), box->text()) << box->objectName().toStdString();
    }
}

} // namespace
