#pragma once
// The one place that knows every window: the start-up, entry, main and
// settings windows never include one another to open each other; the
// program creates them here and connects them through the hooks each one
// offers.
class frmLogin;
class frmSplash;
class frmWizard;

namespace App {

// Hands the start-up window its wizard and entry window, and the main
// window its settings windows. Once before the first window; calling it
// again changes nothing.
void ConnectWindows();

// The entry window's hooks: a search opens the main window, the options
// button the settings editor.
void ConnectEntryWindow(frmLogin &entry);

// The setup wizard of a first start: when it closes while the main window
// is not loaded, the start-up goes on from `splash`.
frmWizard *NewStartupWizard(frmSplash *splash);

} // namespace App
