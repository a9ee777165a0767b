#pragma once
#include "platform/gui/PageCanvas.h"

#include <QList>

// A page canvas that only remembers what was drawn on it, with the pen,
// font and text colour in force at each step; for tests of output walks.
class RecordingCanvas : public PageCanvas {
public:
    enum class Kind { Line, Rect, Ellipse, Picture, Text, TextAt, NewPage };

    struct Op {
        Kind kind = Kind::Line;
        QPointF from;   // Line, TextAt
        QPointF to;     // Line
        QRectF box;     // Rect, Ellipse, Picture, Text
        int flags = 0;  // Text
        QString text;   // Text, TextAt
        QColor penColor;
        double penWidth = 0;
        QFont font;
        QColor textColor;
    };

    explicit RecordingCanvas(double unitsPerInch = 1440.0, QSizeF pageSize = {11906, 16838});

    const QList<Op> &ops() const { return m_ops; }
    QList<Op> ops(Kind kind) const;
    void clear() { m_ops.clear(); }

    double unitsPerInch() const override { return m_unitsPerInch; }
    QSizeF pageSize() const override { return m_pageSize; }
    void drawLine(const QPointF &from, const QPointF &to) override;
    void drawRect(const QRectF &box) override;
    void drawEllipse(const QRectF &box) override;
    void drawPicture(const QRectF &box, const QImage &picture) override;
    double drawText(const QRectF &box, int flags, const QString &text) override;
    void drawTextAt(const QPointF &topLeft, const QString &text) override;
    // Measured at screen resolution and converted to page units.
    double textWidth(const QString &text) const override;
    bool newPage() override;

private:
    Op snapshot(Kind kind) const;

    double m_unitsPerInch;
    QSizeF m_pageSize;
    QList<Op> m_ops;
};
