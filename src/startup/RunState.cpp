/*
 * Counts nested runs in one process-wide object and emits activeChanged only when the depth moves
 * between zero and one.
 */
#include "startup/RunState.h"

#include <QWidget>

RunState &RunState::instance()
{
    static RunState state;
    return state;
}

bool RunState::Active() { return instance().m_depth > 0; }

void RunState::DisableDuringRuns(QWidget *window)
{
    QObject::connect(&instance(), &RunState::activeChanged, window, [window](bool active) { window->setEnabled(!active); });
    // The current state is applied at once, since the signal fires only on later changes.
    window->setEnabled(!Active());
}

void RunState::enter()
{
    if (m_depth++ == 0)
        emit activeChanged(true);
}

void RunState::leave()
{
    // An unmatched leave keeps the depth at zero and emits nothing.
    if (m_depth > 0 && --m_depth == 0)
        emit activeChanged(false);
}

RunState::Scope::Scope() { RunState::instance().enter(); }

RunState::Scope::~Scope() { RunState::instance().leave(); }
