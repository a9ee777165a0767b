// A user action takes the folder once: holds that end while the program's
// thread runs its event loop keep the folder until control goes back to
// the loop, and nothing else waits for it: a modal dialog, another thread
// and another copy of the program each get it when they ask.
#include "platform/FolderLock.h"
#include "platform/FolderTurn.h"
#include "support/TestSupport.h"
#include "SleepingComputer.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace {

using TestSupport::fromTheLoop;

using TestSupport::contents;

// The longest the program keeps a folder, before any test changes it.
const int programKeepMs = FolderTurn::keepMs();

// Only the event loop lets a kept folder go, unless a case says otherwise.
class ScopedKeep {
public:
    explicit ScopedKeep(int ms) : m_before(FolderTurn::keepMs()) { FolderTurn::setKeepMs(ms); }
    ~ScopedKeep() { FolderTurn::setKeepMs(m_before); }

private:
    int m_before;
};

class FolderTurnTest : public ::testing::Test {
protected:
    bool markerThere() const { return QFileInfo::exists(dir.filePath(FolderLock::markerFileName())); }
    // The folder as no copy holds it: no lock file, no marker.
    QStringList left() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    // `n` statements' worth of holds, one after the other.
    void holds(int n)
    {
        for (int i = 0; i < n; ++i) {
            const FolderLock lock(dir.path());
            ASSERT_TRUE(lock.held()) << qPrintable(lock.error());
        }
    }

    QTemporaryDir dir;
    ScopedKeep keep{60000};
};

} // namespace

// Where the holds end decides how many turns they take and whether the
// folder is kept after the last of them.
TEST_F(FolderTurnTest, HoldsOfOneActionShareOneTurnOnlyOnTheProgramsThreadInItsLoopOrItsStart)
{
    const struct {
        const char *where;
        std::function<void(const std::function<void()> &)> run;
        quint64 turns;
        bool keptAfter;
    } cases[] = {
        {"the program's thread, no event loop", [](const auto &action) { action(); }, 3, false},
        {"an event of the loop", [](const auto &action) { fromTheLoop(action); }, 1, true},
        {"the start, before the loop",
         [](const auto &action) {
             const FolderTurn::Action start;
             action();
         },
         1, true},
        {"another thread, in an event of the program's loop",
         [](const auto &action) { fromTheLoop([&] { std::async(std::launch::async, action).get(); }); }, 3, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        const quint64 before = FolderLock::turnsTaken();
        bool kept = false;
        c.run([&] {
            holds(3);
            kept = markerThere();
        });
        EXPECT_EQ(FolderLock::turnsTaken() - before, c.turns);
        EXPECT_EQ(kept, c.keptAfter);
        // The loop came back, or the start ended: nothing of the turn is left.
        EXPECT_EQ(left(), QStringList());
    }
}

// A kept folder is held as any other: its marker is renewed.
TEST_F(FolderTurnTest, AKeptFolderRenewsItsMarker)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    const QString marker = dir.filePath(FolderLock::markerFileName());
    QByteArray first, later;
    fromTheLoop([&] {
        holds(1);
        first = contents(marker);
        later = first;
        for (int i = 0; i < 300 && later == first; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            later = contents(marker);
        }
    });
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(later, first);
    EXPECT_EQ(later.left(later.lastIndexOf(' ')), first.left(first.lastIndexOf(' ')));
}

// A modal dialog runs a loop of its own: the user looks at it without
// holding the folder.
TEST_F(FolderTurnTest, AModalDialogLetsAKeptFolderGo)
{
    bool keptBefore = false;
    bool heldWhileShown = true;
    fromTheLoop([&] {
        holds(2);
        keptBefore = markerThere();
        QDialog dialog;
        QMetaObject::invokeMethod(
            &dialog,
            [&] {
                heldWhileShown = markerThere();
                dialog.accept();
            },
            Qt::QueuedConnection);
        dialog.exec();
    });
    EXPECT_TRUE(keptBefore);
    EXPECT_FALSE(heldWhileShown);
}

// Another thread of the program takes a kept folder over at once, without
// a turn of its own, and lets it go when its hold ends.
TEST_F(FolderTurnTest, AnotherThreadTakesAKeptFolderAtOnce)
{
    bool kept = false;
    bool taken = false;
    bool leftAfter = true;
    quint64 turns = 0;
    fromTheLoop([&] {
        holds(2);
        kept = markerThere();
        const quint64 before = FolderLock::turnsTaken();
        taken = std::async(std::launch::async, [&] { return FolderLock(dir.path(), 0).held(); }).get();
        turns = FolderLock::turnsTaken() - before;
        leftAfter = markerThere();
    });
    EXPECT_TRUE(kept);
    EXPECT_TRUE(taken);
    EXPECT_EQ(turns, 0u);
    EXPECT_FALSE(leftAfter);
    EXPECT_EQ(left(), QStringList());
}

// A loop that ends right after the action never comes back to let the
// folder go: it goes once kept for the longest time a folder is kept.
TEST_F(FolderTurnTest, AKeptFolderGoesAfterAMomentWhenTheLoopDoesNotComeBack)
{
    QEventLoop loop;
    QMetaObject::invokeMethod(
        &loop,
        [&] {
            holds(1);
            loop.quit();
        },
        Qt::QueuedConnection);
    loop.exec();
    EXPECT_TRUE(markerThere());
    // No events from here: the program's thread does nothing for the folder.
    const ScopedKeep shortly(20);
    for (int i = 0; i < 1000 && markerThere(); ++i)
        QThread::msleep(5);
    EXPECT_EQ(left(), QStringList());
    QCoreApplication::processEvents();
}

// Another copy of the program gets the folder as soon as the action is
// done, and a copy whose loop ends right after an action leaves nothing in
// the folder when it ends.
TEST_F(FolderTurnTest, AnotherCopyGetsTheFolderAfterTheActionAndACopyThatEndsLeavesNothing)
{
    const QString log = dir.filePath(QStringLiteral("holders.log"));
    const QString start = dir.filePath(QStringLiteral("go"));
    TestSupport::put(start, "go");
    const auto copy = [&](const char *rounds, const QString &last) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(VELANTOR_LOCK_HOLDER), {dir.path(), log, start, QStringLiteral("local"),
                                                        QString::fromLatin1(rounds), QStringLiteral("0"), last});
        return p;
    };

    std::unique_ptr<QProcess> other;
    QEventLoop loop;
    QMetaObject::invokeMethod(
        &loop,
        [&] {
            holds(2);
            other = copy("1", QStringLiteral("end"));
            QObject::connect(other.get(), &QProcess::finished, &loop, &QEventLoop::quit);
        },
        Qt::QueuedConnection);
    // The other copy gives up after its own wait if the folder is never let go.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(other && other->state() == QProcess::NotRunning);
    EXPECT_EQ(other->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(other->exitCode(), 0);
    EXPECT_EQ(contents(log).count("in "), 1);
    EXPECT_EQ(left(), (QStringList{QStringLiteral("go"), QStringLiteral("holders.log")}));

    const std::unique_ptr<QProcess> ending = copy("0", QStringLiteral("quit"));
    ASSERT_TRUE(ending->waitForFinished(60000));
    EXPECT_EQ(ending->exitCode(), 0);
    EXPECT_EQ(contents(log).count("in "), 2);
    EXPECT_EQ(left(), (QStringList{QStringLiteral("go"), QStringLiteral("holders.log")}));
}

// A kept folder that another copy took over while it was kept (the marker
// now holds that copy's words) is not handed to the next action as held:
// the next action waits its own turn, and its writes are its own.
TEST_F(FolderTurnTest, AKeptFolderAnotherCopyTookOverIsNotHandedOn)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    const int watchBefore = 5000;
    FolderLock::setWatchMs(300);
    const QString marker = dir.filePath(FolderLock::markerFileName());
    const QByteArray elsewhere = "4242 0123456789abcdef0123456789abcdef 00000000-0000-0000-0000-000000000000 "
                                 "pid:[4026531836] 12345 elsewhere 0000000000000001\n";
    quint64 turns = 0;
    bool stillHeld = false;
    bool heldAgain = false;
    fromTheLoop([&] {
        holds(1);
        ASSERT_TRUE(markerThere());
        // Rewritten under the same inode, as a copy that took it over would.
        QFile f(marker);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_EQ(f.write(elsewhere), elsewhere.size());
        f.close();
        // A few renewals' time (the first may still run at the longer
        // watch's pace): the kept hold finds it lost.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        const quint64 before = FolderLock::turnsTaken();
        const FolderLock next(dir.path());
        heldAgain = next.held();
        turns = FolderLock::turnsTaken() - before;
        stillHeld = FolderLock::stillHeld(dir.path());
    });
    FolderLock::setWatchMs(watchBefore);
    EXPECT_TRUE(heldAgain);
    EXPECT_EQ(turns, 1u);
    EXPECT_TRUE(stillHeld);
    // The other copy's marker was watched out and taken over, never removed
    // by the hold that had lost it; this copy's own is gone with its turn.
    EXPECT_FALSE(markerThere());
}

// The program's start keeps a folder no longer than a moment after its last
// use, even while the start goes on without the folder.
TEST_F(FolderTurnTest, TheStartKeepsAFolderOnlyAMomentAfterItsLastUse)
{
    const ScopedKeep programs(programKeepMs);
    bool goneWhileStarting = false;
    {
        const FolderTurn::Action start;
        holds(2);
        for (int i = 0; i < 400 && markerThere(); ++i)
            QThread::msleep(5);
        goneWhileStarting = !markerThere();
    }
    EXPECT_TRUE(goneWhileStarting);
    EXPECT_EQ(left(), QStringList());
}

// How long a folder has been kept counts the time the computer slept: one
// kept through a sleep longer than the keep goes as the computer wakes.
TEST_F(FolderTurnTest, AKeptFolderCountsTheTimeTheComputerSlept)
{
    const ScopedKeep longer(5000);
    bool goneOnWaking = false;
    {
        const FolderTurn::Action start;
        holds(1);
        ASSERT_TRUE(markerThere());
        const SleepingComputer::Slept slept(8000);
        // Woken: the keeper looks again.
        FolderTurn::setKeepMs(5000);
        for (int i = 0; i < 300 && markerThere(); ++i)
            QThread::msleep(5);
        goneOnWaking = !markerThere();
    }
    EXPECT_TRUE(goneOnWaking);
    EXPECT_EQ(left(), QStringList());
}
