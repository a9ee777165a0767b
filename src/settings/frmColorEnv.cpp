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

void removeUserCopy(const QString &file)
{
    const QString user = clsIni::pathOf(file);
    if (!user.isEmpty() && QFileInfo(user).isFile() && !QFile::remove(user))
        warn(QStringLiteral("The theme file \"%1\" could not be deleted.").arg(user));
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
    bool found = false;
    if (!guarded([&] {
            found = !Globals::RecosDB
                         ->scalar(QStringLiteral("SELECT rowid FROM DisplayThemes WHERE ThemeName = ? ORDER BY rowid "
                                                 "LIMIT 1"),
                                  {cmbTheme->itemText(index)})
                         .isNull();
        })
        || !found)
        return;
    // The theme files are numbered as the list.
    m_themeFile = themeFileName(index + 1);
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
        // The row and its file are stored together or not at all.
        const QString file = themeFileName(cmbTheme->count() + 1);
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
    });
}

// Keeps the theme files numbered 1 to n, as the list positions. Every step
// that can fail comes before any theme changes: the new files are written
// beside their names, then the rows change in one transaction, and only
// then are the files renamed into place, which takes no room on the disk.
// A full disk thus leaves every theme, row and file, as it was.
bool frmColorEnv::RenumberThemes(qint64 rowid, const QString &name)
{
    struct Move {
        qint64 rowid;
        QString theme;
        QString from;
        QString to;
    };
    QVector<Move> moves;
    QStringList before = {Globals::RecosDB->scalar(QStringLiteral("SELECT Themesection FROM DisplayThemes WHERE rowid = ?"),
                                                   {rowid})
                              .toString()};
    QStringList after;
    {
        RowReader rows(*Globals::RecosDB,
                       QStringLiteral("SELECT rowid, ThemeName, Themesection FROM DisplayThemes WHERE rowid <> ? "
                                      "ORDER BY rowid"),
                       {rowid});
        for (int position = 1; rows.next(); ++position) {
            const QString current = rows.value(2).toString();
            const QString wanted = themeFileName(position);
            before << current;
            // A name that is no plain file name is left as it is (and said so).
            if (current == wanted || !checkedFileName(current)) {
                after << current;
                continue;
            }
            after << wanted;
            moves.push_back(Move{rows.value(0).toLongLong(), rows.value(1).toString(), current, wanted});
        }
    }

    std::vector<std::unique_ptr<PartFile>> parts;
    QDir().mkpath(clsIni::folder());
    for (const Move &m : moves) {
        // A theme without a file gets an empty one, so it keeps showing the
        // defaults rather than a shipped theme of the new number.
        const QString source = existingThemeFile(m.from);
        QByteArray bytes;
        QString why;
        bool read = true;
        if (!source.isEmpty()) {
            QFile in(source);
            read = in.open(QIODevice::ReadOnly);
            bytes = in.readAll();
            read = read && in.error() == QFileDevice::NoError;
            if (!read)
                why = in.errorString();
        }
        auto part = std::make_unique<PartFile>(clsIni::pathOf(m.to));
        if (!read || !part->open(&why) || !SafeFile::writeAll(part->device(), bytes, &why)) {
            warn(QStringLiteral("The theme \"%1\" was not deleted: the colours of the theme \"%2\" could not be "
                                "copied from %3 to %4, which keeps the theme files in the order of the list (%5).\n"
                                "Every theme was left as it was.")
                     .arg(name, m.theme, m.from, m.to, why));
            return false;
        }
        parts.push_back(std::move(part));
    }

    try {
        Transaction transaction(*Globals::RecosDB);
        Globals::RecosDB->exec(QStringLiteral("DELETE FROM DisplayThemes WHERE rowid = ?"), {rowid});
        for (const Move &m : moves)
            Globals::RecosDB->exec(QStringLiteral("UPDATE DisplayThemes SET Themesection = ? WHERE rowid = ?"),
                                   {m.to, m.rowid});
        transaction.commit();
    } catch (const DatabaseError &e) {
        warn(QStringLiteral("%1\n\nThe theme \"%2\" was not deleted; every theme was left as it was.")
                 .arg(e.text(), name));
        return false;
    }

    QStringList failed;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        QString why;
        if (!parts[i]->commit(&why))
            failed << QStringLiteral("%1 (%2)").arg(moves[int(i)].to, why);
    }
    // The files that no theme names any more: the deleted theme's, and the
    // last number's.
    for (const QString &old : before)
        if (!after.contains(old) && checkedFileName(old))
            removeUserCopy(old);
    if (!failed.isEmpty())
        warn(QStringLiteral("The theme \"%1\" was deleted, but these theme files could not be put in place: %2")
                 .arg(name, failed.join(QStringLiteral(", "))));
    return true;
}

// Close puts back the chart colours that the demo chart's designer may have
// made current; Esc and the title bar leave them.
void frmColorEnv::cmdClose_Click()
{
    Globals::CurKunColors = m_savedKun;
    close();
}
