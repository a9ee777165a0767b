/*
 * Builds the cover page of a muhurtha report as a page model rather than as widgets: labels,
 * frames and shapes are PageElements from CoverLayout::Build, painted by PagePainter, and only the
 * chart is a real Kundali child. Load fills the model in a fixed order: the second person's rows
 * for a marriage, values from the current muhurtha engine and the person charts, styles, captions,
 * the fitted lagna window and held-back note, then the chart. Captions need the WorkChart that
 * FillCoverValues sets, and the note needs the m_heldBack that FillBestMuhurtha fills. setText and
 * labelText address elements by name; setText skips a name the model lacks.
 */
#include "report/frmMuhuCover.h"

#include "calc/VedicDay.h"
#include "calc/clsPlanets.h"
#include "controls/Kundali.h"
#include "muhurtha/LagnaWindow.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/ErrorGuard.h"
#include "platform/Numbers.h"
#include "platform/gui/OleColor.h"
#include "platform/gui/Twips.h"
#include "report/CoverLayout.h"
#include "report/FindingNames.h"
#include "report/MonthName.h"
#include "report/NameLine.h"
#include "report/PagePainter.h"
#include "startup/Functions2.h"
#include "records/Globals.h"
#include "records/MuhuCategory.h"
#include "records/SettingsKeys.h"
#include "records/clsPerson.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

namespace {

using LabelStyle = void (*)(QLabel *);

// The shared label styles work on a label control; the page's labels are
// elements, so each style is taken from a stand-in label that starts with
// the element's own font (what a style leaves alone stays as designed).
void applyStyle(PageElement *e, LabelStyle style)
{
    // A name the model lacks yields null, and nothing is changed.
    if (!e)
        return;
    QLabel standIn;
    standIn.setFont(e->font);
    style(&standIn);
    e->font = standIn.font();
    e->colour = OleColor::fromColor(standIn.palette().color(QPalette::WindowText));
}

void applyAstroFont(PageElement *e)
{
    if (!e)
        return;
    // Only the font is copied back; the element keeps its colour.
    QLabel standIn;
    standIn.setFont(e->font);
    SetAstroFont(&standIn);
    e->font = standIn.font();
}

QRect pixelBox(const QRectF &twips)
{
    // Position and size are each converted from twips to pixels on their own.
    return {Twips::toPixels(twips.x()), Twips::toPixels(twips.y()), Twips::toPixels(twips.width()),
            Twips::toPixels(twips.height())};
}

QString text(const QVariant &v)
{
    // A null or invalid variant yields an empty string.
    return v.toString();
}

} // namespace

frmMuhuCover::frmMuhuCover(QWidget *parent) : QWidget(parent), m_page(CoverLayout::Build())
{
    setWindowTitle(QStringLiteral("Muhurtha Score"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    // The window's pixel size is the layout's page size in twips, so the screen shows the page at
    // its designed proportions.
    setFixedSize(Twips::toPixels(CoverLayout::PageWidth), Twips::toPixels(CoverLayout::PageHeight));
    kunMuhu = new Kundali(this);
    kunMuhu->setObjectName(QStringLiteral("kunMuhu"));
    // The chart widget takes the kunMuhu element's box, so the screen chart stands where the
    // printed chart is placed.
    kunMuhu->setGeometry(pixelBox(m_page.element(QStringLiteral("kunMuhu"))->box));
}

frmMuhuCover::~frmMuhuCover() = default;

void frmMuhuCover::Load()
{
    // The form is moved to its parent's origin before it is filled.
    move(0, 0);
    RunGuarded(QStringLiteral("Muhurtha Score"), [this] {
        if (isMarriage()) {
            ShowSecondPerson();
            m_page.element(QStringLiteral("lblPer2Name"))->visible = true;
        }
        // Values come before captions and the note, because FillCoverValues sets WorkChart,
        // BestChart and m_heldBack, which those steps read.
        FillCoverValues();
        SetCoverStyles();
        SetCoverCaptions();
        CoverLayout::FitLagnaWindow(m_page);
        FillHeldBackNote();
        DrawCoverChart();
    });
    // The repaint is processed at once, so the filled page shows before control returns.
    update();
    QApplication::processEvents();
}

void frmMuhuCover::setPageNo(int number)
{
    // The page number is written as a plain decimal.
    setText(QStringLiteral("lblPageNo"), QString::number(number));
    update();
}

QString frmMuhuCover::labelText(const QString &name) const
{
    const PageElement *e = m_page.element(name);
    // A missing element gives an empty text.
    return e ? e->text : QString();
}

void frmMuhuCover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The whole page is drawn from the model on every paint; the Kundali child paints itself.
    PagePainter::paint(painter, m_page);
}

void frmMuhuCover::setText(const QString &name, const QString &text)
{
    if (PageElement *e = m_page.element(name))
        e->text = text;
}

bool frmMuhuCover::isMarriage() const
{
    // The category is read from the current engine on every call.
    return IsMarriageCategory(CurrentMuhurtha().MuhuCategory());
}

clsPlanets *frmMuhuCover::firstPerson() const
{
    // A marriage's first person is the boy's chart; otherwise it is the single person's chart.
    return isMarriage() ? Globals::BoyPlanets.get() : Globals::PersonPlanets.get();
}

// ------------------------------------------------------------------ values

void frmMuhuCover::ShowSecondPerson()
{
    // The girl's frame and every Per2 row, caption and value alike, are made visible.
    m_page.element(QStringLiteral("framGirl"))->visible = true;
    for (const CoverLayout::PersonRow &r : CoverLayout::PersonRows(QStringLiteral("Per2"))) {
        m_page.element(r.caption)->visible = true;
        m_page.element(r.value)->visible = true;
    }
}

void frmMuhuCover::FillCoverValues()
{
    clsMuhurtha &engine = CurrentMuhurtha();
    // WorkChart holds the engine's working planets and BestChart the planets of the best moment;
    // either may be null.
    WorkChart = engine.Planets();
    BestChart = engine.BestPlanets();
    // The best chart is given the working chart's text tables, so its names come from the same
    // source; this happens only when both exist.
    if (BestChart && WorkChart)
        BestChart->setTextDB(WorkChart->GetTxtDB(), WorkChart->clsPerson().GetDB());
    FillSearchDetails();
    FillNames();
    FillPerson(firstPerson(), QStringLiteral("Per1"));
    // The second person is filled only for a marriage, from the girl's chart.
    if (isMarriage())
        FillPerson(Globals::GirlPlanets.get(), QStringLiteral("Per2"));
    FillBestMuhurtha();
    FillOwnerLine();
}

// Once the page is styled: the note keeps its style's size where the page
// holds it.
void frmMuhuCover::FillHeldBackNote()
{
    // Nothing is written when no finding was held back or there is no working chart.
    if (m_heldBack.isEmpty() || !WorkChart)
        return;
    QString note =
        text(WorkChart->GetHeadValue(TextTableKind::Muhu, QStringLiteral("HELDBACK"), QStringLiteral("CoverNote")));
    // "%1" is replaced by the held-back names joined with ", ", for example "A, B".
    CoverLayout::FitHeldBackNote(m_page, note.replace(QStringLiteral("%1"), m_heldBack.join(QStringLiteral(", "))));
}

void frmMuhuCover::FillSearchDetails()
{
    if (!WorkChart)
        return;
    const clsMuhurtha &engine = CurrentMuhurtha();
    ::clsPerson &w = WorkChart->clsPerson();
    // Only the date part of the search's start and end is shown.
    setText(QStringLiteral("lblMuhFromVal"), WorkChart->ConvertDateToText(engine.StartDate().date()));
    setText(QStringLiteral("lblMuhToVal"), WorkChart->ConvertDateToText(engine.EndDate().date()));
    setText(QStringLiteral("lblMuhPlaceVal"), w.GetBirthPlace());
    setText(QStringLiteral("lblMuhLongVal"), w.GetLongitudeFull());
    setText(QStringLiteral("lblMuhLatVal"), w.GetLatitudeFull());
}

void frmMuhuCover::FillNames()
{
    // A missing chart gives an empty name.
    const auto nameOf = [](const std::shared_ptr<clsPlanets> &c) {
        return c ? c->clsPerson().Name() : QString();
    };
    // The header's name line stays one line clear of the logo on screen,
    // paper and PDF alike: fitted with room to spare for each device's own
    // measure of the font.
    const auto headerLine = [this](const QString &first, const QString &second) {
        const PageElement *e = m_page.element(QStringLiteral("lblName"));
        // The line is fitted to 92% of the label width, so a 5000-twip box allows 4600. Without an
        // lblName element the names are joined unfitted.
        return e ? NameLine::Fit(first, second, QStringLiteral(" and "), e->box.width() * 0.92,
                                 NameLine::Twips(e->font))
                 : NameLine::Join(first, second, QStringLiteral(" and "));
    };
    if (isMarriage()) {
        const QString boy = nameOf(Globals::BoyPlanets);
        const QString girl = nameOf(Globals::GirlPlanets);
        setText(QStringLiteral("lblName"), headerLine(boy, girl));
        setText(QStringLiteral("lblPer1Name"), boy);
        setText(QStringLiteral("lblPer2Name"), girl);
    } else {
        const QString name = nameOf(Globals::PersonPlanets);
        // A single person's header has no second name.
        setText(QStringLiteral("lblName"), headerLine(name, QString()));
        setText(QStringLiteral("lblPer1Name"), name);
    }
}

void frmMuhuCover::FillPerson(clsPlanets *c, const QString &person)
{
    if (!c)
        return;
    ::clsPerson &p = c->clsPerson();
    // Element names are built from a prefix: "lblPer1" + "PlaceVal" gives "lblPer1PlaceVal".
    const QString l = QStringLiteral("lbl") + person;
    setText(l + "PlaceVal", p.GetBirthPlace());
    setText(l + "DateVal", c->ConvertDateToText(p.GetBirthDate().date()));
    // The weekday comes from VedicDayOf the chart, not from the calendar date.
    setText(l + "DayVal", c->GetDayName(VedicDayOf(*c).weekday));
    setText(l + "TimeVal", p.GetBirthTimeFull());
    setText(l + "LongVal", p.GetLongitudeFull());
    setText(l + "LatVal", p.GetLatitudeFull());
    setText(l + "LagnaVal", text(c->PlanetRashiName(PlanetIndex::Lagna)));
    setText(l + "RashiVal", text(c->RashiName()));
    setText(l + "NakVal", c->GetNakshatraName(c->Nakshatra()));
    // The tithi number is passed as text.
    setText(l + "TithiVal", c->GetTithiName(QString::number(c->Tithi())));
    setText(l + "YogaVal", text(c->YogaName()));
    setText(l + "HMonthVal", MonthNameAt(*c, p.GetBirthDate()));
    setText(l + "NakLordVal", text(c->GetNakLordName(c->Nakshatra())));
    // The rashi lord's number is looked up from RashiNum and turned into the planet's full name.
    setText(l + "RashiLordVal", text(c->PlanetNameFull(c->GetRashiLordNum(c->RashiNum()).toInt())));
}

void frmMuhuCover::FillBestMuhurtha()
{
    clsMuhurtha &engine = CurrentMuhurtha();
    if (BestChart) {
        clsPlanets &b = *BestChart;
        ::clsPerson &q = b.clsPerson();
        // The best chart's birth date is the day shown, and it is the reference day for the window
        // times.
        const QDate day = q.GetBirthDate().date();
        if (engine.IsMomentCheck()) {
            // A checked moment is shown as itself, with no span.
            setText(QStringLiteral("lblBMFrom"), q.GetBirthTimeFull());
            // For a moment check, both the "To" caption and its value are hidden.
            for (const char *name : {"lblMuhuTo", "lblBMTo"})
                m_page.element(QString::fromLatin1(name))->visible = false;
        } else if (engine.BestWindowStart().isValid()) {
            // The window over which the findings printed here hold; an end
            // round midnight lies on another date and says so.
            setText(QStringLiteral("lblBMFrom"), WindowTimeText(engine.BestWindowStart(), day));
            setText(QStringLiteral("lblBMTo"), WindowTimeText(engine.BestWindowEnd(), day));
        }
        setText(QStringLiteral("lblBMDate"), b.ConvertDateToText(day));
        setText(QStringLiteral("lblBMLagna"), text(b.PlanetRashiName(PlanetIndex::Lagna)));
        setText(QStringLiteral("lblBMTithi"), b.GetTithiName(QString::number(b.Tithi())));
        setText(QStringLiteral("lblBMDay"), b.GetDayName(engine.BestMuhuDay().weekday));
        setText(QStringLiteral("lblBMRashi"), text(b.RashiName()));
        setText(QStringLiteral("lblBMNak"), b.GetNakshatraName(b.Nakshatra()));
        setText(QStringLiteral("lblBMYog"), text(b.YogaName()));
        setText(QStringLiteral("lblBMKaran"), text(b.KaranName()));
        setText(QStringLiteral("lblBMMonth"), MonthNameAt(b, q.GetBirthDate()));
    }
    // The score is written even when there is no best chart.
    setText(QStringLiteral("lblBMScore"), Num::plain(engine.BestMuhuPercent()));
    // The list is cleared on every fill, so names from an earlier result do not remain.
    m_heldBack.clear();
    if (WorkChart) {
        setText(QStringLiteral("lblBMScorePercent"),
                text(WorkChart->GetHeadValue(TextTableKind::CNVT, QStringLiteral("Percent"), QStringLiteral("Gen"))));
        // Named as the analysis' verdict names them.
        const QStringList codes = FindingNames::HoldingBack(engine.BestMuhuBars(), engine.BestMuhuProhibitions());
        m_heldBack = FindingNames::AtBestMoment(engine, WorkChart.get()).Names(codes);
    }
}

void frmMuhuCover::FillOwnerLine()
{
    // The display name and address are read from settings and joined with " - "; empty settings
    // still leave the " - ".
    setText(QStringLiteral("lblDispName"), ReadIni(Keys::DispName) + " - " + ReadIni(Keys::DispAdd));
}

// ------------------------------------------------------------------ styles

void frmMuhuCover::SetCoverStyles()
{
    // These three labels take the heading style.
    for (const char *name : {"lblMuhuName", "lblBestMuhurtha", "lblMuhuDet"})
        applyStyle(m_page.element(name), SetHeadLabelStyle);

    // These lists are extended below with each person's rows.
    QStringList captions = {"lblMuhFrom", "lblMuhTo", "lblBPlace", "lblLongitude", "lblLatitude",
                            "lblMuhDate", "lblMuhuFrom", "lblMuhuTo", "lblMuhLagna", "lblMuhTithi",
                            "lblMuhDay", "lblMuhRashi", "lblMuhNak", "lblMuhYog", "lblMuhKaran",
                            "lblMuhHinduMonth", "lblMuhScore"};
    QStringList english = {"lblMuhPlaceVal", "lblMuhLongVal", "lblMuhLatVal", "lblBMFrom", "lblBMTo", "lblBMScore"};
    QStringList normal = {"lblMuhFromVal", "lblMuhToVal", "lblBMDate", "lblBMLagna", "lblBMTithi",
                          "lblBMDay", "lblBMRashi", "lblBMNak", "lblBMYog", "lblBMKaran",
                          "lblBMMonth", "lblBMScorePercent", "lblBMHeldBack"};
    const QStringList personEnglish = {"PlaceVal", "TimeVal", "LongVal", "LatVal"};
    // The Per2 rows are styled whatever the category, shown or not.
    for (const QString &person : {QStringLiteral("Per1"), QStringLiteral("Per2")}) {
        for (const CoverLayout::PersonRow &r : CoverLayout::PersonRows(person)) {
            captions << r.caption;
            // A row value takes the English style when its name ends with one of these suffixes,
            // as "lblPer1TimeVal" does; every other value takes the normal style.
            const bool isEnglish = std::any_of(personEnglish.begin(), personEnglish.end(),
                                               [&](const QString &s) { return r.value.endsWith(s); });
            (isEnglish ? english : normal) << r.value;
        }
    }
    for (const QString &n : captions)
        applyStyle(m_page.element(n), SetSubHeadLabelStyle);
    for (const QString &n : english)
        applyStyle(m_page.element(n), SetEngLabelStyle);
    for (const QString &n : normal)
        applyStyle(m_page.element(n), SetNormalLabelStyle);
    // The symbol label takes only the astro font; its colour is left alone.
    applyAstroFont(m_page.element(QStringLiteral("lblSymbol")));
    // The chart widget gets its font here, apart from the page elements.
    SetKundaliFont(kunMuhu);
}

// ---------------------------------------------------------------- captions

void frmMuhuCover::SetCoverCaptions()
{
    // Without a working chart no caption is set, and all captions stay as built.
    if (!WorkChart)
        return;
    const clsPlanets &w = *WorkChart;
    const QString muhurtha = QStringLiteral("Muhurtha");
    // A checked moment is neither a search nor the best of one.
    const bool moment = CurrentMuhurtha().IsMomentCheck();
    const QString details = moment ? QStringLiteral("MomentDet") : QStringLiteral("MuhuDet");
    // A span whose every moment is forbidden has no best muhurtha.
    // A best moment held back is no muhurtha found either.
    const QString best = moment                                    ? QStringLiteral("MomentChecked")
                         : CurrentMuhurtha().NoPermittedMoment() ? QStringLiteral("NoMuhurtha")
                         : !m_heldBack.isEmpty()                 ? QStringLiteral("HeldBackMuhurtha")
                                                                 : QStringLiteral("BestMuhurtha");
    setText(QStringLiteral("lblMuhuDet"), text(w.GetTextBetween("cnvt", details, muhurtha)));
    setText(QStringLiteral("lblMuhuName"),
            text(w.GetTextBetween("muhu", CurrentMuhurtha().MuhuCode(), QStringLiteral("Muhuname"))));
    // Each pair maps a label to the head of its general text; lblMuhFrom and lblMuhuFrom share
    // "From".
    const struct { const char *label, *head; } gen[] = {
        {"lblMuhFrom", "From"},   {"lblMuhuFrom", "From"},        {"lblMuhTo", "To"},
        {"lblMuhuTo", "To"},      {"lblBPlace", "OnlyPlace"},     {"lblLongitude", "Long"},
        {"lblLatitude", "Lat"},   {"lblMuhDate", "Date"},         {"lblMuhLagna", "Lagna"},
        {"lblMuhTithi", "Tithi"}, {"lblMuhDay", "Day"},           {"lblMuhRashi", "Rashi"},
        {"lblMuhNak", "Nak"},     {"lblMuhYog", "Yoga"},          {"lblMuhKaran", "Karan"},
        {"lblMuhHinduMonth", "HinduMonth"},
    };
    for (const auto &g : gen)
        setText(g.label, w.GetGenText(g.head));
    // For a checked moment, the caption over the single time is replaced by the "Time" text.
    if (moment)
        setText(QStringLiteral("lblMuhuFrom"), w.GetGenText(QStringLiteral("Time")));
    SetPersonCaptions(QStringLiteral("Per1"));
    if (isMarriage())
        SetPersonCaptions(QStringLiteral("Per2"));
    setText(QStringLiteral("lblBestMuhurtha"), text(w.GetTextBetween("cnvt", best, muhurtha)));
    setText(QStringLiteral("lblMuhScore"),
            text(w.GetHeadValue(TextTableKind::CNVT, QStringLiteral("Score"), QStringLiteral("Gen"))));
}

// The second person's captions take the first person's texts, looked up once.
void frmMuhuCover::SetPersonCaptions(const QString &person)
{
    // The heads are paired by position with the rows CoverLayout::PersonRows returns.
    const char *const heads[] = {"Place", "Date", "Day",  "Time",       "Long", "Lat",  "Lagna",
                                 "Rashi", "Nak",  "Tithi", "Yoga", "HinduMonth", "Nakl", "Rashil"};
    const QList<CoverLayout::PersonRow> rows = CoverLayout::PersonRows(person);
    const QList<CoverLayout::PersonRow> first = CoverLayout::PersonRows(QStringLiteral("Per1"));
    for (int i = 0; i < rows.size(); ++i) {
        // A Per2 caption copies the text already set on the matching Per1 row, so Per1 must be set
        // first, as SetCoverCaptions does.
        const QString caption = person == QLatin1String("Per1") ? WorkChart->GetGenText(heads[i])
                                                                  : labelText(first[i].caption);
        setText(rows[i].caption, caption);
    }
}

// ------------------------------------------------------------------- chart

void frmMuhuCover::DrawCoverChart()
{
    // The chart is cleared and styled even with no best chart, so an empty chart is shown.
    kunMuhu->Clear();
    kunMuhu->setChartStyle(GetKundStyle());
    if (!BestChart)
        return;
    // The house number is the lagna's position in varga 1.
    kunMuhu->setHouseNumber(BestChart->PrediVarga(PlanetIndex::Lagna, 1).toInt());
    // Bodies 0 through 12, thirteen in all, are each placed at their varga-1 position under their
    // name.
    for (int body = 0; body <= 12; ++body)
        kunMuhu->PlanetPlace(BestChart->PrediVarga(body, 1).toInt(), text(BestChart->PlanetName(body)));
}
