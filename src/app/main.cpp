#include "entry/frmLogin.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "startup/records/Globals.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velantor"));
    QApplication::setOrganizationName(QStringLiteral("Velantor"));
    Globals::RecosDB = Database::open(Folders::programFile(QStringLiteral("EPHE/COMMON/RECOS.Dat")));
    frmLogin w;
    w.Load();
    w.show();
    return app.exec();
}
