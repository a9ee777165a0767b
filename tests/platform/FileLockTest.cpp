// Saves on every file system a user folder can be on: a local disk, a
// network disk that locks only through a descriptor open for writing (as
// NFS does), and one that gives no lock at all. A save always goes on, and
// no write ever removes a part file another write may still be filling.
#include "platform/FileLock.h"
#include "platform/FolderLock.h"
#include "platform/PartFile.h"
#include "platform/SafeFile.h"
#include "platform/gui/PdfCanvas.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using TestSupport::contents;
using TestSupport::put;

struct FileSystem {
    const char *name;
    FileLock::LockCall lock; // null: this machine's own
    bool locks;              // a lock can be had at all
};

const FileSystem kFileSystems[] = {
    {"local", nullptr, true},
    {"network", TestSupport::networkLock, true},
    {"no locks", TestSupport::noLock, false},
};

} // namespace

// Every save goes on; a part another write is filling stays; a part left by
// a write that was cut off goes wherever a lock can tell it is left over,
// and stays where none can.
TEST(LockedFileSystems, ASaveGoesOnAndNeverTakesAnotherWritesPart)
{
    for (const FileSystem &fs : kFileSystems) {
        SCOPED_TRACE(fs.name);
        TestSupport::ScopedLockCall lock(fs.lock);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("GENDAT.INI"));
        FileError why;
        ASSERT_TRUE(SafeFile::replace(target, "[Velantor]\nSelLang=1\n", &why)) << qPrintable(why.reason());
        EXPECT_EQ(contents(target), QByteArray("[Velantor]\nSelLang=1\n"));

        PartFile running(target);
        ASSERT_TRUE(running.open(&why)) << qPrintable(why.reason());
        ASSERT_TRUE(running.write("[Velantor]\nSelLang=3\n"));
        const QString journal = running.fileName() + QStringLiteral("-journal");
        put(journal, "j");
        const QString stale = PartFile::templateFor(target).replace(QStringLiteral("XXXXXX"), QStringLiteral("StAlE0"));
        put(stale, "left by a write that was cut off");
        put(stale + QStringLiteral("-journal"), "j");

        ASSERT_TRUE(SafeFile::replace(target, "[Velantor]\nSelLang=2\n", &why)) << qPrintable(why.reason());
        EXPECT_EQ(contents(target), QByteArray("[Velantor]\nSelLang=2\n"));
        EXPECT_EQ(contents(running.fileName()), QByteArray("[Velantor]\nSelLang=3\n"));
        EXPECT_EQ(contents(journal), QByteArray("j"));
        EXPECT_TRUE(PartFile::isHeld(running.fileName()));
        EXPECT_EQ(QFileInfo::exists(stale), !fs.locks);
        EXPECT_EQ(QFileInfo::exists(stale + QStringLiteral("-journal")), !fs.locks);

        ASSERT_TRUE(running.commit(&why)) << qPrintable(why.reason());
        EXPECT_EQ(contents(target), QByteArray("[Velantor]\nSelLang=3\n"));
    }
}

// A PDF goes through a part file too.
TEST(LockedFileSystems, APdfIsWritten)
{
    for (const FileSystem &fs : kFileSystems) {
        SCOPED_TRACE(fs.name);
        TestSupport::ScopedLockCall lock(fs.lock);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Ravi-Muhurtha.PDF"));
        PdfCanvas canvas(file, QStringLiteral("Test page"));
        ASSERT_TRUE(canvas.isOpen()) << qPrintable(canvas.error().reason());
        canvas.drawText(QRectF(200, 300, 800, 100), Qt::AlignLeft, QStringLiteral("Muhurtha"));
        EXPECT_TRUE(canvas.finish()) << qPrintable(canvas.error().reason());
        EXPECT_TRUE(SafeFile::isCompletePdf(file));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Ravi-Muhurtha.PDF")});
    }
}

// Holders of one folder's lock take turns, on every file system; none
// waits for ever, and a lock file left behind holds nothing.
TEST(FolderLockTest, HoldersTakeTurnsOnEveryFileSystem)
{
    for (const FileSystem &fs : kFileSystems) {
        SCOPED_TRACE(fs.name);
        TestSupport::ScopedLockCall lock(fs.lock);
        QTemporaryDir dir;
        put(dir.filePath(FolderLock::lockFileName()), "left by a copy that ended");
        std::atomic<int> inside{0};
        std::atomic<int> overlaps{0};
        std::atomic<int> refused{0};
        std::vector<std::thread> copies;
        for (int copy = 0; copy < 3; ++copy)
            copies.emplace_back([&] {
                for (int i = 0; i < 40; ++i) {
                    FolderLock held(dir.path());
                    if (!held.held()) {
                        ++refused;
                        continue;
                    }
                    if (++inside != 1)
                        ++overlaps;
                    std::this_thread::yield();
                    --inside;
                }
            });
        for (std::thread &t : copies)
            t.join();
        EXPECT_EQ(overlaps.load(), 0);
        EXPECT_EQ(refused.load(), 0);
        // Nothing of the lock stays in the user's folder but, where the file
        // system has no locks, the lock file that could not be locked.
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left, fs.locks ? QStringList() : QStringList{FolderLock::lockFileName()});
    }
}

// A change's own steps never wait for the lock their change holds.
TEST(FolderLockTest, AStepOfAChangeTakesNoSecondLock)
{
    QTemporaryDir dir;
    FolderLock outer(dir.path());
    ASSERT_TRUE(outer.held());
    FolderLock inner(dir.path(), 0);
    EXPECT_TRUE(inner.held());
}

// Where the file system gives no lock, a marker names the copy that holds
// the folder: one whose process has ended is taken over, a running one is
// waited for, and not for ever.
TEST(FolderLockTest, WithoutLocksAMarkerOfAnEndedCopyIsTakenOverAndALiveOneWaitedFor)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    QTemporaryDir dir;
    const QString marker = dir.filePath(FolderLock::lockFileName() + QStringLiteral(".held"));

    QProcess ended;
    ended.start(QStringLiteral("sleep"), {QStringLiteral("0.2")});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 deadPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted());
    const QByteArray machine = QSysInfo::machineUniqueId();

    // The pid of the ended copy is not reused in this moment.
    if (deadPid > 0) {
        put(marker, QByteArray::number(deadPid) + ' ' + machine + '\n');
        {
            FolderLock taken(dir.path(), 2000);
            EXPECT_TRUE(taken.held());
        }
        EXPECT_FALSE(QFileInfo::exists(marker));
    }

    put(marker, QByteArray::number(running.processId()) + ' ' + machine + '\n');
    {
        FolderLock waiting(dir.path(), 200);
        EXPECT_FALSE(waiting.held());
        EXPECT_TRUE(waiting.error().contains(QDir::toNativeSeparators(dir.path()))) << qPrintable(waiting.error());
        EXPECT_TRUE(waiting.error().contains(QDir::toNativeSeparators(marker))) << qPrintable(waiting.error());
    }
    EXPECT_TRUE(QFileInfo::exists(marker)); // the running copy's, untouched
    running.kill();
    running.waitForFinished();
}
