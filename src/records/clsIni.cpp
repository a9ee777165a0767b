#include "records/clsIni.h"

#include "platform/FolderLock.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "records/Globals.h"
#include "records/SettingsKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <utility>

namespace {

const QString kSubFolder = QStringLiteral("DATA/INIFILES");

// Where a section starts and where its key (if any) and its last entry are.
struct Place {
    int section = -1;
    int key = -1;
    int lastEntry = -1;
    QString value;
};

QString headerName(const QString &trimmed)
{
    if (!trimmed.startsWith(QLatin1Char('[')))
        return QString();
    const int close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        return QString();
    return trimmed.mid(1, close - 1).trimmed();
}

// Only the first section of a name counts, as with the classic profile functions.
Place find(const QStringList &lines, const QString &section, const QString &key)
{
    Place p;
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
            if (p.section >= 0)
                break;
            // Names are written trimmed, so they are looked up trimmed.
            if (headerName(t).compare(section.trimmed(), Qt::CaseInsensitive) == 0)
                p.section = p.lastEntry = i;
            continue;
        }
        if (p.section < 0 || t.isEmpty() || t.startsWith(QLatin1Char(';')))
            continue;
        p.lastEntry = i;
        const int eq = t.indexOf(QLatin1Char('='));
        if (eq < 0 || p.key >= 0)
            continue;
        if (t.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0) {
            p.key = i;
            p.value = t.mid(eq + 1).trimmed();
        }
    }
    return p;
}

QString badName(const QString &name, const QString &what)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("The %1 name is empty.").arg(what);
    for (QChar c : name)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return QStringLiteral("The %1 name holds a line break.").arg(what);
    return QString();
}

void report(const QString &key, const QString &file, const QString &why)
{
    Messages::show(QStringLiteral("The setting \"%1\" could not be saved in %2.\n%3").arg(key, file, why),
                   QString::fromLatin1(Keys::AppTitle), Messages::Buttons::Ok, Messages::Icon::Warning);
}

// Why a key or section name cannot be written, or empty.
QString badEntry(const QString &key, const QString &section)
{
    QString why = badName(key, QStringLiteral("key"));
    if (why.isEmpty() && (key.contains(QLatin1Char('=')) || key.trimmed().startsWith(QLatin1Char('['))
                          || key.trimmed().startsWith(QLatin1Char(';'))))
        why = QStringLiteral("A key name cannot hold \"=\" or begin with \"[\" or \";\".");
    if (why.isEmpty())
        why = badName(section, QStringLiteral("section"));
    if (why.isEmpty() && section.contains(QLatin1Char(']')))
        why = QStringLiteral("A section name cannot hold \"]\".");
    return why;
}

// Puts key = value into the lines, where the key or its section stands, or
// in a new section at the end. Only the line of the key changes (or a new
// one is added); every other line keeps its bytes.
void place(IniLines &lines, const QString &section, const QString &key, const QString &value)
{
    // A value is one line of the file: a line break would start a new entry.
    QString one = value;
    one.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray encoded = one.toUtf8();
    const Place p = find(lines.texts(), section, key);
    if (p.key >= 0) {
        IniLine &line = lines.lines[p.key];
        // The key keeps its own spelling and bytes, whatever its encoding.
        line.setBytes(line.bytes.left(line.bytes.indexOf('=')).trimmed() + '=' + encoded);
    } else if (p.section >= 0) {
        lines.insert(p.lastEntry + 1, key.trimmed().toUtf8() + '=' + encoded);
    } else {
        if (!lines.lines.isEmpty() && !lines.lines.last().text.trimmed().isEmpty())
            lines.insert(lines.lines.size(), QByteArray());
        lines.insert(lines.lines.size(), '[' + section.trimmed().toUtf8() + ']');
        lines.insert(lines.lines.size(), key.trimmed().toUtf8() + '=' + encoded);
    }
}

} // namespace

QString clsIni::folder() { return Folders::userFile(kSubFolder); }

bool clsIni::isPlainName(const QString &file)
{
    if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String("..") || file.contains(QLatin1String("..")))
        return false;
    for (QChar c : file)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString clsIni::sectionName(const QString &section)
{
    return section.isEmpty() ? QString::fromLatin1(Keys::AppTitle) : section;
}

QString clsIni::fileName(const QString &file)
{
    return file.isEmpty() ? QString::fromLatin1(Keys::DefaultIniFile) : file;
}

QString clsIni::pathOf(const QString &file)
{
    const QString name = fileName(file);
    if (!isPlainName(name))
        return QString();
    return Folders::userFile(kSubFolder + QLatin1Char('/') + name);
}

// The user's own copy when there is one, else the copy shipped with the
// program (the user's copy is made from it at the first write).
QString clsIni::locate(const QString &file)
{
    const QString user = pathOf(file);
    // Whatever stands under the user's name is the user's: a copy that
    // cannot be read is not silently replaced by the shipped one.
    if (user.isEmpty() || QFileInfo::exists(user))
        return user;
    const QString shipped = Folders::programFile(kSubFolder + QLatin1Char('/') + fileName(file));
    return QFileInfo(shipped).isFile() ? shipped : user;
}

QString clsIni::notAFileReason(const QString &file) { return SafeFile::notRegularReason(locate(file)); }

namespace {

// The bytes of the file at `path`: empty when it is missing, nothing (with
// the reason) when it is there but cannot be read as a file.
std::optional<QByteArray> readBytes(const QString &path, QString *problem)
{
    if (path.isEmpty() || (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()))
        return QByteArray();
    QFile f(path);
    // A pipe or a device of that name is no settings file: it is never
    // waited on.
    QString why;
    if (!SafeFile::openRegular(f, &why)) {
        const QString kind = SafeFile::notRegularReason(path);
        *problem = kind.isEmpty()
                       ? QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), why)
                       : kind;
        return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        *problem = QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), f.errorString());
        return std::nullopt;
    }
    return bytes;
}

} // namespace

clsIni::Source clsIni::Read(const QString &file)
{
    Source s;
    s.path = locate(file);
    s.bytes = readBytes(s.path, &s.problem);
    return s;
}

std::optional<IniLines> clsIni::readLines(const QString &path)
{
    QString problem;
    const std::optional<QByteArray> bytes = readBytes(path, &problem);
    if (!bytes)
        return std::nullopt;
    return IniLines::parse(*bytes);
}

QString clsIni::GetIniString(const QString &key, const QString &defaultValue, const QString &section,
                             const QString &file)
{
    const QString path = locate(file);
    if (path.isEmpty() || key.isEmpty())
        return defaultValue.left(MaxValueLength);
    // A file that cannot be read reads as a missing one.
    const Place p = find(readLines(path).value_or(IniLines()).texts(), sectionName(section), key);
    return (p.key >= 0 ? p.value : defaultValue).left(MaxValueLength);
}

bool clsIni::WriteIniString(const QString &key, const QString &value, const QString &section,
                            const QString &file)
{
    return WriteIniEntries({IniEntry{key, value, section}}, file);
}

bool clsIni::WriteIniEntries(const QVector<IniEntry> &entries, const QString &file)
{
    QString failure;
    if (StoreIniEntries(entries, file, &failure))
        return true;
    const QString what = entries.size() == 1 ? entries.front().key : QStringLiteral("settings");
    report(what, fileName(file), failure);
    return false;
}

bool clsIni::StoreIniEntries(const QVector<IniEntry> &entries, const QString &file, QString *failure)
{
    const auto fail = [failure](const QString &why) {
        if (failure)
            *failure = why;
        return false;
    };
    if (entries.isEmpty())
        return true;
    const QString name = fileName(file);
    const QString target = pathOf(file);
    if (target.isEmpty())
        return fail(QStringLiteral("\"%1\" is not a plain file name.").arg(name));
    for (const IniEntry &e : entries) {
        const QString why = badEntry(e.key, sectionName(e.section));
        if (!why.isEmpty())
            return fail(why);
    }

    // A file that is there but cannot be read would otherwise be replaced by
    // one holding only the new keys.
    const QString source = locate(file);
    QString unreadable;
    const auto changed = [&]() -> std::optional<std::pair<QByteArray, QByteArray>> {
        std::optional<IniLines> read = readLines(source);
        if (!read) {
            const QString kind = SafeFile::notRegularReason(source);
            unreadable = kind.isEmpty() ? QStringLiteral("The file %1 cannot be read; it was left as it is.")
                                              .arg(QDir::toNativeSeparators(source))
                                        : kind + QStringLiteral(" It was left as it is.");
            return std::nullopt;
        }
        IniLines lines = *read;
        const QByteArray before = lines.bytes();
        for (const IniEntry &e : entries)
            place(lines, sectionName(e.section), e.key, e.value);
        return std::make_pair(before, lines.bytes());
    };
    auto edit = changed();
    if (!edit)
        return fail(unreadable);
    // Nothing changed, nothing written: a read-only folder is no error then.
    if (edit->first == edit->second && QFileInfo::exists(source))
        return true;

    const QString folder = QFileInfo(target).absolutePath();
    FileError why;
    if (!SafeFile::makeFolder(folder, &why))
        return fail(SafeFile::folderFailureText(folder, why));
    // Another copy writing the file at the same moment waits for this one,
    // so neither loses the other's keys, and this one writes on what that
    // one left; nothing is written in a folder another copy took over.
    const FolderLock turn(folder);
    if (!turn.held())
        return fail(turn.error());
    edit = changed();
    if (!edit)
        return fail(unreadable);
    if (!SafeFile::replace(target, edit->second, &why))
        return fail(SafeFile::writeFailureText(target, why));
    return true;
}

clsIni &IniFile()
{
    if (!Globals::IniFile)
        Globals::IniFile = std::make_shared<clsIni>();
    return *Globals::IniFile;
}
