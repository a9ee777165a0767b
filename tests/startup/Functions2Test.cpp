/*
 * Tests the start-up helpers that load page and chart colours from GENDAT.INI into the global
 * colour records and apply them, with the report fonts, to labels, a text edit and a Kundali
 * chart. Other helpers read the chart style from the settings store and cache language symbols
 * from a CNVT table. The fixture resets each global record before every test. Colours are numbers
 * with red in the low byte, so 0x0000FF shows as pure red and 0x123456 as red 0x56, green 0x34,
 * blue 0x12.
 */
#include "startup/Functions2.h"

#include "calc/TextLookup.h"
#include "controls/Kundali.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/gui/OleColor.h"
#include "records/Globals.h"
#include "records/SettingsStore.h"
#include "records/clsIni.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace Globals;

namespace {

class Functions2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        CurPageColors = PageColors{};
        CurKunColors = KunColors{};
        LangSymbols = LangSymbolCache{};
        ReportFonts = ReportFontSettings{};
        // Colours that differ from every default, so a load shows.
        CurPageColors.NormTextCol = 0x123456;
        CurKunColors.KunBackColor = 0x111111;
    }

    void writeIni(const QByteArray &text)
    {
        const QString path = clsIni::pathOf(QStringLiteral("GENDAT.INI"));
        // The folder of the INI path is made first, since opening the file for writing fails when
        // its folder is missing.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    TestSupport::UserDir user;
};

} // namespace

TEST_F(Functions2Test, NoIniGivesBlackOnWhite)
{
    // With no INI file, every field takes its default and replaces the SetUp values: 16777215 is
    // 0xFFFFFF (white), 0 is black, and both widths are 1.
    LoadPageColors();
    EXPECT_EQ(CurPageColors.NormTextCol, 0u);
    EXPECT_EQ(CurPageColors.TableBackCol, 16777215u);
    EXPECT_EQ(CurPageColors.TableHeadCol, 16777215u);
    EXPECT_EQ(CurPageColors.TopLogoBackCol, 16777215u);
    EXPECT_EQ(CurPageColors.FrontLogoBackCol, 16777215u);
    EXPECT_EQ(CurPageColors.HeadingCol, 0u);
    EXPECT_EQ(CurKunColors.KunBackColor, 16777215u);
    EXPECT_EQ(CurKunColors.KunLineColor, 0u);
    EXPECT_EQ(CurKunColors.KunLineWidth, 1);
    EXPECT_EQ(CurKunColors.KunBorderWidth, 1);
}

TEST_F(Functions2Test, ColoursComeFromTheirSections)
{
    // ThemeName is no colour and is passed over, and TableHeadCol is absent so it stays white. The
    // lowercase kuntxtcolor key still fills KunTxtColor, so keys match without regard to case.
    writeIni("[PAGECOLORS]\nThemeName=Dusk\nHeadingCol=255\nTableBackCol=65280\nTableHeadText=16711680\n"
             "[KUNCOLOR]\nKunBackColor=12345\nKunLineColor=255\nKunLineWidth=3\nKunBorderWidth=2\n"
             "kuntxtcolor=7\n");
    LoadPageColors();
    EXPECT_EQ(CurPageColors.HeadingCol, 255u);
    EXPECT_EQ(CurPageColors.TableBackCol, 65280u);
    EXPECT_EQ(CurPageColors.TableHeadText, 16711680u);
    EXPECT_EQ(CurPageColors.TableHeadCol, 16777215u);
    EXPECT_EQ(CurKunColors.KunBackColor, 12345u);
    EXPECT_EQ(CurKunColors.KunTxtColor, 7u);
    EXPECT_EQ(CurKunColors.KunLineWidth, 3);
    EXPECT_EQ(CurKunColors.KunBorderWidth, 2);
}

TEST_F(Functions2Test, AValueThatIsNoNumberIsAConversionError)
{
    // A word, an empty value and a width of 70000 all throw, so a value can be refused for its
    // size as well as for not parsing.
    const QByteArray cases[] = {"[KUNCOLOR]\nKunLineColor=red\n", "[PAGECOLORS]\nHeadingCol=\n",
                                "[KUNCOLOR]\nKunLineWidth=70000\n"};
    for (const auto &text : cases) {
        writeIni(text);
        EXPECT_THROW(LoadPageColors(), ConversionError) << text.constData();
    }
}

TEST_F(Functions2Test, ChartTakesColoursAndWidths)
{
    writeIni("[KUNCOLOR]\nKunBackColor=16777215\nKunLineColor=255\nKunBorderColor=65280\n"
             "KunTxtColor=16711680\nKunNumColor=8421504\nKunLineWidth=3\nKunBorderWidth=2\n");
    LoadKundliColors();
    ReportFonts.KundliFont = QStringLiteral("Liberation Sans");
    ReportFonts.KundliSize = 11;
    Kundali chart;
    chart.resize(300, 300);
    // SetKundaliFont puts the colours and widths that LoadKundliColors placed in the globals onto
    // the chart, together with the chart font from ReportFonts.
    SetKundaliFont(&chart);
    EXPECT_EQ(chart.LineColor(), 255u);
    EXPECT_EQ(chart.BorderColor(), 65280u);
    EXPECT_EQ(chart.TextColor(), 16711680u);
    EXPECT_EQ(chart.NumberColor(), 8421504u);
    EXPECT_EQ(chart.BackColor(), 16777215u);
    EXPECT_EQ(chart.LineWidth(), 3);
    EXPECT_EQ(chart.BorderWidth(), 2);
    // Each of the six model lines checked takes the line width of 3.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(chart.model().line(i).width, 3);
    EXPECT_EQ(chart.model().planetLabel(0).font.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(chart.model().planetLabel(0).font.pointSize(), 11);
}

TEST_F(Functions2Test, LabelStyles)
{
    ReportFonts.HeadFont = QStringLiteral("Liberation Sans");
    ReportFonts.HeaderSize = 16;
    ReportFonts.HeadBold = false;
    ReportFonts.EngFont = QStringLiteral("DejaVu Sans");
    ReportFonts.EngSize = 10;
    CurPageColors.HeadingCol = 0x0000FF;

    QLabel head;
    QFont bold = head.font();
    bold.setBold(true);
    head.setFont(bold);
    SetHeadLabelStyle(&head);
    EXPECT_EQ(head.font().family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(head.font().pointSize(), 16);
    EXPECT_FALSE(head.font().bold());
    // HeadingCol 0x0000FF becomes the label's text colour, and HeadBold false clears the bold set
    // on the label before.
    EXPECT_EQ(head.palette().color(QPalette::WindowText), QColor(255, 0, 0));

    QLabel eng;
    eng.setFont(bold);
    SetEngLabelStyle(&eng);
    EXPECT_EQ(eng.font().family(), QStringLiteral("DejaVu Sans"));
    // EngSize 10 gives a point size of 8, so the English label is set two points below the stored
    // size.
    EXPECT_EQ(eng.font().pointSize(), 8);
    EXPECT_TRUE(eng.font().bold()); // left as it was
    // The English label takes NormTextCol, still 0x123456 from SetUp, rather than the heading
    // colour.
    EXPECT_EQ(eng.palette().color(QPalette::WindowText), QColor(0x56, 0x34, 0x12));
}

TEST_F(Functions2Test, AnalysisHeadingIsBoldWhateverHeadBold)
{
    ReportFonts.HeadFont = QStringLiteral("Liberation Sans");
    ReportFonts.HeaderSize = 14;
    ReportFonts.HeadBold = false;
    ReportFonts.TextSize = 10;
    QTextEdit text;
    SetHeadingStyle(&text);
    text.insertPlainText(QStringLiteral("Heading"));
    // The heading is bold although HeadBold is false, and is sized from HeaderSize 14.
    EXPECT_EQ(text.currentCharFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(text.currentCharFormat().fontPointSize(), 14);
    SetNormalStyle(&text);
    EXPECT_EQ(text.currentCharFormat().fontWeight(), QFont::Normal);
    EXPECT_EQ(text.currentCharFormat().fontPointSize(), 10);
    EXPECT_EQ(text.currentCharFormat().foreground().color(), QColor(0x56, 0x34, 0x12));
}

TEST_F(Functions2Test, KundStyleFromTheStore)
{
    // With nothing stored, the style is 2.
    EXPECT_EQ(GetKundStyle(), 2);
    SaveSetting(QStringLiteral("Init"), QStringLiteral("Kundstyle"), QStringLiteral("0"));
    EXPECT_EQ(GetKundStyle(), 0);
    // The values saved under "Kundstyle" and under "KundStyle" both reach GetKundStyle, so the
    // store matches the key without regard to case.
    SaveSetting(QStringLiteral("Init"), QStringLiteral("KundStyle"), QStringLiteral("1"));
    EXPECT_EQ(GetKundStyle(), 1);
}

TEST_F(Functions2Test, LanguageSymbolsAreLookedUpOnce)
{
    QTemporaryDir dir;
    DatabasePtr db = TestSupport::makeDatabase(dir, QStringLiteral("t.dat"), QStringLiteral(
        "CREATE TABLE CNVT (Head TEXT COLLATE NOCASE, Category TEXT COLLATE NOCASE, Val TEXT);"
        "INSERT INTO CNVT VALUES (':', 'Symbols', '.');"
        "INSERT INTO CNVT VALUES ('/', 'Symbols', '-');"
        "INSERT INTO CNVT VALUES ('-', 'Symbols', 'minus');"
        "INSERT INTO CNVT VALUES ('+', 'Symbols', 'plus');"));
    // Kinds 1, 3 and 4 read the Symbols rows headed ':', '/' and '-'.
    EXPECT_EQ(GetLangSymbol(1, db), QStringLiteral("."));
    EXPECT_EQ(GetLangSymbol(3, db), QStringLiteral("-"));
    EXPECT_EQ(GetLangSymbol(4, db), QStringLiteral("minus"));
    // Kind 2 shares the time separator: no second lookup, even without the row.
    db->exec(QStringLiteral("DELETE FROM CNVT"));
    EXPECT_EQ(GetLangSymbol(2, db), QStringLiteral("."));
    EXPECT_EQ(GetLangSymbol(6, db), QString());
    EXPECT_EQ(GetLangSymbol(0, db), QString());
    LangSymbols = LangSymbolCache{}; // a new session looks again
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    // The record of misses already reported is cleared, so the missing row for kind 5 raises one
    // message instead of being passed over as a repeat.
    TextLookup::forgetReportedMissing();
    EXPECT_EQ(GetLangSymbol(5, db), QString());
    EXPECT_EQ(recorder->messages.size(), 1u); // the missing row is reported
}
