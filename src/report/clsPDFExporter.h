#pragma once
// Writes the report of the current search into one PDF file: every topic of
// the main window becomes one or more A4 pages. The cover page's controls
// are mapped one by one onto the page (twips / 5.67 = tenths of a
// millimetre); the analysis text is flowed line by line onto as many text
// pages as it needs, each under the page frame with its page number.
#include "platform/FileError.h"

#include <QString>

#include <functional>
#include <memory>

class Kundali;
class PageCanvas;
class PageModel;
class QFont;
class QTextBlock;
class QTextEdit;
class QWidget;
class frmStatus;
struct PageElement;

class clsPDFExporter {
public:
    // Makes the document for a file name; null when it cannot be created.
    // Tests hand in a recording canvas; the program writes a PdfCanvas.
    using CanvasMaker = std::function<std::unique_ptr<PageCanvas>(const QString &fileName)>;

    static constexpr double TwipsPerUnit = 5.67;
    // The text page, in tenths of a millimetre.
    static constexpr double TextTop = 400;
    static constexpr double TextLeft = 200;
    static constexpr double TextRight = 1800;
    static constexpr double LineFill = 1570;
    static constexpr double TextBottom = 2600;

    explicit clsPDFExporter(CanvasMaker maker = {});
    ~clsPDFExporter();
    clsPDFExporter(const clsPDFExporter &) = delete;
    clsPDFExporter &operator=(const clsPDFExporter &) = delete;

    QString filename() const { return m_fileName; }
    void setFilename(const QString &name) { m_fileName = name; }

    // Opens the document; false when the file cannot be written. An error
    // the canvas maker raises is passed on.
    bool StartExport();
    // Ends the document and writes the file; false when that failed (also
    // when no document was open).
    bool FinishFile();
    // Why the last document could not be opened or written; no cause when
    // nothing was said.
    FileError error() const { return m_error; }
    // The message for a PDF file that could not be written for `why`: the
    // read-only text where that is the cause (with the file and the
    // system's words after it), else the cause found.
    static QString FailureText(const QString &file, const FileError &why);
    // Draws a page form into the current PDF page: the cover page's
    // controls, or the analysis page's text over as many pages as it needs.
    void PrintForm(QWidget &page);
    void PrintForm(const PageModel &page, Kundali *chart);
    void PrintLabel(const PageModel &page, const PageElement &label);
    // Every topic of the main window, one after the other.
    bool ExportHoroscope();
    void NewTopic();

    // The open document, or null.
    PageCanvas *canvas() const { return m_canvas.get(); }

private:
    void PrintLine(const PageModel &page, const PageElement &line);
    void PrintShape(const PageModel &page, const PageElement &shape);
    void PrintRectangle(const PageModel &page, const PageElement &shape);
    void PrintCircle(const PageElement &shape);
    void PrintTextControl(QTextEdit &text);
    void KeepHeadingWithText(const QTextBlock &heading, const QFont &base);
    void PrintTextLine(const QString &line);
    QString WriteLongWord(const QString &word);
    void WriteTextLine(const QString &text);
    void NewTextPage();
    void PrintPageFrame();
    void ShowProgress(int value);

    CanvasMaker m_maker;
    QString m_fileName;
    FileError m_error;
    std::unique_ptr<PageCanvas> m_canvas;
    double m_textY = 0;
    frmStatus *m_status = nullptr;
};

// The exporter of the search shown, created on first use.
clsPDFExporter &PDFExporter();
