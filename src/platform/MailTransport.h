#pragma once
// Hands a message with one attachment to the desktop's mail client. The
// program uses xdg-email; tests put in a recorder.
#include <QString>

#include <memory>

namespace Mail {

struct Message {
    QString to;         // one address, display name and address alike
    QString subject;    // may be empty
    QString body;       // lines broken by CR LF
    QString attachment; // full path of the file to attach, or empty
};

class Transport {
public:
    virtual ~Transport() = default;
    // True when the message reached the mail client; otherwise false with
    // the reason in `error`.
    virtual bool send(const Message &message, QString *error) = 0;
};

// xdg-email, started with an argument list (no shell). It opens the user's
// mail client with the message composed; the user sends it from there.
class XdgEmailTransport : public Transport {
public:
    // How long to wait for xdg-email to hand over before counting the
    // message as delivered to a client that is still starting.
    explicit XdgEmailTransport(int waitMs = 30000) : m_waitMs(waitMs) {}
    bool send(const Message &message, QString *error) override;

    // The arguments passed for a message.
    static QStringList Arguments(const Message &message);

private:
    int m_waitMs;
};

// The transport in use; xdg-email unless one was set.
Transport &transport();
void setTransport(std::shared_ptr<Transport> t);

} // namespace Mail
