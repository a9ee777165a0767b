#include "startup/SessionReset.h"

#include "startup/RunState.h"
#include "records/Globals.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QWidget>

namespace {

const char *const UnloadedProperty = "velantorUnloaded";

ResultMenus &menus()
{
    static ResultMenus m;
    return m;
}

QPointer<QWidget> &entryWindow()
{
    static QPointer<QWidget> w;
    return w;
}

void setVisible(const QList<QPointer<QAction>> &items, bool visible)
{
    for (const QPointer<QAction> &a : items)
        if (a)
            a->setVisible(visible);
}

// The mode setters: the arrays in the order HorNav, VarNav, MarNav, MuhuNav,
// each item shown for its own mode and hidden for the others.
void ShowNavigationOf(int mode)
{
    const ResultMenus &m = menus();
    setVisible(m.mnuHorNav, mode == Globals::HoroscopeMode);
    setVisible(m.mnuVarNav, mode == Globals::VargaMode);
    setVisible(m.mnuMarNav, mode == Globals::MatchingMode);
    setVisible(m.mnuMuhuNav, mode == Globals::MuhurthaMode);
}

void unload(QWidget *form)
{
    form->setProperty(UnloadedProperty, true);
    form->hide();
    // A report page lives in a child window of the main window: that goes too.
    QWidget *container = form;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget())) {
        sub->setProperty(UnloadedProperty, true);
        sub->hide();
        container = sub;
    }
    // Later, not now: the form may be on the call stack (a print run that
    // ends from the page-set window's own button).
    container->deleteLater();
}

} // namespace

namespace Session {

void SetResultMenus(const ResultMenus &m) { menus() = m; }

void SetEntryWindow(QWidget *window) { entryWindow() = window; }

QWidget *EntryWindow() { return entryWindow(); }

bool IsLoaded(const QWidget *form) { return form && !form->property(UnloadedProperty).toBool(); }

} // namespace Session

void UpdateMenuState(MenuState state)
{
    const bool result = state == MenuState::Result;
    const ResultMenus &m = menus();
    if (m.mnuNavigate)
        m.mnuNavigate->setVisible(result);
    if (m.mnuSettings)
        m.mnuSettings->setVisible(!result);
    for (const QPointer<QAction> &a : m.resultItems)
        if (a)
            a->setEnabled(result);
    if (result && Globals::AppMode >= Globals::HoroscopeMode && Globals::AppMode <= Globals::VargaMode)
        ShowNavigationOf(Globals::AppMode);
}

void ResetSession()
{
    if (RunState::Active())
        return;
    Globals::CurrentMuhurtha.reset();
    Globals::SharedGochara.reset();
    Globals::PDFExporter.reset();
    Globals::PersonPlanets.reset();
    Globals::BoyPlanets.reset();
    Globals::GirlPlanets.reset();
    Globals::SparePlanets.reset();
    Globals::IniFile.reset();
    UpdateMenuState(MenuState::NoResult);
    Globals::LangSymbols = LangSymbolCache{};
    if (menus().cmbTopic)
        menus().cmbTopic->clear();
    if (QWidget *entry = entryWindow()) {
        entry->show();
        entry->raise();
        entry->activateWindow();
    }
}

void UnloadResultForms()
{
    static const char *const order[] = {"frmEditLongLat", "frmSplash", "frmPrint", "frmMuhuCover", "frmMuhuTxt"};
    const QWidgetList all = QApplication::allWidgets();
    for (const char *name : order)
        for (QWidget *w : all)
            if (Session::IsLoaded(w) && qstrcmp(w->metaObject()->className(), name) == 0)
                unload(w);
}
