#pragma once
// What names a copy of the program in a marker (platform/FolderLock.h): its
// process, the machine, the boot, the process namespace, the process's
// start and the computer's name, and a count its copy rewrites while it
// holds the folder.
#include <QByteArray>

#include <optional>

namespace MarkerIdentity {

// This process as it names itself. The boot id is new at every start of
// every computer (a cloned system shares its machine id, never its boot
// id), so the boot and the namespace alone say whether the pid can be
// asked about here.
struct Self {
    QByteArray pid;
    QByteArray machine;
    QByteArray boot;
    QByteArray pidNamespace;
    QByteArray start;
    QByteArray host;
    // /proc shows this process's own namespace: the start of another pid
    // can be read there.
    bool procIsOurs = false;
};

const Self &self();
// As a copy on a cloned system or one without a machine id reads them ("" for none).
void setIdentity(const QByteArray &machineId, const QByteArray &bootId);

// The six fields that name this copy, without the line's end.
QByteArray identity();

// The count a holder rewrites in its marker, always as wide.
constexpr int BeatWidth = 16;
QByteArray beatText(quint64 n);
// The next count this program writes.
quint64 nextBeat();

// A new marker's words: this copy and its next count, one line.
QByteArray markerText();
// Where the count stands in a marker of `text`.
inline qsizetype beatAt(const QByteArray &text) { return text.size() - BeatWidth - 1; }

// A marker's owner, when it names one in full.
struct Owner {
    QByteArray pid, machine, boot, pidNamespace, start, host;
    QByteArray identity; // the six fields as written
};

std::optional<Owner> ownerIn(const QByteArray &text, bool withBeat);

// Whether the pid of a marker can be asked about here: this boot (of this
// very computer: no other shares it) and this process namespace.
bool askable(const Owner &o);

// True when the process a marker names, asked here, has ended.
bool processEnded(const Owner &o);

// Whether a marker names this very process: its pid, machine, boot and
// process namespace (and its start, where both are known). Never where
// this process cannot name its boot or namespace: a copy on a cloned
// computer could then have this pid.
bool isThisProcess(const Owner &o);

} // namespace MarkerIdentity
