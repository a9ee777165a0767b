/*
 * Helps the file layers notice that a database's name now leads to another file and move the
 * handle onto it. replaced and remember compare and record the device and inode that stat finds
 * under the name, and looksReplaced judges what a read returned. reopen opens the name anew
 * through the layer below and puts the fresh base file where the old one was.
 */
#include "platform/VfsFile.h"

#include "platform/FolderFence.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace VfsFile {

bool replaced(const State &s)
{
    struct stat st {};
    // Only main databases with a name are checked; a failed stat counts as not replaced.
    return s.mainDb && s.name && ::stat(s.name, &st) == 0
           && (quint64(st.st_dev) != s.dev || quint64(st.st_ino) != s.ino);
}

void remember(State &s)
{
    struct stat st {};
    if (s.name && ::stat(s.name, &st) == 0) {
        s.dev = st.st_dev;
        s.ino = st.st_ino;
    }
}

int reopen(sqlite3_file *f)
{
    State &s = *of(f)->state;
    // Above SHARED a change is under way, so the read fails and the reopen waits for a later lock.
    if (s.level > SQLITE_LOCK_SHARED) {
        s.reopenDue = true;
        return SQLITE_IOERR_READ;
    }
    // Room for the base layer's file, rounded up in max_align_t units so that it is aligned for
    // any of its fields.
    std::vector<std::max_align_t> room(size_t(s.below->szOsFile) / sizeof(std::max_align_t) + 1);
    auto *fresh = reinterpret_cast<sqlite3_file *>(room.data());
    int out = 0;
    int rc = s.below->xOpen(s.below, s.name, fresh, s.openFlags, &out);
    // The shared lock held on the old file is taken on the new one before the new one takes its
    // place.
    if (rc == SQLITE_OK && fresh->pMethods && s.engineLocks && s.level >= SQLITE_LOCK_SHARED)
        rc = fresh->pMethods->xLock(fresh, SQLITE_LOCK_SHARED);
    if (rc != SQLITE_OK || !fresh->pMethods) {
        if (fresh->pMethods)
            fresh->pMethods->xClose(fresh);
        s.reopenDue = true;
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    sqlite3_file *old = real(f);
    old->pMethods->xClose(old);
    // The fresh file is copied into the memory behind File that real() points to.
    std::memcpy(static_cast<void *>(old), fresh, size_t(s.below->szOsFile));
    remember(s);
    s.reopenDue = false;
    return SQLITE_OK;
}

bool looksReplaced(int rc, const void *b, int n, sqlite3_int64 o)
{
    if (rc == SQLITE_IOERR_SHORT_READ)
        return true;
    if (rc != SQLITE_OK || n < 16)
        return false;
    const auto *bytes = static_cast<const char *>(b);
    if (o == 0)
        return !FolderFence::isDatabaseHeader(QByteArray::fromRawData(bytes, n));
    // A short read always counts as replaced. So does a read at 0 that is no database header, or
    // one at 24 whose first 16 bytes are zero.
    return o == 24 && std::all_of(bytes, bytes + 16, [](char c) { return c == 0; });
}

} // namespace VfsFile
