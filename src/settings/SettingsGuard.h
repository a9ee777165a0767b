#pragma once
// The settings windows' handlers run through RunGuarded, so that a failure
// of the records database or a bad stored number is shown, not thrown into
// the event loop.
#include "platform/ErrorGuard.h"

#include <QApplication>

// The hourglass while a list or a table is worked on.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
