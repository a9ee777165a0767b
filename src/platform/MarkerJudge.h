#pragma once
// Whether a marker another copy left is left over, and who holds the folder
// in the user's words. A marker is left over only when its copy is known to
// be gone: one of this boot and process namespace whose process is gone, or
// one this copy has watched unchanged for the watch time (platform/TurnTimes.h).
#include "platform/MarkerIdentity.h"
#include "platform/MarkerLook.h"

#include <QString>

#include <optional>

namespace MarkerJudge {

// A name this copy watches: true once what stands there has not changed
// for the watch time, by this copy's own clock, from its first look on.
struct Watch {
    bool watching = false;
    MarkerLook::Seen seen;
    qint64 since = 0;

    bool stale(const MarkerLook::Seen &now);
};

std::optional<MarkerIdentity::Owner> ownerOf(const MarkerLook::Seen &seen);

// True when the copy of a marker has certainly ended: asked of its process
// where it can be, else watched until it has not changed for a while.
bool isLeftOver(const MarkerLook::Seen &seen, Watch &watch);

// Who holds the folder, in the user's words.
QString holderText(const MarkerLook::Seen &seen);

// Whether the marker seen names this very process (platform/MarkerIdentity.h).
bool namesThisProcess(const MarkerLook::Seen &seen);

// Why a look at a marker failed, in the user's words, by the system's
// number from the call that failed: this copy's own descriptors used up, a
// disk or network error. Never a word about another copy: none was seen.
QString unreadCause(int error);

} // namespace MarkerJudge
