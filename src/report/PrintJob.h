#pragma once
// The printer of a print run: one printer document drawn through the page
// canvas in twips. The device is opened by the first drawing, so a run that
// prints nothing sends no document, and a page break waits until something
// is drawn on the next page, so a document never ends on an empty sheet.
#include "platform/Errors.h"
#include "platform/PartFile.h"
#include "platform/gui/PageCanvas.h"

#include <QString>

#include <functional>
#include <memory>

class PainterCanvas;
class QPdfWriter;
class QPrinter;

// The printer could not start the document or a page.
class PrintError : public VelantorError {
public:
    using VelantorError::VelantorError;
};

class PrintJob : public PageCanvas {
public:
    ~PrintJob() override = default;

    // Drawing opens the device, or its next page, first; a device that
    // refuses raises PrintError.
    void drawLine(const QPointF &from, const QPointF &to) override;
    void drawRect(const QRectF &box) override;
    void drawEllipse(const QRectF &box) override;
    void drawPicture(const QRectF &box, const QImage &picture) override;
    double drawText(const QRectF &box, int flags, const QString &text) override;
    void drawTextAt(const QPointF &topLeft, const QString &text) override;
    double textWidth(const QString &text) const override;
    // Asks for a page break, made when the next page gets its first drawing.
    bool newPage() override;

    // Ends the document: the pages go to the printer. False when the device
    // failed to finish it.
    bool EndDoc();
    // Drops the document unfinished.
    void KillDoc();
    // Sheets begun so far.
    int Pages() const { return m_pages; }
    // Whether the pages have somewhere to go (a printer, a file).
    virtual bool HasDestination() const { return true; }
    // Why the document could not be started or finished, in the user's
    // words; empty when the device said nothing.
    virtual QString errorString() const { return {}; }

protected:
    // The device's canvas, opened on the first call; null when it cannot be.
    virtual PageCanvas *openDevice() = 0;
    virtual bool finishDevice() = 0;
    virtual void abortDevice() = 0;
    // The canvas of an opened device, else null.
    virtual PageCanvas *device() const = 0;

private:
    PageCanvas &page();
    PageCanvas &target();
    void pass(PageCanvas &to) const;

    bool m_breakPending = false;
    bool m_ended = false;
    int m_pages = 0;
};

// A print run drawn on a canvas that someone else owns (tests record one).
class CanvasPrintJob : public PrintJob {
public:
    explicit CanvasPrintJob(PageCanvas &canvas) : m_canvas(canvas) {}

    double unitsPerInch() const override { return m_canvas.unitsPerInch(); }
    QSizeF pageSize() const override { return m_canvas.pageSize(); }
    bool ended() const { return m_finished; }
    bool killed() const { return m_killed; }

protected:
    PageCanvas *openDevice() override { return m_open = true, &m_canvas; }
    bool finishDevice() override { return m_finished = true; }
    void abortDevice() override { m_killed = true; }
    PageCanvas *device() const override { return m_open ? &m_canvas : nullptr; }

private:
    PageCanvas &m_canvas;
    bool m_open = false;
    bool m_finished = false;
    bool m_killed = false;
};

// A print run on a Qt printer, in twips from the corner of its printable area.
class PrinterPrintJob : public PrintJob {
public:
    explicit PrinterPrintJob(QPrinter &printer);
    ~PrinterPrintJob() override;

    double unitsPerInch() const override { return 1440.0; }
    QSizeF pageSize() const override;
    bool HasDestination() const override;
    QString errorString() const override { return m_error; }

protected:
    PageCanvas *openDevice() override;
    bool finishDevice() override;
    void abortDevice() override;
    PageCanvas *device() const override;

private:
    // Printing to a PDF file goes through a PDF writer set up as the
    // printer into a part file beside it, which replaces the file only when
    // the document is complete; each write's failure keeps its cause.
    PageCanvas *openFile();

    QPrinter &m_printer;
    std::unique_ptr<PartFile> m_part;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<PainterCanvas> m_canvas;
    QString m_error;
};

// The program's printer, which Printer Setup sets up; kept to the end.
QPrinter &ProgramPrinter();

// A printer that can take a document: a printer of the system, or a file.
bool PrinterHasDestination(const QPrinter &printer);

// A printer that was begun without anywhere to print stays "active" for
// good and refuses every later setting; the program's printer is then made
// anew with the settings it had. Called before a run and before Printer
// Setup, so an earlier failure never blocks printing to a file.
void RecoverProgramPrinter();

// Points the program's printer at a PDF file.
void PrintProgramPrinterToFile(const QString &file);

// How a print run gets its document; by default one on the program's
// printer. Tests hand in their own; null restores the default.
using PrintJobOpener = std::function<std::unique_ptr<PrintJob>()>;
void SetPrintJobOpener(PrintJobOpener opener);
std::unique_ptr<PrintJob> OpenPrintJob();

// The document of the print run under way, on which the page-output
// dispatcher prints; null outside a run.
PrintJob *ActivePrintJob();

// Makes a document the active one for the lifetime of the object.
class ActivePrintJobScope {
public:
    explicit ActivePrintJobScope(PrintJob *job);
    ~ActivePrintJobScope();
    ActivePrintJobScope(const ActivePrintJobScope &) = delete;
    ActivePrintJobScope &operator=(const ActivePrintJobScope &) = delete;

private:
    PrintJob *m_previous;
};
