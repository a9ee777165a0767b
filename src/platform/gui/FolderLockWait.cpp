#include "platform/gui/FolderLockWait.h"

#include "platform/EngineBusyWait.h"
#include "platform/WaitChannel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

namespace {

// A wait shorter than this shows no window: it would only flicker.
constexpr qint64 ShowAfterMs = 250;

QPointer<QProgressDialog> &box()
{
    static QPointer<QProgressDialog> b;
    return b;
}

// A wait tells what it waits for every few milliseconds. One not told for
// this long is over, though its end was not said (a statement run outside
// the database layer that took its lock after a wait): its window goes
// once the program runs its events again, and a wait told after it is a
// new one.
constexpr qint64 QuietMs = 500;

QElapsedTimer &since()
{
    static QElapsedTimer t;
    return t;
}

QElapsedTimer &lastStep()
{
    static QElapsedTimer t;
    return t;
}

void ended()
{
    since().invalidate();
    lastStep().invalidate();
    // Also from the box's own timer: deleted once that is done.
    if (QProgressDialog *b = box().data()) {
        box() = nullptr;
        b->hide();
        b->deleteLater();
    }
}

void waitStep(const QString &text)
{
    if (!qApp || QThread::currentThread() != qApp->thread())
        return;
    if (text.isEmpty() || (lastStep().isValid() && lastStep().elapsed() >= QuietMs))
        ended();
    if (text.isEmpty())
        return;
    if (!since().isValid())
        since().start();
    lastStep().start();
    if (!box() && since().elapsed() >= ShowAfterMs && qobject_cast<QApplication *>(qApp)) {
        auto *b = new QProgressDialog(text, QString(), 0, 0, QApplication::activeWindow());
        b->setObjectName(QStringLiteral("folderLockWait"));
        b->setWindowTitle(QStringLiteral("Velantor"));
        b->setCancelButton(nullptr);
        b->setMinimumDuration(0);
        auto *quiet = new QTimer(b);
        quiet->setInterval(int(QuietMs));
        QObject::connect(quiet, &QTimer::timeout, b, [] {
            if (lastStep().isValid() && lastStep().elapsed() >= QuietMs)
                ended();
        });
        quiet->start();
        b->show();
        box() = b;
    }
    if (box() && box()->labelText() != text)
        box()->setLabelText(text);
    // Painting and the window manager's questions, but no click or key: a
    // click could start another change in the middle of this one. What they
    // run reaches no database the wait came in the middle of.
    const EngineBusyWait::WaitEvents running;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

namespace FolderLockWait {

void install() { WaitChannel::setHook(waitStep); }

QWidget *shown() { return box().data(); }

} // namespace FolderLockWait
