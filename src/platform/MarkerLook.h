#pragma once
// One look at what stands at a marker's name (platform/FolderLock.h): what
// it is, its inode, its times and its words. A look only looks: it never
// changes what it finds.
#include <QByteArray>

#include <sys/stat.h>
#include <sys/types.h>

namespace MarkerLook {

// What stands at a name, as seen once.
struct Seen {
    bool exists = false;
    bool regular = false;
    quint64 dev = 0;
    quint64 ino = 0;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    QByteArray text;
    // The look itself failed (EIO, ESTALE, EMFILE, ...): what stands there
    // is not known, and nothing may be judged by it. `error`: the system's
    // number for why, from the call that failed.
    bool failed = false;
    int error = 0;
};

Seen look(const QByteArray &path);

// A look by opening the file alone (no look at the name first), for a
// marker this copy moved to a name of its own before it removes it: one
// that fails is looked at again a few times, as a marker of this copy's
// left behind keeps every copy of this boot out until this one ends.
Seen lookOpenedPatiently(const QByteArray &path);

// Opens a marker to read or rewrite it, as open(2): what a look and a
// renewal open it by. Tests put in one that fails as a failing disk or a
// full descriptor table makes it fail; null puts back the system's own.
using OpenCall = int (*)(const char *path, int flags, mode_t mode);
int open(const char *path, int flags);
void setOpenCall(OpenCall open);

// The calls a look makes to see what stands at the name and to read its
// words, as lstat(2) and read(2): tests put in ones that fail as a failing
// disk or a stale network handle makes them fail; null puts back the
// system's own.
using StatCall = int (*)(const char *path, struct stat *st);
using ReadCall = ssize_t (*)(int fd, void *data, size_t size);
void setStatCall(StatCall stat);
void setReadCall(ReadCall read);

// The same file (device and inode), both there.
bool sameThing(const Seen &a, const Seen &b);

// The same file holding the same words: a file system may give a marker
// made after another was removed the removed one's inode, so the inode
// alone never says a marker is the one judged, or this copy's own. (A
// rename changes its times, so they are not compared.)
bool sameMarker(const Seen &a, const Seen &b);

// The same thing, not changed in between: its times are only compared with
// each other, never with this machine's clock.
bool unchanged(const Seen &a, const Seen &b);

// Whether `seen` is the marker this copy made (`dev`, `ino`) and last wrote (`text`).
bool isOwn(const Seen &seen, quint64 dev, quint64 ino, const QByteArray &text);

} // namespace MarkerLook
