/*
 * Prints a report page of fixed layout onto a PageCanvas, element by element. PrintForm walks the
 * page model's shown elements, and PrintElement hands each one, by kind, to the label, line, shape
 * or chart printer. Coordinates come from the model and are moved down by PrintOffset. All element
 * printing runs under RunGuarded: its failure handler sets Globals::CancelOutput, so every later
 * PrintForm call returns false at once, and its message handler closes the run's progress windows
 * before the warning. PrintClientArea instead renders a live window into an image and places it at
 * the sheet's corner.
 */
#include "report/clsPrintMaker.h"

#include "controls/Kundali.h"
#include "platform/ErrorGuard.h"
#include "platform/Numbers.h"
#include "platform/gui/OleColor.h"
#include "platform/gui/PageCanvas.h"
#include "platform/gui/Twips.h"
#include "report/PageModel.h"
#include "report/frmMuhuCover.h"
#include "report/mdiMother.h"
#include "startup/frmStatus.h"
#include "records/Globals.h"
#include "records/StringTable.h"

#include <QApplication>


namespace {

// Pen width for lines, rectangle sides and circle outlines, in the canvas's units.
constexpr double LinePen = 10;

// Coordinates go through Num::roundHalfEven so that edges land on whole units.
double whole(double v) { return double(Num::roundHalfEven(v)); }

// A label's colour is the printer's drawing colour for what follows, as
// for lines and texts alike.
void setDrawingColour(PageCanvas &printer, std::uint32_t colour)
{
    // The colour is converted once and set on both pen and text, so any line or caption drawn next
    // shares it.
    const QColor c = OleColor::toColor(colour);
    printer.setPenColor(c);
    printer.setTextColor(c);
}

// Every line is top-aligned; any alignment other than centre or right, unknown values included,
// falls to the left.
int alignmentFlags(int alignment)
{
    switch (alignment) {
    case PageElement::AlignCenter: return Qt::AlignHCenter | Qt::AlignTop;
    case PageElement::AlignRight: return Qt::AlignRight | Qt::AlignTop;
    default: return Qt::AlignLeft | Qt::AlignTop;
    }
}

} // namespace

clsPrintMaker &PrintMaker()
{
    // The instance is made lazily in a shared global; every later call returns the same one.
    if (!Globals::PrintMaker)
        Globals::PrintMaker = std::make_shared<clsPrintMaker>();
    return *Globals::PrintMaker;
}

// The run has failed: its progress window goes before the message, so none
// stays behind at the value it had. A warning with OK, as every other error.
void ShowPrintError()
{
    // Every frmStatus top-level window is closed, not only the first found.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *status = qobject_cast<frmStatus *>(w))
            status->close();
    Messages::show(LoadResString(12), LoadResString(126), Messages::Buttons::Ok, Messages::Icon::Warning);
}

void PrintClientArea(QWidget &window, PageCanvas &printer)
{
    // Drawn four times finer than the screen, for paper.
    constexpr double Fineness = 4;
    // The buffer is four times the window's pixel size, so a 300 x 200 window gives a 1200 x 800
    // image; when it cannot be allocated it is null and nothing is printed.
    QImage image(window.size() * Fineness, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return;
    // With the ratio set to 4, render() draws at the window's logical size into the larger buffer.
    image.setDevicePixelRatio(Fineness);
    image.fill(Qt::white);
    window.render(&image);
    // A twip is 1/1440 inch, so this factor turns twips into canvas units.
    const double units = printer.unitsPerInch() / 1440.0;
    QSizeF size = QSizeF(Twips::fromPixels(window.width()), Twips::fromPixels(window.height())) * units;
    const QSizeF sheet = printer.pageSize();
    // The size is only ever scaled down, keeping its aspect ratio; a picture that fits the sheet
    // keeps its own size.
    if (size.width() > sheet.width() || size.height() > sheet.height())
        size.scale(sheet, Qt::KeepAspectRatio);
    printer.drawPicture(QRectF(QPointF(0, 0), size), image);
}

bool clsPrintMaker::PrintForm(QWidget *page, PageCanvas &printer)
{
    // Once a run is cancelled, no further page is printed.
    if (Globals::CancelOutput)
        return false;
    // Only a frmMuhuCover prints here; any other widget returns true with nothing drawn.
    if (const auto *cover = qobject_cast<const frmMuhuCover *>(page))
        return PrintForm(cover->page(), cover, printer);
    return true;
}

bool clsPrintMaker::PrintForm(const PageModel &page, const QWidget *form, PageCanvas &printer)
{
    if (Globals::CancelOutput)
        return false;
    // The printing error is shown once: the rest of the run prints nothing.
    return RunGuarded(
        QString(),
        [&] {
            // Hidden elements are skipped, and the model's order is the drawing order, so later
            // elements draw over earlier ones.
            for (const PageElement &e : page.elements())
                if (page.isShown(e))
                    PrintElement(page, e, form, printer);
        },
        GuardOptions{Messages::Icon::Warning, {}, [] { Globals::CancelOutput = true; },
                     [](const QString &) { ShowPrintError(); }});
}

void clsPrintMaker::PrintElement(const PageModel &page, const PageElement &e, const QWidget *form,
                                 PageCanvas &printer)
{
    switch (e.kind) {
    case PageElement::Kind::Label:
        PrintLabel(page, e, printer);
        break;
    case PageElement::Kind::Line:
        PrintLine(page, e, printer);
        break;
    case PageElement::Kind::Rectangle:
    case PageElement::Kind::Circle:
        PrintShape(page, e, printer);
        break;
    case PageElement::Kind::Chart:
        // The chart is the form's child named as the element; with no form or no such child
        // nothing is drawn. It is placed at the box's top-left corner, moved by PrintOffset.
        if (auto *chart = form ? form->findChild<Kundali *>(e.name) : nullptr) {
            const QRectF box = page.pageBox(e);
            chart->PrintKundli(box.left(), box.top() + PrintOffset, printer);
        }
        break;
    // A frame draws nothing itself; it only moves the elements inside it.
    case PageElement::Kind::Frame:
        break;
    }
}

void clsPrintMaker::PrintLine(const PageModel &page, const PageElement &line, PageCanvas &printer)
{
    const QLineF l = page.pageLine(line);
    printer.setPenWidth(LinePen);
    printer.setPenColor(OleColor::toColor(line.colour));
    // Each end is rounded before the offset is added.
    printer.drawLine(QPointF(whole(l.x1()), whole(l.y1()) + PrintOffset),
                     QPointF(whole(l.x2()), whole(l.y2()) + PrintOffset));
}

void clsPrintMaker::PrintShape(const PageModel &page, const PageElement &shape, PageCanvas &printer)
{
    if (shape.kind == PageElement::Kind::Rectangle)
        PrintRectangle(page, shape, printer);
    else if (shape.kind == PageElement::Kind::Circle)
        PrintCircle(page, shape, printer);
}

void clsPrintMaker::PrintRectangle(const PageModel &page, const PageElement &shape, PageCanvas &printer)
{
    const QRectF b = page.pageBox(shape);
    const double left = whole(b.left());
    const double right = whole(b.left() + b.width());
    const double top = whole(b.top() + PrintOffset);
    const double bottom = whole(b.top() + b.height() + PrintOffset);
    printer.setPenWidth(LinePen);
    setDrawingColour(printer, shape.colour);
    // The outline is drawn as four separate lines in the label colours, with no fill.
    printer.drawLine({left, top}, {right, top});
    printer.drawLine({right, top}, {right, bottom});
    printer.drawLine({left, top}, {left, bottom});
    printer.drawLine({left, bottom}, {right, bottom});
}

// Moved by its frame like every other element, so that it prints where the
// page shows it.
void clsPrintMaker::PrintCircle(const PageModel &page, const PageElement &shape, PageCanvas &printer)
{
    const QRectF b = page.pageBox(shape);
    // The radius comes from the height alone, so a 400 x 200 box gives a circle of radius 100
    // centred on the box.
    const double cx = whole(b.left() + b.width() / 2);
    const double cy = whole(b.top() + b.height() / 2 + PrintOffset);
    const double r = b.height() / 2;
    printer.setPenWidth(LinePen);
    printer.setPenColor(OleColor::toColor(shape.colour));
    printer.drawEllipse(QRectF(cx - r, cy - r, 2 * r, 2 * r));
}

void clsPrintMaker::PrintPicture(const PageModel &page, const PageElement &image, const QImage &picture,
                                 PageCanvas &printer)
{
    const QRectF b = page.pageBox(image);
    // The picture is stretched to the box, whatever its own aspect ratio.
    printer.drawPicture(QRectF(b.left(), b.top() + PrintOffset, b.width(), b.height()), picture);
}

// The caption wraps inside the label's box; one wider than its box is
// broken at words and set left, whatever its alignment.
void clsPrintMaker::PrintLabel(const PageModel &page, const PageElement &label, PageCanvas &printer)
{
    printer.setFont(label.font);
    setDrawingColour(printer, label.colour);
    const QRectF b = page.pageBox(label);
    const QRectF box(QPointF(whole(b.left()), whole(b.top() + PrintOffset)),
                     QPointF(whole(b.left() + b.width()), whole(b.top() + PrintOffset + b.height())));
    int flags = alignmentFlags(label.alignment);
    // The rounded text width is compared with the box width; a caption that overflows is wrapped
    // at words and set left.
    if (whole(printer.textWidth(label.text)) > box.width())
        flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    printer.drawText(box, flags, label.text);
}
