// Person exchange files: a person file (.ZVP) holds the single person of the
// entry window, a database file (.ZVD) every stored person. Both are copies
// of the shipped template with its one Person table; either kind merges
// into the records database by appending its rows.
#include "entry/PlaceFields.h"
#include "entry/frmLogin.h"

#include "platform/Folders.h"
#include "platform/Messages.h"
#include "records/Globals.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

QString templatePath() { return Folders::programFile(QStringLiteral("EPHE/COMMON/ExpTemp.ZVP")); }

QString insertSql()
{
    QStringList quoted, marks;
    for (const QString &c : frmLogin::PersonColumns()) {
        quoted << Database::quoteId(c);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO Person (%1) VALUES (%2)").arg(quoted.join(QLatin1Char(',')),
                                                                      marks.join(QLatin1Char(',')));
}

// A fresh exchange file under `path`, copied from the template; null when
// it cannot be made.
DatabasePtr newExchangeFile(const QString &path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return nullptr;
    if (!QFile::copy(templatePath(), path))
        return nullptr;
    // The shipped template may be read-only; its copy is the user's file.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    return Database::open(path);
}

// Appends every row of `from`'s Person table to `to`'s, the eighteen columns by name.
int appendPersons(const DatabasePtr &from, const DatabasePtr &to)
{
    RecordSet source = RecordSet::table(from, QStringLiteral("Person"));
    const QString sql = insertSql();
    int copied = 0;
    for (source.moveFirst(); !source.eof(); source.moveNext()) {
        QVariantList values;
        for (const QString &c : frmLogin::PersonColumns())
            values << source.field(c);
        to->exec(sql, values);
        ++copied;
    }
    return copied;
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
    FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save Person Details To File");
    request.filter = QStringLiteral("Person Details (*.ZVP)");
    request.fileName = cmbPerson->currentText() + QStringLiteral(".ZVP");
    request.defaultExt = QStringLiteral(".ZVP");
    const QString path = askFileName(request);
    if (path.isEmpty())
        return;
    try {
        DatabasePtr file = newExchangeFile(path);
        if (!file)
            return;
        file->exec(insertSql(), PersonFromFields());
    } catch (const DatabaseError &) {
        // The export ends without a word, as a cancelled one does.
    }
}

void frmLogin::ExportDatabase()
{
    FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save Database To File");
    request.filter = QStringLiteral("ZVD Database (*.ZVD)");
    request.fileName = QStringLiteral("Untitled.ZVD");
    request.defaultExt = QStringLiteral(".ZVD");
    const QString path = askFileName(request);
    if (path.isEmpty() || !Globals::RecosDB)
        return;
    try {
        DatabasePtr file = newExchangeFile(path);
        if (!file)
            return;
        file->exec(QStringLiteral("BEGIN"));
        appendPersons(Globals::RecosDB, file);
        file->exec(QStringLiteral("COMMIT"));
    } catch (const DatabaseError &) {
        // The export ends without a word, as a cancelled one does.
    }
}

void frmLogin::MergeDB(bool isDB)
{
    FileDialogRequest request;
    request.title = isDB ? QStringLiteral("Merge Database") : QStringLiteral("Import Person Details");
    request.filter = isDB ? QStringLiteral("ZVD Database (*.ZVD)") : QStringLiteral("Person Details (*.ZVP)");
    const QString path = askFileName(request);
    if (path.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        if (!Globals::RecosDB)
            throw DatabaseError(QStringLiteral("The records database is not open."));
        // Only the chosen file is opened, and only for reading.
        DatabasePtr file = Database::open(path, Database::Mode::ReadOnly);
        if (appendPersons(file, Globals::RecosDB) > 0)
            FillPersonLists();
    } catch (const DatabaseError &e) {
        QApplication::restoreOverrideCursor();
        Messages::show(QStringLiteral("Error! Could Not Import Database.\n ") + e.text(),
                       QStringLiteral("Error Occurred!"), Messages::Buttons::Ok, Messages::Icon::Warning);
        return;
    }
    QApplication::restoreOverrideCursor();
}
