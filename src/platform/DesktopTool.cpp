/*
 * Runs helper programs with their output discarded, either waiting a bounded time (Run) or in the
 * background with a callback (Start). Each QProcess is parented to the application and deleted
 * with deleteLater once it has ended or failed to start; a process Run leaves running is deleted
 * when it later finishes. An Outcome tells a failure to start, a crash and the exit code, or that
 * the helper was handed over still running.
 */
#include "platform/DesktopTool.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace DesktopTool {
namespace {

QProcess *newProcess()
{
    // The application as parent lets a helper still running outlive the call that started it.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    return process;
}

Outcome endedOutcome(const QProcess &process)
{
    Outcome out;
    out.crashed = process.exitStatus() != QProcess::NormalExit;
    out.exitCode = process.exitCode();
    return out;
}

Outcome notStarted(const QProcess &process)
{
    Outcome out;
    out.started = false;
    out.startError = process.errorString();
    return out;
}

} // namespace

Outcome Run(const QString &program, const QStringList &arguments, int waitMs)
{
    QProcess *process = newProcess();

    QEventLoop wait;
    bool failedToStart = false;
    QObject::connect(process, &QProcess::finished, &wait, &QEventLoop::quit);
    // Only FailedToStart ends the wait early; a crash comes with finished.
    QObject::connect(process, &QProcess::errorOccurred, &wait, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            failedToStart = true;
            wait.quit();
        }
    });
    QTimer::singleShot(waitMs, &wait, &QEventLoop::quit);
    process->start(program, arguments);
    // A failure already reported during start would leave only the timer to quit the loop, so it
    // is not entered.
    if (!failedToStart)
        wait.exec();

    Outcome out;
    // Example: waitMs 2000 and a helper running ten seconds gives handedOver, the process left to
    // finish and then delete itself.
    if (process->state() != QProcess::NotRunning) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        out.handedOver = true;
        return out;
    }
    process->deleteLater();
    return failedToStart ? notStarted(*process) : endedOutcome(*process);
}

void Start(const QString &program, const QStringList &arguments, std::function<void(const Outcome &)> finished)
{
    QProcess *process = newProcess();
    // The helper's end, or its failure to start (which has no end), answers
    // once.
    auto answered = std::make_shared<bool>(false);
    // A shared flag makes the callback answer once, whichever of finished or errorOccurred comes
    // first.
    const auto answer = [process, answered, finished](const Outcome &out) {
        if (*answered)
            return;
        *answered = true;
        process->deleteLater();
        // A helper ended by the program's own end is no failure to tell.
        if (finished && !QCoreApplication::closingDown())
            finished(out);
    };
    // The process as context drops these connections along with it.
    QObject::connect(process, &QProcess::finished, process, [process, answer] { answer(endedOutcome(*process)); });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            answer(notStarted(*process));
    });
    process->start(program, arguments);
}

} // namespace DesktopTool
