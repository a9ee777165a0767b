// A copy that takes a folder over from a copy that may still be running
// puts fresh files in place of the folder's databases: the stopped copy's
// late calls reach only the old files, a handle on a replaced file opens
// the fresh one, the half-done change is rolled back, and a database found
// damaged is repaired and named to the user. A copy letting the folder go
// never removes a marker another copy made meanwhile.
#include "platform/Database.h"
#include "platform/FolderFence.h"
#include "platform/FolderLock.h"
#include "platform/LocklessVfs.h"
#include "platform/MarkerRemoval.h"
#include "support/EngineFaults.h"
#include "support/TestSupport.h"
#include "FolderTakeover.h"
#include "SleepingComputer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>

using FolderTakeover::kTheirs;
using FolderTakeover::LayerFile;
using FolderTakeover::takenOver;
using TestSupport::contents;
using TestSupport::put;

namespace {

// A database made by the engine's own layer, with its rows.
void makeRecords(const QString &path, const QStringList &names)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    QString sql = QStringLiteral("CREATE TABLE Person (Name TEXT, City TEXT); CREATE INDEX PersonName ON Person (Name);");
    for (const QString &n : names)
        sql += QStringLiteral("INSERT INTO Person VALUES ('%1', 'Pune');").arg(n);
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

QStringList namesIn(const QString &path)
{
    DatabasePtr db = Database::open(path, Database::Mode::ReadOnly);
    QStringList names;
    RecordSet rs = RecordSet::select(db, QStringLiteral("Person"), QString(), {});
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        names << rs.field(QStringLiteral("Name")).toString();
    names.sort();
    return names;
}

QString integrity(const QString &path)
{
    DatabasePtr db = Database::open(path, Database::Mode::ReadOnly);
    return db->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
}

// The notices of fences while the object lives.
struct Notices {
    Notices()
    {
        FolderFence::setNoticeHook([this](const QString &text) { told << text; });
    }
    ~Notices() { FolderFence::setNoticeHook(nullptr); }
    QStringList told;
};

} // namespace

// A late write through a handle the stopped copy still holds reaches only
// the old file; the handle, used again, reads the fresh one.
TEST(FolderFenceTest, ALateWriteReachesOnlyTheOldFileAndTheHandleOpensTheFreshOne)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    sqlite3_vfs *vfs = sqlite3_vfs_find(LocklessVfs::name());
    ASSERT_NE(vfs, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RECOS.Dat"));
    makeRecords(path, {QStringLiteral("Asha")});
    const QByteArray whole = contents(path);
    LayerFile db(vfs, path, SQLITE_OPEN_MAIN_DB);
    ASSERT_TRUE(db.open());
    ASSERT_EQ(db.calls().xLock(db.file(), SQLITE_LOCK_SHARED), SQLITE_OK);
    ASSERT_EQ(db.calls().xLock(db.file(), SQLITE_LOCK_RESERVED), SQLITE_OK);
    ASSERT_EQ(db.calls().xLock(db.file(), SQLITE_LOCK_EXCLUSIVE), SQLITE_OK);
    Notices notices;
    EXPECT_TRUE(FolderFence::fence(dir.path()).isEmpty());
    EXPECT_EQ(contents(path), whole);
    const QByteArray late(4096, 'x');
    EXPECT_EQ(db.calls().xWrite(db.file(), late.constData(), late.size(), 4096), SQLITE_OK);
    EXPECT_EQ(db.calls().xSync(db.file(), SQLITE_SYNC_NORMAL), SQLITE_OK);
    EXPECT_EQ(contents(path), whole);
    db.calls().xUnlock(db.file(), SQLITE_LOCK_NONE);

    // The next read, as the engine begins it (the file's counter of changes,
    // then its size), finds the old file emptied but for the late page, and
    // reads the fresh one in its place.
    ASSERT_EQ(db.calls().xLock(db.file(), SQLITE_LOCK_SHARED), SQLITE_OK);
    char counter[16];
    EXPECT_EQ(db.calls().xRead(db.file(), counter, sizeof counter, 24), SQLITE_OK);
    EXPECT_EQ(QByteArray(counter, 16), whole.mid(24, 16));
    sqlite3_int64 size = -1;
    EXPECT_EQ(db.calls().xFileSize(db.file(), &size), SQLITE_OK);
    EXPECT_EQ(size, whole.size());
    char head[100];
    EXPECT_EQ(db.calls().xRead(db.file(), head, sizeof head, 0), SQLITE_OK);
    EXPECT_TRUE(FolderFence::isDatabaseHeader(QByteArray(head, 100)));
    db.calls().xUnlock(db.file(), SQLITE_LOCK_NONE);
    EXPECT_TRUE(notices.told.isEmpty()) << qPrintable(notices.told.join(QLatin1Char('\n')));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(FolderLock::markerFileName())));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".fresh-")), QStringList());
}

// A connection of a copy that was idle while another copy fenced the folder
// and then changed the records reads the records as they are now, and
// changes them there.
TEST(FolderFenceTest, AConnectionOpenBeforeAFenceReadsAndChangesTheFreshFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RECOS.Dat"));
    makeRecords(path, {QStringLiteral("Asha"), QStringLiteral("Bala")});
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    TestSupport::LocklessEngine engine(ENOLCK);
    DatabasePtr idle = Database::open(path);
    EXPECT_EQ(idle->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(), 2);
    {
        const FolderLock held(dir.path());
        ASSERT_TRUE(held.held());
        FolderFence::fence(dir.path());
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, "unix-none"),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, "INSERT INTO Person VALUES ('Chandra', 'Agra')", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(other);
    }
    EXPECT_EQ(idle->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(), 3);
    idle->exec(QStringLiteral("INSERT INTO Person VALUES ('Devi', 'Goa')"));
    idle.reset();
    EXPECT_EQ(namesIn(path), (QStringList{"Asha", "Bala", "Chandra", "Devi"}));
    EXPECT_EQ(integrity(path), "ok");
}

// The stopped copy's change, half written with its journal beside it, is
// rolled back on the fresh file by the copy that fenced the folder.
TEST(FolderFenceTest, AHalfDoneChangeIsRolledBackOnTheFreshFile)
{
    QTemporaryDir writing, taken;
    const QString path = writing.filePath(QStringLiteral("RECOS.Dat"));
    makeRecords(path, {QStringLiteral("Asha")});
    const QByteArray before = contents(path);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN;", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(sqlite3_exec(db, "INSERT INTO Person VALUES (hex(randomblob(40)), hex(randomblob(200)))", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
    // The files as a copy stopped in the middle of its change leaves them.
    const QString copied = taken.filePath(QStringLiteral("RECOS.Dat"));
    put(copied, contents(path));
    put(copied + QStringLiteral("-journal"), contents(path + QStringLiteral("-journal")));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_NE(contents(copied), before);

    Notices notices;
    {
        const FolderLock held(taken.path());
        ASSERT_TRUE(held.held());
        EXPECT_TRUE(FolderFence::fence(taken.path()).isEmpty());
    }
    EXPECT_TRUE(notices.told.isEmpty());
    EXPECT_EQ(namesIn(copied), QStringList{"Asha"});
    EXPECT_EQ(integrity(copied), "ok");
}

// A database whose index and table disagree (a late write that landed
// after another copy's) is repaired, and the user is told which records
// may be lost or changed.
TEST(FolderFenceTest, ADatabaseFoundDamagedIsRepairedAndItsRecordsNamed)
{
    QTemporaryDir dir, other;
    const QString path = dir.filePath(QStringLiteral("RECOS.Dat"));
    const QString changed = other.filePath(QStringLiteral("RECOS.Dat"));
    makeRecords(path, {QStringLiteral("Asha"), QStringLiteral("Bala")});
    makeRecords(changed, {QStringLiteral("Asha"), QStringLiteral("Chandra")});
    // The table's page of one file with the index of the other.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'Person'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const int root = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    QByteArray damaged = contents(path);
    const int pageSize = 4096;
    damaged.replace((root - 1) * pageSize, pageSize, contents(changed).mid((root - 1) * pageSize, pageSize));
    put(path, damaged);
    ASSERT_NE(integrity(path), "ok");

    Notices notices;
    {
        const FolderLock held(dir.path());
        ASSERT_TRUE(held.held());
        FolderFence::fence(dir.path());
    }
    ASSERT_EQ(notices.told.size(), 1);
    const QString told = notices.told.first();
    EXPECT_TRUE(told.contains(QStringLiteral("have been repaired"))) << qPrintable(told);
    EXPECT_TRUE(told.contains(QStringLiteral("Bala"))) << qPrintable(told);
    EXPECT_TRUE(told.contains(QStringLiteral("Chandra"))) << qPrintable(told);
    EXPECT_FALSE(told.contains(QStringLiteral("Asha"))) << qPrintable(told);
    EXPECT_EQ(integrity(path), "ok");
}

// A copy that lost the folder while it held it (its computer slept past the
// stop) may have made a call late there: it fences the folder the next
// time it takes it, and only then.
TEST(FolderFenceTest, ACopyThatLostTheFolderFencesItAtItsNextTurn)
{
    QTemporaryDir dir;
    {
        const FolderLock held(dir.path());
        ASSERT_TRUE(held.held());
        const SleepingComputer::Slept slept(8000);
        EXPECT_FALSE(FolderLock::stillHeld(dir.path()));
    }
    const quint64 before = FolderFence::fencesMade();
    {
        const FolderLock again(dir.path());
        EXPECT_TRUE(again.held());
    }
    EXPECT_EQ(FolderFence::fencesMade(), before + 1);
    {
        const FolderLock later(dir.path());
        EXPECT_TRUE(later.held());
    }
    EXPECT_EQ(FolderFence::fencesMade(), before + 1);
}

namespace {

QString lettingGo;
int takeOverAt = -1;

void takeOverAtCall(int call)
{
    if (call == takeOverAt)
        takenOver(lettingGo);
}

} // namespace

// However a copy is held up as it removes its marker (before it moves it
// to a name of its own, before it looks at it there, before it removes
// it), a marker another copy made meanwhile stays.
TEST(FolderFenceTest, AMarkerMadeWhileItsCopyLetsGoIsNeverRemoved)
{
    for (int call = 0; call < 3; ++call) {
        SCOPED_TRACE(call);
        QTemporaryDir dir;
        lettingGo = dir.path();
        takeOverAt = call;
        MarkerRemoval::setCallHook(takeOverAtCall);
        {
            const FolderLock held(dir.path());
            ASSERT_TRUE(held.held());
        }
        MarkerRemoval::setCallHook(nullptr);
        EXPECT_EQ(contents(dir.filePath(FolderLock::markerFileName())), kTheirs);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".going-")),
                  QStringList());
    }
}
