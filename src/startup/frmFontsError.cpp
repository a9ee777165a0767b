/*
 * Shows why report fonts could not be set up. Each CheckFonts runs ReportFontInstaller's check,
 * either on its default list or on the given fonts and folder. It passes the result to explain,
 * which shows this window modally only when a needed font is missing and could not be installed,
 * then returns the check unchanged. Label4 is created hidden and never placed in the layout.
 */
#include "startup/frmFontsError.h"

#include "records/SettingsKeys.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmFontsError::frmFontsError(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFontsError"));
    setWindowTitle(QStringLiteral("Fonts Not Installed"));
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    Label1 = new QLabel(QStringLiteral("Some Fonts are not installed. "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label4 = new QLabel(this); // only for trying font names
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->hide();
    Command1 = new QPushButton(QStringLiteral("&Proceed"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);

    auto *top = new QHBoxLayout;
    top->addWidget(Picture1, 0, Qt::AlignTop);
    top->addWidget(Label1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(Command1, 0, Qt::AlignRight);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    resize(460, 260);
}

QString frmFontsError::ExplanationText()
{
    // The text is static, so it can be read without building the window. The program's title is
    // put in from Keys::AppTitle.
    return QStringLiteral("Some Fonts are not installed.\n\n") + QString::fromLatin1(Keys::AppTitle)
           + QStringLiteral(" May not be able to display some regional languages correctly. ")
           + QStringLiteral("The software tried to install these fonts automatically, but failed. You will have to "
                            "install these fonts manually.")
           + QStringLiteral("\n\nThere may be too many fonts installed, please delete about 10 fonts, reboot your PC "
                            "and try again. Or use the 'Control Panel' to install the fontsl.")
           + QStringLiteral("\n\nTo continue running the software, click 'Proceed.'");
}

FontCheck frmFontsError::explain(QWidget *owner, const FontCheck &check)
{
    // The window appears only when both conditions hold. If fonts were missing but all got
    // installed, or none were missing, it stays silent.
    if (check.someMissing && !check.allInstalled) {
        Label1->setText(ExplanationText());
        // Passing the current flags keeps this a top-level dialog. A plain setParent would turn it
        // into a child widget drawn inside the owner.
        if (owner && owner != parentWidget())
            setParent(owner, windowFlags());
        // Blocks until Proceed accepts or the user closes the window; either way the start-up goes
        // on.
        exec();
    }
    // The check is returned whether or not the window was shown, so the caller always gets the
    // same result.
    return check;
}

FontCheck frmFontsError::CheckFonts(QWidget *owner) { return explain(owner, ReportFontInstaller::CheckFonts()); }

FontCheck frmFontsError::CheckFonts(QWidget *owner, const std::vector<ReportFont> &fonts, const QString &folder)
{
    return explain(owner, ReportFontInstaller::CheckFonts(fonts, folder));
}
