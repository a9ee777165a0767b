#pragma once
// The text of the per-user settings store (Velantor.conf), in the INI form
// Qt's QSettings reads and writes: section and key names with "%XX" and
// "%UXXXX" escapes, values with C-style escapes, quoted where they hold
// ",", ";" or "=" or begin or end with a space. The store keeps it in memory
// and writes it whole, so existing stores still read and a store written
// here still reads in QSettings.
#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

struct SettingsText {
    struct Entry {
        QString key;
        // The value as the file holds it (escaped, perhaps quoted): a value
        // that is not changed is written back byte for byte.
        QByteArray raw;
    };
    struct Section {
        // Empty for the keys outside any section ("[General]").
        QString name;
        QVector<Entry> entries;
    };
    QVector<Section> sections;

    static SettingsText parse(const QByteArray &file);
    QByteArray bytes() const;

    // The value of `key` in `section`; names match exactly first, then
    // without case. Nothing when there is no such key.
    std::optional<QString> value(const QString &section, const QString &key) const;
    // Sets `key` in `section`, under the spelling already stored when the
    // names match without case; a new key ends its section, a new section
    // the file.
    void setValue(const QString &section, const QString &key, const QString &value);

    // A value in the file's form, and back.
    static QByteArray encodeValue(const QString &value);
    static QString decodeValue(const QByteArray &raw);
    static QByteArray encodeName(const QString &name);
    static QString decodeName(const QByteArray &name);

private:
    const Section *findSection(const QString &name) const;
};
