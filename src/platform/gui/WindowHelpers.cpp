#include "platform/gui/WindowHelpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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
