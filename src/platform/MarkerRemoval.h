#pragma once
// Removing this copy's marker as it lets the folder go (platform/FolderLock.h),
// by steps of which none can remove a marker another copy made: a copy held
// up at any of them (a computer asleep) may find the folder taken over when
// it goes on. The marker is first moved to a name of this copy's own, then
// looked at there: removed where it is this copy's own, else put back.
#include <QByteArray>
#include <QtGlobal>

namespace MarkerRemoval {

// Removes the marker at `path` if it is the one this copy made (`dev`,
// `ino`) holding the words it last wrote (`text`). A look at it that keeps
// failing leaves it where it stood.
void removeOwn(const QByteArray &path, quint64 dev, quint64 ino, const QByteArray &text);
// The same for a marker this copy made but could not write whole: its own
// by the file alone (`dev`, `ino`), whatever it holds.
void removeMade(const QByteArray &path, quint64 dev, quint64 ino);

// Called before each file call of a removal with its number from 0 (for
// tests that hold a copy up there). Null: nothing.
using CallHook = void (*)(int call);
void setCallHook(CallHook hook);

} // namespace MarkerRemoval
