// What the folder's turn promises, each held to where a small change would
// break it: a watcher watches the whole watch, a look that failed judges
// nothing, a renewal counts only once looked back at, and the renewals and
// the writer never judge the hold at once. Markers alone keep the copies
// apart here (a file system without locks).
#include "platform/FolderLock.h"
#include "platform/MarkerLook.h"
#include "support/TestSupport.h"
#include "SleepingComputer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using TestSupport::contents;
using TestSupport::put;

// A copy on another computer, as its marker names it: judged only by
// watching it.
const QByteArray kTheirs = "4242 0123456789abcdef0123456789abcdef 00000000-0000-0000-0000-000000000000 "
                           "pid:[4026531836] 12345 elsewhere 0000000000000001\n";

class ScopedWatch {
public:
    explicit ScopedWatch(int ms) { FolderLock::setWatchMs(ms); }
    ~ScopedWatch() { FolderLock::setWatchMs(5000); }
};

// Waits (boundedly) until the marker's words change: a renewal went by.
bool renewedAgain(const QString &marker)
{
    const QByteArray before = contents(marker);
    for (int i = 0; i < 2500 && contents(marker) == before; ++i)
        QThread::msleep(2);
    return contents(marker) != before;
}

// The three calls of a look at a marker, each failing as a failing disk or
// a stale network handle fails it: the next `failing` of the kind chosen,
// on the threads chosen, with `failWith`.
enum class LookCall { Stat, Open, Read };
enum class Where { ThisThread, OtherThreads, Everywhere };
std::atomic<int> failing{0};
std::atomic<int> failWith{EIO};
std::atomic<LookCall> failingCall{LookCall::Stat};
std::atomic<Where> failingWhere{Where::ThisThread};
std::thread::id thisThread;

bool failsNow(LookCall call)
{
    if (failingCall != call)
        return false;
    const bool here = std::this_thread::get_id() == thisThread;
    if ((failingWhere == Where::ThisThread && !here) || (failingWhere == Where::OtherThreads && here))
        return false;
    int left = failing.load();
    while (left > 0 && !failing.compare_exchange_weak(left, left - 1)) {
    }
    if (left <= 0)
        return false;
    errno = failWith;
    return true;
}

int statFailing(const char *path, struct stat *st) { return failsNow(LookCall::Stat) ? -1 : ::lstat(path, st); }

// Only a look's open (read-only): a renewal opens its marker to rewrite it.
int openFailing(const char *path, int flags, mode_t mode)
{
    if ((flags & O_ACCMODE) == O_RDONLY && failsNow(LookCall::Open))
        return -1;
    return ::open(path, flags, mode);
}

ssize_t readFailing(int fd, void *data, size_t size) { return failsNow(LookCall::Read) ? -1 : ::read(fd, data, size); }

// The failing calls in place of the system's while the object lives; none
// fails until asked.
class FailingLooks {
public:
    FailingLooks()
    {
        failing = 0;
        thisThread = std::this_thread::get_id();
        MarkerLook::setStatCall(statFailing);
        FolderLock::setMarkerReadCall(openFailing);
        MarkerLook::setReadCall(readFailing);
    }
    ~FailingLooks()
    {
        failing = 0;
        MarkerLook::setStatCall(nullptr);
        FolderLock::setMarkerReadCall(nullptr);
        MarkerLook::setReadCall(nullptr);
    }
    FailingLooks(const FailingLooks &) = delete;
    FailingLooks &operator=(const FailingLooks &) = delete;

    void fail(LookCall call, Where where, int times, int err = EIO)
    {
        failingCall = call;
        failingWhere = where;
        failWith = err;
        failing = times;
    }
    bool allFailed() const { return failing.load() == 0; }
    void stop() { failing = 0; }
};

const char *nameOf(LookCall call)
{
    switch (call) {
    case LookCall::Stat:
        return "lstat";
    case LookCall::Open:
        return "open";
    case LookCall::Read:
        return "read";
    }
    return "";
}

} // namespace

// A marker this copy cannot judge by its process is taken over only once
// it has stood unchanged for the whole watch, by the clock that counts the
// computer's sleep: a watcher whose computer slept through most of the
// watch still waits, and one that slept through all of it takes it over.
TEST(FolderTurnPromises, AWatcherWatchesTheWholeWatchBeforeItTakesAMarkerOver)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    const int watchMs = 20000;
    const ScopedWatch watch(watchMs);
    const struct {
        const char *name;
        qint64 sleptMs;
        int waitMs; // ends the wait before the watch could end, where it must not
        bool taken;
    } cases[] = {
        {"slept through most of the watch", watchMs * 8 / 10, watchMs * 8 / 10 + 300, false},
        {"slept through the whole watch", watchMs, watchMs + 1000, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString marker = dir.filePath(FolderLock::markerFileName());
        put(marker, kTheirs);
        // Asleep right after the first look, which began the watch.
        bool slept = false;
        FolderLock::setWaitHook([&](const QString &waitingFor) {
            if (waitingFor.isEmpty() || slept)
                return;
            slept = true;
            SleepingComputer::sleepFor(c.sleptMs);
        });
        bool held = false;
        {
            const FolderLock taking(dir.path(), c.waitMs);
            held = taking.held();
        }
        SleepingComputer::wake();
        FolderLock::setWaitHook(nullptr);
        EXPECT_TRUE(slept);
        EXPECT_EQ(held, c.taken);
        EXPECT_EQ(contents(marker), c.taken ? QByteArray("<missing>") : kTheirs);
    }
}

// A look at a marker whose lstat or read fails (a stale network handle, a
// failing disk) is a failed look, as one whose open fails: it judges
// nothing. A copy waiting for another computer's marker that it cannot look
// at waits, and neither takes it over nor counts it gone; a holder whose
// look back after a renewal fails once does not count its hold lost, and
// its renewals go on; a holder whose look fails as it lets the folder go
// looks again and removes its marker.
TEST(FolderTurnPromises, AFailedStatOrReadOfAMarkerJudgesNothing)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    FailingLooks looks;
    const struct {
        LookCall call;
        int err;
    } failures[] = {{LookCall::Stat, ESTALE}, {LookCall::Read, EIO}, {LookCall::Open, EMFILE}};
    for (const auto &[call, err] : failures) {
        SCOPED_TRACE(std::string(nameOf(call)) + ": " + std::strerror(err));
        {
            SCOPED_TRACE("a copy waiting for another's marker");
            const ScopedWatch watch(60);
            QTemporaryDir dir;
            const QString marker = dir.filePath(FolderLock::markerFileName());
            put(marker, kTheirs);
            // Every look of the wait fails; a bound, so that a wait that
            // looks again without a pause ends too.
            looks.fail(call, Where::ThisThread, 1000, err);
            bool held = false;
            {
                const FolderLock taking(dir.path(), 250);
                held = taking.held();
            }
            looks.stop();
            EXPECT_FALSE(held);
            EXPECT_EQ(contents(marker), kTheirs);
        }
        {
            SCOPED_TRACE("a holder's look back after a renewal");
            // Renewals every 400 ms, lost at 2880 ms: a busy machine's
            // renewal late after the failed one loses nothing.
            const ScopedWatch watch(4800);
            QTemporaryDir dir;
            const QString marker = dir.filePath(FolderLock::markerFileName());
            {
                FolderLock held(dir.path());
                ASSERT_TRUE(held.held());
                looks.fail(call, Where::OtherThreads, 1, err);
                for (int i = 0; i < 2500 && !looks.allFailed(); ++i)
                    QThread::msleep(2);
                ASSERT_TRUE(looks.allFailed());
                EXPECT_TRUE(renewedAgain(marker));
                EXPECT_TRUE(FolderLock::stillHeld(dir.path()));
            }
            EXPECT_EQ(contents(marker), QByteArray("<missing>"));
        }
        // As it lets go a copy looks at its marker where it moved it, by
        // opening it: no look at its name.
        if (call != LookCall::Stat) {
            SCOPED_TRACE("a holder's look as it lets go");
            QTemporaryDir dir;
            const QString marker = dir.filePath(FolderLock::markerFileName());
            {
                FolderLock held(dir.path());
                ASSERT_TRUE(held.held());
                looks.fail(call, Where::ThisThread, 1, err);
            }
            EXPECT_TRUE(looks.allFailed());
            looks.stop();
            EXPECT_EQ(contents(marker), QByteArray("<missing>"));
        }
    }
}

// A renewal whose look back at its marker fails is no renewal: the writer,
// whose last renewal is past the time it writes without looking, is not let
// write, and its next write looks again rather than trusting a renewal that
// was never seen. Once the looks work again it writes, and the hold was
// never lost.
TEST(FolderTurnPromises, ARenewalWhoseLookBackFailedIsNoRenewal)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    // Renewals every 833 ms, written without a look for 3 s, lost at 6 s.
    const ScopedWatch watch(10000);
    FailingLooks looks;
    QTemporaryDir dir;
    const QString marker = dir.filePath(FolderLock::markerFileName());
    {
        FolderLock held(dir.path());
        ASSERT_TRUE(held.held());
        // Every look back fails, the renewals' and the writer's alike.
        looks.fail(LookCall::Open, Where::Everywhere, 100000);
        const SleepingComputer::Slept slept(4000);
        EXPECT_FALSE(FolderLock::stillHeld(dir.path()));
        EXPECT_FALSE(FolderLock::stillHeld(dir.path()));
        looks.stop();
        EXPECT_TRUE(FolderLock::stillHeld(dir.path()));
    }
    EXPECT_EQ(contents(marker), QByteArray("<missing>"));
}

namespace {

class ScopedMarkerRead {
public:
    explicit ScopedMarkerRead(FolderLock::OpenCall call) { FolderLock::setMarkerReadCall(call); }
    ~ScopedMarkerRead() { FolderLock::setMarkerReadCall(nullptr); }
    ScopedMarkerRead(const ScopedMarkerRead &) = delete;
    ScopedMarkerRead &operator=(const ScopedMarkerRead &) = delete;
};

// The writer's look back after its renewal held up (a file server that
// answers late) for `lateMs`, once asked: meanwhile the renewals come due.
std::atomic<bool> lookBackLate{false};
std::atomic<int> lateMs{0};

int lateOnThisThread(const char *path, int flags, mode_t mode)
{
    if ((flags & O_ACCMODE) == O_RDONLY && std::this_thread::get_id() == thisThread && lookBackLate.exchange(false))
        QThread::msleep(lateMs);
    return ::open(path, flags, mode);
}

} // namespace

// The writer's renewal and the renewals' own never judge the hold at once:
// one that read the marker while the other had just written its new count
// would take that count for another copy's words and count the hold lost.
// The writer's look back is held up for a few renewals' time: the hold stays
// the writer's, and the renewals go on after it.
TEST(FolderTurnPromises, TheRenewalsAndTheWriterNeverJudgeTheHoldAtOnce)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    // Renewals every 400 ms, written without a look for 1440 ms, lost at
    // 2880 ms; the look back is late for 960 ms.
    const int watchMs = 4800;
    const ScopedWatch watch(watchMs);
    thisThread = std::this_thread::get_id();
    lateMs = watchMs / 5;
    const ScopedMarkerRead reads(lateOnThisThread);
    QTemporaryDir dir;
    const QString marker = dir.filePath(FolderLock::markerFileName());
    {
        FolderLock held(dir.path());
        ASSERT_TRUE(held.held());
        // Right after a renewal, asleep past the time the writer writes
        // without a look: the writer renews, and its look back is late.
        // Tried again where a renewal came between (the writer then had
        // nothing to renew).
        bool late = false;
        for (int attempt = 0; attempt < 5 && !late; ++attempt) {
            ASSERT_TRUE(renewedAgain(marker));
            lookBackLate = true;
            SleepingComputer::sleepFor(watchMs * 32 / 100);
            QString why;
            EXPECT_TRUE(FolderLock::stillHeld(dir.path(), &why)) << qPrintable(why);
            late = !lookBackLate.exchange(false);
            SleepingComputer::wake();
        }
        ASSERT_TRUE(late);
        QString why;
        EXPECT_TRUE(FolderLock::stillHeld(dir.path(), &why)) << qPrintable(why);
        EXPECT_TRUE(renewedAgain(marker));
        EXPECT_TRUE(FolderLock::stillHeld(dir.path(), &why)) << qPrintable(why);
    }
    EXPECT_EQ(contents(marker), QByteArray("<missing>"));
}
