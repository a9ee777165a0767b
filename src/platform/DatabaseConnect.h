#pragma once
// A connection of the database layer to a file: through the layer that
// keeps the folder's turn where the file is in the user folder or its file
// system gives no locks (platform/LocklessVfs.h), with the engine's wait
// for another program's transaction there (platform/EngineBusyWait.h).
#include <QString>

namespace DatabaseConnect {

// Opens a connection to `path` under a new name; raises DatabaseError with
// the engine's result code when it cannot be opened.
QString connect(const QString &path, bool readOnly, bool create);

// A file the engine could not open for writing it opens read-only, and
// every change is then refused as read-only. That holds where the system
// said so (no permission, a read-only disk); a file that could not be
// opened for writing for another reason (a failing disk) is refused now, by
// that reason. `connection` is the name connect gave for `path`, opened
// read-only where `readOnly`.
void refuseReadOnlyFallback(const QString &connection, const QString &path, bool readOnly);

} // namespace DatabaseConnect
