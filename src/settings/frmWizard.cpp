/*
 * Builds a six-page settings wizard as one fixed-size window. All pages are frames stacked in a
 * single layout, and only the current one is visible, next to a side picture painted once per page
 * in the constructor. Next and Back move m_page through ShowStep, which ignores pages outside 1 to
 * 6 and sets which buttons are enabled. Finish writes the choices through SaveWizardSettings and
 * marks setup done; Cancel and the title bar's close mark it done without saving. Both end in
 * Leave, which sets m_left so that any later Finish, Cancel or close does nothing, and which
 * schedules the window's deletion.
 */
#include "settings/frmWizard.h"

#include "calc/clsPlanets.h"
#include "platform/Messages.h"
#include "platform/gui/WindowHelpers.h"
#include "settings/SettingsGuard.h"
#include "records/AyanamshaType.h"
#include "records/Globals.h"
#include "records/SettingsKeys.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The one title string used in the window caption, the welcome texts, the cancel message and the
// band painted at the foot of every side picture.
const QString kTitle = QString::fromLatin1(Keys::AppTitle);
// Sizes both the painted pixmaps and the fixed imgSidePic label, so a picture fills its label
// exactly. stepPicture's coordinates come from it: figure centre at x 75, and the title band from
// y 270 to 310.
const QSize kPictureSize(150, 330);

// Word wrap lets long page texts break inside the width left to the pages by the window's fixed
// 600 pixel width.
QLabel *text(QWidget *parent, const QString &t)
{
    auto *l = new QLabel(t, parent);
    l->setWordWrap(true);
    return l;
}

// The heading is bold at 1.4 times the label's default size, so a 10-point default becomes 14
// points.
QLabel *heading(QWidget *parent, const QString &t)
{
    auto *l = new QLabel(t, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #7a2e12;"));
    return l;
}

// Gives each radio button the same object name as the member that holds it.
QRadioButton *option(QWidget *parent, const QString &name, const QString &caption)
{
    auto *o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The side picture of each page: a saffron panel with a figure of what the
// page asks about.
QPixmap stepPicture(int page)
{
    // The pixmap starts with undefined content; the gradient fillRect below paints every pixel
    // before any figure is drawn.
    QPixmap pix(kPictureSize);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, kPictureSize.height());
    g.setColorAt(0, QColor(0xf6, 0xc3, 0x5b));
    g.setColorAt(1, QColor(0x9c, 0x35, 0x14));
    p.fillRect(pix.rect(), g);
    // The figure centre is 120 px down and half the width across. With r = 50 every figure stays
    // roughly between y 70 and 170, clear of the title band at y 270.
    const QPointF c(kPictureSize.width() / 2.0, 120);
    const double r = 50;
    p.setPen(QPen(QColor(0xff, 0xf6, 0xe0), 3));
    p.setBrush(Qt::NoBrush);
    switch (page) {
    case 1: { // the rising Sun
        // An alpha of 90 makes the sun's disc a translucent tint over the gradient, unlike the
        // opaque node dots of page 3.
        p.setBrush(QColor(0xff, 0xf6, 0xe0, 90));
        p.drawEllipse(c, r * 0.55, r * 0.55);
        // Twelve rays are spaced π/6 (30°) apart. Each runs from 0.7r to r, that is 35 to 50 px
        // from the centre, so it starts outside the disc of radius 0.55r = 27.5 px.
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * r * 0.7, c + QPointF(std::cos(a), std::sin(a)) * r);
        }
        break;
    }
    case 2: { // a North Indian chart
        // The square is 2r = 100 px on a side. Its two diagonals and the diamond joining its edge
        // midpoints are drawn over it.
        const QRectF sq(c.x() - r, c.y() - r, 2 * r, 2 * r);
        p.drawRect(sq);
        p.drawLine(sq.topLeft(), sq.bottomRight());
        p.drawLine(sq.topRight(), sq.bottomLeft());
        QPolygonF diamond{{c.x(), sq.top()}, {sq.right(), c.y()}, {c.x(), sq.bottom()}, {sq.left(), c.y()}};
        p.drawPolygon(diamond);
        break;
    }
    case 3: { // the Moon's path and its two nodes
        // The orbit is 100 px wide and 45 px tall. The two 6 px filled dots sit at its left and
        // right ends, and the line between them crosses the centre.
        p.drawEllipse(c, r, r * 0.45);
        p.setBrush(QColor(0xff, 0xf6, 0xe0));
        p.drawEllipse(c + QPointF(-r, 0), 6, 6);
        p.drawEllipse(c + QPointF(r, 0), 6, 6);
        p.setBrush(Qt::NoBrush);
        p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
        break;
    }
    case 4: { // a visiting card
        // The card is 100 × 60 px, centred on c. Its three text lines are 16 px apart and inset 12
        // px; the second and third stop 20 px short of the first.
        const QRectF card(c.x() - r, c.y() - r * 0.6, 2 * r, 1.2 * r);
        p.drawRoundedRect(card, 6, 6);
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(card.left() + 12, card.top() + 18 + i * 16),
                       QPointF(card.right() - 12 - (i == 0 ? 0 : 20), card.top() + 18 + i * 16));
        break;
    }
    case 5: { // north and south
        // Two circles of radius 27.5 px have centres 22.5 px above and below c. The centres are 45
        // px apart against a radius sum of 55, so the circles overlap by 10 px.
        p.drawEllipse(c + QPointF(0, -r * 0.45), r * 0.55, r * 0.55);
        p.drawEllipse(c + QPointF(0, r * 0.45), r * 0.55, r * 0.55);
        break;
    }
    // Page 6, and any number outside 1 to 5, gets the lotus. Each petal is built pointing up from
    // the origin, with length r. save and restore undo that petal's translate and rotate, so the
    // rotations don't add up: petal i is turned exactly i × 45°.
    default: { // a lotus of eight petals
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(c);
            p.rotate(i * 45);
            QPainterPath petal;
            petal.moveTo(0, 0);
            petal.quadTo(r * 0.35, -r * 0.5, 0, -r);
            petal.quadTo(-r * 0.35, -r * 0.5, 0, 0);
            p.drawPath(petal);
            p.restore();
        }
        break;
    }
    }
    // The title uses the figure's pen colour at a fixed 20 px bold. It is centred in a 40 px band
    // that starts 60 px above the bottom edge.
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    p.drawText(QRectF(0, kPictureSize.height() - 60, kPictureSize.width(), 40), Qt::AlignCenter, kTitle);
    return pix;
}

} // namespace

// Qt::Window keeps the wizard a top-level window even when it is given a parent.
frmWizard::frmWizard(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmWizard"));
    setWindowTitle(kTitle + QStringLiteral(" Settings wizard."));
    // buildPages must run first: SetWelcomeTexts fills its labels, and ShowStep uses m_pages, the
    // buttons and imgSidePic.
    buildPages();
    SetWelcomeTexts();
    // Each picture is painted once here. Index i holds page i + 1, the same mapping
    // ShowStepPicture reads back with m_page - 1.
    for (int i = 0; i < LastPage; ++i)
        m_pictures[i] = stepPicture(i + 1);
    // Shows page 1 alone and leaves Back and Finish disabled.
    ShowStep(FirstPage);
}

frmWizard::~frmWizard() = default;

frmWizard *frmWizard::ShowModeless(QWidget *owner)
{
    // Created without a parent, so the owner does not own it; it lives until Leave's deleteLater.
    auto *wizard = new frmWizard;
    CentreOn(wizard, owner);
    wizard->show();
    return wizard;
}

// Each page is a child frame with its own vertical layout. Callers add widgets through layout(),
// and buildPages later appends a stretch to it.
QFrame *frmWizard::page(const QString &name)
{
    auto *f = new QFrame(this);
    f->setObjectName(name);
    f->setLayout(new QVBoxLayout);
    return f;
}

void frmWizard::buildPages()
{
    imgSidePic = new QLabel(this);
    imgSidePic->setObjectName(QStringLiteral("imgSidePic"));
    imgSidePic->setFixedSize(kPictureSize);

    // Labels 1 to 3 start empty and are filled by SetWelcomeTexts; Label4's text is fixed here.
    frmStep1 = page(QStringLiteral("frmStep1"));
    Label1 = heading(frmStep1, QString());
    Label2 = text(frmStep1, QString());
    Label3 = text(frmStep1, QString());
    Label4 = text(frmStep1, QStringLiteral("Click on 'Next' to start setting up!"));
    for (QLabel *l : {Label1, Label2, Label3, Label4})
        frmStep1->layout()->addWidget(l);

    frmStep2 = page(QStringLiteral("frmStep2"));
    frmStep2->layout()->addWidget(heading(frmStep2, QStringLiteral("Kundli Style & Ayanamsh")));
    frmStep2->layout()->addWidget(text(frmStep2, QStringLiteral("The shape of the kundli differs in different regions. "
                                                                "Please select a Kundli Style that matches the part of "
                                                                "Indian you're in.")));
    auto *style = new QGroupBox(QStringLiteral("Kundli Style"), frmStep2);
    auto *styleLayout = new QVBoxLayout(style);
    optNorthKundli = option(style, QStringLiteral("optNorthKundli"), QStringLiteral("North Indian Style(Default)"));
    optSouthKundli = option(style, QStringLiteral("optSouthKundli"), QStringLiteral("South Indian Style"));
    optEastKundli = option(style, QStringLiteral("optEastKundli"), QStringLiteral("East Indian Style"));
    for (QRadioButton *o : {optNorthKundli, optSouthKundli, optEastKundli})
        styleLayout->addWidget(o);
    frmStep2->layout()->addWidget(style);
    frmStep2->layout()->addWidget(text(frmStep2, QStringLiteral("Ayanamsh is a special value subtracted from planet "
                                                                "longitudes. Please select an Ayanamsh of your "
                                                                "preference.")));
    auto *ayan = new QGroupBox(QStringLiteral("Ayanamsh"), frmStep2);
    auto *ayanLayout = new QGridLayout(ayan);
    optLahiri = option(ayan, QStringLiteral("optLahiri"), QStringLiteral("NC Lahiri(Default)"));
    optRaman = option(ayan, QStringLiteral("optRaman"), QStringLiteral("BV Raman"));
    optKP = option(ayan, QStringLiteral("optKP"), QStringLiteral("Krishnamurthy(KP)"));
    optSayan = option(ayan, QStringLiteral("optSayan"), QStringLiteral("Sayan(No Ayanamsh)"));
    optAyanVakya = option(ayan, QStringLiteral("optAyanVakya"), QStringLiteral("Vakya Ayanamsh"));
    // The grid has three rows: option i goes to row i % 3, column i / 3. Lahiri, Raman and KP fill
    // column 0; Sayan and Vakya take rows 0 and 1 of column 1.
    int i = 0;
    for (QRadioButton *o : {optLahiri, optRaman, optKP, optSayan, optAyanVakya}) {
        ayanLayout->addWidget(o, i % 3, i / 3);
        ++i;
    }
    frmStep2->layout()->addWidget(ayan);

    frmStep3 = page(QStringLiteral("frmStep3"));
    frmStep3->layout()->addWidget(heading(frmStep3, QStringLiteral("Rahu/Ketu Positions")));
    frmStep3->layout()->addWidget(text(frmStep3, QStringLiteral("There are two distinct methods of "
                                                                "calculating Rahu & Ketu positions. ")));
    frmStep3->layout()->addWidget(
        text(frmStep3, QStringLiteral("Mean Node is the conventional and more popular way, "
                                      "while the True Node calculation is becoming "
                                      "increasingly more fashionable among the astrologers.")));
    frmStep3->layout()->addWidget(
        text(frmStep3, QStringLiteral("Click on the formula you want for Rahu calculation!")));
    auto *nodes = new QWidget(frmStep3);
    auto *nodesLayout = new QVBoxLayout(nodes);
    // The mean node is the default of the settings and of the calculation
    // tab; the wizard offers and marks the same one.
    optRahuMean = option(nodes, QStringLiteral("optRahuMean"), QStringLiteral("Mean Positions(Default)"));
    optRahuTrue = option(nodes, QStringLiteral("optRahuTrue"), QStringLiteral("True Positions"));
    nodesLayout->addWidget(optRahuMean);
    nodesLayout->addWidget(optRahuTrue);
    frmStep3->layout()->addWidget(nodes);

    frmStep4 = page(QStringLiteral("frmStep4"));
    frmStep4->layout()->addWidget(heading(frmStep4, QStringLiteral("Your Details")));
    frmStep4->layout()->addWidget(text(frmStep4, QStringLiteral("You can print your name, address or other details on "
                                                                "the first page of the horoscope by filling in these "
                                                                "fields.")));
    // Name and address start from the keys' default values, not from what is stored, just as the
    // radio buttons start from fixed choices.
    txtName = new QLineEdit(QString::fromLatin1(Keys::DispName.defaultValue), frmStep4);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtAddress = new QLineEdit(QString::fromLatin1(Keys::DispAdd.defaultValue), frmStep4);
    txtAddress->setObjectName(QStringLiteral("txtAddress"));
    txtAddress->setCursorPosition(0); // a long address shows from its start
    auto *nameLabel = text(frmStep4, QStringLiteral("Name:"));
    nameLabel->setBuddy(txtName);
    auto *addressLabel = text(frmStep4, QStringLiteral("Address or other details:"));
    addressLabel->setBuddy(txtAddress);
    for (QWidget *w : std::initializer_list<QWidget *>{nameLabel, txtName, addressLabel, txtAddress})
        frmStep4->layout()->addWidget(w);
    // Lets eventFilter select the whole text when either box gains focus.
    txtName->installEventFilter(this);
    txtAddress->installEventFilter(this);

    frmStep5 = page(QStringLiteral("frmStep5"));
    frmStep5->layout()->addWidget(heading(frmStep5, QStringLiteral("Regional Settings")));
    frmStep5->layout()->addWidget(text(frmStep5, QStringLiteral("Astrology principles differ in different regions, "
                                                                "please choose settings that are appropriate for your "
                                                                "needs.")));
    auto *varna = new QGroupBox(QStringLiteral("Varna Calculation"), frmStep5);
    auto *varnaLayout = new QHBoxLayout(varna);
    optVarnNorth = option(varna, QStringLiteral("optVarnNorth"), QStringLiteral("North India"));
    optVarnSouth = option(varna, QStringLiteral("optVarnSouth"), QStringLiteral("South India"));
    varnaLayout->addWidget(optVarnNorth);
    varnaLayout->addWidget(optVarnSouth);
    auto *mang = new QGroupBox(QStringLiteral("Manglik Calculation"), frmStep5);
    auto *mangLayout = new QHBoxLayout(mang);
    optMangNorth = option(mang, QStringLiteral("optMangNorth"), QStringLiteral("North India"));
    optMangSouth = option(mang, QStringLiteral("optMangSouth"), QStringLiteral("South India"));
    mangLayout->addWidget(optMangNorth);
    mangLayout->addWidget(optMangSouth);
    frmStep5->layout()->addWidget(varna);
    frmStep5->layout()->addWidget(mang);

    frmStepFinal = page(QStringLiteral("frmStepFinal"));
    Label16 = text(frmStepFinal, QString());
    frmStepFinal->layout()->addWidget(heading(frmStepFinal, QStringLiteral("Thank You!")));
    frmStepFinal->layout()->addWidget(Label16);
    frmStepFinal->layout()->addWidget(text(frmStepFinal, QStringLiteral("Enjoy !")));
    frmStepFinal->layout()->addWidget(
        text(frmStepFinal, QStringLiteral("Click 'Finish' to save settings & close the wizard.")));

    // This order defines the page numbers: page n is m_pages[n - 1] for ShowStep, HideAllSteps and
    // the pictures.
    m_pages[0] = frmStep1;
    m_pages[1] = frmStep2;
    m_pages[2] = frmStep3;
    m_pages[3] = frmStep4;
    m_pages[4] = frmStep5;
    m_pages[5] = frmStepFinal;
    // The stretch keeps each page's content at the top. The static_cast holds because page()
    // always installs a QVBoxLayout.
    for (QFrame *f : m_pages)
        static_cast<QVBoxLayout *>(f->layout())->addStretch();

    // Every opening starts from these, whatever is stored.
    for (QRadioButton *o : {optNorthKundli, optLahiri, optRahuMean, optVarnNorth, optMangNorth})
        o->setChecked(true);

    // The & marks each caption's Alt shortcut letter.
    cmdBack = button(this, QStringLiteral("cmdBack"), QStringLiteral("<-- &Back"));
    cmdNext = button(this, QStringLiteral("cmdNext"), QStringLiteral("&Next -->"));
    cmdFinish = button(this, QStringLiteral("cmdFinish"), QStringLiteral("&Finish"));
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    connect(cmdBack, &QPushButton::clicked, this, &frmWizard::BackClicked);
    connect(cmdNext, &QPushButton::clicked, this, &frmWizard::NextClicked);
    connect(cmdFinish, &QPushButton::clicked, this, &frmWizard::FinishClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &frmWizard::CancelClicked);

    // All six frames share one layout. Only one is ever visible, because ShowStep hides the
    // others, so the visible page takes the whole area.
    auto *pagesLayout = new QVBoxLayout;
    for (QFrame *f : m_pages)
        pagesLayout->addWidget(f);
    auto *top = new QHBoxLayout;
    top->addWidget(imgSidePic, 0, Qt::AlignTop);
    top->addLayout(pagesLayout, 1);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {cmdBack, cmdNext, cmdFinish, cmdCancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addLayout(buttons);
    // A fixed 600 × 420 window. The side picture takes its 150 px on the left, and the rest goes
    // to the pages.
    setFixedSize(600, 420);
}

// Label16 sits on the final page, not the first.
void frmWizard::SetWelcomeTexts()
{
    Label1->setText(QStringLiteral("Welcome to ") + kTitle);
    Label2->setText(QStringLiteral("Thanks for choosing ") + kTitle +
                    QStringLiteral(". World's leading vedic astrology software."));
    Label3->setText(QStringLiteral("This is the first time you are running ") + kTitle +
                    QStringLiteral(". This wizard will help you modify settings "
                                   "according to your preferences."));
    Label16->setText(QStringLiteral("The one time Setup process is now complete. "
                                    "You can now start using ") +
                     kTitle);
}

void frmWizard::HideAllSteps()
{
    for (QFrame *f : m_pages)
        f->hide();
}

// Assumes m_page is in 1 to 6, which only ShowStep sets and range-checks.
void frmWizard::ShowStepPicture() { imgSidePic->setPixmap(m_pictures[m_page - 1]); }

void frmWizard::ShowStep(int page)
{
    // Out-of-range requests are ignored, so Back on page 1 or Next on page 6 leaves everything
    // unchanged.
    if (page < FirstPage || page > LastPage)
        return;
    m_page = page;
    HideAllSteps();
    m_pages[page - 1]->show();
    ShowStepPicture();
    // Back is disabled only on page 1 and Next only on page 6, while Finish is enabled only on
    // page 6. So settings can only be saved from the last page, where Finish also takes the focus.
    cmdBack->setEnabled(page != FirstPage);
    const bool last = page == LastPage;
    cmdNext->setEnabled(!last);
    cmdFinish->setEnabled(last);
    if (last)
        cmdFinish->setFocus();
}

// Relies on ShowStep to drop a step past page 6.
void frmWizard::NextClicked() { ShowStep(m_page + 1); }

void frmWizard::BackClicked() { ShowStep(m_page - 1); }

void frmWizard::SaveWizardSettings()
{
    // Name and address are written in one WriteIniKeys call. The other choices go one by one
    // through WriteSetting.
    WriteIniKeys({{&Keys::DispName, txtName->text()}, {&Keys::DispAdd, txtAddress->text()}});

    // The node mode is stored as "1" for Mean and as "2" whenever True is chosen instead.
    WriteSetting(Keys::RahuKetuMode, optRahuMean->isChecked() ? QStringLiteral("1") : QStringLiteral("2"));
    // The five options share one group box and are mutually exclusive. One of them is always
    // checked, since Lahiri starts checked, so exactly one AyanType write happens.
    const std::pair<QRadioButton *, AyanamshaType::Value> ayanamshas[] = {
        {optLahiri, AyanamshaType::Lahiri}, {optRaman, AyanamshaType::Raman},  {optKP, AyanamshaType::KP},
        {optSayan, AyanamshaType::Tropical}, {optAyanVakya, AyanamshaType::Vakya}};
    for (const auto &[opt, value] : ayanamshas)
        if (opt->isChecked())
            WriteSetting(Keys::AyanType, AyanamshaType::code(value));
    // The style codes are North 0, East 1, South 2. This differs from the order of the buttons on
    // the page, so the pairing here, not the layout, decides the stored code.
    const std::pair<QRadioButton *, const char *> styles[] = {
        {optNorthKundli, "0"}, {optEastKundli, "1"}, {optSouthKundli, "2"}};
    for (const auto &[opt, value] : styles)
        if (opt->isChecked())
            WriteSetting(Keys::KundStyle, QString::fromLatin1(value));

    // The chart calculator keeps the regional methods itself.
    clsPlanets planets;
    // Mode 1 means the North India choice and 2 the South, for both varna and manglik.
    planets.setCalcModVarna(optVarnNorth->isChecked() ? 1 : 2);
    planets.setCalcModmanglik(optMangNorth->isChecked() ? 1 : 2);
}

void frmWizard::FinishClicked()
{
    // After Leave the window still exists until deleteLater runs, so a second click must not save
    // again or call Leave twice.
    if (m_left)
        return;
    // DoneSetup and Leave are outside the guarded save and come after it.
    RunGuarded(kTitle, [this] { SaveWizardSettings(); });
    WriteSettingBool(Keys::DoneSetup, true);
    Leave();
}

void frmWizard::CancelClicked()
{
    if (m_left)
        return;
    // The message blocks until acknowledged, and only then is setup marked done and the wizard
    // left.
    Messages::show(QStringLiteral("You have chosen to cancel Setup Wizard, ") + kTitle +
                       QStringLiteral(" will run on default settings.\nYou can "
                                      "run Setup Wizard later by clicking on "
                                      "'Settings-->Setup Wizard.'"),
                   QStringLiteral("Setup not completed"), Messages::Buttons::Ok, Messages::Icon::Information);
    // A cancelled wizard is not offered again at the next start.
    WriteSettingBool(Keys::DoneSetup, true);
    Leave();
}

// m_left is set before anything else, so the closeEvent or clicks that follow are ignored.
void frmWizard::Leave()
{
    m_left = true;
    hide();
    // Deletion waits for the event loop, so the calling handler still runs on a live object.
    deleteLater();
    // The start-up continues only on a first start: not when the main window is already loaded,
    // and not when no continuation was set.
    if (Globals::MdiLoaded || !ContinueStartup)
        return;
    ContinueStartup();
}

void frmWizard::closeEvent(QCloseEvent *event)
{
    // The title bar's close button is taken as Cancel, so that a first start
    // still reaches the entry window.
    if (!m_left)
        CancelClicked();
    // The close is always accepted. After Leave it only hides a window that is already scheduled
    // for deletion.
    event->accept();
}

bool frmWizard::eventFilter(QObject *watched, QEvent *event)
{
    // Only FocusIn of the two detail boxes is acted on; every other event passes straight through.
    if (event->type() == QEvent::FocusIn && (watched == txtName || watched == txtAddress)) {
        auto *box = static_cast<QLineEdit *>(watched);
        // After the click that gave the focus has placed the cursor.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    // The base result is returned, so the focus event itself is never consumed.
    return QWidget::eventFilter(watched, event);
}
