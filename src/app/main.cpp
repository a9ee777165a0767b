#include "app/AppWiring.h"
#include "platform/gui/FolderLockWait.h"
#include "platform/gui/MessageBoxSink.h"
#include "records/Globals.h"
#include "startup/frmSplash.h"

#include <QApplication>
#include <QPointer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velantor"));
    QApplication::setOrganizationName(QStringLiteral("Velantor"));
    QApplication::setApplicationVersion(QStringLiteral(VELANTOR_VERSION));
    Messages::setSink(std::make_shared<MessageBoxSink>());
    FolderLockWait::install();
    App::ConnectWindows();

    QPointer<frmSplash> splash = new frmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    int code = 1;
    if (splash->Start())
        code = app.exec();
    // Everything that holds a database goes before the application and its
    // database layer do, whether the program ran or its start failed.
    delete splash;
    Globals::ReleaseAll();
    return code;
}
