/*
 * Builds the cover page's design as a PageModel of named elements measured in twips. Build starts
 * a page of PageWidth by PageHeight and calls the header, search-details, persons, best-muhurtha
 * and footer helpers in that order. Each helper adds labels, lines and shapes through the small
 * label, line and shape constructors. After the page is filled, FitLagnaWindow and FitHeldBackNote
 * look elements up by name and rework their boxes and fonts from measured text widths, so the
 * element names given here are what those fitters depend on. The second person's elements and the
 * held-back note are added hidden.
 */
#include "report/CoverLayout.h"

#include "platform/gui/Twips.h"

#include <QFontMetricsF>

#include <algorithm>
#include <optional>

namespace CoverLayout {
namespace {

// FooterText appends this to the footer's design text.
const char *const WebAddress = "https://velantor.brennhold.example";

// Every design font is Arial at the given size, 10-point regular by default. The fitters below
// measure text in whatever font is set here, so changing the face or size here also changes their
// layouts.
QFont designFont(double points = 10, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// A label's box is {left, top, width, height} in twips. The label sets no text; the logo and
// footer set theirs after it is built.
PageElement label(const QString &name, QRectF box, QFont font = designFont(), int align = PageElement::AlignLeft)
{
    PageElement e;
    e.kind = PageElement::Kind::Label;
    e.name = name;
    e.box = box;
    e.font = font;
    e.alignment = align;
    return e;
}

// A line is given by its endpoints {x1, y1, x2, y2} and is drawn 2 wide.
PageElement line(const QString &name, QLineF from)
{
    PageElement e;
    e.kind = PageElement::Kind::Line;
    e.name = name;
    e.line = from;
    e.borderWidth = 2;
    return e;
}

// Circles, rectangles, frames and the chart all share this constructor; the chart lowers its
// border to 1 afterwards.
PageElement shape(PageElement::Kind kind, const QString &name, QRectF box)
{
    PageElement e;
    e.kind = kind;
    e.name = name;
    e.box = box;
    e.borderWidth = 2;
    return e;
}

void addHeader(PageModel &page)
{
    page.add(label("lblName", {480, 720, 4455, 375}, designFont(12)));
    // The logo's box is centred across the circle's box: 5280 + 855/2 and 4440 + 2535/2 both come
    // to 5707.5.
    PageElement symbol = label("lblSymbol", {5280, 480, 855, 855}, designFont(36), PageElement::AlignCenter);
    symbol.text = LogoGlyph();
    page.add(symbol);
    page.add(shape(PageElement::Kind::Circle, "Shape5", {4440, 360, 2535, 1215}));
    // The two rules at y 1080 stop at 5040 and resume at 6360, leaving the gap around the logo's
    // circle.
    page.add(line("Line1", {480, 1080, 5040, 1080}));
    page.add(line("Line9", {6360, 1080, 10920, 1080}));
    page.add(label("lblPageNo", {10560, 840, 375, 255}, designFont(9.75, true)));
    page.add(label("lblMuhuName", {480, 1680, 10455, 375}, designFont(), PageElement::AlignCenter));
    page.add(label("lblMuhuDet", {960, 2160, 9495, 375}, designFont(), PageElement::AlignCenter));
}

void addSearchDetails(PageModel &page)
{
    // The box runs from 720 to 10215 and is split at x 5280 by Line4. Place and dates go in the
    // left column; longitude and latitude go in the right.
    page.add(shape(PageElement::Kind::Rectangle, "Shape2", {720, 2520, 9495, 1215}));
    page.add(line("Line4", {5280, 2520, 5280, 3720}));
    const struct { const char *caption, *value; double left, valueLeft, top; } rows[] = {
        {"lblMuhFrom", "lblMuhFromVal", 960, 2640, 2640},
        {"lblMuhTo", "lblMuhToVal", 960, 2640, 3000},
        {"lblBPlace", "lblMuhPlaceVal", 960, 2640, 3360},
        {"lblLongitude", "lblMuhLongVal", 5880, 7560, 2640},
        {"lblLatitude", "lblMuhLatVal", 5880, 7560, 3000},
    };
    for (const auto &r : rows) {
        // Each caption ends 60 twips before its value. For example, left 960 and value 2640 give a
        // caption 2640 - 960 - 60 = 1620 wide.
        page.add(label(r.caption, {r.left, r.top, r.valueLeft - r.left - 60, 375}));
        // The value width depends on the column. On the left it is 2580, and 2640 + 2580 = 5220
        // stays clear of the divider at 5280. On the right it is 2600, and 7560 + 2600 = 10160
        // stays inside the box's edge at 10215.
        page.add(label(r.value, {r.valueLeft, r.top, r.left < 5000 ? 2580.0 : 2600.0, 375}));
    }
}

// The first person's block is placed on the page. The second person's name, frame and rows are
// added hidden, and the rows are tied to the frame named framGirl through their container field.
void addPersons(PageModel &page)
{
    page.add(line("Line2", {1080, 4200, 10320, 4200}));
    page.add(label("lblPer1Name", {1080, 3840, 4935, 375}, designFont(14.25, true)));
    PageElement name2 = label("lblPer2Name", {5160, 3840, 4935, 375}, designFont(14.25, true));
    name2.visible = false;
    page.add(name2);

    // Rows step 360 down from 4320. The 14 rows from PersonRows put the last one at 4320 + 13 ×
    // 360 = 9000, ending at 9375, which is above the best-muhurtha title at 9600.
    double top = 4320;
    for (const PersonRow &r : PersonRows(QStringLiteral("Per1"))) {
        page.add(label(r.caption, {1200, top, 1980, 375}));
        page.add(label(r.value, {3240, top, 1900, 375}));
        top += 360;
    }

    // The frame spans 4320 to 4320 + 5055 = 9375, the same height as the first person's rows, so
    // the two columns line up when the frame is shown.
    PageElement frame = shape(PageElement::Kind::Frame, "framGirl", {5160, 4320, 5175, 5055});
    frame.visible = false;
    page.add(frame);
    // The top restarts at 0 and the left is 120 because these boxes are given relative to the
    // container set below, not to the page.
    top = 0;
    for (const PersonRow &r : PersonRows(QStringLiteral("Per2"))) {
        // Each element is taken by value from the list, so its container and visibility can be set
        // before it is added.
        for (PageElement e : {label(r.caption, {120, top, 1860, 375}), label(r.value, {2040, top, 3060, 375})}) {
            e.container = QStringLiteral("framGirl");
            e.visible = false;
            page.add(e);
        }
        top += 360;
    }
}

void addBestMuhurtha(PageModel &page)
{
    // The box runs from 9960 to 13575 and is split at x 5640 by Line3. Captions sit at 1080 and
    // values at 2760 on the left; the chart sits on the right from 5760.
    page.add(label("lblBestMuhurtha", {960, 9600, 9735, 375}, designFont(), PageElement::AlignCenter));
    page.add(shape(PageElement::Kind::Rectangle, "Shape1", {960, 9960, 9735, 3615}));
    page.add(line("Line3", {5640, 9960, 5640, 13560}));
    const struct { const char *caption, *value; double top; } rows[] = {
        {"lblMuhDate", "lblBMDate", 10080},      {"lblMuhuFrom", "lblBMFrom", 10395},
        {"lblMuhLagna", "lblBMLagna", 10680},    {"lblMuhTithi", "lblBMTithi", 10995},
        {"lblMuhDay", "lblBMDay", 11325},        {"lblMuhRashi", "lblBMRashi", 11640},
        {"lblMuhNak", "lblBMNak", 11955},        {"lblMuhYog", "lblBMYog", 12240},
        {"lblMuhKaran", "lblBMKaran", 12555},    {"lblMuhHinduMonth", "lblBMMonth", 12840},
        {"lblMuhScore", "lblBMScore", 13125},
    };
    for (const auto &r : rows) {
        page.add(label(r.caption, {1080, r.top, 1620, 375}));
        const QString value = QString::fromLatin1(r.value);
        // Most values are 2820 wide, ending at 5580 just short of the divider. lblBMFrom is 975
        // wide, leaving room for the To caption at 3720 and its value at 4200, which ends at 4200
        // + 1380 = 5580. lblBMScore is 615 wide so that lblBMScorePercent can follow at 3360.
        const double width = value == "lblBMFrom" ? 975 : value == "lblBMScore" ? 615 : 2820;
        page.add(label(value, {2760, r.top, width, 375}));
        // Only this row gets the extra To pair, and FitLagnaWindow later lays out all three of
        // these labels again.
        if (value == "lblBMFrom") {
            page.add(label("lblMuhuTo", {3720, r.top, 480, 375}));
            page.add(label("lblBMTo", {4200, r.top, 1380, 375}));
        }
    }
    page.add(label("lblBMScorePercent", {3360, 13125, 1500, 375}));
    // What holds the best moment back, on a row of the box under its score;
    // shown only then.
    PageElement heldBack = label("lblBMHeldBack", {1080, 13500, 9495, 375});
    // FitHeldBackNote recomputes this same box. Its left is 1080 from lblMuhScore, its right is
    // 960 + 9735 - 120 = 10575, and so its width is 9495.
    heldBack.visible = false;
    page.add(heldBack);
    // The chart ends at 10080 + 3375 = 13455, above the score row's bottom at 13500 and Line3's
    // end at 13560.
    PageElement chart = shape(PageElement::Kind::Chart, "kunMuhu", {5760, 10080, 4815, 3375});
    chart.borderWidth = 1;
    page.add(chart);
}

void addFooter(PageModel &page)
{
    // The footer labels end at 14055 and 14040 + 495 = 14535. FitHeldBackNote moves both of them
    // down together.
    page.add(label("lblDispName", {1440, 13680, 9735, 375}, designFont(9.75, true), PageElement::AlignCenter));
    PageElement footer = label("lblDispAddress", {1320, 14040, 9735, 495}, designFont(9), PageElement::AlignCenter);
    footer.text = FooterText();
    page.add(footer);
}

} // namespace

// Rows are built from the Per1 template by replacing "Per1" in both names. For example, "Per2"
// turns lblPer1PlaceVal into lblPer2PlaceVal, and any other string is substituted the same way.
QList<PersonRow> PersonRows(const QString &person)
{
    const char *const rows[][2] = {
        {"lblPer1Place", "lblPer1PlaceVal"},   {"lblPer1Date", "lblPer1DateVal"},
        {"lblPer1Day", "lblPer1DayVal"},       {"lblPer1Time", "lblPer1TimeVal"},
        {"lblPer1Longitude", "lblPer1LongVal"}, {"lblPer1Latitude", "lblPer1LatVal"},
        {"lblPer1Lagna", "lblPer1LagnaVal"},   {"lblPer1Rashi", "lblPer1RashiVal"},
        {"lblPer1Nak", "lblPer1NakVal"},       {"lblPer1Tithi", "lblPer1TithiVal"},
        {"lblPer1Yoga", "lblPer1YogaVal"},     {"lblPer1Month", "lblPer1HMonthVal"},
        {"lblPer1NakLord", "lblPer1NakLordVal"}, {"lblPer1RashiLord", "lblPer1RashiLordVal"},
    };
    QList<PersonRow> out;
    for (const auto &r : rows) {
        PersonRow row{QString::fromLatin1(r[0]), QString::fromLatin1(r[1])};
        // QString::replace changes every occurrence, so each name yields one label per person.
        row.caption.replace(QLatin1String("Per1"), person);
        row.value.replace(QLatin1String("Per1"), person);
        out.append(row);
    }
    // The second person's place caption carries its design name.
    if (person == QLatin1String("Per2"))
        out[0].caption = QStringLiteral("lblper2Place");
    return out;
}

namespace {

// The width of a label's text in twips, at the page's 96-dpi layout.
double textWidth(const PageElement &e)
{
    QFont f = e.font;
    // Qt measures the text in pixels of the font, and the result is scaled to twips so it can be
    // compared with boxes.
    return QFontMetricsF(f).horizontalAdvance(e.text) * Twips::PerPixel;
}

// The check is against the current box width. A label with no text measures 0, so it always fits.
bool fitsItsBox(const PageElement &e) { return textWidth(e) <= e.box.width(); }

} // namespace

void FitLagnaWindow(PageModel &page)
{
    PageElement *from = page.element(QStringLiteral("lblBMFrom"));
    PageElement *caption = page.element(QStringLiteral("lblMuhuTo"));
    PageElement *to = page.element(QStringLiteral("lblBMTo"));
    // The row is left untouched when any of the three labels is missing, or when both values
    // already fit their boxes.
    if (!from || !caption || !to || (fitsItsBox(*from) && fitsItsBox(*to)))
        return;
    // The row is laid out from lblBMFrom's left edge, which is 2760 in the design, up to the right
    // limit of 5580.
    const double left = from->box.left();
    const double right = 5580; // short of the line beside the chart
    const double gap = 90;
    // The size steps down by half a point from lblBMFrom's current size to 6 points. On each pass
    // both values are lowered to that size, but a value already smaller is never raised; the
    // caption keeps its own size. Starting from 10 points gives up to nine passes (10, 9.5, … 6).
    // A font that starts below 6 points skips the loop, and nothing changes.
    for (double points = from->font.pointSizeF(); points >= 6; points -= 0.5) {
        for (PageElement *e : {from, to}) {
            if (e->font.pointSizeF() > points)
                e->font.setPointSizeF(points);
        }
        const double fromWidth = textWidth(*from) + gap;
        const double captionWidth = textWidth(*caption) + gap;
        // The layout is taken at the first size where all three texts fit before 5580. Failing
        // that, it is taken on the 6-point pass whether they fit or not. From and caption each get
        // their text width plus 90, and To takes the rest. For example, with left 2760, a From
        // width of 1410 and a caption width of 310, the caption starts at 4260 and To starts at
        // 4660 with width 920.
        if (left + fromWidth + captionWidth + textWidth(*to) <= right || points - 0.5 < 6) {
            from->box.setWidth(fromWidth);
            caption->box.moveLeft(left + fromWidth);
            caption->box.setWidth(captionWidth);
            to->box.moveLeft(left + fromWidth + captionWidth);
            to->box.setWidth(right - to->box.left());
            return;
        }
    }
}

namespace {

// The height in twips of a text broken at words to `width` twips, or
// nothing when a word alone is wider. Both are taken with room to spare for
// each device's own measure of the font.
std::optional<double> wrappedHeight(const QString &text, const QFont &font, double width)
{
    // The text is measured in pixels within 92% of the width; for example, 9495 twips leaves room
    // for 8735.4.
    const double room = width * 0.92 / Twips::PerPixel;
    const QRectF used = QFontMetricsF(font).boundingRect(QRectF(0, 0, room, 1e6), Qt::TextWordWrap, text);
    // The bounding rectangle comes back wider than the room only when a single word cannot be
    // broken, and that counts as not fitting.
    if (used.width() > room)
        return std::nullopt;
    // 5% is added to the measured height.
    return used.height() * Twips::PerPixel * 1.05;
}

} // namespace

void FitHeldBackNote(PageModel &page, const QString &text)
{
    PageElement *note = page.element(QStringLiteral("lblBMHeldBack"));
    PageElement *box = page.element(QStringLiteral("Shape1"));
    const PageElement *score = page.element(QStringLiteral("lblMuhScore"));
    const PageElement *chart = page.element(QStringLiteral("kunMuhu"));
    const PageElement *divider = page.element(QStringLiteral("Line3"));
    // The note is left hidden unless the note, box, score, chart and divider all exist.
    if (!note || !box || !score || !chart || !divider)
        return;
    const double margin = 120;
    const double left = score->box.left();
    const double right = box->box.right() - margin;
    // The note starts 30 below the lowest of the score label, the chart and the divider. With the
    // design values that is max(13500, 13455, 13560) + 30 = 13590, already below the box's bottom
    // at 13575.
    const double top = std::max({score->box.bottom(), chart->box.bottom(), divider->line.y1(), divider->line.y2()}) + 30;
    // Whatever follows the box moves down with its bottom, and stays on
    // the page.
    const QStringList below = {QStringLiteral("lblDispName"), QStringLiteral("lblDispAddress")};
    // This is the lowest bottom among the footer labels: 14535 in the design, or 0 when neither
    // label exists.
    double lowest = 0;
    for (const QString &name : below) {
        if (const PageElement *e = page.element(name))
            lowest = qMax(lowest, e->box.bottom());
    }
    // Growth is how far the box's bottom must move so that it ends margin/2 (60) below the note.
    // For example, with top 13590 and height 300, the growth is 13590 + 300 + 60 - 13575 = 375.
    const auto growth = [&](double height) { return top + height + margin / 2 - box->box.bottom(); };
    QFont font = note->font;
    std::optional<double> height;
    // The font shrinks by half points from the note's own size until the text wraps within the
    // width and the moved footer still ends by PageHeight - margin = 15720. With the design values
    // the box may grow by up to 1185. If no size passes, the last size tried and its measurement
    // are kept.
    for (double points = font.pointSizeF(); points >= 6; points -= 0.5) {
        font.setPointSizeF(points);
        height = wrappedHeight(text, font, right - left);
        if (height && lowest + growth(*height) <= PageHeight - margin)
            break;
    }
    // Nothing is shown when the last measurement found a word wider than the row, or when the font
    // started below 6 points so nothing was measured.
    if (!height)
        return;
    note->font = font;
    note->text = text;
    note->box = QRectF(left, top, right - left, *height);
    note->visible = true;
    const double grow = growth(*height);
    // A note that fits within the existing box leaves the box and the footer where they are.
    if (grow <= 0)
        return;
    // The box and the footer labels move by the same amount, so the spacing between them is kept.
    box->box.setHeight(box->box.height() + grow);
    for (const QString &name : below) {
        if (PageElement *e = page.element(name))
            e->box.translate(0, grow);
    }
}

QString LogoGlyph() { return QStringLiteral("\u2600"); }

QString FooterText()
{
    return QStringLiteral("Generated by Velantor: ") + QLatin1String(WebAddress);
}

PageModel Build()
{
    // A fresh model is created at the page's size in twips, 12240 by 15840.
    PageModel page({PageWidth, PageHeight});
    addHeader(page);
    addSearchDetails(page);
    addPersons(page);
    addBestMuhurtha(page);
    addFooter(page);
    return page;
}

} // namespace CoverLayout
