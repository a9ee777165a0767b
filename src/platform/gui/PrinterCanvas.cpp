/*
 * Paints a paged device in twips, begun at construction; the device itself turns each page.
 */
#include "platform/gui/PrinterCanvas.h"

#include <QPagedPaintDevice>

PrinterCanvas::PrinterCanvas(QPagedPaintDevice &printer)
    : PainterCanvas(TwipsPerInch), m_printer(printer)
{
    begin(&printer);
}

bool PrinterCanvas::startNewPage()
{
    return m_printer.newPage();
}
