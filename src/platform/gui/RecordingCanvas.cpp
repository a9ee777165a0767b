/*
 * Records each drawing call as an Op with its geometry and a snapshot of the pen, font and text
 * colour, appended to one list in call order, which ops(kind) filters. Text is measured with the
 * primary screen's logical dots per inch and converted to page units, so the measures depend on
 * the screen the tests run on.
 */
#include "platform/gui/RecordingCanvas.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

namespace {
double screenDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no screen or a non-positive density, 96 is used, so the divisions below never divide by
    // zero.
    return screen && screen->logicalDotsPerInchX() > 0 ? screen->logicalDotsPerInchX() : 96.0;
}
} // namespace

RecordingCanvas::RecordingCanvas(double unitsPerInch, QSizeF pageSize)
    : m_unitsPerInch(unitsPerInch), m_pageSize(pageSize)
{
}

QList<RecordingCanvas::Op> RecordingCanvas::ops(Kind kind) const
{
    QList<Op> out;
    for (const Op &op : m_ops)
        if (op.kind == kind)
            out.append(op);
    return out;
}

RecordingCanvas::Op RecordingCanvas::snapshot(Kind kind) const
{
    Op op;
    op.kind = kind;
    op.penColor = penColor();
    op.penWidth = penWidth();
    op.font = font();
    op.textColor = textColor();
    return op;
}

void RecordingCanvas::drawLine(const QPointF &from, const QPointF &to)
{
    Op op = snapshot(Kind::Line);
    op.from = from;
    op.to = to;
    m_ops.append(op);
}

void RecordingCanvas::drawRect(const QRectF &box)
{
    Op op = snapshot(Kind::Rect);
    op.box = box;
    m_ops.append(op);
}

void RecordingCanvas::drawEllipse(const QRectF &box)
{
    Op op = snapshot(Kind::Ellipse);
    op.box = box;
    m_ops.append(op);
}

// Only the box is kept; the picture's pixels are not recorded.
void RecordingCanvas::drawPicture(const QRectF &box, const QImage &)
{
    Op op = snapshot(Kind::Picture);
    op.box = box;
    m_ops.append(op);
}

double RecordingCanvas::drawText(const QRectF &box, int flags, const QString &text)
{
    Op op = snapshot(Kind::Text);
    op.box = box;
    op.flags = flags;
    op.text = text;
    m_ops.append(op);
    const QFontMetricsF metrics(font());
    // Returns one line's height of the current font, whatever the text or box: a 16-pixel line at
    // 96 dpi and 1440 units per inch gives 16 / 96 * 1440 = 240.
    return metrics.height() / screenDpi() * m_unitsPerInch;
}

void RecordingCanvas::drawTextAt(const QPointF &topLeft, const QString &text)
{
    Op op = snapshot(Kind::TextAt);
    op.from = topLeft;
    op.text = text;
    m_ops.append(op);
}

double RecordingCanvas::textWidth(const QString &text) const
{
    const QFontMetricsF metrics(font());
    return metrics.horizontalAdvance(text) / screenDpi() * m_unitsPerInch;
}

bool RecordingCanvas::newPage()
{
    m_ops.append(snapshot(Kind::NewPage));
    return true;
}
