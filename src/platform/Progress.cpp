/*
 * Keeps one program-wide progress sink: silent until set, and silent again whenever set is given
 * null.
 */
#include "platform/Progress.h"

namespace {
std::shared_ptr<Progress> &slot()
{
    // Made on first use, so current() finds a sink even before any set().
    static std::shared_ptr<Progress> p = std::make_shared<NullProgress>();
    return p;
}
} // namespace

namespace ProgressSink {
Progress &current() { return *slot(); }
void set(std::shared_ptr<Progress> p) { slot() = p ? std::move(p) : std::make_shared<NullProgress>(); }
} // namespace ProgressSink
