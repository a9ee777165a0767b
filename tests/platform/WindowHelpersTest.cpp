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
