#pragma once
// The printer-setup box over the program's printer. Tests hand in their own
// box, so that none opens.
#include <functional>
#include <memory>

class PrintJob;
class QPrinter;
class QWidget;

// Shows the box; true when the user accepted it (the printer then holds the
// new settings; on Cancel it keeps the old ones).
using PrinterSetupBox = std::function<bool(QPrinter &printer, QWidget *owner)>;
void SetPrinterSetupBox(PrinterSetupBox box);
bool ShowPrinterSetup(QWidget *owner);

// A run whose document has nowhere to go (no printer installed, no file
// chosen) says so once and offers a PDF file instead; true when `job`,
// opened again on the file then, can print.
bool EnsurePrintDestination(std::unique_ptr<PrintJob> &job, QWidget *owner);
