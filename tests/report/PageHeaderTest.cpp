// The head of each report page read back with poppler, on paper and in the
// PDF: the names stand alone when only one is given, and a long name keeps
// to its room left of the logo and the page number. And a heading is never
// left at a page's foot without the first lines of its text.
#include "report/WeddingReportTest.h"
#include "calc/clsPlanets.h"
#include "platform/Messages.h"
#include "report/PrintJob.h"
#include "report/PrintTestSupport.h"
#include "report/RTFPrint.h"
#include "report/SaveFileDialog.h"
#include "report/clsPDFExporter.h"
#include "report/clsPrintMaker.h"
#include "report/frmMuhuCover.h"
#include "report/frmMuhuTxt.h"
#include "report/frmPrint.h"
#include "report/mdiMother.h"
#include "records/Globals.h"
#include "startup/SessionReset.h"
#include "records/clsPerson.h"

#include <QAction>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr double PointsPerTwip = 1.0 / 20;
constexpr double PointsPerPdfUnit = 72.0 / 254; // a tenth of a millimetre

// A word as pdftotext -bbox-layout places it, in points from the sheet's
// top-left corner.
struct Word {
    QString text;
    QRectF box;
};

QString unescaped(QString text)
{
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

std::vector<Word> pageWords(const QString &file, int page)
{
    const QString xml = PrintTest::run(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-bbox-layout"), QStringLiteral("-f"), QString::number(page),
                                        QStringLiteral("-l"), QString::number(page), file, QStringLiteral("-")});
    static const QRegularExpression wordTag(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<Word> out;
    for (auto m = wordTag.globalMatch(xml); m.hasNext();) {
        const auto w = m.next();
        out.push_back({unescaped(w.captured(5)),
                       QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                              QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))});
    }
    return out;
}

// Where a page's head stands on the sheet, in points: the name line lies
// above `rule` and must end before `emblemLeft`; the page number stands
// right of `emblemRight`.
struct Head {
    double rule = 0;
    double emblemLeft = 0;
    double emblemRight = 0;
};

// The head of a page read back: the words of the name line in order, and
// whatever stands right of the logo.
struct ReadHead {
    QStringList name;
    double nameRight = 0;
    QStringList right;
};

ReadHead readHead(const QString &file, int page, const Head &head)
{
    ReadHead out;
    std::vector<Word> words = pageWords(file, page);
    std::sort(words.begin(), words.end(), [](const Word &a, const Word &b) { return a.box.left() < b.box.left(); });
    for (const Word &w : words) {
        if (w.box.bottom() > head.rule)
            continue;
        if (w.box.left() < head.emblemLeft) {
            out.name << w.text;
            out.nameRight = std::max(out.nameRight, w.box.right());
        } else if (w.box.left() > head.emblemRight) {
            out.right << w.text;
        }
    }
    return out;
}

// The report as the user makes it: exported from the main window, and
// printed to a file through the print dialog with both pages ticked.
class PageHeaderTest : public WeddingReportTest {
protected:
    void name(const QString &boy, const QString &girl)
    {
        Globals::BoyPlanets->clsPerson().setName(boy);
        Globals::GirlPlanets->clsPerson().setName(girl);
        // The pages take the names when they are loaded, as after a search.
        UnloadResultForms();
        w->SetTopicIndex(0);
    }

    QString exported(const QString &fileName)
    {
        const QString file = out.filePath(fileName);
        SaveFileDialog::SetChooser([file](QWidget *, const QString &, const QString &, const QString &) { return file; });
        w->mnuFileExportPDF->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return file;
    }

    QString printed(const QString &fileName)
    {
        const QString file = out.filePath(fileName);
        PrintProgramPrinterToFile(file);
        auto *dialog = new frmPrint;
        dialog->setMode(1);
        dialog->show();
        dialog->PageNode(QStringLiteral("FrontPage"))->setCheckState(0, Qt::Checked);
        dialog->PageNode(QStringLiteral("MuhuText"))->setCheckState(0, Qt::Checked);
        dialog->cmdPrint->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete frmPrint::Loaded();
        return file;
    }

    // The heads of the cover (page 1) and of a text page, as each output
    // places them.
    static Head pdfHead(int page)
    {
        if (page == 1) // the cover's rule and its ringed logo as the exporter draws them
            return {1080 / clsPDFExporter::TwipsPerUnit * PointsPerPdfUnit,
                    (4440 + 2535 / 4.0) / clsPDFExporter::TwipsPerUnit * PointsPerPdfUnit,
                    (4440 + 2535 / 4.0 + 1215) / clsPDFExporter::TwipsPerUnit * PointsPerPdfUnit};
        return {282 * PointsPerPdfUnit, 899 * PointsPerPdfUnit, 1114 * PointsPerPdfUnit};
    }
    static Head printHead(int page)
    {
        const QRectF paint = ProgramPrinter().pageLayout().paintRect(QPageLayout::Point);
        const double rule = page == 1 ? 1080 + clsPrintMaker::PrintOffset : 1600;
        return {paint.top() + rule * PointsPerTwip, paint.left() + (5708 - 607.5) * PointsPerTwip,
                paint.left() + (5708 + 607.5) * PointsPerTwip};
    }

    // Every head of both files: no name line reaches the logo, and right of
    // the logo stands the page number alone. Gives the name lines of the
    // cover and of the first text page of each file.
    std::vector<QString> checkHeads(const QString &exportedFile, const QString &printedFile)
    {
        std::vector<QString> lines;
        for (const auto &[file, headOf] :
             {std::pair{exportedFile, &PageHeaderTest::pdfHead}, std::pair{printedFile, &PageHeaderTest::printHead}}) {
            const int pages = PrintTest::pdfPages(file);
            EXPECT_GE(pages, 2) << file.toStdString();
            for (int page = 1; page <= pages; ++page) {
                SCOPED_TRACE(file.toStdString() + " page " + std::to_string(page));
                const Head head = headOf(page);
                const ReadHead read = readHead(file, page, head);
                EXPECT_LE(read.nameRight, head.emblemLeft) << read.name.join(' ').toStdString();
                EXPECT_EQ(read.right, QStringList{QString::number(page)});
                if (page <= 2)
                    lines.push_back(read.name.join(QLatin1Char(' ')));
            }
        }
        return lines;
    }

    // The cover's name line on the screen fits its box in the screen's own
    // measure of its font.
    void expectCoverNameFitsOnScreen()
    {
        w->SetTopicIndex(0);
        auto *cover = qobject_cast<frmMuhuCover *>(w->ActiveChild());
        ASSERT_NE(cover, nullptr);
        const PageElement *e = cover->page().element(QStringLiteral("lblName"));
        ASSERT_NE(e, nullptr);
        QFont font = e->font;
        font.setPointSizeF(font.pointSizeF() * 96.0 / cover->logicalDpiY());
        const QFontMetricsF metrics(font, cover);
        EXPECT_LE(metrics.horizontalAdvance(e->text), e->box.width() / 15.0) << e->text.toStdString();
    }
};

TEST_F(PageHeaderTest, ANameIsJoinedToAnotherOnlyWhenBothAreGiven)
{
    const struct {
        const char *boy, *girl, *cover, *text;
    } cases[] = {
        {"", "", "", ""},
        {"Arjun", "", "Arjun", "Arjun"},
        {"", "Meera", "Meera", "Meera"},
        {"Arjun", "Meera", "Arjun and Meera", "Arjun & Meera"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.boy) + " / " + c.girl);
        name(QString::fromLatin1(c.boy), QString::fromLatin1(c.girl));
        const QString pdf = exported(QStringLiteral("export-%1.pdf").arg(n));
        const QString paper = printed(QStringLiteral("print-%1.pdf").arg(n));
        ++n;
        ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
        const std::vector<QString> lines = checkHeads(pdf, paper);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], QString::fromLatin1(c.cover)) << "exported cover";
        EXPECT_EQ(lines[1], QString::fromLatin1(c.text)) << "exported text page";
        EXPECT_EQ(lines[2], QString::fromLatin1(c.cover)) << "printed cover";
        EXPECT_EQ(lines[3], QString::fromLatin1(c.text)) << "printed text page";
    }
}

TEST_F(PageHeaderTest, ALongNameKeepsToItsRoomLeftOfTheLogo)
{
    const QString boy = QStringLiteral("Venkatanarasimha Srinivasa Raghavendra Subrahmanya Lakshminarayana Chakravarthy");
    const QString girl = QStringLiteral("Annapurnamma Chandrasekhara Venkata Lakshmi Satyanarayana Bhagyalakshmi");
    const QString word(90, QLatin1Char('W'));
    const struct {
        QString boy, girl;
        QStringList starts; // what each name line begins with, in order
    } cases[] = {
        {boy, girl, {QStringLiteral("Venkata"), QStringLiteral("Annapurna")}},
        {boy, QStringLiteral("Meera"), {QStringLiteral("Venkata"), QStringLiteral("Meera")}},
        {QString(), word, {QStringLiteral("WWW")}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.boy.left(10).toStdString() + " / " + c.girl.left(10).toStdString());
        name(c.boy, c.girl);
        const QString pdf = exported(QStringLiteral("long-export-%1.pdf").arg(n));
        const QString paper = printed(QStringLiteral("long-print-%1.pdf").arg(n));
        ++n;
        ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
        for (const QString &line : checkHeads(pdf, paper)) {
            SCOPED_TRACE(line.toStdString());
            // Shortened, and each name still in sight in its place.
            EXPECT_TRUE(line.contains(QChar(0x2026))) << line.toStdString();
            qsizetype at = 0;
            for (const QString &start : c.starts) {
                at = line.indexOf(start, at);
                EXPECT_GE(at, 0) << start.toStdString() << " in " << line.toStdString();
            }
        }
        expectCoverNameFitsOnScreen();
    }
}

// ---- headings at a page's foot -------------------------------------------

QTextCharFormat textFormat(bool heading)
{
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setFontPointSize(heading ? 12 : 10);
    f.setFontWeight(heading ? QFont::Bold : QFont::Normal);
    return f;
}

const QString Heading = QStringLiteral("Khar Maas");
const QString Explanation = QStringLiteral(
    "The Sun passes through Sagittarius or Pisces, and no marriage, house warming or sacred thread is begun "
    "while it does. Wait for the Sun to enter the next sign before the ceremony is held; the month after it "
    "opens the season again for every auspicious beginning that this month closes.");

// `fillers` one-line paragraphs, then the heading with its explanation of
// several lines, and a last line.
void writeText(QTextEdit &text, int fillers)
{
    text.clear();
    QTextCursor c(text.document());
    for (int i = 1; i <= fillers; ++i)
        c.insertText(QStringLiteral("Filler line %1\n").arg(i), textFormat(false));
    c.insertText(QStringLiteral("\n"), textFormat(false));
    c.insertText(Heading + QStringLiteral("\n"), textFormat(true));
    c.insertText(Explanation + QStringLiteral("\n\nThe end.\n"), textFormat(false));
}

// The page on which each line of the file stands, by the line's first words.
struct Placed {
    int heading = 0;           // the heading's page
    QList<int> explanation;    // the pages of the explanation's lines, in order
    int lastFiller = 0;        // the number of the last filler on page 1
};

Placed place(const QString &file)
{
    Placed out;
    const int pages = PrintTest::pdfPages(file);
    const QStringList firstWords = Explanation.split(QLatin1Char(' '));
    for (int page = 1; page <= pages; ++page) {
        const QString xml = PrintTest::run(QStringLiteral("pdftotext"),
                                           {QStringLiteral("-bbox-layout"), QStringLiteral("-f"), QString::number(page),
                                            QStringLiteral("-l"), QString::number(page), file, QStringLiteral("-")});
        static const QRegularExpression lineTag(QStringLiteral("<line [^>]*>(.*?)</line>"),
                                                QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression wordTag(QStringLiteral(">([^<]*)</word>"));
        for (auto m = lineTag.globalMatch(xml); m.hasNext();) {
            QStringList words;
            for (auto w = wordTag.globalMatch(m.next().captured(1)); w.hasNext();)
                words << unescaped(w.next().captured(1));
            const QString line = words.join(QLatin1Char(' '));
            if (line == Heading)
                out.heading = page;
            else if (!line.isEmpty() && Explanation.contains(line) && words.size() > 2)
                out.explanation << page;
            else if (page == 1 && line.startsWith(QStringLiteral("Filler line ")))
                out.lastFiller = std::max(out.lastFiller, line.mid(12).toInt());
        }
    }
    return out;
}

class HeadingAtFootTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Globals::PageNo = 0;
        Globals::CancelOutput = false;
    }

    QString print(frmMuhuTxt &page, const QString &name)
    {
        const QString file = dir.filePath(name);
        auto printer = PrintTest::pdfPrinter(file);
        PrinterPrintJob job(*printer);
        Globals::PageNo = 2;
        PrintRTF(page.rtfText, job);
        EXPECT_TRUE(job.EndDoc());
        return file;
    }

    QString exportPdf(frmMuhuTxt &page, const QString &name)
    {
        const QString file = dir.filePath(name);
        clsPDFExporter pdf;
        pdf.setFilename(file);
        EXPECT_TRUE(pdf.StartExport());
        Globals::PageNo = 2;
        pdf.PrintForm(page);
        EXPECT_TRUE(pdf.FinishFile());
        return file;
    }

    TestSupport::UserDir userDir;
    QTemporaryDir dir;
};

// The heading is moved down a line at a time past the foot of the first
// page: at each place it stands on the page of its explanation's first two
// lines. The places run from where all of it fits on the first page to
// where the heading itself no longer does.
TEST_F(HeadingAtFootTest, AHeadingStaysWithTheFirstLinesOfItsText)
{
    for (const bool paper : {true, false}) {
        SCOPED_TRACE(paper ? "printed" : "exported");
        frmMuhuTxt page;
        const auto output = [&](const QString &name) {
            return paper ? print(page, name) : exportPdf(page, name);
        };
        // How many fillers the first page holds.
        writeText(*page.rtfText, 200);
        const int full = place(output(QStringLiteral("calibrate.pdf"))).lastFiller;
        ASSERT_GT(full, 20);
        int movedWithItsText = 0;
        for (int fillers = full - 6; fillers <= full; ++fillers) {
            SCOPED_TRACE(fillers);
            writeText(*page.rtfText, fillers);
            const Placed p = place(output(QStringLiteral("foot-%1.pdf").arg(fillers)));
            ASSERT_GE(p.explanation.size(), 2);
            EXPECT_EQ(p.heading, p.explanation[0]);
            EXPECT_EQ(p.heading, p.explanation[1]);
            // The heading went over while it would have fitted on page 1 itself.
            if (p.heading == 2 && p.lastFiller == fillers && fillers < full - 1)
                ++movedWithItsText;
        }
        EXPECT_GE(movedWithItsText, 1) << "no heading stood at the foot to be moved";
    }
}

} // namespace
