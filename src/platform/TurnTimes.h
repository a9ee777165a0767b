#pragma once
// The times the folder's turn is judged by, all following from one: how
// long a marker this copy cannot judge by its process must stay unchanged
// while it watches before it is taken over (W, 5 s). Each is measured by
// this copy's own clock, so that a holder that is only slow is never taken
// over while it renews:
// - a holder renews its marker every W/12 (417 ms): a watcher sees it
//   change a dozen times within its watch;
// - it writes without reading its marker while its last renewal is at
//   most 3W/10 old (1.5 s). A watcher starts its watch again at each
//   renewal it sees, so it takes over no sooner than W after the last one:
//   a write checked then has 7W/10 (3.5 s) to land;
// - from 3W/10 to 6W/10 (3 s) it reads its marker before it writes, and
//   goes on only where the marker is still as it left it, renewed there
//   and then: it must have missed 3 renewals for that;
// - past 6W/10 it counts the folder lost (7 renewals missed: the computer
//   slept, the program or its disk was stopped) and writes nothing more
//   in that hold, W/2.5 (2 s) before any watcher could take it over.
#include <QtGlobal>

namespace TurnTimes {

int watchMs();
void setWatchMs(int ms);
int renewalMs();
int freshMs();
int lostMs();

// Now, by the clock every one of these times is measured with: one that
// counts the time the computer was asleep (platform/BootClock.h), so a
// holder that slept through another copy's takeover finds its last renewal
// as old as it is.
qint64 nowMs();

} // namespace TurnTimes
