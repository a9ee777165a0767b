#pragma once
// What our file layers (platform/LocklessVfs.h) keep of one file they opened
// over the engine's own layer: whether it is a user folder's database or
// journal, the folder's turn while the engine holds a lock on it, and the
// file the handle reached, so that one a fence put a fresh file in place of
// (platform/FolderFence.h) is opened anew.
#include "platform/FolderLock.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <memory>


namespace VfsFile {

// One database file, as the connections of this program share it: by the
// full name the engine opens it by (links resolved), which stays the same
// when a copy that took the folder over puts a fresh file in its place.
using FileKey = QByteArray;

struct State {
    bool mainDb = false;
    bool engineLocks = false; // over the engine's own layer: its locks are kept too
    bool guarded = false;     // the database or its journal: read and written only while the folder is this copy's
    QString folder;
    QString database;         // the database file, for the words of a refusal
    FileKey key;
    // The file the handle reached when it was opened: one put in its place
    // since (platform/FolderFence.h) is opened anew.
    const char *name = nullptr; // the engine's, kept by it while the file is open
    int openFlags = 0;
    sqlite3_vfs *below = nullptr;
    quint64 dev = 0;
    quint64 ino = 0;
    bool reopenDue = false;
    int level = SQLITE_LOCK_NONE;
    std::unique_ptr<FolderLock> turn; // the folder, while the engine holds any lock
    QString withoutTurn; // why a read went on without a turn, for a change asked after it
    int withoutTurnCause = 0; // the system's number for it
};

struct File {
    sqlite3_file base;
    State *state;
    sqlite3_file *real; // the base layer's file, in the same allocation
};

constexpr int RealOffset = int((sizeof(File) + 7) & ~size_t(7));

inline File *of(sqlite3_file *f) { return reinterpret_cast<File *>(f); }
inline State &stateOf(sqlite3_file *f) { return *of(f)->state; }
inline sqlite3_file *real(sqlite3_file *f) { return of(f)->real; }

// Whether the database's name now holds another file than the one the
// handle reached: a copy that took the folder over put a fresh one in its
// place and emptied the old. Asked only where a read finds the handle's
// file empty or cut short, never on the way of an ordinary transaction.
bool replaced(const State &s);

// Takes down the file now under the database's name, as the handle reached.
void remember(State &s);

// The handle reaches the file now under the name, at the engine's lock
// it held (a read's at most: a change begun on the old file is never
// carried over to the new one).
int reopen(sqlite3_file *f);

// What a read of the database through a handle whose file was replaced
// finds: nothing (the old file emptied), or only what the stopped copy
// wrote there late.
bool looksReplaced(int rc, const void *b, int n, sqlite3_int64 o);

} // namespace VfsFile
