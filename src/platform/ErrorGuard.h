#pragma once
// Every handler that can fail runs through RunGuarded, so that an error is
// shown to the user instead of leaving through the event loop.
#include "platform/Messages.h"

#include <QString>

#include <exception>
#include <functional>

// The text of an error: our own errors' text, otherwise the library's
// message in the local encoding.
QString ErrorText(const std::exception &e);

// Runs `step`. An error it raises (any VelantorError or other
// std::exception) is shown with `title` and `icon` and an Ok button.
// True when the step ran through.
bool RunGuarded(const QString &title, const std::function<void()> &step,
                Messages::Icon icon = Messages::Icon::Critical);
