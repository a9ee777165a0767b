#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// A message of the string table (or a given text), shown modally, that can
// offer "&Dont Show This To Me Again"; the answer is kept per message number
// in section SHOWERROR of GENDAT.INI.
class frmMessage : public QDialog {
    Q_OBJECT
public:
    explicit frmMessage(QWidget *parent = nullptr);

    void ShowMessage(int msgId, int titleId, QWidget *owner, bool allowDontShow);
    void ShowMessageTxt(const QString &text, const QString &title, QWidget *owner, bool allowDontShow);

    int MessageId() const { return m_msgId; }

    QLabel *lblMessage = nullptr;
    QCheckBox *chkDontShow = nullptr;
    QPushButton *cmdOK = nullptr;
    QLabel *Image1 = nullptr;

private:
    void present(const QString &text, const QString &title, QWidget *owner, bool allowDontShow);
    void cmdOKClick();
    int m_msgId = 0;
};
