// Where an export writes: an export that was cut off (the program killed,
// the machine stopped) leaves its hidden temporary file and the journal of
// the database in it beside the target, and the next export to the same
// file removes them and nothing else; a name longer than the disk takes is
// refused for what it is.
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Progress.h"
#include "records/ExportTarget.h"
#include "records/PersonExchange.h"
#include "platform/SafeFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString templatePath() { return Folders::programFile(QStringLiteral("EPHE/COMMON/ExpTemp.ZVP")); }

PersonExchange::Rows persons(int n)
{
    PersonExchange::Rows rows;
    for (int i = 0; i < n; ++i)
        rows << QVariantList{QStringLiteral("Person %1").arg(i), 1, 15, 8, 1990, 2, 30, 0, 2, QStringLiteral("India"),
                             QStringLiteral("028"), 39, QStringLiteral("N"), QStringLiteral("077"), 13,
                             QStringLiteral("E"), QStringLiteral("Delhi"), QStringLiteral("+05.30")};
    return rows;
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList entries(const QString &folder)
{
    QStringList out = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    out.sort();
    return out;
}

TEST(InterruptedExport, TheNextExportLeavesNoTemporaryFiles)
{
    QTemporaryDir dir;
    TestSupport::UserDir user;
    const QString target = dir.filePath(QStringLiteral("family.ZVD"));
    // Two exports cut off before their rename: each a copy of the template,
    // part filled, with its journal beside it; one older file of the user's.
    QFile tmpl(templatePath());
    ASSERT_TRUE(tmpl.open(QIODevice::ReadOnly));
    const QByteArray templateBytes = tmpl.readAll();
    put(dir.filePath(QStringLiteral(".family.ZVD.velantor-part-QwErTy")), templateBytes);
    put(dir.filePath(QStringLiteral(".family.ZVD.velantor-part-QwErTy-journal")), QByteArray(512, '\xd9'));
    put(dir.filePath(QStringLiteral(".family.ZVD.velantor-part-aBcDeF")), templateBytes.left(1024));
    put(dir.filePath(QStringLiteral(".family.ZVD.velantor-part-zYxWvU-journal")), QByteArray(512, '\xd9'));
    // Files that are not ours stay: another target's part file, the user's
    // own files, whatever their names look like.
    const QStringList others = {QStringLiteral(".friends.ZVD.velantor-part-QwErTy"), QStringLiteral("family.ZVD.txt"),
                                QStringLiteral("notes.txt"), QStringLiteral("family.ZVD.old123"),
                                QStringLiteral(".family.ZVD.notes1"), QStringLiteral(".family.ZVD.QwErTy")};
    for (const QString &o : others)
        put(dir.filePath(o), "keep");

    PersonExchange::WriteFile(templatePath(), target, persons(3));

    QStringList expected = others;
    expected << QStringLiteral("family.ZVD");
    expected.sort();
    EXPECT_EQ(entries(dir.path()), expected);
    {
        DatabasePtr written = Database::open(target, Database::Mode::ReadOnly);
        EXPECT_EQ(written->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(), 3);
    }
    // A second good export over it leaves the same.
    PersonExchange::WriteFile(templatePath(), target, persons(5));
    EXPECT_EQ(entries(dir.path()), expected);
}

// A name the disk cannot take (with the temporary file of the write beside
// it) is refused as too long, not left to fail as if the file were read-only.
TEST(ExportTarget, ANameLongerThanTheDiskTakesIsRefusedAsSuch)
{
    QTemporaryDir dir;
    const QString longName = dir.filePath(QString(300, QLatin1Char('R')) + QStringLiteral("-Muhurtha.PDF"));
    const QString refusal = ExportTarget::Refusal(longName);
    EXPECT_TRUE(refusal.contains(QStringLiteral("too long"))) << refusal.toStdString();
    const QString fitted = dir.filePath(SafeFile::fitFileName(QFileInfo(longName).fileName()));
    EXPECT_TRUE(ExportTarget::Refusal(fitted).isEmpty());
    // And a fitted name can be written, temporary files and all.
    PersonExchange::WriteFile(templatePath(), fitted, persons(1));
    EXPECT_EQ(entries(dir.path()), QStringList{QFileInfo(fitted).fileName()});
}

} // namespace
