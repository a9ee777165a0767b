#pragma once
#include <QString>

// The per-user settings store (application "Velantor"), sections "Settings"
// and "Init". Section and key names match without case.
QString GetSetting(const QString &section, const QString &key, const QString &defaultValue = QString());
void SaveSetting(const QString &section, const QString &key, const QString &value);
