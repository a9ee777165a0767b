#pragma once
// Writing files so that a failure never costs the user the file they had.
// A buffered write on a full disk fails only when the buffer is flushed, so
// every write and the flush are checked here before anything replaces the
// old file; the new one is written as a PartFile beside it.
#include "platform/FileError.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QFile;
class QIODevice;

namespace SafeFile {

// Writes all of `data` to `out`, then flushes; false (with the cause) when
// any write or the flush fails. A part file's device gives the system's
// error number; another device only its words.
bool writeAll(QIODevice &out, const QByteArray &data, FileError *error = nullptr);

// Replaces the file `path` with `data` in one step.
bool replace(const QString &path, const QByteArray &data, FileError *error = nullptr);

// Copies the regular file `from` to `to` through a part file: `to` is
// there whole or not changed. False with the cause of the call that failed;
// `readFailed` says whether reading `from` failed (else writing `to` did).
bool copy(const QString &from, const QString &to, FileError *error = nullptr, bool *readFailed = nullptr);

// Reads the regular file `path` to its end, handing each block read to
// `take`; false with the cause of the call that failed (a pipe or a device
// is never read, nor waited on).
bool readBlocks(const QString &path, const std::function<void(const char *data, qint64 size)> &take,
                FileError *error = nullptr);

// For tests: the error number a read of the file `path` gives (0: none),
// as a failing disk would give it, for copy and readBlocks.
using ReadFault = std::function<int(const QString &path)>;
void setReadFault(ReadFault fault);

// Puts the finished file `from` in place of `to` in one step (the old `to`,
// if any, is replaced whole). Both must be in one folder.
bool renameOver(const QString &from, const QString &to, FileError *error = nullptr);

// Removes the file `path` (never a folder), only while the folder this
// thread holds it in is still its own, as a write there asks
// (FolderLock::stillHeldAt); false with the cause.
bool remove(const QString &path, FileError *error = nullptr);

// Removes what an earlier write to `target` left behind when it was cut off
// (the program killed, the machine stopped): the part files of that target
// (PartFile::isPartOf) with the SQLite "-journal" of one. Nothing else is
// touched. Returns how many files went.
int removeStaleTemps(const QString &target);

// The longest file name, in bytes of UTF-8, that the file system takes.
inline constexpr int MaxNameBytes = 255;
// Room kept beside a proposed name (a part file cuts its own name to fit).
inline constexpr int TempNameExtra = 16;

// A file name cut so that it and the temporary files of its write fit the
// file system: at most MaxNameBytes - TempNameExtra bytes, whole characters,
// the extension kept. A "/" or a control character in it becomes "_": a
// proposed name is one name, never a path.
QString fitFileName(const QString &name);
// True when the name of `path` is short enough for fitFileName.
bool nameFits(const QString &path);

// Opens `file` (its name set) for reading only when it is a regular file,
// never waiting on a pipe or a device; false with the reason otherwise.
bool openRegular(QFile &file, QString *error = nullptr);
// True when `path` names a regular file (through a link).
bool isRegularFile(const QString &path);
// The reason a path that exists is no file to read, in the user's words;
// empty when it is a regular file or missing.
QString notRegularReason(const QString &path);

// Why a write may not replace `path`, as a clause ("it is a device, not a
// file"); empty when it may: nothing stands there, or a regular file, or a
// link to one (the file it names is replaced, the link kept). A folder, a
// pipe, a device, a socket, a link to one of them or a link that names
// nothing is never replaced.
QString notReplaceableReason(const QString &path);

// Makes the folder `path` and the folders above it that are missing; false
// with the cause of the call that failed.
bool makeFolder(const QString &path, FileError *error = nullptr);
// The user's words for a folder that could not be made, naming it, with the cause.
QString folderFailureText(const QString &path, const FileError &why);

// The user's words for a write of `target` that failed for `why`: a full
// disk only where the failed call said so, the file named with the cause
// given, or with no cause where none was given.
QString writeFailureText(const QString &target, const FileError &why);

// A PDF written to its end: its header first and the end-of-file marker in
// its last bytes. A writer that ran out of disk leaves one or the other out.
bool isCompletePdf(const QString &path);

} // namespace SafeFile
