#pragma once
#include <QString>

#include <functional>
#include <memory>

// How calculation code talks to the user without opening a window itself:
// the caller injects a sink. The windows show a message box; tests record.
namespace Messages {

enum class Buttons { Ok, YesNo, OkCancel };
enum class Icon { None, Information, Warning, Critical, Question };
enum class Answer { Ok, Yes, No, Cancel };

struct Message {
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
};

class Sink {
public:
    virtual ~Sink() = default;
    virtual Answer show(const Message &m) = 0;
};

// The sink in use; without one set, messages go to standard error and are answered Ok/Yes.
Sink &sink();
void setSink(std::shared_ptr<Sink> s);

Answer show(const QString &text, const QString &title, Buttons buttons = Buttons::Ok, Icon icon = Icon::None);
bool ask(const QString &text, const QString &title); // yes/no question; true on Yes

// Keeps every message; answers with a preset answer (Ok for Ok boxes).
class Recorder : public Sink {
public:
    Answer show(const Message &m) override;
    std::vector<Message> messages;
    Answer answerForQuestions = Answer::Yes;
};

// Installs a sink for the lifetime of the object, then puts the previous one back.
class ScopedSink {
public:
    explicit ScopedSink(std::shared_ptr<Sink> s);
    ~ScopedSink();
    ScopedSink(const ScopedSink &) = delete;
    ScopedSink &operator=(const ScopedSink &) = delete;

private:
    std::shared_ptr<Sink> m_previous;
};

std::shared_ptr<Sink> currentSink();

// Holds back the notices (Ok boxes) shown while it lives and shows them, in
// order, through the sink it replaced when it ends. A change that holds a
// lock declares one before the lock, so its messages come once the lock is
// let go and no other copy of the program waits on a message box.
// Questions are asked at once.
class HeldBack {
public:
    HeldBack();
    ~HeldBack();
    HeldBack(const HeldBack &) = delete;
    HeldBack &operator=(const HeldBack &) = delete;

private:
    class Queue;
    std::shared_ptr<Queue> m_queue;
    std::shared_ptr<Sink> m_previous;
};

} // namespace Messages
