// Every settings window opens centred on the window that opened it, not in
// a corner of the screen.
#include "settings/frmColorEnv.h"
#include "settings/frmEditLongLat.h"
#include "settings/frmKunEdit.h"
#include "settings/frmWizard.h"

#include "SettingsFixture.h"

#include <QGuiApplication>
#include <QScreen>

#include <functional>

namespace {

class WindowPlacementTest : public SettingsFixture {};

// Returns the first visible top-level widget that was not in the list taken before opening, or
// null if there is none.
QWidget *newTopLevel(const QList<QWidget *> &before)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !before.contains(w))
            return w;
    return nullptr;
}

} // namespace

TEST_F(WindowPlacementTest, EachSettingsWindowOpensCentredOnItsOwner)
{
    const struct {
        const char *window;
        std::function<void(QWidget *owner)> open;
    } cases[] = {
        {"frmEditLongLat", [](QWidget *owner) { frmEditLongLat::Open(frmEditLongLat::DetailsTab, owner); }},
        {"frmWizard", [](QWidget *owner) { frmWizard::ShowModeless(owner); }},
        {"frmColorEnv", frmColorEnv::ShowModeless},
        {"frmKunEdit", frmKunEdit::ShowModeless},
    };
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        QWidget owner;
        // Away from the screen's middle, so a window centred on the screen
        // or left in a corner is told apart.
        owner.setGeometry(area.left() + area.width() / 2, area.top() + area.height() / 2, 300, 200);
        owner.show();
        const QList<QWidget *> before = QApplication::topLevelWidgets();
        // Each opener is expected to show its window before returning, because only visible
        // windows are found.
        c.open(&owner);
        QWidget *opened = newTopLevel(before);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->objectName(), QString::fromLatin1(c.window));
        // The owner's centre, clamped so the opened window stays inside the available screen area.
        // For example, with a 1920-wide area at 0 and a window 600 wide, x is held between 300 and
        // 1619.
        const QPoint expected(std::clamp(owner.frameGeometry().center().x(),
                                         area.left() + opened->frameGeometry().width() / 2,
                                         area.right() - opened->frameGeometry().width() / 2),
                              std::clamp(owner.frameGeometry().center().y(),
                                         area.top() + opened->frameGeometry().height() / 2,
                                         area.bottom() - opened->frameGeometry().height() / 2));
        // Up to 4 pixels of total offset is allowed between the actual and expected centres.
        EXPECT_LE((opened->frameGeometry().center() - expected).manhattanLength(), 4)
            << opened->frameGeometry().center().x() << "," << opened->frameGeometry().center().y() << " for "
            << expected.x() << "," << expected.y();
        opened->close();
        // Runs any deferred deletions now, so a closed window scheduled for deletion is gone
        // before the next case lists the top-level widgets.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
