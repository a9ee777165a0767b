// What the folder's turn tells the user names the true cause, and no copy
// waits for itself: a marker of this very process that no turn of it owns
// is taken back at once; a wait for another change of this program is told
// as that; a marker this copy could not look at is told by the cause of the
// failed look, never with the advice to remove a marker that may be live.
// Nothing is written in a folder without its turn: an inner hold of a
// folder found lost is refused, and so is a file written or removed there.
#include "platform/FileLock.h"
#include "platform/FolderLock.h"
#include "platform/MarkerIdentity.h"
#include "platform/SafeFile.h"
#include "support/TestSupport.h"
#include "SleepingComputer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <thread>

namespace {

using TestSupport::contents;
using TestSupport::put;

struct FileSystem {
    const char *name;
    FileLock::LockCall lock; // null: this machine's own
};

const FileSystem kFileSystems[] = {{"local", nullptr}, {"no locks", TestSupport::noLock}};

// Another copy's marker, on another computer.
const QByteArray kTheirs = "4242 0123456789abcdef0123456789abcdef 00000000-0000-0000-0000-000000000000 "
                           "pid:[4026531836] 12345 elsewhere 0000000000000001\n";

// This process's marker, as its own release would have left it.
QByteArray thisProcessMarker() { return MarkerIdentity::identity() + ' ' + MarkerIdentity::beatText(7) + '\n'; }

// This process's words with one field changed (1: machine, 2: boot, 3: namespace).
QByteArray thisProcessWith(int field, const QByteArray &value)
{
    QList<QByteArray> f = MarkerIdentity::identity().split(' ');
    f[field] = value;
    return f.join(' ') + ' ' + MarkerIdentity::beatText(7) + '\n';
}

QByteArray thisPid() { return QByteArray::number(qint64(::getpid())); }

// This copy's marker moved away and another copy's made, as a copy that
// took the folder over leaves them.
void takenOver(const QString &folder)
{
    const QString marker = QDir(folder).filePath(FolderLock::markerFileName());
    std::rename(QFile::encodeName(marker).constData(), QFile::encodeName(marker + ".gone").constData());
    put(marker, kTheirs);
}

// Looks at a marker (opened read-only) fail with `readsFailing`, while it
// is not 0: a failing disk, a network mount, or a full descriptor table.
std::atomic<int> readsFailing{0};
int failingReads(const char *path, int flags, mode_t mode)
{
    if ((flags & O_ACCMODE) == O_RDONLY && readsFailing != 0) {
        errno = readsFailing;
        return -1;
    }
    return ::open(path, flags, mode);
}

class ScopedFailingReads {
public:
    ScopedFailingReads() { FolderLock::setMarkerReadCall(failingReads); }
    ~ScopedFailingReads()
    {
        readsFailing = 0;
        FolderLock::setMarkerReadCall(nullptr);
    }
    ScopedFailingReads(const ScopedFailingReads &) = delete;
    ScopedFailingReads &operator=(const ScopedFailingReads &) = delete;
};

// What the waits told, while the object lives.
class WaitTexts {
public:
    WaitTexts()
    {
        FolderLock::setWaitHook([this](const QString &text) {
            if (!text.isEmpty())
                m_told << text;
        });
    }
    ~WaitTexts() { FolderLock::setWaitHook(nullptr); }
    WaitTexts(const WaitTexts &) = delete;
    WaitTexts &operator=(const WaitTexts &) = delete;
    QStringList told() const { return m_told; }

private:
    QStringList m_told;
};

} // namespace

// A marker that names this very process, in a folder where the program
// holds no turn, is its own left behind: the next turn takes it back at
// once. One of this pid in another boot, namespace or machine is another
// copy's (a cloned computer, another sandbox) and is waited for.
TEST(FolderLockCausesTest, AMarkerOfThisVeryProcessIsTakenBackAtOnce)
{
    const struct {
        const char *name;
        QByteArray text;
        bool takenBack;
    } cases[] = {
        {"this process's own words", thisProcessMarker(), true},
        {"this pid in another boot", thisProcessWith(2, "00000000-0000-0000-0000-000000000000"), false},
        {"this pid in another namespace", thisProcessWith(3, "pid:[1]"), false},
        {"this pid on another machine", thisProcessWith(1, "0123456789abcdef0123456789abcdef"), false},
    };
    for (const auto &c : cases)
        for (const FileSystem &fs : kFileSystems) {
            SCOPED_TRACE(std::string(c.name) + " on " + fs.name);
            TestSupport::ScopedLockCall lock(fs.lock);
            QTemporaryDir dir;
            const QString marker = dir.filePath(FolderLock::markerFileName());
            put(marker, c.text);
            {
                const FolderLock taking(dir.path(), 0);
                EXPECT_EQ(taking.held(), c.takenBack) << qPrintable(taking.error());
                if (c.takenBack) {
                    // Made anew, with a count of its own.
                    EXPECT_TRUE(contents(marker).startsWith(thisPid() + ' '));
                    EXPECT_NE(contents(marker), c.text);
                }
            }
            EXPECT_EQ(contents(marker), c.takenBack ? QByteArray("<missing>") : c.text);
        }
}

// Four looks in a row at its marker that fail as the program lets the
// folder go (too many open files, a stale handle, a disk error) leave the
// marker behind; the program's next turn takes the folder again at once.
TEST(FolderLockCausesTest, AMarkerLeftByFailedLooksAtItsReleaseIsTakenBackAtOnce)
{
    const ScopedFailingReads reads;
    for (const int err : {EMFILE, ESTALE, EIO})
        for (const FileSystem &fs : kFileSystems) {
            SCOPED_TRACE(std::string(std::strerror(err)) + " on " + fs.name);
            TestSupport::ScopedLockCall lock(fs.lock);
            QTemporaryDir dir;
            const QString marker = dir.filePath(FolderLock::markerFileName());
            {
                const FolderLock held(dir.path());
                ASSERT_TRUE(held.held()) << qPrintable(held.error());
                readsFailing = err;
            }
            readsFailing = 0;
            ASSERT_TRUE(contents(marker).startsWith(thisPid() + ' ')) << "the release left no marker behind";
            WaitTexts waits;
            {
                const FolderLock again(dir.path(), 0);
                EXPECT_TRUE(again.held()) << qPrintable(again.error());
            }
            EXPECT_TRUE(waits.told().isEmpty()) << qPrintable(waits.told().join('\n'));
            EXPECT_FALSE(QFileInfo::exists(marker));
        }
}

// A wait for another thread of this program is told as another change in
// this program, in the wait window and when it runs out; never as another
// copy of the program.
TEST(FolderLockCausesTest, AWaitForAnotherChangeOfThisProgramIsToldAsThat)
{
    QTemporaryDir dir;
    const QString folder = QDir::toNativeSeparators(dir.path());
    std::promise<void> holding;
    std::promise<void> done;
    std::thread other([&] {
        const FolderLock held(dir.path());
        holding.set_value();
        done.get_future().wait();
    });
    holding.get_future().wait();
    QString error;
    QStringList told;
    {
        WaitTexts waits;
        const FolderLock waiting(dir.path(), 50);
        EXPECT_FALSE(waiting.held());
        error = waiting.error();
        told = waits.told();
    }
    done.set_value();
    other.join();
    EXPECT_EQ(error, QStringLiteral("Another change in this program is still using the files in %1. Please wait until "
                                    "it is done, and try again.")
                         .arg(folder));
    ASSERT_FALSE(told.isEmpty());
    for (const QString &text : told)
        EXPECT_EQ(text, QStringLiteral("Waiting for the files in %1: another change in this program is still using "
                                       "them.")
                            .arg(folder));
}

// A marker this copy could not look at is told by the cause of the failed
// look, in the wait window and when the wait runs out: this copy's own
// descriptors used up, the computer's, a disk or network error. No copy
// was seen, so no marker is to be removed: the advice to remove it is
// given only for a marker read that names another copy.
TEST(FolderLockCausesTest, AMarkerThatCouldNotBeLookedAtIsToldByTheCause)
{
    const ScopedFailingReads reads;
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    const struct {
        int err; // 0: the look works
        QString words;
        bool removalAdvised;
    } cases[] = {
        {EMFILE, QStringLiteral("this copy has too many files open"), false},
        {ENFILE, QStringLiteral("this computer has too many files open"), false},
        {EIO, QStringLiteral("a disk or network error (%1)").arg(QString::fromLocal8Bit(std::strerror(EIO))), false},
        {ESTALE, QStringLiteral("a disk or network error (%1)").arg(QString::fromLocal8Bit(std::strerror(ESTALE))),
         false},
        {EACCES, QStringLiteral("this copy may not read it (%1)").arg(QString::fromLocal8Bit(std::strerror(EACCES))),
         false},
        {0, QStringLiteral("a copy on the computer elsewhere, process 4242"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.err ? std::strerror(c.err) : "a look that works");
        QTemporaryDir dir;
        const QString folder = QDir::toNativeSeparators(dir.path());
        const QString marker = dir.filePath(FolderLock::markerFileName());
        put(marker, kTheirs);
        readsFailing = c.err;
        QString error;
        QStringList told;
        {
            WaitTexts waits;
            const FolderLock waiting(dir.path(), 50);
            EXPECT_FALSE(waiting.held());
            error = waiting.error();
            told = waits.told();
        }
        readsFailing = 0;
        EXPECT_TRUE(error.contains(c.words)) << qPrintable(error);
        EXPECT_EQ(error.contains(QStringLiteral("remove")), c.removalAdvised) << qPrintable(error);
        if (c.err != 0) {
            EXPECT_EQ(error, QStringLiteral("The files in %1 cannot be changed now: the lock %2 could not be read "
                                            "(%3). Please try again.")
                                 .arg(folder, QDir::toNativeSeparators(marker), c.words));
            EXPECT_FALSE(error.contains(QStringLiteral("process"))) << qPrintable(error);
        }
        ASSERT_FALSE(told.isEmpty());
        EXPECT_TRUE(told.back().contains(c.words)) << qPrintable(told.back());
        EXPECT_EQ(contents(marker), kTheirs);
    }
}

// A thread whose folder was found lost (its computer slept through another
// copy's takeover) gets no inner hold there: it is refused as its change
// is, saying why.
TEST(FolderLockCausesTest, AnInnerHoldOfAFolderFoundLostIsRefused)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    QTemporaryDir dir;
    {
        const FolderLock outer(dir.path());
        ASSERT_TRUE(outer.held()) << qPrintable(outer.error());
        {
            const FolderLock inner(dir.path());
            EXPECT_TRUE(inner.held()) << qPrintable(inner.error());
        }
        takenOver(dir.path());
        const SleepingComputer::Slept slept(8000);
        ASSERT_FALSE(FolderLock::stillHeld(dir.path()));
        const FolderLock inner(dir.path());
        EXPECT_FALSE(inner.held());
        EXPECT_TRUE(inner.error().startsWith(QStringLiteral("The change to the files in %1 was not saved: another "
                                                            "copy took the folder over")
                                                 .arg(QDir::toNativeSeparators(dir.path()))))
            << qPrintable(inner.error());
    }
    EXPECT_EQ(contents(dir.filePath(FolderLock::markerFileName())), kTheirs);
}

// A file written or removed in a folder held by this thread, directly or
// in a folder below it, asks the folder's turn as a database write does:
// once another copy took the folder over, nothing is written or removed
// there, and the cause says so. A file outside the folder is no concern
// of its turn.
TEST(FolderLockCausesTest, AFileIsWrittenOrRemovedOnlyWhileItsFolderIsThisCopys)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("DATA/INIFILES")));
    const QString inside[] = {dir.filePath(QStringLiteral("GENDAT.INI")),
                              dir.filePath(QStringLiteral("DATA/INIFILES/THEME1"))};
    const QString outside = elsewhere.filePath(QStringLiteral("GENDAT.INI"));
    for (const QString &file : inside)
        put(file, "before");
    put(outside, "before");
    const FolderLock held(dir.path());
    ASSERT_TRUE(held.held()) << qPrintable(held.error());
    // While it is this copy's, files are written.
    FileError why;
    for (const QString &file : inside)
        EXPECT_TRUE(SafeFile::replace(file, "kept", &why)) << qPrintable(why.reason());

    takenOver(dir.path());
    const SleepingComputer::Slept slept(8000);
    for (const QString &file : inside) {
        SCOPED_TRACE(file.toStdString());
        why = FileError();
        EXPECT_FALSE(SafeFile::replace(file, "late", &why));
        EXPECT_TRUE(why.reason().startsWith(QStringLiteral("another copy took the folder over")))
            << qPrintable(why.reason());
        why = FileError();
        EXPECT_FALSE(SafeFile::remove(file, &why));
        EXPECT_TRUE(why.reason().startsWith(QStringLiteral("another copy took the folder over")))
            << qPrintable(why.reason());
        EXPECT_EQ(contents(file), QByteArray("kept"));
        // Its part file went with the refusal.
        EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden).filter("velantor-part"),
                  QStringList());
    }
    EXPECT_TRUE(SafeFile::replace(outside, "written", &why)) << qPrintable(why.reason());
    EXPECT_EQ(contents(outside), QByteArray("written"));
}
