#pragma once
#include "startup/ReportFontInstaller.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The report font check at start: silent when every font is there or could
// be registered; otherwise a window explains what failed and the start-up
// goes on with Proceed.
class frmFontsError : public QDialog {
    Q_OBJECT
public:
    explicit frmFontsError(QWidget *parent = nullptr);

    // Checks the fonts; shows this window modally over `owner` when a
    // registration failed. Returns what the check found.
    FontCheck CheckFonts(QWidget *owner);
    FontCheck CheckFonts(QWidget *owner, const std::vector<ReportFont> &fonts, const QString &folder);

    static QString ExplanationText();

    QLabel *Label1 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Picture1 = nullptr;
    QPushButton *Command1 = nullptr;

private:
    FontCheck explain(QWidget *owner, const FontCheck &check);
};
