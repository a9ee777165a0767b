// The output commands of the main window: printing, PDF export and mail.
#include "report/mdiMother.h"

#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/Messages.h"
#include "report/SaveFileDialog.h"
#include "report/clsPDFExporter.h"
#include "report/frmEmail.h"
#include "startup/RunState.h"
#include "startup/frmMessage.h"
#include "startup/records/Globals.h"
#include "startup/records/clsPerson.h"

#include <QCoreApplication>

#include <exception>

void mdiMother::mnuPrintSetup_Click() {}

void mdiMother::PrintIt() {}

void mdiMother::PrintCurrentTopic() {}

// No command of the program mails an HTML report; the dialog acts only on
// the PDF kind.
void mdiMother::SendMailHTML()
{
    Globals::MailKind = 1;
    frmEmail mail(this);
    mail.exec();
}

void mdiMother::SendMailPDF()
{
    Globals::MailKind = 2;
    frmEmail mail(this);
    mail.ReportFile = PDFExporter().filename();
    mail.exec();
}

bool mdiMother::GetPDFFile()
{
    QString proposed;
    if (Globals::AppMode == 3) {
        if (CurrentMuhurtha().MuhuCategory() != QLatin1String("MARRIAGE"))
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
    try {
        if (!GetPDFFile())
            return false;
        RunState::Scope run;
        clsPDFExporter &pdf = PDFExporter();
        bool ok = pdf.StartExport() && pdf.ExportHoroscope();
        // A file that could not be finished is no export either.
        ok = pdf.FinishFile() && ok;
        if (!ok) {
            frmMessage message(this);
            message.ShowMessageTxt(
                QStringLiteral("Could not write to file. File could be open or set to 'Read Only' attribute."),
                QStringLiteral("Error Writing File"), this, false);
        }
        return ok;
    } catch (const std::exception &e) {
        Messages::show(QString::fromLocal8Bit(e.what()), QStringLiteral("Error Writing File"), Messages::Buttons::Ok,
                       Messages::Icon::Warning);
    } catch (...) {
    }
    return false;
}

void mdiMother::mnuFileMailPDF_Click()
{
    if (ExportPDF())
        SendMailPDF();
}
