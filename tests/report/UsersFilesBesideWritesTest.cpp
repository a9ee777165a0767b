// Every kind of write that replaces a file (a settings file, a PDF export,
// a print to a file, an exchange export) leaves the user's own files beside
// its target as they were, whatever their names look like; only what an
// earlier write of the program to that target left goes.
#include "platform/Folders.h"
#include "platform/PartFile.h"
#include "records/PersonExchange.h"
#include "records/clsIni.h"
#include "report/PrintJob.h"
#include "report/PrintTestSupport.h"
#include "report/clsPDFExporter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestSupport::contents;
using TestSupport::put;

QStringList filesIn(const QString &folder)
{
    QStringList out = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    out.sort();
    return out;
}

PersonExchange::Rows onePerson()
{
    return {QVariantList{QStringLiteral("Asha"), 2, 15, 8, 1990, 14, 30, 0, 2, QStringLiteral("India"),
                         QStringLiteral("028"), 39, QStringLiteral("N"), QStringLiteral("077"), 13, QStringLiteral("E"),
                         QStringLiteral("Delhi"), QStringLiteral("+05.30")}};
}

struct Write {
    const char *kind;
    QString folder;  // where the target lives
    QString target;  // its file name
    std::function<bool(const QString &path)> run;
};

TEST(UsersFilesBesideWrites, SurviveEveryKindOfWrite)
{
    TestSupport::UserDir user;
    QTemporaryDir elsewhere;
    const QString templatePath = Folders::programFile(QStringLiteral("EPHE/COMMON/ExpTemp.ZVP"));
    const Write writes[] = {
        {"settings file", clsIni::folder(), QStringLiteral("GENDAT.INI"),
         [](const QString &) {
             return clsIni().WriteIniString(QStringLiteral("SelLang"), QStringLiteral("1"));
         }},
        {"PDF export", elsewhere.filePath(QStringLiteral("pdf")), QStringLiteral("report.pdf"),
         [](const QString &path) {
             clsPDFExporter exporter;
             exporter.setFilename(path);
             return exporter.StartExport() && exporter.FinishFile();
         }},
        {"print to a file", elsewhere.filePath(QStringLiteral("print")), QStringLiteral("printed.pdf"),
         [](const QString &path) {
             auto printer = PrintTest::pdfPrinter(path);
             PrinterPrintJob job(*printer);
             job.drawText(QRectF(1440, 1440, 8000, 300), Qt::AlignLeft, QStringLiteral("Muhurtha"));
             return job.EndDoc();
         }},
        {"exchange export", elsewhere.filePath(QStringLiteral("exchange")), QStringLiteral("Untitled.ZVD"),
         [&](const QString &path) {
             PersonExchange::WriteFile(templatePath, path, onePerson());
             return true;
         }},
    };
    for (const Write &w : writes) {
        ASSERT_TRUE(QDir().mkpath(w.folder)) << w.kind;
        const QString path = w.folder + QLatin1Char('/') + w.target;
        // The user's files: copies and notes of every shape an earlier
        // clean-up took for its own.
        const QStringList users = {w.target + QStringLiteral(".backup"), w.target + QStringLiteral(".2024v1"),
                                   w.target + QStringLiteral(".old123"), QLatin1Char('.') + w.target + QStringLiteral(".notes1"),
                                   QLatin1Char('.') + w.target + QStringLiteral(".AbCdEf-journal")};
        for (const QString &u : users)
            put(w.folder + QLatin1Char('/') + u, "the user's own " + u.toUtf8());
        // What a write of ours left when it was cut off.
        const QString leftOver = QFileInfo(PartFile::templateFor(path)).fileName().replace(QStringLiteral("XXXXXX"),
                                                                                            QStringLiteral("Qw3rTy"));
        put(w.folder + QLatin1Char('/') + leftOver, "part");

        EXPECT_TRUE(w.run(path)) << w.kind;

        QStringList expected = users;
        expected << w.target;
        expected.sort();
        EXPECT_EQ(filesIn(w.folder), expected) << w.kind;
        for (const QString &u : users)
            EXPECT_EQ(contents(w.folder + QLatin1Char('/') + u), "the user's own " + u.toUtf8()) << w.kind;
        EXPECT_GT(QFileInfo(path).size(), 0) << w.kind;
    }
}

} // namespace
