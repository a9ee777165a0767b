#pragma once
// The clock by which the program judges the folder's turn: how long since a
// holder last renewed its marker, how long a watcher has seen a marker stay
// unchanged, how long a wait has lasted. It counts the time the computer was
// asleep (on Linux the boot clock): the monotonic clock and
// std::chrono::steady_clock stop during a suspend, so a holder whose
// computer slept through another copy's takeover would find its last
// renewal a moment old.
#include <QtGlobal>

namespace BootClock {

// Milliseconds since the computer started, sleep included.
qint64 nowMs();

} // namespace BootClock
