/*
 * Checks the three canvas kinds against the pages they make. The painter canvas draws on a 96 dpi
 * image whose pixels are read back, so positions given in twips land at fifteen twips per pixel.
 * The PDF canvas writes an A4 file that is read back with pdfinfo and pdftotext. It must keep an
 * older file when its own write fails, and clear the part files a cut-off export left. The
 * recording canvas keeps each drawing step with the pen and colours in force at the time.
 */
#include "platform/gui/PainterCanvas.h"
#include "platform/gui/PdfCanvas.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"
#include "platform/gui/RecordingCanvas.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A white image of 96 dpi: one twip is 1/15 pixel.
QImage whitePage(int w = 400, int h = 400)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    // 3780 dots per metre is 96 dpi (3780 x 0.0254 = 96.01), which makes one twip 1/15 pixel.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

bool dark(const QImage &image, int x, int y)
{
    // A grey level below 128 counts as ink, so anti-aliased edges lighter than half grey are not
    // counted.
    return qGray(image.pixel(x, y)) < 128;
}

int darkPixels(const QImage &image, const QRect &area)
{
    // Both bounds are inclusive, matching QRect's right() and bottom().
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += dark(image, x, y) ? 1 : 0;
    return n;
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Waits up to 20 seconds and returns only standard output. A missing or hung tool gives empty
    // or partial text, which then fails the match checks that read it.
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(PainterCanvas, LinesAndShapesLandWhereTheirTwipsSay)
{
    QImage image = whitePage();
    {
        PainterCanvas canvas(&image, 1440);
        ASSERT_TRUE(canvas.isOpen());
        // 400 pixels at 15 twips each gives a page 6000 twips wide.
        EXPECT_NEAR(canvas.pageSize().width(), 400 * 15.0, 1);
        canvas.setPenWidth(12); // 2 pixels at 96 dpi... at least one
        canvas.drawLine({1500, 750}, {1500, 4500});  // x = 100 px, y 50..300
        canvas.drawRect({3000, 3000, 1500, 1500});   // 200..300 px
    }
    // The pen is centred on x = 100, so x = 110 is clear, and y = 40 lies above the line's start
    // at y = 50.
    EXPECT_TRUE(dark(image, 100, 150));
    EXPECT_FALSE(dark(image, 110, 150));
    EXPECT_FALSE(dark(image, 100, 40));
    // The rectangle spans 200..300 px on both axes: (250, 200) is on its top edge, (300, 250) on
    // its right edge, and (250, 250) is inside it.
    EXPECT_TRUE(dark(image, 250, 200));   // top edge
    EXPECT_TRUE(dark(image, 300, 250));   // right edge
    EXPECT_FALSE(dark(image, 250, 250));  // inside is not filled
}

TEST(PainterCanvas, TextStaysInsideItsBox)
{
    QImage image = whitePage();
    const QRectF box(1500, 1500, 3000, 600); // pixels 100..300 x 100..140
    {
        PainterCanvas canvas(&image, 1440);
        canvas.setFont(QFont(QStringLiteral("Liberation Sans"), 12));
        canvas.drawText(box, Qt::AlignHCenter | Qt::TextWordWrap,
                        QStringLiteral("Sun Moon Mars Mercury Jupiter Venus Saturn Rahu Ketu"));
    }
    // More than 30 dark pixels inside the box shows that at least the first wrapped line was
    // drawn.
    EXPECT_GT(darkPixels(image, QRect(100, 100, 200, 40)), 30);
    // Clipped: the wrapped lines below the box leave no trace.
    EXPECT_EQ(darkPixels(image, QRect(0, 142, 400, 258)), 0);
    // Nothing appears above the box either, so centring and wrapping never push text past its top.
    EXPECT_EQ(darkPixels(image, QRect(0, 0, 400, 99)), 0);
}

TEST(PainterCanvas, TextWidthIsInPageUnits)
{
    QImage image = whitePage();
    PainterCanvas canvas(&image, 1440);
    canvas.setFont(QFont(QStringLiteral("Liberation Sans"), 10));
    const double w = canvas.textWidth(QStringLiteral("MMMM"));
    // Four ems of a 10-point font: about 4 x 8.3 points, i.e. 660 twips.
    EXPECT_GT(w, 500);
    EXPECT_LT(w, 800);
}

TEST(PdfCanvas, WritesA4WithTextAtItsPlace)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.pdf"));
    {
        PdfCanvas canvas(file, QStringLiteral("Test page"));
        ASSERT_TRUE(canvas.isOpen());
        // This canvas measures the page in tenths of a millimetre: A4's 210 x 297 mm gives 2100 x
        // 2970.
        EXPECT_NEAR(canvas.pageSize().width(), 2100, 1);
        EXPECT_NEAR(canvas.pageSize().height(), 2970, 1);
        canvas.setFont(QFont(QStringLiteral("Liberation Sans"), 12));
        canvas.drawText(QRectF(200, 300, 800, 100), Qt::AlignLeft, QStringLiteral("Muhurtha"));
        canvas.drawLine({200, 1000}, {1000, 1000});
        // A second page is started, so pdfinfo must report two pages.
        ASSERT_TRUE(canvas.newPage());
        canvas.drawText(QRectF(1000, 2000, 800, 100), Qt::AlignLeft, QStringLiteral("Second"));
        EXPECT_TRUE(canvas.finish());
    }
    ASSERT_TRUE(QFile::exists(file));
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();

    const QString bbox = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    // pdftotext -bbox writes each word with its box in points from the page's top-left corner;
    // only the minimum corner is captured.
    const QRegularExpression word(QStringLiteral(
        "xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">Muhurtha<"));
    const auto m = word.match(bbox);
    ASSERT_TRUE(m.hasMatch()) << bbox.toStdString();
    // 20 mm and 30 mm from the sheet's corner, in points.
    EXPECT_NEAR(m.captured(1).toDouble(), 20 / 25.4 * 72, 2);
    EXPECT_NEAR(m.captured(2).toDouble(), 30 / 25.4 * 72, 3);
}

TEST(PdfCanvas, ADocumentThatCannotBeWrittenWholeLeavesTheOlderFile)
{
    // The disk is 256 KiB and is filled after the older file is on it, so the new PDF cannot be
    // written.
    TestSupport::SmallDisk disk(256 * 1024);
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString file = disk.filePath(QStringLiteral("page.pdf"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("%PDF-1.4 the earlier report\n%%EOF\n");
    }
    disk.fill();
    {
        PdfCanvas canvas(file, QStringLiteral("Test page"));
        ASSERT_TRUE(canvas.isOpen());
        canvas.drawText(QRectF(200, 300, 800, 100), Qt::AlignLeft, QStringLiteral("Muhurtha"));
        // The failure shows up at finish, and its disk-full cause is read from the canvas's error.
        EXPECT_FALSE(canvas.finish());
        EXPECT_TRUE(canvas.error().diskFull()) << canvas.error().reason().toStdString();
    }
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("%PDF-1.4 the earlier report\n%%EOF\n"));
    // Only the filler and the older file remain, so no part file of the failed write is left.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("filler"), QStringLiteral("page.pdf")}));
}

// A PDF export that was cut off left its part file beside the report; the
// next export of that report removes it, and only it: the user's own
// "Ravi-Muhurtha.PDF.2024v1" stays.
TEST(PdfCanvas, TheNextExportRemovesWhatAnInterruptedOneLeft)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Ravi-Muhurtha.PDF"));
    // Two hidden part files named after this report, plus a file of the user's whose name merely
    // starts with the report's name.
    for (const char *stale : {".Ravi-Muhurtha.PDF.velantor-part-hGfDsA", ".Ravi-Muhurtha.PDF.velantor-part-Qw12Er",
                              "Ravi-Muhurtha.PDF.2024v1"}) {
        QFile f(dir.filePath(QLatin1String(stale)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n1 0 obj");
    }
    {
        PdfCanvas canvas(file, QStringLiteral("Test page"));
        ASSERT_TRUE(canvas.isOpen());
        canvas.drawText(QRectF(200, 300, 800, 100), Qt::AlignLeft, QStringLiteral("Muhurtha"));
        EXPECT_TRUE(canvas.finish());
    }
    // Both part files are gone; the exported report and the user's file stay.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Ravi-Muhurtha.PDF"), QStringLiteral("Ravi-Muhurtha.PDF.2024v1")}));
}

TEST(PdfCanvas, UnwritableFileIsNotOpen)
{
    PdfCanvas canvas(QStringLiteral("/nonexistent-folder/x/page.pdf"));
    EXPECT_FALSE(canvas.isOpen());
    // Drawing on a canvas that is not open must do nothing and must not crash.
    canvas.drawLine({0, 0}, {10, 10}); // harmless
}

TEST(RecordingCanvas, RemembersPenAndFontOfEachStep)
{
    RecordingCanvas canvas;
    canvas.setPenColor(Qt::red);
    canvas.setPenWidth(10);
    canvas.drawLine({1, 2}, {3, 4});
    canvas.setTextColor(Qt::blue);
    canvas.drawText({0, 0, 100, 100}, Qt::AlignCenter, QStringLiteral("Su"));
    // Setting the pen or text colour records no step of its own; only the two draws become ops.
    ASSERT_EQ(canvas.ops().size(), 2);
    EXPECT_EQ(canvas.ops()[0].penColor, QColor(Qt::red));
    EXPECT_EQ(canvas.ops()[0].penWidth, 10);
    // ops with a kind gives only the steps of that kind, so index 0 here is the text step.
    EXPECT_EQ(canvas.ops(RecordingCanvas::Kind::Text)[0].textColor, QColor(Qt::blue));
}

// A document whose file cannot be made, whether after every retry or for
// want of a name, is no open canvas: drawing, ending and dropping it touch
// nothing, and the cause is kept.
TEST(PdfCanvas, ADocumentWithoutItsFileFailsCleanlyWithItsCause)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.pdf"));
    {
        // While this lock call is in scope, the canvas cannot make its file, so it is built closed
        // and keeps a reason.
        TestSupport::ScopedLockCall lock(TestSupport::partRemovingLock);
        auto canvas = std::make_unique<PdfCanvas>(file, QStringLiteral("Test page"));
        EXPECT_FALSE(canvas->isOpen());
        EXPECT_FALSE(canvas->error().reason().isEmpty());
        canvas->drawText(QRectF(200, 300, 800, 100), Qt::AlignLeft, QStringLiteral("Muhurtha"));
        EXPECT_FALSE(canvas->newPage());
        EXPECT_FALSE(canvas->finish());
        // A second finish on the closed canvas fails the same way.
        EXPECT_FALSE(canvas->finish());
        // It is destroyed while the folder still exists, to show the destructor leaves no file
        // behind either.
        canvas.reset();
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // An empty file name is refused the same way, with a reason kept.
    auto unnamed = std::make_unique<PdfCanvas>(QString());
    EXPECT_FALSE(unnamed->isOpen());
    EXPECT_FALSE(unnamed->error().reason().isEmpty());
    EXPECT_FALSE(unnamed->finish());
    unnamed.reset();
}
