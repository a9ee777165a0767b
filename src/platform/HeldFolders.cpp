/*
 * Holds the process-wide table of folder holds, keyed by folder key and guarded by holdsMutex,
 * with renewMutex taken before it where both are needed. The helpers let go of what a hold took,
 * hand a kept folder to a new thread, let kept folders go once they expire or are lost, and map
 * folder names to keys.
 */
#include "platform/HeldFolders.h"

#include "platform/MarkerRemoval.h"
#include "platform/TurnTimes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <unistd.h>

namespace {

// Counts every folder taken by this program; atomic, so countTurn needs no mutex.
std::atomic<quint64> turns{0};

} // namespace

namespace HeldFolders {

QMutex &holdsMutex()
{
    static auto *m = new QMutex;
    return *m;
}

QMutex &renewMutex()
{
    static auto *m = new QMutex;
    return *m;
}

std::map<QString, Hold> &holds()
{
    static auto *h = new std::map<QString, Hold>;
    return *h;
}

QString markerSuffix() { return QStringLiteral(".held"); }

Taken takenBy(const Hold &hold)
{
    return Taken{hold.path, hold.fd, hold.marker};
}

void letGo(const Taken &t)
{
    if (t.fd >= 0) {
        ::unlink(QFile::encodeName(t.lockPath).constData());
        ::close(t.fd);
    }
    if (t.marker)
        MarkerRemoval::removeOwn(QFile::encodeName(t.lockPath + markerSuffix()), t.marker->dev, t.marker->ino,
                                 t.marker->text);
}

// The thread that takes a kept folder starts with a count of 1, as a first hold would.
bool takeKept(Hold &hold, Qt::HANDLE thread)
{
    if (!hold.kept || hold.lost)
        return false;
    hold.kept = false;
    hold.thread = thread;
    hold.count = 1;
    return true;
}

qint64 letGoKept(qint64 keptMs)
{
    const QMutexLocker renewing(&renewMutex());
    const QMutexLocker locker(&holdsMutex());
    const qint64 now = TurnTimes::nowMs();
    qint64 next = -1;
    for (auto it = holds().begin(); it != holds().end();) {
        const Hold &hold = it->second;
        // Example: with keptMs 500 and a folder kept 300 ms ago, left is 200; the smallest such
        // value among the folders still kept is returned.
        const qint64 left = keptMs - (now - hold.keptSince);
        // A lost kept folder goes at once, whatever time is left.
        if (hold.kept && (left <= 0 || hold.lost)) {
            letGo(takenBy(hold));
            it = holds().erase(it);
            continue;
        }
        if (hold.kept)
            next = next < 0 ? left : std::min(next, left);
        ++it;
    }
    return next;
}

namespace {

QSet<QString> &lostFolders()
{
    static auto *s = new QSet<QString>;
    return *s;
}

} // namespace

void fenceDue(const QString &key) { lostFolders().insert(key); }

// The empty check spares a hash lookup in the usual case where nothing was lost.
bool takeFenceDue(const QString &key) { return !lostFolders().isEmpty() && lostFolders().remove(key); }

bool anotherHoldMayOwn(const QByteArray &text, const QString &except)
{
    // A renewal or a release rewrites a hold's words under these.
    const QMutexLocker renewing(&renewMutex());
    const QMutexLocker locker(&holdsMutex());
    for (const auto &[key, hold] : holds()) {
        if (key == except)
            continue;
        // A count of 0 on a hold that is not kept marks one still being taken, whose marker may
        // exist already.
        const bool taking = hold.count == 0 && !hold.kept;
        if (taking || (hold.marker && hold.marker->text == text))
            return true;
    }
    return false;
}

QStringList heldFoldersOf(const QString &path)
{
    // The folder must be a strict prefix ending at a separator. Example: "/a/b" holds "/a/b/c" but
    // not "/a/bc"; "/" holds any absolute path.
    const auto inside = [&path](const QString &folder) {
        return !folder.isEmpty() && path.startsWith(folder) && path.size() > folder.size()
               && (folder.endsWith(QLatin1Char('/')) || path.at(folder.size()) == QLatin1Char('/'));
    };
    const Qt::HANDLE me = QThread::currentThreadId();
    QStringList folders;
    const QMutexLocker locker(&holdsMutex());
    for (const auto &[key, hold] : holds())
        if (hold.thread == me && hold.count > 0
            && (inside(key) || inside(QDir::cleanPath(QFileInfo(hold.asked).absoluteFilePath()))))
            folders << hold.asked;
    return folders;
}

quint64 turnsTaken() { return turns.load(); }
void countTurn() { ++turns; }

QString keyOf(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty for a folder that does not exist yet; its cleaned absolute path
    // serves then.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString cachedKey(const QString &folder)
{
    thread_local QHash<QString, QString> keys;
    const auto it = keys.constFind(folder);
    if (it != keys.constEnd())
        return *it;
    const QString key = keyOf(folder);
    // The cache is emptied whole once it passes 64 entries, which bounds it without tracking age.
    if (keys.size() > 64)
        keys.clear();
    keys.insert(folder, key);
    return key;
}

QString heldKey(const QString &folder)
{
    const QMutexLocker locker(&holdsMutex());
    for (const auto &[key, hold] : holds())
        if ((hold.count > 0 || hold.kept) && hold.asked == folder)
            return key;
    return {};
}

} // namespace HeldFolders
