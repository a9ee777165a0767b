// Copies of the program saving, deleting and reading persons in one records
// database at the same moment (velantor_person_saver), on a file system
// that gives locks and on ones whose every lock fails: every save told done
// is in the file with its values, every delete is gone, and the file is
// whole. A copy killed while it holds the database's turn is taken over.
#include "platform/Database.h"
#include "platform/FolderLock.h"
#include "records/PersonExchange.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

namespace {

// A records database in a user folder of its own, shared by the copies;
// their log and start and stop files beside it.
class SharedRecords {
public:
    SharedRecords()
    {
        DatabasePtr db = TestSupport::copyOfShippedRecords(user);
        if (db)
            path = db->path();
    }

    bool ready() const { return !path.isEmpty(); }

    // A copy started now; it begins at go().
    QProcess *start(const char *locks, const char *mode, const QString &name, int rounds = 0)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(VELANTOR_PERSON_SAVER),
                 {path, log(), side.filePath(QStringLiteral("start")), side.filePath(QStringLiteral("stop")),
                  QString::fromLatin1(locks), QString::fromLatin1(mode), name, QString::number(rounds)});
        copies.push_back(std::move(p));
        return copies.back()->waitForStarted() ? copies.back().get() : nullptr;
    }

    void go() { TestSupport::put(side.filePath(QStringLiteral("start")), "go"); }
    void stop() { TestSupport::put(side.filePath(QStringLiteral("stop")), "stop"); }

    // True when `copy` ended of itself with exit 0 within the time given.
    static bool ended(QProcess *copy, int ms = 120000)
    {
        return copy && copy->waitForFinished(ms) && copy->exitStatus() == QProcess::NormalExit
               && copy->exitCode() == 0;
    }

    QString log() const { return side.filePath(QStringLiteral("log")); }

    // Waits until the log holds `text`; false after a while.
    bool logged(const QByteArray &text) const
    {
        const QDeadlineTimer limit(60000);
        while (!TestSupport::contents(log()).contains(text))
            if (limit.hasExpired())
                return false;
            else
                QThread::msleep(5);
        return true;
    }

    QTemporaryDir user;
    QTemporaryDir side;
    QString path;
    std::vector<std::unique_ptr<QProcess>> copies;
};

// The row the log says each person has now, by name: the values of its
// last save, or none after its delete.
QHash<QString, QStringList> expectedRows(const QByteArray &log)
{
    QHash<QString, QStringList> rows;
    for (const QByteArray &line : log.split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (fields[0] == QLatin1String("save") && fields.size() == 19)
            rows.insert(fields[1], fields.mid(1));
        else if (fields[0] == QLatin1String("delete") && fields.size() == 2)
            rows.insert(fields[1], QStringList());
    }
    return rows;
}

// A stored value and the one saved: the same text, or the same number in
// a column of numbers.
bool same(const QVariant &stored, const QString &saved)
{
    if (stored.toString() == saved)
        return true;
    bool a = false, b = false;
    const int x = stored.toInt(&a), y = saved.toInt(&b);
    return a && b && x == y;
}

// Every save the log tells is in the file with its values, once; every
// delete is gone; the file is whole. The number of persons checked.
int expectEverySaveStored(const QString &path, const QByteArray &log)
{
    const QHash<QString, QStringList> want = expectedRows(log);
    DatabasePtr db = Database::open(path, Database::Mode::ReadOnly);
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    for (auto it = want.cbegin(); it != want.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        RecordSet rs = RecordSet::select(db, QStringLiteral("Person"), QStringLiteral("Name = ?"), {it.key()});
        if (it.value().isEmpty()) {
            EXPECT_EQ(rs.recordCount(), 0) << "deleted, yet stored";
            continue;
        }
        EXPECT_EQ(rs.recordCount(), 1);
        if (rs.recordCount() == 0)
            continue;
        for (int c = 0; c < PersonExchange::Columns().size(); ++c) {
            const QString column = PersonExchange::Columns()[c];
            EXPECT_TRUE(same(rs.field(column), it.value()[c]))
                << column.toStdString() << ": stored " << rs.field(column).toString().toStdString() << ", saved "
                << it.value()[c].toStdString();
        }
    }
    return int(want.size());
}

// Nothing of a change or a lock stays in the user folder but the database
// and, where some copy's file system gives no locks, the lock file it
// could not lock (gone if a copy that could lock it let it go last): no
// journal, no marker.
void expectNothingLeft(const QString &folder, bool locks)
{
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (!locks)
        left.removeAll(FolderLock::lockFileName());
    EXPECT_EQ(left.join(QStringLiteral(", ")).toStdString(), "RECOS.Dat");
}

// How each copy reaches the folder (velantor_person_saver's LOCKS): the
// first writer's, the second writer's, and the reader's with one writer
// and with two.
struct Mounts {
    const char *name;
    const char *writers[2];
    const char *reader[2];
    int rounds;
};
const Mounts kMounts[] = {
    {"local", {"local", "local"}, {"local", "local"}, 15},
    {"ENOLCK", {"ENOLCK", "ENOLCK"}, {"ENOLCK", "ENOLCK"}, 15},
    {"EOPNOTSUPP", {"EOPNOTSUPP", "EOPNOTSUPP"}, {"EOPNOTSUPP", "EOPNOTSUPP"}, 15},
    // One folder through a mount whose locks work and one whose locks all
    // fail; a lone reader on either side.
    {"mixed mounts", {"local", "ENOLCK"}, {"ENOLCK", "local"}, 15},
    // Copies on computers cloned from this one, one of them on a mount
    // without locks: each is waited for, never taken over.
    {"cloned computers", {"local,clone", "ENOLCK,clone"}, {"EOPNOTSUPP", "local"}, 10},
    // Two computers on a mount that grants every lock to both: the lock
    // file names a copy still at work, and only the marker keeps them apart.
    {"every lock granted", {"granted,clone", "granted"}, {"granted", "granted,clone"}, 10},
};

bool allLock(const Mounts &m, int writers)
{
    bool all = QByteArray(m.reader[writers - 1]).startsWith("local");
    for (int w = 0; w < writers; ++w)
        all = all && QByteArray(m.writers[w]).startsWith("local");
    return all;
}

} // namespace

// Two copies saving and deleting their own persons while a third reads,
// and one saving while another reads: nothing told done is lost, on every
// file system, and where copies reach the folder by mounts with locks and
// without, or from cloned computers.
TEST(PersonsOnASharedFolder, CopiesSavingAndReadingAtOnceLoseNothing)
{
    for (const Mounts &m : kMounts)
        for (const int writers : {2, 1}) {
            SCOPED_TRACE(std::string(m.name) + ", writers: " + std::to_string(writers));
            SharedRecords shared;
            ASSERT_TRUE(shared.ready());
            std::vector<QProcess *> saving;
            for (int w = 0; w < writers; ++w)
                saving.push_back(shared.start(m.writers[w], "write", QStringLiteral("W%1").arg(w), m.rounds));
            QProcess *reader = shared.start(m.reader[writers - 1], "read", QStringLiteral("R"));
            shared.go();
            for (QProcess *copy : saving)
                EXPECT_TRUE(SharedRecords::ended(copy));
            shared.stop();
            EXPECT_TRUE(SharedRecords::ended(reader));
            const QByteArray log = TestSupport::contents(shared.log());
            // Five saves in every five rounds of a writer.
            EXPECT_EQ(log.count("save\tW"), writers * m.rounds);
            EXPECT_GT(expectEverySaveStored(shared.path, log), 0);
            expectNothingLeft(shared.user.path(), allLock(m, writers));
            if (HasFailure())
                return;
        }
}

// A copy that can make no marker in the folder takes no turn: it refuses
// every change there, on a mount without locks and on one that grants every
// lock to every computer alike, while the others save beside it; nothing it
// did is in the file.
TEST(PersonsOnASharedFolder, ACopyThatCanMakeNoMarkerChangesNothing)
{
    const struct {
        const char *refused;
        const char *writer;
        const char *reader;
    } mounts[] = {
        {"ENOLCK,nomarker=EACCES", "local", "ENOLCK"},
        {"granted,clone,nomarker=EDQUOT", "granted", "granted,clone"},
    };
    for (const auto &m : mounts) {
        SCOPED_TRACE(m.refused);
        SharedRecords shared;
        ASSERT_TRUE(shared.ready());
        QProcess *refused = shared.start(m.refused, "write", QStringLiteral("X"), 10);
        QProcess *writer = shared.start(m.writer, "write", QStringLiteral("W"), 10);
        QProcess *reader = shared.start(m.reader, "read", QStringLiteral("R"));
        shared.go();
        ASSERT_TRUE(refused->waitForFinished(60000));
        EXPECT_EQ(refused->exitCode(), 3);
        EXPECT_TRUE(SharedRecords::ended(writer));
        shared.stop();
        EXPECT_TRUE(SharedRecords::ended(reader));
        const QByteArray log = TestSupport::contents(shared.log());
        EXPECT_EQ(log.count("save\tW"), 10);
        EXPECT_EQ(log.count("\tX-"), 0);
        EXPECT_GT(expectEverySaveStored(shared.path, log), 0);
    }
}

// A copy killed while it holds the database's turn, in the middle of a
// transaction whose pages it has begun to write: the copies waiting take
// its marker over and go on, its journal is rolled back, and the file is
// whole with every save of the others.
TEST(PersonsOnASharedFolder, ACopyKilledWhileItHoldsTheTurnIsTakenOver)
{
    for (const char *locks : {"ENOLCK", "EOPNOTSUPP"}) {
        SCOPED_TRACE(locks);
        SharedRecords shared;
        ASSERT_TRUE(shared.ready());
        const QByteArray before = TestSupport::contents(shared.path);
        QProcess *holder = shared.start(locks, "hold", QStringLiteral("H"));
        shared.go();
        ASSERT_TRUE(shared.logged("holding\t"));
        // Its pages are in the file, the journal that undoes them beside it.
        ASSERT_NE(TestSupport::contents(shared.path), before);
        ASSERT_TRUE(QFileInfo::exists(shared.path + QStringLiteral("-journal")));
        ASSERT_TRUE(QFileInfo::exists(QDir(shared.user.path()).filePath(FolderLock::markerFileName())));
        QProcess *writer = shared.start(locks, "write", QStringLiteral("W"), 10);
        QProcess *reader = shared.start(locks, "read", QStringLiteral("R"));
        // Both wait for the holder: nothing of theirs is in the log yet.
        QThread::msleep(300);
        EXPECT_FALSE(TestSupport::contents(shared.log()).contains("save\t"));
        holder->kill();
        ASSERT_TRUE(holder->waitForFinished());
        EXPECT_TRUE(SharedRecords::ended(writer));
        shared.stop();
        EXPECT_TRUE(SharedRecords::ended(reader));
        const QByteArray log = TestSupport::contents(shared.log());
        EXPECT_EQ(log.count("save\tW"), 10);
        EXPECT_GT(expectEverySaveStored(shared.path, log), 0);
        DatabasePtr db = Database::open(shared.path, Database::Mode::ReadOnly);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Person WHERE Name LIKE 'H-%'")).toInt(), 0);
        db.reset();
        expectNothingLeft(shared.user.path(), false);
    }
}

// A copy on another computer held up in the middle of a save (the computer
// put to sleep) for longer than the others watch its marker: another copy
// takes the folder over, undoes the held-up copy's pages and saves. The
// held-up copy, once it goes on, writes nothing more and is told its change
// was not saved; the other's saves are in the file, whole. On a mount
// without locks, and where one of the two has locks that work.
TEST(PersonsOnASharedFolder, ACopyHeldUpWhileItHoldsTheTurnWritesNothingOnceItGoesOn)
{
    const struct {
        const char *heldUp;
        const char *other;
    } mounts[] = {
        {"ENOLCK,clone,watch=1000", "ENOLCK,watch=1000"},
        {"ENOLCK,clone,watch=1000", "local,watch=1000"},
        {"local,clone,watch=1000", "EOPNOTSUPP,watch=1000"},
    };
    for (const auto &m : mounts) {
        SCOPED_TRACE(std::string(m.heldUp) + " held up, " + m.other + " saving");
        SharedRecords shared;
        ASSERT_TRUE(shared.ready());
        QProcess *heldUp = shared.start(m.heldUp, "stall", QStringLiteral("H"));
        shared.go();
        ASSERT_TRUE(shared.logged("stopping\t"));
        QProcess *writer = shared.start(m.other, "write", QStringLiteral("W"), 5);
        EXPECT_TRUE(SharedRecords::ended(writer));
        ::kill(pid_t(heldUp->processId()), SIGCONT);
        ASSERT_TRUE(heldUp->waitForFinished(60000));
        EXPECT_EQ(heldUp->exitCode(), 4);
        const QByteArray log = TestSupport::contents(shared.log());
        EXPECT_TRUE(log.contains("not saved\t")) << log.toStdString();
        EXPECT_TRUE(log.contains("was not saved")) << log.toStdString();

        EXPECT_EQ(log.count("save\tW"), 5);
        EXPECT_GT(expectEverySaveStored(shared.path, log), 0);
        DatabasePtr db = Database::open(shared.path, Database::Mode::ReadOnly);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Person WHERE Name LIKE 'H-%'")).toInt(), 0);
        db.reset();
        expectNothingLeft(shared.user.path(), false);
        if (HasFailure())
            return;
    }
}

// A copy on another computer stopped after the layer checked that the
// folder is still its own and before the file call that follows (a page of
// the file written, its sync, the journal written or synced, the journal
// removed: the commit), for longer than the others watch its marker, while
// a copy on another computer saves. Its late call reaches no file the
// others use: every save told done is in the file, each index agrees with
// its table, and the stopped copy's merge is in the records whole where it
// was told it was saved, or that it may have been, and not at all where it
// was told it was not.
TEST(PersonsOnASharedFolder, ACopyStoppedBetweenItsCheckAndItsCallHarmsNothing)
{
    const struct {
        const char *step;
        const char *stopped;
        const char *other;
    } cases[] = {
        {"write", "ENOLCK,clone,watch=1000", "ENOLCK,watch=1000"},
        {"sync", "ENOLCK,clone,watch=1000", "ENOLCK,watch=1000"},
        {"journal-write", "ENOLCK,clone,watch=1000", "ENOLCK,watch=1000"},
        {"journal-sync", "ENOLCK,clone,watch=1000", "ENOLCK,watch=1000"},
        {"remove", "ENOLCK,clone,watch=1000", "ENOLCK,watch=1000"},
        // Locks that stay on each computer: every lock granted to both.
        {"write", "granted,clone,watch=1000", "granted,watch=1000"},
        {"remove", "granted,clone,watch=1000", "granted,watch=1000"},
        {"write", "local,clone,watch=1000", "EOPNOTSUPP,watch=1000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.stopped) + " stopped before its " + c.step + ", " + c.other + " saving");
        SharedRecords shared;
        ASSERT_TRUE(shared.ready());
        QProcess *stopped = shared.start(c.stopped, QByteArray("late-").append(c.step).constData(),
                                         QStringLiteral("L"), 50);
        shared.go();
        ASSERT_TRUE(shared.logged("stopping\t"));
        QProcess *writer = shared.start(c.other, "write", QStringLiteral("W"), 5);
        EXPECT_TRUE(SharedRecords::ended(writer));
        ::kill(pid_t(stopped->processId()), SIGCONT);
        ASSERT_TRUE(stopped->waitForFinished(60000));
        const QByteArray log = TestSupport::contents(shared.log());
        EXPECT_EQ(log.count("save\tW"), 5);
        EXPECT_GT(expectEverySaveStored(shared.path, log), 0);
        DatabasePtr db = Database::open(shared.path, Database::Mode::ReadOnly);
        const int merged = db->scalar(QStringLiteral("SELECT count(*) FROM Person WHERE Name LIKE 'L-%'")).toInt();
        db.reset();
        if (stopped->exitCode() == 0)
            EXPECT_EQ(merged, 50) << "told saved";
        else if (log.contains("may have been saved"))
            EXPECT_TRUE(merged == 0 || merged == 50) << merged << " of 50 stored";
        else
            EXPECT_EQ(merged, 0) << "told not saved: " << log.toStdString();
        EXPECT_TRUE(stopped->exitCode() == 0 || stopped->exitCode() == 4) << stopped->exitCode();
        expectNothingLeft(shared.user.path(), false);
        if (HasFailure())
            return;
    }
}
