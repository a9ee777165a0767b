#include "platform/gui/MessageBoxSink.h"
#include "report/mdiMother.h"
#include "settings/frmColorEnv.h"
#include "settings/frmEditLongLat.h"
#include "settings/frmKunEdit.h"
#include "settings/frmWizard.h"
#include "startup/frmSplash.h"
#include "records/Globals.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velantor"));
    QApplication::setOrganizationName(QStringLiteral("Velantor"));
    QApplication::setApplicationVersion(QStringLiteral(VELANTOR_VERSION));
    Messages::setSink(std::make_shared<MessageBoxSink>());

    mdiMother::SettingsWindows settingsWindows;
    settingsWindows.ColorEnv = frmColorEnv::ShowModeless;
    settingsWindows.KunEdit = frmKunEdit::ShowModeless;
    settingsWindows.EditLongLat = [](int tab, QWidget *owner) { frmEditLongLat::Open(tab, owner); };
    // Opened from the menu the wizard goes on with nothing after Finish; it
    // deletes itself.
    settingsWindows.Wizard = [](QWidget *owner) { frmWizard::ShowModeless(owner); };
    mdiMother::SetSettingsWindows(settingsWindows);

    auto *splash = new frmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    if (!splash->Start())
        return 1;
    const int code = app.exec();
    Globals::ReleaseAll();
    return code;
}
