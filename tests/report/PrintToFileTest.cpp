// Printing to a PDF file replaces the file only with a whole document.
#include "report/PrintJob.h"
#include "report/PrintTestSupport.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray Earlier("%PDF-1.4 the earlier report\n%%EOF\n");

void writeEarlier(const QString &file)
{
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(Earlier);
}

QByteArray contents(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

void printLines(PrintJob &job, int lines)
{
    for (int i = 0; i < lines; ++i)
        job.drawText(QRectF(1440, 1440 + i * 300, 8000, 300), Qt::AlignLeft,
                     QStringLiteral("Muhurtha line %1").arg(i + 1));
}

} // namespace

// A file the printer cannot make: the reason is told with the file's name.
TEST(PrintToFile, AFileThatCannotBeMadeIsToldWithItsReason)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("no folder/out.pdf"));
    auto printer = PrintTest::pdfPrinter(file);
    PrinterPrintJob job(*printer);
    try {
        printLines(job, 1);
        ADD_FAILURE() << "printed";
    } catch (const PrintError &e) {
        EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(file))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("No such file or directory"))) << e.text().toStdString();
    }
}

TEST(PrintToFile, AWholeDocumentReplacesTheFileAndLeavesNothingBeside)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    writeEarlier(file);
    auto printer = PrintTest::pdfPrinter(file);
    {
        PrinterPrintJob job(*printer);
        printLines(job, 3);
        // Until the end the earlier file stands.
        EXPECT_EQ(contents(file), Earlier);
        EXPECT_TRUE(job.EndDoc());
    }
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("out.pdf")});
    EXPECT_EQ(PrintTest::pdfPages(file), 1);
    EXPECT_TRUE(PrintTest::pdfText(file, 1).contains(QStringLiteral("Muhurtha line 3")));
    // The printer keeps the file the user chose for the next run.
    EXPECT_EQ(printer->outputFileName(), file);
}

TEST(PrintToFile, ADroppedDocumentLeavesTheEarlierFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    writeEarlier(file);
    auto printer = PrintTest::pdfPrinter(file);
    {
        PrinterPrintJob job(*printer);
        printLines(job, 2);
        job.KillDoc();
    }
    {
        // A run that ends in an error without a word to the job.
        PrinterPrintJob job(*printer);
        printLines(job, 2);
    }
    EXPECT_EQ(contents(file), Earlier);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("out.pdf")});
    EXPECT_EQ(printer->outputFileName(), file);
}

TEST(PrintToFile, AFullDiskFailsTheDocumentAndLeavesTheEarlierFile)
{
    TestSupport::SmallDisk disk(256 * 1024);
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString file = disk.filePath(QStringLiteral("out.pdf"));
    writeEarlier(file);
    auto printer = PrintTest::pdfPrinter(file);
    // Room for the start of a document, not for its pages.
    disk.fill();
    disk.release(2048);
    bool ended = true;
    QString why;
    try {
        PrinterPrintJob job(*printer);
        printLines(job, 40);
        ended = job.EndDoc();
        why = job.errorString();
    } catch (const PrintError &e) {
        ended = false;
        why = e.text();
    }
    EXPECT_FALSE(ended);
    // The reason reaches the user, with the file's name.
    EXPECT_TRUE(why.startsWith(QStringLiteral("The disk is full"))) << why.toStdString();
    EXPECT_TRUE(why.contains(QDir::toNativeSeparators(file))) << why.toStdString();
    EXPECT_EQ(contents(file), Earlier);
    EXPECT_EQ(filesIn(disk.path()), (QStringList{QStringLiteral("filler"), QStringLiteral("out.pdf")}));
    EXPECT_EQ(printer->outputFileName(), file);
}
