#include "platform/gui/Help.h"

#include "platform/DesktopTool.h"
#include "platform/Folders.h"
#include "platform/Messages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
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
    return DesktopTool::Run(xdgOpen, {url.toString()}, 3000).ok();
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
