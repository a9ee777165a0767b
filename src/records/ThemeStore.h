#pragma once
// The page colour themes as stored: the rows of DisplayThemes in the
// records database and one file THEMEn per theme in DATA/INIFILES. A save
// or a delete (with the renumbering of the files after it) holds the user
// folder's lock from the moment it plans its names to its last step and
// reads rows and files afresh under it, so two copies of the program on one
// folder take turns: no row ever names a missing file or another theme's
// file, and every theme keeps its own colours.
#include "records/SettingsKeys.h"
#include "records/StyleTypes.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <span>
#include <utility>

namespace Keys {
struct IniKey;
}

class Database;

struct ThemeColours {
    PageColors page;
    KunColors chart;
};

class ThemeStore {
public:
    // The store over the records database `records` (each copy of the
    // program, each thread, its own connection).
    explicit ThemeStore(Database &records);

    // What a change did, and what the user is to be told.
    struct Result {
        bool changed = false;   // rows or files were changed
        // The themes stored are not those the list showed (another copy
        // changed them): the list is to be read again.
        bool listChanged = false;
        // No theme of the name asked for is stored.
        bool missing = false;
        QStringList messages;   // in the user's words, one message each
    };

    // The page colours' keys in the order they are written, to GENDAT.INI
    // and to theme files, each with its field.
    using PageKey = std::pair<const Keys::IniKey *, std::uint32_t PageColors::*>;
    static std::span<const PageKey> PageKeys();
    // The chart's seven keys with their texts, as a theme file stores them.
    static IniValues ChartValues(const KunColors &chart);

    // The theme names in the table's order, read afresh.
    QStringList Names() const;

    // Saves `colours` as the theme `name`: rewrites its file when the name
    // is stored, else adds a row and a file under a name no theme holds.
    Result Save(const QString &name, const ThemeColours &colours);
    // Deletes the theme `name` (its row and file) and renumbers the files
    // of the others to their list positions. Nothing happens for a name
    // that is not stored (`missing`).
    Result Delete(const QString &name);

    // A theme file's colours as the program reads them (missing keys and
    // a missing file give the defaults); `problem` says why a file that is
    // there could not be read.
    static ThemeColours Read(const QString &file, QString *problem = nullptr);

    // The theme file name of list position `position` (from 1).
    static QString FileName(int position);

private:
    void RenumberThemes(const QVariantList &key, const QString &name, Result *result);
    bool WriteThemeFile(const QString &file, const ThemeColours &colours, QString *failure) const;
    Database &m_db;
};
