// The wait window of the folder's turn and of the engine's wait for another
// program.
#include "platform/WaitChannel.h"
#include "platform/gui/FolderLockWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

// A wait whose end is never said (a statement run outside the database
// layer took its lock after a wait) leaves no window once the program runs
// its events again.
TEST(FolderLockWaitTest, AWaitWhoseEndIsNotSaidLeavesNoWindow)
{
    FolderLockWait::install();
    QElapsedTimer cap;
    cap.start();
    while (!FolderLockWait::shown() && cap.elapsed() < 10000) {
        WaitChannel::tell(QStringLiteral("Waiting for the database r.db: another program is changing it."));
        QThread::msleep(10);
    }
    ASSERT_NE(FolderLockWait::shown(), nullptr);
    cap.restart();
    while (FolderLockWait::shown() && cap.elapsed() < 10000) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_EQ(FolderLockWait::shown(), nullptr);
    WaitChannel::setHook(nullptr);
}
