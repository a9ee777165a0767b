/*
 * Drives the page designer window (frmColorEnv) the way a user would and checks what it leaves
 * behind. It checks the rows of the DisplayThemes table, the numbered THEMEn files under the user
 * folder, the PAGECOLORS and KUNCOLOR settings, the global CurPageColors and CurKunColors, and the
 * messages caught by a Messages sink. The fixture gives each test its own copy of the shipped
 * records database as RecosDB and resets the globals before any window is built, because a window
 * takes its colours from them when constructed. The helpers choose a theme, pick a colour through
 * a swatch and save a scheme under a typed name. Several tests open a second database connection
 * to act as another copy of the program.
 */
#include "settings/frmColorEnv.h"

#include "controls/Kundali.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/PartFile.h"
#include "platform/gui/OleColor.h"
#include "settings/ColorSwatch.h"
#include "settings/DemoPage.h"
#include "settings/frmKunEdit.h"
#include "startup/RunState.h"
#include "startup/Functions2.h"
#include "records/Globals.h"
#include "records/SettingsKeys.h"
#include "records/SettingsStore.h"
#include "records/ThemeStore.h"
#include "records/clsIni.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

using namespace Globals;

namespace {

// Reads a key through IniFile with "<missing>" as the default, so a key never written compares
// unequal to any real value. Tests pass a theme file such as THEME4 as file when they read a
// theme's keys, and pass none when they read the saved settings.
QString iniKey(const QString &section, const QString &key, const QString &file = QString())
{
    return ::IniFile().GetIniString(key, QStringLiteral("<missing>"), section, file);
}

// The colour a label's text is drawn in. The first test shows the stored order: HeadingCol
// 0x0000FF comes out as QColor(255, 0, 0), so red sits in the low byte.
QColor textColour(const QLabel *label) { return label->palette().color(QPalette::WindowText); }

// Each test gets a fresh copy of the records, cleared colour globals, and picker and opener hooks
// that are removed again afterwards.
class ColorEnvTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A private copy, so saves and deletes never touch the shipped records; ASSERT_TRUE stops
        // SetUp if the copy fails.
        ASSERT_TRUE(QFile::copy(Folders::programFile(QStringLiteral("EPHE/COMMON/RECOS.Dat")),
                                records.filePath(QStringLiteral("RECOS.Dat"))));
        // Made owner-writable whatever permissions the shipped file had, since nearly every test
        // writes to it.
        QFile::setPermissions(records.filePath(QStringLiteral("RECOS.Dat")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The global connection that the window and ThemeStore use.
        RecosDB = Database::open(records.filePath(QStringLiteral("RECOS.Dat")));
        // Cleared so that colours set by one test can't carry over into the next window.
        CurPageColors = PageColors{};
        CurKunColors = KunColors{};
        // The chart style a window shows unless a test stores another; the first test stores 1 and
        // expects ChartStyle() to be 1.
        SaveSetting(QStringLiteral("Init"), QStringLiteral("KundStyle"), QStringLiteral("2"));
    }
    void TearDown() override
    {
        // The connection is closed first, before the records temp dir that holds its file is
        // removed along with the fixture.
        RecosDB.reset();
        // Hooks are cleared, so a lambda that captured a finished test's locals by reference is
        // never called later.
        ColorSwatch::setPicker(nullptr);
        frmColorEnv::SetKunEditOpener(nullptr);
    }

    // One column of every DisplayThemes row, in table order, so tests can check both the names and
    // the renumbering of sections.
    static QStringList themeRows(const char *column)
    {
        QStringList out;
        RecordSet rs = RecordSet::table(RecosDB, QStringLiteral("DisplayThemes"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.field(QString::fromLatin1(column)).toString();
        return out;
    }
    // The combo's items in order, which tests compare with the stored rows to show the list was
    // refreshed.
    static QStringList listed(const frmColorEnv &w)
    {
        QStringList out;
        for (int i = 0; i < w.cmbTheme->count(); ++i)
            out << w.cmbTheme->itemText(i);
        return out;
    }
    // Exact-match lookup; an ASSERT here ends only this helper, so when the name is missing the
    // calling test goes on and fails later.
    static void choose(frmColorEnv &w, const QString &name)
    {
        const int index = w.cmbTheme->findText(name, Qt::MatchExactly);
        ASSERT_GE(index, 0) << name.toStdString();
        w.cmbTheme->setCurrentIndex(index);
        // Called directly with the index, as the user's click would be, so the chosen theme's file
        // is loaded.
        w.cmbTheme_Click(index);
    }
    // Installs a picker that answers at once with colour instead of showing a dialog; std::nullopt
    // acts as a cancelled dialog. The picker stays installed until the next call or TearDown.
    static void pickColour(frmColorEnv &w, ColorSwatch *swatch, std::optional<std::uint32_t> colour)
    {
        ColorSwatch::setPicker([colour](QWidget *, std::uint32_t) { return colour; });
        QTest::mouseClick(swatch, Qt::LeftButton);
        Q_UNUSED(w);
    }
    // Typing into the editable combo gives the scheme its name; a name already listed rewrites
    // that theme, a new one adds a row.
    static void saveScheme(frmColorEnv &w, const QString &name)
    {
        w.cmbTheme->setEditText(name);
        QTest::mouseClick(w.cmdSaveTheme, Qt::LeftButton);
    }
    // Saffron and Ocean saved with heading colours of their own, so that a
    // theme reading another's file shows.
    static void giveOwnHeadings(frmColorEnv &w)
    {
        choose(w, QStringLiteral("Saffron"));
        pickColour(w, w.picHeadingCol, 0x00223344);
        saveScheme(w, QStringLiteral("Saffron"));
        choose(w, QStringLiteral("Ocean"));
        pickColour(w, w.picHeadingCol, 0x00556677);
        saveScheme(w, QStringLiteral("Ocean"));
    }
    // Each chart key with the text of the value the demo chart shows.
    static std::vector<std::pair<const char *, QString>> shownChartKeys(const frmColorEnv &w)
    {
        // Colours are written as signed 32-bit decimals, the same form the settings use, so a
        // value of 0xFFFFFFFF would appear as "-1".
        const Kundali &k = *w.kunDemo;
        const auto colour = [](std::uint32_t c) { return QString::number(std::int32_t(c)); };
        return {{"KunBackColor", colour(k.BackColor())},     {"KunLineColor", colour(k.LineColor())},
                {"KunBorderColor", colour(k.BorderColor())}, {"KunTxtColor", colour(k.TextColor())},
                {"KunNumColor", colour(k.NumberColor())},    {"KunLineWidth", QString::number(k.LineWidth())},
                {"KunBorderWidth", QString::number(k.BorderWidth())}};
    }
    // Every file below the user folder, relative to it.
    QStringList userFiles() const
    {
        QStringList out;
        // Hidden files are counted too, and folders themselves are not listed, since only
        // QDir::Files is asked for.
        QDirIterator it(user.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(user.path()).relativeFilePath(it.next());
        // Sorted, so comparisons don't depend on the directory order.
        out.sort();
        return out;
    }

    // Temporary user folder, under which saved theme files land as DATA/INIFILES/THEMEn.
    TestSupport::UserDir user;
    // Holds this test's copy of the records database.
    QTemporaryDir records;
};

} // namespace

TEST_F(ColorEnvTest, OpensOnTheCurrentColoursAndTheStoredThemeName)
{
    ::IniFile().WriteIniString(QStringLiteral("ThemeName"), QStringLiteral("Ocean"), QStringLiteral("PAGECOLORS"));
    CurPageColors.HeadingCol = 0x0000FF;
    CurPageColors.TableBackCol = 0x00EEEEEE;
    CurKunColors.KunLineColor = 0x00FF00;
    SaveSetting(QStringLiteral("Init"), QStringLiteral("KundStyle"), QStringLiteral("1"));
    // Built after the globals are set, because the window takes its swatches, demo page and demo
    // chart from them. The stored theme name is only shown: Ocean's file is not loaded.
    frmColorEnv w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Page Designer"));
    EXPECT_EQ(listed(w), (QStringList{"Classic", "Saffron", "Ocean"}));
    EXPECT_EQ(w.cmbTheme->currentText(), QStringLiteral("Ocean"));
    EXPECT_TRUE(w.CurrentThemeFile().isEmpty()); // the name only: nothing loaded
    EXPECT_EQ(w.picHeadingCol->colour(), 0x0000FFu);
    EXPECT_EQ(w.picTableBackCol->colour(), 0x00EEEEEEu);
    // Shows the byte order: the stored 0x0000FF is drawn as red.
    EXPECT_EQ(textColour(w.demoPage->lblHeading), QColor(255, 0, 0));
    EXPECT_EQ(w.demoPage->colors().TableBackCol, 0x00EEEEEEu);
    EXPECT_EQ(w.kunDemo->LineColor(), 0x00FF00u);
    EXPECT_EQ(w.kunDemo->ChartStyle(), 1);
}

TEST_F(ColorEnvTest, EachSwatchColoursItsPartOfTheDemoPage)
{
    frmColorEnv w;
    struct Case {
        // Pointers to members let one loop check each swatch against its PageColors field and its
        // demo label.
        ColorSwatch *frmColorEnv::*swatch;
        std::uint32_t PageColors::*field;
        QLabel *DemoPage::*label; // null: a shape or line of the page
    };
    const Case cases[] = {
        {&frmColorEnv::picPerNameCol, &PageColors::PerNameCol, &DemoPage::lblPersonName},
        {&frmColorEnv::picTopLogoCol, &PageColors::TopLogoCol, &DemoPage::lblTopLogo},
        {&frmColorEnv::picFrontLogoCol, &PageColors::FrontLogoCol, &DemoPage::lblFrontLogo},
        {&frmColorEnv::picHeadingCol, &PageColors::HeadingCol, &DemoPage::lblHeading},
        {&frmColorEnv::picNormTextCol, &PageColors::NormTextCol, &DemoPage::lblNormText},
        {&frmColorEnv::picCompanyNameCol, &PageColors::CompanyNameCol, &DemoPage::lblCompName},
        {&frmColorEnv::picCompanyAddrCol, &PageColors::CompanyAddressCol, &DemoPage::lblCompAddress},
        {&frmColorEnv::picTopLogoBackCol, &PageColors::TopLogoBackCol, nullptr},
        {&frmColorEnv::picTopLineCol, &PageColors::TopLineCol, nullptr},
        {&frmColorEnv::picFrontLogoBackCol, &PageColors::FrontLogoBackCol, nullptr},
        {&frmColorEnv::picTableBackCol, &PageColors::TableBackCol, nullptr},
        {&frmColorEnv::picTableHeadCol, &PageColors::TableHeadCol, nullptr},
        {&frmColorEnv::picCircleBorderCol, &PageColors::CircleBorderCol, nullptr},
    };
    // Each case raises the colour by 0x010101, giving 0x00112131 first, then 0x00122232 and so on,
    // so a swatch that wrote another's field would show.
    std::uint32_t colour = 0x00102030;
    for (const Case &c : cases) {
        colour += 0x00010101;
        pickColour(w, w.*c.swatch, colour);
        EXPECT_EQ((w.*c.swatch)->colour(), colour);
        EXPECT_EQ(w.demoPage->colors().*c.field, colour);
        if (c.label)
            EXPECT_EQ(textColour(w.demoPage->*c.label), OleColor::toColor(colour));
    }
    // The two sub-heading samples: the first shows the sub-heading colour, the
    // one in the table header the table head text.
    pickColour(w, w.picSubheadCol, 0x000000FF);
    pickColour(w, w.picTableHeadText, 0x0000FF00);
    // The first sub-heading sample follows picSubheadCol, while the second, inside the table
    // header, follows picTableHeadText.
    EXPECT_EQ(textColour(w.demoPage->lblSubhead[0]), QColor(255, 0, 0));
    EXPECT_EQ(textColour(w.demoPage->lblSubhead[1]), QColor(0, 255, 0));

    // A cancelled dialog changes nothing.
    pickColour(w, w.picHeadingCol, std::nullopt);
    // After the cancelled pick, the swatch still holds the heading colour from the loop
    // (0x00142434) and the demo page agrees with it.
    EXPECT_EQ(w.demoPage->colors().HeadingCol, w.picHeadingCol->colour());
    EXPECT_NE(w.picHeadingCol->colour(), 0u);
}

TEST_F(ColorEnvTest, SaveWritesThePageColoursAndThemeNameAndMakesThemCurrent)
{
    frmColorEnv w;
    choose(w, QStringLiteral("Saffron"));
    pickColour(w, w.picNormTextCol, 0x00112233);
    // The main Save, as against saving a theme.
    QTest::mouseClick(w.cmdSaveAyanKundStyle, Qt::LeftButton);

    // What the swatches show after Saffron was chosen and one colour changed; every stored key is
    // compared against it.
    const PageColors shown = w.SwatchColors();
    EXPECT_EQ(CurPageColors.NormTextCol, 0x00112233u);
    // Each settings key paired with the PageColors field it holds.
    const std::pair<const char *, std::uint32_t PageColors::*> keys[] = {
        {"PerNameCol", &PageColors::PerNameCol},         {"TopLogoCol", &PageColors::TopLogoCol},
        {"TopLineCol", &PageColors::TopLineCol},         {"FrontLogoCol", &PageColors::FrontLogoCol},
        {"SubHeadCol", &PageColors::SubHeadCol},         {"HeadingCol", &PageColors::HeadingCol},
        {"TableBackCol", &PageColors::TableBackCol},     {"TableHeadCol", &PageColors::TableHeadCol},
        {"CompanyNameCol", &PageColors::CompanyNameCol}, {"CompanyAddressCol", &PageColors::CompanyAddressCol},
        {"TopLogoBackCol", &PageColors::TopLogoBackCol}, {"FrontLogoBackCol", &PageColors::FrontLogoBackCol},
        {"CircleBorderCol", &PageColors::CircleBorderCol}, {"NormTextCol", &PageColors::NormTextCol},
        {"TableHeadText", &PageColors::TableHeadText}};
    for (const auto &[key, field] : keys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(iniKey(QStringLiteral("PAGECOLORS"), QString::fromLatin1(key)),
                  QString::number(std::int32_t(shown.*field)));
        EXPECT_EQ(CurPageColors.*field, shown.*field);
    }
    EXPECT_EQ(iniKey(QStringLiteral("PAGECOLORS"), QStringLiteral("ThemeName")), QStringLiteral("Saffron"));
    // The theme's colours are really the file's: the shipped Saffron is not black on white.
    EXPECT_EQ(shown.HeadingCol,
              std::uint32_t(iniKey(QStringLiteral("THEME"), QStringLiteral("HeadingCol"), QStringLiteral("THEME2")).toLongLong()));

    // The chart saved is the one the demo chart shows (the theme's), pen
    // widths included: Saffron's border is wider than the report's.
    ASSERT_NE(w.kunDemo->BorderWidth(), CurKunColors.KunBorderWidth);
    for (const auto &[key, shown] : shownChartKeys(w)) {
        SCOPED_TRACE(key);
        EXPECT_EQ(iniKey(QStringLiteral("KUNCOLOR"), QString::fromLatin1(key)), shown);
    }

    // The report's loader reads back what was saved.
    CurPageColors = PageColors{};
    // The globals are cleared first, so the values that come back must have been read from the
    // settings.
    LoadPageColors();
    EXPECT_EQ(CurPageColors.NormTextCol, 0x00112233u);
    EXPECT_EQ(CurPageColors.HeadingCol, shown.HeadingCol);
}

TEST_F(ColorEnvTest, SaveStoresATypedThemeName)
{
    frmColorEnv w;
    // A name not in the list; Save stores it as typed without adding a theme.
    w.cmbTheme->setEditText(QStringLiteral("My own"));
    QTest::mouseClick(w.cmdSaveAyanKundStyle, Qt::LeftButton);
    EXPECT_EQ(iniKey(QStringLiteral("PAGECOLORS"), QStringLiteral("ThemeName")), QStringLiteral("My own"));
}

TEST_F(ColorEnvTest, ChoosingAThemeAndClosingWithoutSaveChangesNothing)
{
    CurPageColors.HeadingCol = 0x00010203;
    CurKunColors.KunLineColor = 0x00040506;
    const PageColors pageBefore = CurPageColors;
    const KunColors kunBefore = CurKunColors;
    {
        frmColorEnv w;
        w.show();
        choose(w, QStringLiteral("Ocean"));
        // Ocean is the third row, so its file is THEME3.
        EXPECT_EQ(w.CurrentThemeFile(), QStringLiteral("THEME3"));
        EXPECT_NE(w.picHeadingCol->colour(), 0x00010203u);
        QTest::mouseClick(w.cmdClose, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(CurPageColors.HeadingCol, pageBefore.HeadingCol);
    EXPECT_EQ(CurKunColors.KunLineColor, kunBefore.KunLineColor);
    EXPECT_EQ(CurKunColors.KunBackColor, kunBefore.KunBackColor);
    // No file named GENDAT.INI has been created.
    EXPECT_FALSE(QFile::exists(clsIni::pathOf(QStringLiteral("GENDAT.INI"))));
}

TEST_F(ColorEnvTest, SaveSchemeUnderANewNameAddsTheFourthTheme)
{
    // The window opens on the report's chart, which the new theme keeps.
    CurKunColors.KunBorderWidth = 3;
    frmColorEnv w;
    pickColour(w, w.picHeadingCol, 0x00AA0000);
    saveScheme(w, QStringLiteral("Ravi's Blue"));

    // Appended as the fourth row, and takes the next number, THEME4.
    EXPECT_EQ(themeRows("ThemeName"), (QStringList{"Classic", "Saffron", "Ocean", "Ravi's Blue"}));
    EXPECT_EQ(themeRows("Themesection").last(), QStringLiteral("THEME4"));
    EXPECT_EQ(listed(w).last(), QStringLiteral("Ravi's Blue"));
    EXPECT_EQ(iniKey(QStringLiteral("THEME"), QStringLiteral("HeadingCol"), QStringLiteral("THEME4")),
              QString::number(0x00AA0000));
    EXPECT_EQ(iniKey(QStringLiteral("THEME"), QStringLiteral("KunBorderWidth"), QStringLiteral("THEME4")),
              QStringLiteral("3"));

    // A new window lists it, and choosing it loads its colours.
    frmColorEnv again;
    EXPECT_EQ(listed(again).last(), QStringLiteral("Ravi's Blue"));
    choose(again, QStringLiteral("Ravi's Blue"));
    EXPECT_EQ(again.CurrentThemeFile(), QStringLiteral("THEME4"));
    EXPECT_EQ(again.picHeadingCol->colour(), 0x00AA0000u);
    EXPECT_EQ(again.kunDemo->BorderWidth(), 3);
}

// A theme saved while the window shows another theme's chart keeps that
// chart, not the report's: the report's chart differs from Saffron's in
// every key, so a key taken from anywhere but the chart shown would show.
TEST_F(ColorEnvTest, AThemeSavedFromAnotherThemesChartKeepsEveryKeyOfIt)
{
    // Every chart key is given a value that differs from Saffron's; the loop below checks this
    // before anything is saved.
    CurKunColors = KunColors{0x00010101, 0x00020202, 0x00030303, 0x00040404, 0x00050505, 3, 4};
    frmColorEnv w;
    choose(w, QStringLiteral("Saffron"));
    const auto saffron = shownChartKeys(w);
    // A window that opens without a theme chosen shows the report's chart, and is used here as the
    // comparison.
    const auto report = [] {
        frmColorEnv fresh;
        return shownChartKeys(fresh);
    }();
    for (size_t i = 0; i < saffron.size(); ++i)
        ASSERT_NE(saffron[i].second, report[i].second) << saffron[i].first;
    pickColour(w, w.picHeadingCol, 0x000000FF);
    const PageColors page = w.SwatchColors();
    saveScheme(w, QStringLiteral("Red1"));
    ASSERT_EQ(themeRows("Themesection").last(), QStringLiteral("THEME4"));

    // Classic is chosen first, so Red1's chart really comes from its file and not from what was
    // left on screen.
    choose(w, QStringLiteral("Classic"));
    choose(w, QStringLiteral("Red1"));
    const auto red1 = shownChartKeys(w);
    for (size_t i = 0; i < saffron.size(); ++i) {
        SCOPED_TRACE(saffron[i].first);
        EXPECT_EQ(iniKey(QStringLiteral("THEME"), QString::fromLatin1(saffron[i].first), QStringLiteral("THEME4")),
                  saffron[i].second);
        EXPECT_EQ(red1[i].second, saffron[i].second);
    }
    EXPECT_EQ(w.picHeadingCol->colour(), 0x000000FFu);
    // Every page key survives the trip through the theme file, not only the heading colour that
    // was changed.
    for (const auto &[k, field] : ThemeStore::PageKeys()) {
        SCOPED_TRACE(k->key);
        EXPECT_EQ(w.SwatchColors().*field, page.*field);
    }
}

// What the chart designer made of the chart shown is what the theme keeps.
TEST_F(ColorEnvTest, AThemeKeepsTheChartTheDesignerMadeOfTheThemesChart)
{
    frmColorEnv w;
    choose(w, QStringLiteral("Ocean"));
    // The opener acts in place of the chart designer: it changes CurKunColors as a save in the
    // designer would, and the window then takes its demo chart from them.
    frmColorEnv::SetKunEditOpener([](QWidget *) {
        CurKunColors.KunBorderWidth = 5;
        CurKunColors.KunTxtColor = 0x00123456;
    });
    QTest::mouseClick(w.kunDemo, Qt::LeftButton);
    const auto shown = shownChartKeys(w);
    saveScheme(w, QStringLiteral("Ocean"));
    // Close puts back the report's chart colours; the theme file must already hold the designer's
    // values.
    QTest::mouseClick(w.cmdClose, Qt::LeftButton);

    frmColorEnv again;
    choose(again, QStringLiteral("Ocean"));
    EXPECT_EQ(again.kunDemo->BorderWidth(), 5);
    EXPECT_EQ(again.kunDemo->TextColor(), 0x00123456u);
    const auto reread = shownChartKeys(again);
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(reread[i].second, shown[i].second) << shown[i].first;
}

TEST_F(ColorEnvTest, SaveSchemeUnderAnExistingNameRewritesItsFile)
{
    frmColorEnv w;
    choose(w, QStringLiteral("Saffron"));
    pickColour(w, w.picTableBackCol, 0x00C0FFEE);
    saveScheme(w, QStringLiteral("Saffron"));
    // Saving under an existing name adds no row and no list entry.
    EXPECT_EQ(themeRows("ThemeName").size(), 3);
    EXPECT_EQ(listed(w).size(), 3);

    // Switching away and back forces the colour to be read again from Saffron's file.
    choose(w, QStringLiteral("Classic"));
    EXPECT_NE(w.picTableBackCol->colour(), 0x00C0FFEEu);
    choose(w, QStringLiteral("Saffron"));
    EXPECT_EQ(w.picTableBackCol->colour(), 0x00C0FFEEu);
}

TEST_F(ColorEnvTest, ThemeNamesWithPathCharactersStayInTheThemeFolder)
{
    // Names with path separators, parent references and SQL text. Each is stored as typed in
    // ThemeName, and the files take only a number.
    const QStringList names = {QStringLiteral("../../escape"), QStringLiteral("..\\..\\escape"),
                               QStringLiteral("/tmp/escape"), QStringLiteral("THEME1/../../x"),
                               QStringLiteral("a'; DROP TABLE DisplayThemes; --")};
    frmColorEnv w;
    for (const QString &name : names)
        saveScheme(w, name);
    // The first three rows are the shipped themes.
    EXPECT_EQ(themeRows("ThemeName").mid(3), names);
    EXPECT_EQ(themeRows("Themesection").mid(3),
              (QStringList{"THEME4", "THEME5", "THEME6", "THEME7", "THEME8"}));
    // Only the five new files exist under the user folder, each named by number, and nothing has
    // landed outside it.
    EXPECT_EQ(userFiles(), (QStringList{"DATA/INIFILES/THEME4", "DATA/INIFILES/THEME5", "DATA/INIFILES/THEME6",
                                        "DATA/INIFILES/THEME7", "DATA/INIFILES/THEME8"}));
    // Each is found again under its own name.
    choose(w, names[2]);
    EXPECT_EQ(w.CurrentThemeFile(), QStringLiteral("THEME6"));
}

TEST_F(ColorEnvTest, AThemeFileNameOutsideTheFolderIsRefused)
{
    // A row added by hand whose section leads outside the theme folder.
    RecosDB->exec(QStringLiteral("INSERT INTO DisplayThemes (ThemeName, Themesection) VALUES (?, ?)"),
                  {QStringLiteral("Edited"), QStringLiteral("../../outside")});
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    frmColorEnv w;
    // Saving under that name and then deleting it are both refused, one message each; no file is
    // written and the row stays.
    saveScheme(w, QStringLiteral("Edited"));
    w.cmbTheme->setEditText(QStringLiteral("Edited"));
    QTest::mouseClick(w.cmdDelTheme, Qt::LeftButton);
    EXPECT_EQ(recorder->messages.size(), 2u);
    EXPECT_TRUE(userFiles().isEmpty());
    EXPECT_EQ(themeRows("ThemeName").size(), 4);
}

TEST_F(ColorEnvTest, DeletingTheSecondOfFourRenumbersRowsAndFiles)
{
    frmColorEnv w;
    pickColour(w, w.picHeadingCol, 0x00444444);
    saveScheme(w, QStringLiteral("Fourth"));
    // Read from THEME3 before the delete, so it can be looked for in THEME2 afterwards.
    const QString oceanHeading =
        iniKey(QStringLiteral("THEME"), QStringLiteral("HeadingCol"), QStringLiteral("THEME3"));

    choose(w, QStringLiteral("Saffron"));
    // Deleting Saffron moves each later row down one number and moves its file with it: Ocean goes
    // from THEME3 to THEME2, Fourth from THEME4 to THEME3, and THEME4 is gone.
    QTest::mouseClick(w.cmdDelTheme, Qt::LeftButton);

    EXPECT_EQ(themeRows("ThemeName"), (QStringList{"Classic", "Ocean", "Fourth"}));
    EXPECT_EQ(themeRows("Themesection"), (QStringList{"THEME1", "THEME2", "THEME3"}));
    EXPECT_EQ(listed(w), (QStringList{"Classic", "Ocean", "Fourth"}));
    EXPECT_EQ(iniKey(QStringLiteral("THEME"), QStringLiteral("HeadingCol"), QStringLiteral("THEME2")), oceanHeading);
    EXPECT_EQ(iniKey(QStringLiteral("THEME"), QStringLiteral("HeadingCol"), QStringLiteral("THEME3")),
              QString::number(0x00444444));
    EXPECT_FALSE(QFile::exists(clsIni::pathOf(QStringLiteral("THEME4"))));

    choose(w, QStringLiteral("Ocean"));
    EXPECT_EQ(w.CurrentThemeFile(), QStringLiteral("THEME2"));
    EXPECT_EQ(QString::number(w.picHeadingCol->colour()), oceanHeading);
    choose(w, QStringLiteral("Fourth"));
    EXPECT_EQ(w.picHeadingCol->colour(), 0x00444444u);
}

TEST_F(ColorEnvTest, DeletingANameNotInTheTableDoesNothing)
{
    frmColorEnv w;
    w.cmbTheme->setEditText(QStringLiteral("Nowhere"));
    QTest::mouseClick(w.cmdDelTheme, Qt::LeftButton);
    EXPECT_EQ(themeRows("ThemeName").size(), 3);
    EXPECT_EQ(listed(w).size(), 3);
}

// A theme the list shows that another copy deleted since: Delete changes
// nothing, says so, and the list shows the themes stored now. A name typed
// that the list never showed deletes nothing without a word.
TEST_F(ColorEnvTest, DeletingAThemeAnotherCopyDeletedSinceItWasShownIsTold)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    frmColorEnv w;
    choose(w, QStringLiteral("Ocean"));
    {
        // A second connection, acting as another copy of the program. The block closes it before
        // the click.
        DatabasePtr other = Database::open(RecosDB->path());
        ASSERT_TRUE(ThemeStore(*other).Delete(QStringLiteral("Ocean")).changed);
    }
    // The rows as they stand after the other copy's delete; the click must leave them unchanged.
    const QStringList stored = themeRows("Themesection");
    QTest::mouseClick(w.cmdDelTheme, Qt::LeftButton);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->messages[0].text.contains(
        QStringLiteral("\"Ocean\" is no longer stored: another copy of the program deleted or renamed it since it was "
                       "shown")))
        << qPrintable(recorder->messages[0].text);
    EXPECT_EQ(themeRows("Themesection"), stored);
    // The list is rebuilt from the rows now stored.
    EXPECT_EQ(listed(w), themeRows("ThemeName"));

    // A name the list never showed; it deletes nothing, and no second message is added.
    w.cmbTheme->setEditText(QStringLiteral("Nowhere"));
    QTest::mouseClick(w.cmdDelTheme, Qt::LeftButton);
    EXPECT_EQ(recorder->messages.size(), 1u);
}

TEST_F(ColorEnvTest, SaveSchemeWithoutANameAsksForOne)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    frmColorEnv w;
    // A name of spaces only counts as no name: one message is shown and no row is added.
    saveScheme(w, QStringLiteral("  "));
    EXPECT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(themeRows("ThemeName").size(), 3);
}

TEST_F(ColorEnvTest, TheDemoChartOpensTheChartDesignerOnTheThemesChartColours)
{
    CurKunColors.KunLineColor = 0x00000011;
    frmColorEnv w;
    w.show();
    choose(w, QStringLiteral("Ocean"));
    // Ocean's line colour, which is what the designer must be given in place of the report's
    // 0x00000011.
    const std::uint32_t themeLine = w.kunDemo->LineColor();

    std::uint32_t seen = 0;
    int opened = 0;
    // Records what the designer was opened on, then changes the colour as a saved designer would.
    frmColorEnv::SetKunEditOpener([&](QWidget *) {
        ++opened;
        seen = CurKunColors.KunLineColor;
        CurKunColors.KunLineColor = 0x00000099; // the designer saved a colour
    });
    QTest::mouseClick(w.kunDemo, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(seen, themeLine);
    // The demo chart shows what the designer left in CurKunColors.
    EXPECT_EQ(w.kunDemo->LineColor(), 0x00000099u);

    // Close puts back the chart colours from before the designer opened.
    QTest::mouseClick(w.cmdClose, Qt::LeftButton);
    // The report's value from before the window opened is back.
    EXPECT_EQ(CurKunColors.KunLineColor, 0x00000011u);
}

TEST_F(ColorEnvTest, CloseWithoutChangesLeavesTheReportChartColours)
{
    // Set before the window opens, which then closes untouched.
    CurKunColors.KunBackColor = 0x00ABCDEF;
    CurKunColors.KunLineWidth = 4;
    frmColorEnv w;
    w.show();
    QTest::mouseClick(w.cmdClose, Qt::LeftButton);
    EXPECT_EQ(CurKunColors.KunBackColor, 0x00ABCDEFu);
    EXPECT_EQ(CurKunColors.KunLineWidth, 4);
}

TEST_F(ColorEnvTest, DeletingBeforeAThemeWhoseFileIsMissingStillRenumbersTheRows)
{
    frmColorEnv w;
    // These are saved as THEME4 and THEME5.
    saveScheme(w, QStringLiteral("Fourth"));
    saveScheme(w, QStringLiteral("Fifth"));
    // Fourth now has a row but no file.
    ASSERT_TRUE(QFile::remove(clsIni::pathOf(QStringLiteral("THEME4"))));
    choose(w, QStringLiteral("Ocean"));
    // Deleting Ocean still renumbers every later row: Fifth's file moves from THEME5 to THEME4,
    // and Fourth, which has no file, takes THEME3.
    QTest::mouseClick(w.cmdDelTheme, Qt::LeftButton);
    EXPECT_EQ(themeRows("ThemeName"), (QStringList{"Classic", "Saffron", "Fourth", "Fifth"}));
    EXPECT_EQ(themeRows("Themesection"), (QStringList{"THEME1", "THEME2", "THEME3", "THEME4"}));
    EXPECT_TRUE(QFile::exists(clsIni::pathOf(QStringLiteral("THEME4"))));
    EXPECT_FALSE(QFile::exists(clsIni::pathOf(QStringLiteral("THEME5"))));
    // The theme without a file shows the defaults.
    choose(w, QStringLiteral("Fourth"));
    // With no file to read, the theme shows the default colours, 16777215 for the table back and 0
    // for the heading.
    EXPECT_EQ(w.picTableBackCol->colour(), 16777215u);
    EXPECT_EQ(w.picHeadingCol->colour(), 0u);
}

// With the records database held by another program the delete fails, and
// the theme stays whole: its row, its list entry and its file with its
// colours. Once the database is free again, the same delete goes through.
TEST_F(ColorEnvTest, DeletingAThemeWhileTheDatabaseIsHeldLeavesRowAndFile)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    frmColorEnv w;
    pickColour(w, w.picHeadingCol, 0x00123456);
    saveScheme(w, QStringLiteral("Fourth"));
    const QString file = clsIni::pathOf(QStringLiteral("THEME4"));
    ASSERT_TRUE(QFile::exists(file));
    const QStringList rows = themeRows("ThemeName");

    // BEGIN IMMEDIATE holds the write lock. BEGIN EXCLUSIVE, in SQLite's locking, keeps readers
    // out as well. The delete must fail cleanly under either.
    for (const char *lock : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
        recorder->messages.clear();
        // Chosen again on each pass so Delete has its target.
        choose(w, QStringLiteral("Fourth"));
        {
            DatabasePtr other = Database::open(RecosDB->path());
            other->exec(QString::fromLatin1(lock));
            QTest::mouseClick(w.cmdDelTheme, Qt::LeftButton);
            // Rolled back only after the click, so the lock is held for the whole attempt.
            other->exec(QStringLiteral("ROLLBACK"));
        }
        EXPECT_EQ(themeRows("ThemeName"), rows) << lock;
        EXPECT_EQ(listed(w), rows) << lock;
        ASSERT_TRUE(QFile::exists(file)) << lock;
        EXPECT_EQ(iniKey(QStringLiteral("THEME"), QStringLiteral("HeadingCol"), QStringLiteral("THEME4")),
                  QString::number(0x00123456))
            << lock;
        // Exactly one message per attempt, and each begins with the held-database text.
        ASSERT_EQ(recorder->messages.size(), 1u) << lock;
        EXPECT_TRUE(recorder->messages[0].text.startsWith(QStringLiteral("Another program holds the database")))
            << recorder->messages[0].text.toStdString();
    }

    recorder->messages.clear();
    choose(w, QStringLiteral("Fourth"));
    // With the lock gone, the same steps delete the row and the file without a message.
    QTest::mouseClick(w.cmdDelTheme, Qt::LeftButton);
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_EQ(themeRows("ThemeName"), (QStringList{"Classic", "Saffron", "Ocean"}));
    EXPECT_FALSE(QFile::exists(file));
}

// On a full disk the delete cannot be stored either: row and file stay.
TEST_F(ColorEnvTest, DeletingAThemeOnAFullDiskLeavesRowAndFile)
{
    // Room for a copy of the shipped records.
    TestSupport::SmallDisk disk(4 * 1024 * 1024);
    // Skips the test where no small disk can be set up.
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString onDisk = disk.filePath(QStringLiteral("RECOS.Dat"));
    // The fixture's connection is closed before it is opened again on the small disk, where the
    // window will use it.
    RecosDB.reset();
    ASSERT_TRUE(QFile::copy(records.filePath(QStringLiteral("RECOS.Dat")), onDisk));
    RecosDB = Database::open(onDisk);
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    frmColorEnv w;
    saveScheme(w, QStringLiteral("Fourth"));
    const QString file = clsIni::pathOf(QStringLiteral("THEME4"));
    ASSERT_TRUE(QFile::exists(file));
    const QStringList rows = themeRows("ThemeName");
    // Leaves no free room, so the delete can't write anything.
    disk.fill();
    choose(w, QStringLiteral("Fourth"));
    QTest::mouseClick(w.cmdDelTheme, Qt::LeftButton);
    // Room is given back before the checks read the rows.
    disk.release(256 * 1024);
    EXPECT_EQ(themeRows("ThemeName"), rows);
    EXPECT_EQ(listed(w), rows);
    EXPECT_TRUE(QFile::exists(file));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->messages[0].text.startsWith(QStringLiteral("The disk is full")))
        << recorder->messages[0].text.toStdString();
    // Closed before the small disk goes away at the end of the scope.
    RecosDB.reset();
}

// Deleting the first theme renumbers the files of all the others. On a disk
// too full for their copies nothing changes: every theme keeps its row, its
// number and its own colours, and the message says the disk is full. With
// room again the same delete goes through, each theme with its colours.
TEST_F(ColorEnvTest, DeletingTheFirstThemeOnAFullDiskLeavesEveryTheme)
{
    TestSupport::SmallDisk disk(4 * 1024 * 1024);
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString userDir = disk.filePath(QStringLiteral("user"));
    ASSERT_TRUE(QDir().mkpath(userDir));
    // Theme files are written to the small disk too, so copies made during renumbering hit the
    // full disk. It is set back at the end.
    Folders::setUserDir(userDir);
    const QString onDisk = disk.filePath(QStringLiteral("user/RECOS.Dat"));
    RecosDB.reset();
    ASSERT_TRUE(QFile::copy(records.filePath(QStringLiteral("RECOS.Dat")), onDisk));
    RecosDB = Database::open(onDisk);
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    frmColorEnv w;
    // Saffron's own colours in the user's copy, and a fourth theme.
    choose(w, QStringLiteral("Saffron"));
    pickColour(w, w.picHeadingCol, 0x00223344);
    saveScheme(w, QStringLiteral("Saffron"));
    pickColour(w, w.picHeadingCol, 0x00445566);
    saveScheme(w, QStringLiteral("Fourth"));
    // Each row's heading colour read from its own file, in row order.
    const auto headings = [&] {
        QStringList out;
        for (const QString &file : themeRows("Themesection"))
            out << iniKey(QStringLiteral("THEME"), QStringLiteral("HeadingCol"), file);
        return out;
    };
    const QStringList names = themeRows("ThemeName");
    const QStringList sections = themeRows("Themesection");
    const QStringList colours = headings();
    // Saffron's copy in the user folder holds the colour picked above, not the shipped one.
    ASSERT_EQ(colours.at(1), QString::number(0x00223344));
    // Snapshot of the theme folder, to show that no file was added, renamed or removed.
    const QStringList files = QDir(clsIni::folder()).entryList(QDir::Files | QDir::Hidden);

    disk.fill();
    choose(w, QStringLiteral("Classic"));
    QTest::mouseClick(w.cmdDelTheme, Qt::LeftButton);
    disk.release(512 * 1024);

    EXPECT_EQ(themeRows("ThemeName"), names);
    EXPECT_EQ(themeRows("Themesection"), sections);
    EXPECT_EQ(headings(), colours);
    EXPECT_EQ(listed(w), names);
    EXPECT_EQ(QDir(clsIni::folder()).entryList(QDir::Files | QDir::Hidden), files);
    ASSERT_EQ(recorder->messages.size(), 1u);
    const QString text = recorder->messages[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("\"Classic\" was not deleted"))) << text.toStdString();
    // The message carries the system's own text for ENOSPC, in the local encoding.
    EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Every theme was left as it was"))) << text.toStdString();

    recorder->messages.clear();
    choose(w, QStringLiteral("Classic"));
    QTest::mouseClick(w.cmdDelTheme, Qt::LeftButton);
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_EQ(themeRows("ThemeName"), names.mid(1));
    // After a good delete, the remaining rows are renumbered THEME1 to THEME3 with their colours
    // intact.
    EXPECT_EQ(themeRows("Themesection"), (QStringList{"THEME1", "THEME2", "THEME3"}));
    EXPECT_EQ(headings(), colours.mid(1));
    EXPECT_FALSE(QFile::exists(clsIni::pathOf(QStringLiteral("THEME4"))));
    // No part files are left behind in the theme folder.
    EXPECT_EQ(QDir(clsIni::folder()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral("velantor-part")),
              QStringList());
    RecosDB.reset();
    Folders::setUserDir(user.path());
}

// Each theme's heading colour as its row's file holds it, by theme name.
static QMap<QString, QString> headingsByTheme()
{
    QMap<QString, QString> out;
    RecordSet rs = RecordSet::table(RecosDB, QStringLiteral("DisplayThemes"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out.insert(rs.field(QStringLiteral("ThemeName")).toString(),
                   iniKey(QStringLiteral("THEME"), QStringLiteral("HeadingCol"),
                          rs.field(QStringLiteral("Themesection")).toString()));
    return out;
}

// A folder named as the deleted theme's file stands where the next theme's
// file would be renumbered to. Every theme left keeps a file of its own with
// its own colours, and the folder stays the user's.
TEST_F(ColorEnvTest, DeletingWithAFolderInTheWayKeepsEveryThemesColours)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    frmColorEnv w;
    giveOwnHeadings(w);
    // The user's copy is removed, and a directory takes its path.
    QFile::remove(clsIni::pathOf(QStringLiteral("THEME1")));
    ASSERT_TRUE(QDir().mkpath(clsIni::pathOf(QStringLiteral("THEME1"))));

    // Choosing the theme shows the defaults, and says which file is none.
    choose(w, QStringLiteral("Classic"));
    ASSERT_EQ(recorder->messages.size(), 1u);
    // The message names the path in native form and says that it is a folder.
    EXPECT_TRUE(recorder->messages[0].text.contains(QDir::toNativeSeparators(clsIni::pathOf(QStringLiteral("THEME1")))))
        << recorder->messages[0].text.toStdString();
    EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("folder"))) << recorder->messages[0].text.toStdString();
    recorder->messages.clear();
    // Deleting Classic must not overwrite or remove the folder, even though Saffron's next number
    // is THEME1.
    QTest::mouseClick(w.cmdDelTheme, Qt::LeftButton);

    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_EQ(themeRows("ThemeName"), (QStringList{"Saffron", "Ocean"}));
    const QMap<QString, QString> expected = {{"Saffron", QString::number(0x00223344)},
                                             {"Ocean", QString::number(0x00556677)}};
    EXPECT_EQ(headingsByTheme(), expected);
    // Each remaining row points to a regular file.
    for (const QString &file : themeRows("Themesection"))
        EXPECT_TRUE(QFileInfo(clsIni::pathOf(file)).isFile()) << file.toStdString();
    EXPECT_TRUE(QFileInfo(clsIni::pathOf(QStringLiteral("THEME1"))).isDir());
    choose(w, QStringLiteral("Saffron"));
    EXPECT_EQ(w.picHeadingCol->colour(), 0x00223344u);
    choose(w, QStringLiteral("Ocean"));
    EXPECT_EQ(w.picHeadingCol->colour(), 0x00556677u);
    EXPECT_TRUE(userFiles().filter(QStringLiteral("velantor-part")).isEmpty());
}

// The disk fails (a rename or a sync) while a delete moves the files: before
// the rows change, nothing is deleted; after, the theme is gone and every
// other one still reads its own colours from a file no other theme holds.
TEST_F(ColorEnvTest, ADiskFaultAtAnyStepOfADeleteLeavesEveryThemeItsOwnColours)
{
    // faultOn names the file whose commit fails with EIO; an empty name lets every commit through.
    struct Case {
        const char *faultOn; // the file whose put in place fails
        bool deleted;
        QStringList sections;
    };
    // The cases follow the order the delete works in. The others' files are first copied to free
    // numbers (Saffron's to THEME4, Ocean's to THEME5), the rows are switched to those copies, and
    // then they are renumbered down to THEME1 and THEME2.
    const Case cases[] = {
        {"THEME5", false, {"THEME1", "THEME2", "THEME3"}}, // copying Ocean before the switch
        {"THEME1", true, {"THEME4", "THEME5"}},            // renumbering after the switch
        {"", true, {"THEME1", "THEME2"}},
    };
    const QString shipped = Folders::programFile(QStringLiteral("EPHE/COMMON/RECOS.Dat"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.faultOn);
        // Each case starts from the shipped records and an empty theme folder, so one case's files
        // can't show in another.
        RecosDB.reset();
        QFile::remove(records.filePath(QStringLiteral("RECOS.Dat")));
        ASSERT_TRUE(QFile::copy(shipped, records.filePath(QStringLiteral("RECOS.Dat"))));
        QFile::setPermissions(records.filePath(QStringLiteral("RECOS.Dat")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        RecosDB = Database::open(records.filePath(QStringLiteral("RECOS.Dat")));
        QDir(clsIni::folder()).removeRecursively();
        auto recorder = std::make_shared<Messages::Recorder>();
        Messages::ScopedSink sink(recorder);
        frmColorEnv w;
        giveOwnHeadings(w);
        const QMap<QString, QString> before = headingsByTheme();

        const QString faultOn = QString::fromLatin1(c.faultOn);
        // The hook returns an errno to fail the commit of a file with that name, or 0 to let it
        // through. It is removed right after the click, so the checks and the next case run
        // without it.
        PartFile::setCommitFault([faultOn](const QString &target) {
            return QFileInfo(target).fileName() == faultOn ? EIO : 0;
        });
        choose(w, QStringLiteral("Classic"));
        QTest::mouseClick(w.cmdDelTheme, Qt::LeftButton);
        PartFile::setCommitFault(nullptr);

        EXPECT_EQ(themeRows("Themesection"), c.sections);
        QMap<QString, QString> expected = before;
        if (c.deleted)
            expected.remove(QStringLiteral("Classic"));
        EXPECT_EQ(headingsByTheme(), expected);
        // The user's copy, or the shipped one where the user has none.
        for (const QString &file : c.sections)
            EXPECT_TRUE(QFileInfo(clsIni::pathOf(file)).isFile()
                        || (!QFileInfo::exists(clsIni::pathOf(file))
                            && QFileInfo(Folders::programFile(QStringLiteral("DATA/INIFILES/") + file)).isFile()))
                << file.toStdString();
        // The list matches the stored rows whether or not the delete went through.
        EXPECT_EQ(listed(w), themeRows("ThemeName"));
        if (!c.deleted) {
            ASSERT_EQ(recorder->messages.size(), 1u);
            const QString text = recorder->messages[0].text;
            EXPECT_TRUE(text.contains(QStringLiteral("\"Classic\" was not deleted"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Input/output error"))) << text.toStdString();
        } else {
            EXPECT_TRUE(recorder->messages.empty());
        }
        EXPECT_TRUE(userFiles().filter(QStringLiteral("velantor-part")).isEmpty());
    }
}

// A change of the theme list that the database refuses is told in the
// user's words with the database's name, not as the statement that failed.
TEST_F(ColorEnvTest, ADeleteTheDatabaseRefusesIsToldWithTheDatabaseAndItsCause)
{
    // A trigger that aborts every delete from DisplayThemes with its own text. The message must
    // give that text and the database's path, and leave out the SQL.
    RecosDB->exec(QStringLiteral("CREATE TRIGGER keep_themes BEFORE DELETE ON DisplayThemes "
                                 "BEGIN SELECT RAISE(ABORT, 'themes are kept'); END"));
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    frmColorEnv w;
    const QMap<QString, QString> before = headingsByTheme();
    choose(w, QStringLiteral("Classic"));
    QTest::mouseClick(w.cmdDelTheme, Qt::LeftButton);
    ASSERT_EQ(recorder->messages.size(), 1u);
    const QString text = recorder->messages[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("\"Classic\" was not deleted"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(RecosDB->path()))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("themes are kept"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("DELETE FROM"))) << text.toStdString();
    // Rows and files are unchanged.
    EXPECT_EQ(themeRows("Themesection"), (QStringList{"THEME1", "THEME2", "THEME3"}));
    EXPECT_EQ(headingsByTheme(), before);
}

// A folder where the next number's file would go is the user's: the new
// theme takes the next name that is free, and the folder stays.
TEST_F(ColorEnvTest, ANewThemeGoesPastAFolderInTheWayOfItsNumber)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    // Made before the window opens, at the path the fourth theme would take.
    QDir().mkpath(clsIni::pathOf(QStringLiteral("THEME4")));
    frmColorEnv w;
    pickColour(w, w.picHeadingCol, 0x00135790);
    saveScheme(w, QStringLiteral("Past"));
    EXPECT_TRUE(recorder->messages.empty());
    // The new row skips to THEME5 without a message, and the folder is left as a folder.
    EXPECT_EQ(themeRows("Themesection"), (QStringList{"THEME1", "THEME2", "THEME3", "THEME5"}));
    EXPECT_TRUE(QFileInfo(clsIni::pathOf(QStringLiteral("THEME4"))).isDir());
    choose(w, QStringLiteral("Past"));
    EXPECT_EQ(w.picHeadingCol->colour(), 0x00135790u);
}

// While a print, PDF or mail run draws the pages, the designers open beside
// it take no input, so no colour can change under the run.
TEST_F(ColorEnvTest, TheDesignersTakeNoInputWhileARunIsGoing)
{
    frmColorEnv colours;
    frmKunEdit chart;
    EXPECT_TRUE(colours.isEnabled());
    EXPECT_TRUE(chart.isEnabled());
    const PageColors before = CurPageColors;
    {
        // For the life of this scope a run is going. Both windows already open are disabled, and
        // so is one built during the run.
        RunState::Scope run;
        EXPECT_FALSE(colours.isEnabled());
        EXPECT_FALSE(chart.isEnabled());
        frmColorEnv openedDuringTheRun;
        EXPECT_FALSE(openedDuringTheRun.isEnabled());
        ColorSwatch::setPicker([](QWidget *, std::uint32_t) { return std::optional<std::uint32_t>(0x00AA0000); });
        // Clicks on a disabled widget are not delivered, so neither the swatch nor Save reacts.
        QTest::mouseClick(colours.picHeadingCol, Qt::LeftButton);
        QTest::mouseClick(colours.cmdSaveAyanKundStyle, Qt::LeftButton);
        EXPECT_NE(colours.picHeadingCol->colour(), 0x00AA0000u);
        EXPECT_EQ(CurPageColors.HeadingCol, before.HeadingCol);
        // Nothing was written, so the key is still missing.
        EXPECT_EQ(iniKey(QStringLiteral("PAGECOLORS"), QStringLiteral("HeadingCol")), QStringLiteral("<missing>"));
    }
    // Both windows take input again once the scope ends.
    EXPECT_TRUE(colours.isEnabled());
    EXPECT_TRUE(chart.isEnabled());
}

// On a network disk that locks only through a descriptor open for writing,
// and on one without locks, the settings and the themes are saved as on a
// local disk, without a word.
TEST_F(ColorEnvTest, SettingsAndThemesAreSavedOnEveryFileSystem)
{
    for (const auto lockCall : {TestSupport::networkLock, TestSupport::noLock}) {
        // Swaps in this pass's lock behaviour until the end of the pass.
        TestSupport::ScopedLockCall lock(lockCall);
        auto recorder = std::make_shared<Messages::Recorder>();
        Messages::ScopedSink sink(recorder);
        frmColorEnv w;
        pickColour(w, w.picHeadingCol, 0x00445566);
        QTest::mouseClick(w.cmdSaveAyanKundStyle, Qt::LeftButton);
        EXPECT_EQ(iniKey(QStringLiteral("PAGECOLORS"), QStringLiteral("HeadingCol")), QString::number(0x00445566));
        saveScheme(w, QStringLiteral("Fourth"));
        choose(w, QStringLiteral("Classic"));
        QTest::mouseClick(w.cmdDelTheme, Qt::LeftButton);
        EXPECT_EQ(themeRows("ThemeName"), (QStringList{"Saffron", "Ocean", "Fourth"}));
        // Deleting Classic renumbers the remaining rows to THEME1 to THEME3.
        EXPECT_EQ(themeRows("Themesection"), (QStringList{"THEME1", "THEME2", "THEME3"}));
        choose(w, QStringLiteral("Fourth"));
        EXPECT_EQ(w.picHeadingCol->colour(), 0x00445566u);
        EXPECT_TRUE(recorder->messages.empty());
        // Back to the three shipped themes for the next file system.
        QDir(clsIni::folder()).removeRecursively();
        RecosDB->exec(QStringLiteral("DELETE FROM DisplayThemes"));
        for (const char *name : {"Classic", "Saffron", "Ocean"})
            RecosDB->exec(QStringLiteral("INSERT INTO DisplayThemes (ThemeName, Themesection) VALUES (?, ?)"),
                          {QString::fromLatin1(name), QStringLiteral("THEME%1").arg(themeRows("ThemeName").size() + 1)});
    }
}

// Another copy of the program deletes a theme while this window lists them
// all: choosing a theme in the older list still shows that theme's own
// colours, and saving them again writes them to its own file.
TEST_F(ColorEnvTest, AListMadeBeforeAnotherCopysChangeShowsEachThemesOwnColours)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    frmColorEnv w;
    giveOwnHeadings(w);
    choose(w, QStringLiteral("Saffron"));
    {
        // The other copy deletes Classic, so Saffron and Ocean move down one number while this
        // window's list still holds the old rows.
        DatabasePtr other = Database::open(RecosDB->path());
        ThemeStore otherCopy(*other);
        ASSERT_TRUE(otherCopy.Delete(QStringLiteral("Classic")).changed);
    }
    // Ocean must be found by its name as stored now, not by the number it had when the list was
    // made.
    choose(w, QStringLiteral("Ocean"));
    EXPECT_EQ(w.picHeadingCol->colour(), 0x00556677u);
    // The save goes to Ocean's current file; no stale number may be written.
    saveScheme(w, QStringLiteral("Ocean"));
    EXPECT_EQ(headingsByTheme(), (QMap<QString, QString>{{"Saffron", QString::number(0x00223344)},
                                                          {"Ocean", QString::number(0x00556677)}}));
    // After the save, the list shows only the two themes still stored.
    EXPECT_EQ(listed(w), (QStringList{"Saffron", "Ocean"}));
    EXPECT_TRUE(recorder->messages.empty());
}
