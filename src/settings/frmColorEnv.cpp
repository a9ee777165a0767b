/*
 * Edits the fifteen page colours and the demo chart's colours, loads them from named themes in the
 * records database and saves them as the current settings or as a theme. A table of swatch entries
 * ties each colour box to its window member, settings key and PageColors field, so building the
 * window, showing colours and reading them back all walk one list. The dialog keeps two chart
 * colour sets beside the globals: m_kunColors, what the demo chart shows, and m_savedKun, what
 * Close puts back into the global chart colours, which the chart designer edits.
 */
#include "settings/frmColorEnv.h"

#include "controls/Kundali.h"
#include "platform/Database.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "settings/ColorSwatch.h"
#include "settings/DemoPage.h"
#include "settings/frmKunEdit.h"
#include "startup/Functions2.h"
#include "startup/RunState.h"
#include "records/Globals.h"
#include "records/SettingsKeys.h"
#include "records/ThemeStore.h"
#include "records/clsIni.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace {

const QString kTitle = QStringLiteral("Page Designer");
const QString kThemeTable = QStringLiteral("DisplayThemes");

// One page colour: the window member that holds its box, the box's object name, its label text,
// its settings key and its PageColors field; the member pointers let a single loop serve every
// colour.
struct Swatch {
    ColorSwatch *frmColorEnv::*box;
    const char *name;
    const char *label;
    const Keys::IniKey *key; // PAGECOLORS entry; the same key and default in a theme file
    std::uint32_t PageColors::*field;
};

// In the order of the two "Color Selector" frames.
const Swatch kSwatches[] = {
    {&frmColorEnv::picPerNameCol, "picPerNameCol", "Person's Name", &Keys::PerNameCol, &PageColors::PerNameCol},
    {&frmColorEnv::picTopLogoCol, "picTopLogoCol", "Top Logo Text", &Keys::TopLogoCol, &PageColors::TopLogoCol},
    {&frmColorEnv::picTopLogoBackCol, "picTopLogoBackCol", "Top Logo Back", &Keys::TopLogoBackCol,
     &PageColors::TopLogoBackCol},
    {&frmColorEnv::picTopLineCol, "picTopLineCol", "Top Line", &Keys::TopLineCol, &PageColors::TopLineCol},
    {&frmColorEnv::picFrontLogoCol, "picFrontLogoCol", "Front Logo Text", &Keys::FrontLogoCol,
     &PageColors::FrontLogoCol},
    {&frmColorEnv::picFrontLogoBackCol, "picFrontLogoBackCol", "Front Logo Back", &Keys::FrontLogoBackCol,
     &PageColors::FrontLogoBackCol},
    {&frmColorEnv::picHeadingCol, "picHeadingCol", "Heading", &Keys::HeadingCol, &PageColors::HeadingCol},
    {&frmColorEnv::picSubheadCol, "picSubheadCol", "Subheading", &Keys::SubHeadCol, &PageColors::SubHeadCol},
    {&frmColorEnv::picNormTextCol, "picNormTextCol", "Normal Text", &Keys::NormTextCol, &PageColors::NormTextCol},
    {&frmColorEnv::picTableBackCol, "picTableBackCol", "Table Background", &Keys::TableBackCol,
     &PageColors::TableBackCol},
    {&frmColorEnv::picTableHeadCol, "picTableHeadCol", "Table Header Back", &Keys::TableHeadCol,
     &PageColors::TableHeadCol},
    {&frmColorEnv::picTableHeadText, "picTableHeadText", "Table Head Text", &Keys::TableHeadText,
     &PageColors::TableHeadText},
    {&frmColorEnv::picCompanyNameCol, "picCompanyNameCol", "Company Name", &Keys::CompanyNameCol,
     &PageColors::CompanyNameCol},
    {&frmColorEnv::picCompanyAddrCol, "picCompanyAddrCol", "Company Address", &Keys::CompanyAddressCol,
     &PageColors::CompanyAddressCol},
    {&frmColorEnv::picCircleBorderCol, "picCircleBorderCol", "Circle Border", &Keys::CircleBorderCol,
     &PageColors::CircleBorderCol},
};
// The first eight entries fill the left "Color Selector" frame and the other seven the right one.
constexpr int FirstFrameCount = 8;

QString key(const Keys::IniKey &k) { return QString::fromLatin1(k.key); }

void warn(const QString &text)
{
    Messages::show(text, kTitle, Messages::Buttons::Ok, Messages::Icon::Warning);
}

// A handler's step whose error is shown under the window's title.
bool guarded(const std::function<void()> &step) { return RunGuarded(kTitle, step, Messages::Icon::Warning); }

// A theme file's name as the table holds it, refused when it would reach
// outside DATA/INIFILES.
bool checkedFileName(const QString &file)
{
    if (clsIni::isPlainName(file))
        return true;
    warn(QStringLiteral("The theme file \"%1\" is not a plain file name; its theme was left as it is.").arg(file));
    return false;
}

void openKunEdit(QWidget *owner)
{
    // The chart designer runs modally on the stack and is gone when exec returns.
    frmKunEdit designer(owner);
    designer.exec();
}

frmColorEnv::KunEditOpener &kunEditOpenerSlot()
{
    static frmColorEnv::KunEditOpener opener = openKunEdit;
    return opener;
}

} // namespace

void frmColorEnv::SetKunEditOpener(KunEditOpener opener)
{
    // A null opener puts the chart designer back, so the slot never holds an empty function when
    // the demo chart is clicked.
    kunEditOpenerSlot() = opener ? std::move(opener) : openKunEdit;
}

void frmColorEnv::ShowModeless(QWidget *owner)
{
    // At most one page designer is open: the window deletes itself on close, the guarded pointer
    // then turns null and the next call builds a new one. While one is open, a later call only
    // brings it to the front and its owner is not used.
    static QPointer<frmColorEnv> open;
    if (!open) {
        open = new frmColorEnv(owner);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
}

frmColorEnv::frmColorEnv(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmColorEnv"));
    setWindowTitle(kTitle);
    buildWindow();
    // Form_Load fills the widgets, so it runs only after buildWindow has made them.
    Form_Load();
    RunState::DisableDuringRuns(this);
}

void frmColorEnv::buildWindow()
{
    auto *themes = new QGroupBox(QStringLiteral("Themes"));
    cmbTheme = new QComboBox;
    cmbTheme->setObjectName(QStringLiteral("cmbTheme"));
    // Editable so a new theme's name can be typed; NoInsert keeps a typed name out of the list,
    // which changes only when it is refilled from the table.
    cmbTheme->setEditable(true);
    cmbTheme->setInsertPolicy(QComboBox::NoInsert);
    cmbTheme->setMinimumWidth(160);
    cmdSaveTheme = new QPushButton(QStringLiteral("Save Scheme"));
    cmdDelTheme = new QPushButton(QStringLiteral("Delete"));
    auto *tv = new QHBoxLayout(themes);
    tv->addWidget(cmbTheme, 1);
    tv->addWidget(cmdSaveTheme);
    tv->addWidget(cmdDelTheme);

    QGroupBox *frames[2] = {new QGroupBox(QStringLiteral("Color Selector")),
                            new QGroupBox(QStringLiteral("Color Selector"))};
    QGridLayout *grids[2] = {new QGridLayout(frames[0]), new QGridLayout(frames[1])};
    int i = 0;
    for (const Swatch &s : kSwatches) {
        auto *box = new ColorSwatch;
        box->setObjectName(QString::fromLatin1(s.name));
        box->setFixedSize(36, 18);
        // Stores the new box in the member the entry names, for example picPerNameCol.
        this->*s.box = box;
        QGridLayout *grid = grids[i < FirstFrameCount ? 0 : 1];
        // Entry 10 (Table Header Back) goes to the right frame, row 10 - 8 = 2.
        const int row = i < FirstFrameCount ? i : i - FirstFrameCount;
        grid->addWidget(box, row, 0);
        grid->addWidget(new QLabel(QString::fromLatin1(s.label)), row, 1);
        // Each box hands itself to swatchClicked, so one handler serves all fifteen.
        connect(box, &ColorSwatch::clicked, this, [this, box] { swatchClicked(box); });
        ++i;
    }
    for (QGridLayout *grid : grids)
        grid->setRowStretch(grid->rowCount(), 1);
    auto *selectors = new QHBoxLayout;
    selectors->addWidget(frames[0]);
    selectors->addWidget(frames[1]);

    kunDemo = new Kundali;
    kunDemo->setObjectName(QStringLiteral("kunDemo"));
    kunDemo->setFixedSize(200, 200);
    kunDemo->setToolTip(QStringLiteral("Click to open Kundli designer."));
    kunDemo->setCursor(Qt::PointingHandCursor);
    auto *chartHint = new QLabel(QStringLiteral("Click to open Kundli designer."));
    auto *chartColumn = new QVBoxLayout;
    chartColumn->addWidget(kunDemo, 0, Qt::AlignHCenter);
    chartColumn->addWidget(chartHint, 0, Qt::AlignHCenter);

    cmdSaveAyanKundStyle = new QPushButton(QStringLiteral("&Save"));
    cmdClose = new QPushButton(QStringLiteral("&Close"));
    // No button is auto-default, so pressing Enter while typing a theme name presses none of them.
    for (auto *b : {cmdSaveTheme, cmdDelTheme, cmdSaveAyanKundStyle, cmdClose})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSaveAyanKundStyle);
    buttons->addWidget(cmdClose);

    auto *left = new QVBoxLayout;
    left->addWidget(themes);
    left->addLayout(selectors);
    auto *lower = new QHBoxLayout;
    lower->addLayout(chartColumn);
    lower->addStretch(1);
    left->addLayout(lower);
    left->addStretch(1);
    left->addLayout(buttons);

    demoPage = new DemoPage;
    auto *pageHeading = new QLabel(QStringLiteral("Demo Page"));
    QFont bold = pageHeading->font();
    bold.setBold(true);
    pageHeading->setFont(bold);
    auto *right = new QVBoxLayout;
    right->addWidget(pageHeading);
    right->addWidget(demoPage);
    right->addStretch(1);

    auto *main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addLayout(right);

    // activated fires only on the user's choice, not on setEditText or a refill, so filling the
    // list never loads a theme.
    connect(cmbTheme, &QComboBox::activated, this, &frmColorEnv::cmbTheme_Click);
    connect(cmdSaveTheme, &QPushButton::clicked, this, &frmColorEnv::cmdSaveTheme_Click);
    connect(cmdDelTheme, &QPushButton::clicked, this, &frmColorEnv::cmdDelTheme_Click);
    connect(cmdSaveAyanKundStyle, &QPushButton::clicked, this, &frmColorEnv::cmdSaveAyanKundStyle_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmColorEnv::cmdClose_Click);
    connect(kunDemo, &Kundali::Click, this, &frmColorEnv::kunDemo_Click);
}

void frmColorEnv::Form_Load()
{
    m_kunColors = Globals::CurKunColors;
    m_savedKun = Globals::CurKunColors;
    ApplyKundaliColors(kunDemo, Globals::CurKunColors);
    // Each of the twelve places gets the sample text "Pl", so the chart's text colour has
    // something to show.
    for (int sign = 1; sign <= 12; ++sign)
        kunDemo->PlanetPlace(sign, QStringLiteral("Pl"));
    kunDemo->setChartStyle(GetKundStyle());
    FillThemeList();
    ShowPageColors(Globals::CurPageColors);
    // The name shown is the ThemeName last written to the settings; no theme is read from the
    // table here.
    cmbTheme->setEditText(ReadIni(Keys::ThemeName));
}

// Without the records database there is no theme list, and choosing, saving or deleting a theme
// changes nothing.
bool frmColorEnv::hasThemeTable() const { return Globals::RecosDB != nullptr; }

void frmColorEnv::FillThemeList()
{
    // The list is emptied first, so it stays empty without a database, and a read that fails part
    // way keeps the names read before the failure.
    cmbTheme->clear();
    if (!hasThemeTable())
        return;
    guarded([this] {
        RecordSet rs = RecordSet::table(Globals::RecosDB, kThemeTable);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            cmbTheme->addItem(rs.field(QStringLiteral("ThemeName")).toString());
    });
}

void frmColorEnv::ShowPageColors(const PageColors &colors)
{
    for (const Swatch &s : kSwatches)
        (this->*s.box)->setColour(colors.*s.field);
    demoPage->setColors(colors);
}

PageColors frmColorEnv::SwatchColors() const
{
    PageColors c;
    // Reads the colours back from the boxes rather than m_pageColors, so a colour picked after a
    // theme was loaded is included.
    for (const Swatch &s : kSwatches)
        c.*s.field = (this->*s.box)->colour();
    return c;
}

void frmColorEnv::swatchClicked(ColorSwatch *swatch)
{
    // A cancelled pick changes neither the box nor the demo page.
    if (swatch->pick())
        demoPage->setColors(SwatchColors());
}

void frmColorEnv::cmbTheme_Click(int index)
{
    if (index < 0 || !hasThemeTable())
        return;
    // The theme is found by its name (the n-th of that name where a table
    // edited by hand repeats one), never by its place alone: another copy of
    // the program may have changed the table since the list was filled.
    const QString name = cmbTheme->itemText(index);
    // Counts the earlier items of the same name: with "Dark", "Light", "Dark", choosing index 2
    // gives occurrence 1, the second "Dark" row.
    int occurrence = 0;
    for (int i = 0; i < index; ++i)
        if (cmbTheme->itemText(i) == name)
            ++occurrence;
    QVariant file;
    if (!guarded([&] {
            // OFFSET skips the earlier rows of that name, in the order storedOrder gives for the
            // table, and LIMIT keeps one file name.
            file = Globals::RecosDB->scalar(QStringLiteral("SELECT Themesection FROM DisplayThemes WHERE ThemeName = ? "
                                                           "ORDER BY %1 LIMIT 1 OFFSET ?")
                                                .arg(Globals::RecosDB->storedOrder(kThemeTable)),
                                            {name, occurrence});
        })
        || file.isNull())
        return;
    if (!checkedFileName(file.toString()))
        return;
    m_themeFile = file.toString();
    LoadTheme();
}

void frmColorEnv::LoadTheme()
{
    // Loading a theme makes the present global chart colours the ones Close puts back.
    m_savedKun = Globals::CurKunColors;
    QString problem;
    const ThemeColours theme = ThemeStore::Read(m_themeFile, &problem);
    // The theme is still shown after the warning, with the colours ThemeStore returned.
    if (!problem.isEmpty())
        warn(QStringLiteral("%1\n\nThe theme is shown with the default colours.").arg(problem));
    m_pageColors = theme.page;
    ShowPageColors(m_pageColors);
    m_kunColors = theme.chart;
    ApplyKundaliColors(kunDemo, m_kunColors);
}

void frmColorEnv::kunDemo_Click()
{
    m_savedKun = Globals::CurKunColors;
    // The chart designer edits the global chart colours, so the demo's colours are made global for
    // it and read back when it returns; m_savedKun keeps the globals from before for Close.
    Globals::CurKunColors = m_kunColors;
    // The designer is owned by this window's parent when there is one, else by this window.
    QWidget *owner = parentWidget() ? parentWidget() : this;
    kunEditOpenerSlot()(owner);
    ApplyKundaliColors(kunDemo, Globals::CurKunColors);
    m_kunColors = Globals::CurKunColors;
}

KunColors frmColorEnv::ShownChartColors() const
{
    KunColors c;
    c.KunBackColor = kunDemo->BackColor();
    c.KunLineColor = kunDemo->LineColor();
    c.KunBorderColor = kunDemo->BorderColor();
    c.KunTxtColor = kunDemo->TextColor();
    c.KunNumColor = kunDemo->NumberColor();
    // The pen widths are narrowed to the 16-bit fields KunColors keeps them in.
    c.KunLineWidth = std::int16_t(kunDemo->LineWidth());
    c.KunBorderWidth = std::int16_t(kunDemo->BorderWidth());
    return c;
}

void frmColorEnv::cmdSaveAyanKundStyle_Click()
{
    m_kunColors = Globals::CurKunColors;
    // The chart is saved as the demo shows it, its pen widths too (those
    // of a theme chosen here, not the report's until now).
    const KunColors chart = ShownChartColors();
    // The saved chart becomes what Close puts into the global chart colours, so closing keeps it
    // rather than undoing it.
    m_savedKun = chart;

    const PageColors page = SwatchColors();
    // The page colours are current at once; the chart colours here are only written to the
    // settings until Close.
    Globals::CurPageColors = page;

    IniValues values = ThemeStore::ChartValues(chart);
    for (const auto &[k, field] : ThemeStore::PageKeys())
        values.emplace_back(k, ColourText(page.*field));
    // The combo's text, typed or chosen, is stored as the theme name Form_Load shows the next
    // time.
    values.emplace_back(&Keys::ThemeName, cmbTheme->currentText());
    WriteIniKeys(values);
}

void frmColorEnv::cmdSaveTheme_Click()
{
    const QString name = cmbTheme->currentText();
    // A name of only spaces is refused too, and this warning comes before the database check.
    if (name.trimmed().isEmpty()) {
        warn(QStringLiteral("Type a name for the theme first."));
        return;
    }
    if (!hasThemeTable())
        return;
    // A theme keeps the chart the window shows: a theme chosen here, or
    // what the chart designer made of it, not the report's chart colours.
    guarded([&] {
        ThemeStore store(*Globals::RecosDB);
        // The theme holds the boxes' colours and the chart as the demo shows it.
        const ThemeStore::Result result = store.Save(name, ThemeColours{SwatchColors(), ShownChartColors()});
        for (const QString &message : result.messages)
            warn(message);
        // When the store changed nothing, the list and the typed name stay as they are.
        if (!result.changed)
            return;
        // The list follows the table, which another copy may have changed too.
        FillThemeList();
        // Refilling the list changes the edit text, so the saved name is put back.
        cmbTheme->setEditText(name);
    });
}

void frmColorEnv::cmdDelTheme_Click()
{
    if (!hasThemeTable())
        return;
    // The name is the combo's text, so a typed name is deleted as well as a chosen one.
    const QString name = cmbTheme->currentText();
    guarded([&] {
        ThemeStore store(*Globals::RecosDB);
        const ThemeStore::Result result = store.Delete(name);
        for (const QString &message : result.messages)
            warn(message);
        // A name the list shows that is no longer stored: another copy
        // deleted or renamed it since the list was read.
        if (result.missing && cmbTheme->findText(name, Qt::MatchFixedString) >= 0) {
            warn(QStringLiteral("The theme \"%1\" is no longer stored: another copy of the program deleted or "
                                "renamed it since it was shown, and nothing was changed. The list shows the themes "
                                "stored now.")
                     .arg(name));
            FillThemeList();
            return;
        }
        // With nothing deleted, the list is refilled only when the store reports the table itself
        // changed.
        if (!result.changed) {
            if (result.listChanged)
                FillThemeList();
            return;
        }
        FillThemeList();
        // After a deletion no item is selected and the name box is emptied, so the deleted name no
        // longer shows.
        cmbTheme->setCurrentIndex(-1);
        cmbTheme->setEditText(QString());
    });
}

// Close puts back the chart colours that the demo chart's designer may have
// made current; Esc and the title bar leave them.
void frmColorEnv::cmdClose_Click()
{
    // m_savedKun holds the globals from before the last theme load or chart designer run, or the
    // chart last saved here.
    Globals::CurKunColors = m_savedKun;
    close();
}
