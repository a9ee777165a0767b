/*
 * Shows the printer setup box and, when a run has nowhere to print, offers a PDF file instead. The
 * setup box is a replaceable function held in a static, so tests can answer it without a dialog.
 * Both paths act on the program's printer.
 */
#include "report/PrinterSetup.h"

#include "report/PrintJob.h"

#include "platform/Messages.h"
#include "report/SaveFileDialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

// Choosing the printer and its paper; nothing is printed from here.
bool qtSetupBox(QPrinter &printer, QWidget *owner)
{
    QPrintDialog box(&printer, owner);
    box.setWindowTitle(QStringLiteral("Printer Setup"));
    // Print-to-file is offered, so a file destination can be chosen in the box.
    box.setOptions(QAbstractPrintDialog::PrintToFile);
    return box.exec() == QDialog::Accepted;
}

PrinterSetupBox &setupBox()
{
    static PrinterSetupBox b = qtSetupBox;
    return b;
}

} // namespace

// A null box restores the Qt dialog.
void SetPrinterSetupBox(PrinterSetupBox box) { setupBox() = box ? std::move(box) : qtSetupBox; }

bool ShowPrinterSetup(QWidget *owner)
{
    // After a failed run the printer must take new settings again.
    RecoverProgramPrinter();
    return setupBox()(ProgramPrinter(), owner);
}

bool EnsurePrintDestination(std::unique_ptr<PrintJob> &job, QWidget *owner)
{
    // A job with a destination passes untouched; a null job, or one with nowhere to print, leads
    // to the PDF question.
    if (job && job->HasDestination())
        return true;
    if (!Messages::ask(QStringLiteral("No printer is installed. Print to a PDF file instead?"),
                       QStringLiteral("No Printer")))
        return false;
    const QString file = SaveFileDialog::Ask(owner, QStringLiteral("Print to PDF File"),
                                             QStringLiteral("Portable Document Format (*.PDF *.pdf)"),
                                             QStringLiteral("Muhurtha.pdf"));
    // An empty file name ends without printing.
    if (file.isEmpty())
        return false;
    PrintProgramPrinterToFile(file);
    // The old job is replaced by one opened after the printer points at the file, and the
    // destination is checked again, since the opener may be a test's.
    job = OpenPrintJob();
    return job && job->HasDestination();
}
