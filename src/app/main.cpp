#include "app/AppWiring.h"
#include "platform/FolderTurn.h"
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
    bool started = false;
    {
        // The start's statements share their turns at the user folder until
        // the program waits for the user.
        const FolderTurn::Action starting;
        started = splash->Start();
    }
    if (started)
        code = app.exec();
    // Everything that holds a database goes before the application and its
    // database layer do, whether the program ran or its start failed.
    delete splash;
    Globals::ReleaseAll();
    return code;
}
