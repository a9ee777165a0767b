#pragma once
// The settings windows' handlers run through this, so that a failure of the
// records database or a bad stored number is shown, not thrown into the
// event loop.
#include "platform/Database.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"

#include <QApplication>
#include <QString>

#include <exception>

template <class Step> bool RunGuarded(const QString &title, Step step)
{
    QString error;
    try {
        step();
        return true;
    } catch (const DatabaseError &e) {
        error = e.text();
    } catch (const ConversionError &e) {
        error = e.what;
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    Messages::show(error, title, Messages::Buttons::Ok, Messages::Icon::Critical);
    return false;
}

// The hourglass while a list or a table is worked on.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
