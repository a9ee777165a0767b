/*
 * Lets the user design how charts are drawn: a style choice, five colour swatches and two widths,
 * with a demo chart that redraws on every change. The constructor builds the controls, then
 * Form_Load fills them from the stored settings; the signal connections made in buildWindow carry
 * each change to kunDemo. Nothing is stored until Save. Save writes the style with WriteSetting,
 * writes the widths and colours with WriteIniKeys, and copies the same values into
 * Globals::CurKunColors. ShowModeless keeps at most one window open at a time.
 */
#include "settings/frmKunEdit.h"

#include "controls/Kundali.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "settings/ColorSwatch.h"
#include "startup/Functions2.h"
#include "startup/RunState.h"
#include "records/Globals.h"
#include "records/SettingsKeys.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// The range the arrow buttons keep a width within. MinWidth is also what widthOf returns when a
// text does not convert.
constexpr int MinWidth = 1;
constexpr int MaxWidth = 10;

// A width box's whole-number value; the boxes take no typing, so only a
// hand-edited stored value can fail, and it reads as the default.
int widthOf(const QLineEdit *box, bool *ok = nullptr)
{
    // Only values that fit in std::int16_t are accepted, because Save stores the widths in int16
    // fields. For example, "3" gives 3 with ok true, while "abc" or "40000" give 1 with ok false.
    bool converted = false;
    const long long v = Num::toLong(box->text(), &converted);
    const bool fits = converted && v >= std::numeric_limits<std::int16_t>::min() &&
                      v <= std::numeric_limits<std::int16_t>::max();
    if (ok)
        *ok = fits;
    return fits ? int(v) : MinWidth;
}

// Auto-repeat makes a held arrow keep stepping the width, one click after another, until it
// reaches a limit.
QToolButton *arrow(Qt::ArrowType type, const char *name)
{
    auto *b = new QToolButton;
    b->setArrowType(type);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRepeat(true);
    b->setFixedSize(18, 12);
    return b;
}

// A width box with its arrows beside it.
QWidget *widthRow(const QString &label, QLineEdit *box, QToolButton *up, QToolButton *down)
{
    // The caption takes stretch 1, so the box and its arrows stay pressed to the right edge. The
    // buddy sends the caption's focus to the box.
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(label);
    caption->setBuddy(box);
    h->addWidget(caption, 1);
    box->setFixedWidth(40);
    box->setAlignment(Qt::AlignRight);
    h->addWidget(box);
    auto *arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    h->addLayout(arrows);
    return row;
}

} // namespace

// buildWindow must run first, because Form_Load writes into the widgets it creates. The texts
// Form_Load sets also fire the textChanged connections, and these push the widths to the demo
// chart.
frmKunEdit::frmKunEdit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmKunEdit"));
    setWindowTitle(QStringLiteral("Kundli Designer"));
    buildWindow();
    Form_Load();
    RunState::DisableDuringRuns(this);
}

void frmKunEdit::ShowModeless(QWidget *owner)
{
    // Because of WA_DeleteOnClose, the QPointer turns null once the window is closed and deleted.
    // The next call then builds a new window, which reloads the stored values. `owner` only
    // matters for the call that creates the window.
    static QPointer<frmKunEdit> open;
    if (!open) {
        open = new frmKunEdit(owner);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
}

void frmKunEdit::buildWindow()
{
    optNorthKun = new QRadioButton(QStringLiteral("N&orth Indian Style"));
    optSouthKun = new QRadioButton(QStringLiteral("&South Indian Style"));
    optEastKun = new QRadioButton(QStringLiteral("&East Indian Style"));
    auto *styles = new QGroupBox(QStringLiteral("Kundli Style"));
    auto *sv = new QVBoxLayout(styles);
    for (auto *o : {optNorthKun, optSouthKun, optEastKun})
        sv->addWidget(o);

    auto *colours = new QGroupBox(QStringLiteral("Colors"));
    auto *grid = new QGridLayout(colours);
    // Each entry points at the member field the new swatch goes into. The lambda below captures
    // `swatch` rather than `box`, since `box` refers into this local array, which is gone once
    // buildWindow returns.
    const std::pair<ColorSwatch **, const char *> boxes[] = {{&picBackColor, "Background Color"},
                                                             {&picLineColor, "Line Color"},
                                                             {&picTxtColor, "Text Color"},
                                                             {&picBorderColor, "Border Color"},
                                                             {&picNumberColor, "Number Color"}};
    int row = 0;
    for (const auto &[box, caption] : boxes) {
        *box = new ColorSwatch;
        (*box)->setFixedSize(40, 20);
        grid->addWidget(new QLabel(QString::fromLatin1(caption)), row, 0);
        grid->addWidget(*box, row, 1);
        ColorSwatch *swatch = *box;
        connect(swatch, &ColorSwatch::clicked, this, [this, swatch] { colourClicked(swatch); });
        ++row;
    }
    auto *hint = new QLabel(QStringLiteral("Click on a color to change it."));
    hint->setWordWrap(true);
    grid->addWidget(hint, row, 0, 1, 2);

    txtLineWidth = new QLineEdit;
    txtBorderWidth = new QLineEdit;
    // Typing is discarded: the arrows are the way to change a width.
    txtLineWidth->setReadOnly(true);
    txtBorderWidth->setReadOnly(true);
    UpDown2Up = arrow(Qt::UpArrow, "UpDown2Up");
    UpDown2Down = arrow(Qt::DownArrow, "UpDown2Down");
    UpDown1Up = arrow(Qt::UpArrow, "UpDown1Up");
    UpDown1Down = arrow(Qt::DownArrow, "UpDown1Down");
    // A doubled ampersand shows one literal "&" instead of marking a mnemonic.
    auto *widths = new QGroupBox(QStringLiteral("Line && Border Width"));
    auto *wv = new QVBoxLayout(widths);
    wv->addWidget(widthRow(QStringLiteral("Line Width"), txtLineWidth, UpDown2Up, UpDown2Down));
    wv->addWidget(widthRow(QStringLiteral("Border Width"), txtBorderWidth, UpDown1Up, UpDown1Down));

    kunDemo = new Kundali;
    kunDemo->setObjectName(QStringLiteral("kunDemo"));
    kunDemo->setFixedSize(240, 240);
    auto *demo = new QGroupBox(QStringLiteral("Demo Kundli"));
    auto *dv = new QVBoxLayout(demo);
    dv->addWidget(kunDemo, 0, Qt::AlignCenter);

    cmdSaveAyanKundStyle = new QPushButton(QStringLiteral("&Save"));
    Command1 = new QPushButton(QStringLiteral("&Close"));
    for (auto *b : {cmdSaveAyanKundStyle, Command1})
        b->setAutoDefault(false);

    auto *left = new QVBoxLayout;
    left->addWidget(styles);
    left->addWidget(colours);
    left->addWidget(widths);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(demo);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSaveAyanKundStyle);
    buttons->addWidget(Command1);
    right->addLayout(buttons);
    right->addStretch(1);
    auto *main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addLayout(right);

    // Style numbers are North 0, East 1, South 2, the same as in Form_Load and Save, even though
    // the layout lists South before East. Only the button being checked applies its style, so the
    // button being unchecked does not override it.
    const std::pair<QRadioButton *, int> styleOf[] = {{optNorthKun, 0}, {optEastKun, 1}, {optSouthKun, 2}};
    for (const auto &[option, style] : styleOf)
        connect(option, &QRadioButton::toggled, this, [this, style = style](bool on) {
            if (on)
                kunDemo->setChartStyle(style);
        });
    // The ok flag is ignored here, so a text that fails to convert draws at width 1.
    connect(txtLineWidth, &QLineEdit::textChanged, this, [this] { kunDemo->setLineWidth(widthOf(txtLineWidth)); });
    connect(txtBorderWidth, &QLineEdit::textChanged, this,
            [this] { kunDemo->setBorderWidth(widthOf(txtBorderWidth)); });
    connect(UpDown1Up, &QToolButton::clicked, this, [this] { step(txtBorderWidth, +1); });
    connect(UpDown1Down, &QToolButton::clicked, this, [this] { step(txtBorderWidth, -1); });
    connect(UpDown2Up, &QToolButton::clicked, this, [this] { step(txtLineWidth, +1); });
    connect(UpDown2Down, &QToolButton::clicked, this, [this] { step(txtLineWidth, -1); });
    connect(cmdSaveAyanKundStyle, &QPushButton::clicked, this, &frmKunEdit::cmdSaveAyanKundStyle_Click);
    connect(Command1, &QPushButton::clicked, this, &QDialog::close);
}

// Every opening starts from what is stored, not from the current chart colours.
void frmKunEdit::Form_Load()
{
    // Any other stored style leaves every option unchecked. Save then writes no KundStyle until
    // one is chosen.
    switch (GetKundStyle()) {
    case 0: optNorthKun->setChecked(true); break;
    case 1: optEastKun->setChecked(true); break;
    case 2: optSouthKun->setChecked(true); break;
    default: break;
    }
    // The widths are set before showColours, and each setText already updates the demo through
    // textChanged.
    txtBorderWidth->setText(QString::number(ReadIniNumber(Keys::KunBorderWidth)));
    txtLineWidth->setText(QString::number(ReadIniNumber(Keys::KunLineWidth)));
    picBackColor->setColour(ReadIniColour(Keys::KunBackColorInDesigner));
    picLineColor->setColour(ReadIniColour(Keys::KunLineColor));
    picBorderColor->setColour(ReadIniColour(Keys::KunBorderColor));
    picTxtColor->setColour(ReadIniColour(Keys::KunTxtColor));
    picNumberColor->setColour(ReadIniColour(Keys::KunNumColor));
    showColours();
    // The demo shows house number 1 and puts the placeholder "Planet" in signs 1 through 11, so
    // every colour and line can be seen.
    kunDemo->setHouseNumber(1);
    for (int sign = 1; sign <= 11; ++sign)
        kunDemo->PlanetPlace(sign, QStringLiteral("Planet"));
}

void frmKunEdit::showColours()
{
    kunDemo->setBackColor(picBackColor->colour());
    kunDemo->setLineColor(picLineColor->colour());
    kunDemo->setBorderColor(picBorderColor->colour());
    kunDemo->setTextColor(picTxtColor->colour());
    kunDemo->setNumberColor(picNumberColor->colour());
}

void frmKunEdit::colourClicked(ColorSwatch *box)
{
    if (box->pick())
        showColours();
}

// The arrows keep a width within 1 to 10; a stored width outside that stays
// as it is until an arrow brings it back.
void frmKunEdit::step(QLineEdit *box, int by)
{
    // At 10, +1 does nothing, and at 3, -1 gives 2. If the stored width is 15, the up arrow is
    // blocked and the down arrow gives 14.
    const int value = widthOf(box);
    if ((by > 0 && value < MaxWidth) || (by < 0 && value > MinWidth))
        box->setText(QString::number(value + by));
}

void frmKunEdit::cmdSaveAyanKundStyle_Click()
{
    // If no option is checked, the stored style is left unchanged.
    if (optNorthKun->isChecked())
        WriteSetting(Keys::KundStyle, QStringLiteral("0"));
    else if (optEastKun->isChecked())
        WriteSetting(Keys::KundStyle, QStringLiteral("1"));
    else if (optSouthKun->isChecked())
        WriteSetting(Keys::KundStyle, QStringLiteral("2"));

    // The widths are read again from the boxes, so a text that does not convert is saved as 1.
    const int lineWidth = widthOf(txtLineWidth);
    const int borderWidth = widthOf(txtBorderWidth);
    WriteIniKeys({{&Keys::KunLineWidth, QString::number(lineWidth)},
                  {&Keys::KunBorderWidth, QString::number(borderWidth)},
                  {&Keys::KunBackColor, ColourText(picBackColor->colour())},
                  {&Keys::KunLineColor, ColourText(picLineColor->colour())},
                  {&Keys::KunBorderColor, ColourText(picBorderColor->colour())},
                  {&Keys::KunTxtColor, ColourText(picTxtColor->colour())},
                  {&Keys::KunNumColor, ColourText(picNumberColor->colour())}});

    // Updating the shared colours here lets charts drawn after this save use the new look. The
    // int16 casts keep their values, because widthOf returns only values within int16 range, or 1.
    KunColors &c = Globals::CurKunColors;
    c.KunBackColor = picBackColor->colour();
    c.KunLineColor = picLineColor->colour();
    c.KunBorderColor = picBorderColor->colour();
    c.KunTxtColor = picTxtColor->colour();
    c.KunNumColor = picNumberColor->colour();
    c.KunLineWidth = std::int16_t(lineWidth);
    c.KunBorderWidth = std::int16_t(borderWidth);
}
