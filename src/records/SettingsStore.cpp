#include "records/SettingsStore.h"

#include "platform/FolderLock.h"
#include "platform/Messages.h"
#include "platform/PartFile.h"
#include "platform/SafeFile.h"
#include "records/SettingsFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace {

// What the file was when it was last read: another copy of the program (or
// a hand edit) that replaced it since is read again.
struct Identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};

    bool operator==(const Identity &o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && mode == o.mode && size == o.size
               && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
               && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

Identity identityOf(const QString &path)
{
    struct stat st {};
    Identity id;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return id;
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.mode = st.st_mode;
    id.size = st.st_size;
    id.modified = st.st_mtim;
    id.changed = st.st_ctim;
    return id;
}

struct Store {
    QString path;
    std::optional<Identity> seen;
    SettingsText text;
};

// The store is one object for the program, and a search reads it from
// several threads (a chart made for the sunrise reads its node mode).
QMutex &storeLock()
{
    static QMutex m;
    return m;
}

// Named by the application object, as Qt names its own settings file (the
// tests run under their own name).
QString storePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QString organization = QCoreApplication::organizationName();
    if (organization.isEmpty())
        organization = QStringLiteral("Unknown Organization");
    const QString application = QCoreApplication::applicationName();
    const QString name = application.isEmpty() ? organization : organization + QLatin1Char('/') + application;
    return folder + QLatin1Char('/') + name + QStringLiteral(".conf");
}

// The text of the file at `path`: empty when it is missing, nothing (with
// the cause) when something stands there that cannot be read as a file. A
// pipe or a device of that name is never opened.
std::optional<QByteArray> readStore(const QString &path, QString *problem)
{
    if (!QFileInfo::exists(path))
        return QByteArray();
    if (const QString kind = SafeFile::notRegularReason(path); !kind.isEmpty()) {
        *problem = kind;
        return std::nullopt;
    }
    QFile f(path);
    QString why;
    if (!SafeFile::openRegular(f, &why)) {
        *problem = QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), why);
        return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        *problem = QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), f.errorString());
        return std::nullopt;
    }
    return bytes;
}

// The store as the file now holds it (the lock held). A file that cannot
// be read reads as one with no settings, so every setting has its default.
// `again` reads the file even when it looks as it did when last read.
Store &current(bool again = false)
{
    static Store store;
    const QString path = storePath();
    const Identity now = identityOf(path);
    if (again || path != store.path || !store.seen || !(*store.seen == now)) {
        QString problem;
        store.path = path;
        store.seen = now;
        store.text = SettingsText::parse(readStore(path, &problem).value_or(QByteArray()));
    }
    return store;
}

// A file time in whole milliseconds, the finest QSettings compares.
qint64 millisecondsOf(const timespec &t) { return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000; }

timespec timeOf(qint64 ms)
{
    const qint64 rest = (ms % 1000 + 1000) % 1000;
    return {time_t((ms - rest) / 1000), long(rest * 1000000)};
}

// A reader that keeps a file's text while its size and modification time
// stay as they were (QSettings compares them to the millisecond) would
// take a new text of the old size, written within the clock tick that
// stamped the old one, for the old text, and never see the saved setting.
// So the new file `part` is stamped after the file it replaces: a
// millisecond after it, or the next time the file system can hold (FAT
// keeps times to two seconds). An old stamp far ahead of the clock was made
// before the clock was put back; the clock's own time differs from it and
// stays. A stamp the file system refuses leaves the clock's time: the save
// itself is whole.
void stampAfter(const QString &part, const Identity &old)
{
    constexpr qint64 ClockPutBack = 10000;
    if (!old.exists)
        return;
    const QByteArray name = QFile::encodeName(part);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return;
    const qint64 before = millisecondsOf(old.modified);
    const qint64 made = millisecondsOf(st.st_mtim);
    if (made > before || before - made > ClockPutBack)
        return;
    for (const qint64 step : {1, 10, 1000, 2000}) {
        timespec times[2] = {{0, UTIME_OMIT}, timeOf(before + step)};
        if (::utimensat(AT_FDCWD, name.constData(), times, 0) != 0)
            return;
        if (::stat(name.constData(), &st) == 0 && millisecondsOf(st.st_mtim) > before)
            return;
    }
}

// Puts `bytes` in the place of the store's file, whole or not at all.
bool replaceStore(const QString &path, const QByteArray &bytes, FileError *why)
{
    const Identity old = identityOf(path);
    PartFile out(path);
    if (!out.open(why) || !out.write(bytes, why))
        return false;
    stampAfter(out.fileName(), old);
    return out.commit(why);
}

void warn(const QString &text)
{
    Messages::show(text, QStringLiteral("Velantor"), Messages::Buttons::Ok, Messages::Icon::Warning);
}

} // namespace

QString GetSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    QMutexLocker lock(&storeLock());
    return current().text.value(section, key).value_or(defaultValue);
}

QString SettingsStoreFile() { return storePath(); }

QString SettingsStoreProblem() { return SafeFile::notRegularReason(storePath()); }

void SaveSetting(const QString &section, const QString &key, const QString &value)
{
    const QString path = storePath();
    // A pipe or a folder under the store's name is left as it is: writing
    // would put a file in its place or fail without a word.
    if (const QString problem = SettingsStoreProblem(); !problem.isEmpty()) {
        warn(QStringLiteral("The setting \"%1\" could not be saved. %2").arg(key, problem));
        return;
    }
    const QString failed = QStringLiteral("The setting \"%1\" could not be saved in %2.").arg(key, path);
    const QString folder = QFileInfo(path).absolutePath();
    FileError why;
    if (!SafeFile::makeFolder(folder, &why)) {
        warn(failed + QLatin1Char('\n') + SafeFile::folderFailureText(folder, why));
        return;
    }
    QString cause;
    {
        // Another copy of the program saving at the same moment waits for
        // this save, so neither loses the other's setting. Taken first: a
        // reader of the store never waits on another copy.
        const FolderLock folderLock(folder);
        QMutexLocker lock(&storeLock());
        if (!folderLock.held()) {
            cause = folderLock.error();
        } else {
            // What is on the disk now, so a setting another copy saved since
            // this one read the file stays.
            QString problem;
            const std::optional<QByteArray> before = readStore(path, &problem);
            if (!before) {
                cause = problem + QStringLiteral(" It was left as it is.");
            } else {
                SettingsText text = SettingsText::parse(*before);
                text.setValue(section, key, value);
                const QByteArray after = text.bytes();
                // Nothing changed, nothing written: a read-only disk is no error then.
                if ((after != *before || !QFileInfo::exists(path)) && !replaceStore(path, after, &why))
                    cause = SafeFile::writeFailureText(path, why);
            }
        }
        // Read again now, whatever the disk holds: a file that looks as the
        // one last read (another copy's, written within one clock tick) is
        // never taken for it after a save.
        current(true);
    }
    if (!cause.isEmpty())
        warn(failed + QLatin1Char('\n') + cause);
}
