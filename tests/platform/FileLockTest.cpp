// Saves on every file system a user folder can be on: a local disk, a
// network disk that locks only through a descriptor open for writing (as
// NFS does), and one that gives no lock at all. A save always goes on, and
// no write ever removes a part file another write may still be filling.
#include "platform/FileLock.h"
#include "platform/FolderLock.h"
#include "platform/MarkerLook.h"
#include "platform/MarkerTakeover.h"
#include "platform/PartFile.h"
#include "platform/SafeFile.h"
#include "platform/gui/FolderLockWait.h"
#include "platform/gui/PdfCanvas.h"
#include "support/TestSupport.h"
#include "SleepingComputer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <future>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using TestSupport::contents;
using TestSupport::put;

struct FileSystem {
    const char *name;
    FileLock::LockCall lock; // null: this machine's own
    bool locks;              // a lock can be had at all
};

const FileSystem kFileSystems[] = {
    {"local", nullptr, true},
    {"network", TestSupport::networkLock, true},
    {"no locks", TestSupport::noLock, false},
};

int grantedLock(int, int) { return 0; }

// The three, and a mount that grants every lock to every computer (NFS
// with nolock or local_lock, SMB with nobrl).
const FileSystem kFileSystemsAndGranted[] = {
    kFileSystems[0],
    kFileSystems[1],
    kFileSystems[2],
    {"every lock granted", grantedLock, true},
};

} // namespace

// Every save goes on; a part another write is filling stays; a part left by
// a write that was cut off goes wherever a lock can tell it is left over,
// and stays where none can.
TEST(LockedFileSystems, ASaveGoesOnAndNeverTakesAnotherWritesPart)
{
    for (const FileSystem &fs : kFileSystems) {
        SCOPED_TRACE(fs.name);
        TestSupport::ScopedLockCall lock(fs.lock);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("GENDAT.INI"));
        FileError why;
        ASSERT_TRUE(SafeFile::replace(target, "[Velantor]\nSelLang=1\n", &why)) << qPrintable(why.reason());
        EXPECT_EQ(contents(target), QByteArray("[Velantor]\nSelLang=1\n"));

        PartFile running(target);
        ASSERT_TRUE(running.open(&why)) << qPrintable(why.reason());
        ASSERT_TRUE(running.write("[Velantor]\nSelLang=3\n"));
        const QString journal = running.fileName() + QStringLiteral("-journal");
        put(journal, "j");
        const QString stale = PartFile::templateFor(target).replace(QStringLiteral("XXXXXX"), QStringLiteral("StAlE0"));
        put(stale, "left by a write that was cut off");
        put(stale + QStringLiteral("-journal"), "j");

        ASSERT_TRUE(SafeFile::replace(target, "[Velantor]\nSelLang=2\n", &why)) << qPrintable(why.reason());
        EXPECT_EQ(contents(target), QByteArray("[Velantor]\nSelLang=2\n"));
        EXPECT_EQ(contents(running.fileName()), QByteArray("[Velantor]\nSelLang=3\n"));
        EXPECT_EQ(contents(journal), QByteArray("j"));
        EXPECT_TRUE(PartFile::isHeld(running.fileName()));
        EXPECT_EQ(QFileInfo::exists(stale), !fs.locks);
        EXPECT_EQ(QFileInfo::exists(stale + QStringLiteral("-journal")), !fs.locks);

        ASSERT_TRUE(running.commit(&why)) << qPrintable(why.reason());
        EXPECT_EQ(contents(target), QByteArray("[Velantor]\nSelLang=3\n"));
    }
}

// A PDF goes through a part file too.
TEST(LockedFileSystems, APdfIsWritten)
{
    for (const FileSystem &fs : kFileSystems) {
        SCOPED_TRACE(fs.name);
        TestSupport::ScopedLockCall lock(fs.lock);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Ravi-Muhurtha.PDF"));
        PdfCanvas canvas(file, QStringLiteral("Test page"));
        ASSERT_TRUE(canvas.isOpen()) << qPrintable(canvas.error().reason());
        canvas.drawText(QRectF(200, 300, 800, 100), Qt::AlignLeft, QStringLiteral("Muhurtha"));
        EXPECT_TRUE(canvas.finish()) << qPrintable(canvas.error().reason());
        EXPECT_TRUE(SafeFile::isCompletePdf(file));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Ravi-Muhurtha.PDF")});
    }
}

// Holders of one folder's lock take turns, on every file system; none
// waits for ever, and a lock file left behind holds nothing.
TEST(FolderLockTest, HoldersTakeTurnsOnEveryFileSystem)
{
    for (const FileSystem &fs : kFileSystems) {
        SCOPED_TRACE(fs.name);
        TestSupport::ScopedLockCall lock(fs.lock);
        QTemporaryDir dir;
        put(dir.filePath(FolderLock::lockFileName()), "left by a copy that ended");
        std::atomic<int> inside{0};
        std::atomic<int> overlaps{0};
        std::atomic<int> refused{0};
        std::vector<std::thread> copies;
        for (int copy = 0; copy < 3; ++copy)
            copies.emplace_back([&] {
                for (int i = 0; i < 40; ++i) {
                    FolderLock held(dir.path());
                    if (!held.held()) {
                        ++refused;
                        continue;
                    }
                    if (++inside != 1)
                        ++overlaps;
                    std::this_thread::yield();
                    --inside;
                }
            });
        for (std::thread &t : copies)
            t.join();
        EXPECT_EQ(overlaps.load(), 0);
        EXPECT_EQ(refused.load(), 0);
        // Nothing of the lock stays in the user's folder but, where the file
        // system has no locks, the lock file that could not be locked.
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left, fs.locks ? QStringList() : QStringList{FolderLock::lockFileName()});
    }
}

// A change's own steps never wait for the lock their change holds.
TEST(FolderLockTest, AStepOfAChangeTakesNoSecondLock)
{
    QTemporaryDir dir;
    FolderLock outer(dir.path());
    ASSERT_TRUE(outer.held());
    FolderLock inner(dir.path(), 0);
    EXPECT_TRUE(inner.held());
}

namespace {

// What stands at the lock file's name instead of a plain file.
enum class LockFileKind { Folder, DanglingLink, LinkToFile };

// Copies of the program (velantor_lock_holder) on one folder, started at
// one moment; true when every one held the lock in each of its rounds.
struct Copies {
    QString folder;
    QString log;
    // What each copy's file system gives, copy by copy in turn.
    QStringList locks{QStringLiteral("local")};
    int rounds = 3;
    int holdMs = 2;
    QString last = QStringLiteral("end");
    // How each copy differs from the others (velantor_lock_holder's AS),
    // copy by copy in turn; empty: none does.
    QStringList as;

    bool run(int copies)
    {
        const QString start = folder + QStringLiteral("/../start-") + QString::number(++runs);
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < copies; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QStringList args{folder, log, start, locks[i % locks.size()], QString::number(rounds),
                             QString::number(holdMs), last};
            if (!as.isEmpty())
                args << as[i % as.size()];
            p->start(QStringLiteral(VELANTOR_LOCK_HOLDER), args);
            if (!p->waitForStarted())
                return false;
            processes.push_back(std::move(p));
        }
        TestSupport::put(start, "go");
        bool ok = true;
        for (auto &p : processes)
            ok = p->waitForFinished(120000) && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0 && ok;
        return ok;
    }
    int runs = 0;
};

// The lines of a holders' log that broke in on another holder: every "in"
// must be followed by its own "out" before any other line; a "dies" is a
// hold of its own that never ends but by the copy's end.
QStringList overlapsIn(const QByteArray &log)
{
    QStringList broken;
    QByteArray holder;
    for (const QByteArray &line : log.split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2) {
            broken << QString::fromLatin1(line);
            continue;
        }
        if (parts[0] == "in" && holder.isEmpty()) {
            holder = parts[1];
        } else if ((parts[0] == "out" && holder == parts[1]) || (parts[0] == "dies" && holder.isEmpty())) {
            holder.clear();
        } else {
            broken << QString::fromLatin1(line);
            holder.clear();
        }
    }
    return broken;
}

// This process's marker as the lock writes it, with fields changed.
struct MarkerText {
    QByteArray pid = QByteArray::number(qint64(::getpid()));
    QByteArray machine = QSysInfo::machineUniqueId().trimmed();
    QByteArray boot = TestSupport::contents(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed();
    QByteArray pidNamespace = [] {
        char link[128] = {};
        const ssize_t n = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
        return QByteArray(link, int(qMax<ssize_t>(n, 0)));
    }();
    QByteArray start;
    QByteArray host = QSysInfo::machineHostName().toUtf8();
    quint64 beat = 1;

    // As the lock file names its holder.
    QByteArray identity() const
    {
        return pid + ' ' + machine + ' ' + boot + ' ' + pidNamespace + ' ' + start + ' ' + host + '\n';
    }
    // As a marker names it, with the count its copy rewrites.
    QByteArray text() const
    {
        return identity().chopped(1) + ' ' + QByteArray::number(beat, 16).rightJustified(16, '0') + '\n';
    }
};

// A copy on another computer, as its marker names it.
MarkerText onAnotherComputer()
{
    MarkerText m;
    m.pid = "4242";
    m.machine = "0123456789abcdef0123456789abcdef";
    m.boot = "00000000-0000-0000-0000-000000000000";
    m.start = "12345";
    return m;
}

QByteArray startOf(qint64 pid)
{
    const QByteArray stat = TestSupport::contents(QStringLiteral("/proc/%1/stat").arg(pid));
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(19);
}

// A process that runs while the object lives, standing for a copy that
// holds the folder; its marker names it.
class RunningCopy {
public:
    RunningCopy()
    {
        m_process.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        m_process.waitForStarted();
    }
    ~RunningCopy()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    qint64 pid() const { return m_process.processId(); }
    MarkerText marker() const
    {
        MarkerText m;
        m.pid = QByteArray::number(pid());
        m.start = startOf(pid());
        return m;
    }

private:
    QProcess m_process;
};

} // namespace

// A lock file's name that holds a folder or a link is no lock: copies then
// take turns by the marker, on a file system with locks and on one
// without, and what stands there is left as it was.
TEST(FolderLockTest, CopiesTakeTurnsWhenTheLockFileIsAFolderOrALink)
{
    const struct {
        const char *name;
        LockFileKind kind;
    } kinds[] = {
        {"a folder", LockFileKind::Folder},
        {"a dangling link", LockFileKind::DanglingLink},
        {"a link to a file", LockFileKind::LinkToFile},
    };
    for (const auto &k : kinds)
        for (const char *locks : {"local", "none"}) {
            SCOPED_TRACE(std::string(k.name) + ", locks: " + locks);
            QTemporaryDir top;
            const QString folder = top.filePath(QStringLiteral("user"));
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString lockPath = QDir(folder).filePath(FolderLock::lockFileName());
            const QString target = top.filePath(QStringLiteral("target"));
            switch (k.kind) {
            case LockFileKind::Folder:
                ASSERT_TRUE(QDir().mkpath(lockPath));
                break;
            case LockFileKind::DanglingLink:
                ASSERT_TRUE(QFile::link(top.filePath(QStringLiteral("nowhere")), lockPath));
                break;
            case LockFileKind::LinkToFile:
                put(target, "the user's own");
                ASSERT_TRUE(QFile::link(target, lockPath));
                break;
            }
            Copies copies{folder, top.filePath(QStringLiteral("log"))};
            copies.locks = QStringList{QString::fromLatin1(locks)};
            copies.rounds = 8;
            ASSERT_TRUE(copies.run(3));
            const QByteArray log = contents(copies.log);
            EXPECT_EQ(log.count("in "), 24);
            EXPECT_EQ(overlapsIn(log), QStringList());

            // Within one program too: a holder keeps every other out.
            {
                FolderLock held(folder);
                ASSERT_TRUE(held.held());
                EXPECT_FALSE(std::async(std::launch::async, [&] { return FolderLock(folder, 50).held(); }).get());
            }
            const QFileInfo left(lockPath);
            EXPECT_EQ(left.isSymLink(), k.kind != LockFileKind::Folder);
            EXPECT_EQ(left.isDir(), k.kind == LockFileKind::Folder);
            if (k.kind == LockFileKind::LinkToFile)
                EXPECT_EQ(contents(target), QByteArray("the user's own"));
            EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(FolderLock::markerFileName())));
        }
}

// A mount that grants every lock to every computer (NFS with nolock or
// local_lock, SMB with nobrl): the file lock keeps no one out, and the
// lock file names a copy that may still be at work. Copies on two
// computers take turns by the marker alone. So do copies that watch for a
// much shorter time: a holder renews its marker well within the watch, so
// one that holds the folder longer than a watch is never taken over.
TEST(FolderLockTest, CopiesOnAMountThatGrantsEveryLockTakeTurns)
{
    const struct {
        const char *name;
        QStringList locks;
        QStringList as;
        int copies;
        int rounds;
        int holdMs;
    } cases[] = {
        {"every lock granted", {QStringLiteral("granted")}, {QString(), QStringLiteral("clone")}, 4, 8, 2},
        {"held past the watch", {QStringLiteral("none")}, {QStringLiteral("watch=300"), QStringLiteral("clone,watch=300")},
         3, 1, 500},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir top;
        const QString folder = top.filePath(QStringLiteral("user"));
        ASSERT_TRUE(QDir().mkpath(folder));
        Copies copies{folder, top.filePath(QStringLiteral("log"))};
        copies.locks = c.locks;
        copies.as = c.as;
        copies.rounds = c.rounds;
        copies.holdMs = c.holdMs;
        ASSERT_TRUE(copies.run(c.copies));
        const QByteArray log = contents(copies.log);
        EXPECT_EQ(log.count("in "), c.copies * c.rounds);
        EXPECT_EQ(overlapsIn(log), QStringList());
    }
}

// Where there are no locks, copies that end while they hold the folder
// leave their markers; the copies waiting at that moment take each over,
// one copy at a time, round after round.
TEST(FolderLockTest, ALeftOverMarkerIsTakenOverByOneWaitingCopyAtATime)
{
    QTemporaryDir top;
    const QString folder = top.filePath(QStringLiteral("user"));
    ASSERT_TRUE(QDir().mkpath(folder));
    Copies copies{folder, top.filePath(QStringLiteral("log"))};
    copies.locks = QStringList{QStringLiteral("none")};
    copies.rounds = 4;
    copies.holdMs = 1;
    copies.last = QStringLiteral("die");
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(copies.run(4));
        // The last copy to end has left its marker for the next round.
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(FolderLock::markerFileName())));
    }
    const QByteArray log = contents(copies.log);
    EXPECT_EQ(log.count("dies "), 20);
    EXPECT_EQ(log.count("in "), 80);
    EXPECT_EQ(overlapsIn(log), QStringList());
}

// A marker is taken over at once only when its copy has certainly ended:
// one of this boot and process namespace whose process is gone or is
// another process under a pid used again, with or without a machine id.
// Markers of another namespace, another machine, another boot of this
// machine id (an earlier boot, or a cloned computer) and running copies
// are waited for; a copy whose file lock works waits for them too (it may
// share the folder with a copy that reaches it through a mount without
// locks).
TEST(FolderLockTest, AMarkerIsTakenOverAtOnceOnlyWhenItsCopyHasCertainlyEnded)
{
    const RunningCopy running;
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    // Read while it runs or waits to be reaped: Qt tells no pid after.
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    ASSERT_GT(endedPid, 0);

    const MarkerText live = running.marker();
    ASSERT_FALSE(live.start.isEmpty());
    ASSERT_FALSE(live.machine.isEmpty()) << "this machine has no machine id";
    ASSERT_FALSE(live.boot.isEmpty()) << "this machine has no boot id";
    ASSERT_FALSE(live.pidNamespace.isEmpty()) << "this process's namespace cannot be read";
    MarkerText gone = live;
    gone.pid = QByteArray::number(endedPid);
    MarkerText reused = live;
    reused.start = QByteArray::number(live.start.toLongLong() + 1);
    MarkerText otherNamespace = live;
    otherNamespace.pidNamespace = "pid:[1]";
    MarkerText otherMachine = live;
    otherMachine.machine = "0123456789abcdef0123456789abcdef";
    MarkerText otherMachineAndBoot = otherMachine;
    otherMachineAndBoot.boot = "00000000-0000-0000-0000-000000000000";
    otherMachineAndBoot.host = "elsewhere";
    // An earlier boot of this machine reads as a cloned computer does: the
    // same machine id, another boot; the same host name too.
    MarkerText otherBoot = gone;
    otherBoot.boot = "00000000-0000-0000-0000-000000000000";
    MarkerText otherBootOtherNamespace = otherBoot;
    otherBootOtherNamespace.pidNamespace = "pid:[1]";
    MarkerText unknownBoot = gone;
    unknownBoot.boot = "-";
    MarkerText goneNoMachine = gone;
    goneNoMachine.machine = "-";
    MarkerText liveNoMachine = live;
    liveNoMachine.machine = "-";
    // A pid of another namespace names no process here, running or not.
    MarkerText goneOtherNamespace = gone;
    goneOtherNamespace.pidNamespace = "pid:[1]";

    const struct {
        const char *name;
        QByteArray text;
        bool takenOver;
        bool noMachineId = false; // this copy reads no machine id
    } cases[] = {
        {"a running copy", live.text(), false},
        {"an ended copy", gone.text(), true},
        {"a pid used again", reused.text(), true},
        {"another process namespace", otherNamespace.text(), false},
        {"another process namespace, a pid that runs nothing here", goneOtherNamespace.text(), false},
        {"another machine", otherMachine.text(), false},
        {"another machine, another boot", otherMachineAndBoot.text(), false},
        {"this machine id, another boot", otherBoot.text(), false},
        {"this machine id, another boot, another namespace", otherBootOtherNamespace.text(), false},
        {"a boot it could not name", unknownBoot.text(), false},
        {"no machine id, an ended copy", goneNoMachine.text(), true, true},
        {"no machine id, a running copy", liveNoMachine.text(), false, true},
    };
    for (const auto &c : cases)
        for (const FileSystem &fs : {kFileSystems[0], kFileSystems[2]}) {
            SCOPED_TRACE(std::string(c.name) + " on " + fs.name);
            TestSupport::ScopedLockCall lock(fs.lock);
            if (c.noMachineId)
                FolderLock::setIdentity(QByteArray(), live.boot);
            QTemporaryDir dir;
            const QString marker = dir.filePath(FolderLock::markerFileName());
            put(marker, c.text);
            {
                FolderLock taking(dir.path(), 100);
                EXPECT_EQ(taking.held(), c.takenOver);
                if (!c.takenOver) {
                    EXPECT_TRUE(taking.error().contains(QDir::toNativeSeparators(dir.path())))
                        << qPrintable(taking.error());
                    EXPECT_TRUE(taking.error().contains(QDir::toNativeSeparators(marker))) << qPrintable(taking.error());
                    // Named by its process.
                    EXPECT_TRUE(taking.error().contains(QStringLiteral("process ")
                                                        + QString::fromLatin1(c.text.left(c.text.indexOf(' ')))))
                        << qPrintable(taking.error());
                } else {
                    // Held by this copy's own marker now.
                    EXPECT_TRUE(contents(marker).startsWith(QByteArray::number(qint64(::getpid())) + ' '));
                }
            }
            if (c.noMachineId)
                FolderLock::setIdentity(live.machine, live.boot);
            EXPECT_EQ(contents(marker), c.takenOver ? QByteArray("<missing>") : c.text);
            // Nothing but the marker stays in the folder, and the lock file
            // where it could not be locked.
            QStringList left;
            if (!fs.locks)
                left << FolderLock::lockFileName();
            if (!c.takenOver)
                left << FolderLock::markerFileName();
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), left);
        }
}

namespace {

// Dates `path` `seconds` from now (before it when negative), as a file
// server whose clock is that far off this machine's dates what it makes.
void dateFromNow(const QString &path, int seconds)
{
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec += seconds;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// A shorter watch for one test.
class ScopedWatch {
public:
    explicit ScopedWatch(int ms) { FolderLock::setWatchMs(ms); }
    ~ScopedWatch() { FolderLock::setWatchMs(5000); }
};

} // namespace

// A marker that this copy cannot judge by its process (one that names no
// copy, as a copy cut off before writing it leaves it; one of another
// computer, or of another boot of this machine id) is left over once this
// copy has watched it unchanged for the watch time, and waited for while
// it has not: whatever the file server's clock dated it, minutes before
// this machine's clock or after it.
TEST(FolderLockTest, AMarkerIsLeftOverOnceWatchedUnchangedWhateverItsDate)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    const ScopedWatch watch(60);
    MarkerText elsewhere;
    elsewhere.machine = "0123456789abcdef0123456789abcdef";
    elsewhere.boot = "00000000-0000-0000-0000-000000000000";
    elsewhere.start = "12345";
    MarkerText otherBoot;
    otherBoot.boot = "00000000-0000-0000-0000-000000000000";
    otherBoot.start = "12345";
    const struct {
        const char *name;
        std::optional<QByteArray> text; // none: a folder
    } kinds[] = {
        {"empty", QByteArray()},
        {"cut short", QByteArray("12")},
        {"of no known form", QByteArray("held by someone\n")},
        {"a folder", std::nullopt},
        {"of another computer", elsewhere.text()},
        {"of another boot of this machine id", otherBoot.text()},
    };
    for (const auto &k : kinds)
        for (const int skew : {-600, 600})
            for (const bool watchedLongEnough : {true, false}) {
                // Just seen: once, dated before this machine's clock.
                if (!watchedLongEnough && skew > 0)
                    continue;
                SCOPED_TRACE(std::string(k.name) + ", dated " + std::to_string(skew) + " s from now"
                             + (watchedLongEnough ? ", watched" : ", just seen"));
                QTemporaryDir dir;
                const QString marker = dir.filePath(FolderLock::markerFileName());
                if (k.text)
                    put(marker, *k.text);
                else
                    ASSERT_TRUE(QDir().mkpath(marker));
                dateFromNow(marker, skew);
                // Just seen: watched for far less time than a marker must stay unchanged.
                FolderLock::setWatchMs(watchedLongEnough ? 60 : 5000);
                {
                    FolderLock taking(dir.path(), watchedLongEnough ? 3000 : 50);
                    EXPECT_EQ(taking.held(), watchedLongEnough) << qPrintable(taking.error());
                    if (watchedLongEnough)
                        EXPECT_EQ(QFileInfo(marker).isFile(), true);
                }
                EXPECT_EQ(QFileInfo::exists(marker), !watchedLongEnough);
            }
}

// A copy that holds the folder rewrites its marker while it holds it: a
// copy on another computer (here a cloned one: the same machine id and
// host name, another boot) whose marker keeps changing is waited for and
// named however long it holds, whatever its marker's dates.
TEST(FolderLockTest, AMarkerThatKeepsChangingIsWaitedForAndNamed)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    const ScopedWatch watch(250);
    MarkerText clone;
    clone.pid = "4242";
    clone.boot = "00000000-0000-0000-0000-000000000000";
    clone.start = "12345";
    for (const int skew : {-600, 600}) {
        SCOPED_TRACE(skew);
        QTemporaryDir dir;
        const QString marker = dir.filePath(FolderLock::markerFileName());
        put(marker, clone.text());
        dateFromNow(marker, skew);
        std::atomic<bool> holding{true};
        // Rewritten often, and dated as its server dates it each time.
        std::thread beating([&] {
            MarkerText beat = clone;
            while (holding) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                ++beat.beat;
                QFile f(marker);
                if (f.open(QIODevice::ReadWrite))
                    f.write(beat.text());
                f.close();
                dateFromNow(marker, skew);
            }
        });
        FolderLock taking(dir.path(), 500);
        holding = false;
        beating.join();
        EXPECT_FALSE(taking.held());
        EXPECT_TRUE(taking.error().contains(QStringLiteral("process 4242"))) << qPrintable(taking.error());
        EXPECT_TRUE(taking.error().contains(QString::fromUtf8(clone.host))) << qPrintable(taking.error());
        EXPECT_TRUE(contents(marker).startsWith(clone.identity().chopped(1) + ' '));
    }
}

// A holder rewrites the count in its own marker while it holds the folder,
// and nothing else of it.
TEST(FolderLockTest, AHolderRewritesItsMarkerWhileItHolds)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    QTemporaryDir dir;
    const QString marker = dir.filePath(FolderLock::markerFileName());
    FolderLock held(dir.path());
    ASSERT_TRUE(held.held());
    const QByteArray first = contents(marker);
    QByteArray later = first;
    for (int i = 0; i < 300 && later == first; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        later = contents(marker);
    }
    EXPECT_NE(later, first);
    EXPECT_EQ(later.size(), first.size());
    EXPECT_EQ(later.left(later.lastIndexOf(' ')), first.left(first.lastIndexOf(' ')));
}

// A marker is its copy's own by the words the copy last wrote there, not
// by its inode alone: a file system may give a marker made after this
// copy's was taken over the old one's inode. Another copy's words under
// the inode of this copy's marker are neither renewed nor removed, and the
// holder learns it no longer holds the folder.
TEST(FolderLockTest, AMarkerUnderTheInodeOfThisCopysIsAnothersByItsWords)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    const ScopedWatch watch(600);
    const MarkerText elsewhere = onAnotherComputer();
    QTemporaryDir dir;
    const QString marker = dir.filePath(FolderLock::markerFileName());
    {
        FolderLock held(dir.path());
        ASSERT_TRUE(held.held());
        EXPECT_TRUE(FolderLock::stillHeld(dir.path()));
        const auto inode = [&marker] {
            struct stat st {};
            return ::stat(QFile::encodeName(marker).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        const ino_t before = inode();
        // Rewritten in place: the same inode, another copy's words.
        QFile f(marker);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_EQ(f.write(elsewhere.text()), elsewhere.text().size());
        f.close();
        ASSERT_EQ(inode(), before);
        // Several renewals' time.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        EXPECT_EQ(contents(marker), elsewhere.text());
        QString why;
        EXPECT_FALSE(FolderLock::stillHeld(dir.path(), &why));
        EXPECT_TRUE(why.contains(QStringLiteral("another copy took the folder over"))) << qPrintable(why);
    }
    EXPECT_EQ(contents(marker), elsewhere.text());
}

// While the window's own thread waits for the folder, the window keeps
// answering (its timers run) and a small window names the folder and the
// copy that holds it; it goes when the wait ends.
TEST(FolderLockTest, TheWindowAnswersWhileItWaitsAndSaysWhatFor)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    const RunningCopy running;
    QTemporaryDir dir;
    put(dir.filePath(FolderLock::markerFileName()), running.marker().text());

    FolderLockWait::install();
    bool timerRan = false;
    bool visible = false;
    QString said;
    QTimer::singleShot(400, [&] {
        timerRan = true;
        if (auto *box = qobject_cast<QProgressDialog *>(FolderLockWait::shown())) {
            visible = box->isVisible();
            said = box->labelText();
        }
    });
    {
        FolderLock waiting(dir.path(), 2000);
        EXPECT_FALSE(waiting.held());
    }
    FolderLock::setWaitHook(nullptr);
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(dir.path()))) << qPrintable(said);
    EXPECT_TRUE(said.contains(QString::number(running.pid()))) << qPrintable(said);
    EXPECT_EQ(FolderLockWait::shown(), nullptr);
}

// Copies whose locks work and copies on a mount of the same folder without
// locks take turns: each keeps the marker the other looks at. So do copies
// on computers cloned from this one, and copies whose file server dates
// their markers minutes before this machine's clock or after it.
TEST(FolderLockTest, CopiesWithAndWithoutLocksOnOneFolderTakeTurns)
{
    QTemporaryDir top;
    const QString folder = top.filePath(QStringLiteral("user"));
    ASSERT_TRUE(QDir().mkpath(folder));
    Copies copies{folder, top.filePath(QStringLiteral("log"))};
    copies.locks = QStringList{QStringLiteral("local"), QStringLiteral("none")};
    copies.as = QStringList{QString(), QStringLiteral("skew=-600"), QStringLiteral("clone"),
                            QStringLiteral("clone,skew=600"), QString(), QStringLiteral("clone")};
    copies.rounds = 8;
    ASSERT_TRUE(copies.run(6));
    const QByteArray log = contents(copies.log);
    EXPECT_EQ(log.count("in "), 48);
    EXPECT_EQ(overlapsIn(log), QStringList());

    // A holder whose file lock works keeps the marker too, for the others.
    {
        FolderLock held(folder);
        ASSERT_TRUE(held.held());
        EXPECT_TRUE(contents(QDir(folder).filePath(FolderLock::markerFileName()))
                        .startsWith(QByteArray::number(qint64(::getpid())) + ' '));
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(FolderLock::markerFileName())));
}

// A thread's holds need not nest: a thread that holds one folder and asks
// for another takes that one; the folder is let go when the last of the
// thread's holds on it ends, in whatever order; other threads wait for it
// meanwhile, and take a folder no thread holds at once.
TEST(FolderLockTest, HoldsOfAThreadNeedNotNest)
{
    for (const FileSystem &fs : kFileSystems) {
        SCOPED_TRACE(fs.name);
        TestSupport::ScopedLockCall lock(fs.lock);
        QTemporaryDir x, y;
        const auto otherThreadTakes = [](const QString &folder) {
            return std::async(std::launch::async, [&] { return FolderLock(folder, 50).held(); }).get();
        };
        const QString markerY = y.filePath(FolderLock::markerFileName());

        auto outer = std::make_unique<FolderLock>(x.path());
        ASSERT_TRUE(outer->held());
        EXPECT_TRUE(otherThreadTakes(y.path()));
        auto second = std::make_unique<FolderLock>(y.path(), 0);
        ASSERT_TRUE(second->held());
        // Really taken: the marker names this copy, and no thread gets in.
        EXPECT_TRUE(contents(markerY).startsWith(QByteArray::number(qint64(::getpid())) + ' '));
        EXPECT_FALSE(otherThreadTakes(y.path()));
        auto inner = std::make_unique<FolderLock>(x.path(), 0);
        ASSERT_TRUE(inner->held());

        // The first hold of x ends before the inner one: x stays held.
        outer.reset();
        EXPECT_FALSE(otherThreadTakes(x.path()));
        // y ends while x is still held: y is free, x is not.
        second.reset();
        EXPECT_FALSE(QFileInfo::exists(markerY));
        EXPECT_TRUE(otherThreadTakes(y.path()));
        EXPECT_FALSE(otherThreadTakes(x.path()));
        inner.reset();
        EXPECT_TRUE(otherThreadTakes(x.path()));
        EXPECT_FALSE(QFileInfo::exists(x.filePath(FolderLock::markerFileName())));
    }
}

namespace {

// Marker writes that fail as a failing disk makes them fail.
std::atomic<int> writeCalls{0};
std::atomic<int> failErrno{0};
ssize_t writeNothing(int, const void *, size_t)
{
    errno = 0;
    return 0;
}
ssize_t writeFailing(int, const void *, size_t)
{
    errno = failErrno;
    return -1;
}
// Takes a few bytes, then fails: the cause is that of the call that failed.
ssize_t writeShortThenFailing(int fd, const void *data, size_t size)
{
    if (writeCalls++ == 0)
        return ::write(fd, data, std::min<size_t>(size, 3));
    errno = failErrno;
    return -1;
}
int closeFailing(int fd)
{
    ::close(fd);
    errno = failErrno;
    return -1;
}

class ScopedMarkerCalls {
public:
    ScopedMarkerCalls(FolderLock::WriteCall write, FolderLock::CloseCall close)
    {
        writeCalls = 0;
        FolderLock::setMarkerCalls(write, close);
    }
    ~ScopedMarkerCalls() { FolderLock::setMarkerCalls(nullptr, nullptr); }
};

} // namespace

// A marker that cannot be written is told by the cause of the call that
// failed, in the system's words; a write that took nothing and gave no
// cause is told as such, never as a full disk. The folder is refused
// whatever file lock was granted: a full disk too.
TEST(FolderLockTest, AMarkerThatCannotBeWrittenIsToldByItsOwnCause)
{
    const struct {
        const char *name;
        FolderLock::WriteCall write;
        FolderLock::CloseCall close;
        int err;
        QString cause;
        bool noRoom;
    } cases[] = {
        {"a write that takes nothing, no cause", writeNothing, nullptr, 0,
         QStringLiteral("the system took none of it and gave no cause"), false},
        {"a write failing with EIO", writeFailing, nullptr, EIO, QString::fromLocal8Bit(std::strerror(EIO)), false},
        {"a write failing without a number", writeFailing, nullptr, 0,
         QStringLiteral("the system took none of it and gave no cause"), false},
        {"a short write, then EIO", writeShortThenFailing, nullptr, EIO, QString::fromLocal8Bit(std::strerror(EIO)),
         false},
        {"a write failing with ENOSPC", writeFailing, nullptr, ENOSPC, QString::fromLocal8Bit(std::strerror(ENOSPC)),
         true},
        {"a close failing with EIO", nullptr, closeFailing, EIO, QString::fromLocal8Bit(std::strerror(EIO)), false},
        {"a close failing without a number", nullptr, closeFailing, 0,
         QStringLiteral("closing it failed, and the system gave no cause"), false},
    };
    const QString full = QString::fromLocal8Bit(std::strerror(ENOSPC));
    for (const auto &c : cases)
        for (const FileSystem &fs : kFileSystemsAndGranted) {
            SCOPED_TRACE(std::string(c.name) + " on " + fs.name);
            TestSupport::ScopedLockCall lock(fs.lock);
            failErrno = c.err;
            const ScopedMarkerCalls calls(c.write, c.close);
            QTemporaryDir dir;
            FolderLock taking(dir.path(), 300);
            EXPECT_FALSE(taking.held());
            EXPECT_EQ(taking.refusedForNoRoom(), c.noRoom);
            EXPECT_TRUE(taking.error().contains(c.cause)) << qPrintable(taking.error());
            EXPECT_TRUE(taking.error().contains(QDir::toNativeSeparators(dir.path()))) << qPrintable(taking.error());
            EXPECT_EQ(taking.error().contains(full), c.err == ENOSPC) << qPrintable(taking.error());
            // A marker that names no copy is never left behind.
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(FolderLock::markerFileName())));
        }
}

namespace {

std::atomic<int> openErrno{0};
int openFailing(const char *, int, mode_t)
{
    errno = openErrno;
    return -1;
}

class ScopedMarkerOpen {
public:
    explicit ScopedMarkerOpen(int err)
    {
        openErrno = err;
        FolderLock::setMarkerOpenCall(openFailing);
    }
    ~ScopedMarkerOpen() { FolderLock::setMarkerOpenCall(nullptr); }
};

} // namespace

// A marker that cannot be made for want of room or permission: the folder
// is refused, told by the cause, on every mount, one whose locks work or
// grant every lock to every computer (which proves nothing about another
// computer) as well as one without locks; and nothing of the lock stays.
TEST(FolderLockTest, AMarkerThatCannotBeMadeRefusesTheFolderOnEveryMount)
{
    for (const int err : {ENOSPC, EDQUOT, EACCES, EROFS, EPERM, EIO})
        for (const FileSystem &fs : kFileSystemsAndGranted) {
            SCOPED_TRACE(std::string(std::strerror(err)) + " on " + fs.name);
            TestSupport::ScopedLockCall lock(fs.lock);
            const ScopedMarkerOpen failing(err);
            QTemporaryDir dir;
            {
                FolderLock taking(dir.path(), 300);
                EXPECT_FALSE(taking.held());
                EXPECT_EQ(taking.refusedForNoRoom(), err != EIO);
                EXPECT_EQ(taking.noRoomCause(), err != EIO ? err : 0);
                EXPECT_TRUE(taking.error().contains(QString::fromLocal8Bit(std::strerror(err))))
                    << qPrintable(taking.error());
                EXPECT_TRUE(taking.error().contains(QDir::toNativeSeparators(dir.path()))) << qPrintable(taking.error());
            }
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      fs.locks ? QStringList() : QStringList{FolderLock::lockFileName()});
        }
}

// A copy whose file lock works names itself in the lock file too, but a
// granted lock proves nothing of the copy before it (a mount may grant
// every lock to every computer, the copy the lock file names among them):
// a marker of another computer is waited for whatever the lock file says,
// and taken over only once watched unchanged.
TEST(FolderLockTest, AMarkerTheLockFileNamesIsTakenOverOnlyOnceWatched)
{
    MarkerText elsewhere;
    elsewhere.machine = "0123456789abcdef0123456789abcdef";
    elsewhere.boot = "00000000-0000-0000-0000-000000000000";
    elsewhere.start = "12345";
    MarkerText another = elsewhere;
    another.pid = "4242";
    const struct {
        const char *name;
        const FileSystem &fs;
        QByteArray lockFile;
    } cases[] = {
        {"named by the lock file", kFileSystems[0], elsewhere.identity()},
        {"named by the lock file, on a network", kFileSystems[1], elsewhere.identity()},
        {"another copy than the lock file names", kFileSystems[0], another.identity()},
        {"a lock file that cannot be locked", kFileSystems[2], elsewhere.identity()},
    };
    for (const auto &c : cases)
        for (const bool watched : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (watched ? ", watched" : ", just seen"));
            TestSupport::ScopedLockCall lock(c.fs.lock);
            const ScopedWatch watch(watched ? 60 : 5000);
            QTemporaryDir dir;
            const QString marker = dir.filePath(FolderLock::markerFileName());
            put(dir.filePath(FolderLock::lockFileName()), c.lockFile);
            put(marker, elsewhere.text());
            {
                FolderLock taking(dir.path(), watched ? 3000 : 300);
                EXPECT_EQ(taking.held(), watched) << qPrintable(taking.error());
                if (watched) {
                    // Named in both now, for the copies after it.
                    const QByteArray self = QByteArray::number(qint64(::getpid())) + ' ';
                    EXPECT_TRUE(contents(marker).startsWith(self));
                    if (c.fs.locks) {
                        EXPECT_TRUE(contents(dir.filePath(FolderLock::lockFileName())).startsWith(self));
                        EXPECT_TRUE(contents(dir.filePath(FolderLock::lockFileName())).endsWith('\n'));
                    }
                }
            }
            EXPECT_EQ(contents(marker), watched ? QByteArray("<missing>") : elsewhere.text());
        }
}

namespace {

// A new marker held up past the time a holder writes without looking (as
// a late answer of the file server, or a computer put to sleep, holds it
// up): meanwhile another copy took the marker over (moved it away, made
// its own), and this copy's first write lands in the file moved away.
QByteArray takenOverMarker;
QByteArray othersMarkerText;
constexpr int HeldUpMs = 40;

void takeOverWhileHeldUp()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(HeldUpMs));
    ::rename(takenOverMarker.constData(), (takenOverMarker + ".gone").constData());
    QFile theirs(QFile::decodeName(takenOverMarker));
    if (theirs.open(QIODevice::WriteOnly))
        theirs.write(othersMarkerText);
    theirs.close();
}

ssize_t writeHeldUp(int fd, const void *data, size_t size)
{
    takeOverWhileHeldUp();
    return ::write(fd, data, size);
}

int openHeldUp(const char *path, int flags, mode_t mode)
{
    const int fd = ::open(path, flags, mode);
    if (fd >= 0)
        takeOverWhileHeldUp();
    return fd;
}

} // namespace

// The copy that made a marker makes sure it is still its own once written
// where it was held up meanwhile: a marker taken over while its first
// write or its making was held up gives no second holder; this copy waits
// for the other and names it.
TEST(FolderLockTest, AMarkerWhoseFirstWriteWasHeldUpIsCheckedStillOwn)
{
    const MarkerText elsewhere = onAnotherComputer();
    othersMarkerText = elsewhere.text();
    for (const bool inTheWrite : {true, false}) {
        SCOPED_TRACE(inTheWrite ? "the write held up" : "the making held up");
        TestSupport::ScopedLockCall lock(TestSupport::noLock);
        // A holder writes without looking for 30 ms of this watch.
        const ScopedWatch watch(100);
        QTemporaryDir dir;
        const QString marker = dir.filePath(FolderLock::markerFileName());
        takenOverMarker = QFile::encodeName(marker);
        {
            const ScopedMarkerCalls calls(inTheWrite ? writeHeldUp : nullptr, nullptr);
            if (!inTheWrite)
                FolderLock::setMarkerOpenCall(openHeldUp);
            FolderLock taking(dir.path(), 50);
            FolderLock::setMarkerOpenCall(nullptr);
            EXPECT_FALSE(taking.held());
            EXPECT_TRUE(taking.error().contains(QStringLiteral("process 4242"))) << qPrintable(taking.error());
        }
        EXPECT_EQ(contents(marker), elsewhere.text());
    }
}

namespace {

// Another copy's marker put where this copy's was, as a copy that took the
// folder over leaves it: this one moved away, that one made.
void takeOverAs(const QString &marker, const QByteArray &theirs)
{
    ASSERT_EQ(::rename(QFile::encodeName(marker).constData(), QFile::encodeName(marker + ".gone").constData()), 0);
    put(marker, theirs);
}


} // namespace

// A holder whose computer slept (its boot and wall clocks moved on, its
// monotonic clock not) judges its hold by the time it slept: a moment
// asleep changes nothing; past half its renewals' reach it reads its marker
// first and goes on where it is still its own; past its stop, well before
// any watcher could take the folder over, it writes nothing more whatever
// its marker says, and one that finds another copy's marker is told the
// folder was taken over. A hold once lost stays lost, its marker as it was.
TEST(FolderLockTest, AHolderWhoseComputerSleptJudgesItsHoldByTheTimeItSlept)
{
    const MarkerText elsewhere = onAnotherComputer();
    const struct {
        const char *name;
        qint64 sleptMs;
        bool takenOver;
        bool held;
        const char *why;
    } cases[] = {
        {"a moment", 500, false, true, ""},
        {"past the time it writes without looking", 2200, false, true, ""},
        {"past its stop, within the others' watch", 4000, false, false, "could not renew its hold on the folder"},
        {"through another copy's takeover", 8000, true, false, "another copy took the folder over"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::ScopedLockCall lock(TestSupport::noLock);
        QTemporaryDir dir;
        const QString marker = dir.filePath(FolderLock::markerFileName());
        {
            FolderLock held(dir.path());
            ASSERT_TRUE(held.held());
            ASSERT_TRUE(FolderLock::stillHeld(dir.path()));
            const SleepingComputer::Slept slept(c.sleptMs);
            if (c.takenOver)
                takeOverAs(marker, elsewhere.text());
            QString why;
            EXPECT_EQ(FolderLock::stillHeld(dir.path(), &why), c.held) << qPrintable(why);
            EXPECT_TRUE(why.contains(QString::fromLatin1(c.why))) << qPrintable(why);
            if (!c.held) {
                EXPECT_FALSE(FolderLock::stillHeld(dir.path()));
            }
        }
        // Its own marker went with the hold; another copy's stays.
        EXPECT_EQ(contents(marker), c.takenOver ? elsewhere.text() : QByteArray("<missing>"));
    }
}

// A hold the renewals found lost (another copy's words under its marker's
// name) stays lost for the thread that writes, however recent its last
// renewal: its writes stop at once, not at its next look. The renewals of
// two folders go in one round, the first folder's before the second's, so a
// second round seen on the second folder has looked at the first.
TEST(FolderLockTest, AHoldTheRenewalsFoundLostStaysLostForTheWriter)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    // Renewals every 250 ms; a renewal 900 ms old is still fresh.
    const ScopedWatch watch(3000);
    const MarkerText elsewhere = onAnotherComputer();
    QTemporaryDir top;
    const QString first = top.filePath(QStringLiteral("a")), second = top.filePath(QStringLiteral("b"));
    ASSERT_TRUE(QDir().mkpath(first) && QDir().mkpath(second));
    const QString firstMarker = QDir(first).filePath(FolderLock::markerFileName());
    const QString secondMarker = QDir(second).filePath(FolderLock::markerFileName());
    const auto nextRound = [&] {
        const QByteArray before = contents(secondMarker);
        for (int i = 0; i < 2000 && contents(secondMarker) == before; ++i)
            QThread::msleep(2);
        return contents(secondMarker) != before;
    };
    {
        FolderLock a(first);
        FolderLock b(second);
        ASSERT_TRUE(a.held() && b.held());
        ASSERT_TRUE(nextRound());
        // Rewritten in place, as a copy that took it over under its inode would.
        QFile f(firstMarker);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_EQ(f.write(elsewhere.text()), elsewhere.text().size());
        f.close();
        ASSERT_TRUE(nextRound());
        QString why;
        EXPECT_FALSE(FolderLock::stillHeld(first, &why));
        EXPECT_TRUE(why.contains(QStringLiteral("another copy took the folder over"))) << qPrintable(why);
        EXPECT_TRUE(FolderLock::stillHeld(second));
    }
    EXPECT_EQ(contents(firstMarker), elsewhere.text());
    EXPECT_FALSE(QFileInfo::exists(secondMarker));
}

namespace {

// Looks at this copy's marker that fail once, as a full descriptor table,
// a failing disk or a stale network handle fails them: the next open of
// the kind asked for (read, or read and write) on the thread asked for (or
// on any other), with `failWith`.
std::atomic<int> failingLooks{0};
std::atomic<int> failWith{EMFILE};
std::atomic<int> failingFlags{O_RDONLY};
std::atomic<bool> onThisThreadOnly{false};
std::thread::id failingThread;

int lookFailingOnce(const char *path, int flags, mode_t mode)
{
    const bool here = std::this_thread::get_id() == failingThread;
    if ((flags & O_ACCMODE) == failingFlags && here == onThisThreadOnly.load() && failingLooks > 0) {
        --failingLooks;
        errno = failWith;
        return -1;
    }
    return ::open(path, flags, mode);
}

class ScopedMarkerRead {
public:
    explicit ScopedMarkerRead(FolderLock::OpenCall call) { FolderLock::setMarkerReadCall(call); }
    ~ScopedMarkerRead() { FolderLock::setMarkerReadCall(nullptr); }
};

} // namespace

// A look at this copy's marker that fails (EMFILE, EIO, ESTALE) is only a
// look: the hold is not lost by it, and keeps the words it last wrote, so
// its release removes its marker. Where the look after a renewal fails, the
// renewal's count is in the marker; where the writer's own look fails, that
// one write waits for a look that works.
TEST(FolderLockTest, AFailedLookLosesNothingAndTheReleaseRemovesTheMarker)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    const ScopedMarkerRead reads(lookFailingOnce);
    failingThread = std::this_thread::get_id();
    for (const int err : {EMFILE, EIO, ESTALE})
        for (const bool writers : {false, true}) {
            SCOPED_TRACE(std::string(std::strerror(err)) + (writers ? ", the writer's look" : ", after a renewal"));
            const ScopedWatch watch(1200);
            QTemporaryDir dir;
            const QString marker = dir.filePath(FolderLock::markerFileName());
            {
                FolderLock held(dir.path());
                ASSERT_TRUE(held.held());
                failWith = err;
                if (!writers) {
                    // The renewals' look after their write.
                    failingFlags = O_RDONLY;
                    onThisThreadOnly = false;
                    const QByteArray before = contents(marker);
                    failingLooks = 1;
                    for (int i = 0; i < 2000 && (failingLooks > 0 || contents(marker) == before); ++i)
                        QThread::msleep(2);
                    ASSERT_EQ(failingLooks.load(), 0);
                    EXPECT_TRUE(FolderLock::stillHeld(dir.path()));
                } else {
                    // The writer reads its marker before it writes.
                    failingFlags = O_RDWR;
                    onThisThreadOnly = true;
                    const SleepingComputer::Slept slept(500);
                    failingLooks = 1;
                    QString why;
                    EXPECT_FALSE(FolderLock::stillHeld(dir.path(), &why));
                    EXPECT_TRUE(why.contains(QStringLiteral("could not read its lock"))) << qPrintable(why);
                    EXPECT_TRUE(FolderLock::stillHeld(dir.path()));
                }
                failingLooks = 0;
            }
            EXPECT_FALSE(QFileInfo::exists(marker));
        }
}

namespace {

// Makes a marker as a file server that answers late: past the time a
// holder writes without looking (30 ms of a 100 ms watch).
int openLate(const char *path, int flags, mode_t mode)
{
    const int fd = ::open(path, flags, mode);
    QThread::msleep(45);
    return fd;
}

} // namespace

// A new marker whose making was held up is looked at before it counts as
// held; where that look fails and so does the first look before it is
// removed, it is looked at again, so no marker of this live copy is left
// behind to keep every copy of this boot out until it ends.
TEST(FolderLockTest, AMarkerMadeLateWhoseLooksFailIsNotLeftBehind)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    const ScopedWatch watch(100);
    const ScopedMarkerRead reads(lookFailingOnce);
    failingThread = std::this_thread::get_id();
    failWith = EIO;
    failingFlags = O_RDONLY;
    onThisThreadOnly = true;
    QTemporaryDir dir;
    const QString marker = dir.filePath(FolderLock::markerFileName());
    {
        // The renewal's look after its write, then the look before the
        // marker is removed.
        failingLooks = 2;
        FolderLock::setMarkerOpenCall(openLate);
        FolderLock taking(dir.path(), 2000);
        FolderLock::setMarkerOpenCall(nullptr);
        failingLooks = 0;
        EXPECT_TRUE(taking.held()) << qPrintable(taking.error());
    }
    EXPECT_FALSE(QFileInfo::exists(marker));
}

namespace {

// Another copy takes the folder over between this copy's opening of its
// marker to renew it and its write: its marker moved away, another made.
QByteArray theirs;
std::atomic<bool> takeOverAtRenewal{false};

int takenOverAtRenewal(const char *path, int flags, mode_t mode)
{
    const int fd = ::open(path, flags, mode);
    if (fd >= 0 && (flags & O_ACCMODE) == O_RDWR && std::this_thread::get_id() == failingThread
        && takeOverAtRenewal.exchange(false)) {
        ::rename(path, (QByteArray(path) + ".gone").constData());
        put(QFile::decodeName(path), theirs);
    }
    return fd;
}

} // namespace

// A renewal looks once more after its write: a marker moved away by
// another copy while it was renewed got the count, and the folder is no
// longer this copy's. The other copy's marker stays.
TEST(FolderLockTest, ARenewalLooksBackAndFindsAMarkerTakenOverMeanwhile)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    const ScopedMarkerRead reads(takenOverAtRenewal);
    failingThread = std::this_thread::get_id();
    theirs = onAnotherComputer().text();
    QTemporaryDir dir;
    const QString marker = dir.filePath(FolderLock::markerFileName());
    {
        FolderLock held(dir.path());
        ASSERT_TRUE(held.held());
        // Past the time it writes without looking: the writer renews.
        const SleepingComputer::Slept slept(2200);
        takeOverAtRenewal = true;
        QString why;
        EXPECT_FALSE(FolderLock::stillHeld(dir.path(), &why));
        EXPECT_FALSE(takeOverAtRenewal.load());
        EXPECT_TRUE(why.contains(QStringLiteral("another copy took the folder over"))) << qPrintable(why);
    }
    EXPECT_EQ(contents(marker), theirs);
}

// A marker judged left over is removed only while it is still the one
// judged, by its inode and its words: one made under the judged one's inode
// (a file system may give a new file a removed one's inode), or rewritten
// since, is put back.
TEST(FolderLockTest, AMarkerIsMovedAwayOnlyWhileItIsTheOneJudged)
{
    const QByteArray judgedText = onAnotherComputer().text();
    MarkerText later = onAnotherComputer();
    later.pid = "4343";
    for (const bool rewritten : {false, true}) {
        SCOPED_TRACE(rewritten ? "other words under its inode" : "still the one judged");
        QTemporaryDir dir;
        const QString marker = dir.filePath(FolderLock::markerFileName());
        put(marker, judgedText);
        const QByteArray path = QFile::encodeName(marker);
        const MarkerLook::Seen judged = MarkerLook::look(path);
        if (rewritten) {
            QFile f(marker);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
            ASSERT_EQ(f.write(later.text()), later.text().size());
        }
        ASSERT_EQ(MarkerLook::look(path).ino, judged.ino);
        EXPECT_EQ(MarkerTakeover::moveAway(path, judged), !rewritten);
        EXPECT_EQ(contents(marker), rewritten ? later.text() : QByteArray("<missing>"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                  rewritten ? 1 : 0);
    }
}

// A wait for the folder counts the time the computer slept: a wait the
// computer slept through is over when it wakes, and looks no more.
TEST(FolderLockTest, AWaitTheComputerSleptThroughIsOver)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    const RunningCopy running;
    QTemporaryDir dir;
    put(dir.filePath(FolderLock::markerFileName()), running.marker().text());
    int looksAfter = -1;
    FolderLock::setWaitHook([&](const QString &waitingFor) {
        if (waitingFor.isEmpty())
            return;
        if (looksAfter < 0)
            SleepingComputer::sleepFor(61000);
        ++looksAfter;
    });
    {
        FolderLock waiting(dir.path(), 60000);
        EXPECT_FALSE(waiting.held());
    }
    SleepingComputer::wake();
    FolderLock::setWaitHook(nullptr);
    EXPECT_EQ(looksAfter, 0);
}

// A watcher whose computer slept while it watched another computer's
// marker counts the time asleep, but takes the marker over only where it
// stayed unchanged from one look to the next: one its copy renewed
// meanwhile is watched again from then on.
TEST(FolderLockTest, AWatcherThatSleptTakesOverOnlyAMarkerThatStayedUnchanged)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    MarkerText elsewhere = onAnotherComputer();
    for (const bool renewed : {false, true}) {
        SCOPED_TRACE(renewed ? "renewed while it slept" : "unchanged while it slept");
        QTemporaryDir dir;
        const QString marker = dir.filePath(FolderLock::markerFileName());
        put(marker, elsewhere.text());
        bool slept = false;
        FolderLock::setWaitHook([&](const QString &waitingFor) {
            if (waitingFor.isEmpty() || slept)
                return;
            slept = true;
            SleepingComputer::sleepFor(8000);
            if (renewed) {
                MarkerText later = elsewhere;
                ++later.beat;
                put(marker, later.text());
            }
        });
        {
            FolderLock taking(dir.path(), 300);
            EXPECT_EQ(taking.held(), !renewed) << qPrintable(taking.error());
        }
        SleepingComputer::wake();
        FolderLock::setWaitHook(nullptr);
        EXPECT_TRUE(slept);
        EXPECT_EQ(QFileInfo::exists(marker), renewed);
    }
}

namespace {

std::atomic<int> readsFailing{0};
int everyReadFailing(const char *path, int flags, mode_t mode)
{
    if ((flags & O_ACCMODE) == O_RDONLY && readsFailing > 0) {
        errno = readsFailing;
        return -1;
    }
    return ::open(path, flags, mode);
}

} // namespace

// A marker this copy cannot read (every look fails, as on a failing disk)
// is never judged left over by what it could not read, however long it
// waits: it is waited for, and stays.
TEST(FolderLockTest, AMarkerThatCannotBeReadIsNeverTakenOver)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    const ScopedWatch watch(60);
    const ScopedMarkerRead reads(everyReadFailing);
    const QByteArray elsewhere = onAnotherComputer().text();
    for (const int err : {EIO, ESTALE}) {
        SCOPED_TRACE(std::strerror(err));
        QTemporaryDir dir;
        const QString marker = dir.filePath(FolderLock::markerFileName());
        put(marker, elsewhere);
        readsFailing = err;
        {
            FolderLock taking(dir.path(), 400);
            EXPECT_FALSE(taking.held());
            EXPECT_TRUE(taking.error().contains(QStringLiteral("could not be read"))) << qPrintable(taking.error());
        }
        readsFailing = 0;
        EXPECT_EQ(contents(marker), elsewhere);
    }
}
