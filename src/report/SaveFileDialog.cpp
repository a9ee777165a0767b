/*
 * Asks the user for a file to save, through a stored chooser callback when one is set or else
 * through a Qt save dialog opened in the documents folder. Ask first fits the proposed name to the
 * disk's limit; SetChooser replaces the callback, and an empty one brings the dialog back.
 */
#include "report/SaveFileDialog.h"

#include "platform/SafeFile.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace SaveFileDialog {
namespace {

QString showDialog(QWidget *owner, const QString &title, const QString &filter, const QString &proposedName)
{
    QFileDialog dialog(owner, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    // A name typed without a suffix gets "PDF" appended, whatever the filter shows.
    dialog.setDefaultSuffix(QStringLiteral("PDF"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.selectFile(proposedName);
    // Cancel, or an accept with no file selected, gives an empty name.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

Chooser &chooser()
{
    // One chooser for the whole program, empty until SetChooser sets one.
    static Chooser c;
    return c;
}

} // namespace

void SetChooser(Chooser c) { chooser() = std::move(c); }

QString Ask(QWidget *owner, const QString &title, const QString &filter, const QString &proposedName)
{
    // A name made from a person's name may be longer than the disk takes.
    const QString proposed = SafeFile::fitFileName(proposedName);
    if (chooser())
        return chooser()(owner, title, filter, proposed);
    return showDialog(owner, title, filter, proposed);
}

} // namespace SaveFileDialog
