#include "entry/HintLine.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace {

// Keys that only move the focus on, or only modify another key.
bool movesOnOnly(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

} // namespace

HintLine::HintLine(QWidget *window, QLabel *label)
    : QObject(window), m_window(window), m_label(label), m_baseHeight(label->height())
{
    // The keys and clicks reach the fields before their own handlers run.
    qApp->installEventFilter(this);
}

void HintLine::show(const QString &text)
{
    if (!held()) {
        m_label->setText(text);
        fit();
    }
}

void HintLine::hold(const QString &text)
{
    m_held = text;
    m_label->setText(text);
    fit();
}

void HintLine::fit()
{
    // A typed text of any length goes into some hints: four times the first
    // height holds two reasons whole, whatever person and value they name.
    const int needed =
        std::clamp(m_label->heightForWidth(m_label->width()), m_baseHeight, 4 * m_baseHeight);
    const int grow = needed - m_label->height();
    if (grow == 0)
        return;
    m_label->resize(m_label->width(), needed);
    // The line is the window's last row: the window grows under it.
    m_window->setFixedHeight(m_window->height() + grow);
}

void HintLine::release() { m_held.clear(); }

bool HintLine::held() const { return !m_held.isEmpty() && m_label->text() == m_held; }

bool HintLine::inWindow(QObject *object) const
{
    auto *w = qobject_cast<QWidget *>(object);
    // A message box or a list's pop-up is a window of its own: the user
    // answering it has not acted on the boxes.
    return w && (w == m_window || m_window->isAncestorOf(w));
}

bool HintLine::eventFilter(QObject *watched, QEvent *event)
{
    if (m_held.isEmpty() || !inWindow(watched))
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!movesOnOnly(static_cast<QKeyEvent *>(event)))
            release();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        release();
        break;
    case QEvent::FocusIn: {
        // A box clicked or reached by its access key is one the user chose:
        // its own hint is shown. The focus arrives before the click itself.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason)
            release();
        break;
    }
    default:
        break;
    }
    return false;
}
