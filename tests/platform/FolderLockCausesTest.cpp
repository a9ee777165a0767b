// What the folder's turn tells the user names the true cause: a wait for
// another change of this program is told as that; a marker this copy could
// not look at is told by the cause of the failed look, never with the
// advice to remove a marker that may be live.
#include "platform/FolderLock.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <thread>

namespace {

using TestSupport::contents;
using TestSupport::put;

// Another copy's marker, on another computer.
const QByteArray kTheirs = "4242 0123456789abcdef0123456789abcdef 00000000-0000-0000-0000-000000000000 "
                           "pid:[4026531836] 12345 elsewhere 0000000000000001\n";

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
