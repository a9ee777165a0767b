/*
 * Hands finished pages to the active print job or to the PDF page writer, checking the global
 * cancel flag first. The PDF writer is a function kept in a single static slot, which
 * SetPdfPageWriter replaces.
 */
#include "report/HTML.h"

#include "report/PrintJob.h"
#include "report/RTFPrint.h"
#include "report/clsPrintMaker.h"
#include "report/frmMuhuCover.h"
#include "report/frmMuhuTxt.h"
#include "report/mdiMother.h"
#include "records/Globals.h"

#include <QApplication>

namespace {

PdfPageWriter &pdfWriter()
{
    // This is a function-local static, so the writer exists from first use and stays empty until
    // it is set.
    static PdfPageWriter w;
    return w;
}

void setPageNo(QWidget *page, int number)
{
    // Only the cover and text forms carry a page number; any other widget is printed without one.
    if (auto *cover = qobject_cast<frmMuhuCover *>(page))
        cover->setPageNo(number);
    else if (auto *text = qobject_cast<frmMuhuTxt *>(page))
        text->setPageNo(number);
}

} // namespace

void SetPdfPageWriter(PdfPageWriter writer) { pdfWriter() = std::move(writer); }

void OutputTopicPage(QWidget *page, int mode)
{
    if (Globals::CancelOutput)
        return;
    if (mode == OutputMode::Print) {
        PrintJob *printer = ActivePrintJob();
        if (!printer)
            return;
        setPageNo(page, Globals::PageNo);
        PrintMaker().PrintForm(page, *printer);
        QApplication::processEvents();
        printer->newPage();
        QApplication::processEvents();
    } else if (mode == OutputMode::PDF) {
        mdiMother *main = mdiMother::Loaded();
        // PDF mode draws the main window's active child, not the page passed in. Nothing is drawn
        // when there is no main window or no writer.
        if (main && pdfWriter())
            pdfWriter()(main->ActiveChild());
    }
}

void OutputTopicText(QTextEdit *text, QWidget *, int)
{
    if (Globals::CancelOutput)
        return;
    if (PrintJob *printer = ActivePrintJob())
        PrintRTF(text, *printer);
}
