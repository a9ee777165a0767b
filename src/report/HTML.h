#pragma once
// The page-output dispatcher: the print run and the PDF export hand over
// one page at a time in an output mode.
#include <functional>

class QTextEdit;
class QWidget;

namespace OutputMode {
constexpr int Print = 1;
constexpr int PDF = 3;
} // namespace OutputMode

// Nothing once CancelOutput is set. Print: the page's number label takes
// PageNo, the page goes to the active print job, the user interface
// repaints, a new page follows and it repaints again. PDF: the main
// window's active page goes to the PDF page writer.
void OutputTopicPage(QWidget *page, int mode);
// Unless CancelOutput is set, prints the text control page by page on the
// active print job.
void OutputTopicText(QTextEdit *text, QWidget *page, int mode);

// How a page is drawn into the PDF under way; the PDF exporter sets it.
using PdfPageWriter = std::function<void(QWidget *page)>;
void SetPdfPageWriter(PdfPageWriter writer);
