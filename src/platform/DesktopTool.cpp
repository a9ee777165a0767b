#include "platform/DesktopTool.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace DesktopTool {

Outcome Run(const QString &program, const QStringList &arguments, int waitMs)
{
    auto *process = new QProcess(QCoreApplication::instance());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    QEventLoop wait;
    bool failedToStart = false;
    QObject::connect(process, &QProcess::finished, &wait, &QEventLoop::quit);
    QObject::connect(process, &QProcess::errorOccurred, &wait, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            failedToStart = true;
            wait.quit();
        }
    });
    QTimer::singleShot(waitMs, &wait, &QEventLoop::quit);
    process->start(program, arguments);
    if (!failedToStart)
        wait.exec();

    Outcome out;
    if (process->state() != QProcess::NotRunning) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        out.handedOver = true;
        return out;
    }
    process->deleteLater();
    if (failedToStart) {
        out.started = false;
        out.startError = process->errorString();
        return out;
    }
    out.crashed = process->exitStatus() != QProcess::NormalExit;
    out.exitCode = process->exitCode();
    return out;
}

} // namespace DesktopTool
