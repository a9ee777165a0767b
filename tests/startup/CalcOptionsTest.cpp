/*
 * Tests the regional settings dialog against the CalcVarMod and CalcMangMod values stored under
 * Settings. The dialog checks its radio buttons from those values when built. OK writes the
 * checked choices back, Close leaves them, and a calculator built afterwards reads the new value.
 */
#include "calc/clsPlanets.h"
#include "startup/frmCalcOptions.h"
#include "records/SettingsStore.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void store(const char *varna, const char *mang)
{
    SaveSetting(QStringLiteral("Settings"), QStringLiteral("CalcVarMod"), QString::fromLatin1(varna));
    SaveSetting(QStringLiteral("Settings"), QStringLiteral("CalcMangMod"), QString::fromLatin1(mang));
}

TEST(frmCalcOptions, OpensOnTheStoredMethods)
{
    // A stored "1" checks the North button of both groups, and "2" checks the South ones.
    store("1", "1");
    {
        frmCalcOptions w;
        EXPECT_TRUE(w.optNorthMar->isChecked());
        EXPECT_TRUE(w.optNorthMang->isChecked());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Regional Settings"));
    }
    store("2", "2");
    frmCalcOptions w;
    EXPECT_TRUE(w.optSouthMar->isChecked());
    EXPECT_TRUE(w.optSouthMang->isChecked());
}

TEST(frmCalcOptions, OkStoresAndCloseDoesNot)
{
    store("1", "1");
    {
        frmCalcOptions w;
        w.optSouthMar->setChecked(true);
        w.optSouthMang->setChecked(true);
        // Close drops both South choices, so the store still holds "1".
        QTest::mouseClick(w.cmdClose, Qt::LeftButton);
    }
    EXPECT_EQ(GetSetting(QStringLiteral("Settings"), QStringLiteral("CalcVarMod")), QStringLiteral("1"));
    {
        frmCalcOptions w;
        w.optSouthMar->setChecked(true);
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    }
    EXPECT_EQ(GetSetting(QStringLiteral("Settings"), QStringLiteral("CalcVarMod")), QStringLiteral("2"));
    // Only the variation choice moved to South before OK, so the other value stays "1".
    EXPECT_EQ(GetSetting(QStringLiteral("Settings"), QStringLiteral("CalcMangMod")), QStringLiteral("1"));
    // A new calculator reads the stored method.
    clsPlanets p;
    EXPECT_EQ(p.CalcModVarna(), 2);
}

} // namespace
