#pragma once
#include "platform/Messages.h"

// Shows the messages of calculation code in a message box over the active
// window.
class MessageBoxSink : public Messages::Sink {
public:
    Messages::Answer show(const Messages::Message &m) override;
};
