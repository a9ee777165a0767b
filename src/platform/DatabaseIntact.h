#pragma once
// A file read whole: every page of it, and the rows of the tables the
// engine's own check cannot judge (Database::openIntact, requireIntact).
#include <QString>

class DatabaseError;
class QSqlDatabase;

namespace DatabaseIntact {

// The damage of the file `path` in the user's words, naming it, with
// `advice` on a line of its own after them.
DatabaseError damaged(const QString &path, const QString &advice);

// Reads every page of the file `path`, open on `db`: a file with pages
// overwritten or cut short raises damaged(path, advice); a failure of
// another cause is raised as it came.
void require(const QSqlDatabase &db, const QString &path, const QString &advice);

} // namespace DatabaseIntact
