/*
 * Implements the lazy print document. Every drawing call goes through page(), which opens the
 * device through target() on first use and turns a pending break into a real page only when
 * something is drawn. PrinterPrintJob supplies the device: a printer canvas, or, for a PDF file, a
 * PDF writer into a part file that is committed when the document finishes. The program's printer,
 * the job opener and the active job live in function-local statics, so tests can swap the opener
 * and a stuck printer can be replaced.
 */
#include "report/PrintJob.h"

#include "platform/SafeFile.h"
#include "platform/gui/PrinterCanvas.h"

#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

// ------------------------------------------------------------ PrintJob

PageCanvas &PrintJob::target()
{
    // Once EndDoc or KillDoc has run, any further drawing or measuring raises instead of reaching
    // the device.
    if (m_ended)
        throw PrintError("The printer document has already ended.");
    PageCanvas *d = device();
    if (!d) {
        d = openDevice();
        // The subclass's own error text, such as a file that could not be opened, is preferred
        // over the generic message.
        if (!d)
            throw PrintError(errorString().isEmpty() ? QStringLiteral("The printer could not start the document.")
                                                     : errorString());
        // Opening counts the first sheet and clears the break flag, since newPage only records a
        // break once a device exists.
        m_pages = 1;
        m_breakPending = false;
    }
    return *d;
}

PageCanvas &PrintJob::page()
{
    PageCanvas &d = target();
    if (m_breakPending) {
        // The break is made at the first drawing after newPage, so no blank sheet is left at the
        // end. Draw, newPage, draw gives Pages() 2; draw, newPage, EndDoc gives 1.
        if (!d.newPage())
            throw PrintError("The printer could not start a new page.");
        m_breakPending = false;
        ++m_pages;
    }
    // Pen, font and text colour are held on this job, so they are pushed to the device before
    // every drawing; the device may have just been opened or moved to a new page.
    pass(d);
    return d;
}

void PrintJob::pass(PageCanvas &to) const
{
    to.setPenColor(penColor());
    to.setPenWidth(penWidth());
    to.setFont(font());
    to.setTextColor(textColor());
}

void PrintJob::drawLine(const QPointF &from, const QPointF &to) { page().drawLine(from, to); }

void PrintJob::drawRect(const QRectF &box) { page().drawRect(box); }

void PrintJob::drawEllipse(const QRectF &box) { page().drawEllipse(box); }

void PrintJob::drawPicture(const QRectF &box, const QImage &picture) { page().drawPicture(box, picture); }

double PrintJob::drawText(const QRectF &box, int flags, const QString &text)
{
    return page().drawText(box, flags, text);
}

void PrintJob::drawTextAt(const QPointF &topLeft, const QString &text) { page().drawTextAt(topLeft, text); }

double PrintJob::textWidth(const QString &text) const
{
    // Measuring needs the device, but must not begin a page.
    PageCanvas &d = const_cast<PrintJob *>(this)->target();
    // Because target() opens the device when needed, measuring before any drawing starts the
    // document and counts its first sheet, but a pending break stays pending.
    pass(d);
    return d.textWidth(text);
}

bool PrintJob::newPage()
{
    // A break asked before the first drawing has no page to end.
    if (device())
        m_breakPending = true;
    // Always reports success; a page that cannot be begun surfaces later as PrintError from the
    // drawing.
    return true;
}

bool PrintJob::EndDoc()
{
    if (m_ended)
        return true;
    m_ended = true;
    // With no device opened there is nothing to finish, so a run that drew nothing ends
    // successfully and sends no document.
    return device() ? finishDevice() : true;
}

void PrintJob::KillDoc()
{
    if (m_ended)
        return;
    // The job is marked ended before anything else, so later drawing raises even when no device
    // was ever opened.
    m_ended = true;
    if (device())
        abortDevice();
}

// ------------------------------------------------------ PrinterPrintJob

PrinterPrintJob::PrinterPrintJob(QPrinter &printer) : m_printer(printer) {}

PrinterPrintJob::~PrinterPrintJob()
{
    // A run that ended in an error leaves its document unfinished.
    if (m_canvas && m_canvas->isOpen())
        abortDevice();
}

QSizeF PrinterPrintJob::pageSize() const
{
    if (m_canvas)
        return m_canvas->pageSize();
    // Before the device opens, the size comes from the printer's printable rectangle in points,
    // times 20 twips per point. For example, 595 by 842 points gives 11900 by 16840 twips.
    const QRectF points = m_printer.pageLayout().paintRect(QPageLayout::Point);
    return points.size() * 20.0;
}

PageCanvas *PrinterPrintJob::openDevice()
{
    // A PDF printer with a file name goes through openFile; any other printer is drawn on
    // directly.
    if (m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty())
        return openFile();
    auto canvas = std::make_unique<PrinterCanvas>(m_printer);
    // A canvas that did not open leaves m_canvas empty, so device() stays null and target() raises
    // PrintError.
    if (!canvas->isOpen())
        return nullptr;
    m_canvas = std::move(canvas);
    return m_canvas.get();
}

PageCanvas *PrinterPrintJob::openFile()
{
    const QString target = m_printer.outputFileName();
    // The part file is opened beside the target; the target itself is untouched until the commit.
    auto part = std::make_unique<PartFile>(target);
    FileError why;
    if (!part->open(&why)) {
        m_error = SafeFile::writeFailureText(target, why);
        return nullptr;
    }
    auto writer = std::make_unique<QPdfWriter>(&part->device());
    // The writer copies the printer's resolution, layout, title, creator and PDF version. When the
    // printer is set to full page, the margins are removed so positions start at the paper's
    // corner.
    writer->setResolution(m_printer.resolution());
    QPageLayout layout = m_printer.pageLayout();
    if (m_printer.fullPage())
        layout.setMargins(QMarginsF(0, 0, 0, 0));
    writer->setPageLayout(layout);
    writer->setTitle(m_printer.docName());
    writer->setCreator(m_printer.creator());
    writer->setPdfVersion(m_printer.pdfVersion());
    auto canvas = std::make_unique<PrinterCanvas>(*writer);
    if (!canvas->isOpen()) {
        m_error = SafeFile::writeFailureText(target, part->device().writeError());
        return nullptr;
    }
    // Members are destroyed in reverse order (canvas, then writer, then part file), so each
    // outlives what writes into it.
    m_part = std::move(part);
    m_writer = std::move(writer);
    m_canvas = std::move(canvas);
    return m_canvas.get();
}

bool PrinterPrintJob::finishDevice()
{
    // The canvas is finished first, so every write has been attempted before the part file's error
    // is read.
    bool done = m_canvas->finish();
    if (m_part) {
        FileError why = m_part->device().writeError();
        // A writer that lost bytes without a failed call still leaves a
        // document without its end.
        if (done && why.code == 0 && !SafeFile::isCompletePdf(m_part->fileName()))
            why = FileError::saying(QStringLiteral("the document was not written to its end"));
        if (!done && why.code == 0)
            why = FileError::saying(QStringLiteral("the document could not be ended"));
        // The target is replaced only when no write failed, the error's seen text is empty, and
        // the file checked as a complete PDF. Otherwise the part is discarded and the failure text
        // is kept for errorString().
        done = why.code == 0 && why.seen.isEmpty() && m_part->commit(&why);
        if (!done) {
            m_part->discard();
            m_error = SafeFile::writeFailureText(m_part->target(), why);
        }
        m_part.reset();
    }
    return done;
}

void PrinterPrintJob::abortDevice()
{
    // For a file, the part is dropped without a commit, so the target is not replaced. A real
    // printer is told to abort before its canvas is finished.
    if (m_part) {
        m_canvas->finish();
        m_part.reset();
        return;
    }
    m_printer.abort();
    m_canvas->finish();
}

// An opened canvas counts as the device only while it stays open, so after finish or abort the job
// reports none.
PageCanvas *PrinterPrintJob::device() const { return m_canvas && m_canvas->isOpen() ? m_canvas.get() : nullptr; }

bool PrinterPrintJob::HasDestination() const { return PrinterHasDestination(m_printer); }

// ------------------------------------------------------------ the printer

namespace {

std::unique_ptr<QPrinter> &programPrinterSlot()
{
    // Created on first use and kept for the program's life. RecoverProgramPrinter may replace the
    // object, so callers fetch it again after that call rather than keeping a reference across it.
    static std::unique_ptr<QPrinter> printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return printer;
}

} // namespace

QPrinter &ProgramPrinter() { return *programPrinterSlot(); }

bool PrinterHasDestination(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return !printer.outputFileName().isEmpty();
    // A system printer counts only when its name is among the printers currently installed.
    return !printer.printerName().isEmpty() && QPrinterInfo::availablePrinterNames().contains(printer.printerName());
}

void RecoverProgramPrinter()
{
    const QPrinter &old = ProgramPrinter();
    // Outside a run nothing paints on it: "active" then means stuck.
    if (old.printerState() != QPrinter::Active || old.paintingActive())
        return;
    // The fresh printer copies the chosen settings. The printer name is copied only for native
    // output, and the file name only when one is set.
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    fresh->setOutputFormat(old.outputFormat());
    if (old.outputFormat() == QPrinter::NativeFormat && !old.printerName().isEmpty())
        fresh->setPrinterName(old.printerName());
    if (!old.outputFileName().isEmpty())
        fresh->setOutputFileName(old.outputFileName());
    fresh->setPageLayout(old.pageLayout());
    fresh->setCopyCount(old.copyCount());
    fresh->setCollateCopies(old.collateCopies());
    fresh->setColorMode(old.colorMode());
    fresh->setDuplex(old.duplex());
    fresh->setPageOrder(old.pageOrder());
    fresh->setFullPage(old.fullPage());
    fresh->setDocName(old.docName());
    programPrinterSlot() = std::move(fresh);
}

void PrintProgramPrinterToFile(const QString &file)
{
    RecoverProgramPrinter();
    QPrinter &printer = ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
}

namespace {

std::unique_ptr<PrintJob> openOnProgramPrinter()
{
    RecoverProgramPrinter();
    return std::make_unique<PrinterPrintJob>(ProgramPrinter());
}

PrintJobOpener &opener()
{
    // By default each open first checks the program's printer for a stuck state.
    static PrintJobOpener o = openOnProgramPrinter;
    return o;
}

PrintJob *&activeJob()
{
    static PrintJob *job = nullptr;
    return job;
}

} // namespace

// A null opener restores the default, so OpenPrintJob never calls an empty function.
void SetPrintJobOpener(PrintJobOpener o) { opener() = o ? std::move(o) : openOnProgramPrinter; }

std::unique_ptr<PrintJob> OpenPrintJob() { return opener()(); }

PrintJob *ActivePrintJob() { return activeJob(); }

// Scopes nest: each restores the job that was active before it, so an inner run does not clear an
// outer one's job.
ActivePrintJobScope::ActivePrintJobScope(PrintJob *job) : m_previous(activeJob()) { activeJob() = job; }

ActivePrintJobScope::~ActivePrintJobScope() { activeJob() = m_previous; }
