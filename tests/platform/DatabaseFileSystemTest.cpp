// Databases on the file systems a home can be on: one that gives no locks,
// one that fills, one whose sync fails; and a legal file the engine's own
// check calls damaged.
#include "platform/Database.h"
#include "platform/FolderLock.h"
#include "platform/WaitChannel.h"
#include "platform/Folders.h"
#include "platform/LocklessVfs.h"
#include "support/EngineFaults.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

struct LockAnswer {
    const char *name;
    int err;
};
const LockAnswer kNoLocks[] = {{"ENOLCK", ENOLCK}, {"EOPNOTSUPP", EOPNOTSUPP}};

// A database made, opened, changed in a transaction, read back and opened
// read-only; raises what fails.
void useDatabase(const QString &path)
{
    {
        DatabasePtr db = Database::create(path);
        db->exec(QStringLiteral("CREATE TABLE Person (Name TEXT, Year INTEGER)"));
        Transaction t(*db);
        db->exec(QStringLiteral("INSERT INTO Person VALUES (?, ?)"), {QStringLiteral("Asha"), 1980});
        db->exec(QStringLiteral("INSERT INTO Person VALUES (?, ?)"), {QStringLiteral("Bala"), 1981});
        t.commit();
    }
    {
        DatabasePtr db = Database::open(path);
        RecordSet rs = RecordSet::table(db, QStringLiteral("Person"));
        rs.edit();
        rs.setField(QStringLiteral("Year"), 1979);
        rs.update();
        rs.moveNext();
        rs.deleteRow();
        db->requireIntact();
    }
    DatabasePtr db = Database::open(path, Database::Mode::ReadOnly);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(Name || Year) FROM Person")).toString(), "Asha1979");
}

} // namespace

// Every lock the engine asks for is refused as such a file system refuses
// it: the database is made, changed and read all the same.
TEST(LocklessFileSystem, ADatabaseWorksWithoutTheEnginesLocks)
{
    for (const LockAnswer &answer : kNoLocks) {
        SCOPED_TRACE(answer.name);
        QTemporaryDir dir;
        TestSupport::LocklessEngine lockless(answer.err);
        try {
            useDatabase(dir.filePath(QStringLiteral("r.db")));
        } catch (const DatabaseError &e) {
            ADD_FAILURE() << e.text().toStdString();
        }
    }
}

namespace {

// A database of persons in a folder of its own, for the tests of a file
// system without locks.
struct LocklessFolder {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("r.db"));

    void make(int rows)
    {
        DatabasePtr db = Database::create(path);
        db->exec(QStringLiteral("CREATE TABLE Person (Name TEXT, Year INTEGER)"));
        Transaction t(*db);
        for (int i = 0; i < rows; ++i)
            db->exec(QStringLiteral("INSERT INTO Person VALUES (?, ?)"), {QStringLiteral("P%1").arg(i), 1900 + i});
        t.commit();
    }
};

// Whether another thread of this program gets the folder now.
bool anotherThreadTakes(const QString &folder)
{
    return std::async(std::launch::async, [&] { return FolderLock(folder, 50).held(); }).get();
}

} // namespace

// Where the file system gives no locks, every transaction on the file,
// reads included, holds the lock of its folder from its first read to its
// end, and no longer.
TEST(LocklessFileSystem, EveryTransactionHoldsTheFoldersLock)
{
    for (const LockAnswer &answer : kNoLocks) {
        SCOPED_TRACE(answer.name);
        TestSupport::ScopedLockCall folderLocks(TestSupport::noLock);
        TestSupport::LocklessEngine lockless(answer.err);
        LocklessFolder folder;
        folder.make(20);
        DatabasePtr db = Database::open(folder.path);
        EXPECT_TRUE(anotherThreadTakes(folder.dir.path()));
        {
            // A read under way: its first row read, more to come.
            RowReader reading(*db, QStringLiteral("SELECT Name FROM Person"));
            ASSERT_TRUE(reading.next());
            EXPECT_FALSE(anotherThreadTakes(folder.dir.path()));
            EXPECT_TRUE(QFileInfo::exists(folder.dir.filePath(FolderLock::markerFileName())));
        }
        EXPECT_TRUE(anotherThreadTakes(folder.dir.path()));
        {
            Transaction t(*db);
            db->exec(QStringLiteral("INSERT INTO Person VALUES ('Asha', 1980)"));
            EXPECT_FALSE(anotherThreadTakes(folder.dir.path()));
            t.commit();
        }
        EXPECT_TRUE(anotherThreadTakes(folder.dir.path()));
        // A transaction begun inside a change of the folder and ended after
        // it, and a change begun inside a transaction and ended after it:
        // the folder is held until the last of them ends.
        for (const bool changeFirst : {true, false}) {
            SCOPED_TRACE(changeFirst ? "change first" : "transaction first");
            std::unique_ptr<FolderLock> change;
            if (changeFirst)
                change = std::make_unique<FolderLock>(folder.dir.path());
            auto t = std::make_unique<Transaction>(*db);
            db->exec(QStringLiteral("INSERT INTO Person VALUES ('Bala', 1981)"));
            if (!changeFirst)
                change = std::make_unique<FolderLock>(folder.dir.path(), 0);
            ASSERT_TRUE(change->held());
            const auto commit = [&t] {
                t->commit();
                t.reset();
            };
            // The one begun first ends first.
            if (changeFirst)
                change.reset();
            else
                commit();
            EXPECT_FALSE(anotherThreadTakes(folder.dir.path()));
            if (changeFirst)
                commit();
            else
                change.reset();
            EXPECT_TRUE(anotherThreadTakes(folder.dir.path()));
        }
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Person WHERE Name = 'Bala'")).toInt(), 2);
        EXPECT_FALSE(QFileInfo::exists(folder.dir.filePath(FolderLock::markerFileName())));
    }
}

// Connections of one program on one file keep the engine's rules among
// themselves: a reader beside a writer reads what was stored and leaves
// the writer's live journal alone; a second writer is refused at once,
// told as another holding the database; the first writer's change is
// stored whole.
TEST(LocklessFileSystem, AReaderLeavesAWritersLiveJournalAlone)
{
    for (const LockAnswer &answer : kNoLocks) {
        SCOPED_TRACE(answer.name);
        TestSupport::ScopedLockCall folderLocks(TestSupport::noLock);
        TestSupport::LocklessEngine lockless(answer.err);
        LocklessFolder folder;
        folder.make(20);
        DatabasePtr writer = Database::open(folder.path);
        DatabasePtr reader = Database::open(folder.path);
        DatabasePtr second = Database::open(folder.path);
        try {
            Transaction t(*writer);
            writer->exec(QStringLiteral("UPDATE Person SET Year = Year + 100"));
            writer->exec(QStringLiteral("INSERT INTO Person VALUES ('Asha', 1980)"));
            const QString journal = folder.path + QStringLiteral("-journal");
            ASSERT_TRUE(QFileInfo::exists(journal));
            EXPECT_EQ(reader->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(), 20);
            EXPECT_EQ(reader->scalar(QStringLiteral("SELECT sum(Year) FROM Person")).toInt(), 20 * 1900 + 190);
            EXPECT_TRUE(QFileInfo::exists(journal));
            try {
                second->exec(QStringLiteral("INSERT INTO Person VALUES ('Bala', 1981)"));
                ADD_FAILURE() << "two writers at once";
            } catch (const DatabaseError &e) {
                EXPECT_EQ(e.cause(), DatabaseError::Cause::Busy) << e.text().toStdString();
            }
            t.commit();
        } catch (const DatabaseError &e) {
            ADD_FAILURE() << e.text().toStdString();
        }
        EXPECT_EQ(reader->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(), 21);
        EXPECT_EQ(reader->scalar(QStringLiteral("SELECT sum(Year) FROM Person WHERE Name <> 'Asha'")).toInt(),
                  20 * 2000 + 190);
        EXPECT_EQ(reader->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    }
}

// A transaction whose turn is refused (another copy holds the folder past
// the wait) is told by who holds the folder, in the folder lock's words,
// not as a bare busy database; its change is not made. So on a file system
// whose locks work, where the user folder's turn is taken over the
// engine's own locks. The engine does not wait for the turn again: the
// folder was waited for once.
TEST(LocklessFileSystem, ARefusedTurnIsToldByWhoHoldsTheFolder)
{
    for (const bool locks : {false, true}) {
        SCOPED_TRACE(locks ? "locks" : "no locks");
        TestSupport::ScopedLockCall folderLocks(locks ? nullptr : TestSupport::noLock);
        std::unique_ptr<TestSupport::LocklessEngine> lockless;
        if (!locks)
            lockless = std::make_unique<TestSupport::LocklessEngine>(ENOLCK);
        LocklessFolder folder;
        const QString userBefore = Folders::userDir();
        Folders::setUserDir(folder.dir.path());
        folder.make(3);
        DatabasePtr db = Database::open(folder.path);
        QProcess running;
        running.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        ASSERT_TRUE(running.waitForStarted());
        const QByteArray stat = TestSupport::contents(QStringLiteral("/proc/%1/stat").arg(running.processId()));
        const QByteArray start = stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(19);
        char link[128] = {};
        const ssize_t n = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
        ASSERT_GT(n, 0);
        TestSupport::put(folder.dir.filePath(FolderLock::markerFileName()),
                         QByteArray::number(running.processId()) + ' ' + QSysInfo::machineUniqueId().trimmed() + ' '
                             + TestSupport::contents(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed() + ' '
                             + QByteArray(link, int(n)) + ' ' + start + ' ' + QSysInfo::machineHostName().toUtf8()
                             + " 0000000000000001\n");
        LocklessVfs::setWaitMs(300);
        int waits = 0;
        FolderLock::setWaitHook([&waits](const QString &waitingFor) { waits += waitingFor.isEmpty() ? 1 : 0; });
        try {
            db->exec(QStringLiteral("INSERT INTO Person VALUES ('Asha', 1980)"));
            ADD_FAILURE() << "written while another copy holds the folder";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.cause(), DatabaseError::Cause::Busy);
            EXPECT_TRUE(e.turnRefused());
            EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(folder.dir.path()))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QStringLiteral("process %1").arg(running.processId())))
                << e.text().toStdString();
        }
        FolderLock::setWaitHook(nullptr);
        EXPECT_EQ(waits, 1);
        LocklessVfs::setWaitMs(FolderLock::DefaultWaitMs);
        running.kill();
        running.waitForFinished();
        // The copy has ended: its marker is taken over and nothing was written.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(), 3);
        db.reset();
        Folders::setUserDir(userBefore);
    }
}

namespace {

std::atomic<int> markerErrno{0};
int noMarker(const char *, int, mode_t)
{
    errno = markerErrno;
    return -1;
}

} // namespace

// Where no marker can be made in the folder of a database on a file system
// without locks, a read goes on only on a read-only file system (no copy
// changes the file through this mount meanwhile); a full disk, a quota or
// no permission refuse it, told as a read by its cause, never as a change.
// A change is refused alike, told as a change.
TEST(LocklessFileSystem, AReadWhereNoLockCanBeMadeGoesOnOnlyOnAReadOnlyDisk)
{
    const struct {
        int err;
        DatabaseError::Cause cause;
    } cases[] = {
        {EROFS, DatabaseError::Cause::ReadOnly},
        {ENOSPC, DatabaseError::Cause::DiskFull},
        {EDQUOT, DatabaseError::Cause::DiskFull},
        {EACCES, DatabaseError::Cause::ReadOnly},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::strerror(c.err));
        TestSupport::ScopedLockCall folderLocks(TestSupport::noLock);
        TestSupport::LocklessEngine lockless(ENOLCK);
        LocklessFolder folder;
        folder.make(3);
        DatabasePtr db = Database::open(folder.path);
        markerErrno = c.err;
        FolderLock::setMarkerOpenCall(noMarker);
        const QString cause = QString::fromLocal8Bit(std::strerror(c.err));
        try {
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(), 3);
            EXPECT_EQ(c.err, EROFS) << "read without a turn";
        } catch (const DatabaseError &e) {
            EXPECT_NE(c.err, EROFS) << e.text().toStdString();
            EXPECT_EQ(e.cause(), c.cause) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QStringLiteral("cannot be read now"))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(cause)) << e.text().toStdString();
            EXPECT_FALSE(e.text().contains(QStringLiteral("changed"))) << e.text().toStdString();
        }
        try {
            db->exec(QStringLiteral("INSERT INTO Person VALUES ('Asha', 1980)"));
            ADD_FAILURE() << "changed without a turn";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.cause(), c.cause) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QStringLiteral("cannot be changed now"))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(cause)) << e.text().toStdString();
        }
        FolderLock::setMarkerOpenCall(nullptr);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(), 3);
    }
}

// A file system that gives locks keeps them: another connection's write
// still stops a reader, told as another program holding the database.
TEST(LocklessFileSystem, LocksAreKeptWhereTheFileSystemGivesThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.db"));
    useDatabase(path);
    DatabasePtr writer = Database::open(path);
    writer->exec(QStringLiteral("BEGIN EXCLUSIVE"));
    writer->exec(QStringLiteral("INSERT INTO Person VALUES ('Chitra', 1982)"));
    try {
        Database::open(path, Database::Mode::ReadOnly);
        ADD_FAILURE() << "read under another's exclusive lock";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.cause(), DatabaseError::Cause::Busy) << e.text().toStdString();
    }
    writer->exec(QStringLiteral("ROLLBACK"));
}

// Where the file system gives locks, a database of the user folder takes
// the folder's turn too, from its first read to its end, beside the
// engine's own locks, so that copies reaching the folder through a mount
// without locks see it; the program's own data elsewhere takes none.
TEST(LockedFileSystem, AUserFoldersDatabaseTakesTheFoldersTurnToo)
{
    QTemporaryDir user, program;
    const QString before = Folders::userDir();
    Folders::setUserDir(user.path());
    for (QTemporaryDir *dir : {&user, &program}) {
        const bool inUser = dir == &user;
        SCOPED_TRACE(inUser ? "the user folder" : "the program's folder");
        const QString path = dir->filePath(QStringLiteral("r.db"));
        useDatabase(path);
        DatabasePtr db = Database::open(path, inUser ? Database::Mode::ReadWrite : Database::Mode::ReadOnly);
        {
            RowReader reading(*db, QStringLiteral("SELECT Name FROM Person"));
            ASSERT_TRUE(reading.next());
            EXPECT_EQ(anotherThreadTakes(dir->path()), !inUser);
            EXPECT_EQ(QFileInfo::exists(dir->filePath(FolderLock::markerFileName())), inUser);
        }
        EXPECT_TRUE(anotherThreadTakes(dir->path()));
        if (inUser) {
            Transaction t(*db);
            db->exec(QStringLiteral("INSERT INTO Person VALUES ('Chitra', 1982)"));
            EXPECT_FALSE(anotherThreadTakes(dir->path()));
            // The engine's own locks are kept within the turn: a second
            // writer is refused at once, as another holding the database.
            // Its lock is this program's own, never let go while it waits:
            // no wait for it is told.
            DatabasePtr second = Database::open(path);
            QStringList told;
            WaitChannel::setHook([&told](const QString &waitingFor) { told << waitingFor; });
            try {
                second->exec(QStringLiteral("BEGIN IMMEDIATE"));
                ADD_FAILURE() << "two writers at once";
            } catch (const DatabaseError &e) {
                EXPECT_EQ(e.cause(), DatabaseError::Cause::Busy) << e.text().toStdString();
            }
            WaitChannel::setHook(nullptr);
            EXPECT_TRUE(told.isEmpty()) << told.value(0).toStdString();
            t.commit();
        }
        EXPECT_TRUE(anotherThreadTakes(dir->path()));
        EXPECT_FALSE(QFileInfo::exists(dir->filePath(FolderLock::markerFileName())));
    }
    // A file that keeps a log beside it holds the engine's first lock while
    // it is open: it is read and changed under the engine's locks alone.
    const QString logged = program.filePath(QStringLiteral("w.db"));
    useDatabase(logged);
    EXPECT_EQ(Database::open(logged)->scalar(QStringLiteral("PRAGMA journal_mode = WAL")).toString(), "wal");
    const QString moved = user.filePath(QStringLiteral("w.db"));
    ASSERT_TRUE(QFile::rename(logged, moved));
    {
        DatabasePtr db = Database::open(moved);
        db->exec(QStringLiteral("INSERT INTO Person VALUES ('Chitra', 1982)"));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(), 2);
        EXPECT_TRUE(anotherThreadTakes(user.path()));
    }
    Folders::setUserDir(before);
}

// Another program's write transaction on a user folder's database (one
// that takes no turn of ours) is waited for, as the engine waits, and the
// change then made; one held past the wait is refused as another program
// holding the database, without a second wait for the folder.
TEST(LockedFileSystem, AnotherProgramsTransactionIsWaitedFor)
{
    QTemporaryDir user;
    const QString before = Folders::userDir();
    Folders::setUserDir(user.path());
    const QString path = user.filePath(QStringLiteral("r.db"));
    useDatabase(path);
    DatabasePtr db = Database::open(path);
    for (const bool letsGo : {true, false}) {
        SCOPED_TRACE(letsGo ? "lets go" : "holds on");
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, "unix"),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO Person VALUES ('Dev', 1990)", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        LocklessVfs::setWaitMs(letsGo ? 20000 : 300);
        std::thread ending;
        if (letsGo)
            ending = std::thread([other] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            });
        try {
            db->exec(QStringLiteral("INSERT INTO Person VALUES ('Esha', 1991)"));
            EXPECT_TRUE(letsGo) << "written under another program's lock";
        } catch (const DatabaseError &e) {
            EXPECT_FALSE(letsGo) << e.text().toStdString();
            EXPECT_EQ(e.cause(), DatabaseError::Cause::Busy) << e.text().toStdString();
            EXPECT_FALSE(e.turnRefused());
            EXPECT_TRUE(e.text().contains(QStringLiteral("Another program holds the database"))) << e.text().toStdString();
        }
        if (ending.joinable())
            ending.join();
        else
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        LocklessVfs::setWaitMs(FolderLock::DefaultWaitMs);
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(Name) FROM (SELECT Name FROM Person WHERE Name IN "
                                        "('Dev', 'Esha') ORDER BY Name)"))
                  .toString(),
              "Dev,Esha");
    db.reset();
    Folders::setUserDir(before);
}

// A change that meets the full disk at any step leaves the stored database
// whole, and the cause told is the full disk.
TEST(DatabaseOnAFillingDisk, TheOldDatabaseStaysWholeAndTheCauseIsTheFullDisk)
{
    TestSupport::SmallDisk disk(512 * 1024);
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString path = disk.filePath(QStringLiteral("RECOS.Dat"));
    {
        DatabasePtr db = Database::create(path);
        db->exec(QStringLiteral("CREATE TABLE Person (Name TEXT, Notes BLOB)"));
        for (int i = 0; i < 20; ++i)
            db->exec(QStringLiteral("INSERT INTO Person VALUES (?, ?)"),
                     {QStringLiteral("Person %1").arg(i), QByteArray(2000, char('a' + i))});
    }
    const QByteArray before = TestSupport::contents(path);
    int failed = 0;
    for (qint64 room = 0; room <= 96 * 1024; room += 4 * 1024) {
        SCOPED_TRACE(room);
        disk.fill();
        disk.release(room);
        try {
            DatabasePtr db = Database::open(path);
            Transaction t(*db);
            db->exec(QStringLiteral("UPDATE Person SET Notes = ?"), {QByteArray(3000, 'z')});
            for (int i = 0; i < 20; ++i)
                db->exec(QStringLiteral("INSERT INTO Person VALUES (?, ?)"),
                         {QStringLiteral("New %1").arg(i), QByteArray(3000, 'n')});
            t.commit();
            ADD_FAILURE() << "stored with " << room << " bytes free";
        } catch (const DatabaseError &e) {
            ++failed;
            EXPECT_EQ(e.cause(), DatabaseError::Cause::DiskFull) << e.text().toStdString();
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("The disk is full"))) << e.text().toStdString();
        }
        QFile::remove(disk.filePath(QStringLiteral("filler")));
        EXPECT_EQ(TestSupport::contents(path), before);
        DatabasePtr again = Database::open(path, Database::Mode::ReadOnly);
        again->requireIntact();
        EXPECT_EQ(again->scalar(QStringLiteral("SELECT count(*) FROM Person WHERE Name LIKE 'Person%'")).toInt(), 20);
    }
    EXPECT_GT(failed, 0);
}

// A sync that fails is told by the system's error number the engine kept:
// ENOSPC (a full NFS server) or EDQUOT is the full disk; EIO, or no number
// at all, is a disk that could not be written, never a full one.
TEST(DatabaseFailures, AFailedSyncIsToldByItsErrorNumber)
{
    const std::pair<int, DatabaseError::Cause> cases[] = {
        {ENOSPC, DatabaseError::Cause::DiskFull},
        {EDQUOT, DatabaseError::Cause::DiskFull},
        {EIO, DatabaseError::Cause::DiskError},
        {0, DatabaseError::Cause::DiskError},
    };
    for (const auto &[err, cause] : cases) {
        SCOPED_TRACE(err);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.db"));
        TestSupport::makeDatabase(dir, QStringLiteral("r.db"), QStringLiteral("CREATE TABLE T (x INTEGER)"));
        const QByteArray before = TestSupport::contents(path);
        {
            TestSupport::FailingSync failing(err);
            DatabasePtr db = Database::open(path);
            try {
                db->exec(QStringLiteral("INSERT INTO T VALUES (1)"));
                ADD_FAILURE() << "stored";
            } catch (const DatabaseError &e) {
                EXPECT_EQ(e.cause(), cause) << e.text().toStdString();
                EXPECT_EQ(e.text().startsWith(QStringLiteral("The disk is full")), cause == DatabaseError::Cause::DiskFull)
                    << e.text().toStdString();
                // The number's own words, or none made up.
                EXPECT_TRUE(e.text().contains(err != 0 ? QString::fromLocal8Bit(std::strerror(err))
                                                       : QStringLiteral("the system gave no reason")))
                    << e.text().toStdString();
            }
            EXPECT_GT(failing.failures(), 0);
        }
        EXPECT_EQ(TestSupport::contents(path), before);
    }
}

// Tables WITHOUT ROWID whose key is declared after a NOT NULL column are
// legal; the engine's own checks report NULLs in them that are not there.
// Such a file is intact; a NULL really stored there, or a damaged page, is not.
TEST(IntactCheck, ALegalTableWithoutRowidWithItsKeyLastIsIntact)
{
    const char *const tables[] = {
        "CREATE TABLE Person (Sex TEXT NOT NULL, Day INTEGER, Name TEXT NOT NULL, PRIMARY KEY (Name)) WITHOUT ROWID",
        "CREATE TABLE Person (Sex TEXT NOT NULL, Day INTEGER NOT NULL, Name TEXT PRIMARY KEY) WITHOUT ROWID",
        "CREATE TABLE Person (Sex TEXT, Day INTEGER NOT NULL, Name TEXT, PRIMARY KEY (Name, Sex)) WITHOUT ROWID",
    };
    for (const char *table : tables) {
        SCOPED_TRACE(table);
        QTemporaryDir dir;
        DatabasePtr db = TestSupport::makeDatabase(dir, QStringLiteral("r.db"), QString::fromLatin1(table));
        db->exec(QStringLiteral("CREATE TABLE City (City TEXT NOT NULL, Lat REAL)"));
        db->exec(QStringLiteral("CREATE INDEX CityName ON City (City)"));
        for (int i = 0; i < 300; ++i) {
            db->exec(QStringLiteral("INSERT INTO Person (Name, Sex, Day) VALUES (?, 'F', ?)"),
                     {QStringLiteral("Person %1").arg(i), i % 28 + 1});
            db->exec(QStringLiteral("INSERT INTO City VALUES (?, ?)"), {QStringLiteral("City %1").arg(i), i / 10.0});
        }
        EXPECT_NO_THROW(db->requireIntact());
        EXPECT_NO_THROW(Database::openIntact(db->path(), Database::Mode::ReadOnly, QString()));
    }
}

TEST(IntactCheck, DamageBesideATableWithoutRowidIsStillFound)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.db"));
    {
        DatabasePtr db = TestSupport::makeDatabase(
            dir, QStringLiteral("r.db"),
            QStringLiteral("CREATE TABLE Person (Name TEXT NOT NULL, Id INTEGER PRIMARY KEY) WITHOUT ROWID;"
                           "CREATE TABLE City (City TEXT NOT NULL, Lat REAL)"));
        for (int i = 0; i < 400; ++i) {
            db->exec(QStringLiteral("INSERT INTO Person VALUES (?, ?)"), {QStringLiteral("Person %1").arg(i), i});
            db->exec(QStringLiteral("INSERT INTO City VALUES (?, ?)"),
                     {QStringLiteral("City %1 ").arg(i) + QString(200, QLatin1Char('x')), i});
        }
    }
    // The last page, a leaf of City, overwritten with bytes no page holds.
    QByteArray bytes = TestSupport::contents(path);
    const int pageSize = 4096;
    ASSERT_GT(bytes.size(), 4 * pageSize);
    bytes.replace(bytes.size() - pageSize, 64, QByteArray(64, '\x7f'));
    TestSupport::put(path, bytes);
    try {
        Database::openIntact(path, Database::Mode::ReadOnly, QStringLiteral("Please re-install the program."));
        ADD_FAILURE() << "a damaged file passed";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.cause(), DatabaseError::Cause::Damaged) << e.text().toStdString();
    }
}

// Each failure of the disk under the engine is told by the system's own
// number for the call that failed: a failing disk (EIO) as one, never as a
// read-only or missing folder; a full disk and a read-only one as such; a
// write that took nothing and gave no number as the full disk the engine
// takes it for, with no number made up. The file keeps what it held.
TEST(DatabaseFailures, EachFailureOfTheDiskIsToldByItsOwnCause)
{
    using Call = TestSupport::FailingFileCalls::Call;
    using Cause = DatabaseError::Cause;
    struct Case {
        const char *name;
        Call call;
        const char *file; // the end of the failing file's path
        int err;
        Cause cause;
        const char *opening;
        int told = -1; // the number the error carries and names (-1: err)
    };
    const Case cases[] = {
        {"EIO on every open of the database", Call::Open, "r.db", EIO, Cause::DiskError,
         "The disk could not be read or written"},
        {"EIO on opening the database for writing", Call::OpenForWriting, "r.db", EIO, Cause::DiskError,
         "The disk could not be read or written"},
        // The engine opens it read-only, and refuses the change by its own code.
        {"EROFS on opening the database for writing", Call::OpenForWriting, "r.db", EROFS, Cause::ReadOnly,
         "The folder or the file is read-only", 0},
        {"EIO when the journal is made", Call::OpenForWriting, "r.db-journal", EIO, Cause::DiskError,
         "The disk could not be read or written"},
        {"ENOSPC when the journal is made", Call::OpenForWriting, "r.db-journal", ENOSPC, Cause::DiskFull,
         "The disk is full"},
        {"EROFS when the journal is made", Call::OpenForWriting, "r.db-journal", EROFS, Cause::ReadOnly,
         "The folder or the file is read-only"},
        {"EACCES when the journal is made", Call::OpenForWriting, "r.db-journal", EACCES, Cause::ReadOnly,
         "The folder or the file is read-only"},
        {"ENOENT when the journal is made", Call::OpenForWriting, "r.db-journal", ENOENT, Cause::CannotOpen,
         "The folder is read-only or missing"},
        {"EIO writing the journal", Call::Write, "r.db-journal", EIO, Cause::DiskError,
         "The disk could not be read or written"},
        {"EIO writing the database", Call::Write, "r.db", EIO, Cause::DiskError, "The disk could not be read or written"},
        {"ENOSPC writing the database", Call::Write, "r.db", ENOSPC, Cause::DiskFull, "The disk is full"},
        {"EROFS writing the database", Call::Write, "r.db", EROFS, Cause::ReadOnly, "The folder or the file is read-only"},
        // The engine answers it as it answers a full disk: told without a cause.
        {"a write that takes nothing and gives no number", Call::Write, "r.db", 0, Cause::DiskError,
         "The disk could not be read or written", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.db"));
        TestSupport::makeDatabase(dir, QStringLiteral("r.db"), QStringLiteral("CREATE TABLE T (x INTEGER)"))
            ->exec(QStringLiteral("INSERT INTO T VALUES (1)"));
        QString text;
        {
            TestSupport::FailingFileCalls failing(c.call, QString::fromLatin1(c.file), c.err);
            try {
                DatabasePtr db = Database::open(path);
                db->exec(QStringLiteral("INSERT INTO T VALUES (2)"));
                ADD_FAILURE() << "stored";
            } catch (const DatabaseError &e) {
                text = e.text();
                EXPECT_EQ(e.cause(), c.cause) << text.toStdString();
                EXPECT_TRUE(text.startsWith(QLatin1String(c.opening))) << text.toStdString();
                EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path))) << text.toStdString();
                const int told = c.told < 0 ? c.err : c.told;
                EXPECT_EQ(e.systemErrno(), told) << text.toStdString();
                if (told != 0)
                    EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(told)))) << text.toStdString();
            }
            EXPECT_GT(failing.failures(), 0);
        }
        if (c.err != ENOSPC)
            EXPECT_FALSE(text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << text.toStdString();
        if (c.cause != Cause::ReadOnly && c.cause != Cause::CannotOpen)
            EXPECT_FALSE(text.contains(QStringLiteral("read-only"))) << text.toStdString();
        if (c.cause != Cause::CannotOpen)
            EXPECT_FALSE(text.contains(QStringLiteral("missing"))) << text.toStdString();
        if (c.cause != Cause::DiskFull)
            EXPECT_FALSE(text.contains(QStringLiteral("full"))) << text.toStdString();
        // Nothing of the change was stored; the file reads whole.
        DatabasePtr again = Database::open(path);
        EXPECT_NO_THROW(again->requireIntact());
        EXPECT_EQ(again->scalar(QStringLiteral("SELECT group_concat(x) FROM T")).toString(), QStringLiteral("1"));
    }
}

// A failure without a number is told as having no reason: never as a full
// disk, a read-only folder or a missing one.
TEST(DatabaseFailures, AFailureWithoutANumberIsToldAsHavingNoReason)
{
    const QString file = QStringLiteral("/home/a/r.db");
    for (const bool reading : {false, true}) {
        for (const auto cause : {DatabaseError::Cause::CannotOpen, DatabaseError::Cause::DiskError}) {
            const QString words = DatabaseError::userWords(cause, file, reading, 0);
            SCOPED_TRACE(words.toStdString());
            EXPECT_TRUE(words.contains(QStringLiteral("the system gave no reason")));
            EXPECT_TRUE(words.contains(file));
            for (const char *wrong : {"read-only", "missing", "full", "not allow"})
                EXPECT_FALSE(words.contains(QLatin1String(wrong)));
        }
    }
    // With a number, its words are given, and only its cause is named.
    const struct {
        int err;
        DatabaseError::Cause cause;
        bool reading;
        const char *says;
        const char *never;
    } numbered[] = {
        {EIO, DatabaseError::Cause::DiskError, false, "could not be read or written", "read-only"},
        {EIO, DatabaseError::Cause::DiskError, true, "could not be read", "read-only"},
        {ENOSPC, DatabaseError::Cause::DiskFull, false, "The disk is full", "read-only"},
        {EROFS, DatabaseError::Cause::ReadOnly, false, "read-only", "full"},
        {EACCES, DatabaseError::Cause::ReadOnly, true, "does not allow it", "unfinished change"},
        {ENOENT, DatabaseError::Cause::CannotOpen, true, "missing", "read-only"},
    };
    for (const auto &n : numbered) {
        EXPECT_EQ(DatabaseError::causeOfErrno(n.err), n.cause) << n.err;
        const QString words = DatabaseError::userWords(n.cause, file, n.reading, n.err);
        EXPECT_TRUE(words.contains(QString::fromLocal8Bit(std::strerror(n.err)))) << words.toStdString();
        EXPECT_TRUE(words.contains(QLatin1String(n.says))) << words.toStdString();
        EXPECT_FALSE(words.contains(QLatin1String(n.never))) << words.toStdString();
    }
    EXPECT_EQ(DatabaseError::causeOfErrno(0), DatabaseError::Cause::Other);
}

// A file that cannot be opened, or a disk call that fails, takes its cause
// from the system's number: full, read-only, missing, or else a failing
// disk; a file not opened for no number given is no guess of read-only.
TEST(DatabaseFailures, TheSystemsNumberGivesTheCauseOfAFailureOfTheDisk)
{
    using Cause = DatabaseError::Cause;
    const int cantOpen = 14, ioErr = 10, ioErrFsync = 10 | (4 << 8), full = 13, readOnly = 8;
    const struct {
        int code;
        int err;
        Cause cause;
    } cases[] = {
        {cantOpen, EIO, Cause::DiskError},      {cantOpen, ENXIO, Cause::DiskError},
        {cantOpen, 0, Cause::CannotOpen},       {cantOpen, ENOENT, Cause::CannotOpen},
        {cantOpen, ENOTDIR, Cause::CannotOpen}, {cantOpen, EROFS, Cause::ReadOnly},
        {cantOpen, EACCES, Cause::ReadOnly},    {cantOpen, EPERM, Cause::ReadOnly},
        {cantOpen, ENOSPC, Cause::DiskFull},    {cantOpen, EDQUOT, Cause::DiskFull},
        {ioErr, EIO, Cause::DiskError},         {ioErr, 0, Cause::DiskError},
        {ioErrFsync, ENOSPC, Cause::DiskFull},  {ioErrFsync, EROFS, Cause::ReadOnly},
        {full, 0, Cause::DiskFull},             {readOnly, 0, Cause::ReadOnly},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DatabaseError::causeOf(c.code, c.err), c.cause) << c.code << " " << c.err;
}
