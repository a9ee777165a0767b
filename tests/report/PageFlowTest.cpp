// The analysis on paper and in the exported PDF, read back with poppler
// page by page: every page after the cover carries the header of a printed
// page with the names, and no paragraph is broken by a blank line where a
// page ends.
#include "report/EntrySearch.h"
#include "platform/Messages.h"
#include "report/HTML.h"
#include "report/PrintJob.h"
#include "report/PrintTestSupport.h"
#include "report/RTFPrint.h"
#include "report/SaveFileDialog.h"
#include "report/clsPDFExporter.h"
#include "report/frmMuhuTxt.h"
#include "report/mdiMother.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class PageFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        entry = OpenEntryWindow();
        RunWeddingSearch(*entry, QDate(2025, 4, 16), QDate(2025, 4, 16));
        ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
        w = mdiMother::Loaded();
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override
    {
        SaveFileDialog::SetChooser(nullptr);
        delete mdiMother::Loaded();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Session::SetEntryWindow(nullptr);
        entry.reset();
        Globals::ReleaseAll();
    }

    TestSupport::UserDir userDir;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
    std::unique_ptr<frmLogin> entry;
    mdiMother *w = nullptr;
    QTemporaryDir out;
};

// The analysis of the search, four times over, so that it runs over
// several pages and its paragraphs meet the page ends at many places.
void lengthen(QTextEdit &text)
{
    QTextCursor all(text.document());
    all.select(QTextCursor::Document);
    const QTextDocumentFragment once = all.selection();
    QTextCursor end(text.document());
    end.movePosition(QTextCursor::End);
    for (int i = 0; i < 3; ++i)
        end.insertFragment(once);
}

QStringList words(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The text of the pages from `first` on as one run: each page without its
// header lines (the names, the page number, the logo) and without the
// blank lines at its top and bottom, so that a paragraph going on over a
// page end reads on. Blank lines inside a page are kept as they are.
QString bodyOfPages(const QString &file, int first, int last, const QString &name)
{
    QString run;
    for (int page = first; page <= last; ++page) {
        QStringList lines = PrintTest::run(QStringLiteral("pdftotext"),
                                           {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                            QString::number(page), file, QStringLiteral("-")})
                                .remove(QLatin1Char('\f'))
                                .split(QLatin1Char('\n'));
        const auto isHeader = [&](const QString &line) {
            const QString t = line.trimmed();
            return t == name || t == QString::number(page) || t.size() <= 1;
        };
        // The header lines may come before or after the text in reading order.
        while (!lines.isEmpty() && (lines.first().trimmed().isEmpty() || isHeader(lines.first())))
            lines.removeFirst();
        while (!lines.isEmpty() && (lines.last().trimmed().isEmpty() || isHeader(lines.last())))
            lines.removeLast();
        run += lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    return run;
}

// Every paragraph of the text stands in one piece of the run between blank
// lines, its words in order.
void expectParagraphsWhole(const QTextDocument &text, const QString &run)
{
    QStringList pieces;
    for (const QString &piece : run.split(QRegularExpression(QStringLiteral("\\n\\s*\\n"))))
        pieces << words(piece).join(QLatin1Char(' '));
    int checked = 0;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        const QString paragraph = words(block.text()).join(QLatin1Char(' '));
        if (paragraph.isEmpty())
            continue;
        ++checked;
        const bool whole = std::any_of(pieces.begin(), pieces.end(),
                                       [&](const QString &piece) { return piece.contains(paragraph); });
        EXPECT_TRUE(whole) << "broken: " << paragraph.toStdString();
    }
    EXPECT_GT(checked, 20);
}

TEST_F(PageFlowTest, EveryPrintedPageOfTheAnalysisHasTheNamesAndWholeParagraphs)
{
    w->SetTopicIndex(1);
    auto *analysis = qobject_cast<frmMuhuTxt *>(w->ActiveChild());
    ASSERT_NE(analysis, nullptr);
    lengthen(*analysis->rtfText);
    // The page ends fall elsewhere on each paper.
    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A5}) {
        SCOPED_TRACE(QPageSize::name(paper).toStdString());
        const QString file = out.filePath(QStringLiteral("printed-%1.pdf").arg(int(paper)));
        auto printer = PrintTest::pdfPrinter(file);
        printer->setPageSize(QPageSize(paper));
        {
            PrinterPrintJob job(*printer);
            ActivePrintJobScope active(&job);
            Globals::PageNo = 2;
            OutputTopicText(analysis->rtfText, analysis, OutputMode::Print);
            ASSERT_TRUE(job.EndDoc());
        }
        const int pages = PrintTest::pdfPages(file);
        ASSERT_GE(pages, 3);
        for (int page = 1; page <= pages; ++page) {
            const QStringList lines = PrintTest::pdfText(file, page).split(QLatin1Char('\n'));
            EXPECT_TRUE(lines.contains(QStringLiteral("Arjun & Meera"))) << "page " << page;
        }
        expectParagraphsWhole(*analysis->rtfText->document(),
                              bodyOfPages(file, 1, pages, QStringLiteral("Arjun & Meera")));
    }
}

TEST_F(PageFlowTest, EveryPageOfTheExportedAnalysisHasTheNamesAndWholeParagraphs)
{
    w->SetTopicIndex(1);
    auto *analysis = qobject_cast<frmMuhuTxt *>(w->ActiveChild());
    ASSERT_NE(analysis, nullptr);
    lengthen(*analysis->rtfText);
    clsPDFExporter &pdf = PDFExporter();
    const QString file = out.filePath(QStringLiteral("export.pdf"));
    pdf.setFilename(file);
    ASSERT_TRUE(pdf.StartExport());
    Globals::PageNo = 1;
    pdf.PrintForm(*analysis);
    ASSERT_TRUE(pdf.FinishFile());
    const int pages = PrintTest::pdfPages(file);
    ASSERT_GE(pages, 3);
    for (int page = 1; page <= pages; ++page) {
        const QString text = PrintTest::pdfText(file, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Arjun & Meera"))) << "page " << page << "\n" << text.toStdString();
        EXPECT_TRUE(words(text).contains(QString::number(page))) << "page " << page;
    }
    expectParagraphsWhole(*analysis->rtfText->document(), bodyOfPages(file, 1, pages, QStringLiteral("Arjun & Meera")));
}

// The report as the main window exports it: the cover, then the analysis
// pages, each under the names the cover shows.
TEST_F(PageFlowTest, TheExportedReportCarriesTheNamesOnEveryPage)
{
    const QString file = out.filePath(QStringLiteral("report.pdf"));
    SaveFileDialog::SetChooser([file](QWidget *, const QString &, const QString &, const QString &) { return file; });
    w->mnuFileExportPDF->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    const int pages = PrintTest::pdfPages(file);
    ASSERT_GE(pages, 2);
    EXPECT_TRUE(PrintTest::pdfText(file, 1).contains(QStringLiteral("Arjun and Meera")));
    for (int page = 2; page <= pages; ++page)
        EXPECT_TRUE(PrintTest::pdfText(file, page).contains(QStringLiteral("Arjun & Meera"))) << "page " << page;
}

} // namespace
