#pragma once
// The page printer: puts a report page of fixed layout on the printer,
// control by control, in twips. Every element is printed 200 twips lower
// than it stands on the page; an element inside a frame is moved by the
// frame's position.
#include <QImage>

class PageCanvas;
class PageModel;
struct PageElement;
class QWidget;

class clsPrintMaker {
public:
    // The page's vertical offset on paper.
    static constexpr double PrintOffset = 200;

    // Prints the shown controls of a page form (a cover page; other forms
    // have nothing printed here). A failure shows message 12 once and sets
    // CancelOutput, so that the rest of the run prints nothing; the result
    // says whether the page was printed.
    bool PrintForm(QWidget *page, PageCanvas &printer);
    // The same for a page model whose charts are children of `form` named
    // as their elements.
    bool PrintForm(const PageModel &page, const QWidget *form, PageCanvas &printer);

    void PrintLine(const PageModel &page, const PageElement &line, PageCanvas &printer);
    // Rectangles and circles; other shapes are not printed.
    void PrintShape(const PageModel &page, const PageElement &shape, PageCanvas &printer);
    void PrintRectangle(const PageModel &page, const PageElement &shape, PageCanvas &printer);
    void PrintCircle(const PageModel &page, const PageElement &shape, PageCanvas &printer);
    // The picture stretched to the element's box.
    void PrintPicture(const PageModel &page, const PageElement &image, const QImage &picture, PageCanvas &printer);

private:
    void PrintLabel(const PageModel &page, const PageElement &label, PageCanvas &printer);
    void PrintElement(const PageModel &page, const PageElement &e, const QWidget *form, PageCanvas &printer);
};

// The one page printer, created on first use.
clsPrintMaker &PrintMaker();

// Prints a window's client area as the screen shows it, from the sheet's
// corner at its own size, or smaller to fit the sheet.
void PrintClientArea(QWidget &window, PageCanvas &printer);

// Shows the printing error (message 12 under title 126) as a warning, after
// closing the progress window of the run.
void ShowPrintError();
