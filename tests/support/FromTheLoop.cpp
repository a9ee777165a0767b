/*
 * Runs an action from inside a local event loop, returning once it has run.
 */
#include "support/FromTheLoop.h"

#include <QEventLoop>

namespace TestSupport {

void fromTheLoop(const std::function<void()> &action)
{
    QEventLoop loop;
    QMetaObject::invokeMethod(
        &loop,
        [&] {
            action();
            // Quit is queued, so events the action posted are handled before the loop ends.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    loop.exec();
}

} // namespace TestSupport
