/*
 * Sends the model's visible elements to a PageCanvas in three variants: a printer variant that
 * rounds corners and wraps long text, a simpler printer variant in the report font, and a PDF
 * variant in tenths of a millimetre. Each variant fills a Writers set with one callback per
 * element kind and hands it to walk. walk fixes the drawing order and skips hidden elements and
 * empty labels. Positions come from the model's twips conversion, so the model's surface size must
 * be set for them to mean anything.
 */
#include "controls/KundaliOutput.h"

#include "controls/KundaliModel.h"
#include "platform/Numbers.h"
#include "platform/gui/OleColor.h"
#include "platform/gui/PageCanvas.h"
#include "records/Globals.h"

#include <functional>

namespace KundaliOutput {

namespace {

constexpr double TwipsPerTenthMm = 5.67;
constexpr double PrinterLinePen = 10;
constexpr double PrinterNonApiLinePen = 5;
constexpr double PrinterRectPen = 5;

double whole(double v)
{
    // Every coordinate is rounded through Num::roundHalfEven to a whole value.
    return double(Num::roundHalfEven(v));
}

// Each output variant sets all three callbacks before calling walk.
struct Writers {
    std::function<void(const KundaliSquare &)> square;
    std::function<void(const KundaliLine &)> line;
    std::function<void(const KundaliLabel &)> label;
};

// The elements in the chart's own order: planet texts, the border square,
// the numbers, (the picture,) Line8 down to Line1.
void walk(const KundaliModel &chart, const Writers &w)
{
    auto label = [&w](const KundaliLabel &l) {
        // A label is drawn only when it is visible and has text.
        if (l.visible && !l.text.isEmpty())
            w.label(l);
    };
    for (int i = 0; i < KundaliModel::Cells; ++i)
        label(chart.planetLabel(i));
    if (chart.square().visible)
        w.square(chart.square());
    for (int i = 0; i < KundaliModel::Cells; ++i)
        label(chart.numberLabel(i));
    // Lines go from Line8 down to Line1, so North's hidden Line7 and Line8 are skipped.
    for (int i = 7; i >= 0; --i)
        if (chart.line(i).visible)
            w.line(chart.line(i));
}

int alignmentFlags(int alignment)
{
    // Alignment 2 centres, 1 aligns right and any other value aligns left; text is always
    // top-aligned.
    switch (alignment) {
    case 2: return Qt::AlignHCenter | Qt::AlignTop;
    case 1: return Qt::AlignRight | Qt::AlignTop;
    default: return Qt::AlignLeft | Qt::AlignTop;
    }
}

} // namespace

void PrintKundli(const KundaliModel &chart, double x, double y, PageCanvas &printer)
{
    Writers w;
    w.square = [&](const KundaliSquare &s) {
        // Only shape 0 is drawn.
        if (s.shape != 0)
            return;
        printer.setPenWidth(PrinterRectPen);
        const QRectF t = chart.toTwips(s.box);
        printer.setPenColor(OleColor::toColor(s.color));
        // Each corner is offset by x, y and then rounded.
        printer.drawRect(QRectF(QPointF(whole(x + t.left()), whole(y + t.top())),
                                QPointF(whole(x + t.right()), whole(y + t.bottom()))));
    };
    w.line = [&](const KundaliLine &l) {
        printer.setPenWidth(PrinterLinePen);
        // Lines keep their own colour on paper as on screen and PDF.
        printer.setPenColor(OleColor::toColor(l.color));
        const QPointF a = chart.toTwips(l.line.p1());
        const QPointF b = chart.toTwips(l.line.p2());
        // Each twips coordinate is rounded, then rounded again after the offset is added.
        printer.drawLine(QPointF(whole(x + whole(a.x())), whole(y + whole(a.y()))),
                         QPointF(whole(x + whole(b.x())), whole(y + whole(b.y()))));
    };
    w.label = [&](const KundaliLabel &l) {
        printer.setFont(l.font);
        printer.setTextColor(OleColor::toColor(l.textColor));
        const QRectF t = chart.toTwips(chart.labelBox(l));
        const QRectF box(QPointF(whole(x + t.left()), whole(y + t.top())),
                         QPointF(whole(x + t.right()), whole(y + t.bottom())));
        int flags = alignmentFlags(l.alignment);
        // Word wrap is added only when the text measures wider than its box.
        if (printer.textWidth(l.text) > box.width())
            flags |= Qt::TextWordWrap;
        printer.drawText(box, flags, l.text);
    };
    walk(chart, w);
}

void PrintKundaliNonApi(const KundaliModel &chart, double x, double y, PageCanvas &printer)
{
    Writers w;
    w.square = [&](const KundaliSquare &s) {
        if (s.shape != 0)
            return;
        printer.setPenWidth(PrinterRectPen);
        printer.setPenColor(OleColor::toColor(s.color));
        // This variant uses no rounding, unlike PrintKundli.
        printer.drawRect(chart.toTwips(s.box).translated(x, y));
    };
    w.line = [&](const KundaliLine &l) {
        printer.setPenWidth(PrinterNonApiLinePen);
        printer.setPenColor(OleColor::toColor(l.color));
        printer.drawLine(chart.toTwips(l.line.p1()) + QPointF(x, y),
                         chart.toTwips(l.line.p2()) + QPointF(x, y));
    };
    w.label = [&](const KundaliLabel &l) {
        QFont font = l.font;
        // Only the family is replaced; size, bold and the other attributes stay as on screen.
        font.setFamily(Globals::ReportFonts.NormFont);
        printer.setFont(font);
        printer.setTextColor(OleColor::toColor(l.textColor));
        // The text is drawn at the stored box corner rather than at labelBox, so it has no
        // measured box and no wrap.
        printer.drawTextAt(chart.toTwips(l.box.topLeft()) + QPointF(x, y), l.text);
    };
    walk(chart, w);
}

void DrawPDFKundli(const KundaliModel &chart, double x, double y, PageCanvas &pdf)
{
    Writers w;
    // The PDF line sets no pen width, so the canvas keeps its own.
    w.line = [&](const KundaliLine &l) {
        pdf.setPenColor(OleColor::toColor(l.color));
        // x and y are added after the division, so they are in the canvas's units.
        const QPointF a = chart.toTwips(l.line.p1()) / TwipsPerTenthMm;
        const QPointF b = chart.toTwips(l.line.p2()) / TwipsPerTenthMm;
        pdf.drawLine(QPointF(whole(x + a.x()), whole(y + a.y())),
                     QPointF(whole(x + b.x()), whole(y + b.y())));
    };
    w.square = [&](const KundaliSquare &s) {
        if (s.shape != 0)
            return;
        pdf.setPenColor(OleColor::toColor(s.color));
        const QRectF t = chart.toTwips(s.box);
        const double l = t.left() / TwipsPerTenthMm;
        const double tp = t.top() / TwipsPerTenthMm;
        pdf.drawRect(QRectF(QPointF(whole(x + l), whole(y + tp)),
                            QPointF(whole(x + (l + t.width() / TwipsPerTenthMm)),
                                    whole(y + (tp + t.height() / TwipsPerTenthMm)))));
    };
    w.label = [&](const KundaliLabel &l) {
        QFont font;
        // "MS Sans Serif" is swapped for Arial. Because the font is built fresh, weight and other
        // attributes not copied here take QFont defaults.
        font.setFamily(l.font.family() == QLatin1String("MS Sans Serif") ? QStringLiteral("Arial")
                                                                          : l.font.family());
        font.setBold(l.font.bold());
        font.setItalic(l.font.italic());
        // The size is rounded to a whole point; a non-positive result leaves the default size.
        const int size = int(whole(l.font.pointSizeF()));
        if (size > 0)
            font.setPointSize(size);
        font.setStrikeOut(l.font.strikeOut());
        font.setUnderline(l.font.underline());
        pdf.setFont(font);
        pdf.setTextColor(OleColor::toColor(l.textColor));
        const QRectF t = chart.toTwips(chart.labelBox(l));
        const QRectF box(QPointF(whole(x + t.left() / TwipsPerTenthMm), whole(y + t.top() / TwipsPerTenthMm)),
                         QPointF(whole(x + t.right() / TwipsPerTenthMm),
                                 whole(y + t.bottom() / TwipsPerTenthMm)));
        // PDF labels are always word-wrapped inside their measured box.
        pdf.drawText(box, alignmentFlags(l.alignment) | Qt::TextWordWrap, l.text);
    };
    walk(chart, w);
}

} // namespace KundaliOutput
