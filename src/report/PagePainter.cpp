/*
 * Paints a page model's shown labels, lines, rectangles and circles onto a QPainter in pixels.
 * Each position is first moved by its frame through PageModel, then divided by Twips::PerPixel.
 * Frames and the chart are skipped. The painter's state is saved and restored around the pass, so
 * the caller's pen, brush and render hints come back unchanged.
 */
#include "report/PagePainter.h"

#include "platform/gui/OleColor.h"
#include "platform/gui/Twips.h"
#include "report/PageModel.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

QRectF toPixels(const QRectF &twips)
{
    // Every coordinate is scaled, the size as well as the corner. At 15 twips to the pixel, (1440,
    // 720, 300, 150) becomes (96, 48, 20, 10).
    const double k = 1.0 / Twips::PerPixel;
    return {twips.x() * k, twips.y() * k, twips.width() * k, twips.height() * k};
}

QPointF toPixels(const QPointF &twips)
{
    return twips / Twips::PerPixel;
}

// Point sizes follow the page's 96-dpi layout, whatever the device's own
// density, so texts keep their place against the lines and boxes.
QFont pageFont(const QFont &font, const QPaintDevice *device)
{
    QFont f = font;
    // Without a device, or with one reporting no positive density, the size is left as given. A
    // 12-point font on a 192-dpi device becomes 6 points, which covers the same 16 pixels as 12
    // points at 96 dpi. Fonts set in pixels report no positive point size and are left alone.
    const int dpi = device ? device->logicalDpiY() : 96;
    if (dpi > 0 && f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 96.0 / dpi);
    return f;
}

int textFlags(int alignment)
{
    int horizontal = Qt::AlignLeft;
    if (alignment == PageElement::AlignCenter)
        horizontal = Qt::AlignHCenter;
    else if (alignment == PageElement::AlignRight)
        horizontal = Qt::AlignRight;
    // Text is wrapped and hangs from the box's top; any alignment value other than centre or right
    // draws left.
    return horizontal | Qt::AlignTop | Qt::TextWordWrap;
}

QPen borderPen(const PageElement &e)
{
    QPen pen(OleColor::toColor(e.colour));
    // A width of 0 or below still draws a one-pixel border.
    pen.setWidthF(qMax(1, e.borderWidth));
    return pen;
}

void paintLabel(QPainter &painter, const PageModel &page, const PageElement &e)
{
    painter.setFont(pageFont(e.font, painter.device()));
    painter.setPen(OleColor::toColor(e.colour));
    painter.drawText(toPixels(page.pageBox(e)), textFlags(e.alignment), e.text);
}

// A circle shape of any box is the largest circle centred in it.
QRectF circleIn(const QRectF &box)
{
    const double d = qMin(box.width(), box.height());
    // A 100 by 40 box gives a 40 by 40 square centred at (50, 20), which bounds the circle.
    return {box.center().x() - d / 2, box.center().y() - d / 2, d, d};
}

void paintElement(QPainter &painter, const PageModel &page, const PageElement &e)
{
    switch (e.kind) {
    case PageElement::Kind::Label:
        paintLabel(painter, page, e);
        break;
    case PageElement::Kind::Line:
        painter.setPen(borderPen(e));
        painter.drawLine(toPixels(page.pageLine(e).p1()), toPixels(page.pageLine(e).p2()));
        break;
    case PageElement::Kind::Rectangle:
        painter.setPen(borderPen(e));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(toPixels(page.pageBox(e)));
        break;
    case PageElement::Kind::Circle:
        painter.setPen(borderPen(e));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circleIn(toPixels(page.pageBox(e))));
        break;
    case PageElement::Kind::Frame:
    case PageElement::Kind::Chart:
        break;
    }
}

} // namespace

void PagePainter::paint(QPainter &painter, const PageModel &page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PageElement &e : page.elements()) {
        if (page.isShown(e))
            paintElement(painter, page, e);
    }
    painter.restore();
}
