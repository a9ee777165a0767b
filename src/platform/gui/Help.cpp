#include "platform/gui/Help.h"

#include "platform/Folders.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace Help {
namespace {

// The desktop's own opener hands the file to xdg-open and never hears that
// no browser took it; run it here and read its exit code instead. A browser
// that keeps it running past the wait has taken the file.
bool desktopOpen(const QUrl &url)
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty())
        return QDesktopServices::openUrl(url);
    // Owned by the application: deleting a running QProcess would end the browser it started.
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
    QTimer::singleShot(3000, &wait, &QEventLoop::quit);
    process->start(xdgOpen, {url.toString()});
    if (!failedToStart)
        wait.exec();
    if (process->state() != QProcess::NotRunning) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    process->deleteLater();
    return !failedToStart && process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
}

Opener &current()
{
    static Opener opener;
    return opener;
}

} // namespace

void setOpener(Opener opener) { current() = std::move(opener); }

QString ManualPath() { return Folders::programFile(QStringLiteral("HELP/index.html")); }

} // namespace Help

bool OpenManual()
{
    const QString path = Help::ManualPath();
    if (!QFileInfo::exists(path))
        return false;
    const QUrl url = QUrl::fromLocalFile(path);
    return Help::current() ? Help::current()(url) : Help::desktopOpen(url);
}

void ShowManual()
{
    if (OpenManual())
        return;
    const QString path = QDir::toNativeSeparators(Help::ManualPath());
    const QString text = QFileInfo::exists(Help::ManualPath())
                             ? QStringLiteral("No browser could show the manual. It is the file %1.").arg(path)
                             : QStringLiteral("The manual was not found at %1.").arg(path);
    Messages::show(text, QStringLiteral("Velantor Help"), Messages::Buttons::Ok, Messages::Icon::Information);
}
