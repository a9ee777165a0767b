#pragma once
// The save box of the output commands. The program shows a file dialog;
// tests hand in the answer instead.
#include <QString>

#include <functional>

class QWidget;

namespace SaveFileDialog {

// The chosen file's full name, or empty when the user cancelled.
using Chooser = std::function<QString(QWidget *owner, const QString &title, const QString &filter,
                                      const QString &proposedName)>;

// Null puts the file dialog back.
void SetChooser(Chooser chooser);

// Asks for a file to write; the proposed name starts in the documents folder.
// The dialog asks before an existing file is overwritten.
QString Ask(QWidget *owner, const QString &title, const QString &filter, const QString &proposedName);

} // namespace SaveFileDialog
