#pragma once
// The end of a search cycle and the two states of the main window's menus.
// The main window hands over the menus and the topic combo when it loads;
// the entry window is registered once at start. Both are held weakly: a
// window that is gone is skipped.
#include <QList>
#include <QPointer>

class QAction;
class QComboBox;
class QWidget;

// The parts of the main window that follow whether a result is shown.
struct ResultMenus {
    QPointer<QAction> mnuNavigate; // the top menus' own actions
    QPointer<QAction> mnuSettings;
    // mnuEntry, mnuFilePrintTopic, mnuFileExHTML, mnuFileExportPDF,
    // mnuFileHTMLEmail, mnuFileMailPDF
    QList<QPointer<QAction>> resultItems;
    // The navigation items of each program mode.
    QList<QPointer<QAction>> mnuHorNav; // mode 1
    QList<QPointer<QAction>> mnuMarNav; // mode 2
    QList<QPointer<QAction>> mnuMuhuNav; // mode 3
    QList<QPointer<QAction>> mnuVarNav; // mode 4
    QPointer<QComboBox> cmbTopic;
};

enum class MenuState { NoResult, Result };

namespace Session {

void SetResultMenus(const ResultMenus &menus);
void SetEntryWindow(QWidget *window);
QWidget *EntryWindow();

// False once UnloadResultForms has unloaded the window (its deletion may
// still be pending).
bool IsLoaded(const QWidget *form);

} // namespace Session

// Puts the menus into the given state. The state is said, not toggled, so a
// call out of step with the others cannot invert the menus.
void UpdateMenuState(MenuState state);

// Releases the engine objects and charts of the search, puts the menus into
// the entry state, empties the cached language symbols and the topic combo
// and shows the entry window. Does nothing while a search or an output run
// is under way: the run still uses what this releases.
void ResetSession();

// Unloads, in this order, the settings editor, the start-up window, the
// page-set window and the two report pages, where loaded.
void UnloadResultForms();
