#include "records/ThemeStore.h"

#include "platform/Database.h"
#include "platform/FolderLock.h"
#include "platform/Folders.h"
#include "platform/Numbers.h"
#include "platform/SafeFile.h"
#include "records/SettingsKeys.h"
#include "records/clsIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <optional>

#include <sqlite3.h>

namespace {

const QString kThemeSection = QStringLiteral("THEME");

// The order in which the page keys are written, to GENDAT.INI and to theme
// files; a theme file's defaults are those of PAGECOLORS.
const ThemeStore::PageKey kPageKeys[] = {
    {&Keys::TopLineCol, &PageColors::TopLineCol},
    {&Keys::TopLogoBackCol, &PageColors::TopLogoBackCol},
    {&Keys::TopLogoCol, &PageColors::TopLogoCol},
    {&Keys::PerNameCol, &PageColors::PerNameCol},
    {&Keys::FrontLogoCol, &PageColors::FrontLogoCol},
    {&Keys::FrontLogoBackCol, &PageColors::FrontLogoBackCol},
    {&Keys::HeadingCol, &PageColors::HeadingCol},
    {&Keys::SubHeadCol, &PageColors::SubHeadCol},
    {&Keys::NormTextCol, &PageColors::NormTextCol},
    {&Keys::TableBackCol, &PageColors::TableBackCol},
    {&Keys::TableHeadCol, &PageColors::TableHeadCol},
    {&Keys::CompanyNameCol, &PageColors::CompanyNameCol},
    {&Keys::CompanyAddressCol, &PageColors::CompanyAddressCol},
    {&Keys::CircleBorderCol, &PageColors::CircleBorderCol},
    {&Keys::TableHeadText, &PageColors::TableHeadText},
};

QString key(const Keys::IniKey &k) { return QString::fromLatin1(k.key); }

std::uint32_t themeColour(clsIni &ini, const QString &file, const QString &name, const char *fallback)
{
    std::uint32_t c = 0;
    if (ColourFromText(ini.GetIniString(name, QString(), kThemeSection, file), &c))
        return c;
    ColourFromText(QString::fromLatin1(fallback), &c);
    return c;
}

// A theme's pen width: 2 when missing or not a whole number that fits.
std::int16_t themeWidth(clsIni &ini, const QString &file, const QString &name)
{
    bool ok = false;
    const long long v = Num::toLong(ini.GetIniString(name, QString(), kThemeSection, file), &ok);
    if (!ok || v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
        return 2;
    return std::int16_t(v);
}

// A theme file's name as the table holds it, refused when it would reach
// outside DATA/INIFILES.
bool checkedFileName(const QString &file, QStringList *messages)
{
    if (clsIni::isPlainName(file))
        return true;
    *messages << QStringLiteral("The theme file \"%1\" is not a plain file name; its theme was left as it is.").arg(file);
    return false;
}

const QString kThemeTable = QStringLiteral("DisplayThemes");

// What names one theme row: the table's own row identity (the row number,
// or the key of a table that has none or hides it).
using RowKey = QVariantList;

struct ThemeRow {
    RowKey key;
    QString theme;
    QString file;
};

struct ThemeMove {
    RowKey key;
    QString theme;
    QString from;
    QString to;
};

// The theme table's row identity; a table whose rows cannot be told apart
// is changed nowhere.
Database::RowIdentity themeIdentity(const Database &db)
{
    Database::RowIdentity id = db.rowIdentity(kThemeTable);
    if (id.key.isEmpty())
        throw DatabaseError(id.problem.isEmpty() ? QStringLiteral("%1 cannot be updated.").arg(kThemeTable) : id.problem);
    return id;
}

// The theme rows in the table's own order: all of them, or the first of
// the name `name` as the table compares names.
QVector<ThemeRow> readThemeRows(Database &db, const QString *name = nullptr)
{
    const Database::RowIdentity id = themeIdentity(db);
    const int n = int(id.key.size());
    QVector<ThemeRow> rows;
    const QString keys = id.key.join(QStringLiteral(", "));
    RowReader r(db,
                name ? QStringLiteral("SELECT %1, ThemeName, Themesection FROM DisplayThemes WHERE ThemeName = ? "
                                      "ORDER BY %1 LIMIT 1")
                           .arg(keys)
                     : QStringLiteral("SELECT %1, ThemeName, Themesection FROM DisplayThemes ORDER BY %1").arg(keys),
                name ? QVariantList{*name} : QVariantList());
    while (r.next()) {
        RowKey key;
        for (int i = 0; i < n; ++i)
            key << r.value(i);
        rows.push_back(ThemeRow{key, r.value(n).toString(), r.value(n + 1).toString()});
    }
    return rows;
}

QVector<ThemeRow> themeRows(Database &db) { return readThemeRows(db); }

// The first row of the theme `name`; empty when none.
std::optional<ThemeRow> storedRow(Database &db, const QString &name)
{
    const QVector<ThemeRow> rows = readThemeRows(db, &name);
    return rows.isEmpty() ? std::nullopt : std::optional<ThemeRow>(rows.front());
}

QStringList filesOf(const QVector<ThemeRow> &rows)
{
    QStringList taken;
    for (const ThemeRow &r : rows)
        taken << r.file;
    return taken;
}

// A theme file name no row holds and nothing in the user's folder stands
// on (a stale file, a folder): writing there can take no theme's colours.
bool isFreeThemeName(const QString &file, const QStringList &taken)
{
    if (taken.contains(file, Qt::CaseInsensitive))
        return false;
    const QFileInfo info(clsIni::pathOf(file));
    return !info.exists() && !info.isSymLink();
}

// The first free theme file name from number `from` on.
QString freeThemeName(int &from, const QStringList &taken)
{
    while (!isFreeThemeName(ThemeStore::FileName(from), taken))
        ++from;
    return ThemeStore::FileName(from++);
}

// A theme's colours under a new name, read as the loader reads them, the
// whole file or none. A theme without a file gets an empty one, so it keeps
// showing the defaults; so does one whose file is no file (a pipe, a
// folder), which the loader shows with the defaults too, and the user is
// told. A file that fails part-way is not copied: its colours would be lost.
bool copyThemeFile(const ThemeMove &m, QString *why, QStringList *messages)
{
    const clsIni::Source source = clsIni::Read(m.from);
    const QString to = clsIni::pathOf(m.to);
    QByteArray bytes;
    if (source.bytes) {
        bytes = *source.bytes;
    } else if (!SafeFile::notRegularReason(source.path).isEmpty()) {
        *messages << QStringLiteral("%1\n\nThe theme \"%2\" keeps the default colours.").arg(source.problem, m.theme);
    } else {
        *why = QStringLiteral("The colours of the theme \"%1\" could not be copied to %2: %3")
                   .arg(m.theme, QDir::toNativeSeparators(to), source.problem);
        return false;
    }
    FileError cause;
    if (SafeFile::replace(to, bytes, &cause))
        return true;
    *why = QStringLiteral("The colours of the theme \"%1\" could not be copied from %2.\n%3")
               .arg(m.theme, QDir::toNativeSeparators(source.path), SafeFile::writeFailureText(to, cause));
    return false;
}

// The user's words for a change of the theme list that the records
// database refused.
QString themeTableError(const Database &db, const DatabaseError &e)
{
    // Already in the user's words, naming the table.
    if (e.cause() == DatabaseError::Cause::RowChanged || e.cause() == DatabaseError::Cause::RowNumbersUsedUp)
        return e.text();
    const QString words = DatabaseError::userWords(e.cause(), db.path(), false, e.systemErrno());
    if (!words.isEmpty())
        return words;
    // Our own words already name the table and the cause.
    if (e.engineCode() == 0 && e.engineText().isEmpty())
        return e.text();
    return QStringLiteral("The theme list in the records database %1 could not be changed (%2).")
        .arg(QDir::toNativeSeparators(db.path()), e.engineText().isEmpty() ? e.text() : e.engineText());
}

// A change of one theme row, kept only where the engine says it changed
// that one row, by the statement's own count and by all it changed with
// its triggers: a table's own ON CONFLICT rule or trigger cannot skip the
// row or reach another row, of this table or another, unseen. Raised
// inside the caller's transaction, which then undoes it.
void changeOneThemeRow(Database &db, const QString &sql, const QVariantList &values)
{
    sqlite3 *engine = db.engine();
    if (!engine)
        throw DatabaseError(QStringLiteral("The database %1 is not open.").arg(QDir::toNativeSeparators(db.path())));
    const sqlite3_int64 before = sqlite3_total_changes64(engine);
    db.exec(sql, values);
    const sqlite3_int64 changed = sqlite3_changes64(engine);
    const sqlite3_int64 all = sqlite3_total_changes64(engine) - before;
    const QString file = QDir::toNativeSeparators(db.path());
    if (changed != 1)
        throw DatabaseError(QStringLiteral("The table DisplayThemes in %1 changed %2 rows where one was meant: one of "
                                           "its own rules (a trigger or a conflict clause) bent the change, so nothing "
                                           "was changed.")
                                .arg(file)
                                .arg(changed));
    if (all != 1)
        throw DatabaseError(QStringLiteral("A rule of the table DisplayThemes in %1 (a trigger) changed %2 rows of the "
                                           "database where one was meant, so nothing was changed.")
                                .arg(file)
                                .arg(all));
}

// The theme rows that a change is about to reach, read again inside its
// transaction: each still holds the name and file the change was planned
// on, or nothing is changed and the user is told.
void requireThemeRowsAsRead(Database &db, const QVector<ThemeRow> &planned)
{
    const QVector<ThemeRow> now = themeRows(db);
    for (const ThemeRow &p : planned) {
        const auto same = [&p](const ThemeRow &r) { return r.key == p.key; };
        const auto it = std::find_if(now.begin(), now.end(), same);
        if (it != now.end() && it->theme == p.theme && it->file == p.file)
            continue;
        throw DatabaseError(DatabaseError::Cause::RowChanged,
                            QStringLiteral("The theme \"%1\" in the records database %2 was %3 by another copy of the "
                                           "program since it was read: nothing was changed. The list shows the "
                                           "themes stored now.")
                                .arg(p.theme, QDir::toNativeSeparators(db.path()),
                                     it == now.end() ? QStringLiteral("deleted") : QStringLiteral("changed")));
    }
}

QString notDeleted(const QString &name, const QString &why)
{
    return QStringLiteral("%1\n\nThe theme \"%2\" was not deleted. Every theme was left as it was.").arg(why, name);
}

// The files that the moved themes and the deleted one had, once no row
// names them; what cannot be removed is listed with its cause.
QStringList removeOldThemeFiles(Database &db, const QVector<ThemeMove> &moves, const QString &deleted)
{
    QStringList old;
    for (const ThemeMove &m : moves)
        old << m.from;
    if (!deleted.isEmpty() && clsIni::isPlainName(deleted))
        old << deleted;
    // A name another row still holds stays (a table edited by hand may
    // give two themes one file); unread, nothing goes.
    QStringList named;
    try {
        named = filesOf(themeRows(db));
    } catch (const DatabaseError &) {
        return {};
    }
    QStringList failed;
    for (const QString &file : old) {
        if (named.contains(file, Qt::CaseInsensitive))
            continue;
        const QString user = clsIni::pathOf(file);
        FileError why;
        // A folder or a link of that name is the user's own.
        if (user.isEmpty() || !QFileInfo(user).isFile() || QFileInfo(user).isSymLink()
            || SafeFile::remove(user, &why))
            continue;
        failed << QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(user), why.reason());
    }
    return failed;
}

// Copies each moved theme's colours to its new name, then switches the rows
// (and deletes row `deleted`, if any) in one transaction. On any failure
// the copies go again and `why` says what failed.
bool moveThemes(Database &db, const QVector<ThemeMove> &moves, const std::optional<ThemeRow> &deleted, QString *why,
                QStringList *messages, bool *changedMeanwhile = nullptr)
{
    QStringList written;
    const auto undo = [&written] {
        for (const QString &file : written)
            SafeFile::remove(file);
    };
    QDir().mkpath(clsIni::folder());
    for (const ThemeMove &m : moves) {
        if (!copyThemeFile(m, why, messages)) {
            undo();
            return false;
        }
        written << clsIni::pathOf(m.to);
    }
    try {
        const QString where = themeIdentity(db).keyWhere();
        Transaction transaction(db);
        QVector<ThemeRow> planned;
        if (deleted)
            planned << *deleted;
        for (const ThemeMove &m : moves)
            planned << ThemeRow{m.key, m.theme, m.from};
        requireThemeRowsAsRead(db, planned);
        if (deleted)
            changeOneThemeRow(db, QStringLiteral("DELETE FROM DisplayThemes WHERE %1").arg(where), deleted->key);
        for (const ThemeMove &m : moves)
            changeOneThemeRow(db, QStringLiteral("UPDATE OR ABORT DisplayThemes SET Themesection = ? WHERE %1").arg(where),
                              QVariantList{m.to} + m.key);
        transaction.commit();
    } catch (const DatabaseError &e) {
        undo();
        *why = themeTableError(db, e);
        if (changedMeanwhile && e.cause() == DatabaseError::Cause::RowChanged)
            *changedMeanwhile = true;
        return false;
    }
    return true;
}

// Gives each theme the file of its list position where that name is free
// now; a step that fails leaves the themes on the files they have.
void compactThemes(Database &db, QStringList *stale, QStringList *messages)
{
    QVector<ThemeRow> rows;
    try {
        rows = themeRows(db);
    } catch (const DatabaseError &) {
        return;
    }
    QStringList taken = filesOf(rows);
    QVector<ThemeMove> moves;
    for (int position = 1; position <= rows.size(); ++position) {
        const ThemeRow &r = rows[position - 1];
        const QString wanted = ThemeStore::FileName(position);
        if (r.file == wanted || !clsIni::isPlainName(r.file) || !isFreeThemeName(wanted, taken))
            continue;
        taken << wanted;
        moves.push_back(ThemeMove{r.key, r.theme, r.file, wanted});
    }
    QString why;
    if (!moves.isEmpty() && moveThemes(db, moves, std::nullopt, &why, messages))
        *stale << removeOldThemeFiles(db, moves, QString());
}

} // namespace

ThemeStore::ThemeStore(Database &records) : m_db(records) {}

QString ThemeStore::FileName(int position) { return QStringLiteral("THEME%1").arg(position); }

QStringList ThemeStore::Names() const
{
    QStringList names;
    for (const ThemeRow &r : themeRows(m_db))
        names << r.theme;
    return names;
}

std::span<const ThemeStore::PageKey> ThemeStore::PageKeys() { return kPageKeys; }

IniValues ThemeStore::ChartValues(const KunColors &c)
{
    return {{&Keys::KunLineWidth, QString::number(c.KunLineWidth)},
            {&Keys::KunBorderWidth, QString::number(c.KunBorderWidth)},
            {&Keys::KunBackColor, ColourText(c.KunBackColor)},
            {&Keys::KunLineColor, ColourText(c.KunLineColor)},
            {&Keys::KunBorderColor, ColourText(c.KunBorderColor)},
            {&Keys::KunTxtColor, ColourText(c.KunTxtColor)},
            {&Keys::KunNumColor, ColourText(c.KunNumColor)}};
}

ThemeColours ThemeStore::Read(const QString &file, QString *problem)
{
    if (problem)
        *problem = clsIni::Read(file).problem;
    clsIni ini;
    ThemeColours c;
    for (const auto &[k, field] : kPageKeys)
        c.page.*field = themeColour(ini, file, key(*k), k->defaultValue);
    KunColors &k = c.chart;
    k.KunBackColor = themeColour(ini, file, key(Keys::KunBackColor), "16777215");
    k.KunLineColor = themeColour(ini, file, key(Keys::KunLineColor), "0");
    k.KunBorderColor = themeColour(ini, file, key(Keys::KunBorderColor), "0");
    k.KunTxtColor = themeColour(ini, file, key(Keys::KunTxtColor), "0");
    k.KunNumColor = themeColour(ini, file, key(Keys::KunNumColor), "0");
    k.KunLineWidth = themeWidth(ini, file, key(Keys::KunLineWidth));
    k.KunBorderWidth = themeWidth(ini, file, key(Keys::KunBorderWidth));
    return c;
}

bool ThemeStore::WriteThemeFile(const QString &file, const ThemeColours &colours, QString *failure) const
{
    QVector<IniEntry> entries;
    for (const auto &[k, field] : kPageKeys)
        entries.push_back(IniEntry{key(*k), ColourText(colours.page.*field), kThemeSection});
    for (const auto &[k, value] : ChartValues(colours.chart))
        entries.push_back(IniEntry{key(*k), value, kThemeSection});
    // The whole theme in one step: a failed write leaves the old file whole.
    clsIni ini;
    return ini.StoreIniEntries(entries, file, failure);
}

ThemeStore::Result ThemeStore::Save(const QString &name, const ThemeColours &colours)
{
    Result result;
    const auto notSaved = [&](const QString &why) {
        result.messages << QStringLiteral("The theme \"%1\" could not be saved in %2.\n\n%3")
                               .arg(name, QDir::toNativeSeparators(clsIni::folder()), why);
        return result;
    };
    // The records database refused the theme list's change: its cause
    // first, for the theme's folder had no part in it.
    const auto listRefused = [&](const QString &why) {
        result.messages << QStringLiteral("%1\n\nThe theme \"%2\" was not saved. Every theme was left as it was.")
                               .arg(why, name);
        return result;
    };
    // The names are planned on what the other copy left: under the lock,
    // read afresh.
    FolderLock lock(Folders::userDir());
    if (!lock.held())
        return notSaved(lock.error());
    try {
        const QVector<ThemeRow> rows = themeRows(m_db);
        if (const std::optional<ThemeRow> stored = storedRow(m_db, name)) {
            if (!checkedFileName(stored->file, &result.messages))
                return result;
            QString failure;
            if (!WriteThemeFile(stored->file, colours, &failure))
                return notSaved(failure);
            result.changed = true;
            return result;
        }
        // The row and its file are stored together or not at all, under a
        // name that no theme holds and no file stands on.
        const QStringList taken = filesOf(rows);
        int number = int(taken.size()) + 1;
        const QString file = freeThemeName(number, taken);
        Transaction transaction(m_db);
        try {
            changeOneThemeRow(m_db,
                              QStringLiteral("INSERT OR ABORT INTO DisplayThemes (ThemeName, Themesection) VALUES (?, ?)"),
                              {name, file});
        } catch (const DatabaseError &e) {
            throw DatabaseError::ofAdd(e, m_db, kThemeTable);
        }
        QString failure;
        if (!WriteThemeFile(file, colours, &failure))
            return notSaved(failure);
        try {
            transaction.commit();
        } catch (const DatabaseError &) {
            // The name was free before this save: its file goes with the row.
            SafeFile::remove(clsIni::pathOf(file));
            throw;
        }
        result.changed = true;
    } catch (const DatabaseError &e) {
        return listRefused(themeTableError(m_db, e));
    }
    return result;
}

ThemeStore::Result ThemeStore::Delete(const QString &name)
{
    Result result;
    FolderLock lock(Folders::userDir());
    if (!lock.held()) {
        result.messages << notDeleted(name, lock.error());
        return result;
    }
    std::optional<ThemeRow> stored;
    try {
        stored = storedRow(m_db, name);
    } catch (const DatabaseError &e) {
        result.messages << notDeleted(name, themeTableError(m_db, e));
        return result;
    }
    if (!stored) {
        result.missing = true;
        return result;
    }
    if (!checkedFileName(stored->file, &result.messages))
        return result;
    RenumberThemes(stored->key, name, &result);
    return result;
}

// Deletes the theme of the row `key` and keeps every other theme readable
// with its own colours at every step: what is new is written under names no
// row holds, the rows switch to them in one transaction, and what is old
// goes last, so a failure after the switch costs at most a stale file. The
// files then take the numbers of the list positions that have come free.
void ThemeStore::RenumberThemes(const QVariantList &key, const QString &name, Result *result)
{
    QVector<ThemeRow> rows;
    try {
        rows = themeRows(m_db);
    } catch (const DatabaseError &e) {
        result->messages << notDeleted(name, themeTableError(m_db, e));
        return;
    }
    std::optional<ThemeRow> deleted;
    QVector<ThemeRow> kept;
    for (const ThemeRow &r : rows) {
        if (r.key == key)
            deleted = r;
        else
            kept.push_back(r);
    }
    if (!deleted) {
        result->messages << notDeleted(name, QStringLiteral("The theme is no longer stored: another copy of the "
                                                            "program deleted it since it was read."));
        result->listChanged = true;
        return;
    }
    const QString deletedFile = deleted->file;
    QStringList taken = filesOf(rows);
    QVector<ThemeMove> moves;
    int spare = int(rows.size()) + 1;
    for (int position = 1; position <= kept.size(); ++position) {
        const ThemeRow &r = kept[position - 1];
        const QString wanted = FileName(position);
        if (r.file == wanted || !checkedFileName(r.file, &result->messages))
            continue;
        QString to = wanted;
        if (!isFreeThemeName(to, taken))
            to = freeThemeName(spare, taken);
        taken << to;
        moves.push_back(ThemeMove{r.key, r.theme, r.file, to});
    }

    QString why;
    if (!moveThemes(m_db, moves, deleted, &why, &result->messages, &result->listChanged)) {
        result->messages << notDeleted(name, why);
        return;
    }
    result->changed = true;
    QStringList stale = removeOldThemeFiles(m_db, moves, deletedFile);
    compactThemes(m_db, &stale, &result->messages);
    if (!stale.isEmpty())
        result->messages << QStringLiteral("The theme \"%1\" was deleted, but these old theme files could not be removed: %2")
                                .arg(name, stale.join(QStringLiteral(", ")));
}
