/*
 * Fills the main window's four topic views and brings a topic's page up. LoadTopics sets the
 * result menus, adds the Muhurtha topics in that mode through AddTopic, which appends one topic to
 * the combo, the page bar and the tree, and then selects topic 0 through the combo's
 * SetTopicIndex. ShowTopic hides the page shown and, in Muhurtha mode, has ShowTopicPage load and
 * show the new page and set the window caption. None of these functions acts on a main window that
 * is not loaded.
 */
#include "report/modNavigate.h"

#include "controls/BottomBar.h"
#include "platform/ErrorGuard.h"
#include "report/mdiMother.h"
#include "startup/SessionReset.h"
#include "records/Globals.h"
#include "records/SettingsKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>

void LoadTopics()
{
    if (!mdiMother::Loaded())
        return;
    UpdateMenuState(MenuState::Result);
    if (Globals::AppMode == Globals::MuhurthaMode)
        AddMuhurthaTopics();
    QCoreApplication::processEvents();
    SelectTopic(0);
}

void AddMuhurthaTopics()
{
    AddTopic({QStringLiteral("Muhurtha Score"), QStringLiteral("MuhuScore")});
    AddTopic({QStringLiteral("Muhurtha Analysis"), QStringLiteral("Analysis")});
}

void AddTopic(const TopicItem &Topic)
{
    mdiMother *w = mdiMother::Loaded();
    if (!w)
        return;
    {
        // A combo selects its first item by itself; nothing is selected
        // until SelectTopic says so.
        const QSignalBlocker block(w->cmbTopic);
        const int selected = w->cmbTopic->currentIndex();
        w->cmbTopic->addItem(Topic.Caption);
        w->cmbTopic->setCurrentIndex(selected);
    }
    // The caption call names no item, so the new last item is selected just before it: with two
    // topics already in, the count becomes 3, item 2 is selected and gets the topic's key as its
    // caption.
    w->bBar->SetItemCount(w->bBar->ItemCount() + 1);
    w->bBar->SetSelectedItem(w->bBar->ItemCount() - 1);
    w->bBar->SetItemCaption(Topic.Key);
    const QSignalBlocker block(w->tvMap);
    auto *node = new QTreeWidgetItem(QStringList{Topic.Caption});
    node->setData(0, Qt::UserRole, Topic.Key);
    node->setIcon(0, w->style()->standardIcon(QStyle::SP_FileIcon)); // "Page"
    w->tvMap->addTopLevelItem(node);
}

void SelectTopic(int Index)
{
    QCoreApplication::processEvents();
    if (mdiMother *w = mdiMother::Loaded())
        w->SetTopicIndex(Index);
}

void ShowTopic(int Index)
{
    mdiMother *w = mdiMother::Loaded();
    if (!w)
        return;
    w->setCursor(Qt::WaitCursor);
    // A page that fails to build is left as far as it came and the user is
    // told why; the pointer comes back either way.
    RunGuarded(
        QStringLiteral("An Error Occurred"),
        [&] {
            // The shown page is hidden in every mode, but only Muhurtha mode puts another page up.
            w->HideActiveChild();
            if (Globals::AppMode == Globals::MuhurthaMode)
                ShowTopicPage(Index);
        },
        GuardOptions{Messages::Icon::Warning, {}, [w] { w->unsetCursor(); }, {}});
    w->unsetCursor();
}

void ShowTopicPage(int Index)
{
    mdiMother *w = mdiMother::Loaded();
    if (!w)
        return;
    w->ShowPage(Index);
    w->setWindowTitle(QString::fromLatin1(Keys::AppTitle) + QStringLiteral(" - ") + w->cmbTopic->currentText());
}
