#pragma once
#include <memory>

// How a long loop reports how far it is and lets the window repaint. The
// window layer implements it with the progress window; tests record.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void setValue(int value) = 0; // 0..100
    virtual void yield() {}                // let the user interface repaint
};

class NullProgress : public Progress {
public:
    void setValue(int) override {}
};

namespace ProgressSink {
Progress &current();
void set(std::shared_ptr<Progress> p); // null restores the silent one
} // namespace ProgressSink
