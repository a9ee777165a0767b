#pragma once
#include "platform/gui/PainterCanvas.h"

class QPagedPaintDevice;

// The printer (or a PDF writer set up as the printer) as a page canvas,
// addressed in twips (1440 to the inch) from the corner of its printable
// area.
class PrinterCanvas : public PainterCanvas {
public:
    static constexpr double TwipsPerInch = 1440.0;

    explicit PrinterCanvas(QPagedPaintDevice &printer);

private:
    bool startNewPage() override;
    QPagedPaintDevice &m_printer;
};
