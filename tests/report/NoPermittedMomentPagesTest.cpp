// A wedding sought over khar maas, through the entry window as a user seeks
// it: no moment of the span is permitted, so the cover and the analysis say
// that no suitable muhurtha was found, and still show the least bad moment
// with the prohibition that closes it, on the screen and in the PDF.
#include "report/EntrySearch.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/Messages.h"
#include "report/PrintTestSupport.h"
#include "report/SaveFileDialog.h"
#include "report/frmMuhuCover.h"
#include "report/frmMuhuTxt.h"
#include "report/mdiMother.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

class NoPermittedMomentPagesTest : public ::testing::Test {
protected:
    void SetUp() override { entry = OpenEntryWindow(); }
    void TearDown() override
    {
        SaveFileDialog::SetChooser(nullptr);
        CloseSearchWindows(entry);
    }

    void seekWedding(QDate from, QDate to)
    {
        RunWeddingSearch(*entry, from, to);
        ASSERT_EQ(CurrentMuhurtha().MuhuName(), QStringLiteral("Marriage (Vivaha)"));
        ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
        w = mdiMother::Loaded();
        ASSERT_NE(w, nullptr);
    }

    TestSupport::UserDir userDir;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
    std::unique_ptr<frmLogin> entry;
    mdiMother *w = nullptr;
};

TEST_F(NoPermittedMomentPagesTest, AWeddingOverKharMaasFindsNoSuitableMuhurtha)
{
    seekWedding(QDate(2025, 12, 20), QDate(2026, 1, 10));
    ASSERT_TRUE(CurrentMuhurtha().NoPermittedMoment());

    auto *cover = qobject_cast<frmMuhuCover *>(w->ActiveChild());
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->labelText(QStringLiteral("lblBestMuhurtha")), QStringLiteral("No Suitable Muhurtha Found"));
    // The least bad moment is still shown, in the span, at 0 per cent.
    const QDate best = CurrentMuhurtha().BestMuhuDate().date();
    EXPECT_GE(best, QDate(2025, 12, 20));
    EXPECT_LE(best, QDate(2026, 1, 10));
    EXPECT_FALSE(cover->labelText(QStringLiteral("lblBMDate")).isEmpty());
    EXPECT_FALSE(cover->labelText(QStringLiteral("lblBMTithi")).isEmpty());
    EXPECT_EQ(cover->labelText(QStringLiteral("lblBMScore")), QStringLiteral("0"));

    w->SetTopicIndex(1);
    auto *analysis = qobject_cast<frmMuhuTxt *>(w->ActiveChild());
    ASSERT_NE(analysis, nullptr);
    const QString text = analysis->rtfText->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("No Suitable Muhurtha Found"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("No suitable muhurtha was found in the span searched")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("It is closed by: [^.]*Khar Maas[^.]*\\."))))
        << text.toStdString();
    // The prohibition's own explanation follows among the factors.
    EXPECT_TRUE(text.contains(QStringLiteral("It is khar maas")));
    EXPECT_FALSE(text.contains(QStringLiteral("The Best Muhurtha Found")));

    // The exported report says the same on its cover.
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("wedding.pdf"));
    SaveFileDialog::SetChooser([file](QWidget *, const QString &, const QString &, const QString &) { return file; });
    w->mnuFileExportPDF->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    const QString first = PrintTest::pdfText(file, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("No Suitable Muhurtha Found"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("The Best Muhurtha Found")));
}

// A span that holds a permitted moment keeps its best muhurtha.
TEST_F(NoPermittedMomentPagesTest, AWeddingAfterKharMaasHasItsBestMuhurtha)
{
    seekWedding(QDate(2025, 4, 14), QDate(2025, 4, 24));
    ASSERT_FALSE(CurrentMuhurtha().NoPermittedMoment());
    auto *cover = qobject_cast<frmMuhuCover *>(w->ActiveChild());
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->labelText(QStringLiteral("lblBestMuhurtha")), QStringLiteral("The Best Muhurtha Found"));
    w->SetTopicIndex(1);
    auto *analysis = qobject_cast<frmMuhuTxt *>(w->ActiveChild());
    ASSERT_NE(analysis, nullptr);
    EXPECT_FALSE(analysis->rtfText->toPlainText().contains(QStringLiteral("No suitable muhurtha")));
}

} // namespace
