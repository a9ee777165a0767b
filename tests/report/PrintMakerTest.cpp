// The page printer: the cover page walked onto a recorded printer, element
// by element in twips, the analysis text page by page under its header,
// and a printer that fails.
#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/gui/RecordingCanvas.h"
#include "platform/Messages.h"
#include "report/HTML.h"
#include "report/CoverLayout.h"
#include "report/PageModel.h"
#include "report/PrintJob.h"
#include "report/RTFPrint.h"
#include "report/clsPrintMaker.h"
#include "report/frmMuhuCover.h"
#include "records/Globals.h"
#include "records/clsPerson.h"
#include "support/TestSupport.h"
#include "report/PrintTestSupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <numeric>

using Kind = RecordingCanvas::Kind;
using Op = RecordingCanvas::Op;

namespace {

class PrintMakerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals::CancelOutput = false;
        Globals::PageNo = 0;
    }
    void TearDown() override
    {
        Globals::CancelOutput = false;
        Globals::PageNo = 0;
        Globals::ReleaseSessionObjects();
    }
    TestSupport::UserDir userDir;
};

// The index of the first recorded op of that kind and box (or line), or -1.
int indexOf(const QList<Op> &ops, Kind kind, const QRectF &box)
{
    for (int i = 0; i < ops.size(); ++i)
        if (ops[i].kind == kind && ops[i].box == box)
            return i;
    return -1;
}

// Finds the first Line op with exactly these end points in this direction; the same line recorded
// from `to` to `from` does not match.
int indexOfLine(const QList<Op> &ops, QPointF from, QPointF to)
{
    for (int i = 0; i < ops.size(); ++i)
        if (ops[i].kind == Kind::Line && ops[i].from == from && ops[i].to == to)
            return i;
    return -1;
}

// A label with a fixed 10-point font. Its alignment defaults to left, which is what the alignment
// table below expects when none is given.
PageElement label(const QString &name, QRectF box, const QString &text, int align = PageElement::AlignLeft)
{
    PageElement e;
    e.kind = PageElement::Kind::Label;
    e.name = name;
    e.box = box;
    e.text = text;
    e.alignment = align;
    e.font = QFont(QStringLiteral("Liberation Sans"), 10);
    return e;
}

// A shape, optionally inside the named frame. Its colour value keeps red in the low byte, which is
// why the tests expect Qt::red for 0x0000FF and Qt::blue for 0xFF0000.
PageElement shape(PageElement::Kind kind, const QString &name, QRectF box, const QString &frame = {})
{
    PageElement e;
    e.kind = kind;
    e.name = name;
    e.box = box;
    e.container = frame;
    e.colour = 0x0000FF; // red
    return e;
}

} // namespace

// ------------------------------------------------------------ cover page

TEST_F(PrintMakerTest, CoverPageElementsInOrderTwoHundredTwipsLower)
{
    frmMuhuCover cover;
    cover.setPageNo(1);
    RecordingCanvas printer;
    // The walk must succeed before any recorded op is inspected.
    ASSERT_TRUE(PrintMaker().PrintForm(&cover, printer));
    const QList<Op> &ops = printer.ops();

    // Each element where the page has it, moved down by 200 twips, in the
    // page's own order.
    const int name = indexOf(ops, Kind::Text, QRectF(480, 920, 4455, 375));
    const int symbol = indexOf(ops, Kind::Text, QRectF(5280, 680, 855, 855));
    // The logo circle is given by its centre (5708, 1168) and radius 607.5, so its box starts at
    // (5100.5, 560.5) and is 1215 twips across.
    const int circle = indexOf(ops, Kind::Ellipse, QRectF(5708 - 607.5, 1168 - 607.5, 1215, 1215));
    const int line1 = indexOfLine(ops, {480, 1280}, {5040, 1280});
    const int line9 = indexOfLine(ops, {6360, 1280}, {10920, 1280});
    const int pageNo = indexOf(ops, Kind::Text, QRectF(10560, 1040, 375, 255));
    const int shape2 = indexOfLine(ops, {720, 2720}, {10215, 2720});
    const int footer = indexOf(ops, Kind::Text, QRectF(1320, 14240, 9735, 495));
    // Every index must exist and be larger than the one before it, so both the position and the
    // print order are checked. A -1 fails the ASSERT before any ordering is compared.
    const std::vector<int> order{name, symbol, circle, line1, line9, pageNo, shape2, footer};
    for (size_t i = 0; i < order.size(); ++i) {
        ASSERT_GE(order[i], 0) << "element " << i << " not printed where expected";
        if (i > 0)
            EXPECT_LT(order[i - 1], order[i]) << "element " << i;
    }

    EXPECT_EQ(ops[symbol].text, CoverLayout::LogoGlyph());
    EXPECT_EQ(ops[symbol].flags & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(ops[pageNo].text, QStringLiteral("1"));
    EXPECT_TRUE(ops[pageNo].font.bold());
    // 9.75 points is asserted exactly, so the page number's size must come through without being
    // rounded to a whole point.
    EXPECT_DOUBLE_EQ(ops[pageNo].font.pointSizeF(), 9.75);
    EXPECT_EQ(ops[name].font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(ops[line1].penWidth, 10);
    EXPECT_EQ(ops[circle].penWidth, 10);

    // The rectangle Shape2 as four lines: top, right, left, bottom.
    const QPointF tl(720, 2720), tr(10215, 2720), bl(720, 3935), br(10215, 3935);
    // Shape2's top edge is the op found above. The next three ops must be the remaining edges in
    // this order, and the bound check keeps the indexing inside the list.
    ASSERT_LT(shape2 + 3, ops.size());
    EXPECT_EQ(std::make_pair(ops[shape2 + 1].from, ops[shape2 + 1].to), std::make_pair(tr, br));
    EXPECT_EQ(std::make_pair(ops[shape2 + 2].from, ops[shape2 + 2].to), std::make_pair(tl, bl));
    EXPECT_EQ(std::make_pair(ops[shape2 + 3].from, ops[shape2 + 3].to), std::make_pair(bl, br));

    // The second person's frame and labels are hidden for one person.
    EXPECT_EQ(indexOf(ops, Kind::Text, QRectF(5280, 4520, 1860, 375)), -1);

    // The chart prints inside its own box, moved down with the page.
    bool chartDrawn = false;
    // Only the start point is bounded from the top left and the end point from the bottom right of
    // the box (5760, 10280, 4815 wide, 3375 high), so one line from the chart inside it is enough.
    for (const Op &op : printer.ops(Kind::Line)) {
        const bool inChart = op.from.x() >= 5760 && op.from.y() >= 10280 && op.to.x() <= 5760 + 4815 &&
                             op.to.y() <= 10280 + 3375;
        chartDrawn = chartDrawn || inChart;
    }
    EXPECT_TRUE(chartDrawn);
    // Printing a single form starts no new sheet.
    EXPECT_TRUE(printer.ops(Kind::NewPage).isEmpty());
}

TEST_F(PrintMakerTest, FramesMoveTheirElementsAndHiddenOnesAreLeftOut)
{
    // Worked position: the label at (100, 50) in the frame at (1000, 2000) lands at (1100, 2050),
    // then 200 twips lower at (1100, 2250).
    PageModel page({12240, 15840});
    PageElement frame = shape(PageElement::Kind::Frame, "fra", {1000, 2000, 5000, 4000});
    page.add(frame);
    page.add(label("inFrame", {100, 50, 3000, 300}, QStringLiteral("Inside")));
    page.element("inFrame")->container = QStringLiteral("fra");
    PageElement line;
    line.kind = PageElement::Kind::Line;
    line.name = QStringLiteral("lin");
    // Fractional ends show the rounding. 10.4 and 20.5 become 10 and 20, and 300.6 and 21.5 become
    // 301 and 22. With the frame and the 200-twip offset, the line runs from (1010, 2220) to
    // (1301, 2222).
    line.line = QLineF(10.4, 20.5, 300.6, 21.5);
    line.container = QStringLiteral("fra");
    line.colour = 0xFF0000; // blue
    page.add(line);
    page.add(shape(PageElement::Kind::Rectangle, "rect", {100, 100, 400, 200}, "fra"));
    page.add(shape(PageElement::Kind::Circle, "circ", {100, 100, 400, 200}, "fra"));
    PageElement hidden = label("hidden", {0, 0, 1000, 300}, QStringLiteral("Hidden"));
    hidden.visible = false;
    page.add(hidden);

    RecordingCanvas printer;
    ASSERT_TRUE(PrintMaker().PrintForm(page, nullptr, printer));
    const QList<Op> &ops = printer.ops();
    // The ops are one text, one line, the rectangle's four edges and one ellipse. The frame itself
    // and the hidden label add nothing.
    ASSERT_EQ(ops.size(), 1 + 1 + 4 + 1);
    EXPECT_EQ(ops[0].box, QRectF(1100, 2250, 3000, 300));
    EXPECT_EQ(ops[0].text, QStringLiteral("Inside"));
    // Line ends rounded half to even, then moved.
    EXPECT_EQ(ops[1].from, QPointF(1010, 2220));
    EXPECT_EQ(ops[1].to, QPointF(1301, 2222));
    EXPECT_EQ(ops[1].penColor, QColor(Qt::blue));
    // The rectangle at (100, 100), 400 by 200, inside the frame starts at (1100, 2300), and its
    // last edge ends at (1500, 2500).
    EXPECT_EQ(ops[2].from, QPointF(1100, 2300));
    EXPECT_EQ(ops[5].to, QPointF(1500, 2500));
    EXPECT_EQ(ops[2].penColor, QColor(Qt::red));
    EXPECT_EQ(ops[6].kind, Kind::Ellipse);
    // The circle has the same box as the rectangle. Its ellipse is centred at (1300, 2400) and
    // keeps the box height of 200.
    EXPECT_EQ(ops[6].box.center(), QPointF(1300, 2400));
    EXPECT_DOUBLE_EQ(ops[6].box.height(), 200);
}

TEST_F(PrintMakerTest, LabelAlignmentAndWrapping)
{
    const struct {
        int alignment;
        const char *text;
        int flags;
    } cases[] = {
        {PageElement::AlignLeft, "Short", Qt::AlignLeft | Qt::AlignTop},
        {PageElement::AlignRight, "Short", Qt::AlignRight | Qt::AlignTop},
        {PageElement::AlignCenter, "Short", Qt::AlignHCenter | Qt::AlignTop},
        {7, "Short", Qt::AlignLeft | Qt::AlignTop},
        // Wider than its box: broken at words and set left, whatever its alignment.
        {PageElement::AlignCenter, "A caption that is far too long for its narrow box",
         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap},
        {PageElement::AlignRight, "A caption that is far too long for its narrow box",
         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap},
    };
    // An alignment value outside the three known ones, such as 7, prints left-aligned.
    for (const auto &c : cases) {
        PageModel page({12240, 15840});
        // The box (500, 500, 1500, 600) has no frame, so it only moves down 200 twips to y 700.
        PageElement l = label("lbl", {500, 500, 1500, 600}, QString::fromLatin1(c.text), c.alignment);
        // 0x008000 must come out as QColor(0, 128, 0). Green sits in the middle byte in either
        // byte order, so this case does not depend on the order.
        l.colour = 0x008000;
        page.add(l);
        RecordingCanvas printer;
        PrintMaker().PrintForm(page, nullptr, printer);
        ASSERT_EQ(printer.ops().size(), 1);
        EXPECT_EQ(printer.ops()[0].flags, c.flags) << c.text << " " << c.alignment;
        EXPECT_EQ(printer.ops()[0].textColor, QColor(0, 128, 0));
        EXPECT_EQ(printer.ops()[0].box, QRectF(500, 700, 1500, 600));
    }
}

TEST_F(PrintMakerTest, OnlyRectanglesAndCirclesOfShapesArePrinted)
{
    PageModel page({12240, 15840});
    // A frame by itself draws nothing.
    page.add(shape(PageElement::Kind::Frame, "fra", {0, 0, 100, 100}));
    RecordingCanvas printer;
    PrintMaker().PrintForm(page, nullptr, printer);
    EXPECT_TRUE(printer.ops().isEmpty());
}

TEST_F(PrintMakerTest, APictureIsStretchedToItsBoxBelowTheOffset)
{
    PageModel page({12240, 15840});
    page.add(shape(PageElement::Kind::Frame, "fra", {1000, 1000, 4000, 4000}));
    PageElement image = shape(PageElement::Kind::Rectangle, "img", {100, 200, 1440, 720}, "fra");
    page.add(image);
    // The 4 by 2 picture is stretched to its 1440 by 720 box, so its own size never shows in the
    // recorded box.
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::green);
    RecordingCanvas printer;
    // The picture goes at the element's box: (100, 200) inside the frame at (1000, 1000), plus 200
    // twips down, gives (1100, 1400).
    PrintMaker().PrintPicture(page, *page.element("img"), picture, printer);
    ASSERT_EQ(printer.ops().size(), 1);
    EXPECT_EQ(printer.ops()[0].kind, Kind::Picture);
    EXPECT_EQ(printer.ops()[0].box, QRectF(1100, 1400, 1440, 720));
}

// ------------------------------------------------------------ text pages

namespace {

// A text of `paragraphs` numbered lines, every fifth a bold heading.
void fillText(QTextEdit &edit, int paragraphs)
{
    QTextCursor cursor(edit.document());
    for (int i = 1; i <= paragraphs; ++i) {
        QTextCharFormat f;
        f.setFontFamilies({QStringLiteral("Liberation Serif")});
        f.setFontPointSize(i % 5 == 0 ? 14 : 10);
        f.setFontWeight(i % 5 == 0 ? QFont::Bold : QFont::Normal);
        cursor.insertText(QStringLiteral("Line%1 of the text").arg(i), f);
        cursor.insertBlock();
    }
}

struct PrintedPage {
    QList<Op> ops;
};

// The ops of each sheet, split at the page breaks.
QList<PrintedPage> sheets(const RecordingCanvas &printer)
{
    // Starts with one sheet so that ops before the first break land on it. A break after the last
    // sheet leaves an empty entry, which is dropped, so N sheets each closed by a break give N
    // entries.
    QList<PrintedPage> out(1);
    for (const Op &op : printer.ops()) {
        if (op.kind == Kind::NewPage)
            out.append(PrintedPage());
        else
            out.last().ops.append(op);
    }
    if (out.last().ops.isEmpty())
        out.removeLast();
    return out;
}

} // namespace

TEST_F(PrintMakerTest, TextPagesCarryHeadersWithRunningNumbersAndEveryLineOnce)
{
    // The header takes the name from the person's planets, so a person is set before printing.
    Globals::PersonPlanets = std::make_shared<clsPlanets>();
    Globals::PersonPlanets->clsPerson().setName(QStringLiteral("Ravi Kumar"));
    Globals::ReportFonts.NormFont = QStringLiteral("Liberation Serif");
    Globals::ReportFonts.NormalSize = 10;
    QTextEdit edit;
    fillText(edit, 150);
    RecordingCanvas printer;
    // The page count is taken on the same canvas that is printed to, before printing.
    const int pages = RTFPrint::PageCount(*edit.document(), printer);
    ASSERT_GE(pages, 3);
    Globals::PageNo = 2; // the cover page came first
    PrintRTF(&edit, printer);

    // Each sheet advances PageNo by one, so starting from 2 the counter ends at 2 plus the sheet
    // count.
    EXPECT_EQ(Globals::PageNo, 2 + pages);
    const QList<PrintedPage> sheet = sheets(printer);
    ASSERT_EQ(sheet.size(), pages);
    // The break count equals the sheet count and the split gives no empty first sheet, so each
    // sheet, the last one included, is followed by a break on this canvas.
    EXPECT_EQ(printer.ops(Kind::NewPage).size(), pages);
    QStringList lines;
    for (int p = 0; p < pages; ++p) {
        const QList<Op> &ops = sheet[p].ops;
        // The header: two rules, the name, the circle, the logo, the number.
        ASSERT_GE(ops.size(), 6);
        // The rules lie at y 1600 on either side of the logo gap, from 480 to 5040 and from 6360
        // to 10920.
        EXPECT_EQ(ops[0].from, QPointF(480, 1600));
        EXPECT_EQ(ops[0].to, QPointF(5040, 1600));
        EXPECT_EQ(ops[1].from, QPointF(6360, 1600));
        EXPECT_EQ(ops[1].to, QPointF(10920, 1600));
        EXPECT_EQ(ops[0].penWidth, 8);
        EXPECT_EQ(ops[2].from, QPointF(480, 1280));
        EXPECT_EQ(ops[2].text, QStringLiteral("Ravi Kumar"));
        EXPECT_EQ(ops[2].font.family(), QStringLiteral("Arial"));
        EXPECT_EQ(ops[2].font.pointSizeF(), 11);
        EXPECT_FALSE(ops[2].font.bold());
        // The header circle is centred at (5708, 1488), 320 twips below the cover circle's centre,
        // with the same 1215 diameter.
        EXPECT_EQ(ops[3].kind, Kind::Ellipse);
        EXPECT_EQ(ops[3].box.center(), QPointF(5708, 1488));
        EXPECT_DOUBLE_EQ(ops[3].box.width(), 1215);
        EXPECT_EQ(ops[4].text, CoverLayout::LogoGlyph());
        EXPECT_EQ(ops[4].from, QPointF(5308, 1000));
        EXPECT_EQ(ops[4].font.family(), QStringLiteral("Zorvik Astro"));
        EXPECT_EQ(ops[4].font.pointSizeF(), 36);
        EXPECT_EQ(ops[5].from, QPointF(10500, 1280));
        // Numbers run on from the starting PageNo, so sheet p prints 2 + p.
        EXPECT_EQ(ops[5].text, QString::number(2 + p));
        EXPECT_TRUE(ops[5].font.bold());
        EXPECT_EQ(ops[5].font.pointSizeF(), 10);
        // The page's lines lie between the margins, in reading order.
        double lastY = 0;
        // The body lines follow the six header ops. Each must be a TextAt op lower than the one
        // before it, between the top and bottom margins, and within a twip of the left margin.
        for (int i = 6; i < ops.size(); ++i) {
            const Op &op = ops[i];
            EXPECT_EQ(op.kind, Kind::TextAt);
            EXPECT_GE(op.from.y(), RTFPrint::PageMargins.top());
            EXPECT_LE(op.from.y(), printer.pageSize().height() - RTFPrint::PageMargins.bottom());
            EXPECT_NEAR(op.from.x(), RTFPrint::PageMargins.left(), 1);
            EXPECT_GT(op.from.y(), lastY);
            lastY = op.from.y();
            // For example, 'Line15 of the text' gives mid(4) '15 of the text' and the first word
            // 15. That is a multiple of five, so the line must be bold.
            const bool heading = op.text.startsWith(QStringLiteral("Line")) &&
                                 op.text.mid(4).section(QLatin1Char(' '), 0, 0).toInt() % 5 == 0;
            EXPECT_EQ(op.font.bold(), heading) << op.text.toStdString();
            lines << op.text;
        }
    }
    // All 150 lines appear once across the sheets and in order, so nothing is lost or repeated at
    // a page break.
    ASSERT_EQ(lines.size(), 150);
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(lines[i], QStringLiteral("Line%1 of the text").arg(i + 1));
}

// A text that fills its last sheet to the foot ends there: its closing line
// break (the analysis text always has one) and blank lines make no sheet
// with the header alone.
TEST_F(PrintMakerTest, AnExactlyFullLastSheetIsTheLastSheet)
{
    // Rebuilds the text from scratch: `count` rows followed by `blankLines` empty blocks.
    auto text = [](QTextEdit &edit, int count, int blankLines = 0) {
        edit.clear();
        QTextCursor cursor(edit.document());
        QTextCharFormat f;
        f.setFontFamilies({QStringLiteral("Liberation Serif")});
        f.setFontPointSize(10);
        for (int i = 1; i <= count; ++i) {
            cursor.insertText(QStringLiteral("Row%1 of the text").arg(i), f);
            cursor.insertBlock();
        }
        for (int i = 0; i < blankLines; ++i)
            cursor.insertBlock();
    };
    // Counts only the rows on each sheet, so header ops and blank lines are not counted.
    auto printedRows = [](const RecordingCanvas &printer) {
        QList<int> perSheet;
        for (const PrintedPage &p : sheets(printer)) {
            int rows = 0;
            for (const Op &op : p.ops)
                rows += op.kind == Kind::TextAt && op.text.startsWith(QStringLiteral("Row"));
            perSheet << rows;
        }
        return perSheet;
    };
    QTextEdit edit;
    // 300 rows are printed to find how many fit on the first sheet when more text follows.
    text(edit, 300);
    RecordingCanvas probe;
    PrintRTF(&edit, probe);
    // The most rows a text prints on its first sheet alone: at the end of a
    // text the last row may need a little more room than within it.
    int full = printedRows(probe).value(0);
    // Steps down from that count until a text of exactly `full` rows prints all of them on its
    // first sheet. The loop stops at 10, which the assertion then rejects.
    for (; full > 10; --full) {
        text(edit, full);
        RecordingCanvas one;
        PrintRTF(&edit, one);
        if (printedRows(one).value(0) == full)
            break;
    }
    ASSERT_GT(full, 10);
    Globals::PageNo = 0;

    // The cases are exactly full, exactly full with trailing blank lines, and one row over, which
    // must take a second sheet.
    const struct {
        int rows, blankLines, sheets;
    } cases[] = {
        {full, 0, 1},
        {full, 3, 1},
        {full + 1, 0, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        text(edit, c.rows, c.blankLines);
        RecordingCanvas printer;
        // The page count must agree with the sheets that printing actually produces.
        EXPECT_EQ(RTFPrint::PageCount(*edit.document(), printer), c.sheets);
        Globals::PageNo = 2;
        PrintRTF(&edit, printer);
        EXPECT_EQ(Globals::PageNo, 2 + c.sheets);
        const QList<int> rows = printedRows(printer);
        ASSERT_EQ(rows.size(), c.sheets);
        // The last sheet must hold at least one row, so no sheet carries the header alone, and the
        // rows on all sheets must add up to the whole text.
        EXPECT_GT(rows.last(), 0);
        EXPECT_EQ(std::accumulate(rows.begin(), rows.end(), 0), c.rows);
    }
}

// A word wider than the text's width is broken over lines, inside the
// margins, and reads back whole from paper.
TEST_F(PrintMakerTest, AWordWiderThanALineIsBrokenWithNothingLost)
{
    // 1000 zero-padded four-digit numbers with no spaces between them make one 4000-character
    // word.
    QString huge;
    for (int i = 0; i < 1000; ++i)
        huge += QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    QTextEdit edit;
    QTextCursor cursor(edit.document());
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Liberation Serif")});
    f.setFontPointSize(10);
    cursor.insertText(QStringLiteral("Before ") + huge + QStringLiteral(" after"), f);
    cursor.insertBlock();

    RecordingCanvas recorded;
    PrintRTF(&edit, recorded);
    // The right margin edge in twips. Each drawn piece may end at most one twip past it.
    const double right = recorded.pageSize().width() - RTFPrint::PageMargins.right();
    QString drawn;
    for (const Op &op : recorded.ops(Kind::TextAt)) {
        if (op.from.y() < RTFPrint::PageMargins.top())
            continue; // the header
        // The canvas measures with the op's own font, so the width check matches what was drawn.
        recorded.setFont(op.font);
        EXPECT_LE(op.from.x() + recorded.textWidth(op.text), right + 1) << op.text.size();
        drawn += op.text;
    }
    // Spaces are removed before the comparison, so only the characters and their order count.
    EXPECT_EQ(drawn.remove(QLatin1Char(' ')), QStringLiteral("Before") + huge + QStringLiteral("after"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("word.pdf"));
    auto printer = PrintTest::pdfPrinter(file);
    int sheets = 0;
    {
        // The same text goes through a real print job into a PDF file. The job ends with this
        // block, before the file is read.
        PrinterPrintJob job(*printer);
        ActivePrintJobScope active(&job);
        // With PageNo at 1, sheet p carries the number p, which the read-back checks.
        Globals::PageNo = 1;
        OutputTopicText(&edit, nullptr, OutputMode::Print);
        // EndDoc must succeed to finish the file, and Pages gives the number of sheets the job
        // made.
        ASSERT_TRUE(job.EndDoc());
        sheets = job.Pages();
    }
    EXPECT_EQ(PrintTest::pdfPages(file), sheets);
    QString read;
    for (int p = 1; p <= sheets; ++p) {
        // Each sheet's text below its header (the logo and the page number).
        QString page = PrintTest::pdfText(file, p);
        page.remove(QRegularExpression(QStringLiteral("\\s")));
        const QString header = QString::number(p);
        EXPECT_EQ(page.mid(1, header.size()), header) << p; // after the logo
        read += page.mid(1 + header.size());
    }
    EXPECT_EQ(read, QStringLiteral("Before") + huge + QStringLiteral("after"));
}

TEST_F(PrintMakerTest, HeaderNamesBothPersonsOfAMarriage)
{
    // With the category set to Marriage, the header joins the boy's and the girl's names with an
    // ampersand.
    CurrentMuhurtha().setMuhuCategory(QStringLiteral("Marriage"));
    Globals::BoyPlanets = std::make_shared<clsPlanets>();
    Globals::BoyPlanets->clsPerson().setName(QStringLiteral("Arjun"));
    Globals::GirlPlanets = std::make_shared<clsPlanets>();
    Globals::GirlPlanets->clsPerson().setName(QStringLiteral("Meera"));
    RecordingCanvas printer;
    PrintPageHeader(printer);
    EXPECT_EQ(printer.ops(Kind::TextAt).first().text, QStringLiteral("Arjun & Meera"));
    EXPECT_EQ(printer.ops(Kind::TextAt).last().text, QStringLiteral("1")); // PageNo 0 counts as 1
    // PageNo 0 prints as 1, and the header leaves PageNo at 2.
    EXPECT_EQ(Globals::PageNo, 2);
}

// ------------------------------------------------------------ dispatcher

TEST_F(PrintMakerTest, NothingIsOutputOnceCancelled)
{
    frmMuhuCover cover;
    QTextEdit edit;
    fillText(edit, 3);
    RecordingCanvas canvas;
    CanvasPrintJob job(canvas);
    ActivePrintJobScope active(&job);
    // Cancel is set before any output, so neither the page nor the text reaches the canvas, and
    // the job counts no sheet.
    Globals::CancelOutput = true;
    OutputTopicPage(&cover, OutputMode::Print);
    OutputTopicText(&edit, nullptr, OutputMode::Print);
    EXPECT_TRUE(canvas.ops().isEmpty());
    EXPECT_EQ(job.Pages(), 0);
}

TEST_F(PrintMakerTest, APageThenTextGoOnSheetsOfTheirOwnWithoutATrailingBlank)
{
    frmMuhuCover cover;
    QTextEdit edit;
    fillText(edit, 3);
    RecordingCanvas canvas;
    CanvasPrintJob job(canvas);
    ActivePrintJobScope active(&job);
    // The caller numbers the pages: 1 for the cover, then incremented so the text's header starts
    // at 2.
    Globals::PageNo = 1;
    OutputTopicPage(&cover, OutputMode::Print);
    // Output through the dispatcher also writes the number into the cover's page-number label.
    EXPECT_EQ(cover.labelText(QStringLiteral("lblPageNo")), QStringLiteral("1"));
    ++Globals::PageNo;
    OutputTopicText(&edit, nullptr, OutputMode::Print);
    EXPECT_TRUE(job.EndDoc());
    EXPECT_EQ(job.Pages(), 2);
    // One break between the two sheets; the text's closing break is never made.
    EXPECT_EQ(canvas.ops(Kind::NewPage).size(), 1);
    // The last op is the text's last line, so nothing follows it, not even a break.
    EXPECT_EQ(canvas.ops().last().text, QStringLiteral("Line3 of the text"));
}

// ------------------------------------------------------------ failures

TEST_F(PrintMakerTest, APrinterThatCannotStartShowsMessageTwelveAndCancelsTheRun)
{
    // A PDF path inside a folder that does not exist, so the job cannot start.
    auto printer = PrintTest::pdfPrinter(QStringLiteral("/nonexistent-folder/velantor/out.pdf"));
    PrinterPrintJob job(*printer);
    ActivePrintJobScope active(&job);
    frmMuhuCover cover;
    QTextEdit edit;
    fillText(edit, 3);
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    // Three outputs are tried. The first failure sets CancelOutput, and only one message is
    // recorded.
    OutputTopicPage(&cover, OutputMode::Print);
    OutputTopicPage(&cover, OutputMode::Print);
    OutputTopicText(&edit, nullptr, OutputMode::Print);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Erro Printing!"));
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Printer Performed an Invalid Operation. Please Check if "
                                                         "Printer is Connected or Has Enough Paper."));
    EXPECT_EQ(recorder->messages[0].icon, Messages::Icon::Warning);
    EXPECT_EQ(recorder->messages[0].buttons, Messages::Buttons::Ok);
    EXPECT_TRUE(Globals::CancelOutput);
}

TEST_F(PrintMakerTest, ACoverAndATextPrintedToPaperReadBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("print.pdf"));
    auto printer = PrintTest::pdfPrinter(file);
    frmMuhuCover cover;
    QTextEdit edit;
    fillText(edit, 120);
    int textPages = 0;
    {
        PrinterPrintJob job(*printer);
        ActivePrintJobScope active(&job);
        // The page count is taken on the job before printing and gives the number of text sheets
        // that follow the cover.
        textPages = RTFPrint::PageCount(*edit.document(), job);
        Globals::PageNo = 1;
        OutputTopicPage(&cover, OutputMode::Print);
        ++Globals::PageNo;
        OutputTopicText(&edit, nullptr, OutputMode::Print);
        ASSERT_TRUE(job.EndDoc());
    }
    ASSERT_GE(textPages, 2);
    // The file must hold the cover plus each text sheet.
    EXPECT_EQ(PrintTest::pdfPages(file), 1 + textPages);
    EXPECT_TRUE(PrintTest::pdfText(file, 1).contains(QStringLiteral("Generated by Velantor")));
    const QString second = PrintTest::pdfText(file, 2);
    EXPECT_TRUE(second.contains(QStringLiteral("Line1 of the text")));
    // The second sheet's header number 2 ends its line in the extracted text.
    EXPECT_TRUE(second.contains(QRegularExpression(QStringLiteral("\\b2\\s*\\n"))));
    const QString last = PrintTest::pdfText(file, 1 + textPages);
    EXPECT_TRUE(last.contains(QStringLiteral("Line120 of the text")));
    // The last sheet carries the number 1 + textPages, since the cover was page 1.
    EXPECT_TRUE(last.contains(QString::number(1 + textPages)));
}
