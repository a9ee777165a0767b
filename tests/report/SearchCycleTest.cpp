// A whole search cycle as the user goes through it: the entry window runs a
// search, the main window shows its two pages, Entry goes back, and the next
// search shows a result again.
#include "report/EntrySearch.h"
#include "calc/clsPlanets.h"
#include "controls/ImageButton.h"
#include "entry/BirthFields.h"
#include "entry/PlaceFields.h"
#include "entry/frmLogin.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "report/frmMuhuCover.h"
#include "report/frmMuhuTxt.h"
#include "report/mdiMother.h"
#include "startup/SessionReset.h"
#include "records/Globals.h"
#include "records/clsPerson.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class SearchCycleTest : public ::testing::Test {
protected:
    // Each test gets a newly opened entry window. TearDown closes it together with any search
    // windows, even when a test stops early.
    void SetUp() override
    {
        entry = OpenEntryWindow();
    }
    void TearDown() override
    {
        CloseSearchWindows(entry);
    }

    // Every call runs the same one-day search from the entry window's current fields.
    void search() { RunOneDaySearch(*entry); }

    TestSupport::UserDir userDir;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
    std::unique_ptr<frmLogin> entry;
};

TEST_F(SearchCycleTest, ASearchShowsBothPagesAndEntryGoesBackForTheNext)
{
    search();
    // A message means the search failed or warned; its first text is printed with the failure.
    ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    mdiMother *w = mdiMother::Loaded();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(entry->isVisible());
    // There are two topics, the cover and the analysis text, and the cover is active first.
    ASSERT_EQ(w->cmbTopic->count(), 2);
    auto *cover = qobject_cast<frmMuhuCover *>(w->ActiveChild());
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(cover->labelText(QStringLiteral("lblBMDate")).isEmpty());

    // The Next button moves to the second page, and the map tree's selection follows to its second
    // top-level item.
    w->ToolButton(QStringLiteral("Next"))->trigger();
    auto *text = qobject_cast<frmMuhuTxt *>(w->ActiveChild());
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->rtfText->toPlainText().trimmed().isEmpty());
    EXPECT_EQ(w->tvMap->currentItem(), w->tvMap->topLevelItem(1));

    // The QPointer becomes null once the cover is destroyed. Deferred deletions are flushed right
    // after Entry, so the check sees a deletion that was only posted.
    const QPointer<frmMuhuCover> firstCover = cover;
    w->mnuEntry->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstCover.isNull()); // unloaded
    EXPECT_TRUE(entry->isVisible());
    EXPECT_FALSE(w->isVisible());
    // Going back to Entry also clears the current muhurtha and the person's chart, and returns the
    // entry window to step 1.
    EXPECT_EQ(Globals::CurrentMuhurtha, nullptr);
    EXPECT_EQ(Globals::PersonPlanets, nullptr);
    EXPECT_EQ(entry->CurrentStep(), 1);

    search();
    ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    // The same main window object is reused, but its cover is a new object.
    EXPECT_EQ(mdiMother::Loaded(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->mnuNavigate->menuAction()->isVisible());
    EXPECT_EQ(w->cmbTopic->currentIndex(), 0);
    auto *again = qobject_cast<frmMuhuCover *>(w->ActiveChild());
    ASSERT_NE(again, nullptr); // built anew
    EXPECT_FALSE(again->labelText(QStringLiteral("lblBMDate")).isEmpty());
}

TEST_F(SearchCycleTest, EntryComesBackCentredOnTheMainWindowWithThePlacesAsEntered)
{
    PlaceFields *muhurtha = entry->muhuPlace;
    // The city is chosen as a user would: it is picked in the list and `activated` is emitted. The
    // assertion proves that this filled the latitude.
    muhurtha->FillCityList(QStringLiteral("India"), false);
    const int chennai = muhurtha->city->findText(QStringLiteral("Chennai"));
    ASSERT_GE(chennai, 0);
    muhurtha->city->setCurrentIndex(chennai);
    emit muhurtha->city->activated(chennai);
    ASSERT_EQ(muhurtha->lati->text(), QStringLiteral("013:05"));
    PlaceFields *place = entry->personPlace;
    place->setCountryText(QStringLiteral("Canada"));
    place->FillCityList(QStringLiteral("Canada"), false);
    const int victoria = place->city->findText(QStringLiteral("Victoria"));
    ASSERT_GE(victoria, 0);
    place->city->setCurrentIndex(victoria);
    emit place->city->activated(victoria);
    ASSERT_EQ(place->gmt->text(), QStringLiteral("-08.00"));

    search();
    ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    // Each place ends up on its own chart: the person's birthplace and the muhurtha's place.
    EXPECT_EQ(Globals::PersonPlanets->clsPerson().PLOB(), QStringLiteral("Victoria"));
    EXPECT_EQ(CurrentMuhurtha().Planets()->clsPerson().PLOB(), QStringLiteral("Chennai"));
    mdiMother *w = mdiMother::Loaded();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(entry->isVisible());
    // The test expects the window's centre x to lie within 2 pixels of the main window's centre,
    // clamped so the window stays inside the screen. For example, with the screen area starting at
    // 0, a 600-wide window and the main window's centre at 100, the clamp gives 300.
    entry->move(0, 0); // wherever it was, it comes back over the main window
    w->mnuEntry->trigger();
    ASSERT_TRUE(entry->isVisible());
    const QRect area = entry->screen()->availableGeometry();
    const QRect main = w->frameGeometry();
    const QRect placed = entry->frameGeometry();
    EXPECT_TRUE(area.contains(placed));
    EXPECT_LE(std::abs(placed.center().x() - std::clamp(main.center().x(), area.left() + placed.width() / 2,
                                                        area.right() - placed.width() / 2)),
              2);
    // The window must not stay at the screen corner.
    EXPECT_NE(placed.topLeft(), area.topLeft());

    // Step 1 again, then on to the person: the places are still the ones entered.
    EXPECT_EQ(entry->CurrentStep(), 1);
    EXPECT_EQ(muhurtha->city->currentText(), QStringLiteral("Chennai"));
    EXPECT_EQ(muhurtha->lati->text(), QStringLiteral("013:05"));
    // Two Generate clicks from step 1 reach step 3, the person's step, without running a search.
    entry->GenerateClicked();
    entry->GenerateClicked();
    ASSERT_EQ(entry->CurrentStep(), 3);
    EXPECT_EQ(place->city->currentText(), QStringLiteral("Victoria"));
    EXPECT_EQ(place->country->currentText(), QStringLiteral("Canada"));
    EXPECT_EQ(place->lati->text(), QStringLiteral("048:26"));
    EXPECT_EQ(place->gmt->text(), QStringLiteral("-08.00"));
}

} // namespace
