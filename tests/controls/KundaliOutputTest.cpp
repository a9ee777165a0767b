/*
 * Drives the three KundaliOutput paths against RecordingCanvas, which keeps each drawing operation
 * and returns them by kind: PrintKundli in twips, DrawPDFKundli in tenths of a millimetre, and
 * PrintKundaliNonApi with plain positioned text. Model geometry is scaled from logical units to
 * twips at the chart's pixel size, then offset by the given corner. PrintKundli walks planet
 * texts, then the border rectangle, then the twelve numbers, then the lines from Line8 to Line1.
 * Two tests write real PDF files and read word positions back with pdftotext.
 */
#include "controls/Kundali.h"
#include "controls/KundaliOutput.h"
#include "platform/gui/PdfCanvas.h"
#include "platform/gui/PrinterCanvas.h"
#include "platform/gui/RecordingCanvas.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Kind = RecordingCanvas::Kind;

namespace {

// A chart of 300 x 300 pixels: 4500 twips a side, 4.5 twips a logical unit.
KundaliModel chartOf(int style, QSizeF pixels = QSizeF(300, 300))
{
    KundaliModel chart;
    chart.InitProperties(QFont(QStringLiteral("Liberation Sans"), 9));
    // The surface size fixes the scale at 15 twips a pixel; no house number is set, so the default
    // from InitProperties holds.
    chart.setSurfaceSize(pixels);
    chart.setChartStyle(style);
    return chart;
}

// Waits at most 20 seconds and returns whatever standard output was read. If the program cannot
// start or is killed by the wait, the result may be empty or partial.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The top-left corner of a word in a PDF, in points.
QPointF wordCorner(const QString &pdf, const QString &word)
{
    // pdftotext -bbox writes each word with xMin and yMin attributes in points. The pattern takes
    // the first word whose whole text is word; (-1,-1) means no match, which callers catch with
    // ASSERT_GE on x.
    const QString bbox = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression re(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" [^>]*>%1<").arg(word));
    const auto m = re.match(bbox);
    return m.hasMatch() ? QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QPointF(-1, -1);
}

} // namespace

TEST(KundaliOutput, LinesPerStyle)
{
    // Style 0 emits six lines and styles 1 and 2 emit eight. Each path emits exactly one
    // rectangle, the border.
    const std::pair<int, int> cases[] = {{0, 6}, {1, 8}, {2, 8}};
    for (const auto &[style, lines] : cases) {
        RecordingCanvas printer;
        KundaliOutput::PrintKundli(chartOf(style), 0, 0, printer);
        EXPECT_EQ(printer.ops(Kind::Line).size(), lines) << style;
        EXPECT_EQ(printer.ops(Kind::Rect).size(), 1);
        // The PDF recorder is built with 254, the same factor PdfChartReadBack divides by to turn
        // tenths of a millimetre into inches.
        RecordingCanvas pdf(254);
        KundaliOutput::DrawPDFKundli(chartOf(style), 0, 0, pdf);
        EXPECT_EQ(pdf.ops(Kind::Line).size(), lines) << style;
    }
}

TEST(KundaliOutput, WalkOrderAndWhatIsLeftOut)
{
    // In style 2, sign 3 fills cell 2 and sign 7 fills cell 6. An empty name still leaves a
    // one-blank text, so both cells produce a text op.
    KundaliModel chart = chartOf(2);
    chart.PlanetPlace(3, QStringLiteral("Su"));
    chart.PlanetPlace(7, QString()); // a single blank is still a text
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    chart.setCentrePic(picture);
    RecordingCanvas printer;
    KundaliOutput::PrintKundli(chart, 0, 0, printer);
    const auto &ops = printer.ops();
    // Two planet texts, one border, twelve numbers and eight lines; the centre picture adds
    // nothing to PrintKundli's output.
    ASSERT_EQ(ops.size(), 2 + 1 + 12 + 8);
    EXPECT_EQ(ops[0].text, QStringLiteral("Su "));
    EXPECT_EQ(ops[1].text, QStringLiteral(" "));
    EXPECT_EQ(ops[2].kind, Kind::Rect);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(ops[3 + i].text, QString::number(i + 1));
    // Line8 first, Line1 last.
    EXPECT_EQ(ops[15].from, QPointF(3375, 2250));
    EXPECT_EQ(ops[22].from, QPointF(1125, 0));
    EXPECT_TRUE(printer.ops(Kind::Picture).isEmpty());

    // With house numbers hidden, only the two planet texts are still emitted as text.
    chart.MakeHouseInvisible();
    printer.clear();
    KundaliOutput::PrintKundli(chart, 0, 0, printer);
    EXPECT_EQ(printer.ops(Kind::Text).size(), 2);
}

TEST(KundaliOutput, PrinterPlacesEverythingInTwipsFromTheCorner)
{
    KundaliModel chart = chartOf(2);
    // Colours are passed as 0xBBGGRR integers, as the expectations show: 0x0000FF comes out red,
    // 0xFF0000 blue and 0x00FF00 green.
    chart.setLineColor(0x0000FF);
    chart.setBorderColor(0x00FF00);
    chart.setTextColor(0xFF0000);
    chart.PlanetPlace(1, QStringLiteral("Su"));
    RecordingCanvas printer;
    KundaliOutput::PrintKundli(chart, 1440, 2880, printer);

    const auto texts = printer.ops(Kind::Text);
    // Cell 0 of the South Indian chart: (260, 70, 220, 170) logical.
    EXPECT_EQ(texts[0].box, QRectF(QPointF(2610, 3195), QPointF(3600, 3960)));
    EXPECT_EQ(texts[0].textColor, QColor(0, 0, 255));
    EXPECT_TRUE(texts[0].flags & Qt::AlignHCenter);
    EXPECT_FALSE(texts[0].flags & Qt::TextWordWrap);

    const auto rect = printer.ops(Kind::Rect).at(0);
    // The border starts 2 logical units in, which is 9 twips, and ends on the chart's 4500-twip
    // edge. Its pen is 5 twips, while lines are drawn 10 twips wide.
    EXPECT_EQ(rect.box, QRectF(QPointF(1440 + 9, 2880 + 9), QPointF(1440 + 4500, 2880 + 4500)));
    EXPECT_EQ(rect.penWidth, 5);
    EXPECT_EQ(rect.penColor, QColor(0, 255, 0));

    // Lines keep the chart's line colour, not the colour printed before them.
    for (const auto &line : printer.ops(Kind::Line)) {
        EXPECT_EQ(line.penColor, QColor(255, 0, 0));
        EXPECT_EQ(line.penWidth, 10);
    }
    // The last line op is Line1, (250,0)-(250,1000) logical: 1125 twips across, running the full
    // 4500 down from the corner.
    EXPECT_EQ(printer.ops(Kind::Line).last().from, QPointF(1440 + 1125, 2880));
    EXPECT_EQ(printer.ops(Kind::Line).last().to, QPointF(1440 + 1125, 2880 + 4500));
}

TEST(KundaliOutput, WideTextWrapsOnThePrinter)
{
    KundaliModel chart = chartOf(2);
    // Twelve names do not fit cell 0's box, so that text gets the word-wrap flag and stays
    // centred. The short name in cell 1 does not get it.
    chart.PlanetPlace(1, QStringLiteral("Su Mo Ma Me Ju Ve Sa Ra Ke Ur Ne Pl"));
    chart.PlanetPlace(2, QStringLiteral("Su"));
    RecordingCanvas printer;
    KundaliOutput::PrintKundli(chart, 0, 0, printer);
    const auto texts = printer.ops(Kind::Text);
    EXPECT_TRUE(texts[0].flags & Qt::TextWordWrap);
    EXPECT_TRUE(texts[0].flags & Qt::AlignHCenter);
    EXPECT_FALSE(texts[1].flags & Qt::TextWordWrap);
}

TEST(KundaliOutput, PdfLineInTenthsOfAMillimetre)
{
    // Logical 500 across is 567 twips and 250 down is 5670 twips.
    KundaliModel chart = chartOf(2, QSizeF(75.6, 1512));
    chart.setLineColor(0x00FF00);
    RecordingCanvas pdf(254);
    KundaliOutput::DrawPDFKundli(chart, 100, 200, pdf);
    const auto lines = pdf.ops(Kind::Line);
    const auto line5 = lines.at(3); // Line8 .. Line1: Line5 is the fourth
    // Line5 (500,0)-(500,250) is 567 and 5670 twips; at 5.67 twips a tenth of a millimetre that is
    // 100 and 1000, and the offset (100,200) moves it to (200,200)-(200,1200).
    EXPECT_EQ(line5.from, QPointF(200, 200));
    EXPECT_EQ(line5.to, QPointF(200, 1200));
    EXPECT_EQ(line5.penColor, QColor(0, 255, 0));
}

TEST(KundaliOutput, PdfFontsAreRenamedAndRounded)
{
    struct Case {
        const char *family;
        double size;
        const char *pdfFamily;
        int pdfSize;
    };
    // With no planets, only the twelve numbers are texts, and they use the house font. MS Sans
    // Serif is renamed Arial, other families are kept, sizes round to whole points (8.25 to 8,
    // 9.75 to 10) and bold survives.
    const Case cases[] = {
        {"MS Sans Serif", 8.25, "Arial", 8},
        {"Liberation Sans", 9.75, "Liberation Sans", 10},
        {"DejaVu Sans", 12, "DejaVu Sans", 12},
    };
    for (const auto &c : cases) {
        KundaliModel chart = chartOf(2);
        auto font = std::make_shared<QFont>(QString::fromLatin1(c.family));
        font->setPointSizeF(c.size);
        font->setBold(true);
        chart.setHouseFont(font);
        RecordingCanvas pdf(254);
        KundaliOutput::DrawPDFKundli(chart, 0, 0, pdf);
        const auto texts = pdf.ops(Kind::Text);
        ASSERT_EQ(texts.size(), 12);
        EXPECT_EQ(texts[0].font.family(), QString::fromLatin1(c.pdfFamily));
        EXPECT_EQ(texts[0].font.pointSize(), c.pdfSize);
        EXPECT_TRUE(texts[0].font.bold());
    }
}

TEST(KundaliOutput, NonApiPrintsPlainTextAtTheLabelCorner)
{
    // The non-API path emits TextAt ops: twelve numbers plus the one planet, 13 in all. The first
    // sits at cell 0's box corner, (1170,315) twips plus the offset. Its lines use a 5-twip pen,
    // not PrintKundli's 10.
    KundaliModel chart = chartOf(2);
    chart.PlanetPlace(1, QStringLiteral("Su"));
    RecordingCanvas printer;
    KundaliOutput::PrintKundaliNonApi(chart, 100, 200, printer);
    const auto texts = printer.ops(Kind::TextAt);
    ASSERT_EQ(texts.size(), 13);
    EXPECT_EQ(texts[0].from, QPointF(100 + 1170, 200 + 315));
    EXPECT_EQ(printer.ops(Kind::Line).at(0).penWidth, 5);
}

TEST(KundaliOutput, PdfChartReadBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart.pdf"));
    KundaliModel chart = chartOf(2); // 4500 twips a side
    chart.PlanetPlace(1, QStringLiteral("Surya"));
    chart.PlanetPlace(9, QStringLiteral("Chandra"));
    {
        // The inner block destroys the canvas before pdftotext reads the file.
        PdfCanvas pdf(file);
        ASSERT_TRUE(pdf.isOpen());
        KundaliOutput::DrawPDFKundli(chart, 200, 300, pdf);
    }
    // Sign 1's box starts at 1170 twips across and 315 down: 206 and 56
    // tenths of a millimetre, plus the chart's place.
    const QPointF surya = wordCorner(file, QStringLiteral("Surya"));
    ASSERT_GE(surya.x(), 0);
    // Twips go to tenths of a millimetre (divide by 5.67), the offset is added, then the sum goes
    // to inches (divide by 254) and points (times 72). The left bound is (200 + 206.3) / 254 * 72,
    // about 115.2 points, and the right bound is about 164.7.
    const double left = (200 + 1170 / 5.67) / 254 * 72;
    const double right = (200 + 2160 / 5.67) / 254 * 72;
    EXPECT_GT(surya.x(), left);
    EXPECT_LT(surya.x(), right);
    EXPECT_NEAR(surya.y(), (300 + 315 / 5.67) / 254 * 72, 3);
    const QPointF chandra = wordCorner(file, QStringLiteral("Chandra"));
    // Sign 9 sits in style 2's cell 8, whose box starts at logical (10,820), i.e. 45 and 3690
    // twips.
    EXPECT_GT(chandra.x(), (200 + 45 / 5.67) / 254 * 72);
    EXPECT_NEAR(chandra.y(), (300 + 3690 / 5.67) / 254 * 72, 3);
}

// The printer maps texts and lines alike: a label on an A4 sheet lands at
// its twips, not where a letter-size sheet would put it.
TEST(KundaliOutput, PrinterTextsStayInRegisterOnA4)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    // A full-page A4 PDF printer. The canvas maps twips onto the page, so 20 twips make a point.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    KundaliModel chart = chartOf(2);
    chart.PlanetPlace(6, QStringLiteral("Shani"));
    {
        PrinterCanvas canvas(printer);
        ASSERT_TRUE(canvas.isOpen());
        KundaliOutput::PrintKundli(chart, 2880, 10080, canvas);
    }
    // Sign 6's box: (760, 820) logical, 3420 and 3690 twips from the chart.
    const QPointF shani = wordCorner(file, QStringLiteral("Shani"));
    ASSERT_GE(shani.x(), 0);
    // Sign 6 is cell 5, whose box starts at logical (760,820), i.e. 3420 and 3690 twips from the
    // chart corner; divided by 20 these give points.
    EXPECT_GT(shani.x(), (2880 + 3420) / 20.0);
    EXPECT_LT(shani.x(), (2880 + 4410) / 20.0);
    EXPECT_NEAR(shani.y(), (10080 + 3690) / 20.0, 3);
}

TEST(KundaliOutput, WidgetDrawsAtItsOwnSize)
{
    // The widget prints at its own 200 x 100 pixels, i.e. 3000 x 1500 twips, in the default
    // six-line style. Line1 (500,0)-(0,500) therefore maps to (1500,0)-(0,750).
    Kundali chart;
    chart.resize(200, 100);
    RecordingCanvas printer;
    chart.PrintKundli(0, 0, printer);
    const auto lines = printer.ops(Kind::Line);
    ASSERT_EQ(lines.size(), 6);
    // Line1 of the North Indian chart, (500, 0) to (0, 500).
    EXPECT_EQ(lines.last().from, QPointF(1500, 0));
    EXPECT_EQ(lines.last().to, QPointF(0, 750));
}
