/*
 * Every message goes through one replaceable process-wide sink, which by default writes to
 * standard error. Recorder keeps messages for tests, and ScopedSink swaps in a sink for a scope.
 * HeldBack puts in a queue that holds back Ok notices and replays them, in order, to the sink it
 * wrapped once it ends; questions go straight through.
 */
#include "platform/Messages.h"

#include <cstdio>
#include <vector>

namespace Messages {
namespace {

class StderrSink : public Sink {
public:
    Answer show(const Message &m) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(m.title), qPrintable(m.text));
        // With no user to ask, a yes/no question counts as Yes, and Ok or OkCancel boxes get Ok.
        return m.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
};

std::shared_ptr<Sink> &current()
{
    static std::shared_ptr<Sink> s = std::make_shared<StderrSink>();
    return s;
}

} // namespace

Sink &sink() { return *current(); }

std::shared_ptr<Sink> currentSink() { return current(); }

void setSink(std::shared_ptr<Sink> s)
{
    // A null sink brings back the standard-error default, so sink() always has one to use.
    current() = s ? std::move(s) : std::make_shared<StderrSink>();
}

Answer show(const QString &text, const QString &title, Buttons buttons, Icon icon)
{
    return sink().show(Message{text, title, buttons, icon});
}

bool ask(const QString &text, const QString &title)
{
    return show(text, title, Buttons::YesNo, Icon::Question) == Answer::Yes;
}

Answer Recorder::show(const Message &m)
{
    messages.push_back(m);
    switch (m.buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        // Only a preset No gives No; any other preset, Cancel included, answers Yes.
        return answerForQuestions == Answer::No ? Answer::No : Answer::Yes;
    case Buttons::OkCancel:
        return answerForQuestions == Answer::Cancel ? Answer::Cancel : Answer::Ok;
    }
    return Answer::Ok;
}

class HeldBack::Queue : public Sink {
public:
    explicit Queue(std::shared_ptr<Sink> next) : next(std::move(next)) {}
    Answer show(const Message &m) override
    {
        if (m.buttons != Buttons::Ok)
            return next->show(m);
        held.push_back(m);
        return Answer::Ok;
    }
    std::shared_ptr<Sink> next;
    std::vector<Message> held;
};

// The queue's next and m_previous are both the sink in use when this is made.
HeldBack::HeldBack() : m_queue(std::make_shared<Queue>(currentSink())), m_previous(currentSink())
{
    setSink(m_queue);
}

HeldBack::~HeldBack()
{
    // Put back only what this replaced: a sink set since stays.
    if (currentSink() == m_queue)
        setSink(m_previous);
    // Held notices go to next, the sink from construction, even when a newer sink stays installed.
    for (const Message &m : m_queue->held)
        m_queue->next->show(m);
}

ScopedSink::ScopedSink(std::shared_ptr<Sink> s) : m_previous(currentSink()) { setSink(std::move(s)); }

ScopedSink::~ScopedSink() { setSink(m_previous); }

} // namespace Messages
