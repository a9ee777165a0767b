#pragma once
// The mail dialog: the exported PDF report, zipped as MUHURTA.ZIP, handed
// with a message to the user's mail client.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmEmail : public QDialog {
    Q_OBJECT
public:
    // What the dialog sends (the kinds of MailKind): an HTML report, which
    // no command of the program sends, or the PDF report.
    static constexpr int HTMLReport = 1;
    static constexpr int PDFReport = 2;

    explicit frmEmail(int kind = PDFReport, QWidget *parent = nullptr);
    int Kind() const { return m_kind; }

    // The address holds an "@" and a "." (anywhere); otherwise the user is
    // told and the focus goes back to the address.
    bool Validated();

    // The exported PDF file that goes with the mail.
    QString ReportFile;

    // Where the archive is made: a folder of the user's own.
    static QString ZipFolder();
    static QString ZipPath();
    static QString ProposedPDFText();
    // The text that goes out: the message as left in the box, then the
    // generated-by lines; line breaks CR LF.
    QString NoteText() const;

    QLabel *lblMailTo = nullptr;
    QLineEdit *txtMailTo = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtSubject = nullptr;
    QPlainTextEdit *txtMailText = nullptr;
    QLabel *lblStatus = nullptr;
    QPushButton *cmdSendMail = nullptr;
    QLabel *Image1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Load();
    void cmdSendMail_Click();
    void FillPDFMailText();
    void SendPDFMail();
    bool ZipReport();
    bool SendMail();
    void Pause(int seconds);
    void setStatus(const QString &text);

    int m_kind;
};
