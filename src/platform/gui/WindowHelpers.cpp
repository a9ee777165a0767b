#include "platform/gui/WindowHelpers.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

void SetTopMost(QWidget *window, bool onTop)
{
    if (!window)
        return;
    const bool visible = window->isVisible();
    const QRect geometry = window->geometry();
    // Changing a window flag hides the window; show it again where it was.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible) {
        window->setGeometry(geometry);
        window->show();
        window->raise();
    }
}

int GetScreenSize(int which)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    const QSize size = screen->geometry().size();
    return which == 1 ? size.width() : size.height();
}

void CentreOn(QWidget *window, const QWidget *owner)
{
    if (!window || window->isVisible())
        return;
    const QWidget *ownerWindow = owner ? owner->window() : nullptr;
    if (ownerWindow && !ownerWindow->isVisible())
        ownerWindow = nullptr;
    QScreen *screen = ownerWindow ? ownerWindow->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The size the window will show with: its layout's least size, or the
    // layout's own size when it was never sized.
    window->ensurePolished();
    if (QLayout *layout = window->layout())
        layout->activate();
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const QRect area = screen->availableGeometry();
    const QPoint centre = ownerWindow ? ownerWindow->frameGeometry().center() : area.center();
    // Not shown yet, the window has no frame: take its owner's title bar and borders.
    QMargins decorations;
    if (ownerWindow) {
        const QRect f = ownerWindow->frameGeometry(), g = ownerWindow->geometry();
        decorations = QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    }
    QRect frame = QRect(QPoint(0, 0), window->size()).marginsAdded(decorations);
    frame.moveCenter(centre);
    // Inside the free area, the title bar first where the window is larger.
    frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width() + 1)));
    frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height() + 1)));
    window->move(frame.topLeft());
}
