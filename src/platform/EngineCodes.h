#pragma once
// The engine's numbers for the last call that failed on a connection: its
// extended result code and, where the engine failed on the disk, the
// system's error number, read from the connection and from the engine's own
// calls to open and write files, never from a message.
class QSqlDriver;
struct sqlite3;

namespace EngineCodes {

struct Codes {
    int code = 0;
    int systemErrno = 0;
    // The engine said its disk was full where a write took nothing and
    // gave no number: its words are not kept.
    bool notFull = false;
};

// The engine's calls to open and to write go through ours, which keep the
// error numbers the engine itself does not. Looked at on each connection.
void watchCalls();
// Forgets the write failures seen so far on this thread.
void forgetWrites();
// The error number of the last open that failed on this thread, once.
int takeOpenErrno();

// The engine's own handle of a connection; null where the driver is not SQLite's.
sqlite3 *handleOf(const QSqlDriver *driver);

// The numbers of the last call that failed on the connection of `driver`.
Codes lastFailure(const QSqlDriver *driver);

} // namespace EngineCodes
