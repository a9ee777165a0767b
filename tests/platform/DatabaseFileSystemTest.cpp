// Databases on the file systems a home can be on: one that gives no locks,
// one that fills, one whose sync fails; and a legal file the engine's own
// check calls damaged.
#include "platform/Database.h"
#include "support/EngineFaults.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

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
