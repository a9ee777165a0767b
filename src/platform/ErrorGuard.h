#pragma once
// Every handler that can fail runs through RunGuarded, so that an error is
// shown to the user instead of leaving through the event loop.
#include "platform/Messages.h"

#include <QString>

#include <exception>
#include <functional>

// The text of an error: our own errors' text, otherwise the library's
// message, which is UTF-8.
QString ErrorText(const std::exception &e);

// How a failed step is reported.
struct GuardOptions {
    Messages::Icon icon = Messages::Icon::Critical;
    // The program's own sentence, shown above the error's text.
    QString lead;
    // Puts back what the step left half done (a print job ended, a file
    // restored, a window given back); runs before the report.
    std::function<void()> undo;
    // Shows the report in place of a message box (a window's own dialog).
    std::function<void(const QString &text)> report;
};

// Runs `step`. An error it raises (any VelantorError or other
// std::exception, or anything else thrown) is shown with `title` and
// `icon` and an Ok button. True when the step ran through.
bool RunGuarded(const QString &title, const std::function<void()> &step,
                Messages::Icon icon = Messages::Icon::Critical);
bool RunGuarded(const QString &title, const std::function<void()> &step, const GuardOptions &options);
