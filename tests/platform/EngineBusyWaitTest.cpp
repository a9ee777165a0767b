// The program thread's wait for another program's transaction on a user
// folder's database: shown as the folder's own wait is, and safe from what
// the wait window runs meanwhile.
#include "platform/Database.h"
#include "platform/FolderLock.h"
#include "platform/WaitChannel.h"
#include "platform/LocklessVfs.h"
#include "platform/gui/FolderLockWait.h"
#include "SleepingComputer.h"
#include "support/EngineFaults.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <future>
#include <memory>
#include <thread>

namespace {

// Another program's write transaction on `path`: a connection of its own
// outside our layers, which holds the file's lock until it ends.
struct OtherProgram {
    explicit OtherProgram(const QString &path)
    {
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &engine, SQLITE_OPEN_READWRITE, "unix"),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(engine, "BEGIN IMMEDIATE; INSERT INTO Person VALUES ('Dev')", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
    }
    ~OtherProgram()
    {
        sqlite3_exec(engine, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(engine);
    }
    void commit() { EXPECT_EQ(sqlite3_exec(engine, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK); }
    sqlite3 *engine = nullptr;
};

// The folder held by another thread of this program until let go (at the
// latest as the object ends).
class HeldOnAnotherThread {
public:
    explicit HeldOnAnotherThread(const QString &folder)
        : m_holder([this, folder] {
              FolderLock turn(folder, 1000);
              EXPECT_TRUE(turn.held());
              m_held.set_value();
              m_letGo.get_future().wait();
          })
    {
        m_held.get_future().wait();
    }
    ~HeldOnAnotherThread() { done(); }
    HeldOnAnotherThread(const HeldOnAnotherThread &) = delete;
    HeldOnAnotherThread &operator=(const HeldOnAnotherThread &) = delete;
    void letGo()
    {
        if (!m_goneOn.exchange(true))
            m_letGo.set_value();
    }
    // Let go, and the folder with it.
    void done()
    {
        letGo();
        if (m_holder.joinable())
            m_holder.join();
    }

private:
    std::promise<void> m_held, m_letGo;
    std::atomic<bool> m_goneOn{false};
    std::thread m_holder;
};

} // namespace

// The wait window comes up naming the database and the other program, and
// goes as soon as the wait is over, whether the other program let go or the
// wait gave up. While it runs the program's events, nothing they do reaches
// the connection the engine waits on: a read on it is refused, and the
// database dropped meanwhile is closed only once the wait is over.
TEST(EngineBusyWait, AWaitForAnotherProgramShowsTheWaitWindowUntilItEnds)
{
    TestSupport::UserDir user;
    const QString path = QDir(user.path()).filePath(QStringLiteral("r.db"));
    Database::create(path)->exec(QStringLiteral("CREATE TABLE Person (Name TEXT)"));
    FolderLockWait::install();
    for (const bool letsGo : {true, false}) {
        SCOPED_TRACE(letsGo ? "the other program lets go" : "the other program holds on");
        DatabasePtr db = Database::open(path);
        Database &waiting = *db;
        OtherProgram other(path);
        LocklessVfs::setWaitMs(letsGo ? 20000 : 1000);
        QString said;
        bool visible = false;
        QString refused;
        QString lockRefused;
        const QTemporaryDir elsewhereFolder;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QProgressDialog *>(FolderLockWait::shown());
            if (!box || !said.isEmpty())
                return;
            visible = box->isVisible();
            said = box->labelText();
            try {
                db->scalar(QStringLiteral("SELECT count(*) FROM Person"));
            } catch (const DatabaseError &e) {
                EXPECT_EQ(e.cause(), DatabaseError::Cause::Busy);
                refused = e.text();
            }
            // Nor does a change of other files wait for a turn of its own
            // in the middle of this one.
            const FolderLock elsewhere(elsewhereFolder.path(), 20000);
            EXPECT_FALSE(elsewhere.held());
            lockRefused = elsewhere.error();
            if (letsGo) {
                db.reset();
                other.commit();
            }
        });
        look.start();
        try {
            waiting.exec(QStringLiteral("INSERT INTO Person VALUES ('Esha')"));
            EXPECT_TRUE(letsGo) << "written under another program's lock";
        } catch (const DatabaseError &e) {
            EXPECT_FALSE(letsGo) << e.text().toStdString();
            EXPECT_EQ(e.cause(), DatabaseError::Cause::Busy) << e.text().toStdString();
        }
        look.stop();
        EXPECT_TRUE(visible);
        EXPECT_TRUE(said.startsWith(QStringLiteral("Waiting for the database "))) << said.toStdString();
        EXPECT_TRUE(said.contains(QFileInfo(path).fileName())) << said.toStdString();
        EXPECT_TRUE(said.endsWith(QStringLiteral(": another program is changing it."))) << said.toStdString();
        EXPECT_TRUE(refused.contains(QStringLiteral("nothing was read or changed"))) << refused.toStdString();
        EXPECT_TRUE(lockRefused.contains(QStringLiteral("is waiting for its turn"))) << lockRefused.toStdString();
        EXPECT_EQ(FolderLockWait::shown(), nullptr);
    }
    WaitChannel::setHook(nullptr);
    LocklessVfs::setWaitMs(FolderLock::DefaultWaitMs);
    EXPECT_EQ(TestSupport::sortedRows(*Database::open(path), QStringLiteral("SELECT Name FROM Person")),
              (QStringList{QStringLiteral("Dev"), QStringLiteral("Esha")}));
}

// The folder's own wait comes inside a call of the layer too, as the engine
// takes the folder's turn when it locks the file: what its window runs
// reaches no database either, and the change goes on once the turn is
// there.
TEST(EngineBusyWait, WhatTheFoldersWaitRunsInsideACallReachesNoDatabase)
{
    TestSupport::UserDir user;
    const QString path = QDir(user.path()).filePath(QStringLiteral("r.db"));
    Database::create(path)->exec(QStringLiteral("CREATE TABLE Person (Name TEXT)"));
    DatabasePtr db = Database::open(path);
    HeldOnAnotherThread holder(user.path());
    FolderLockWait::install();
    bool seen = false;
    QString refused;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (seen || !FolderLockWait::shown())
            return;
        seen = true;
        try {
            db->scalar(QStringLiteral("SELECT count(*) FROM Person"));
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.cause(), DatabaseError::Cause::Busy);
            EXPECT_FALSE(e.turnRefused()) << "went into the engine for a turn of its own";
            refused = e.text();
        }
        holder.letGo();
    });
    look.start();
    try {
        db->exec(QStringLiteral("INSERT INTO Person VALUES ('Esha')"));
    } catch (const DatabaseError &e) {
        ADD_FAILURE() << e.text().toStdString();
    }
    look.stop();
    holder.done();
    WaitChannel::setHook(nullptr);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(refused.contains(QStringLiteral("nothing was read or changed"))) << refused.toStdString();
    EXPECT_EQ(FolderLockWait::shown(), nullptr);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(Name) FROM Person")).toString(), "Esha");
}

// The wait is judged by the clock that counts the computer's sleep: a
// computer that slept past the wait's end, another program's transaction
// still open, gives up at once on waking and says the database is busy,
// rather than waiting the whole time again.
TEST(EngineBusyWait, AWaitTheComputerSleptThroughIsOver)
{
    TestSupport::UserDir user;
    const QString path = QDir(user.path()).filePath(QStringLiteral("r.db"));
    Database::create(path)->exec(QStringLiteral("CREATE TABLE Person (Name TEXT)"));
    DatabasePtr db = Database::open(path);
    OtherProgram other(path);
    LocklessVfs::setWaitMs(60000);
    int ticks = 0;
    bool slept = false;
    WaitChannel::setHook([&](const QString &waitingFor) {
        if (waitingFor.isEmpty())
            return;
        if (!slept) {
            slept = true;
            SleepingComputer::sleepFor(61000);
        } else if (++ticks == 300) {
            // Still waiting long after waking: end it, so the run does not
            // wait the whole minute.
            other.commit();
        }
    });
    bool busy = false;
    try {
        db->exec(QStringLiteral("INSERT INTO Person VALUES ('Esha')"));
    } catch (const DatabaseError &e) {
        busy = e.cause() == DatabaseError::Cause::Busy;
    }
    SleepingComputer::wake();
    WaitChannel::setHook(nullptr);
    LocklessVfs::setWaitMs(FolderLock::DefaultWaitMs);
    EXPECT_TRUE(slept);
    EXPECT_TRUE(busy) << "waited on after the computer slept past the wait's end";
    EXPECT_LT(ticks, 300);
}

namespace {

// A database of the program's own (outside the user folder: no turn is
// taken to read it).
struct ProgramData {
    QTemporaryDir dir;
    DatabasePtr db = TestSupport::makeDatabase(dir, QStringLiteral("p.db"),
                                               QStringLiteral("CREATE TABLE Place (Name TEXT); "
                                                              "INSERT INTO Place VALUES ('Ujjain')"));
    static QString read(Database &db) { return db.scalar(QStringLiteral("SELECT Name FROM Place")).toString(); }
    // Read on a thread of its own, by a connection of that thread; what
    // refused it, where it was.
    QString readElsewhere() const
    {
        const QString path = db->path();
        return std::async(std::launch::async, [path] {
                   try {
                       return read(*Database::open(path, Database::Mode::ReadOnly));
                   } catch (const DatabaseError &e) {
                       return e.text();
                   }
               }).get();
    }
};

} // namespace

// A lock held by another connection of this program is never waited for as
// another program's: this program would not let it go while it waits. A
// second writer on the thread that holds the first is refused at once, and
// no wait for the database is told, on a file system without locks and on
// one whose locks work alike; once the first is done, it writes.
TEST(EngineBusyWait, ALockOfAnotherConnectionOfThisProgramIsNeverWaitedFor)
{
    for (const bool locks : {false, true}) {
        SCOPED_TRACE(locks ? "locks" : "no locks");
        TestSupport::ScopedLockCall folderLocks(locks ? nullptr : TestSupport::noLock);
        std::unique_ptr<TestSupport::LocklessEngine> lockless;
        if (!locks)
            lockless = std::make_unique<TestSupport::LocklessEngine>(ENOLCK);
        TestSupport::UserDir user;
        const QString path = QDir(user.path()).filePath(QStringLiteral("r.db"));
        Database::create(path)->exec(QStringLiteral("CREATE TABLE Person (Name TEXT)"));
        DatabasePtr first = Database::open(path);
        DatabasePtr second = Database::open(path);
        // Long enough to be seen, short enough not to hold the run up.
        LocklessVfs::setWaitMs(2000);
        QStringList told;
        WaitChannel::setHook([&told](const QString &waitingFor) {
            if (!waitingFor.isEmpty())
                told << waitingFor;
        });
        {
            Transaction t(*first);
            first->exec(QStringLiteral("INSERT INTO Person VALUES ('Asha')"));
            try {
                second->exec(QStringLiteral("INSERT INTO Person VALUES ('Bala')"));
                ADD_FAILURE() << "two writers at once";
            } catch (const DatabaseError &e) {
                EXPECT_EQ(e.cause(), DatabaseError::Cause::Busy) << e.text().toStdString();
            }
            t.commit();
        }
        WaitChannel::setHook(nullptr);
        LocklessVfs::setWaitMs(FolderLock::DefaultWaitMs);
        EXPECT_TRUE(told.isEmpty()) << told.value(0).toStdString();
        second->exec(QStringLiteral("INSERT INTO Person VALUES ('Bala')"));
        EXPECT_EQ(TestSupport::sortedRows(*first, QStringLiteral("SELECT Name FROM Person")),
                  (QStringList{QStringLiteral("Asha"), QStringLiteral("Bala")}));
    }
}

// While the engine waits for another program's transaction, whatever the
// wait runs on the waiting thread reaches no database, not even one that
// takes no turn: it is refused, naming the database waited for and the other
// program. Another thread reads meanwhile; the change is made once the
// other program is done.
TEST(EngineBusyWait, WhileTheEngineWaitsNothingOnItsThreadReachesADatabase)
{
    TestSupport::UserDir user;
    const QString path = QDir(user.path()).filePath(QStringLiteral("r.db"));
    Database::create(path)->exec(QStringLiteral("CREATE TABLE Person (Name TEXT)"));
    DatabasePtr db = Database::open(path);
    ProgramData program;
    OtherProgram other(path);
    LocklessVfs::setWaitMs(20000);
    bool asked = false;
    QString refused;
    DatabaseError::Cause cause = DatabaseError::Cause::Other;
    QString elsewhere;
    WaitChannel::setHook([&](const QString &waitingFor) {
        if (waitingFor.isEmpty() || asked)
            return;
        asked = true;
        try {
            ProgramData::read(*program.db);
        } catch (const DatabaseError &e) {
            refused = e.text();
            cause = e.cause();
        }
        elsewhere = program.readElsewhere();
        other.commit();
    });
    try {
        db->exec(QStringLiteral("INSERT INTO Person VALUES ('Esha')"));
    } catch (const DatabaseError &e) {
        ADD_FAILURE() << e.text().toStdString();
    }
    WaitChannel::setHook(nullptr);
    LocklessVfs::setWaitMs(FolderLock::DefaultWaitMs);
    EXPECT_TRUE(asked);
    EXPECT_EQ(cause, DatabaseError::Cause::Busy);
    EXPECT_TRUE(refused.contains(QStringLiteral("Another change is waiting for the database"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QFileInfo(path).fileName())) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("which another program is changing"))) << refused.toStdString();
    EXPECT_EQ(elsewhere, "Ujjain");
    EXPECT_EQ(ProgramData::read(*program.db), "Ujjain");
    EXPECT_EQ(TestSupport::sortedRows(*db, QStringLiteral("SELECT Name FROM Person")),
              (QStringList{QStringLiteral("Dev"), QStringLiteral("Esha")}));
}

// The folder's own wait for its turn, asked outside any call of the
// database layer (a change of files), runs the wait window's events outside
// any database call too: a read they make of a database that takes no turn
// goes on. Only a call of the layer that the wait came in the middle of is
// refused.
TEST(EngineBusyWait, AReadOutsideAnyDatabaseCallGoesOnWhileTheFoldersWaitWindowRuns)
{
    TestSupport::UserDir user;
    ProgramData program;
    HeldOnAnotherThread holder(user.path());
    FolderLockWait::install();
    bool seen = false;
    QString read;
    QString refused;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (seen || !FolderLockWait::shown())
            return;
        seen = true;
        try {
            read = ProgramData::read(*program.db);
        } catch (const DatabaseError &e) {
            refused = e.text();
        }
        holder.letGo();
    });
    look.start();
    bool gotTheTurn = false;
    {
        const FolderLock waiting(user.path(), 20000);
        gotTheTurn = waiting.held();
    }
    look.stop();
    holder.done();
    WaitChannel::setHook(nullptr);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(gotTheTurn);
    EXPECT_EQ(read, "Ujjain") << refused.toStdString();
    EXPECT_EQ(FolderLockWait::shown(), nullptr);
}
