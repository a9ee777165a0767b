#pragma once
// The analysis text on the printer, page by page, each page under a printed
// header with the person's name, the logo and the page number.
#include <QMarginsF>
#include <QString>

class PageCanvas;
class QTextBlock;
class QTextDocument;
class QTextEdit;

namespace RTFPrint {

// The text's page margins in twips. The header reaches down to about 2100
// twips, so the text starts below it; left and right are equal, so the text
// sits centred under the header.
inline const QMarginsF PageMargins(2400, 2400, 2400, 2000);

// The number of pages the text takes on the printer.
int PageCount(const QTextDocument &text, const PageCanvas &printer);

// A heading: a line set in a type of its own, followed directly by the text
// it heads, with no blank line between. It never stands at the foot of a
// page without the first lines of its text, on paper or in the PDF.
bool IsHeading(const QTextBlock &block);
constexpr int LinesKeptWithHeading = 2;

} // namespace RTFPrint

// Prints the text control page by page: the header, the page's lines, a
// page break. Errors go to the caller.
void PrintRTF(const QTextEdit *text, PageCanvas &printer);
// The name in the header of a text page: the person's, or for a marriage
// the boy's and the girl's joined by " & " (only when both are given).
QString PageHeaderName();
// The same, fitted into `width` in the canvas's current font.
QString PageHeaderName(const PageCanvas &canvas, double width);
// Prints the header of one text page and advances PageNo.
void PrintPageHeader(PageCanvas &printer);
