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
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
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

// A write that takes nothing and gives no number has no cause to tell: it
// fails, the old file stays, and it is never called a full disk.
TEST(SafeFile, AWriteThatTakesNothingIsNoFullDisk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("GENDAT.INI"));
    put(path, "old");
    PartFile::setStepFault([](const QString &, PartFile::Step step) {
        return step == PartFile::Step::Write ? PartFile::NoBytes : 0;
    });
    FileError why;
    const bool replaced = SafeFile::replace(path, "new", &why);
    PartFile::setStepFault(nullptr);
    EXPECT_FALSE(replaced);
    EXPECT_FALSE(why.diskFull());
    EXPECT_EQ(why.code, 0);
    const QString text = SafeFile::writeFailureText(path, why);
    EXPECT_FALSE(text.contains(QStringLiteral("disk is full"))) << text.toStdString();
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
    EXPECT_EQ(contents(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("GENDAT.INI")});
}

// Only a file is replaced, or the file a link names (the link stays). A
// folder, a pipe, a device, or a link to one of them or to nothing is
// refused, named for what it is, and left as it was.
TEST(SafeFile, OnlyAFileOrALinkToOneIsReplaced)
{
    QTemporaryDir dir;
    const auto at = [&dir](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    put(at("file"), "old");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("pipe")).constData(), 0600), 0);
    // A device of the test's own (the one /dev/full is), never a real one.
    const bool device = ::mknod(QFile::encodeName(at("device")).constData(), S_IFCHR | 0600, makedev(1, 7)) == 0;
    ASSERT_TRUE(QFile::link(at("file"), at("to-file")));
    ASSERT_TRUE(QFile::link(at("to-file"), at("to-link")));
    ASSERT_TRUE(QFile::link(at("pipe"), at("to-pipe")));
    ASSERT_TRUE(QFile::link(at("device"), at("to-device")));
    ASSERT_TRUE(QFile::link(at("folder"), at("to-folder")));
    ASSERT_TRUE(QFile::link(at("nothing"), at("to-nothing")));
    struct Case {
        const char *name;
        const char *says; // empty: replaced
    };
    const Case cases[] = {
        {"new", ""},
        {"file", ""},
        {"to-file", ""},
        {"to-link", ""},
        {"folder", "Is a directory"},
        {"pipe", "it is a pipe, not a file"},
        {"device", "it is a device, not a file"},
        {"to-pipe", "it is a link to a pipe, not to a file"},
        {"to-device", "it is a link to a device, not to a file"},
        {"to-folder", "it is a link to a folder, not to a file"},
        {"to-nothing", "does not exist"},
    };
    for (const Case &c : cases) {
        if (QByteArray(c.name).contains("device") && !device)
            continue;
        const QString path = at(c.name);
        struct stat before {};
        ::lstat(QFile::encodeName(path).constData(), &before);
        FileError why;
        const bool replaced = SafeFile::replace(path, "new", &why);
        if (!*c.says) {
            EXPECT_TRUE(replaced) << c.name << " " << why.reason().toStdString();
            EXPECT_EQ(contents(path), QByteArray("new")) << c.name;
            EXPECT_EQ(QFileInfo(path).isSymLink(), QByteArray(c.name).startsWith("to-")) << c.name;
            continue;
        }
        EXPECT_FALSE(replaced) << c.name;
        const QString text = SafeFile::writeFailureText(path, why);
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.says))) << c.name << " " << text.toStdString();
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
        EXPECT_FALSE(SafeFile::notReplaceableReason(path).isEmpty()) << c.name;
    }
    EXPECT_FALSE(QFileInfo::exists(at("nothing")));
}

// A folder that cannot be made is told with the system's cause.
TEST(SafeFile, AFolderThatCannotBeMadeGivesItsCause)
{
    QTemporaryDir dir;
    put(dir.filePath(QStringLiteral("DATA")), "a file in the way");
    FileError why;
    EXPECT_FALSE(SafeFile::makeFolder(dir.filePath(QStringLiteral("DATA/INIFILES")), &why));
    EXPECT_EQ(why.code, ENOTDIR);
    EXPECT_TRUE(SafeFile::makeFolder(dir.filePath(QStringLiteral("a/b/c"))));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("a/b/c"))).isDir());
    EXPECT_TRUE(SafeFile::makeFolder(dir.filePath(QStringLiteral("a/b/c"))));

    TestSupport::SmallDisk disk(64 * 1024, 1);
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString folder = disk.filePath(QStringLiteral("DATA/INIFILES"));
    EXPECT_FALSE(SafeFile::makeFolder(folder, &why));
    EXPECT_EQ(why.code, ENOSPC);
    const QString text = SafeFile::folderFailureText(folder, why);
    EXPECT_TRUE(text.contains(disk.filePath(QStringLiteral("DATA")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << text.toStdString();
}

// A copy onto a disk with any amount of room left is there whole or not at
// all, and nothing of it is left beside it.
TEST(SafeFile, ACopyOntoADiskThatFillsIsWholeOrAbsent)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("RECOS.Dat"));
    QByteArray data;
    for (int i = 0; data.size() < 150 * 1024; ++i)
        data += QByteArray::number(i) + ' ';
    put(from, data);
    bool copied = false;
    bool refused = false;
    for (const qint64 room : {0, 4096, 64 * 1024, 149 * 1024, 512 * 1024}) {
        TestSupport::SmallDisk disk(1024 * 1024);
        SKIP_WITHOUT_SMALL_DISK(disk);
        const QString to = disk.filePath(QStringLiteral("RECOS.Dat"));
        disk.fill();
        disk.release(room);
        FileError why;
        bool readFailed = true;
        if (SafeFile::copy(from, to, &why, &readFailed)) {
            copied = true;
            EXPECT_EQ(contents(to), data) << room;
        } else {
            refused = true;
            EXPECT_FALSE(readFailed) << room;
            EXPECT_TRUE(why.diskFull()) << room << " " << why.reason().toStdString();
            EXPECT_FALSE(QFile::exists(to)) << room;
        }
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  copied && QFile::exists(to) ? (QStringList{QStringLiteral("filler"), QStringLiteral("RECOS.Dat")})
                                              : QStringList{QStringLiteral("filler")})
            << room;
    }
    EXPECT_TRUE(copied);
    EXPECT_TRUE(refused);
    FileError why;
    bool readFailed = false;
    EXPECT_FALSE(SafeFile::copy(dir.filePath(QStringLiteral("none")), dir.filePath(QStringLiteral("x")), &why, &readFailed));
    EXPECT_TRUE(readFailed);
    EXPECT_EQ(why.code, ENOENT);
}

} // namespace

// A fault at each step of a replace (making the part, a write, putting it
// on the disk, closing it, putting it in place) fails the replace, leaves
// the old file and nothing beside it, and carries the system's number of
// that call: a full disk only for ENOSPC, read-only only for EROFS, and a
// call that gave no number is told as having no reason.
TEST(SafeFile, AFaultAtEachStepIsToldByItsOwnCause)
{
    using Step = PartFile::Step;
    for (const Step step : {Step::Make, Step::Write, Step::Sync, Step::Close, Step::Rename}) {
        for (const int fault : {EIO, ENOSPC, EROFS, PartFile::NoBytes}) {
            SCOPED_TRACE(std::to_string(int(step)) + "/" + std::to_string(fault));
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("GENDAT.INI"));
            put(path, "old");
            PartFile::setStepFault([&](const QString &, Step at) { return at == step ? fault : 0; });
            FileError why;
            const bool replaced = SafeFile::replace(path, "new", &why);
            PartFile::setStepFault(nullptr);
            EXPECT_FALSE(replaced);
            EXPECT_EQ(contents(path), QByteArray("old"));
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("GENDAT.INI")});
            const QString text = SafeFile::writeFailureText(path, why);
            EXPECT_TRUE(text.contains(path)) << text.toStdString();
            EXPECT_EQ(why.diskFull(), fault == ENOSPC);
            EXPECT_EQ(why.readOnly(), fault == EROFS);
            EXPECT_EQ(text.startsWith(QStringLiteral("The disk is full")), fault == ENOSPC) << text.toStdString();
            if (fault > 0) {
                EXPECT_EQ(why.code, fault);
                EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(fault)))) << text.toStdString();
            } else {
                EXPECT_EQ(why.code, 0);
                EXPECT_TRUE(text.contains(QStringLiteral("gave no reason"))) << text.toStdString();
            }
        }
    }
}

// A read that the disk refuses is told by its number, whether the file is
// read whole or copied; a copy made of it is not left behind.
TEST(SafeFile, AReadTheDiskRefusesIsToldByItsNumber)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("RECOS.Dat"));
    const QString to = dir.filePath(QStringLiteral("copy.Dat"));
    put(from, QByteArray(200 * 1024, 'r'));
    qint64 seen = 0;
    FileError why;
    EXPECT_TRUE(SafeFile::readBlocks(from, [&](const char *, qint64 n) { seen += n; }, &why));
    EXPECT_EQ(seen, 200 * 1024);
    for (const int err : {EIO, EACCES}) {
        SCOPED_TRACE(err);
        SafeFile::setReadFault([&](const QString &path) { return path == from ? err : 0; });
        why = FileError();
        EXPECT_FALSE(SafeFile::readBlocks(from, [](const char *, qint64) {}, &why));
        EXPECT_EQ(why.code, err);
        why = FileError();
        bool readFailed = false;
        EXPECT_FALSE(SafeFile::copy(from, to, &why, &readFailed));
        SafeFile::setReadFault(nullptr);
        EXPECT_EQ(why.code, err);
        EXPECT_TRUE(readFailed);
        EXPECT_FALSE(QFileInfo::exists(to));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("RECOS.Dat")});
    }
    // Not a file: told as what it is, never read.
    why = FileError();
    EXPECT_FALSE(SafeFile::readBlocks(dir.path(), [](const char *, qint64) {}, &why));
    EXPECT_TRUE(why.reason().contains(QStringLiteral("a folder"))) << why.reason().toStdString();
}
