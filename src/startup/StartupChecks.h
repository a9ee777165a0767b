#pragma once
// The checks the start-up window runs, as functions that return what they
// found; the window shows the message and ends the program where a check
// fails, so every failure path can be driven without a screen.
#include "platform/Database.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace Startup {

// A failed check: the message box to show before the program ends.
struct Failure {
    QString title;
    QString text;
    bool failed() const { return !title.isEmpty(); }
};

// The program refuses to run under a locale whose decimal symbol is not
// "." (its digits may be any script's).
Failure CheckDecimalSymbol(const QLocale &locale = QLocale::system());

// The data files below EPHE that must exist, in the order they are checked
// (the records database is checked once alone before it is opened).
QStringList RequiredFiles();
QString RecordsFile(); // "COMMON/RECOS.Dat"

// True when the program folder holds EPHE/<relative>.
bool DataFileExists(const QString &relative);
// The missing-file failure for EPHE/<relative>, or none.
Failure CheckFile(const QString &relative);
// The first missing file of RequiredFiles(), or none.
Failure CheckFiles();
// The list of the shipped databases' digests, below EPHE, as the build
// wrote it: "<SHA-256 in hex>  <path below EPHE>" a line.
QString ShippedDigestsFile(); // "SHIPPED.SHA256"
// The shipped databases that the list must name.
QStringList ShippedDatabases();
// The shipped database EPHE/<relative> compared with its digest in the
// list: a file missing, or not a file, is told as CheckFile tells it; one
// whose bytes differ in any way (cut short, one byte changed) is refused as
// damaged, naming it. A list that is missing, unreadable or does not name
// the file is refused too.
Failure CheckShipped(const QString &relative);
// CheckShipped for every file the list names (every one of
// ShippedDatabases() among them), in the list's order; the first failure.
Failure CheckShippedData();
// The settings file (GENDAT.INI) when something other than a file stands
// under its name, or none.
Failure CheckSettingsFile();
// The per-user settings store when something other than a file stands
// under its name, or none: its settings would be ignored without a word.
Failure CheckSettingsStore();

// Opens the user's records database, first copying the shipped one into the
// user folder (the program folder is not writable once installed). A
// database that cannot be opened or lacks a table or column of the records
// (an empty file among them) raises DatabaseError with DamagedRecordsText.
DatabasePtr OpenRecordsDatabase();
// The refusal of a damaged or incomplete records database, naming its file.
QString DamagedRecordsText(const QString &path, const QString &reason);

// True when the low-resolution message is due: a screen narrower than 800
// pixels and key "13" of SHOWERROR not turned off.
bool LowResolutionWarningDue(int screenWidth);

// Finds for every Language row whether the language's text database
// EPHE/<directory>/<directory>.DAT exists. The shipped LANGS.Dat stays as
// the build made it (its digest is checked at each start): the answers are
// kept in memory (see LanguageIncluded). Returns them by directory.
QHash<QString, bool> CheckLanguages();

// The start-up's answer for a language, or `stored` when the start-up did
// not see it.
bool LanguageIncluded(const QString &directory, bool stored);

// "Release 1.80" for version 1.8 revision 0.
QString ReleaseText();

} // namespace Startup
