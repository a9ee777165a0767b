#include "records/LanguageDB.h"

#include "platform/Folders.h"
#include "platform/Messages.h"
#include "records/Globals.h"

#include <QFileInfo>

namespace {

// The folder name comes from the language list; it must stay one folder
// below EPHE, so separators and parent references are refused.
bool plainFolderName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

void OpenLanguageDB()
{
    const QString dir = Globals::LangDir.trimmed();
    const QString path = plainFolderName(dir)
                             ? Folders::programFile(QStringLiteral("EPHE/") + dir + QLatin1Char('/')
                                                    + dir + QStringLiteral(".DAT"))
                             : QString();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        Messages::show(QStringLiteral("Could Not Locate Data File For This Language.\nPlease Re-install Software."),
                       QStringLiteral("File Not Found"), Messages::Buttons::Ok, Messages::Icon::Warning);
        return;
    }
    Globals::TextDB = Database::open(path, Database::Mode::ReadOnly);
}
