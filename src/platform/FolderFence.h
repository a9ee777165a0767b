#pragma once
// What a copy does as it takes a user folder over from a copy that may still
// be running elsewhere (its marker was judged left over by watching it, not
// by its process being gone): that copy may have been stopped between its
// last check and its next file call, and may make that call seconds later.
// Before anything reads the folder, each database there, and its journal,
// is copied to a fresh file put in its place by a rename, so the stopped
// copy's open handles reach only the old files, and the old database is
// emptied, so that any copy still holding it open (this one included) sees
// that it was replaced and opens the fresh file (platform/LocklessVfs.h).
// The stopped copy's half-done change is then rolled back from the journal
// on the fresh file, and each database is checked whole, every index
// against its table: what is found damaged is repaired where it can be, and
// the user is told which records may be lost or changed.
#include <QString>
#include <QStringList>

#include <functional>

namespace FolderFence {

// Fences every database of `folder` (held by this thread) and checks it.
// Returns what the user is to be told (empty when all was whole).
QStringList fence(const QString &folder);

// Whether `bytes`, read from the start of a file, are a database's header.
bool isDatabaseHeader(const QByteArray &bytes);

// What is done with a notice of a fence (a database found damaged): by
// default it goes to Messages once the program's events run. Tests set
// their own; null puts back the default.
using NoticeHook = std::function<void(const QString &text)>;
void setNoticeHook(NoticeHook hook);

// How many folders this program has fenced (for tests).
quint64 fencesMade();

} // namespace FolderFence
