#pragma once
// Taking over a marker judged left over (platform/MarkerJudge.h): the one
// waiting copy that makes the taking file beside it moves it away, and only
// while it is still exactly what was judged, so no copy removes a marker
// another has just made, or one its copy has rewritten since.
#include "platform/MarkerJudge.h"
#include "platform/MarkerLook.h"

#include <QByteArray>
#include <QString>

namespace MarkerTakeover {

// The taking file's name after the marker's.
QString takingSuffix();

// Moves `seen` away from `path` when it is still what stands there, by its
// inode and its words; what stands there by then, if it is something else,
// is put back. True when `seen` went.
bool moveAway(const QByteArray &path, const MarkerLook::Seen &seen);

// Removes `marker` when it is still exactly `judged`, if this copy makes the
// taking file. A taking file is held for a moment only; one this copy has
// watched unchanged for the watch time was left by a copy cut off there.
void takeOver(const QByteArray &marker, const MarkerLook::Seen &judged, MarkerJudge::Watch &takingWatch);

} // namespace MarkerTakeover
