#include "platform/FolderTurn.h"

#include "platform/HeldFolders.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

std::atomic<int> keepFor{100};
thread_local int actions = 0;
// A letting go is on its way through the event loop.
std::atomic<bool> posted{false};
// Some folder may be kept.
std::atomic<bool> anyKept{false};

// Never destroyed: the thread that lets go what was kept too long may
// outlive main.
std::mutex &boundMutex()
{
    static auto *m = new std::mutex;
    return *m;
}

std::condition_variable &boundWanted()
{
    static auto *c = new std::condition_variable;
    return *c;
}

bool boundDue = false;

void letGoNow()
{
    posted = false;
    anyKept = false;
    HeldFolders::letGoKept(0);
}

void letGoIfKept()
{
    if (anyKept)
        letGoNow();
}

bool onProgramThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool inEventLoop() { return QThread::currentThread()->loopLevel() > 0; }

// Lets go each kept folder once it has been kept for keepMs, for actions
// that do not come back to the loop (a nested loop that ended, a long step
// with no use of the folder) and lock orders across folders.
[[noreturn]] void boundKept()
{
    std::unique_lock<std::mutex> lock(boundMutex());
    for (;;) {
        boundWanted().wait(lock, [] { return boundDue; });
        for (qint64 left = keepFor.load(); left >= 0;) {
            // A new keep or a new time looks again at once.
            boundWanted().wait_for(lock, std::chrono::milliseconds(left), [] { return boundDue; });
            boundDue = false;
            lock.unlock();
            left = HeldFolders::letGoKept(keepFor.load());
            lock.lock();
        }
    }
}

void lookAgain()
{
    {
        const std::lock_guard<std::mutex> lock(boundMutex());
        boundDue = true;
    }
    boundWanted().notify_one();
}

// Once per application: the loop about to wait, and the loop's end.
void watchTheLoop(QCoreApplication *app)
{
    static QPointer<QCoreApplication> watched;
    if (watched == app)
        return;
    watched = app;
    if (QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance(app->thread()))
        QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, loop, letGoIfKept);
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, letGoIfKept);
    qAddPostRoutine(letGoIfKept);
}

} // namespace

namespace FolderTurn {

bool keepHere() { return onProgramThread() && (actions > 0 || inEventLoop()); }

void kept()
{
    anyKept = true;
    QCoreApplication *app = QCoreApplication::instance();
    watchTheLoop(app);
    if (!posted.exchange(true))
        QMetaObject::invokeMethod(app, letGoNow, Qt::QueuedConnection);
    static std::once_flag started;
    std::call_once(started, [] { std::thread(boundKept).detach(); });
    lookAgain();
}

Action::Action() { ++actions; }

Action::~Action()
{
    // Inside the loop the loop lets them go.
    if (--actions == 0 && onProgramThread() && !inEventLoop())
        letGoIfKept();
}

int keepMs() { return keepFor.load(); }

void setKeepMs(int ms)
{
    keepFor = ms;
    lookAgain();
}

} // namespace FolderTurn
