// The output commands of the main window: printing, PDF export and mail.
#include "report/mdiMother.h"

void mdiMother::mnuPrintSetup_Click() {}

void mdiMother::PrintIt() {}

void mdiMother::PrintCurrentTopic() {}

void mdiMother::SendMailHTML() {}

void mdiMother::SendMailPDF() {}

bool mdiMother::GetPDFFile() { return false; }

bool mdiMother::ExportPDF() { return false; }

void mdiMother::mnuFileMailPDF_Click()
{
    if (ExportPDF())
        SendMailPDF();
}
