#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTextBrowser;

// The About window: the program's title and version over a short text.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    // Major, ".", minor and the revision written next to it (1.8 rev 0 -> "1.80").
    static QString VersionText(int major, int minor, int revision);

    QLabel *lblVerNo = nullptr;
    QTextBrowser *rtf = nullptr;
    QPushButton *cmdOK = nullptr;
};
