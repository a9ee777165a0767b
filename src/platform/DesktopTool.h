#pragma once
// Runs a desktop helper (xdg-open, xdg-email) that hands a file or message
// to the user's own program, and tells how the hand-over went.
#include <QString>
#include <QStringList>

#include <functional>

namespace DesktopTool {

struct Outcome {
    bool started = true;      // false: the helper could not be started
    bool handedOver = false;  // still running after the wait: the program has taken it
    bool crashed = false;     // stopped without an exit code
    int exitCode = 0;
    QString startError;       // why it could not be started
    bool ok() const { return handedOver || (started && !crashed && exitCode == 0); }
};

// Waits up to `waitMs` for the helper to finish. A helper still running then
// is left to run (owned by the application: ending it would end the program
// it started) and counts as handed over. Its output is not read: the exit
// code says what went wrong.
Outcome Run(const QString &program, const QStringList &arguments, int waitMs);

// Starts the helper and returns at once; `finished` is called from the event
// loop when it ends or could not be started, however late that is. A helper
// that keeps running (the program it started runs under it) is left to run
// and never calls back.
void Start(const QString &program, const QStringList &arguments, std::function<void(const Outcome &)> finished);

} // namespace DesktopTool
