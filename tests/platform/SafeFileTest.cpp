// Writes that replace a file: every write and the flush are checked before
// the old file is given up, on a device that fails at the flush and on a
// disk that is full.
#include "platform/SafeFile.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A short write to /dev/full lands in the buffer and is taken; only the
// flush meets the full device.
TEST(SafeFile, AWriteThatFailsOnlyAtTheFlushIsAFailure)
{
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "no /dev/full here";
    QString why;
    EXPECT_FALSE(SafeFile::writeAll(full, "GENDAT", &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST(SafeFile, ReplaceOnAFullDiskKeepsTheOldFileAndLeavesNothingBehind)
{
    TestSupport::SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString path = disk.filePath(QStringLiteral("GENDAT.INI"));
    put(path, "[Velantor]\nDispName=Asha\n");
    disk.fill();
    const QByteArray longer = QByteArray("[Velantor]\nDispName=") + QByteArray(20000, 'x') + '\n';
    const std::pair<const char *, QByteArray> writes[] = {{"short", "[Velantor]\nDispName=Bala\n"}, {"long", longer}};
    for (const auto &[name, bytes] : writes) {
        QString why;
        EXPECT_FALSE(SafeFile::replace(path, bytes, &why)) << name;
        EXPECT_FALSE(why.isEmpty()) << name;
        EXPECT_EQ(contents(path), QByteArray("[Velantor]\nDispName=Asha\n")) << name;
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("filler"), QStringLiteral("GENDAT.INI")}))
            << name;
    }
    disk.release(64 * 1024);
    EXPECT_TRUE(SafeFile::replace(path, "[Velantor]\nDispName=Bala\n"));
    EXPECT_EQ(contents(path), QByteArray("[Velantor]\nDispName=Bala\n"));
}

// A save file whose writes went to the buffer cannot be committed when the
// flush fails, even though each write was taken.
TEST(SafeFile, CommitChecksTheFlush)
{
    TestSupport::SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString path = disk.filePath(QStringLiteral("report.pdf"));
    put(path, "old report");
    disk.fill();
    QSaveFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    EXPECT_EQ(out.write("%PDF-1.4 new report"), 19); // buffered: taken
    EXPECT_FALSE(SafeFile::commit(out));
    EXPECT_EQ(contents(path), QByteArray("old report"));
}

TEST(SafeFile, RenameOverReplacesTheTargetWhole)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral(".new"));
    const QString to = dir.filePath(QStringLiteral("persons.ZVD"));
    put(from, "new");
    put(to, "old");
    EXPECT_TRUE(SafeFile::renameOver(from, to));
    EXPECT_EQ(contents(to), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(from));
    QString why;
    EXPECT_FALSE(SafeFile::renameOver(dir.filePath(QStringLiteral("none")), to, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(contents(to), QByteArray("new"));
}

} // namespace
