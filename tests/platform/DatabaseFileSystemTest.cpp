// Databases on the file systems a home can be on: one that gives no locks,
// one that fills, one whose sync fails; and a legal file the engine's own
// check calls damaged.
#include "platform/Database.h"
#include "support/EngineFaults.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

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
        // The engine keeps no number of a full disk.
        {"ENOSPC writing the database", Call::Write, "r.db", ENOSPC, Cause::DiskFull, "The disk is full", 0},
        {"EROFS writing the database", Call::Write, "r.db", EROFS, Cause::ReadOnly, "The folder or the file is read-only"},
        {"a write that takes nothing and gives no number", Call::Write, "r.db", 0, Cause::DiskFull, "The disk is full", 0},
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
