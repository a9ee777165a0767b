/*
 * Shows a modal message that can offer a "don't show again" box. ShowMessage loads the text and
 * title from the string table by number and records the message number. ShowMessageTxt shows a
 * given text. Both go through present, which shows or hides the box, reparents to the owner and
 * runs exec. Only the Close button writes the answer to SHOWERROR; Esc or the title bar reject
 * without writing.
 */
#include "startup/frmMessage.h"

#include "records/SettingsKeys.h"
#include "records/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmMessage::frmMessage(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(QStringLiteral("Message"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    chkDontShow = new QCheckBox(QStringLiteral("&Dont Show This To Me Again"), this);
    chkDontShow->setObjectName(QStringLiteral("chkDontShow"));
    cmdOK = new QPushButton(QStringLiteral("&Close"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);

    auto *top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addWidget(lblMessage, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chkDontShow);
    bottom->addStretch(1);
    bottom->addWidget(cmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    connect(cmdOK, &QPushButton::clicked, this, &frmMessage::cmdOKClick);
    resize(420, 170);
}

void frmMessage::ShowMessage(int msgId, int titleId, QWidget *owner, bool allowDontShow)
{
    // The number is stored before exec so cmdOKClick can name its key.
    m_msgId = msgId;
    present(LoadResString(msgId), LoadResString(titleId), owner, allowDontShow);
}

void frmMessage::ShowMessageTxt(const QString &text, const QString &title, QWidget *owner, bool allowDontShow)
{
    // m_msgId is left as it was, so Close writes the key of the last number given to ShowMessage,
    // or 0 if there was none.
    present(text, title, owner, allowDontShow);
}

void frmMessage::present(const QString &text, const QString &title, QWidget *owner, bool allowDontShow)
{
    // With the box hidden, cmdOKClick treats it as unticked.
    chkDontShow->setVisible(allowDontShow);
    lblMessage->setText(text);
    setWindowTitle(title);
    if (owner && owner != parentWidget())
        setParent(owner, windowFlags());
    exec();
}

void frmMessage::cmdOKClick()
{
    // Ticked means "do not show again"; an untouched box turns it back on.
    WriteIniBool(Keys::ShowError(m_msgId), !(!chkDontShow->isHidden() && chkDontShow->isChecked()));
    accept();
    // Lets the events from closing be handled before control goes back to the caller of exec.
    QApplication::processEvents();
}
