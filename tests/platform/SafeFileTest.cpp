// Writes that replace a file: every write and the flush are checked before
// the old file is given up, on a device that fails at the flush and on a
// disk that is full.
#include "platform/PartFile.h"
#include "platform/SafeFile.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <memory>

namespace {

using TestSupport::contents;
using TestSupport::put;

// A short write to /dev/full lands in the buffer and is taken; only the
// flush meets the full device.
TEST(SafeFile, AWriteThatFailsOnlyAtTheFlushIsAFailure)
{
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "no /dev/full here";
    FileError why;
    EXPECT_FALSE(SafeFile::writeAll(full, "GENDAT", &why));
    EXPECT_FALSE(why.reason().isEmpty());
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
        FileError why;
        EXPECT_FALSE(SafeFile::replace(path, bytes, &why)) << name;
        EXPECT_TRUE(why.diskFull()) << name << " " << why.reason().toStdString();
        EXPECT_EQ(contents(path), QByteArray("[Velantor]\nDispName=Asha\n")) << name;
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("filler"), QStringLiteral("GENDAT.INI")}))
            << name;
    }
    disk.release(64 * 1024);
    EXPECT_TRUE(SafeFile::replace(path, "[Velantor]\nDispName=Bala\n"));
    EXPECT_EQ(contents(path), QByteArray("[Velantor]\nDispName=Bala\n"));
}

// A full disk is what the failed call said, never a guess from the room
// left: a failure that gave no reason is told as one, even on a full disk,
// and a text that reads like a full disk is no full disk.
TEST(SafeFile, AFullDiskIsToldOnlyWhereTheCallSaidSo)
{
    TestSupport::SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    disk.fill();
    const QString target = disk.filePath(QStringLiteral("report.pdf"));
    const QString none = SafeFile::writeFailureText(target, FileError());
    EXPECT_FALSE(none.startsWith(QStringLiteral("The disk is full"))) << none.toStdString();
    EXPECT_TRUE(none.contains(target) && none.contains(QStringLiteral("no reason"))) << none.toStdString();
    const QString words =
        SafeFile::writeFailureText(target, FileError::saying(QString::fromLocal8Bit(std::strerror(ENOSPC))));
    EXPECT_FALSE(words.startsWith(QStringLiteral("The disk is full"))) << words.toStdString();
    for (const int err : {ENOSPC, EDQUOT})
        EXPECT_TRUE(SafeFile::writeFailureText(target, FileError::fromErrno(err)).startsWith(QStringLiteral("The disk is full")));
    const QString other = SafeFile::writeFailureText(target, FileError::fromErrno(EIO));
    EXPECT_TRUE(other.contains(target) && other.contains(QString::fromLocal8Bit(std::strerror(EIO)))) << other.toStdString();
}

// A part file whose writes the disk refused cannot be committed, even when
// the writer did not look at each write; it leaves nothing behind, and the
// cause is the disk's.
TEST(SafeFile, CommitChecksTheFlush)
{
    TestSupport::SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString path = disk.filePath(QStringLiteral("report.pdf"));
    put(path, "old report");
    disk.fill();
    PartFile out(path);
    ASSERT_TRUE(out.open());
    out.device().write(QByteArray(64 * 1024, 'p')); // not looked at
    FileError why;
    EXPECT_FALSE(out.commit(&why));
    EXPECT_TRUE(why.diskFull()) << why.reason().toStdString();
    EXPECT_EQ(contents(path), QByteArray("old report"));
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("filler"), QStringLiteral("report.pdf")}));
}

// A name as long as the file system takes is written as any other: its part
// file cuts its own name to fit, and a part left by a cut-off write of it
// is found again.
TEST(SafeFile, ANameAsLongAsTheDiskTakesIsWritten)
{
    QTemporaryDir dir;
    for (const QString &name : {QString(255, QLatin1Char('x')), QString(85, QChar(0x0939))}) {
        const QString target = dir.filePath(name);
        ASSERT_TRUE(SafeFile::replace(target, "one")) << name.size();
        const QString left = PartFile::templateFor(target).replace(QStringLiteral("XXXXXX"), QStringLiteral("AbCdEf"));
        put(left, "o");
        put(left + QStringLiteral("-journal"), "j");
        ASSERT_TRUE(SafeFile::replace(target, "two")) << name.size();
        EXPECT_EQ(contents(target), QByteArray("two"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A new file is readable as any file the user saves; a replaced one keeps
// its permissions, and a link is written through to the file it names.
TEST(SafeFile, AReplacedFileKeepsItsPermissionsAndItsLink)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("new.INI"));
    ASSERT_TRUE(SafeFile::replace(fresh, "a"));
    const QFileDevice::Permissions made = QFile::permissions(fresh);
    EXPECT_TRUE(made.testFlag(QFileDevice::ReadGroup) && made.testFlag(QFileDevice::ReadOther));
    EXPECT_TRUE(made.testFlag(QFileDevice::WriteOwner));
    const QString kept = dir.filePath(QStringLiteral("kept.INI"));
    put(kept, "old");
    ASSERT_TRUE(QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(SafeFile::replace(kept, "new"));
    EXPECT_FALSE(QFile::permissions(kept).testFlag(QFileDevice::ReadOther));
    const QString link = dir.filePath(QStringLiteral("link.INI"));
    ASSERT_TRUE(QFile::link(kept, link));
    ASSERT_TRUE(SafeFile::replace(link, "through"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(kept), QByteArray("through"));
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
    FileError why;
    EXPECT_FALSE(SafeFile::renameOver(dir.filePath(QStringLiteral("none")), to, &why));
    EXPECT_EQ(why.code, ENOENT);
    EXPECT_EQ(contents(to), QByteArray("new"));
}

// Only what an interrupted write to that very target leaves goes: its part
// file and the journal beside it, never a file of another name, whatever
// its shape: a user's "NAME.backup" or ".NAME.notes1" is the user's.
TEST(SafeFile, StaleTemporaryFilesOfTheTargetAreRemovedAndNothingElse)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Asha (2).ZVD"));
    const QStringList ours = {QStringLiteral(".Asha (2).ZVD.velantor-part-AbCdEf"),
                              QStringLiteral(".Asha (2).ZVD.velantor-part-AbCdEf-journal"),
                              QStringLiteral(".Asha (2).ZVD.velantor-part-Zz09yX-journal")};
    const QStringList others = {
        QStringLiteral("Asha (2).ZVD"),           QStringLiteral(".Asha (2).ZVD"),
        QStringLiteral("Asha (2).ZVD.bak"),       QStringLiteral("Asha (2).ZVD.AbCdEf"),
        QStringLiteral(".Asha (2).ZVD.AbCdEf"),   QStringLiteral(".Asha (2).ZVD.AbCdEf-journal"),
        QStringLiteral("Asha (2).ZVD.old123"),    QStringLiteral(".Asha (2).ZVD.notes1"),
        QStringLiteral("Asha (2).ZVD.velantor-part-AbCdEf"), QStringLiteral(".Asha (2).ZVD.velantor-part-AbCdE"),
        QStringLiteral(".Asha (3).ZVD.velantor-part-AbCdEf"), QStringLiteral(".Asha (2).ZVD.velantor-part-AbCdEf-wal"),
        QStringLiteral("x.Asha (2).ZVD.velantor-part-AbCdEf"), QStringLiteral(".Asha (2)xZVD.velantor-part-AbCdEf"),
        QStringLiteral(".Asha (2).ZVD.velantor-part-Ab-dEf")};
    for (const QString &name : ours + others)
        put(dir.filePath(name), "x");
    // A link or a folder of such a name is not a file of ours.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("Asha (2).ZVD")),
                            dir.filePath(QStringLiteral(".Asha (2).ZVD.velantor-part-LiNkEd"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".Asha (2).ZVD.velantor-part-FoLdEr")));

    EXPECT_EQ(SafeFile::removeStaleTemps(target), int(ours.size()));
    QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList expected = others;
    expected << QStringLiteral(".Asha (2).ZVD.velantor-part-LiNkEd") << QStringLiteral(".Asha (2).ZVD.velantor-part-FoLdEr");
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(SafeFile::removeStaleTemps(dir.filePath(QStringLiteral("nothing.pdf"))), 0);
}

// A second write to a file while the first still writes takes nothing of
// the first's: its part and journal stay, and both writes land whole.
TEST(SafeFile, TwoWritesToOneTargetAtOnceLeaveEachOthersParts)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Asha.ZVD"));
    const QString stale = PartFile::templateFor(target).replace(QStringLiteral("XXXXXX"), QStringLiteral("StAlE0"));
    put(stale, "left by a write that was cut off");
    PartFile first(target);
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(first.write("first"));
    const QString journal = first.fileName() + QStringLiteral("-journal");
    put(journal, "j");

    ASSERT_TRUE(SafeFile::replace(target, "second"));
    EXPECT_EQ(contents(target), QByteArray("second"));
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_EQ(contents(first.fileName()), QByteArray("first"));
    EXPECT_EQ(contents(journal), QByteArray("j"));

    FileError why;
    EXPECT_TRUE(first.commit(&why)) << qPrintable(why.reason());
    EXPECT_EQ(contents(target), QByteArray("first"));
}

// Names too long to go whole into their part names still have part files
// of their own: a write to one never takes the other's.
TEST(SafeFile, LongNamesAlikeInTheirFirstBytesHavePartsOfTheirOwn)
{
    QTemporaryDir dir;
    const QString common(225, QLatin1Char('n'));
    const QString one = dir.filePath(common + QStringLiteral("-one.ZVD"));
    const QString two = dir.filePath(common + QStringLiteral("-two.ZVD"));
    EXPECT_NE(PartFile::templateFor(one), PartFile::templateFor(two));
    for (const QString &target : {one, two})
        EXPECT_LE(QFile::encodeName(QFileInfo(PartFile::templateFor(target)).fileName()).size() + 8,
                  SafeFile::MaxNameBytes);

    PartFile first(one);
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(first.write("one"));
    EXPECT_FALSE(PartFile::isPartOf(QFileInfo(first.fileName()).fileName(), two));
    ASSERT_TRUE(SafeFile::replace(two, "two"));
    EXPECT_EQ(contents(first.fileName()), QByteArray("one"));
    EXPECT_TRUE(first.commit());
    EXPECT_EQ(contents(one), QByteArray("one"));
    EXPECT_EQ(contents(two), QByteArray("two"));
}

// A part that no write holds any more is a left-over, whoever made it.
TEST(SafeFile, APartIsALeftOverOnlyOnceItsWriteHasLetGo)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("THEME1"));
    auto running = std::make_unique<PartFile>(target);
    ASSERT_TRUE(running->open());
    const QString name = running->fileName();
    EXPECT_TRUE(PartFile::isHeld(name));
    EXPECT_EQ(SafeFile::removeStaleTemps(target), 0);
    running.reset();
    EXPECT_FALSE(QFileInfo::exists(name));
    put(name, "x");
    EXPECT_FALSE(PartFile::isHeld(name));
    EXPECT_EQ(SafeFile::removeStaleTemps(target), 1);
}

// A replace after one that was cut off leaves only the file, and the
// user's own files beside it.
TEST(SafeFile, ReplaceRemovesWhatAnInterruptedReplaceLeft)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("GENDAT.INI"));
    put(target, "[Velantor]\n");
    put(dir.filePath(QStringLiteral(".GENDAT.INI.velantor-part-kRtZqA")), "[Velan");
    put(target + QStringLiteral(".backup"), "[Velantor]\nSelLang=3\n");
    EXPECT_TRUE(SafeFile::replace(target, "[Velantor]\nSelLang=0\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("GENDAT.INI"), QStringLiteral("GENDAT.INI.backup")}));
    EXPECT_EQ(contents(target), QByteArray("[Velantor]\nSelLang=0\n"));
    EXPECT_EQ(contents(target + QStringLiteral(".backup")), QByteArray("[Velantor]\nSelLang=3\n"));
}

// A proposed name is cut to what the disk takes, with room for the
// temporary files of its write, between whole characters and with its
// extension kept.
TEST(SafeFile, AProposedNameIsCutToWhatTheDiskTakes)
{
    const int limit = SafeFile::MaxNameBytes - SafeFile::TempNameExtra;
    const struct {
        QString name;
        QString ext;
    } cases[] = {
        {QString(300, QLatin1Char('R')) + QStringLiteral("-Muhurtha.PDF"), QStringLiteral(".PDF")},
        {QString(300, QChar(0x0930)) + QStringLiteral("-Muhurtha.PDF"), QStringLiteral(".PDF")},
        {QStringLiteral("\U0001F600").repeated(120) + QStringLiteral(".pdf"), QStringLiteral(".pdf")},
        // A consonant with its vowel sign is one character on the screen: it is never split.
        {QStringLiteral("\u0930\u093E").repeated(60) + QStringLiteral(".ZVD"), QStringLiteral(".ZVD")},
        {QString(400, QLatin1Char('x')), QString()},
    };
    for (const auto &c : cases) {
        const QString fitted = SafeFile::fitFileName(c.name);
        const QByteArray bytes = QFile::encodeName(fitted);
        EXPECT_LE(bytes.size(), limit) << c.name.size();
        EXPECT_GT(bytes.size(), limit - 8) << c.name.size();
        EXPECT_TRUE(fitted.endsWith(c.ext)) << fitted.toStdString();
        EXPECT_TRUE(c.name.startsWith(fitted.left(fitted.size() - c.ext.size())));
        // Whole characters only: it reads back as it is.
        EXPECT_EQ(QString::fromUtf8(bytes), fitted);
        EXPECT_FALSE(fitted.endsWith(QChar(0x0930) + c.ext) && c.name.contains(QChar(0x093E))) << "vowel sign cut off";
        EXPECT_TRUE(SafeFile::nameFits(QStringLiteral("/tmp/") + fitted));
    }
    EXPECT_FALSE(SafeFile::nameFits(QStringLiteral("/tmp/") + QString(300, QLatin1Char('R')) + QStringLiteral(".PDF")));
    // Short names stay; a name is one name, never a path.
    EXPECT_EQ(SafeFile::fitFileName(QStringLiteral("Ravi-Muhurtha.PDF")), QStringLiteral("Ravi-Muhurtha.PDF"));
    EXPECT_EQ(SafeFile::fitFileName(QStringLiteral("../A/B\nC-Muhurtha.PDF")), QStringLiteral(".._A_B_C-Muhurtha.PDF"));
}

} // namespace
