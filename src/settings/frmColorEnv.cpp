#include "settings/frmColorEnv.h"

#include "controls/Kundali.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/PartFile.h"
#include "platform/SafeFile.h"
#include "settings/ColorSwatch.h"
#include "settings/DemoPage.h"
#include "settings/frmKunEdit.h"
#include "startup/Functions2.h"
#include "startup/RunState.h"
#include "records/Globals.h"
#include "records/SettingsKeys.h"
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
const QString kThemeSection = QStringLiteral("THEME");
const QString kThemeTable = QStringLiteral("DisplayThemes");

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
constexpr int FirstFrameCount = 8;

// The order in which the page keys are written, to GENDAT.INI and to theme files.
const std::pair<const Keys::IniKey *, std::uint32_t PageColors::*> kWriteOrder[] = {
    {&Keys::TopLineCol, &PageColors::TopLineCol},
    {&Keys::TopLogoBackCol, &PageColors::TopLogoBackCol},
    {&Keys::TopLogoCol, &PageColors::TopLogoCol},
    {&Keys::PerNameCol, &PageColors::PerNameCol},
    {&Keys::FrontLogoCol, &PageColors::FrontLogoCol},
    {&Keys::FrontLogoBackCol, &PageColors::FrontLogoBackCol},
    {&Keys::HeadingCol, &PageColors::HeadingCol},
    {&Keys::SubHeadCol, &PageColors::SubHeadCol},
    {&Keys::NormTextCol, &PageColors::NormTextCol},
    {&Keys::TableBackCol, &PageColors::TableBackCol},
    {&Keys::TableHeadCol, &PageColors::TableHeadCol},
    {&Keys::CompanyNameCol, &PageColors::CompanyNameCol},
    {&Keys::CompanyAddressCol, &PageColors::CompanyAddressCol},
    {&Keys::CircleBorderCol, &PageColors::CircleBorderCol},
    {&Keys::TableHeadText, &PageColors::TableHeadText},
};

QString key(const Keys::IniKey &k) { return QString::fromLatin1(k.key); }

std::uint32_t themeColour(const QString &file, const QString &name, const char *fallback)
{
    std::uint32_t c = 0;
    if (ColourFromText(IniFile().GetIniString(name, QString(), kThemeSection, file), &c))
        return c;
    ColourFromText(QString::fromLatin1(fallback), &c);
    return c;
}

// A theme's pen width: 2 when missing or not a whole number that fits.
std::int16_t themeWidth(const QString &file, const QString &name)
{
    bool ok = false;
    const long long v = Num::toLong(IniFile().GetIniString(name, QString(), kThemeSection, file), &ok);
    if (!ok || v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
        return 2;
    return std::int16_t(v);
}

QString themeFileName(int position) { return QStringLiteral("THEME%1").arg(position); }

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

// The theme file as the program reads it: the user's copy, else the shipped one.
QString existingThemeFile(const QString &file)
{
    const QString user = clsIni::pathOf(file);
    if (QFileInfo(user).isFile())
        return user;
    const QString shipped = Folders::programFile(QStringLiteral("DATA/INIFILES/") + file);
    return QFileInfo(shipped).isFile() ? shipped : QString();
}

struct ThemeRow {
    qint64 rowid;
    QString theme;
    QString file;
};

struct ThemeMove {
    qint64 rowid;
    QString theme;
    QString from;
    QString to;
};

// The theme table in its own order.
QVector<ThemeRow> themeRows()
{
    QVector<ThemeRow> rows;
    RowReader r(*Globals::RecosDB,
                QStringLiteral("SELECT rowid, ThemeName, Themesection FROM DisplayThemes ORDER BY rowid"));
    while (r.next())
        rows.push_back(ThemeRow{r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString()});
    return rows;
}

// A theme file name no row holds and nothing in the user's folder stands
// on (a stale file, a folder): writing there can take no theme's colours.
bool isFreeThemeName(const QString &file, const QStringList &taken)
{
    if (taken.contains(file, Qt::CaseInsensitive))
        return false;
    const QFileInfo info(clsIni::pathOf(file));
    return !info.exists() && !info.isSymLink();
}

// The first free theme file name from number `from` on.
QString freeThemeName(int &from, const QStringList &taken)
{
    while (!isFreeThemeName(themeFileName(from), taken))
        ++from;
    return themeFileName(from++);
}

// A theme's colours under a new name, the whole file or none. A theme
// without a file gets an empty one, so it keeps showing the defaults.
bool copyThemeFile(const QString &from, const QString &to, QString *why)
{
    QByteArray bytes;
    const QString source = existingThemeFile(from);
    if (!source.isEmpty()) {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) {
            *why = in.errorString();
            return false;
        }
        bytes = in.readAll();
        if (in.error() != QFileDevice::NoError) {
            *why = in.errorString();
            return false;
        }
    }
    return SafeFile::replace(to, bytes, why);
}

// The user's words for a change of the theme list that the records
// database refused.
QString themeTableError(const DatabaseError &e)
{
    const QString file = Globals::RecosDB ? Globals::RecosDB->path() : QString();
    const QString words = DatabaseError::userWords(e.cause(), file);
    if (!words.isEmpty())
        return words;
    return QStringLiteral("The theme list in the records database %1 could not be changed (%2).")
        .arg(QDir::toNativeSeparators(file), e.engineText().isEmpty() ? e.text() : e.engineText());
}

QString notDeleted(const QString &name, const QString &why)
{
    return QStringLiteral("%1\n\nThe theme \"%2\" was not deleted. Every theme was left as it was.").arg(why, name);
}

// The files that the moved themes and the deleted one had, once no row
// names them; what cannot be removed is listed with its cause.
QStringList removeOldThemeFiles(const QVector<ThemeMove> &moves, const QString &deleted)
{
    QStringList old;
    for (const ThemeMove &m : moves)
        old << m.from;
    if (!deleted.isEmpty() && clsIni::isPlainName(deleted))
        old << deleted;
    // A name another row still holds stays (a table edited by hand may
    // give two themes one file); unread, nothing goes.
    QStringList named;
    try {
        for (const ThemeRow &r : themeRows())
            named << r.file;
    } catch (const DatabaseError &) {
        return {};
    }
    QStringList failed;
    for (const QString &file : old) {
        if (named.contains(file, Qt::CaseInsensitive))
            continue;
        const QString user = clsIni::pathOf(file);
        QFile f(user);
        // A folder or a link of that name is the user's own.
        if (user.isEmpty() || !QFileInfo(user).isFile() || QFileInfo(user).isSymLink() || f.remove())
            continue;
        failed << QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(user), f.errorString());
    }
    return failed;
}

// Copies each moved theme's colours to its new name, then switches the rows
// (and deletes row `deleted`, if any) in one transaction. On any failure
// the copies go again and `why` says what failed.
bool MoveThemes(const QVector<ThemeMove> &moves, qint64 deleted, QString *why)
{
    QStringList written;
    const auto undo = [&written] {
        for (const QString &file : written)
            QFile::remove(file);
    };
    QDir().mkpath(clsIni::folder());
    for (const ThemeMove &m : moves) {
        QString cause;
        const QString to = clsIni::pathOf(m.to);
        if (!copyThemeFile(m.from, to, &cause)) {
            undo();
            *why = QStringLiteral("The colours of the theme \"%1\" could not be copied from %2 to %3 (%4).")
                       .arg(m.theme, QDir::toNativeSeparators(existingThemeFile(m.from)),
                            QDir::toNativeSeparators(to), cause);
            return false;
        }
        written << to;
    }
    try {
        Transaction transaction(*Globals::RecosDB);
        if (deleted >= 0)
            Globals::RecosDB->exec(QStringLiteral("DELETE FROM DisplayThemes WHERE rowid = ?"), {deleted});
        for (const ThemeMove &m : moves)
            Globals::RecosDB->exec(QStringLiteral("UPDATE DisplayThemes SET Themesection = ? WHERE rowid = ?"),
                                   {m.to, m.rowid});
        transaction.commit();
    } catch (const DatabaseError &e) {
        undo();
        *why = themeTableError(e);
        return false;
    }
    return true;
}

// Gives each theme the file of its list position where that name is free
// now; a step that fails leaves the themes on the files they have.
void CompactThemes(QStringList *stale)
{
    QVector<ThemeRow> rows;
    try {
        rows = themeRows();
    } catch (const DatabaseError &) {
        return;
    }
    QStringList taken;
    for (const ThemeRow &r : rows)
        taken << r.file;
    QVector<ThemeMove> moves;
    for (int position = 1; position <= rows.size(); ++position) {
        const ThemeRow &r = rows[position - 1];
        const QString wanted = themeFileName(position);
        if (r.file == wanted || !clsIni::isPlainName(r.file) || !isFreeThemeName(wanted, taken))
            continue;
        taken << wanted;
        moves.push_back(ThemeMove{r.rowid, r.theme, r.file, wanted});
    }
    QString why;
    if (!moves.isEmpty() && MoveThemes(moves, -1, &why))
        *stale << removeOldThemeFiles(moves, QString());
}

void openKunEdit(QWidget *owner)
{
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
    kunEditOpenerSlot() = opener ? std::move(opener) : openKunEdit;
}

void frmColorEnv::ShowModeless(QWidget *owner)
{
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
    Form_Load();
    RunState::DisableDuringRuns(this);
}

void frmColorEnv::buildWindow()
{
    auto *themes = new QGroupBox(QStringLiteral("Themes"));
    cmbTheme = new QComboBox;
    cmbTheme->setObjectName(QStringLiteral("cmbTheme"));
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
        this->*s.box = box;
        QGridLayout *grid = grids[i < FirstFrameCount ? 0 : 1];
        const int row = i < FirstFrameCount ? i : i - FirstFrameCount;
        grid->addWidget(box, row, 0);
        grid->addWidget(new QLabel(QString::fromLatin1(s.label)), row, 1);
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
    for (int sign = 1; sign <= 12; ++sign)
        kunDemo->PlanetPlace(sign, QStringLiteral("Pl"));
    kunDemo->setChartStyle(GetKundStyle());
    FillThemeList();
    ShowPageColors(Globals::CurPageColors);
    cmbTheme->setEditText(ReadIni(Keys::ThemeName));
}

bool frmColorEnv::hasThemeTable() const { return Globals::RecosDB != nullptr; }

void frmColorEnv::FillThemeList()
{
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
    for (const Swatch &s : kSwatches)
        c.*s.field = (this->*s.box)->colour();
    return c;
}

void frmColorEnv::swatchClicked(ColorSwatch *swatch)
{
    if (swatch->pick())
        demoPage->setColors(SwatchColors());
}

void frmColorEnv::cmbTheme_Click(int index)
{
    if (index < 0 || !hasThemeTable())
        return;
    QVariant file;
    if (!guarded([&] {
            file = Globals::RecosDB->scalar(
                QStringLiteral("SELECT Themesection FROM DisplayThemes ORDER BY rowid LIMIT 1 OFFSET ?"), {index});
        })
        || file.isNull())
        return;
    // The list follows the table: the entry's row names the theme's file.
    if (!checkedFileName(file.toString()))
        return;
    m_themeFile = file.toString();
    LoadTheme();
}

void frmColorEnv::LoadTheme()
{
    m_savedKun = Globals::CurKunColors;
    for (const Swatch &s : kSwatches)
        m_pageColors.*s.field = themeColour(m_themeFile, key(*s.key), s.key->defaultValue);
    ShowPageColors(m_pageColors);

    KunColors &k = m_kunColors;
    k.KunBackColor = themeColour(m_themeFile, key(Keys::KunBackColor), "16777215");
    k.KunLineColor = themeColour(m_themeFile, key(Keys::KunLineColor), "0");
    k.KunBorderColor = themeColour(m_themeFile, key(Keys::KunBorderColor), "0");
    k.KunTxtColor = themeColour(m_themeFile, key(Keys::KunTxtColor), "0");
    k.KunNumColor = themeColour(m_themeFile, key(Keys::KunNumColor), "0");
    k.KunLineWidth = themeWidth(m_themeFile, key(Keys::KunLineWidth));
    k.KunBorderWidth = themeWidth(m_themeFile, key(Keys::KunBorderWidth));
    ApplyKundaliColors(kunDemo, k);
}

void frmColorEnv::kunDemo_Click()
{
    m_savedKun = Globals::CurKunColors;
    Globals::CurKunColors = m_kunColors;
    QWidget *owner = parentWidget() ? parentWidget() : this;
    kunEditOpenerSlot()(owner);
    ApplyKundaliColors(kunDemo, Globals::CurKunColors);
    m_kunColors = Globals::CurKunColors;
}

void frmColorEnv::cmdSaveAyanKundStyle_Click()
{
    m_kunColors = Globals::CurKunColors;
    m_savedKun.KunBackColor = kunDemo->BackColor();
    m_savedKun.KunLineColor = kunDemo->LineColor();
    m_savedKun.KunBorderColor = kunDemo->BorderColor();
    m_savedKun.KunTxtColor = kunDemo->TextColor();
    m_savedKun.KunNumColor = kunDemo->NumberColor();
    m_savedKun.KunLineWidth = std::int16_t(kunDemo->LineWidth());
    m_savedKun.KunBorderWidth = std::int16_t(kunDemo->BorderWidth());

    const PageColors page = SwatchColors();
    Globals::CurPageColors = page;

    IniValues values = {{&Keys::KunLineWidth, QString::number(m_kunColors.KunLineWidth)},
                        {&Keys::KunBorderWidth, QString::number(m_kunColors.KunBorderWidth)},
                        {&Keys::KunBackColor, ColourText(kunDemo->BackColor())},
                        {&Keys::KunLineColor, ColourText(kunDemo->LineColor())},
                        {&Keys::KunBorderColor, ColourText(kunDemo->BorderColor())},
                        {&Keys::KunTxtColor, ColourText(kunDemo->TextColor())},
                        {&Keys::KunNumColor, ColourText(kunDemo->NumberColor())}};
    for (const auto &[k, field] : kWriteOrder)
        values.emplace_back(k, ColourText(page.*field));
    values.emplace_back(&Keys::ThemeName, cmbTheme->currentText());
    WriteIniKeys(values);
}

bool frmColorEnv::WriteThemeFile(const QString &file)
{
    const PageColors page = SwatchColors();
    QVector<IniEntry> entries;
    for (const auto &[k, field] : kWriteOrder)
        entries.push_back(IniEntry{key(*k), ColourText(page.*field), kThemeSection});
    const KunColors &c = Globals::CurKunColors;
    const std::pair<const Keys::IniKey *, QString> chart[] = {
        {&Keys::KunLineWidth, QString::number(c.KunLineWidth)},
        {&Keys::KunBorderWidth, QString::number(c.KunBorderWidth)},
        {&Keys::KunBackColor, ColourText(c.KunBackColor)},
        {&Keys::KunLineColor, ColourText(c.KunLineColor)},
        {&Keys::KunBorderColor, ColourText(c.KunBorderColor)},
        {&Keys::KunTxtColor, ColourText(c.KunTxtColor)},
        {&Keys::KunNumColor, ColourText(c.KunNumColor)}};
    for (const auto &[k, value] : chart)
        entries.push_back(IniEntry{key(*k), value, kThemeSection});
    // The whole theme in one step: a failed write leaves the old file whole.
    return IniFile().WriteIniEntries(entries, file);
}

void frmColorEnv::cmdSaveTheme_Click()
{
    const QString name = cmbTheme->currentText();
    if (name.trimmed().isEmpty()) {
        warn(QStringLiteral("Type a name for the theme first."));
        return;
    }
    if (!hasThemeTable())
        return;
    guarded([&] {
        const QVariant rowid = Globals::RecosDB->scalar(
            QStringLiteral("SELECT rowid FROM DisplayThemes WHERE ThemeName = ? ORDER BY rowid LIMIT 1"), {name});
        if (!rowid.isNull()) {
            const QString file =
                Globals::RecosDB
                    ->scalar(QStringLiteral("SELECT Themesection FROM DisplayThemes WHERE rowid = ?"), {rowid})
                    .toString();
            if (checkedFileName(file))
                WriteThemeFile(file);
            return;
        }
        // The row and its file are stored together or not at all, under a
        // name that no theme holds and no file stands on.
        QStringList taken;
        for (const ThemeRow &r : themeRows())
            taken << r.file;
        int number = int(taken.size()) + 1;
        const QString file = freeThemeName(number, taken);
        Transaction transaction(*Globals::RecosDB);
        Globals::RecosDB->exec(QStringLiteral("INSERT INTO DisplayThemes (ThemeName, Themesection) VALUES (?, ?)"),
                               {name, file});
        if (!WriteThemeFile(file))
            return;
        transaction.commit();
        cmbTheme->addItem(name);
        cmbTheme->setEditText(name);
    });
}

void frmColorEnv::cmdDelTheme_Click()
{
    if (!hasThemeTable())
        return;
    const QString name = cmbTheme->currentText();
    guarded([&] {
        try {
            DeleteTheme(name);
        } catch (const DatabaseError &e) {
            warn(notDeleted(name, themeTableError(e)));
        }
    });
}

void frmColorEnv::DeleteTheme(const QString &name)
{
    {
        const QVariant rowid = Globals::RecosDB->scalar(
            QStringLiteral("SELECT rowid FROM DisplayThemes WHERE ThemeName = ? ORDER BY rowid LIMIT 1"), {name});
        if (rowid.isNull())
            return;
        const QString file =
            Globals::RecosDB->scalar(QStringLiteral("SELECT Themesection FROM DisplayThemes WHERE rowid = ?"), {rowid})
                .toString();
        const int position =
            Globals::RecosDB->scalar(QStringLiteral("SELECT COUNT(*) FROM DisplayThemes WHERE rowid < ?"), {rowid})
                .toInt();
        if (!checkedFileName(file))
            return;
        if (!RenumberThemes(rowid.toLongLong(), name))
            return;
        // The list follows the table, so the theme's entry is at its row's place.
        if (position < cmbTheme->count())
            cmbTheme->removeItem(position);
        cmbTheme->setCurrentIndex(-1);
        cmbTheme->setEditText(QString());
    }
}

// Deletes the theme and keeps every other theme readable with its own
// colours at every step: what is new is written under names no row holds,
// the rows switch to them in one transaction, and what is old goes last, so
// a failure after the switch costs at most a stale file. The files then
// take the numbers of the list positions that have come free.
bool frmColorEnv::RenumberThemes(qint64 rowid, const QString &name)
{
    const QVector<ThemeRow> rows = themeRows();
    QString deletedFile;
    QVector<ThemeRow> kept;
    for (const ThemeRow &r : rows) {
        if (r.rowid == rowid)
            deletedFile = r.file;
        else
            kept.push_back(r);
    }
    QStringList taken;
    for (const ThemeRow &r : rows)
        taken << r.file;
    QVector<ThemeMove> moves;
    int spare = int(rows.size()) + 1;
    for (int position = 1; position <= kept.size(); ++position) {
        const ThemeRow &r = kept[position - 1];
        const QString wanted = themeFileName(position);
        if (r.file == wanted || !checkedFileName(r.file))
            continue;
        QString to = wanted;
        if (!isFreeThemeName(to, taken))
            to = freeThemeName(spare, taken);
        taken << to;
        moves.push_back(ThemeMove{r.rowid, r.theme, r.file, to});
    }

    QString why;
    if (!MoveThemes(moves, rowid, &why)) {
        warn(notDeleted(name, why));
        return false;
    }
    QStringList stale = removeOldThemeFiles(moves, deletedFile);
    CompactThemes(&stale);
    if (!stale.isEmpty())
        warn(QStringLiteral("The theme \"%1\" was deleted, but these old theme files could not be removed: %2")
                 .arg(name, stale.join(QStringLiteral(", "))));
    return true;
}

// Close puts back the chart colours that the demo chart's designer may have
// made current; Esc and the title bar leave them.
void frmColorEnv::cmdClose_Click()
{
    Globals::CurKunColors = m_savedKun;
    close();
}
