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

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <sys/sysmacros.h>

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

// An export replaces a file, or the file a link names (the link stays); a
// pipe, a device or a link to anything else is refused before anything is
// written, named for what it is, and a write that got past the check
// refuses it all the same.
TEST(ExportTarget, OnlyAFileOrALinkToOneIsReplaced)
{
    QTemporaryDir dir;
    const auto at = [&dir](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    put(at("older.ZVD"), "older");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ZVD")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("pipe")).constData(), 0600), 0);
    // A device of the test's own, the one /dev/full is.
    const bool device = ::mknod(QFile::encodeName(at("full")).constData(), S_IFCHR | 0600, makedev(1, 7)) == 0;
    ASSERT_TRUE(QFile::link(at("older.ZVD"), at("link.ZVD")));
    ASSERT_TRUE(QFile::link(at("pipe"), at("pipe.ZVD")));
    ASSERT_TRUE(QFile::link(at("full"), at("full.ZVD")));
    ASSERT_TRUE(QFile::link(at("gone"), at("gone.ZVD")));
    ASSERT_TRUE(QFile::link(at("folder.ZVD"), at("to-folder.ZVD")));
    struct Case {
        const char *name;
        const char *says;
    };
    const Case refused[] = {
        {"pipe", "a pipe"},
        {"pipe.ZVD", "a link to a pipe"},
        {"full", "a device"},
        {"full.ZVD", "a link to a device"},
        {"gone.ZVD", "does not exist"},
        {"to-folder.ZVD", "a link to a folder"},
    };
    for (const Case &c : refused) {
        if (QByteArray(c.name).startsWith("full") && !device)
            continue;
        const QString path = at(c.name);
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
        const QString refusal = ExportTarget::Refusal(path);
        EXPECT_TRUE(refusal.contains(path) && refusal.contains(QString::fromLatin1(c.says))) << refusal.toStdString();
        EXPECT_THROW(PersonExchange::WriteFile(templatePath(), path, persons(1)), DatabaseError) << c.name;
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
    }
    EXPECT_FALSE(QFileInfo::exists(at("gone")));
    // A folder is told by the write, with the system's cause.
    try {
        PersonExchange::WriteFile(templatePath(), at("folder.ZVD"), persons(1));
        ADD_FAILURE() << "a folder was written over";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.text().contains(at("folder.ZVD")) && e.text().contains(QString::fromLocal8Bit(std::strerror(EISDIR))))
            << e.text().toStdString();
    }
    EXPECT_TRUE(QFileInfo(at("folder.ZVD")).isDir());

    EXPECT_TRUE(ExportTarget::Refusal(at("link.ZVD")).isEmpty());
    PersonExchange::WriteFile(templatePath(), at("link.ZVD"), persons(2));
    EXPECT_TRUE(QFileInfo(at("link.ZVD")).isSymLink());
    DatabasePtr written = Database::open(at("older.ZVD"), Database::Mode::ReadOnly);
    EXPECT_EQ(written->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(), 2);
}

} // namespace
