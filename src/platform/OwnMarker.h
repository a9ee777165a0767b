#pragma once
// This copy's marker in a folder (platform/FolderLock.h), as it made it and
// last wrote it: its own only while the file under the marker's name is
// this one, holding these words. One value from its making to its removal.
#include <QByteArray>
#include <QtGlobal>

struct OwnMarker {
    quint64 dev = 0;
    quint64 ino = 0;
    qint64 beatAt = 0;    // where the count stands in it
    QByteArray text;      // what this copy last wrote there, whole
    qint64 renewedAt = 0; // when it last made sure it was its own and renewed it
};
