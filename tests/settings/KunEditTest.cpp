/*
 * Tests the Kundli designer window, which loads chart colours, line and border widths from the
 * KUNCOLOR section of GENDAT.INI and the chart style from the Init settings. It also checks how
 * the swatches, arrow buttons and style options update the demo chart. Every test builds a fresh
 * frmKunEdit after SetUp resets the current colours and stores style 2. Colour dialogs are
 * answered through ColorSwatch::setPicker, so no real dialog opens. Save must write the seven
 * KUNCOLOR keys and the style, and copy the values into CurKunColors. Close and Esc must leave the
 * stored values and the current ones untouched.
 */
#include "settings/frmKunEdit.h"

#include "controls/Kundali.h"
#include "settings/ColorSwatch.h"
#include "startup/Functions2.h"
#include "records/Globals.h"
#include "records/SettingsKeys.h"
#include "records/SettingsStore.h"
#include "records/clsIni.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace Globals;

namespace {

class KunEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts each test from default current colours, so any value a test sees in CurKunColors
        // came from the window or the loader.
        CurKunColors = KunColors{};
        // Style 2 is stored before each window opens, so by default the south option is the one
        // checked.
        SaveSetting(QStringLiteral("Init"), QStringLiteral("KundStyle"), QStringLiteral("2"));
    }
    // Removes the canned dialog answer, so a later test's swatch clicks don't reuse this test's
    // colour.
    void TearDown() override { ColorSwatch::setPicker(nullptr); }

    static void writeGendat(const QByteArray &text)
    {
        // The file goes wherever clsIni resolves GENDAT.INI, creating the folder first. The whole
        // text replaces any earlier content, so each call fully defines the section.
        const QString path = clsIni::pathOf(QStringLiteral("GENDAT.INI"));
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    static QString kunKey(const char *key)
    {
        // The "<missing>" default tells an absent key apart from one stored empty.
        return ::IniFile().GetIniString(QString::fromLatin1(key), QStringLiteral("<missing>"),
                                               QStringLiteral("KUNCOLOR"));
    }
    // Answers the next colour dialogs with the given colour, or cancels.
    static void answerDialogs(std::optional<std::uint32_t> colour)
    {
        // The picker ignores the parent widget and the swatch's current colour. An empty optional
        // plays the part of a cancelled dialog.
        ColorSwatch::setPicker([colour](QWidget *, std::uint32_t) { return colour; });
    }

    TestSupport::UserDir user;
};

} // namespace

TEST_F(KunEditTest, OpensOnTheStoredValuesNotTheCurrentOnes)
{
    // The stored colours are 255 = 0x0000FF, 65280 = 0x00FF00 and 16711680 = 0xFF0000, so each
    // swatch can be told apart from the others.
    writeGendat("[KUNCOLOR]\nKunBackColor=255\nKunLineColor=65280\nKunBorderColor=16711680\nKunTxtColor=128\n"
                "KunNumColor=32768\nKunLineWidth=3\nKunBorderWidth=4\n");
    // Current values that differ from the stored ones prove the window reads the file, not
    // CurKunColors.
    CurKunColors.KunBackColor = 0x111111;
    CurKunColors.KunLineWidth = 9;
    frmKunEdit w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kundli Designer"));
    EXPECT_EQ(w.picBackColor->colour(), 255u);
    EXPECT_EQ(w.picLineColor->colour(), 65280u);
    EXPECT_EQ(w.picBorderColor->colour(), 16711680u);
    EXPECT_EQ(w.picTxtColor->colour(), 128u);
    EXPECT_EQ(w.picNumberColor->colour(), 32768u);
    EXPECT_EQ(w.txtLineWidth->text(), QStringLiteral("3"));
    EXPECT_EQ(w.txtBorderWidth->text(), QStringLiteral("4"));
    EXPECT_EQ(w.kunDemo->BackColor(), 255u);
    EXPECT_EQ(w.kunDemo->LineColor(), 65280u);
    EXPECT_EQ(w.kunDemo->BorderColor(), 16711680u);
    EXPECT_EQ(w.kunDemo->TextColor(), 128u);
    EXPECT_EQ(w.kunDemo->NumberColor(), 32768u);
    EXPECT_EQ(w.kunDemo->LineWidth(), 3);
    EXPECT_EQ(w.kunDemo->BorderWidth(), 4);
    // The demo chart starts on house 1.
    EXPECT_EQ(w.kunDemo->HouseNumber(), 1);
    EXPECT_TRUE(w.optSouthKun->isChecked());
    EXPECT_EQ(w.kunDemo->ChartStyle(), 2);
}

TEST_F(KunEditTest, WithoutKuncolorTheBackgroundIsTheWindowColourAndIsSavedSo)
{
    frmKunEdit w;
    // With no KUNCOLOR section, the background starts at 0x80000005 and both widths start at 1.
    EXPECT_EQ(w.picBackColor->colour(), 0x80000005u);
    EXPECT_EQ(w.txtLineWidth->text(), QStringLiteral("1"));
    EXPECT_EQ(w.txtBorderWidth->text(), QStringLiteral("1"));
    QTest::mouseClick(w.cmdSaveAyanKundStyle, Qt::LeftButton);
    // The value is stored as a signed 32-bit number: 0x80000005 = -2147483648 + 5 = -2147483643.
    EXPECT_EQ(kunKey("KunBackColor"), QStringLiteral("-2147483643"));
    EXPECT_EQ(kunKey("KunLineColor"), QStringLiteral("0"));
    EXPECT_EQ(kunKey("KunLineWidth"), QStringLiteral("1"));
    EXPECT_EQ(kunKey("KunBorderWidth"), QStringLiteral("1"));
}

TEST_F(KunEditTest, TheChosenStyleShowsOnTheDemoAndIsSaved)
{
    struct Case {
        // A pointer to member, so one loop body can click whichever option each case names.
        QRadioButton *frmKunEdit::*option;
        int style;
        const char *stored;
    };
    const Case cases[] = {{&frmKunEdit::optNorthKun, 0, "0"},
                          {&frmKunEdit::optEastKun, 1, "1"},
                          {&frmKunEdit::optSouthKun, 2, "2"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        // Start from another style, so the choice is what changes it.
        SaveSetting(QStringLiteral("Init"), QStringLiteral("Kundstyle"), QString::number((c.style + 1) % 3));
        frmKunEdit w;
        (w.*c.option)->click();
        EXPECT_EQ(w.kunDemo->ChartStyle(), c.style);
        // The click changes only the demo until Save is pressed.
        EXPECT_NE(GetKundStyle(), c.style); // nothing is stored before Save
        QTest::mouseClick(w.cmdSaveAyanKundStyle, Qt::LeftButton);
        // The key is written as Kundstyle here and as KundStyle in SetUp, so this check holds only
        // if the store treats both spellings as one key.
        EXPECT_EQ(GetSetting(QStringLiteral("Init"), QStringLiteral("Kundstyle")), QString::fromLatin1(c.stored));
        EXPECT_EQ(GetKundStyle(), c.style);
    }
}

TEST_F(KunEditTest, AStoredStyleOutsideTheThreeSelectsNoneAndSaveLeavesIt)
{
    // With 7 stored, no option is checked. Save then keeps the stored value rather than writing a
    // default.
    SaveSetting(QStringLiteral("Init"), QStringLiteral("Kundstyle"), QStringLiteral("7"));
    frmKunEdit w;
    EXPECT_FALSE(w.optNorthKun->isChecked());
    EXPECT_FALSE(w.optEastKun->isChecked());
    EXPECT_FALSE(w.optSouthKun->isChecked());
    QTest::mouseClick(w.cmdSaveAyanKundStyle, Qt::LeftButton);
    // Written as Kundstyle and read as KundStyle, so this check relies on the store matching keys
    // regardless of case.
    EXPECT_EQ(GetSetting(QStringLiteral("Init"), QStringLiteral("KundStyle")), QStringLiteral("7"));
}

TEST_F(KunEditTest, SaveWritesTheSevenKeysAndMakesThemCurrent)
{
    frmKunEdit w;
    // Each swatch gets a different colour, so a value written under the wrong key would show up.
    const std::pair<ColorSwatch *, std::uint32_t> choices[] = {{w.picBackColor, 0x00FFEEDD},
                                                                {w.picLineColor, 0x000000FF},
                                                                {w.picBorderColor, 0x0000FF00},
                                                                {w.picTxtColor, 0x00FF0000},
                                                                {w.picNumberColor, 0x00808080}};
    for (const auto &[box, colour] : choices) {
        answerDialogs(colour);
        QTest::mouseClick(box, Qt::LeftButton);
    }
    // UpDown2 steps the line width and UpDown1 the border width. From the default of 1, one click
    // makes 2 and four clicks make 5.
    QTest::mouseClick(w.UpDown2Up, Qt::LeftButton); // line 2
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(w.UpDown1Up, Qt::LeftButton); // border 5
    w.optNorthKun->click();
    // Choosing colours and widths leaves CurKunColors alone until Save.
    EXPECT_EQ(CurKunColors.KunLineColor, 0u); // not before Save
    QTest::mouseClick(w.cmdSaveAyanKundStyle, Qt::LeftButton);

    // 0x00FFEEDD is 16711680 + 60928 + 221 = 16772829.
    EXPECT_EQ(kunKey("KunBackColor"), QString::number(0x00FFEEDD));
    EXPECT_EQ(kunKey("KunLineColor"), QStringLiteral("255"));
    EXPECT_EQ(kunKey("KunBorderColor"), QStringLiteral("65280"));
    EXPECT_EQ(kunKey("KunTxtColor"), QStringLiteral("16711680"));
    EXPECT_EQ(kunKey("KunNumColor"), QString::number(0x00808080));
    EXPECT_EQ(kunKey("KunLineWidth"), QStringLiteral("2"));
    EXPECT_EQ(kunKey("KunBorderWidth"), QStringLiteral("5"));
    EXPECT_EQ(GetSetting(QStringLiteral("Init"), QStringLiteral("KundStyle")), QStringLiteral("0"));

    EXPECT_EQ(CurKunColors.KunBackColor, 0x00FFEEDDu);
    EXPECT_EQ(CurKunColors.KunLineColor, 0x000000FFu);
    EXPECT_EQ(CurKunColors.KunBorderColor, 0x0000FF00u);
    EXPECT_EQ(CurKunColors.KunTxtColor, 0x00FF0000u);
    EXPECT_EQ(CurKunColors.KunNumColor, 0x00808080u);
    EXPECT_EQ(CurKunColors.KunLineWidth, 2);
    EXPECT_EQ(CurKunColors.KunBorderWidth, 5);

    // The report's loader reads back what was saved.
    CurKunColors = KunColors{};
    LoadKundliColors();
    EXPECT_EQ(CurKunColors.KunBackColor, 0x00FFEEDDu);
    EXPECT_EQ(CurKunColors.KunBorderWidth, 5);
}

TEST_F(KunEditTest, AColourChosenShowsOnTheBoxAndTheDemoAndACancelChangesNothing)
{
    writeGendat("[KUNCOLOR]\nKunTxtColor=128\n");
    frmKunEdit w;
    // A cancelled dialog has to keep the loaded 128 on both the swatch and the demo.
    answerDialogs(std::nullopt);
    QTest::mouseClick(w.picTxtColor, Qt::LeftButton);
    EXPECT_EQ(w.picTxtColor->colour(), 128u);
    EXPECT_EQ(w.kunDemo->TextColor(), 128u);
    answerDialogs(0x00123456);
    QTest::mouseClick(w.picTxtColor, Qt::LeftButton);
    EXPECT_EQ(w.picTxtColor->colour(), 0x00123456u);
    EXPECT_EQ(w.kunDemo->TextColor(), 0x00123456u);
}

TEST_F(KunEditTest, TheArrowsKeepTheWidthsWithinOneToTen)
{
    struct Case {
        const char *stored;
        bool up;
        const char *after;
    };
    // The up arrow only steps a width below 10, and the down arrow only one above 1. So 15 stays
    // on up but falls to 14 on down, and 0 stays on down but rises to 1 on up.
    const Case cases[] = {{"5", true, "6"},   {"5", false, "4"},  {"10", true, "10"}, {"1", false, "1"},
                          {"9", true, "10"},  {"2", false, "1"},  {"15", true, "15"}, {"15", false, "14"},
                          {"0", false, "0"},  {"0", true, "1"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.up ? " up" : " down"));
        // Both widths get the same stored value, so each click pair can be checked against one
        // expected text.
        writeGendat(QByteArray("[KUNCOLOR]\nKunLineWidth=") + c.stored + "\nKunBorderWidth=" + c.stored + "\n");
        frmKunEdit w;
        QTest::mouseClick(c.up ? w.UpDown2Up : w.UpDown2Down, Qt::LeftButton);
        QTest::mouseClick(c.up ? w.UpDown1Up : w.UpDown1Down, Qt::LeftButton);
        EXPECT_EQ(w.txtLineWidth->text(), QString::fromLatin1(c.after));
        EXPECT_EQ(w.txtBorderWidth->text(), QString::fromLatin1(c.after));
        // The chart draws no pen thinner than 1.
        const int drawn = std::max(1, QString::fromLatin1(c.after).toInt());
        EXPECT_EQ(w.kunDemo->LineWidth(), drawn);
        EXPECT_EQ(w.kunDemo->BorderWidth(), drawn);
    }
}

TEST_F(KunEditTest, TypingIntoAWidthBoxChangesNothing)
{
    frmKunEdit w;
    // A typed digit, Backspace and Delete must all leave the default "1", so only the arrows
    // change a width.
    for (QLineEdit *box : {w.txtLineWidth, w.txtBorderWidth}) {
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("7"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_EQ(box->text(), QStringLiteral("1"));
    }
    EXPECT_EQ(w.kunDemo->LineWidth(), 1);
    EXPECT_EQ(w.kunDemo->BorderWidth(), 1);
}

TEST_F(KunEditTest, CloseAndEscStoreNothing)
{
    // The same fixture serves both passes. This works because neither pass stores anything that
    // would change what the second pass sees.
    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Close");
        frmKunEdit w;
        w.show();
        // A colour and a style are changed first, so there is something that Close or Esc could
        // wrongly store.
        answerDialogs(0x00ABCDEF);
        QTest::mouseClick(w.picLineColor, Qt::LeftButton);
        w.optNorthKun->click();
        if (esc)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            QTest::mouseClick(w.Command1, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(kunKey("KunLineColor"), QStringLiteral("<missing>"));
        // Style 2 is still the one SetUp stored.
        EXPECT_EQ(GetKundStyle(), 2);
        EXPECT_EQ(CurKunColors.KunLineColor, 0u);
    }
}

TEST_F(KunEditTest, AStoredWidthThatIsNotANumberShowsAndSavesAsOne)
{
    // "wide" isn't a number, so it shows as 1, saves as 1 and becomes the current 1. The numeric
    // border width is kept as 2.
    writeGendat("[KUNCOLOR]\nKunLineWidth=wide\nKunBorderWidth=2\n");
    frmKunEdit w;
    EXPECT_EQ(w.txtLineWidth->text(), QStringLiteral("1"));
    QTest::mouseClick(w.cmdSaveAyanKundStyle, Qt::LeftButton);
    EXPECT_EQ(kunKey("KunLineWidth"), QStringLiteral("1"));
    EXPECT_EQ(kunKey("KunBorderWidth"), QStringLiteral("2"));
    EXPECT_EQ(CurKunColors.KunLineWidth, 1);
}
