/*
 * Draws the canvas with one QPainter: positions are scaled from page units to device pixels by the
 * device's logical dpi over units per inch, and pen widths from 600-dpi dots. Pen or text settings
 * are put on the painter before each draw. Every draw is skipped while the painter is inactive,
 * and subclasses supply page breaks through startNewPage.
 */
#include "platform/gui/PainterCanvas.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPen>

namespace {
constexpr double PenDotsPerInch = 600.0;
}

PainterCanvas::PainterCanvas(QPaintDevice *device, double unitsPerInch)
    : m_unitsPerInch(unitsPerInch)
{
    begin(device);
}

// Leaves the painter idle; a subclass calls begin once its device exists.
PainterCanvas::PainterCanvas(double unitsPerInch) : m_unitsPerInch(unitsPerInch) {}

PainterCanvas::~PainterCanvas()
{
    finish();
}

bool PainterCanvas::begin(QPaintDevice *device)
{
    m_device = device;
    // m_device is kept even when painting fails to start, so pageSize and textWidth still measure
    // that device.
    if (!device || !m_painter.begin(device))
        return false;
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    return true;
}

bool PainterCanvas::finish()
{
    return m_painter.isActive() ? m_painter.end() : true;
}

double PainterCanvas::scaleX() const
{
    const int dpi = m_device ? m_device->logicalDpiX() : 0;
    // A 1200-dpi device at 254 units per inch gives about 4.72 pixels per tenth of a millimetre;
    // an unknown dpi or unit maps one to one.
    return dpi > 0 && m_unitsPerInch > 0 ? dpi / m_unitsPerInch : 1.0;
}

double PainterCanvas::scaleY() const
{
    const int dpi = m_device ? m_device->logicalDpiY() : 0;
    return dpi > 0 && m_unitsPerInch > 0 ? dpi / m_unitsPerInch : 1.0;
}

QPointF PainterCanvas::toDevice(const QPointF &p) const
{
    return {p.x() * scaleX(), p.y() * scaleY()};
}

QRectF PainterCanvas::toDevice(const QRectF &r) const
{
    return {toDevice(r.topLeft()), toDevice(r.bottomRight())};
}

QSizeF PainterCanvas::pageSize() const
{
    if (!m_device)
        return {};
    return {m_device->width() / scaleX(), m_device->height() / scaleY()};
}

void PainterCanvas::applyPen()
{
    const int dpi = m_device ? m_device->logicalDpiX() : 0;
    // A width of 3 dots is drawn 3 pixels wide on a 600-dpi device and 6 on a 1200-dpi one.
    const double width = dpi > 0 ? penWidth() * dpi / PenDotsPerInch : penWidth();
    QPen pen(penColor(), width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
}

void PainterCanvas::applyText()
{
    m_painter.setFont(font());
    m_painter.setPen(textColor());
}

void PainterCanvas::drawLine(const QPointF &from, const QPointF &to)
{
    if (!isOpen())
        return;
    applyPen();
    m_painter.drawLine(toDevice(from), toDevice(to));
}

void PainterCanvas::drawRect(const QRectF &box)
{
    if (!isOpen())
        return;
    applyPen();
    m_painter.drawRect(toDevice(box));
}

void PainterCanvas::drawEllipse(const QRectF &box)
{
    if (!isOpen())
        return;
    applyPen();
    m_painter.drawEllipse(toDevice(box));
}

void PainterCanvas::drawPicture(const QRectF &box, const QImage &picture)
{
    if (!isOpen() || picture.isNull())
        return;
    m_painter.drawImage(toDevice(box), picture);
}

double PainterCanvas::drawText(const QRectF &box, int flags, const QString &text)
{
    if (!isOpen())
        return 0;
    applyText();
    QRectF target = toDevice(box);
    // A box of no height gets an almost unlimited target and no clip, so the text runs down as far
    // as it needs.
    const bool grows = box.height() <= 0;
    if (grows)
        target.setHeight(1e7);
    m_painter.save();
    if (!grows)
        m_painter.setClipRect(target);
    QRectF used;
    // Vertical centring and bottom alignment are dropped, so the text always starts at the box's
    // top.
    m_painter.drawText(target, flags & ~int(Qt::AlignVCenter | Qt::AlignBottom), text, &used);
    m_painter.restore();
    return used.height() / scaleY();
}

void PainterCanvas::drawTextAt(const QPointF &topLeft, const QString &text)
{
    if (!isOpen())
        return;
    applyText();
    const QFontMetricsF metrics(font(), m_device);
    const QPointF p = toDevice(topLeft);
    // Drawing at a point places the baseline there, so the ascent is added to put the text's top
    // at the given point.
    m_painter.drawText(QPointF(p.x(), p.y() + metrics.ascent()), text);
}

double PainterCanvas::textWidth(const QString &text) const
{
    if (!m_device)
        return 0;
    const QFontMetricsF metrics(font(), m_device);
    return metrics.horizontalAdvance(text) / scaleX();
}

bool PainterCanvas::newPage()
{
    // With no open painter, or with the base startNewPage, no page is started and false is
    // returned.
    return isOpen() && startNewPage();
}
