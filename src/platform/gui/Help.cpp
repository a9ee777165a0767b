#include "platform/gui/Help.h"

#include "platform/Folders.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool OpenManual()
{
    const QString path = Folders::programFile(QStringLiteral("HELP/index.html"));
    if (!QFileInfo::exists(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
