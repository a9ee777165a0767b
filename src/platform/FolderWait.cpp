/*
 * Keeps one process-wide hook and calls it with what a caller waits for; the hook is copied under
 * the mutex and called outside it.
 */
#include "platform/FolderWait.h"

#include <QMutex>

namespace {

QMutex &hookMutex()
{
    static QMutex m;
    return m;
}

FolderWait::Hook &hookSlot()
{
    static FolderWait::Hook hook;
    return hook;
}

} // namespace

namespace FolderWait {

void setHook(Hook hook)
{
    const QMutexLocker locker(&hookMutex());
    hookSlot() = std::move(hook);
}

void tell(const QString &waitingFor)
{
    Hook hook;
    {
        const QMutexLocker locker(&hookMutex());
        // A hook that calls setHook would block on the held mutex if it ran inside this lock.
        hook = hookSlot();
    }
    if (hook)
        hook(waitingFor);
}

} // namespace FolderWait
