#pragma once
// "Page Designer": the fifteen report page colours on swatches, shown on a
// demo page; named colour sets kept as themes (records/ThemeStore.h); Save
// makes the colours current and stores them in GENDAT.INI. The demo chart
// opens the chart style designer.
#include "records/StyleTypes.h"

#include <QDialog>

#include <functional>

class ColorSwatch;
class DemoPage;
class Kundali;
class QComboBox;
class QPushButton;

class frmColorEnv : public QDialog {
    Q_OBJECT
public:
    explicit frmColorEnv(QWidget *parent = nullptr);

    ColorSwatch *picPerNameCol = nullptr;
    ColorSwatch *picTopLogoCol = nullptr;
    ColorSwatch *picTopLogoBackCol = nullptr;
    ColorSwatch *picTopLineCol = nullptr;
    ColorSwatch *picFrontLogoCol = nullptr;
    ColorSwatch *picFrontLogoBackCol = nullptr;
    ColorSwatch *picHeadingCol = nullptr;
    ColorSwatch *picSubheadCol = nullptr;
    ColorSwatch *picNormTextCol = nullptr;
    ColorSwatch *picTableBackCol = nullptr;
    ColorSwatch *picTableHeadCol = nullptr;
    ColorSwatch *picTableHeadText = nullptr;
    ColorSwatch *picCompanyNameCol = nullptr;
    ColorSwatch *picCompanyAddrCol = nullptr;
    ColorSwatch *picCircleBorderCol = nullptr;
    DemoPage *demoPage = nullptr;
    Kundali *kunDemo = nullptr;
    QComboBox *cmbTheme = nullptr;
    QPushButton *cmdSaveTheme = nullptr;
    QPushButton *cmdDelTheme = nullptr;
    QPushButton *cmdSaveAyanKundStyle = nullptr;
    QPushButton *cmdClose = nullptr;

    void cmbTheme_Click(int index);
    void cmdSaveTheme_Click();
    void cmdDelTheme_Click();
    void cmdSaveAyanKundStyle_Click();
    void cmdClose_Click();
    void kunDemo_Click();

    // The colours the swatches show.
    PageColors SwatchColors() const;
    // The chart colours and pen widths the demo chart shows.
    KunColors ShownChartColors() const;
    // The name of the theme file last chosen ("THEME" n), empty before.
    QString CurrentThemeFile() const { return m_themeFile; }

    // Opens the window modeless over `owner`, or brings the open one forward.
    static void ShowModeless(QWidget *owner);

    // How the chart style designer is opened from the demo chart (modal,
    // owned by `owner`); tests put their own in. Null restores the designer.
    using KunEditOpener = std::function<void(QWidget *owner)>;
    static void SetKunEditOpener(KunEditOpener opener);

private:
    void buildWindow();
    void Form_Load();
    void FillThemeList();
    void LoadTheme();
    void ShowPageColors(const PageColors &colors);
    void swatchClicked(ColorSwatch *swatch);
    bool hasThemeTable() const;

    QString m_themeFile;
    PageColors m_pageColors;  // the working page colours
    KunColors m_kunColors;    // the working chart colours
    KunColors m_savedKun;     // what Close puts back into CurKunColors
};
