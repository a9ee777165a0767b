#pragma once
// Writing files so that a failure never costs the user the file they had.
// A buffered write on a full disk fails only when the buffer is flushed,
// and QSaveFile::commit() does not look at that flush; so every write and
// the flush are checked here before anything replaces the old file.
#include <QByteArray>
#include <QString>

class QFileDevice;
class QSaveFile;

namespace SafeFile {

// Writes all of `data` to `out`, then flushes; false (with the reason) when
// any write or the flush fails.
bool writeAll(QFileDevice &out, const QByteArray &data, QString *error = nullptr);

// Flushes `out` and, when nothing failed so far, renames it over its target.
// On any failure the writing is cancelled, the old file stays as it was, and
// the result is false.
bool commit(QSaveFile &out, QString *error = nullptr);

// Replaces the file `path` with `data` in one step.
bool replace(const QString &path, const QByteArray &data, QString *error = nullptr);

// Puts the finished file `from` in place of `to` in one step (the old `to`,
// if any, is replaced whole). Both must be in one folder.
bool renameOver(const QString &from, const QString &to, QString *error = nullptr);

// A PDF written to its end: its header first and the end-of-file marker in
// its last bytes. A writer that ran out of disk leaves one or the other out.
bool isCompletePdf(const QString &path);

} // namespace SafeFile
