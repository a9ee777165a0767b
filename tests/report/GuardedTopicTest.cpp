// A result page that fails to build is reported through the one guard of
// the handlers, once, in the error's own words; the window stays usable.
#include "report/EntrySearch.h"
#include "platform/Messages.h"
#include "report/frmMuhuCover.h"
#include "report/mdiMother.h"
#include "report/modNavigate.h"
#include "support/TestSupport.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class GuardedTopicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        entry = OpenEntryWindow();
        RunOneDaySearch(*entry);
        ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
        w = mdiMother::Loaded();
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override
    {
        mdiMother::SetPageLoader(nullptr);
        CloseSearchWindows(entry);
    }

    TestSupport::UserDir userDir;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
    std::unique_ptr<frmLogin> entry;
    mdiMother *w = nullptr;
};

TEST_F(GuardedTopicTest, APageThatFailsToBuildIsReported)
{
    mdiMother::SetPageLoader([](QWidget &) { throw std::runtime_error("Seite kaputt: ज्योतिष"); });
    // The analysis page is built when it is first chosen.
    w->cmbTopic->setCurrentIndex(1);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Seite kaputt: ज्योतिष"));
    EXPECT_EQ(recorder->messages[0].buttons, Messages::Buttons::Ok);
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
    // Once the pages build again, the topics show as before.
    mdiMother::SetPageLoader(nullptr);
    recorder->messages.clear();
    ShowTopic(0);
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_NE(qobject_cast<frmMuhuCover *>(w->ActiveChild()), nullptr);
}

} // namespace
