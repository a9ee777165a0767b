#pragma once
#include "platform/gui/PageCanvas.h"

#include <QPainter>

class QPaintDevice;

// A page canvas over any paint device (printer, PDF writer, image): page
// units are mapped to device pixels by the device's own resolution.
class PainterCanvas : public PageCanvas {
public:
    // Starts painting on the device; isOpen() tells whether that worked.
    PainterCanvas(QPaintDevice *device, double unitsPerInch);
    ~PainterCanvas() override;

    bool isOpen() const { return m_painter.isActive(); }
    // Ends painting (a PDF writer writes its file then); true on success.
    virtual bool finish();

    double unitsPerInch() const override { return m_unitsPerInch; }
    QSizeF pageSize() const override;

    void drawLine(const QPointF &from, const QPointF &to) override;
    void drawRect(const QRectF &box) override;
    void drawEllipse(const QRectF &box) override;
    void drawPicture(const QRectF &box, const QImage &picture) override;
    double drawText(const QRectF &box, int flags, const QString &text) override;
    void drawTextAt(const QPointF &topLeft, const QString &text) override;
    double textWidth(const QString &text) const override;
    bool newPage() override;

    // Page units to device pixels and back.
    QPointF toDevice(const QPointF &p) const;
    QRectF toDevice(const QRectF &r) const;

protected:
    PainterCanvas(double unitsPerInch);
    bool begin(QPaintDevice *device);
    QPaintDevice *device() const { return m_device; }
    virtual bool startNewPage() { return false; }

private:
    void applyPen();
    void applyText();
    double scaleX() const;
    double scaleY() const;

    QPaintDevice *m_device = nullptr;
    double m_unitsPerInch;
    QPainter m_painter;
};
