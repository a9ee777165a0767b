// The output commands of the main window: printing, PDF export and mail.
#include "report/mdiMother.h"

#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "report/PrintJob.h"
#include "report/PrinterSetup.h"
#include "report/RTFPrint.h"
#include "report/SaveFileDialog.h"
#include "report/clsPDFExporter.h"
#include "report/clsPrintMaker.h"
#include "report/frmEmail.h"
#include "report/frmMuhuTxt.h"
#include "report/frmPrint.h"
#include "startup/RunState.h"
#include "records/ExportTarget.h"
#include "records/Globals.h"
#include "records/MuhuCategory.h"
#include "records/StringTable.h"
#include "records/clsPerson.h"

#include <QComboBox>
#include <QCoreApplication>

#include <exception>

// Cancel leaves the printer as it was.
void mdiMother::mnuPrintSetup_Click() { ShowPrinterSetup(this); }

void mdiMother::PrintIt()
{
    frmPrint *dialog = frmPrint::Loaded();
    if (!dialog)
        dialog = new frmPrint(this);
    dialog->setMode(1);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

// The cover page as the screen shows it, on one sheet; the analysis text
// over as many sheets as it needs.
void mdiMother::PrintCurrentTopic()
{
    Globals::PageNo = 0;
    const int index = cmbTopic->currentIndex();
    if (Globals::AppMode != Globals::MuhurthaMode || (index != 0 && index != 1))
        return;
    QWidget *page = ActiveChild();
    if (!page)
        return;
    std::unique_ptr<PrintJob> job = OpenPrintJob();
    if (!EnsurePrintDestination(job, this))
        return;
    RunState::Scope run;
    RunGuarded(
        QStringLiteral("Printer Error"),
        [&] {
            if (index == 0)
                PrintClientArea(*page, *job);
            else if (auto *text = qobject_cast<frmMuhuTxt *>(page))
                PrintRTF(text->rtfText, *job);
            if (!job->EndDoc())
                throw PrintError(job->errorString().isEmpty() ? QStringLiteral("The printer did not take the document.")
                                                              : job->errorString());
        },
        GuardOptions{Messages::Icon::Warning, LoadResString(12), [&] { job->KillDoc(); }, {}});
}

// No command of the program mails an HTML report; the dialog acts only on
// the PDF kind.
void mdiMother::SendMailHTML()
{
    Globals::MailKind = frmEmail::HTMLReport;
    frmEmail mail(Globals::MailKind, this);
    mail.exec();
}

void mdiMother::SendMailPDF()
{
    Globals::MailKind = frmEmail::PDFReport;
    frmEmail mail(Globals::MailKind, this);
    mail.ReportFile = PDFExporter().filename();
    mail.exec();
}

bool mdiMother::GetPDFFile()
{
    QString proposed;
    if (Globals::AppMode == Globals::MuhurthaMode) {
        if (!IsMarriageCategory(CurrentMuhurtha().MuhuCategory()))
            proposed = (Globals::PersonPlanets ? Globals::PersonPlanets->clsPerson().Name() : QString()) +
                       QStringLiteral("-Muhurtha.PDF");
        else
            proposed = QStringLiteral("MarriageMuhurat.PDF");
    }
    const QString chosen = SaveFileDialog::Ask(this, QStringLiteral("Save"),
                                               QStringLiteral("Portable Document Format (*.PDF *.pdf)"), proposed);
    PDFExporter().setFilename(chosen);
    QCoreApplication::processEvents();
    return !chosen.isEmpty();
}

bool mdiMother::ExportPDF()
{
    bool ok = false;
    RunGuarded(QStringLiteral("Error Writing File"), [&] { ok = WritePDF(); }, Messages::Icon::Warning);
    return ok;
}

// Asks for the file and writes it; a failure the exporter reports is told
// here, an error it raises goes to the caller's guard.
bool mdiMother::WritePDF()
{
    if (!GetPDFFile())
        return false;
    const QString refusal = ExportTarget::Refusal(PDFExporter().filename());
    if (!refusal.isEmpty()) {
        Messages::show(refusal, QStringLiteral("Error Writing File"), Messages::Buttons::Ok, Messages::Icon::Warning);
        return false;
    }
    RunState::Scope run;
    clsPDFExporter &pdf = PDFExporter();
    bool ok = pdf.StartExport() && pdf.ExportHoroscope();
    // A file that could not be finished is no export either.
    ok = pdf.FinishFile() && ok;
    if (!ok)
        Messages::show(clsPDFExporter::FailureText(pdf.filename(), pdf.error()),
                       QStringLiteral("Error Writing File"), Messages::Buttons::Ok, Messages::Icon::Warning);
    return ok;
}

void mdiMother::mnuFileMailPDF_Click()
{
    if (ExportPDF())
        SendMailPDF();
}
