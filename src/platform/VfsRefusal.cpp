/*
 * Keeps the latest refusal of each thread as two messages, the words for a change and for a read,
 * and a system number. Each function here overwrites it. clear empties it, and take hands it over
 * and empties it, so a refusal is reported once.
 */
#include "platform/VfsRefusal.h"

#include "platform/FolderLock.h"

#include <QDir>

#include <cstring>

namespace {

// thread_local, so the refusal a thread takes is the one its own last call made.
thread_local LocklessVfs::Refusal refusal;

QString nativePath(const QString &path) { return QDir::toNativeSeparators(path); }

} // namespace

namespace VfsRefusal {

void turnRefused(const FolderLock &turn, const QString &file, const QString &folder)
{
    // Both messages start as the turn's own error; only a refusal for lack of room gets the system
    // number and a read message that names the marker.
    refusal = LocklessVfs::Refusal{turn.error(), turn.error(), 0};
    if (!turn.refusedForNoRoom())
        return;
    refusal.systemErrno = turn.noRoomCause();
    refusal.read = QStringLiteral("The database %1 cannot be read now: the lock %2 could not be made in its folder "
                                  "(%3), and without it another copy could be writing the file while it is read.")
                       .arg(nativePath(file), nativePath(QDir(folder).filePath(FolderLock::markerFileName())),
                            QString::fromLocal8Bit(std::strerror(turn.noRoomCause())));
}

void withoutTurn(const QString &why, int cause) { refusal = LocklessVfs::Refusal{why, why, cause}; }

void lost(const QString &database, const QString &why)
{
    const QString file = nativePath(database);
    refusal = LocklessVfs::Refusal{
        QStringLiteral("The change to the database %1 was not saved: %2. Nothing of it is kept; please try again.")
            .arg(file, why),
        QStringLiteral("The database %1 could not be read: %2. Please try again.").arg(file, why), 0};
}

// Unlike lost, the change message says the outcome is unknown and asks the user to look before
// making the change again.
void lostAtCommit(const QString &database, const QString &why)
{
    const QString file = nativePath(database);
    refusal = LocklessVfs::Refusal{
        QStringLiteral("The change to the database %1 may have been saved, or not: %2. Please look whether it "
                       "is there before you make it again.")
            .arg(file, why),
        QStringLiteral("The database %1 could not be read: %2. Please try again.").arg(file, why), 0};
}

void replaced(const QString &database)
{
    const QString file = nativePath(database);
    refusal = LocklessVfs::Refusal{
        QStringLiteral("The change to the database %1 was not saved: another copy of the program took the folder "
                       "over and put the database back in its place meanwhile. Nothing of it is kept; please try "
                       "again.")
            .arg(file),
        QStringLiteral("The database %1 could not be read: another copy of the program took the folder over and "
                       "put the database back in its place meanwhile. Please try again.")
            .arg(file),
        0};
}

void clear() { refusal = {}; }

LocklessVfs::Refusal take()
{
    // Swapping with a default Refusal returns the stored one and leaves this thread's empty.
    LocklessVfs::Refusal taken;
    std::swap(taken, refusal);
    return taken;
}

} // namespace VfsRefusal
