// A result page that fails to build is reported through the one guard of
// the handlers, once, in the error's own words; the window stays usable.
#include "report/ResultWindowTest.h"
#include "platform/Messages.h"
#include "report/frmMuhuCover.h"
#include "report/mdiMother.h"
#include "report/modNavigate.h"
#include "support/TestSupport.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class GuardedTopicTest : public ResultWindowTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenResult(RunOneDaySearch)); }
    void TearDown() override
    {
        mdiMother::SetPageLoader(nullptr);
        ResultWindowTest::TearDown();
    }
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
