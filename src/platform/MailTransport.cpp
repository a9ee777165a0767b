#include "platform/MailTransport.h"

#include "platform/DesktopTool.h"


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
    // A mail client that xdg-email keeps in the foreground has the message.
    const DesktopTool::Outcome out = DesktopTool::Run(QStringLiteral("xdg-email"), Arguments(message), m_waitMs);
    if (out.ok())
        return true;
    if (error) {
        if (!out.started)
            *error = QStringLiteral("The mail program could not be started (xdg-email: %1).").arg(out.startError);
        else if (out.crashed)
            *error = QStringLiteral("The mail program stopped before it could open the message.");
        else
            *error = exitReason(out.exitCode);
    }
    return false;
}

Transport &transport()
{
    if (!current())
        current() = std::make_shared<XdgEmailTransport>();
    return *current();
}

void setTransport(std::shared_ptr<Transport> t) { current() = std::move(t); }

} // namespace Mail
