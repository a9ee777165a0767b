/*
 * Shows a message as a modal box over the active window, turning its icon and buttons into Qt's
 * and the button pressed back into an answer.
 */
#include "platform/gui/MessageBoxSink.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon iconOf(Messages::Icon i)
{
    switch (i) {
    case Messages::Icon::Information: return QMessageBox::Information;
    case Messages::Icon::Warning: return QMessageBox::Warning;
    case Messages::Icon::Critical: return QMessageBox::Critical;
    case Messages::Icon::Question: return QMessageBox::Question;
    case Messages::Icon::None: break;
    }
    // Icon::None, and any value the switch does not name, shows no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(Messages::Buttons b)
{
    switch (b) {
    case Messages::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Messages::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Messages::Buttons::Ok: break;
    }
    // Buttons::Ok, and any value the switch does not name, gives an Ok button alone.
    return QMessageBox::Ok;
}

} // namespace

Messages::Answer MessageBoxSink::show(const Messages::Message &m)
{
    QMessageBox box(iconOf(m.icon), m.title, m.text, buttonsOf(m.buttons), QApplication::activeWindow());
    switch (box.exec()) {
    case QMessageBox::Yes: return Messages::Answer::Yes;
    case QMessageBox::No: return Messages::Answer::No;
    case QMessageBox::Cancel: return Messages::Answer::Cancel;
    // Any result that is not Yes, No or Cancel, the Ok button included, answers Ok.
    default: return Messages::Answer::Ok;
    }
}
