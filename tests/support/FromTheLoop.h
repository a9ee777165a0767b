#pragma once
// An action run as a user's event comes: shared by the tests and the
// benchmark, which builds FromTheLoop.cpp with its own sources.
#include <functional>

namespace TestSupport {

// Runs `action` as a user's event comes: from the event loop, which gets
// control back once the action is done and then ends.
void fromTheLoop(const std::function<void()> &action);

} // namespace TestSupport
