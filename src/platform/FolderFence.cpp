#include "platform/FolderFence.h"

#include "platform/MarkerRenewal.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<quint64> fences{0};

QMutex &hookMutex()
{
    static auto *m = new QMutex;
    return *m;
}

FolderFence::NoticeHook &hook()
{
    static auto *h = new FolderFence::NoticeHook;
    return *h;
}

// Shown once the program's events run: a fence runs inside a database
// call, where no window may open.
void tellLater(const QString &text)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [text] { Messages::show(text, QStringLiteral("Records Repaired"), Messages::Buttons::Ok,
                                         Messages::Icon::Warning); },
            Qt::QueuedConnection);
    else
        Messages::show(text, QStringLiteral("Records Repaired"), Messages::Buttons::Ok, Messages::Icon::Warning);
}

void tell(const QString &text)
{
    FolderFence::NoticeHook h;
    {
        const QMutexLocker locked(&hookMutex());
        h = hook();
    }
    if (h)
        h(text);
    else
        tellLater(text);
}

bool readAll(int fd, QByteArray &out)
{
    out.clear();
    char buf[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        out.append(buf, int(n));
        at += n;
    }
}

bool writeAll(int fd, const QByteArray &data)
{
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Puts a fresh copy of `path` in its place. With `emptyOld`, the file the
// name held is then emptied: a handle still open on it reads no database
// there and looks for the fresh one. Returns false where the file could
// not be copied (it stays as it was).
bool putFreshCopy(const QByteArray &path, bool emptyOld, const QString &folder)
{
    const int old = ::open(path.constData(), (emptyOld ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC);
    if (old < 0)
        return false;
    struct stat st {};
    QByteArray data;
    bool done = ::fstat(old, &st) == 0 && S_ISREG(st.st_mode) && readAll(old, data);
    if (done) {
        const QByteArray fresh = path + ".fresh-" + QByteArray::number(qint64(::getpid())) + '-'
                                 + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        const int fd = ::open(fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              st.st_mode & 07777);
        done = fd >= 0;
        if (done) {
            done = writeAll(fd, data) && ::fsync(fd) == 0;
            done = ::close(fd) == 0 && done;
            // Never over a file of a copy that took the folder from this one meanwhile.
            done = done && MarkerRenewal::stillHeld(folder, nullptr) && ::rename(fresh.constData(), path.constData()) == 0;
            if (!done)
                ::unlink(fresh.constData());
        }
    }
    if (done && emptyOld)
        static_cast<void>(::ftruncate(old, 0));
    ::close(old);
    return done;
}

void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        static_cast<void>(::fsync(fd));
        ::close(fd);
    }
}

QByteArray headOf(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buf[20];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    ::close(fd);
    return n > 0 ? QByteArray(buf, int(n)) : QByteArray();
}

// One connection of the engine's own, for the check: with its locks where
// the file system gives them, else without.
class Check {
public:
    explicit Check(const QByteArray &path)
    {
        if (sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
            || !usable()) {
            close();
            sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE, "unix-none");
        }
    }
    ~Check() { close(); }
    Check(const Check &) = delete;
    Check &operator=(const Check &) = delete;

    // The rows of a query, each row's columns joined by a tab; false on
    // an error (its words in `error`).
    bool rows(const QString &sql, QStringList &out, QString *error = nullptr)
    {
        out.clear();
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr);
        if (rc == SQLITE_OK)
            rc = SQLITE_ROW;
        while (rc == SQLITE_ROW && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList cols;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                cols << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
            out << cols.join(QLatin1Char('\t'));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE && error)
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return rc == SQLITE_DONE;
    }

private:
    // The first read rolls a half-done change back; a file system without
    // locks refuses the engine's own layer.
    bool usable()
    {
        QStringList out;
        return rows(QStringLiteral("SELECT count(*) FROM sqlite_master"), out);
    }
    void close()
    {
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    sqlite3 *m_db = nullptr;
};

QString quoted(const QString &name, QChar mark = QLatin1Char('"'))
{
    return mark + QString(name).replace(mark, QString(2, mark)) + mark;
}

// The records an index and its table disagree on, named by the index's
// first column: a row the index lacks, or an entry naming a row that
// holds something else or nothing.
QStringList disagreeing(Check &check, const QString &table, const QString &index)
{
    QStringList columns;
    check.rows(QStringLiteral("SELECT name FROM pragma_index_info(%1) ORDER BY seqno")
                   .arg(quoted(index, QLatin1Char('\''))),
               columns);
    columns.removeAll(QString());
    if (columns.isEmpty())
        return {};
    QStringList select;
    for (const QString &c : columns)
        select << quoted(c);
    QStringList byIndex, byTable;
    check.rows(QStringLiteral("SELECT rowid, %1 FROM %2 INDEXED BY %3 ORDER BY rowid")
                   .arg(select.join(QLatin1Char(',')), quoted(table), quoted(index)),
               byIndex);
    check.rows(QStringLiteral("SELECT rowid, %1 FROM %2 NOT INDEXED ORDER BY rowid")
                   .arg(select.join(QLatin1Char(',')), quoted(table)),
               byTable);
    const QSet<QString> inIndex(byIndex.cbegin(), byIndex.cend());
    const QSet<QString> inTable(byTable.cbegin(), byTable.cend());
    QStringList names;
    for (const QSet<QString> *side : {&inIndex, &inTable})
        for (const QString &row : *side)
            if (!(side == &inIndex ? inTable : inIndex).contains(row)) {
                const QString name = row.section(QLatin1Char('\t'), 1, 1);
                if (!names.contains(name))
                    names << name;
            }
    return names;
}

// Checks one database whole, every index against its table; repairs what
// the indexes got wrong. The user's notice, or empty when it was whole.
QString checkWhole(const QString &path)
{
    Check check(QFile::encodeName(path));
    QStringList result;
    QString error;
    if (check.rows(QStringLiteral("PRAGMA integrity_check"), result, &error) && result == QStringList{"ok"})
        return {};
    const QString file = QDir::toNativeSeparators(path);
    if (!error.isEmpty())
        return QStringLiteral("The records in %1 could not be checked after another copy of the program was taken "
                              "over while it changed them (%2). Please check them.")
            .arg(file, error);
    QStringList indexes, names;
    check.rows(QStringLiteral("SELECT tbl_name, name FROM sqlite_master WHERE type = 'index'"), indexes);
    for (const QString &pair : indexes)
        for (const QString &name : disagreeing(check, pair.section(QLatin1Char('\t'), 0, 0),
                                               pair.section(QLatin1Char('\t'), 1, 1)))
            if (!names.contains(name))
                names << name;
    QStringList after;
    const bool repaired = check.rows(QStringLiteral("REINDEX"), after)
                          && check.rows(QStringLiteral("PRAGMA integrity_check"), after)
                          && after == QStringList{"ok"};
    const QString which = names.isEmpty() ? QString() : QStringLiteral(" These records may be lost or changed: %1.")
                                                              .arg(names.join(QStringLiteral(", ")));
    if (repaired)
        return QStringLiteral("The records in %1 were found damaged by a change another copy of the program made "
                              "while it was held up, and have been repaired.%2 Please check them.")
            .arg(file, which);
    return QStringLiteral("The records in %1 were found damaged by a change another copy of the program made while "
                          "it was held up, and could not be repaired (%2).%3 Please restore them from a copy.")
        .arg(file, result.mid(0, 3).join(QStringLiteral("; ")), which);
}

} // namespace

namespace FolderFence {

bool isDatabaseHeader(const QByteArray &bytes) { return bytes.startsWith(QByteArray("SQLite format 3\0", 16)); }

namespace {

// A database that keeps a log beside it is opened by the engine's own
// locks alone, never through the turn: not ours to move.
bool fenced(const QByteArray &head) { return FolderFence::isDatabaseHeader(head) && !(head.size() >= 20 && head[18] == 2); }

} // namespace

QStringList fence(const QString &folder)
{
    ++fences;
    const QDir dir(folder);
    QStringList databases;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (name.endsWith(QLatin1String("-journal")) || name.contains(QLatin1String(".fresh-"))
            || name.startsWith(QLatin1String(".velantor.lock")))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        if (!fenced(headOf(path)))
            continue;
        // The journal first: a late write of the stopped copy's lands in
        // the old one, and the pages it journalled are put back from the
        // fresh one whatever the database's copy caught of its writes.
        const QByteArray journal = path + "-journal";
        struct stat st {};
        if (::lstat(journal.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
            putFreshCopy(journal, false, folder);
        if (putFreshCopy(path, true, folder))
            databases << dir.filePath(name);
    }
    syncFolder(QFile::encodeName(folder));
    QStringList notices;
    for (const QString &path : databases) {
        const QString notice = checkWhole(path);
        if (!notice.isEmpty()) {
            notices << notice;
            tell(notice);
        }
    }
    return notices;
}

void setNoticeHook(NoticeHook h)
{
    const QMutexLocker locked(&hookMutex());
    hook() = std::move(h);
}

quint64 fencesMade() { return fences.load(); }

} // namespace FolderFence
