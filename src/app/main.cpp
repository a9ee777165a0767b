#include "app/AppWiring.h"
#include "platform/gui/MessageBoxSink.h"
#include "records/Globals.h"
#include "startup/frmSplash.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velantor"));
    QApplication::setOrganizationName(QStringLiteral("Velantor"));
    QApplication::setApplicationVersion(QStringLiteral(VELANTOR_VERSION));
    Messages::setSink(std::make_shared<MessageBoxSink>());
    App::ConnectWindows();

    auto *splash = new frmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    if (!splash->Start())
        return 1;
    const int code = app.exec();
    Globals::ReleaseAll();
    return code;
}
