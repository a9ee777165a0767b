#pragma once
#include <QString>

// The per-user settings store (application "Velantor"), sections "Settings"
// and "Init". Section and key names match without case. The file keeps
// Qt's INI form (records/SettingsFormat.h); a save reads it, changes the one
// key and writes it whole beside it, put in its place only when complete,
// so a full disk or a failed write leaves the old file, and the user is
// told why. The new file is stamped after the old one, so a reader that
// judges a file by its size and time (QSettings) reads every save.
QString GetSetting(const QString &section, const QString &key, const QString &defaultValue = QString());
void SaveSetting(const QString &section, const QString &key, const QString &value);

// The store's file (Velantor.conf in the user's configuration folder).
QString SettingsStoreFile();
// Why the store cannot be read, in the user's words, naming its file, when
// something other than a file stands under its name (a folder, a pipe, a
// socket, a device); empty when it is a file or missing.
QString SettingsStoreProblem();
