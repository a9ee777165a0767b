#include "platform/gui/FolderLockWait.h"

#include "platform/FolderWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>

namespace {

// A wait shorter than this shows no window: it would only flicker.
constexpr qint64 ShowAfterMs = 250;

QPointer<QProgressDialog> &box()
{
    static QPointer<QProgressDialog> b;
    return b;
}

QElapsedTimer &since()
{
    static QElapsedTimer t;
    return t;
}

void waitStep(const QString &text)
{
    if (!qApp || QThread::currentThread() != qApp->thread())
        return;
    if (text.isEmpty()) {
        delete box().data();
        since().invalidate();
        return;
    }
    if (!since().isValid())
        since().start();
    if (!box() && since().elapsed() >= ShowAfterMs && qobject_cast<QApplication *>(qApp)) {
        auto *b = new QProgressDialog(text, QString(), 0, 0, QApplication::activeWindow());
        b->setObjectName(QStringLiteral("folderLockWait"));
        b->setWindowTitle(QStringLiteral("Velantor"));
        b->setCancelButton(nullptr);
        b->setMinimumDuration(0);
        b->show();
        box() = b;
    }
    if (box() && box()->labelText() != text)
        box()->setLabelText(text);
    // Painting and the window manager's questions, but no click or key: a
    // click could start another change in the middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

namespace FolderLockWait {

void install() { FolderWait::setHook(waitStep); }

QWidget *shown() { return box().data(); }

} // namespace FolderLockWait
