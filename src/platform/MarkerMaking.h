#pragma once
// Making this copy's marker (platform/FolderLock.h): made only where none
// is, written whole with this copy's words, and made sure of where its
// making was held up.
#include "platform/OwnMarker.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace MarkerMaking {

// A failed call that left no error number.
constexpr int NoCause = -1;

struct Made {
    enum class Outcome {
        Made,   // this copy's own now
        There,  // another marker stands there (or this one was taken over as it was made)
        Failed, // it could not be made or written
    };
    Outcome outcome = Outcome::There;
    // Made: the marker, as this copy last wrote it.
    OwnMarker marker;
    // Failed: the error number (NoCause for none), and whether the file was
    // made but could not be written, or its closing failed.
    int error = 0;
    bool writing = false;
    bool closing = false;
};

Made make(const QByteArray &marker);

// Errors of making a file that say nothing can be made in the folder (no
// room, a quota, no permission, a read-only disk).
bool nothingCanBeMade(int error);

// The cause of a marker that could not be written, in the system's words.
QString causeText(int error, bool closing);

// The calls that make, write and close a new marker; null puts back the system's own.
using OpenCall = int (*)(const char *path, int flags, mode_t mode);
using WriteCall = ssize_t (*)(int fd, const void *data, size_t size);
using CloseCall = int (*)(int fd);
void setCalls(WriteCall write, CloseCall close);
void setOpenCall(OpenCall open);

} // namespace MarkerMaking
