#include "report/PrintJob.h"

#include "platform/SafeFile.h"
#include "platform/gui/PrinterCanvas.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

// ------------------------------------------------------------ PrintJob

PageCanvas &PrintJob::target()
{
    if (m_ended)
        throw PrintError("The printer document has already ended.");
    PageCanvas *d = device();
    if (!d) {
        d = openDevice();
        if (!d)
            throw PrintError(errorString().isEmpty() ? QStringLiteral("The printer could not start the document.")
                                                     : errorString());
        m_pages = 1;
        m_breakPending = false;
    }
    return *d;
}

PageCanvas &PrintJob::page()
{
    PageCanvas &d = target();
    if (m_breakPending) {
        if (!d.newPage())
            throw PrintError("The printer could not start a new page.");
        m_breakPending = false;
        ++m_pages;
    }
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
    pass(d);
    return d.textWidth(text);
}

bool PrintJob::newPage()
{
    // A break asked before the first drawing has no page to end.
    if (device())
        m_breakPending = true;
    return true;
}

bool PrintJob::EndDoc()
{
    if (m_ended)
        return true;
    m_ended = true;
    return device() ? finishDevice() : true;
}

void PrintJob::KillDoc()
{
    if (m_ended)
        return;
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
    const QRectF points = m_printer.pageLayout().paintRect(QPageLayout::Point);
    return points.size() * 20.0;
}

PageCanvas *PrinterPrintJob::openDevice()
{
    if (m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty()) {
        // A name of our own beside the target, so the rename stays on one
        // disk; the printer writes it by name.
        auto part = std::make_unique<PartFile>(m_printer.outputFileName());
        QString why;
        if (!part->open(&why)) {
            m_error = SafeFile::writeFailureText(m_printer.outputFileName(), why);
            return nullptr;
        }
        part->device().close();
        m_fileTarget = m_printer.outputFileName();
        m_printer.setOutputFileName(part->fileName());
        m_part = std::move(part);
    }
    auto canvas = std::make_unique<PrinterCanvas>(m_printer);
    if (!canvas->isOpen()) {
        restoreFileName();
        return nullptr;
    }
    m_canvas = std::move(canvas);
    return m_canvas.get();
}

void PrinterPrintJob::restoreFileName()
{
    if (!m_part)
        return;
    m_printer.setOutputFileName(m_fileTarget);
    m_part.reset();
}

bool PrinterPrintJob::finishDevice()
{
    bool done = m_canvas->finish();
    if (m_part) {
        // The PDF writer does not report a full disk; the file's own end does.
        QString why;
        if (done && !SafeFile::isCompletePdf(m_part->fileName())) {
            done = false;
            why = QStringLiteral("the document was not written to its end");
            // A full disk is the usual cause; said so when the disk has no room.
            if (SafeFile::writeFailureText(m_fileTarget, QString()).startsWith(QLatin1String("The disk is full")))
                why.clear();
        }
        done = done && m_part->commit(&why);
        if (!done)
            m_error = SafeFile::writeFailureText(m_fileTarget, why);
        restoreFileName();
    }
    return done;
}

void PrinterPrintJob::abortDevice()
{
    m_printer.abort();
    m_canvas->finish();
    restoreFileName();
}

PageCanvas *PrinterPrintJob::device() const { return m_canvas && m_canvas->isOpen() ? m_canvas.get() : nullptr; }

bool PrinterPrintJob::HasDestination() const { return PrinterHasDestination(m_printer); }

// ------------------------------------------------------------ the printer

namespace {

std::unique_ptr<QPrinter> &programPrinterSlot()
{
    static std::unique_ptr<QPrinter> printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return printer;
}

} // namespace

QPrinter &ProgramPrinter() { return *programPrinterSlot(); }

bool PrinterHasDestination(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty() && QPrinterInfo::availablePrinterNames().contains(printer.printerName());
}

void RecoverProgramPrinter()
{
    const QPrinter &old = ProgramPrinter();
    // Outside a run nothing paints on it: "active" then means stuck.
    if (old.printerState() != QPrinter::Active || old.paintingActive())
        return;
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
    static PrintJobOpener o = openOnProgramPrinter;
    return o;
}

PrintJob *&activeJob()
{
    static PrintJob *job = nullptr;
    return job;
}

} // namespace

void SetPrintJobOpener(PrintJobOpener o) { opener() = o ? std::move(o) : openOnProgramPrinter; }

std::unique_ptr<PrintJob> OpenPrintJob() { return opener()(); }

PrintJob *ActivePrintJob() { return activeJob(); }

ActivePrintJobScope::ActivePrintJobScope(PrintJob *job) : m_previous(activeJob()) { activeJob() = job; }

ActivePrintJobScope::~ActivePrintJobScope() { activeJob() = m_previous; }
