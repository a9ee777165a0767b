#pragma once
// The INI accessor: reads and writes keys of the INI files in the user
// folder's DATA/INIFILES (GENDAT.INI by default). Our own small reader and
// writer: section and key names match without case, values are kept exactly
// as written (commas and backslashes untouched), a write changes only the
// lines of its keys, and it replaces the file in one step, so a crash or a
// full disk never leaves half a file.
#include "records/IniLines.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// One key to write: section and file as in WriteIniString.
struct IniEntry {
    QString key;
    QString value;
    QString section;
};

class clsIni {
public:
    clsIni() = default;
    virtual ~clsIni() = default;

    // The value of `key` in `section` of `file`, or `defaultValue` when the
    // file, the section or the key is missing. An empty section means the
    // application title's section, an empty file GENDAT.INI. At most 254
    // characters come back.
    virtual QString GetIniString(const QString &key, const QString &defaultValue = QString(),
                                 const QString &section = QString(), const QString &file = QString());

    // Writes key = value, creating the folder, the file, the section and the
    // key as needed. A failure is reported through Messages; the result says
    // whether the value was stored.
    virtual bool WriteIniString(const QString &key, const QString &value, const QString &section = QString(),
                                const QString &file = QString());

    // Writes several keys into one file in one step: all of them are stored,
    // or (a bad name, a file that exists but cannot be read, a failed write)
    // none, the old file is left whole, and one message says why.
    virtual bool WriteIniEntries(const QVector<IniEntry> &entries, const QString &file = QString());
    // The same without a message: false with the cause in the user's words
    // (naming the file) in `failure`, for a caller that says what failed.
    bool StoreIniEntries(const QVector<IniEntry> &entries, const QString &file, QString *failure);

    // The folder of the INI files (DATA/INIFILES below the user folder).
    static QString folder();
    // The full path of a file in that folder, or empty when `file` is not a
    // plain file name (a separator, "..", or a control character in it).
    static QString pathOf(const QString &file);
    static bool isPlainName(const QString &file);
    // Why the settings file `file` (GENDAT.INI by default) that is there
    // cannot be read as one (a folder, a pipe, a device); empty when it can.
    static QString notAFileReason(const QString &file = QString());

    // What the accessor reads for `file`: the user's copy when anything
    // stands under its name, else the shipped one. `bytes` is empty for a
    // missing file and nothing for one that is there but cannot be read as
    // a file (`problem` then says why, naming it). Every reader of a
    // settings or theme file goes through here, so all read it alike.
    struct Source {
        QString path;
        std::optional<QByteArray> bytes;
        QString problem;
    };
    static Source Read(const QString &file);

    static constexpr int MaxValueLength = 254;

private:
    static QString sectionName(const QString &section);
    static QString fileName(const QString &file);
    static QString locate(const QString &file);
    // The lines of a file; empty for a missing one, nothing for one that
    // exists but cannot be read.
    static std::optional<IniLines> readLines(const QString &path);
};
