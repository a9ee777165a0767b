#pragma once
// Keeping the folder this copy's own while it holds it: its marker's count
// rewritten every renewal (platform/TurnTimes.h), only while the marker
// still holds the words this copy last wrote there, and the check before
// each write of a database whether the folder is still this copy's.
#include <QByteArray>
#include <QString>

namespace MarkerRenewal {

enum class Renewal {
    Renewed,   // still this copy's, as it left it, and now with a new count
    NotOurs,   // gone, moved away, or another copy's words under its name
    Unchecked, // could not be read or written: not known
};

// Rewrites the count in the marker this copy made (`dev`, `ino`) when it
// still holds exactly what this copy last wrote there (`mine`), and looks
// once more that it is still under its name after.
Renewal renewOwn(const QByteArray &path, quint64 dev, quint64 ino, const QByteArray &mine, qint64 beatAt,
                 QByteArray *renewed);

// Renews the marker of this program's hold of `key`: true where it was
// still this copy's, as last written, and now holds a new count. A marker
// found another's loses the hold for good.
bool renewHold(const QString &key, QString *why);

// Starts the renewals of every held marker (called with the holds' mutex
// held, once a hold with a marker is recorded).
void wantBeats();

// Whether the folder this thread holds is still its own (FolderLock::stillHeld).
bool stillHeld(const QString &folder, QString *why);

} // namespace MarkerRenewal
