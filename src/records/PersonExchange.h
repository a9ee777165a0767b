#pragma once
// Person exchange files (.ZVP with one person, .ZVD with many): copies of
// the shipped template with one Person table, of which the program carries
// eighteen columns by name. A file is read whole before anything is stored,
// stored in one transaction, and written beside its target and renamed over
// it only when complete: a bad file or a full disk changes nothing.
#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

class Progress;

namespace PersonExchange {

// The carried columns, in their order.
const QStringList &Columns();

using Rows = QVector<QVariantList>;

// Every row of the Person table of `file`, the carried columns in their
// order, value for value. A missing table or column, or a read that fails
// part-way, raises DatabaseError. Progress runs from `from` to `to`.
Rows ReadPersons(Database &file, Progress &progress, int from = 0, int to = 100);

// Appends `rows` to the Person table of `records` in one transaction: all of
// them or, when anything fails (DatabaseError), none.
void AppendPersons(Database &records, const Rows &rows, Progress &progress, int from = 0, int to = 100);

// An exchange file holds at most this many persons.
constexpr int MaxRows = 200000;

// Every row of the exchange file at `path`, bounded in its size and the size
// of its schema before anything of it is parsed, and read from a private copy
// only as data (ExchangeSource): its Person must be a plain table (no view,
// no virtual table, no generated column) with the carried columns, the file
// holds no trigger, and the read is bounded in rows, size, work and time. Every row must pass the checks
// of the entry window's fields. Otherwise DatabaseError says why, naming the
// row and field of a row that fails.
Rows ReadFile(const QString &path, Progress &progress, int from = 0, int to = 100);

// Reads the whole file (ReadFile), then appends its rows; the number appended.
int MergeFile(const QString &path, Database &records, Progress &progress);

// Writes a new exchange file holding `rows` at `target`: the template is
// copied into a temporary file in the target's folder, filled, and renamed
// over the target when complete. On failure (DatabaseError with the reason)
// an older file of that name is left as it was.
void WriteFile(const QString &templatePath, const QString &target, const Rows &rows);

} // namespace PersonExchange
