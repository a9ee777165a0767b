// The analysis on paper and in the exported PDF, read back with poppler
// page by page: every page after the cover carries the header of a printed
// page with the names, and no paragraph is broken by a blank line where a
// page ends. The text of pdftotext hides blank space at a page's top and
// bottom, so the lines are also measured where they stand on the sheet.
#include "report/WeddingReportTest.h"
#include "platform/Messages.h"
#include "report/HTML.h"
#include "report/PrintJob.h"
#include "report/PrintTestSupport.h"
#include "report/RTFPrint.h"
#include "report/SaveFileDialog.h"
#include "report/clsPDFExporter.h"
#include "report/frmMuhuTxt.h"
#include "report/frmPrint.h"
#include "report/mdiMother.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using PageFlowTest = WeddingReportTest;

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

// One line of a page as pdftotext -bbox-layout places it, in points.
struct PlacedLine {
    int page = 0;
    double top = 0;
    double bottom = 0;
    QString text;
};

QString unescaped(QString text)
{
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The lines of the pages from `first` on that stand below `below`, in
// reading order.
std::vector<PlacedLine> placedLines(const QString &file, int first, double below)
{
    const QString xml = PrintTest::run(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-bbox-layout"), file, QStringLiteral("-")});
    static const QRegularExpression lineTag(
        QStringLiteral("<line xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">(.*?)</line>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression wordTag(QStringLiteral(">([^<]*)</word>"));
    std::vector<PlacedLine> out;
    const QStringList pages = xml.split(QStringLiteral("<page "));
    for (int page = 1; page < pages.size(); ++page) {
        if (page < first)
            continue;
        std::vector<PlacedLine> lines;
        for (auto m = lineTag.globalMatch(pages[page]); m.hasNext();) {
            const auto line = m.next();
            QStringList words;
            for (auto w = wordTag.globalMatch(line.captured(3)); w.hasNext();)
                words << unescaped(w.next().captured(1));
            const PlacedLine placed{page, line.captured(1).toDouble(), line.captured(2).toDouble(),
                                    words.join(QLatin1Char(' '))};
            if (placed.top > below)
                lines.push_back(placed);
        }
        std::sort(lines.begin(), lines.end(), [](const PlacedLine &a, const PlacedLine &b) { return a.top < b.top; });
        out.insert(out.end(), lines.begin(), lines.end());
    }
    return out;
}

// Where the text of a page may stand, in points from the sheet's top: its
// first line's top, and the lowest a line may reach.
struct TextArea {
    double top = 0;
    std::optional<double> bottom;
};

// The text's lines read back in the order of its paragraphs, each as one
// line below the other: the next line of a paragraph on the same page one
// line lower, on the next page at the top of the text, and none below the
// text's bottom. A blank line inside a paragraph, at a page's end or its
// top, breaks this. Gives back how many paragraphs went on over a page end.
int expectParagraphsFlowOn(const QTextDocument &text, const std::vector<PlacedLine> &lines, const TextArea &area)
{
    QStringList paragraphs;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next())
        if (const QString p = words(block.text()).join(QLatin1Char(' ')); !p.isEmpty())
            paragraphs << p;
    int paragraph = 0;
    QString rest = paragraphs.value(0);
    const PlacedLine *previous = nullptr;
    int checkedBreaks = 0;
    for (const PlacedLine &line : lines) {
        const bool starts = rest == paragraphs.value(paragraph);
        // A word broken at its hyphen goes on in the next line without a space.
        if (!rest.startsWith(line.text)) {
            ADD_FAILURE() << "page " << line.page << " reads \"" << line.text.toStdString() << "\" where \""
                          << rest.left(60).toStdString() << "\" goes on";
            return checkedBreaks;
        }
        rest = rest.mid(line.text.size()).trimmed();
        const double height = line.bottom - line.top;
        if (area.bottom)
            EXPECT_LE(line.bottom, *area.bottom + 1) << "below the text on page " << line.page << ": "
                                                     << line.text.toStdString();
        if (previous && !starts) {
            if (previous->page == line.page) {
                EXPECT_LT(line.top - previous->top, 1.3 * (previous->bottom - previous->top))
                    << "a blank line in the paragraph on page " << line.page << " before \""
                    << line.text.toStdString() << "\"";
            } else {
                ++checkedBreaks;
                EXPECT_LT(line.top, area.top + 0.3 * height)
                    << "page " << line.page << " goes on with a blank line before \"" << line.text.toStdString()
                    << "\"";
            }
        }
        previous = &line;
        if (rest.isEmpty())
            rest = paragraphs.value(++paragraph);
    }
    EXPECT_EQ(paragraph, paragraphs.size()) << "not all of the text was read back";
    return checkedBreaks;
}

// The text area of a page printed through `printer`: the program's page
// margins inside the sheet's printable area.
TextArea printedArea(const QPrinter &printer)
{
    const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Point);
    const QMarginsF &m = RTFPrint::PageMargins;
    return {paint.top() + m.top() / 20.0, paint.bottom() - m.bottom() / 20.0};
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
        const TextArea area = printedArea(*printer);
        expectParagraphsFlowOn(*analysis->rtfText->document(), placedLines(file, 1, area.top - 5), area);
    }
}

// As the user prints the report, the cover first: the analysis is then laid
// out on the printer's page as it stands in the run. On the sheets where
// that page is no whole number of twips high, a line moved to the next page
// came out in the bottom margin, below a blank line, and the next page
// began one line down.
TEST_F(PageFlowTest, ThePrintedReportBreaksNoParagraphWithABlankLine)
{
    int breaks = 0;
    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A5}) {
        SCOPED_TRACE(QPageSize::name(paper).toStdString());
        const QString file = out.filePath(QStringLiteral("report-%1.pdf").arg(int(paper)));
        PrintProgramPrinterToFile(file);
        ProgramPrinter().setPageSize(QPageSize(paper));
        const TextArea area = printedArea(ProgramPrinter());
        auto *dialog = new frmPrint;
        dialog->setMode(1);
        dialog->show();
        dialog->PageNode(QStringLiteral("FrontPage"))->setCheckState(0, Qt::Checked);
        dialog->PageNode(QStringLiteral("MuhuText"))->setCheckState(0, Qt::Checked);
        dialog->cmdPrint->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete frmPrint::Loaded();
        ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
        ASSERT_GE(PrintTest::pdfPages(file), 2);
        w->SetTopicIndex(1);
        auto *analysis = qobject_cast<frmMuhuTxt *>(w->ActiveChild());
        ASSERT_NE(analysis, nullptr);
        breaks += expectParagraphsFlowOn(*analysis->rtfText->document(), placedLines(file, 2, area.top - 5), area);
    }
    EXPECT_GE(breaks, 2) << "too few paragraphs went on over a page end to tell";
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
    // The exporter writes a line while its top is above the text's bottom.
    const double top = clsPDFExporter::TextTop * clsPDFExporter::TwipsPerUnit / 20.0;
    expectParagraphsFlowOn(*analysis->rtfText->document(), placedLines(file, 1, top - 5), TextArea{top, {}});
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
