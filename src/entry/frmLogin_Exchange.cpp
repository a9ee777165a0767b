// Person exchange files: a person file (.ZVP) holds the single person of the
// entry window, a database file (.ZVD) every stored person. Both are copies
// of the shipped template with its one Person table; either kind merges
// into the records database by appending its rows.
#include "entry/PlaceFields.h"
#include "entry/frmLogin.h"

#include "platform/ErrorGuard.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "records/ExportTarget.h"
#include "records/Globals.h"
#include "records/PersonChecks.h"
#include "records/PersonExchange.h"
#include "startup/frmStatus.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <functional>

namespace {

QString templatePath() { return Folders::programFile(QStringLiteral("EPHE/COMMON/ExpTemp.ZVP")); }

const QString kErrorTitle = QStringLiteral("Error Occurred!");

void showError(const QString &what, const QString &why)
{
    Messages::show(what + QStringLiteral("\n ") + why, kErrorTitle, Messages::Buttons::Ok, Messages::Icon::Warning);
}

// Writes an exchange file, or says why it could not; an older file of the
// name stays whole unless the new one is complete.
void exportTo(const QString &path, const QString &failure, const std::function<PersonExchange::Rows()> &rows)
{
    const QString refusal = ExportTarget::Refusal(path);
    if (!refusal.isEmpty()) {
        showError(failure, refusal);
        return;
    }
    RunGuarded(kErrorTitle, [&] { PersonExchange::WriteFile(templatePath(), path, rows()); },
               GuardOptions{Messages::Icon::Warning, {}, {}, [&](const QString &why) { showError(failure, why); }});
}

// Every stored person as an export writes it. A file the import would
// refuse is no copy of the persons: a stored person that fails the checks
// is named for the user to correct. A person an older save stored without
// a place is exported as the merge takes it.
PersonExchange::Rows storedPersons()
{
    if (!Globals::RecosDB)
        throw DatabaseError(QStringLiteral("The records database is not open."));
    NullProgress quiet;
    PersonExchange::Rows rows = PersonExchange::ReadPersons(*Globals::RecosDB, quiet);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (const auto problem = PersonChecks::CheckRow(rows[i], PersonChecks::NoPlace::Kept))
            throw DatabaseError(DatabaseError::Cause::Other, PersonChecks::StoredRowMessage(i + 1, rows[i], *problem));
        PersonChecks::StoredForm(rows[i]);
    }
    return rows;
}

} // namespace

QString frmLogin::askFileName(const FileDialogRequest &request)
{
    QString name;
    if (FileDialog) {
        name = FileDialog(request);
    } else {
        // The Qt filter form of "Person Details (*.ZVP)".
        const QString start = request.fileName.isEmpty() ? m_dialogFileName : request.fileName;
        QFileDialog dialog(this, request.title, start, request.filter);
        dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!request.defaultExt.isEmpty())
            dialog.setDefaultSuffix(request.defaultExt.mid(1));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            name = dialog.selectedFiles().constFirst();
    }
    if (!name.isEmpty())
        m_dialogFileName = name;
    return name;
}

void frmLogin::ExportPerson()
{
    // The box being typed in is taken before its name presets the file's,
    // and what the program writes, its own import takes back: a person
    // refused is told before a file name is asked for.
    const std::optional<QVariantList> person = CheckedPerson(PersonUse::Export);
    if (!person)
        return;
    FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save Person Details To File");
    request.filter = QStringLiteral("Person Details (*.ZVP)");
    request.fileName = cmbPerson->currentText() + QStringLiteral(".ZVP");
    request.defaultExt = QStringLiteral(".ZVP");
    const QString path = askFileName(request);
    if (path.isEmpty())
        return;
    exportTo(path, QStringLiteral("Error! Could Not Save Person Details."),
             [&person] { return PersonExchange::Rows{*person}; });
}

void frmLogin::ExportDatabase()
{
    const QString failure = QStringLiteral("Error! Could Not Export Database.");
    // A stored person the export would refuse is named before a file name
    // is asked for; the persons are read again for the file itself.
    if (!RunGuarded(kErrorTitle, [] { storedPersons(); },
                    GuardOptions{Messages::Icon::Warning, {}, {}, [&](const QString &why) { showError(failure, why); }}))
        return;
    FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save Database To File");
    request.filter = QStringLiteral("ZVD Database (*.ZVD)");
    request.fileName = QStringLiteral("Untitled.ZVD");
    request.defaultExt = QStringLiteral(".ZVD");
    const QString path = askFileName(request);
    if (path.isEmpty())
        return;
    exportTo(path, failure, storedPersons);
}

void frmLogin::MergeDB(bool isDB)
{
    FileDialogRequest request;
    request.title = isDB ? QStringLiteral("Merge Database") : QStringLiteral("Import Person Details");
    request.filter = isDB ? QStringLiteral("ZVD Database (*.ZVD)") : QStringLiteral("Person Details (*.ZVP)");
    const QString path = askFileName(request);
    if (path.isEmpty())
        return;
    // The file is read whole before anything is stored, and stored in one
    // transaction: a bad file adds nobody. The window takes no clicks while
    // the progress window repaints.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    frmStatus status;
    status.MergeStatus();
    status.show();
    int added = 0;
    const auto giveBack = [&] {
        status.close();
        setEnabled(true);
        QApplication::restoreOverrideCursor();
    };
    // Whatever failed, the window is given back before the message.
    const bool merged = RunGuarded(
        kErrorTitle,
        [&] {
            if (!Globals::RecosDB)
                throw DatabaseError(QStringLiteral("The records database is not open."));
            added = PersonExchange::MergeFile(path, *Globals::RecosDB, status);
        },
        GuardOptions{Messages::Icon::Warning, {}, giveBack,
                     [](const QString &why) { showError(QStringLiteral("Error! Could Not Import Database."), why); }});
    if (!merged)
        return;
    giveBack();
    if (added == 0)
        return;
    RunGuarded(kErrorTitle, [this] { FillPersonLists(); }, Messages::Icon::Warning);
}
