#pragma once
// Why this thread's last turn at a database of our file layers was refused
// or lost, in the user's words (LocklessVfs::Refusal), as each step of the
// layers finds it.
#include "platform/LocklessVfs.h"

#include <QString>

class FolderLock;

namespace VfsRefusal {

// A turn the folder lock refused, told by who holds the folder, or, where
// no lock could be made there, by that cause: as a read for a read.
void turnRefused(const FolderLock &turn, const QString &file, const QString &folder);
// A read that went on without a turn, asked for more.
void withoutTurn(const QString &why, int cause);
// The folder no longer this copy's before a step.
void lost(const QString &database, const QString &why);
// The folder lost while the journal's removal (the commit) was under way.
void lostAtCommit(const QString &database, const QString &why);
// The database put back in its place by a copy that took the folder over.
void replaced(const QString &database);
void clear();

LocklessVfs::Refusal take();

} // namespace VfsRefusal
