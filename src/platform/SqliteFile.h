#pragma once
// A look at an SQLite file by its bytes, before the engine reads it. The
// engine parses every table and view definition of a file the first time it
// is used, with no bound on the work; a file from outside is measured here
// first, so that a huge schema is refused before any of it is parsed.
#include <QString>

namespace SqliteFile {

struct Shape {
    enum class Verdict { Fine, NotADatabase, CutShort, Damaged, SchemaTooLarge };
    Verdict verdict = Verdict::Fine;
    qint64 fileBytes = 0;
    qint64 expectedBytes = 0; // what the header says the file holds; 0 when it does not say
    qint64 schemaEntries = 0; // tables, views, indexes and triggers, as far as counted
    qint64 schemaBytes = 0;   // the size of their definitions, as far as counted
};

// Reads the header of the file at `path` and walks the pages of its schema
// (never more than the bounds need): NotADatabase when it is no SQLite file
// (or empty), CutShort when it is shorter than its header says, Damaged when
// its schema pages cannot be followed, SchemaTooLarge as soon as more than
// `maxEntries` definitions or `maxBytes` bytes of them are counted, or one
// is longer than `maxEntryBytes`.
Shape inspect(const QString &path, qint64 maxEntries, qint64 maxBytes, qint64 maxEntryBytes);

} // namespace SqliteFile
