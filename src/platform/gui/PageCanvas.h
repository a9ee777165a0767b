#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A page that the report and its charts draw on. Every position is in the
// canvas's own page unit (twips on the printer, tenths of a millimetre on a
// PDF page), measured from the page's top-left corner; texts, lines and
// shapes all go through the same mapping, so they stay in register on any
// paper size. Pen widths are in dots of a 600-dpi page on every canvas, so a
// line is equally heavy on any device.
//
// The canvas keeps a current pen (colour, width), font and text colour; the
// drawing operations use them.
class PageCanvas {
public:
    virtual ~PageCanvas() = default;

    // Page units in one inch (1440 for twips, 254 for tenths of a millimetre).
    virtual double unitsPerInch() const = 0;
    // The page's size in page units.
    virtual QSizeF pageSize() const = 0;

    void setPenColor(const QColor &colour) { m_penColor = colour; }
    QColor penColor() const { return m_penColor; }
    void setPenWidth(double dots) { m_penWidth = dots; }
    double penWidth() const { return m_penWidth; }
    void setFont(const QFont &font) { m_font = font; }
    QFont font() const { return m_font; }
    void setTextColor(const QColor &colour) { m_textColor = colour; }
    QColor textColor() const { return m_textColor; }

    virtual void drawLine(const QPointF &from, const QPointF &to) = 0;
    // Outline only, in the pen.
    virtual void drawRect(const QRectF &box) = 0;
    virtual void drawEllipse(const QRectF &box) = 0;
    // The picture stretched to the box.
    virtual void drawPicture(const QRectF &box, const QImage &picture) = 0;
    // The text inside the box with Qt alignment flags (Qt::TextWordWrap
    // breaks it at words), starting at the top and clipped to the box; a box
    // of no height grows downwards unclipped. Gives the height the text took.
    virtual double drawText(const QRectF &box, int flags, const QString &text) = 0;
    // One line of text whose top-left corner is at the point.
    virtual void drawTextAt(const QPointF &topLeft, const QString &text) = 0;
    // The width of the text in the current font, in page units.
    virtual double textWidth(const QString &text) const = 0;
    // Ends the page and starts the next; false when the device refused.
    virtual bool newPage() = 0;

private:
    QColor m_penColor = Qt::black;
    double m_penWidth = 1;
    QFont m_font;
    QColor m_textColor = Qt::black;
};
