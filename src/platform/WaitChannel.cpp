/*
 * Keeps one hook behind a mutex; tell copies it out under the lock, then calls it unlocked while a
 * per-thread counter marks it as running.
 */
#include "platform/WaitChannel.h"

#include <QMutex>

namespace {

QMutex &hookMutex()
{
    static QMutex m;
    return m;
}

WaitChannel::Hook &hookSlot()
{
    static WaitChannel::Hook hook;
    return hook;
}

thread_local int inHook = 0;

} // namespace

namespace WaitChannel {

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
        hook = hookSlot();
    }
    if (!hook)
        return;
    // Nested tells stack the count, and the destructor lowers it again even if the hook throws.
    struct InHook {
        InHook() { ++inHook; }
        ~InHook() { --inHook; }
    } in;
    hook(waitingFor);
}

bool runningEvents() { return inHook > 0; }

} // namespace WaitChannel
