/*
 * Checks the About window: VersionText writes the major number, a dot, then minor and revision
 * side by side, and the shown window hides on Escape or a click on OK.
 */
#include "startup/frmAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(frmAbout, VersionTextJoinsMinorAndRevision)
{
    EXPECT_EQ(frmAbout::VersionText(1, 8, 0), QStringLiteral("1.80"));
    EXPECT_EQ(frmAbout::VersionText(0, 1, 0), QStringLiteral("0.10"));
}

TEST(frmAbout, CaptionAndClosingKeys)
{
    for (bool useEsc : {true, false}) {
        frmAbout about;
        about.show();
        EXPECT_EQ(about.windowTitle(), QStringLiteral("About Velantor"));
        if (useEsc)
            QTest::keyClick(&about, Qt::Key_Escape);
        else
            QTest::mouseClick(about.cmdOK, Qt::LeftButton);
        EXPECT_FALSE(about.isVisible());
    }
}
