#include "records/SettingsStore.h"

#include "platform/Messages.h"
#include "platform/SafeFile.h"

#include <QMutex>
#include <QSettings>

namespace {

// Finds the stored spelling of a key, so "Kundstyle" and "KundStyle" are one value.
QString storedKey(QSettings &s, const QString &section, const QString &key)
{
    for (const QString &group : s.childGroups()) {
        if (group.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        s.beginGroup(group);
        const QStringList keys = s.childKeys();
        s.endGroup();
        for (const QString &k : keys)
            if (k.compare(key, Qt::CaseInsensitive) == 0)
                return group + QLatin1Char('/') + k;
        return group + QLatin1Char('/') + key;
    }
    return section + QLatin1Char('/') + key;
}

QSettings &store()
{
    // Named by the application object (the tests run under their own name).
    static QSettings s;
    return s;
}

// The store is one object for the program, and a search reads it from
// several threads (a chart made for the sunrise reads its node mode).
QMutex &storeLock()
{
    static QMutex m;
    return m;
}

} // namespace

QString GetSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    QMutexLocker lock(&storeLock());
    QSettings &s = store();
    return s.value(storedKey(s, section, key), defaultValue).toString();
}

QString SettingsStoreFile()
{
    QMutexLocker lock(&storeLock());
    return store().fileName();
}

QString SettingsStoreProblem() { return SafeFile::notRegularReason(SettingsStoreFile()); }

void SaveSetting(const QString &section, const QString &key, const QString &value)
{
    // A pipe or a folder under the store's name is left as it is: writing
    // would put a file in its place or fail without a word.
    if (const QString problem = SettingsStoreProblem(); !problem.isEmpty()) {
        Messages::show(QStringLiteral("The setting \"%1\" could not be saved. %2").arg(key, problem),
                       QStringLiteral("Velantor"), Messages::Buttons::Ok, Messages::Icon::Warning);
        return;
    }
    bool failed = false;
    QString fileName;
    {
        QMutexLocker lock(&storeLock());
        QSettings &s = store();
        s.setValue(storedKey(s, section, key), value);
        // Written at once, so a failure is told while the user can still act on it.
        s.sync();
        failed = s.status() != QSettings::NoError;
        fileName = s.fileName();
    }
    if (failed)
        Messages::show(QStringLiteral("The setting \"%1\" could not be saved in %2.").arg(key, fileName),
                       QStringLiteral("Velantor"), Messages::Buttons::Ok, Messages::Icon::Warning);
}
