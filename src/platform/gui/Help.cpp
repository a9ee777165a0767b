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
// no browser took it; run it here and read its exit code instead. xdg-open
// may take many seconds to give up, so the window goes on meanwhile and the
// failure is told when it comes.
void desktopOpen(const QUrl &url, Failed failed)
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        if (!QDesktopServices::openUrl(url) && failed)
            failed();
        return;
    }
    DesktopTool::Start(xdgOpen, {url.toString()}, [failed](const DesktopTool::Outcome &out) {
        if (!out.ok() && failed)
            failed();
    });
}

Opener &current()
{
    static Opener opener;
    return opener;
}

void tell(const QString &text)
{
    Messages::show(text, QStringLiteral("Velantor Help"), Messages::Buttons::Ok, Messages::Icon::Warning);
}

} // namespace

void setOpener(Opener opener) { current() = std::move(opener); }

QString ManualPath() { return Folders::programFile(QStringLiteral("HELP/index.html")); }

} // namespace Help

void ShowManual()
{
    const QString path = Help::ManualPath();
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo::exists(path)) {
        Help::tell(QStringLiteral("The manual was not found at %1.").arg(shown));
        return;
    }
    const Help::Failed failed = [shown] {
        Help::tell(QStringLiteral("No browser could show the manual. It is the file %1.").arg(shown));
    };
    const QUrl url = QUrl::fromLocalFile(path);
    if (Help::current())
        Help::current()(url, failed);
    else
        Help::desktopOpen(url, failed);
}
