// The program thread's wait for another program's transaction on a user
// folder's database: shown as the folder's own wait is, and safe from what
// the wait window runs meanwhile.
#include "platform/Database.h"
#include "platform/FolderLock.h"
#include "platform/FolderWait.h"
#include "platform/LocklessVfs.h"
#include "platform/gui/FolderLockWait.h"
#include "SleepingComputer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <future>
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
    FolderWait::setHook(nullptr);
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
    std::promise<void> held, letGo;
    std::thread holder([&] {
        FolderLock turn(user.path(), 1000);
        EXPECT_TRUE(turn.held());
        held.set_value();
        letGo.get_future().wait();
    });
    held.get_future().wait();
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
        letGo.set_value();
    });
    look.start();
    try {
        db->exec(QStringLiteral("INSERT INTO Person VALUES ('Esha')"));
    } catch (const DatabaseError &e) {
        ADD_FAILURE() << e.text().toStdString();
    }
    look.stop();
    if (!seen)
        letGo.set_value();
    holder.join();
    FolderWait::setHook(nullptr);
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
    FolderWait::setHook([&](const QString &waitingFor) {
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
    FolderWait::setHook(nullptr);
    LocklessVfs::setWaitMs(FolderLock::DefaultWaitMs);
    EXPECT_TRUE(slept);
    EXPECT_TRUE(busy) << "waited on after the computer slept past the wait's end";
    EXPECT_LT(ticks, 300);
}
