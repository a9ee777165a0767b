/*
 * Helpers the tests share: a user folder and a German locale that last as long as their objects,
 * writable copies of the shipped databases with a rebuilt SHA-256 digest list, SQLite files made
 * from SQL text, flock-shaped lock calls that act like other file systems, sorted row snapshots
 * for comparing tables, and a PartFile fault that makes another copy take a folder over mid-write.
 * Each scoped type sets a process-wide hook in its constructor and puts back a fixed default in
 * its destructor, not the value it found, so objects of one type must not nest.
 */
#include "support/TestSupport.h"

#include "platform/Folders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <QSqlError>
#include <QSqlQuery>

#include <clocale>

namespace TestSupport {

QString programDir() { return Folders::programDir(); }

UserDir::UserDir() { Folders::setUserDir(m_dir.path()); }

// An empty path, not the folder set before, so a second UserDir alive at the same time loses its
// folder here.
UserDir::~UserDir() { Folders::setUserDir(QString()); }

CommaLocale::CommaLocale() : m_previousDefault(QLocale())
{
    // setlocale(LC_ALL, nullptr) only queries; the name is copied because the next setlocale call
    // may overwrite the text it points to.
    if (const char *now = std::setlocale(LC_ALL, nullptr))
        m_previous = now;
    // Systems spell the locale differently, so each spelling is tried; when none exists m_ok stays
    // false, yet Qt's default below is still switched.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        if (std::setlocale(LC_ALL, name)) {
            m_ok = true;
            break;
        }
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

CommaLocale::~CommaLocale()
{
    // An empty saved name, left when the query gave nothing, falls back to "C".
    std::setlocale(LC_ALL, m_previous.isEmpty() ? "C" : m_previous.constData());
    QLocale::setDefault(m_previousDefault);
}

DatabasePtr copyOfShippedRecords(const QTemporaryDir &dir)
{
    const QString copy = dir.filePath(QStringLiteral("RECOS.Dat"));
    // QFile::copy refuses to overwrite, so a RECOS.Dat already in `dir` gives an empty pointer.
    if (!QFile::copy(Folders::programFile(QStringLiteral("EPHE/COMMON/RECOS.Dat")), copy))
        return {};
    // The copy keeps the source's permissions, which may be read-only; owner read and write lets
    // the database be changed.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return Database::open(copy);
}

namespace {

const QString kListName = QStringLiteral("SHIPPED.SHA256");
const QString kDigests = QStringLiteral("EPHE/") + kListName;

// The files below EPHE that the digest list of the program folder `dir`
// names, without the list's own line.
QStringList shippedNames(const QString &dir)
{
    QStringList names;
    // A list line is 64 hex digits, two spaces, then the name, so the name starts at byte 66;
    // shorter lines, such as the empty one after the last '\n', and the "<missing>" that contents
    // gives for an absent list, yield no name.
    for (const QByteArray &line : contents(dir + QLatin1Char('/') + kDigests).split('\n'))
        if (line.size() > 66 && QString::fromUtf8(line.mid(66)) != kListName)
            names << QString::fromUtf8(line.mid(66));
    return names;
}

} // namespace

void copyShippedDatabases(const QString &dir)
{
    const QString from = Folders::programDir();
    QStringList names = shippedNames(from);
    // A failed ASSERT returns only from this helper; the calling test goes on unless it checks for
    // fatal failures.
    ASSERT_FALSE(names.isEmpty()) << "the build wrote no digest list";
    // shippedNames leaves the list out, so it is added back to be copied too.
    names << kListName;
    for (const QString &name : names) {
        const QString to = QDir::cleanPath(dir + QStringLiteral("/EPHE/") + name);
        QDir().mkpath(QFileInfo(to).absolutePath());
        // Removed first because QFile::copy will not replace an existing file.
        QFile::remove(to);
        ASSERT_TRUE(QFile::copy(QDir::cleanPath(from + QStringLiteral("/EPHE/") + name), to)) << qPrintable(name);
        QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

void writeShippedDigests(const QString &dir)
{
    QByteArray list;
    // Names come from `dir`'s own list, so that list must already be there, e.g. from
    // copyShippedDatabases.
    for (const QString &name : shippedNames(dir)) {
        QFile file(dir + QStringLiteral("/EPHE/") + name);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly) && hash.addData(&file)) << qPrintable(name);
        list += hash.result().toHex() + "  " + name.toUtf8() + '\n';
    }
    // Last, the digest of the lines above, naming the list.
    list += QCryptographicHash::hash(list, QCryptographicHash::Sha256).toHex() + "  " + kListName.toUtf8() + '\n';
    put(dir + QLatin1Char('/') + kDigests, list);
}

DatabasePtr makeDatabase(const QTemporaryDir &dir, const QString &name, const QString &sql)
{
    auto db = Database::create(dir.filePath(name));
    // Statements are split at every ';', so the SQL text must hold none inside a literal or a
    // trigger body.
    for (const QString &stmt : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Whitespace after the last ';' gives a blank piece, which is not run.
        if (stmt.trimmed().isEmpty())
            continue;
        db->exec(stmt);
    }
    return db;
}

} // namespace TestSupport

#include "platform/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <cstring>
#include <unistd.h>

namespace TestSupport {

int networkLock(int fd, int operation)
{
    // LOCK_NB is masked off so LOCK_EX|LOCK_NB also counts as exclusive; shared locks and unlocks
    // pass straight to flock.
    const bool exclusive = (operation & ~LOCK_NB) == LOCK_EX;
    if (exclusive && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return -1;
    }
    return ::flock(fd, operation);
}

int noLock(int, int)
{
    // ENOLCK is the error flock gives when no lock is available.
    errno = ENOLCK;
    return -1;
}

int partRemovingLock(int fd, int operation)
{
    // Only exclusive requests remove a file; the path comes from the descriptor's /proc/self/fd
    // link, which is Linux-specific.
    if ((operation & ~LOCK_NB) == LOCK_EX) {
        char path[4096];
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
        // readlink writes no terminating NUL, so one byte is kept free for it.
        const ssize_t n = ::readlink(link.constData(), path, sizeof path - 1);
        if (n > 0) {
            path[n] = '\0';
            if (std::strstr(path, "velantor-part-"))
                ::unlink(path);
        }
    }
    // The lock is still taken, on a file that now has no name.
    return ::flock(fd, operation);
}

ScopedLockCall::ScopedLockCall(int (*call)(int, int)) { FileLock::setLockCall(call); }

ScopedLockCall::~ScopedLockCall() { FileLock::setLockCall(nullptr); }

} // namespace TestSupport

namespace TestSupport {

QByteArray contents(const QString &path)
{
    QFile f(path);
    // A file holding exactly "<missing>" reads the same as an unreadable one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList sortedRows(Database &db, const QString &sql)
{
    QStringList out;
    RowReader r(db, sql);
    while (r.next()) {
        QStringList row;
        // A value that is the text "NULL" reads the same as a real NULL.
        for (int i = 0; i < r.record().count(); ++i)
            row << (r.value(i).isNull() ? QStringLiteral("NULL") : r.value(i).toString());
        out << row.join(QLatin1Char('|'));
    }
    // Sorting makes two snapshots compare equal whatever row order the query returns.
    out.sort();
    return out;
}

RowsChanged rowsChanged(const QStringList &before, const QStringList &after)
{
    RowsChanged c;
    QStringList rest = after;
    // Each `before` row cancels one equal row of `after`, so duplicates count: before [a,a,b],
    // after [a,c] gives gone [a,b] and came [c].
    for (const QString &row : before) {
        const qsizetype i = rest.indexOf(row);
        if (i >= 0)
            rest.removeAt(i);
        else
            c.gone << row;
    }
    c.came = rest;
    return c;
}

} // namespace TestSupport

#include "platform/FolderLock.h"
#include "platform/PartFile.h"

#include <QThread>

#include <atomic>

namespace TestSupport {

namespace {

// Another copy's marker, on another computer.
const QByteArray kOtherCopysMarker = "4242 0123456789abcdef0123456789abcdef 00000000-0000-0000-0000-000000000000 "
                                     "pid:[4026531836] 12345 elsewhere 0000000000000001\n";
constexpr int ShortWatchMs = 60;
std::atomic<int> heldUpWrites{0};

} // namespace

TakenOverInTheWrite::TakenOverInTheWrite(const QString &folder) : m_folder(QFileInfo(folder).absoluteFilePath())
{
    // The counter is shared by the whole process, so it is reset to count only the writes seen
    // while this object lives.
    heldUpWrites = 0;
    FolderLock::setWatchMs(ShortWatchMs);
    // The trailing '/' keeps a sibling folder such as "/x/ab" from matching "/x/a"; returning 0
    // lets each step go on.
    PartFile::setStepFault([inside = m_folder + QLatin1Char('/')](const QString &target, PartFile::Step step) {
        if (step != PartFile::Step::Sync || !target.startsWith(inside))
            return 0;
        const QString marker = inside + FolderLock::markerFileName();
        QFile::rename(marker, marker + QStringLiteral(".gone"));
        QFile::remove(marker + QStringLiteral(".gone"));
        put(marker, kOtherCopysMarker);
        // Held up past the stop: twice the watch, by this copy's own clock.
        QThread::msleep(2 * ShortWatchMs);
        // Atomic, so heldUp() reads a whole count even when a write runs on another thread.
        ++heldUpWrites;
        return 0;
    });
}

TakenOverInTheWrite::~TakenOverInTheWrite()
{
    PartFile::setStepFault(nullptr);
    // 5000, not the watch time found at construction.
    FolderLock::setWatchMs(5000);
}

int TakenOverInTheWrite::heldUp() const { return heldUpWrites.load(); }

// Deleting the foreign marker leaves the folder free for this copy again.
void TakenOverInTheWrite::otherCopyDone() { QFile::remove(QDir(m_folder).filePath(FolderLock::markerFileName())); }

} // namespace TestSupport
