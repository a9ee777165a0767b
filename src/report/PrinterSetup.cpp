#include "report/PrinterSetup.h"

#include "report/PrintJob.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

// Choosing the printer and its paper; nothing is printed from here.
bool qtSetupBox(QPrinter &printer, QWidget *owner)
{
    QPrintDialog box(&printer, owner);
    box.setWindowTitle(QStringLiteral("Printer Setup"));
    box.setOptions(QAbstractPrintDialog::PrintToFile);
    return box.exec() == QDialog::Accepted;
}

PrinterSetupBox &setupBox()
{
    static PrinterSetupBox b = qtSetupBox;
    return b;
}

} // namespace

void SetPrinterSetupBox(PrinterSetupBox box) { setupBox() = box ? std::move(box) : qtSetupBox; }

bool ShowPrinterSetup(QWidget *owner) { return setupBox()(ProgramPrinter(), owner); }
