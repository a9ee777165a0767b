#include "platform/MailTransport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace Mail {
namespace {

std::shared_ptr<Transport> &current()
{
    static std::shared_ptr<Transport> t;
    return t;
}

// One short sentence: xdg-email's own output runs to pages of the
// helpers it tried, and repeats the whole message.
QString exitReason(int code)
{
    switch (code) {
    case 1: return QStringLiteral("The mail program was given a message it could not read.");
    case 2: return QStringLiteral("The attachment could not be found.");
    case 3: return QStringLiteral("No mail program is set up on this system.");
    case 4: return QStringLiteral("The mail program could not open the message.");
    case 5: return QStringLiteral("The mail program may not read the attachment.");
    default: return QStringLiteral("The mail program could not open the message (code %1).").arg(code);
    }
}

} // namespace

// --to keeps the address an address: xdg-email would take a leading "-" as
// an option and a "mailto:" text as a whole mail link. An empty subject or
// body is left out, which xdg-email refuses as a missing argument.
QStringList XdgEmailTransport::Arguments(const Message &message)
{
    QStringList args{QStringLiteral("--utf8")};
    if (!message.subject.isEmpty())
        args << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        args << QStringLiteral("--body") << message.body;
    if (!message.attachment.isEmpty())
        args << QStringLiteral("--attach") << message.attachment;
    args << QStringLiteral("--to") << message.to;
    return args;
}

bool XdgEmailTransport::send(const Message &message, QString *error)
{
    // Owned by the application: a mail client that xdg-email keeps in the
    // foreground must outlive this call, and deleting a running QProcess
    // would end it.
    auto *process = new QProcess(QCoreApplication::instance());
    // What it prints is not read: the exit code says what went wrong.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    QEventLoop wait;
    bool failedToStart = false;
    QObject::connect(process, &QProcess::finished, &wait, &QEventLoop::quit);
    QObject::connect(process, &QProcess::errorOccurred, &wait, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            failedToStart = true;
            wait.quit();
        }
    });
    QTimer::singleShot(m_waitMs, &wait, &QEventLoop::quit);
    process->start(QStringLiteral("xdg-email"), Arguments(message));
    if (!failedToStart)
        wait.exec();

    if (process->state() != QProcess::NotRunning) {
        // Still opening the client: handed over.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    process->deleteLater();
    if (failedToStart) {
        if (error)
            *error = QStringLiteral("The mail program could not be started (xdg-email: %1).").arg(process->errorString());
        return false;
    }
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) {
        if (error)
            *error = process->exitStatus() == QProcess::NormalExit
                         ? exitReason(process->exitCode())
                         : QStringLiteral("The mail program stopped before it could open the message.");
        return false;
    }
    return true;
}

Transport &transport()
{
    if (!current())
        current() = std::make_shared<XdgEmailTransport>();
    return *current();
}

void setTransport(std::shared_ptr<Transport> t) { current() = std::move(t); }

} // namespace Mail
