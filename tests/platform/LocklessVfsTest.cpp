// The file layer under a user folder's databases writes only while the
// folder is this copy's: a copy whose computer slept through another copy's
// takeover writes nothing, syncs nothing and removes no journal, and is told
// the folder was taken over; where no marker can be made, no change is made
// on any mount.
#include "platform/Database.h"
#include "platform/FileLock.h"
#include "platform/FolderLock.h"
#include "platform/Folders.h"
#include "platform/LocklessVfs.h"
#include "support/EngineFaults.h"
#include "support/TestSupport.h"
#include "FolderTakeover.h"
#include "SleepingComputer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

using FolderTakeover::kTheirs;
using FolderTakeover::LayerFile;
using FolderTakeover::takenOver;
using TestSupport::contents;
using TestSupport::put;

// Once the folder is no longer this copy's (its computer slept past the
// stop), each step of the layer on the database and its journal is refused
// and leaves the files as they were: a page written, a sync, a cut, a read,
// the journal written and synced, the journal removed (the commit).
TEST(LocklessVfsTest, NoStepOfAFolderNoLongerThisCopysIsTaken)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    sqlite3_vfs *vfs = sqlite3_vfs_find(LocklessVfs::name());
    ASSERT_NE(vfs, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RECOS.Dat"));
    const QString journalPath = path + QStringLiteral("-journal");
    const QByteArray page(512, 'p');
    const QByteArray other(512, 'o');
    {
        LayerFile db(vfs, path, SQLITE_OPEN_MAIN_DB);
        ASSERT_TRUE(db.open());
        ASSERT_EQ(db.calls().xLock(db.file(), SQLITE_LOCK_SHARED), SQLITE_OK);
        ASSERT_EQ(db.calls().xLock(db.file(), SQLITE_LOCK_RESERVED), SQLITE_OK);
        ASSERT_EQ(db.calls().xLock(db.file(), SQLITE_LOCK_EXCLUSIVE), SQLITE_OK);
        LayerFile journal(vfs, journalPath, SQLITE_OPEN_MAIN_JOURNAL);
        ASSERT_TRUE(journal.open());
        // While the folder is this copy's, every step is taken.
        ASSERT_EQ(db.calls().xWrite(db.file(), page.constData(), page.size(), 0), SQLITE_OK);
        ASSERT_EQ(journal.calls().xWrite(journal.file(), page.constData(), page.size(), 0), SQLITE_OK);
        const QByteArray dbBefore = contents(path), journalBefore = contents(journalPath);

        const SleepingComputer::Slept slept(4000);
        char buffer[512];
        const struct {
            const char *step;
            std::function<int()> take;
            int refused;
        } steps[] = {
            {"a page written", [&] { return db.calls().xWrite(db.file(), other.constData(), other.size(), 0); },
             SQLITE_IOERR_WRITE},
            {"the database synced", [&] { return db.calls().xSync(db.file(), SQLITE_SYNC_NORMAL); },
             SQLITE_IOERR_FSYNC},
            {"the database cut", [&] { return db.calls().xTruncate(db.file(), 0); }, SQLITE_IOERR_TRUNCATE},
            {"a page read", [&] { return db.calls().xRead(db.file(), buffer, sizeof buffer, 0); }, SQLITE_IOERR_READ},
            {"the journal written",
             [&] { return journal.calls().xWrite(journal.file(), other.constData(), other.size(), 0); },
             SQLITE_IOERR_WRITE},
            {"the journal synced", [&] { return journal.calls().xSync(journal.file(), SQLITE_SYNC_NORMAL); },
             SQLITE_IOERR_FSYNC},
            {"the journal removed",
             [&] { return vfs->xDelete(vfs, QFile::encodeName(journalPath).constData(), 0); }, SQLITE_IOERR_DELETE},
        };
        for (const auto &s : steps) {
            SCOPED_TRACE(s.step);
            EXPECT_EQ(s.take(), s.refused);
            const LocklessVfs::Refusal refused = LocklessVfs::takeRefusal();
            EXPECT_TRUE(refused.change.contains(QStringLiteral("was not saved"))) << qPrintable(refused.change);
            EXPECT_TRUE(refused.change.contains(QStringLiteral("could not renew its hold on the folder")))
                << qPrintable(refused.change);
            EXPECT_EQ(contents(path), dbBefore);
            EXPECT_EQ(contents(journalPath), journalBefore);
        }
        db.calls().xUnlock(db.file(), SQLITE_LOCK_NONE);
    }
    // Its own marker went with its turn.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(FolderLock::markerFileName())));
}

namespace {

// A records file of one table, on a mount without locks.
struct LocklessRecords {
    TestSupport::ScopedLockCall lock{TestSupport::noLock};
    TestSupport::LocklessEngine engine{ENOLCK};
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("RECOS.Dat"));

    LocklessRecords()
    {
        DatabasePtr db = Database::create(path);
        db->exec(QStringLiteral("CREATE TABLE Person (Name TEXT)"));
    }
    QString marker() const { return dir.filePath(FolderLock::markerFileName()); }
};

} // namespace

// A copy whose computer slept in the middle of a save, through another
// copy's takeover of the folder: it writes nothing of its change, is told
// its change was not saved because the folder was taken over, and leaves
// the other copy's marker as it is.
TEST(LocklessVfsTest, ACopyWhoseComputerSleptThroughATakeoverWritesNothing)
{
    LocklessRecords records;
    const QByteArray before = contents(records.path);
    QString told;
    {
        DatabasePtr db = Database::open(records.path);
        Transaction transaction(*db);
        for (int i = 0; i < 3; ++i)
            db->exec(QStringLiteral("INSERT INTO Person VALUES (?)"), {QStringLiteral("P-%1").arg(i)});
        const SleepingComputer::Slept slept(8000);
        takenOver(records.dir.path());
        try {
            transaction.commit();
        } catch (const DatabaseError &e) {
            told = QString::fromUtf8(e.what());
        }
    }
    EXPECT_TRUE(told.contains(QStringLiteral("was not saved"))) << qPrintable(told);
    EXPECT_TRUE(told.contains(QStringLiteral("another copy took the folder over"))) << qPrintable(told);
    EXPECT_EQ(contents(records.path), before);
    EXPECT_EQ(contents(records.marker()), kTheirs);
}

namespace {

// The journal's removal held up: the computer slept inside it, and another
// copy took the folder over, rolled the change back and removed the journal.
sqlite3_syscall_ptr systemUnlink = nullptr;
QString heldUpFolder;
QByteArray rolledBack;
QString heldUpDatabase;

int unlinkHeldUp(const char *path)
{
    if (QByteArray(path).endsWith("-journal") && !heldUpFolder.isEmpty()) {
        SleepingComputer::sleepFor(8000);
        takenOver(heldUpFolder);
        put(heldUpDatabase, rolledBack);
        reinterpret_cast<int (*)(const char *)>(systemUnlink)(path);
        heldUpFolder.clear();
    }
    return reinterpret_cast<int (*)(const char *)>(systemUnlink)(path);
}

} // namespace

// A copy held up at the journal's removal while another took the folder
// over is told the folder was taken over, not that the disk failed.
TEST(LocklessVfsTest, ACopyHeldUpAtTheJournalsRemovalIsToldOfTheTakeover)
{
    LocklessRecords records;
    rolledBack = contents(records.path);
    sqlite3_vfs *engine = sqlite3_vfs_find("unix-none");
    ASSERT_NE(engine, nullptr);
    systemUnlink = engine->xGetSystemCall(engine, "unlink");
    ASSERT_EQ(engine->xSetSystemCall(engine, "unlink", reinterpret_cast<sqlite3_syscall_ptr>(unlinkHeldUp)), SQLITE_OK);
    QString told;
    {
        DatabasePtr db = Database::open(records.path);
        Transaction transaction(*db);
        db->exec(QStringLiteral("INSERT INTO Person VALUES ('P')"));
        heldUpFolder = records.dir.path();
        heldUpDatabase = records.path;
        try {
            transaction.commit();
        } catch (const DatabaseError &e) {
            told = QString::fromUtf8(e.what());
        }
    }
    engine->xSetSystemCall(engine, "unlink", systemUnlink);
    SleepingComputer::wake();
    EXPECT_TRUE(heldUpFolder.isEmpty());
    EXPECT_TRUE(told.contains(QStringLiteral("another copy took the folder over"))) << qPrintable(told);
    EXPECT_FALSE(told.contains(QStringLiteral("could not be read or written"))) << qPrintable(told);
    EXPECT_EQ(contents(records.path), rolledBack);
    EXPECT_EQ(contents(records.marker()), kTheirs);
}

namespace {

int grantedLock(int, int) { return 0; }

std::atomic<int> markerErrno{EACCES};
int noMarker(const char *, int, mode_t)
{
    errno = markerErrno;
    return -1;
}

} // namespace

// A user folder on a mount that grants every lock to every computer (NFS
// with nolock, SMB with nobrl), where no marker can be made (a quota, no
// permission on the marker alone): the records are read as ever, but no
// change is made, told by its cause; a granted lock proves nothing about
// another computer.
TEST(LocklessVfsTest, NoChangeIsMadeWhereNoMarkerCanBeMadeWhateverLockIsGranted)
{
    for (const int err : {EACCES, EDQUOT, ENOSPC, EPERM}) {
        SCOPED_TRACE(std::strerror(err));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("RECOS.Dat"));
        {
            DatabasePtr db = Database::create(path);
            db->exec(QStringLiteral("CREATE TABLE Person (Name TEXT)"));
            db->exec(QStringLiteral("INSERT INTO Person VALUES ('Ravi')"));
        }
        const QByteArray before = contents(path);
        const QString userBefore = Folders::userDir();
        Folders::setUserDir(dir.path());
        {
            TestSupport::ScopedLockCall lock(grantedLock);
            const TestSupport::GrantingEngine engine;
            markerErrno = err;
            FolderLock::setMarkerOpenCall(noMarker);
            QString told;
            int count = -1;
            {
                DatabasePtr db = Database::open(path);
                count = db->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt();
                try {
                    db->exec(QStringLiteral("INSERT INTO Person VALUES ('Sita')"));
                } catch (const DatabaseError &e) {
                    told = QString::fromUtf8(e.what());
                }
            }
            FolderLock::setMarkerOpenCall(nullptr);
            EXPECT_EQ(count, 1);
            EXPECT_TRUE(told.contains(QString::fromLocal8Bit(std::strerror(err)))) << qPrintable(told);
            EXPECT_TRUE(told.contains(QStringLiteral("cannot be changed now"))) << qPrintable(told);
        }
        Folders::setUserDir(userBefore);
        EXPECT_EQ(contents(path), before);
    }
}
