/*
 * Checks the window helpers on a real Qt screen. SetTopMost switches the stay-on-top flag without
 * moving, resizing, showing or hiding the window. GetScreenSize gives the primary screen's width
 * for 1 and its height for any other value. CentreOn puts a window that is not yet shown over its
 * owner's centre, or over the available area's centre when there is no owner, and keeps the whole
 * window inside that area; a window already shown stays where it is.
 */
#include "platform/gui/WindowHelpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

TEST(WindowHelpers, TopMostKeepsPlaceAndSize)
{
    QWidget window;
    window.setGeometry(120, 80, 300, 200);
    window.show();
    const QRect before = window.geometry();

    SetTopMost(&window, true);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), before);

    SetTopMost(&window, false);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), before);
}

TEST(WindowHelpers, TopMostOfAHiddenWindowDoesNotShowIt)
{
    QWidget window;
    SetTopMost(&window, true);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    SetTopMost(nullptr, true); // harmless
}

TEST(WindowHelpers, ScreenWidthForOneHeightOtherwise)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    ASSERT_GT(screen.width(), 0);
    EXPECT_EQ(GetScreenSize(1), screen.width());
    for (int which : {0, 2, -1, 100})
        EXPECT_EQ(GetScreenSize(which), screen.height()) << which;
}

TEST(WindowHelpers, AWindowOpensCentredOnItsOwnerAndInsideTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The fixed offsets in the cases below assume at least this much room.
    ASSERT_GE(area.width(), 640);
    ASSERT_GE(area.height(), 480);
    // Worked: in the middle case the owner spans left+100 to left+499, so its centre is near
    // left+300. In the edge case a 200-wide window on the owner's centre would run past
    // area.right(), so it must be pulled in until it ends there, which puts its centre near
    // right-100.
    const struct {
        const char *where;
        QRect owner; // empty: no owner
        QPoint centre;
    } cases[] = {
        {"middle", QRect(area.left() + 100, area.top() + 80, 400, 300), QPoint(area.left() + 300, area.top() + 230)},
        // Near the right edge: pushed back inside, the whole window on screen.
        {"edge", QRect(area.right() - 150, area.top() + 80, 150, 100), QPoint(area.right() - 101, area.top() + 130)},
        {"no owner", QRect(), area.center()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        QWidget owner;
        // An empty rectangle means no owner: the owner widget is then never shown, and CentreOn
        // gets null.
        if (!c.owner.isEmpty()) {
            owner.setGeometry(c.owner);
            owner.show();
        }
        QWidget window;
        window.resize(200, 100);
        CentreOn(&window, c.owner.isEmpty() ? nullptr : &owner);
        window.show();
        // frameGeometry includes the decoration, so the containment check covers the window the
        // user sees.
        const QRect placed = window.frameGeometry();
        EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y();
        // Within the few pixels of a frame the window has only once shown.
        EXPECT_LE((placed.center() - c.centre).manhattanLength(), 4) << placed.center().x() << "," << placed.center().y();
    }
    // A window already on screen stays where the user put it.
    QWidget owner;
    owner.setGeometry(area.left() + 100, area.top() + 80, 400, 300);
    owner.show();
    QWidget shown;
    shown.setGeometry(area.left() + 10, area.top() + 10, 100, 100);
    shown.show();
    const QPoint before = shown.pos();
    CentreOn(&shown, &owner);
    EXPECT_EQ(shown.pos(), before);
}
