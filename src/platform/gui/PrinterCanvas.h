#pragma once
#include "platform/gui/PainterCanvas.h"

class QPrinter;

// The printer as a page canvas, addressed in twips (1440 to the inch) from
// the corner of the printer's printable area.
class PrinterCanvas : public PainterCanvas {
public:
    static constexpr double TwipsPerInch = 1440.0;

    explicit PrinterCanvas(QPrinter &printer);

private:
    bool startNewPage() override;
    QPrinter &m_printer;
};
