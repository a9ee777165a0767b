/*
 * Names the program's settings as key records and reads and writes them with typed conversions.
 * Keys::StoreKey values go to the per-user store through GetSetting and SaveSetting. Keys::IniKey
 * values go to INI files through IniFile, and each key brings its section, name and default text,
 * plus its file for INI keys. Booleans are written "True" or "False" and colours as signed 32-bit
 * numbers, and readers fall back to the key's default when the stored text does not parse.
 */
#include "records/SettingsKeys.h"

#include "platform/Numbers.h"
#include "records/SettingsStore.h"
#include "records/clsIni.h"
#include "records/Globals.h"

#include <cmath>
#include <map>

namespace Keys {

// Builds the key for one message id in ShowErrorSection, named by the id's digits and true by
// default. IniKey holds only a char pointer, so each name is kept in the static map. std::map
// never moves its nodes, so names handed out earlier stay valid as ids are added, and try_emplace
// reuses the text of an id already seen.
IniKey ShowError(int messageId)
{
    // The entry points at its key text, so each id's text is kept for the run.
    static std::map<int, QByteArray> names;
    auto it = names.try_emplace(messageId, QByteArray::number(messageId)).first;
    return IniKey{ShowErrorSection, it->second.constData(), ValueType::Boolean, "True"};
}

const std::vector<IniKey> &PageColorKeys()
{
    static const std::vector<IniKey> keys{PerNameCol,     TopLogoCol,        TopLineCol,     FrontLogoCol,
                                          SubHeadCol,     HeadingCol,        TableBackCol,   TableHeadCol,
                                          CompanyNameCol, CompanyAddressCol, TopLogoBackCol, FrontLogoBackCol,
                                          CircleBorderCol, NormTextCol,      TableHeadText};
    return keys;
}

const std::vector<IniKey> &KunColorKeys()
{
    static const std::vector<IniKey> keys{KunBackColor, KunLineColor, KunBorderColor, KunTxtColor,
                                          KunNumColor,  KunLineWidth, KunBorderWidth};
    return keys;
}

const std::vector<StoreKey> &AllStoreKeys()
{
    static const std::vector<StoreKey> keys{DoneSetup,   StatusBar,  BotBar,       TopicListVis, Toolbar,
                                            InstPath,    CalcMangMod, CalcVarMod,  UpagrahaMode, StartDir,
                                            AyanType,    CustAyan,   RahuKetuMode, KundStyle};
    return keys;
}

const std::vector<IniKey> &AllIniKeys()
{
    // DispName, DispAdd, SelLang and ThemeName, then PageColorKeys, then KunColorKeys, built once
    // on the first call.
    static const std::vector<IniKey> keys = [] {
        std::vector<IniKey> k{DispName, DispAdd, SelLang, ThemeName};
        for (const IniKey &c : PageColorKeys())
            k.push_back(c);
        for (const IniKey &c : KunColorKeys())
            k.push_back(c);
        return k;
    }();
    return keys;
}

} // namespace Keys

namespace {

QString text(const char *s) { return QString::fromLatin1(s); }

// A stored number is rounded to a whole one by Num::roundHalfEven. A text that does not parse, is
// not finite, or is 9e15 or more in size gives the fallback read by Num::toLong. The bound keeps
// the value inside long long.
long long numberOr(const QString &stored, const char *fallback)
{
    bool ok = false;
    const double v = Num::toDouble(stored, &ok);
    if (ok && std::isfinite(v) && std::fabs(v) < 9e15)
        return Num::roundHalfEven(v);
    return Num::toLong(text(fallback));
}

QString iniValue(const Keys::IniKey &k)
{
    return IniFile().GetIniString(text(k.key), text(k.defaultValue), text(k.section), text(k.file));
}

} // namespace

// ------------------------------------------------------------ conversions

bool BoolFromText(const QString &t, bool fallback)
{
    // "True" and "False" in any case, after trimming, then any number, where nonzero is true: "-1"
    // and "2" read true and "0" false. Any other text gives fallback.
    const QString s = t.trimmed();
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double v = Num::toDouble(s, &ok);
    return ok ? v != 0 : fallback;
}

QString BoolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Takes a whole number from -2147483648 to 4294967295 and keeps its low 32 bits, so "-1" and
// "4294967295" give the same colour. A fraction, NaN or a number out of range fails and leaves
// colour untouched.
bool ColourFromText(const QString &t, std::uint32_t *colour)
{
    bool ok = false;
    const double v = Num::toDouble(t, &ok);
    if (!ok || v != std::floor(v) || v < -2147483648.0 || v > 4294967295.0)
        return false;
    *colour = std::uint32_t(static_cast<long long>(v) & 0xFFFFFFFFLL);
    return true;
}

// Written signed, so 0xFFFFFFFF is stored as "-1", which ColourFromText reads back to the same
// value.
QString ColourText(std::uint32_t colour) { return QString::number(static_cast<std::int32_t>(colour)); }

// ------------------------------------------------------- per-user store

QString ReadSetting(const Keys::StoreKey &k) { return GetSetting(text(k.section), text(k.key), text(k.defaultValue)); }

bool ReadSettingBool(const Keys::StoreKey &k)
{
    // The key's default is read the same way, and false is used where the default is no boolean
    // either.
    return BoolFromText(ReadSetting(k), BoolFromText(text(k.defaultValue), false));
}

long long ReadSettingNumber(const Keys::StoreKey &k) { return numberOr(ReadSetting(k), k.defaultValue); }

void WriteSetting(const Keys::StoreKey &k, const QString &value) { SaveSetting(text(k.section), text(k.key), value); }

void WriteSetting(const Keys::StoreKey &k, long long value) { WriteSetting(k, QString::number(value)); }

void WriteSettingBool(const Keys::StoreKey &k, bool value) { WriteSetting(k, BoolText(value)); }

// --------------------------------------------------------------- INI keys

QString ReadIni(const Keys::IniKey &k) { return iniValue(k); }

bool ReadIniBool(const Keys::IniKey &k) { return BoolFromText(iniValue(k), BoolFromText(text(k.defaultValue), false)); }

long long ReadIniNumber(const Keys::IniKey &k) { return numberOr(iniValue(k), k.defaultValue); }

std::uint32_t ReadIniColour(const Keys::IniKey &k)
{
    std::uint32_t c = 0;
    if (ColourFromText(iniValue(k), &c))
        return c;
    // If the default fails as well, c stays 0.
    ColourFromText(text(k.defaultValue), &c);
    return c;
}

bool WriteIni(const Keys::IniKey &k, const QString &value)
{
    return IniFile().WriteIniString(text(k.key), value, text(k.section), text(k.file));
}

bool WriteIniNumber(const Keys::IniKey &k, long long value) { return WriteIni(k, QString::number(value)); }

bool WriteIniBool(const Keys::IniKey &k, bool value) { return WriteIni(k, BoolText(value)); }

bool WriteIniColour(const Keys::IniKey &k, std::uint32_t colour) { return WriteIni(k, ColourText(colour)); }

// Groups the values by file, in the order each file first appears, and writes each file once with
// WriteIniEntries.
bool WriteIniKeys(const IniValues &values)
{
    QStringList files;
    for (const auto &[k, value] : values)
        if (!files.contains(text(k->file)))
            files << text(k->file);
    bool stored = true;
    for (const QString &file : files) {
        QVector<IniEntry> entries;
        for (const auto &[k, value] : values)
            if (text(k->file) == file)
                entries.push_back(IniEntry{text(k->key), value, text(k->section)});
        // The write is evaluated before "&& stored", so a failed file does not stop later files;
        // the result is false if any file failed.
        stored = IniFile().WriteIniEntries(entries, file) && stored;
    }
    return stored;
}
