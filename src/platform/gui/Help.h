#pragma once
// The program's manual: an HTML file shipped with it, shown in the
// desktop's browser.
#include <QString>

#include <functional>

class QUrl;

namespace Help {

// Asks the desktop to show a file; false when it could not. Tests set their
// own; an empty one puts the desktop's back.
using Opener = std::function<bool(const QUrl &)>;
void setOpener(Opener opener);

// The manual's file in the program folder.
QString ManualPath();

} // namespace Help

// Opens the manual; false when it is missing or no browser took it.
bool OpenManual();
// Opens the manual, or says in one message that it could not and where the
// manual is, so that the user can open it by hand.
void ShowManual();
