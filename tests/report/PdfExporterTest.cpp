// The PDF exporter's mapping of a page onto the PDF page, on a recording
// canvas: labels, lines and shapes from twips to tenths of a millimetre,
// and the analysis text flowed into lines and pages under the page frame.
#include "platform/gui/RecordingCanvas.h"
#include "report/CoverLayout.h"
#include "report/PageModel.h"
#include "report/PrintTestSupport.h"
#include "report/clsPDFExporter.h"
#include "report/frmMuhuTxt.h"
#include "records/Globals.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Kind = RecordingCanvas::Kind;

class PdfExporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        exporter.setFilename(QStringLiteral("any.pdf"));
        // StartExport is what calls the canvas factory, so canvas is set only after this call; a
        // fatal failure here stops the test body from running on a null canvas.
        ASSERT_TRUE(exporter.StartExport());
        ASSERT_NE(canvas, nullptr);
        // PrintForm raises the global page counter, so every test has to start from 0; TearDown
        // puts it back for the next test.
        EXPECT_EQ(Globals::PageNo, 0);
    }
    void TearDown() override { Globals::PageNo = 0; }

    // Builds a label with a 10-point Arial font; each test then changes only the fields it checks.
    static PageElement label(const QString &name, QRectF box, const QString &text)
    {
        PageElement e;
        e.kind = PageElement::Kind::Label;
        e.name = name;
        e.box = box;
        e.text = text;
        e.font = QFont(QStringLiteral("Arial"));
        e.font.setPointSizeF(10);
        return e;
    }

    RecordingCanvas *canvas = nullptr;
    // The factory runs on every StartExport and points canvas at the newest RecordingCanvas, while
    // the unique_ptr itself goes to the exporter; a test that starts again reads only the ops of
    // the new canvas.
    clsPDFExporter exporter{[this](const QString &) {
        auto c = std::make_unique<RecordingCanvas>(254.0, QSizeF(2100, 2970));
        canvas = c.get();
        return c;
    }};
};

// A factory that returns no canvas leaves StartExport with nothing to draw on, so it fails, and
// FinishFile after that failed start reports failure too.
TEST(PdfExporterStartTest, NoDocumentNoExport)
{
    clsPDFExporter exporter([](const QString &) { return std::unique_ptr<PageCanvas>(); });
    exporter.setFilename(QStringLiteral("x.pdf"));
    EXPECT_FALSE(exporter.StartExport());
    EXPECT_FALSE(exporter.FinishFile());
}

TEST_F(PdfExporterTest, LabelsAreWrittenInTheirBoxesWithTheirFonts)
{
    PageModel page({12240, 15840});
    // Twips divide by 5.67 into tenths of a millimetre: left 567 gives 100, top 1134 gives 200,
    // width 2835 gives 500 (right edge 600) and height 375 gives 66.1, so the box expected below
    // is (100,200)-(600,266).
    PageElement sans = label("sans", {567, 1134, 2835, 375}, "Old font");
    sans.font = QFont(QStringLiteral("MS Sans Serif"));
    sans.font.setPointSizeF(9.75);
    sans.font.setBold(true);
    // 0x0000FF comes out as pure red below, as the line's 0xFF0000 comes out blue in the next
    // test.
    sans.colour = 0x0000FF; // red in the low byte
    page.add(sans);
    PageElement right = label("right", {0, 0, 567, 567}, "R");
    right.alignment = PageElement::AlignRight;
    page.add(right);
    PageElement odd = label("odd", {0, 0, 567, 567}, "never");
    // An alignment of 3 matches no known alignment, and such a label is left out: only three texts
    // are drawn.
    odd.alignment = 3;
    page.add(odd);
    PageElement hidden = label("hidden", {0, 0, 567, 567}, "hidden");
    // A hidden label is not drawn, unlike a hidden line, which is drawn all the same.
    hidden.visible = false;
    page.add(hidden);
    PageElement frame;
    frame.kind = PageElement::Kind::Frame;
    frame.name = "frame";
    frame.box = {1134, 567, 5000, 5000};
    page.add(frame);
    PageElement inFrame = label("inFrame", {567, 567, 567, 567}, "in the frame");
    // Placed relative to its container: left 1134 + 567 = 1701 gives 300, top 567 + 567 = 1134
    // gives 200, and the 567-twip sides give 100, so (300,200)-(400,300).
    inFrame.container = "frame";
    page.add(inFrame);

    exporter.PrintForm(page, nullptr);
    const auto texts = canvas->ops(Kind::Text);
    // Only sans, right and inFrame produce text; odd and hidden produce none, and the frame itself
    // writes nothing.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0].text, QStringLiteral("Old font"));
    EXPECT_EQ(texts[0].box, QRectF(QPointF(100, 200), QPointF(600, 266)));
    // The family becomes Arial whatever the label asked for, while bold is kept; pointSize() reads
    // whole points, so the 9.75 set above shows as 10.
    EXPECT_EQ(texts[0].font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(texts[0].font.pointSize(), 10);
    EXPECT_TRUE(texts[0].font.bold());
    EXPECT_EQ(texts[0].textColor, QColor(255, 0, 0));
    EXPECT_TRUE(texts[0].flags & Qt::AlignLeft);
    EXPECT_EQ(texts[1].text, QStringLiteral("R"));
    EXPECT_TRUE(texts[1].flags & Qt::AlignRight);
    EXPECT_EQ(texts[2].text, QStringLiteral("in the frame"));
    EXPECT_EQ(texts[2].box, QRectF(QPointF(300, 200), QPointF(400, 300)));
}

TEST_F(PdfExporterTest, LinesAndShapesAreDrawnInTenthsOfAMillimetre)
{
    PageModel page({12240, 15840});
    PageElement line;
    line.kind = PageElement::Kind::Line;
    line.name = "hiddenLine";
    // From (567,1134) to (5670,1134) in twips, which gives (100,200) to (1000,200).
    line.line = {567, 1134, 5670, 1134};
    line.visible = false; // drawn all the same
    line.colour = 0xFF0000;
    page.add(line);
    PageElement rect;
    rect.kind = PageElement::Kind::Rectangle;
    rect.name = "rect";
    // Left and top 567 give 100; width 1134 gives 200, so the right edge is 300; height 1701 gives
    // 300, so the bottom is 400.
    rect.box = {567, 567, 1134, 1701};
    page.add(rect);
    PageElement circle;
    circle.kind = PageElement::Kind::Circle;
    circle.name = "circle";
    circle.box = {4440, 360, 2535, 1215};
    page.add(circle);

    exporter.PrintForm(page, nullptr);
    const auto lines = canvas->ops(Kind::Line);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].from, QPointF(100, 200));
    EXPECT_EQ(lines[0].to, QPointF(1000, 200));
    EXPECT_EQ(lines[0].penColor, QColor(0, 0, 255));
    const auto rects = canvas->ops(Kind::Rect);
    ASSERT_EQ(rects.size(), 1);
    EXPECT_EQ(rects[0].box, QRectF(QPointF(100, 100), QPointF(300, 400)));
    const auto ellipses = canvas->ops(Kind::Ellipse);
    ASSERT_EQ(ellipses.size(), 1);
    // Left 4440 / 5.67 + 2535 / 5.67 / 4 = 894.8, top 63.5, side 214.3.
    EXPECT_EQ(ellipses[0].box, QRectF(QPointF(895, 63), QPointF(1109, 277)));
}

// Exports an analysis page, a frmMuhuTxt whose rich-text box holds the text, through the fixture's
// exporter, and reads its lines back from the recorded ops.
class TextPageTest : public PdfExporterTest {
protected:
    // The analysis page with the text; the cover page came first.
    void exportText(const QString &text)
    {
        page.rtfText->setPlainText(text);
        Globals::PageNo = 2;
        // PrintForm takes only the page here; on return Globals::PageNo holds the number of the
        // last page it wrote.
        exporter.PrintForm(page);
    }
    // The text lines written (not the frame's logo and number).
    QList<RecordingCanvas::Op> lines() const
    {
        QList<RecordingCanvas::Op> out;
        for (const auto &op : canvas->ops(Kind::Text))
            if (op.box.left() == clsPDFExporter::TextLeft)
                out << op;
        return out;
    }
    frmMuhuTxt page;
};

TEST_F(TextPageTest, ALongTextGoesOnOverNewPagesEachWithItsFrameAndNumber)
{
    QString text;
    // 120 one-line paragraphs, far more than a single page holds.
    for (int i = 1; i <= 120; ++i)
        text += QStringLiteral("Paragraph %1 says a good deal about the moment and why it suits the work.\n").arg(i);
    exportText(text);

    // Pages are 1 plus the NewPage ops; page numbers are the TextAt ops drawn at the point where
    // the frame writes its number.
    int pages = 1;
    QStringList numbers;
    for (const auto &op : canvas->ops())
        if (op.kind == Kind::NewPage)
            ++pages;
        else if (op.kind == Kind::TextAt && op.from == QPointF(1852, 226))
            numbers << op.text;
    ASSERT_GT(pages, 1);
    // Numbering starts at 2, so the last page number is 2 + pages - 1; three pages, for example,
    // leave PageNo at 4.
    EXPECT_EQ(Globals::PageNo, 2 + pages - 1);
    QStringList expected;
    for (int p = 2; p < 2 + pages; ++p)
        expected << QString::number(p);
    EXPECT_EQ(numbers, expected);
    // One ellipse and two lines per page show the frame is drawn on every page, not only on the
    // first.
    EXPECT_EQ(canvas->ops(Kind::Ellipse).size(), pages);
    EXPECT_EQ(canvas->ops(Kind::Line).size(), 2 * pages);

    // Every line fits, starts at the top of its page and stays above the foot.
    QString written;
    double lastY = 0;
    for (const auto &op : canvas->ops()) {
        // Tops are compared within a page, so lastY goes back to 0 at each new page.
        if (op.kind == Kind::NewPage)
            lastY = 0;
        if (op.kind != Kind::Text || op.box.left() != clsPDFExporter::TextLeft)
            continue;
        // Each line is measured in its own font, set on the canvas first.
        canvas->setFont(op.font);
        EXPECT_LT(canvas->textWidth(op.text), clsPDFExporter::LineFill);
        EXPECT_GE(op.box.top(), clsPDFExporter::TextTop);
        // A line's top may sit up to 100 units below TextBottom and no further.
        EXPECT_LE(op.box.top(), clsPDFExporter::TextBottom + 100);
        EXPECT_GT(op.box.top(), lastY);
        lastY = op.box.top();
        written += op.text + QLatin1Char(' ');
    }
    // Joined with spaces and simplified, the lines give back the input, so no word is lost,
    // doubled or moved.
    EXPECT_EQ(written.simplified(), text.simplified());
}

TEST_F(TextPageTest, AShortLineIsOneLineAndAnEmptyLineTakesALine)
{
    // The empty middle line still takes a line of its own: three lines are written, the middle one
    // blank, each lower than the last.
    exportText(QStringLiteral("First line\n\nThird line\n"));
    const auto written = lines();
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written[0].text, QStringLiteral("First line"));
    EXPECT_TRUE(written[1].text.trimmed().isEmpty());
    EXPECT_EQ(written[2].text, QStringLiteral("Third line"));
    EXPECT_GT(written[1].box.top(), written[0].box.top());
    EXPECT_GT(written[2].box.top(), written[1].box.top());
    // The first line starts exactly at TextTop, and three short lines fit on one page.
    EXPECT_EQ(written[0].box.top(), clsPDFExporter::TextTop);
    EXPECT_EQ(canvas->ops(Kind::NewPage).size(), 0);
}

TEST_F(TextPageTest, AWordWiderThanALineIsBrokenOverLinesWithNothingLost)
{
    // A single word of 400 W's, far wider than LineFill.
    const QString huge(400, QLatin1Char('W'));
    exportText(QStringLiteral("before ") + huge + QStringLiteral(" after\n"));
    const auto written = lines();
    ASSERT_GE(written.size(), 3);
    // "before" stays alone on its line, since the huge word cannot join it.
    EXPECT_EQ(written.first().text, QStringLiteral("before"));
    EXPECT_TRUE(written.last().text.endsWith(QStringLiteral("after"))) << written.last().text.toStdString();
    QString all;
    for (const auto &op : written) {
        canvas->setFont(op.font);
        EXPECT_LT(canvas->textWidth(op.text), clsPDFExporter::LineFill) << op.text.size();
        all += op.text;
    }
    // With the spaces dropped, the pieces rejoin the input exactly, so breaking the word loses no
    // character.
    EXPECT_EQ(all.remove(QLatin1Char(' ')), QStringLiteral("before") + huge + QStringLiteral("after"));
    // Each piece but the last takes a line as full as the word allows.
    for (qsizetype i = 1; i + 1 < written.size(); ++i)
        EXPECT_GE(canvas->textWidth(written[i].text + QLatin1Char('W')), clsPDFExporter::LineFill);
}

TEST_F(TextPageTest, AWordLongerThanAPageGoesOnOverPagesWithNothingLost)
{
    QString huge;
    // 3000 four-digit numbers with no space between them: a single word of 12000 characters that
    // needs more than one page.
    for (int i = 0; i < 3000; ++i)
        huge += QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    exportText(huge + QLatin1Char('\n'));
    const int breaks = canvas->ops(Kind::NewPage).size();
    ASSERT_GE(breaks, 1);
    // Each NewPage raises the page number by one from the starting 2, and each page gets its
    // frame.
    EXPECT_EQ(Globals::PageNo, 2 + breaks);
    EXPECT_EQ(canvas->ops(Kind::Ellipse).size(), 1 + breaks); // a frame on every page
    QString all;
    for (const auto &op : lines()) {
        EXPECT_LE(op.box.top(), clsPDFExporter::TextBottom + 100);
        all += op.text;
    }
    // Joined with no separator, the pieces give back the word exactly.
    EXPECT_EQ(all, huge);
}

// A text that fills its last page to the foot ends on that page: no page
// with the frame alone follows, not even for closing blank lines.
TEST_F(TextPageTest, AnExactlyFullLastPageIsTheLastPage)
{
    auto text = [](int count, const QString &tail = {}) {
        QString t;
        for (int i = 1; i <= count; ++i)
            t += QStringLiteral("Line %1\n").arg(i);
        return t + tail;
    };
    // A 200-line probe; counting the text lines before the first NewPage gives perPage, the number
    // of lines one page holds.
    exportText(text(200));
    const auto ops = canvas->ops();
    int perPage = 0;
    for (const auto &op : ops) {
        if (op.kind == Kind::NewPage)
            break;
        if (op.kind == Kind::Text && op.box.left() == clsPDFExporter::TextLeft)
            ++perPage;
    }
    ASSERT_GT(perPage, 10);

    // Exactly perPage lines stay on one page, with or without two closing blank lines; twice
    // perPage takes exactly one break, and so does a single line over the page.
    const struct {
        int lines;
        QString tail;
        int breaks;
    } cases[] = {
        {perPage, {}, 0},
        {perPage, QStringLiteral("\n\n"), 0},
        {2 * perPage, {}, 1},
        {perPage + 1, {}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        // A new StartExport makes a fresh canvas through the factory, so each case counts only its
        // own ops.
        ASSERT_TRUE(exporter.StartExport());
        exportText(text(c.lines, c.tail));
        EXPECT_EQ(canvas->ops(Kind::NewPage).size(), c.breaks);
        EXPECT_EQ(Globals::PageNo, 2 + c.breaks);
        const auto written = lines();
        ASSERT_FALSE(written.isEmpty());
        QList<RecordingCanvas::Op> withText;
        for (const auto &op : written)
            if (!op.text.trimmed().isEmpty())
                withText << op;
        // Blank lines are left out of this count, so the case with "\n\n" still expects perPage
        // lines with text.
        EXPECT_EQ(withText.size(), c.lines);
        EXPECT_EQ(withText.last().text, QStringLiteral("Line %1").arg(c.lines));
        // The last thing drawn is text, not a frame.
        EXPECT_EQ(canvas->ops().last().kind, Kind::Text);
    }
}

TEST_F(TextPageTest, EachLineKeepsItsOwnFormat)
{
    // Cleared first, so the formats set below apply from the start of the document.
    page.rtfText->clear();
    QTextCharFormat heading;
    heading.setFontFamilies({QStringLiteral("MS Sans Serif")});
    heading.setFontPointSize(14.4);
    heading.setFontWeight(QFont::Bold);
    heading.setForeground(QColor(0, 0, 128));
    // The current format applies to the text inserted after it: "Heading" takes the heading
    // format, and the rest takes the body format.
    page.rtfText->setCurrentCharFormat(heading);
    page.rtfText->insertPlainText(QStringLiteral("Heading"));
    QTextCharFormat body;
    body.setFontFamilies({QStringLiteral("Arial")});
    body.setFontPointSize(10);
    body.setFontWeight(QFont::Normal);
    body.setForeground(QColor(Qt::black));
    page.rtfText->setCurrentCharFormat(body);
    page.rtfText->insertPlainText(QStringLiteral("\nBody text\n"));
    Globals::PageNo = 1;
    exporter.PrintForm(page);

    const auto written = lines();
    ASSERT_EQ(written.size(), 2);
    // Every line's family becomes Arial, but size, weight and colour follow the line's own format:
    // the heading's 14.4 reads as 14 whole points, bold and navy, and the body reads as 10, plain
    // and black.
    EXPECT_EQ(written[0].font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(written[0].font.pointSize(), 14);
    EXPECT_TRUE(written[0].font.bold());
    EXPECT_EQ(written[0].textColor, QColor(0, 0, 128));
    EXPECT_EQ(written[1].font.pointSize(), 10);
    EXPECT_FALSE(written[1].font.bold());
    EXPECT_EQ(written[1].textColor, QColor(Qt::black));
}

// Exports an analysis page holding `text` to `file`; the number of its last page.
int exportText(const QString &file, const QString &text)
{
    frmMuhuTxt page;
    page.rtfText->setPlainText(text);
    // With no canvas factory given, the exporter writes a PDF file to the path set below.
    clsPDFExporter exporter;
    exporter.setFilename(file);
    EXPECT_TRUE(exporter.StartExport());
    Globals::PageNo = 1;
    exporter.PrintForm(page);
    // Read before the counter goes back to 0, so the caller gets the number of the last page
    // written.
    const int last = Globals::PageNo;
    Globals::PageNo = 0;
    EXPECT_TRUE(exporter.FinishFile());
    return last;
}

TEST(PdfTextPagesTest, ALongAnalysisFillsAsManyRealPagesAsItNeeds)
{
    QTemporaryDir dir;
    // A space in the file name, so the path has to reach the exporter and the tools whole.
    const QString file = dir.filePath(QStringLiteral("long text.pdf"));
    QString text;
    for (int i = 1; i <= 150; ++i)
        text += QStringLiteral("Paragraph%1 tells how the moment stands for the work at hand.\n").arg(i);
    const int last = exportText(file, text);

    // The file holds as many pages as the exporter's last page number, counting from 1.
    ASSERT_EQ(PrintTest::pdfPages(file), last);
    ASSERT_GT(last, 2);
    // pdftotext writes a form feed between pages, so splitting on it gives one string per page.
    const QStringList pages =
        PrintTest::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")})
            .split(QLatin1Char('\f'));
    int next = 1;
    for (int p = 0; p < last; ++p) {
        // The logo and the page number at the top, then the paragraphs in order.
        const QStringList head = pages[p].trimmed().section(QLatin1Char('\n'), 0, 0).split(
            QLatin1Char(' '), Qt::SkipEmptyParts);
        // The first line of each page holds just the logo glyph and the page number.
        EXPECT_EQ(head, QStringList({CoverLayout::LogoGlyph(), QString::number(p + 1)}));
        const QRegularExpression para(QStringLiteral("Paragraph(\\d+)"));
        for (auto m = para.globalMatch(pages[p]); m.hasNext();)
            EXPECT_EQ(m.next().captured(1).toInt(), next++);
    }
    // Reaching 151 means paragraphs 1 to 150 were each found once, in order, across the pages.
    EXPECT_EQ(next, 151);
}

// The same on a real PDF: a page filled to the foot is the last one, and a
// word longer than a page reads back whole.
TEST(PdfTextPagesTest, AnExactFillAndAHugeWordReadBackFromTheFile)
{
    QTemporaryDir dir;
    // Returns the path of the file along with the number of its last page.
    auto exportToFile = [&](const QString &name, const QString &text) {
        const QString file = dir.filePath(name);
        return std::make_pair(file, exportText(file, text));
    };
    using PrintTest::run;

    // How many lines the first page takes, from a text that overflows it.
    QString many;
    for (int i = 1; i <= 200; ++i)
        many += QStringLiteral("Row%1 of the analysis\n").arg(i);
    // The highest Row number on the probe's first page is how many lines a page takes.
    const auto [probe, probeLast] = exportToFile(QStringLiteral("probe.pdf"), many);
    const QString first = run(QStringLiteral("pdftotext"), {QStringLiteral("-l"), QStringLiteral("1"), probe,
                                                            QStringLiteral("-")});
    int perPage = 0;
    for (auto m = QRegularExpression(QStringLiteral("Row(\\d+) ")).globalMatch(first); m.hasNext();)
        perPage = std::max(perPage, m.next().captured(1).toInt());
    ASSERT_GT(perPage, 10);
    ASSERT_GT(probeLast, 1);

    QString exact;
    for (int i = 1; i <= perPage; ++i)
        exact += QStringLiteral("Row%1 of the analysis\n").arg(i);
    // Exactly perPage rows plus one closing blank line still make a one-page file.
    const auto [full, fullLast] = exportToFile(QStringLiteral("full.pdf"), exact + QStringLiteral("\n"));
    EXPECT_EQ(fullLast, 1);
    EXPECT_EQ(PrintTest::pdfPages(full), 1);
    EXPECT_TRUE(run(QStringLiteral("pdftotext"), {full, QStringLiteral("-")})
                    .contains(QStringLiteral("Row%1 of the analysis").arg(perPage)));

    QString huge;
    for (int i = 0; i < 3000; ++i)
        huge += QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    const auto [word, wordLast] = exportToFile(QStringLiteral("word.pdf"),
                                               QStringLiteral("Before ") + huge + QStringLiteral(" after\n"));
    EXPECT_GT(wordLast, 1);
    EXPECT_EQ(PrintTest::pdfPages(word), wordLast);
    QString read;
    for (int p = 1; p <= wordLast; ++p) {
        // Each page: the frame's logo and number, then its share of the word.
        const QString page = run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(p),
                                  QStringLiteral("-l"), QString::number(p), word, QStringLiteral("-")})
                                 .trimmed();
        // The second token of the first line, after the logo, is the page number.
        EXPECT_EQ(page.section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts).value(1),
                  QString::number(p));
        // Everything after that first line is this page's share of the text.
        read += page.section(QLatin1Char('\n'), 1);
    }
    // All whitespace is dropped, since the layout output puts spaces and line breaks where the
    // word was cut.
    read.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_EQ(read, QStringLiteral("Before") + huge + QStringLiteral("after"));
}

} // namespace
