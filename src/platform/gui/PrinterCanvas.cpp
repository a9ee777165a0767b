#include "platform/gui/PrinterCanvas.h"

#include <QPrinter>

PrinterCanvas::PrinterCanvas(QPrinter &printer)
    : PainterCanvas(TwipsPerInch), m_printer(printer)
{
    begin(&printer);
}

bool PrinterCanvas::startNewPage()
{
    return m_printer.newPage();
}
