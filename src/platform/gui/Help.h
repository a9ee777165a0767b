#pragma once
// The program's manual: an HTML file shipped with it, shown in the
// desktop's browser.
#include <QString>

#include <functional>

class QUrl;

namespace Help {

// Asks the desktop to show a file and returns at once; `failed` is called,
// then or whenever the desktop gives up, when it could not. Tests set their
// own; an empty one puts the desktop's back.
using Failed = std::function<void()>;
using Opener = std::function<void(const QUrl &, Failed failed)>;
void setOpener(Opener opener);

// The manual's file in the program folder.
QString ManualPath();

} // namespace Help

// Opens the manual without waiting for the browser. When it is missing, or
// no browser takes it (however late the desktop says so), one message says
// so and where the manual is, so that the user can open it by hand.
void ShowManual();
