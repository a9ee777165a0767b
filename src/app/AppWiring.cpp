#include "app/AppWiring.h"

#include "entry/frmLogin.h"
#include "report/mdiMother.h"
#include "settings/frmColorEnv.h"
#include "settings/frmEditLongLat.h"
#include "settings/frmKunEdit.h"
#include "settings/frmWizard.h"
#include "startup/frmSplash.h"

#include <QPointer>

#include <memory>

namespace App {

void ConnectEntryWindow(frmLogin &entry)
{
    entry.ShowResults = ShowResultsAfterSearch;
    entry.ShowOptions = [owner = &entry] { frmEditLongLat::Open(-1, owner); };
}

frmWizard *NewStartupWizard(frmSplash *splash)
{
    auto *wizard = new frmWizard;
    wizard->ContinueStartup = [splash = QPointer<frmSplash>(splash)] {
        if (!splash)
            return;
        // As after a normal start: the checks, the entry window, and the
        // start-up window closes.
        splash->show();
        if (splash->DoLoad() && splash)
            splash->close();
    };
    return wizard;
}

void ConnectWindows()
{
    frmSplash::SetWizardFactory([](frmSplash *splash) -> QWidget * { return NewStartupWizard(splash); });
    frmSplash::SetEntryFactory([]() -> QWidget * {
        // A load that fails drops the window with the databases it opened.
        auto entry = std::make_unique<frmLogin>();
        ConnectEntryWindow(*entry);
        entry->Load();
        return entry.release();
    });

    mdiMother::SettingsWindows settings;
    settings.ColorEnv = frmColorEnv::ShowModeless;
    settings.KunEdit = frmKunEdit::ShowModeless;
    settings.EditLongLat = [](int tab, QWidget *owner) { frmEditLongLat::Open(tab, owner); };
    // Opened from the menu the wizard goes on with nothing after Finish; it
    // deletes itself.
    settings.Wizard = [](QWidget *owner) { frmWizard::ShowModeless(owner); };
    mdiMother::SetSettingsWindows(settings);
}

} // namespace App
