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
// and, where the file system gives no locks, the lock file that could not
// be locked: no journal, no marker.
void expectNothingLeft(const QString &folder, bool locks)
{
    QStringList want{QStringLiteral("RECOS.Dat")};
    if (!locks)
        want << FolderLock::lockFileName();
    want.sort();
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    left.sort();
    EXPECT_EQ(left.join(QStringLiteral(", ")).toStdString(), want.join(QStringLiteral(", ")).toStdString());
}

struct Locks {
    const char *name;
    bool locks;
};
const Locks kFileSystems[] = {{"local", true}, {"ENOLCK", false}, {"EOPNOTSUPP", false}};

} // namespace

// Two copies saving and deleting their own persons while a third reads,
// and one saving while another reads: nothing told done is lost, on every
// file system.
TEST(PersonsOnASharedFolder, CopiesSavingAndReadingAtOnceLoseNothing)
{
    for (const Locks &fs : kFileSystems)
        for (const int writers : {2, 1}) {
            SCOPED_TRACE(std::string(fs.name) + ", writers: " + std::to_string(writers));
            SharedRecords shared;
            ASSERT_TRUE(shared.ready());
            std::vector<QProcess *> saving;
            for (int w = 0; w < writers; ++w)
                saving.push_back(shared.start(fs.name, "write", QStringLiteral("W%1").arg(w), 40));
            QProcess *reader = shared.start(fs.name, "read", QStringLiteral("R"));
            shared.go();
            for (QProcess *copy : saving)
                EXPECT_TRUE(SharedRecords::ended(copy));
            shared.stop();
            EXPECT_TRUE(SharedRecords::ended(reader));
            const QByteArray log = TestSupport::contents(shared.log());
            // Five saves in every five rounds of a writer.
            EXPECT_EQ(log.count("save\tW"), writers * 40);
            EXPECT_GT(expectEverySaveStored(shared.path, log), 0);
            expectNothingLeft(shared.user.path(), fs.locks);
            if (HasFailure())
                return;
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
        QProcess *writer = shared.start(locks, "write", QStringLiteral("W"), 20);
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
        EXPECT_EQ(log.count("save\tW"), 20);
        EXPECT_GT(expectEverySaveStored(shared.path, log), 0);
        DatabasePtr db = Database::open(shared.path, Database::Mode::ReadOnly);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Person WHERE Name LIKE 'H-%'")).toInt(), 0);
        db.reset();
        expectNothingLeft(shared.user.path(), false);
    }
}
