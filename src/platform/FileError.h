#pragma once
// Why a file could not be made, written or put in place, carried as the
// system's error number from the call that failed, never found again by
// reading a message's words.
#include <QString>

struct FileError {
    // errno of the call that failed; 0 when no call gave one.
    int code = 0;
    // What was seen where no call gave a number (a document that stops
    // short); empty when nothing was seen either.
    QString seen;

    static FileError fromErrno(int err) { return FileError{err, QString()}; }
    static FileError saying(const QString &what) { return FileError{0, what}; }

    bool diskFull() const;
    // No permission, a read-only disk or file.
    bool readOnly() const;
    // The system's words for the number, else what was seen; empty when
    // nothing was given.
    QString reason() const;
};
