// A whole print run after a real search, printed into a PDF file and read
// back: the cover page on the first sheet, the analysis text on the next
// ones under their headers.
#include "report/EntrySearch.h"
#include "controls/ImageButton.h"
#include "entry/BirthFields.h"
#include "entry/frmLogin.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "report/PrintJob.h"
#include "report/PrintTestSupport.h"
#include "report/RTFPrint.h"
#include "report/frmMuhuCover.h"
#include "report/frmMuhuTxt.h"
#include "report/frmPrint.h"
#include "report/mdiMother.h"
#include "startup/SessionReset.h"
#include "records/Globals.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Each test opens the entry window. Teardown clears the print-job opener, deletes any print dialog
// still loaded and closes the search windows.
class PrintRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        entry = OpenEntryWindow();
    }
    void TearDown() override
    {
        // The opener captures the test's local printer by reference, so it is cleared here and not
        // left for later tests.
        SetPrintJobOpener(nullptr);
        delete frmPrint::Loaded();
        CloseSearchWindows(entry);
    }

    void search() { RunOneDaySearch(*entry); }

    TestSupport::UserDir userDir;
    // The recorder is declared before the sink, so it already exists when the sink is built from
    // it. Every message shown during the test is recorded in it.
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
    std::unique_ptr<frmLogin> entry;
};

} // namespace

TEST_F(PrintRunTest, BothPagesOfARealSearchReadBackFromPaper)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("muhurtha.pdf"));
    auto printer = PrintTest::pdfPrinter(file);
    // Every print job the run opens writes into this PDF file.
    SetPrintJobOpener([&] { return std::make_unique<PrinterPrintJob>(*printer); });
    search();
    // No message may appear after the search. On failure, the first message's text is reported.
    ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    mdiMother *w = mdiMother::Loaded();
    ASSERT_NE(w, nullptr);
    auto *cover = qobject_cast<frmMuhuCover *>(w->TopicPage(0));
    ASSERT_NE(cover, nullptr);
    // The best date and the first person's name shown on the cover must reappear on the PDF's
    // first sheet.
    const QString bestDate = cover->labelText(QStringLiteral("lblBMDate"));
    const QString person = cover->labelText(QStringLiteral("lblPer1Name"));
    ASSERT_FALSE(bestDate.isEmpty());
    w->SetTopicIndex(1);
    auto *text = qobject_cast<frmMuhuTxt *>(w->ActiveChild());
    ASSERT_NE(text, nullptr);
    // The first non-blank line of the analysis text must appear on the second sheet.
    const QString firstLine = text->rtfText->toPlainText().trimmed().section(QLatin1Char('\n'), 0, 0);
    // The text's sheets are counted with a job on the same printer, so the PDF must have one page
    // more than this.
    const int textPages = RTFPrint::PageCount(*text->rtfText->document(), PrinterPrintJob(*printer));

    w->mnuPrint->trigger();
    frmPrint *d = frmPrint::Loaded();
    ASSERT_NE(d, nullptr);
    // Ticks the cover and the text in the dialog before printing.
    for (const char *key : {"FrontPage", "MuhuText"})
        d->PageNode(QString::fromLatin1(key))->setCheckState(0, Qt::Checked);
    d->cmdPrint->click();
    // Deferred deletions are run before checking that the dialog is no longer loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    EXPECT_EQ(frmPrint::Loaded(), nullptr);

    ASSERT_EQ(PrintTest::pdfPages(file), 1 + textPages);
    const QString sheet1 = PrintTest::pdfText(file, 1);
    EXPECT_TRUE(sheet1.contains(bestDate)) << sheet1.toStdString();
    EXPECT_TRUE(sheet1.contains(person)) << sheet1.toStdString();
    const QString sheet2 = PrintTest::pdfText(file, 2);
    EXPECT_TRUE(sheet2.simplified().contains(firstLine.simplified())) << sheet2.toStdString();
    EXPECT_TRUE(sheet2.contains(QStringLiteral("Ravi")));
}
