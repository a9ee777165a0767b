#pragma once
// Every preference the program keeps, in one place: the per-user store's
// keys (sections Settings, "Settings`" and Init) and the keys of GENDAT.INI,
// each with its value type and the default a reader gets when it is missing.
// Readers and writers go through the entries below, never through literal
// names, so a key and its default are written down once.
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace Keys {

// The application title: the store's application name and the INI section
// that an empty section argument stands for.
inline constexpr const char *AppTitle = "Velantor";
inline constexpr const char *DefaultIniFile = "GENDAT.INI";

enum class ValueType { Text, Boolean, Number, Colour };

// A key of the per-user settings store.
struct StoreKey {
    const char *section;
    const char *key;
    ValueType type;
    const char *defaultValue; // "" where no reader supplies one
};

// A key of an INI file; an empty section is the application title's section.
struct IniKey {
    const char *section;
    const char *key;
    ValueType type;
    const char *defaultValue;
    const char *file = DefaultIniFile;
};

// ---- per-user store, section Settings
inline constexpr StoreKey DoneSetup{"Settings", "DoneSetup", ValueType::Boolean, "False"};
inline constexpr StoreKey StatusBar{"Settings", "StatusBar", ValueType::Boolean, "True"};
inline constexpr StoreKey BotBar{"Settings", "BotBar", ValueType::Boolean, "True"};
inline constexpr StoreKey TopicListVis{"Settings", "TopicListVis", ValueType::Boolean, "False"};
inline constexpr StoreKey Toolbar{"Settings", "Toolbar", ValueType::Boolean, ""};
inline constexpr StoreKey InstPath{"Settings", "InstPath", ValueType::Text, ""};
inline constexpr StoreKey CalcMangMod{"Settings", "CalcMangMod", ValueType::Number, "1"};
inline constexpr StoreKey CalcVarMod{"Settings", "CalcVarMod", ValueType::Number, "1"};
inline constexpr StoreKey UpagrahaMode{"Settings", "UpagrahaMode", ValueType::Number, "1"};

// ---- per-user store, section "Settings`" (the backtick is part of the name)
inline constexpr StoreKey StartDir{"Settings`", "StartDir", ValueType::Text, ""};

// ---- per-user store, section Init
inline constexpr StoreKey AyanType{"Init", "AyanType", ValueType::Number, "1"};
inline constexpr StoreKey CustAyan{"Init", "CustAyan", ValueType::Text, "00.00"};
inline constexpr StoreKey RahuKetuMode{"Init", "RahuKetuMode", ValueType::Number, "1"};
// Written as "Kundstyle" by the editors and read as "KundStyle": one key.
inline constexpr StoreKey KundStyle{"Init", "KundStyle", ValueType::Number, "2"};

// ---- GENDAT.INI, the application title's section
inline constexpr IniKey DispName{"", "DispName", ValueType::Text, "Brennhold"};
inline constexpr IniKey DispAdd{"", "DispAdd", ValueType::Text,
                                "Brennhold, 14 Market Street, Springfield - info@brennhold.example"};
inline constexpr IniKey SelLang{"", "SelLang", ValueType::Number, "0"};

// ---- GENDAT.INI, section SHOWERROR: one key per message number ("13"),
// "0" for a message shown from a given text.
inline constexpr const char *ShowErrorSection = "SHOWERROR";
IniKey ShowError(int messageId);

// ---- GENDAT.INI, section PAGECOLORS (the same keys, in section THEME, make
// a colour-theme file)
inline constexpr const char *PageColorsSection = "PAGECOLORS";
inline constexpr IniKey PerNameCol{"PAGECOLORS", "PerNameCol", ValueType::Colour, "0"};
inline constexpr IniKey TopLogoCol{"PAGECOLORS", "TopLogoCol", ValueType::Colour, "0"};
inline constexpr IniKey TopLineCol{"PAGECOLORS", "TopLineCol", ValueType::Colour, "0"};
inline constexpr IniKey FrontLogoCol{"PAGECOLORS", "FrontLogoCol", ValueType::Colour, "0"};
inline constexpr IniKey SubHeadCol{"PAGECOLORS", "SubHeadCol", ValueType::Colour, "0"};
inline constexpr IniKey HeadingCol{"PAGECOLORS", "HeadingCol", ValueType::Colour, "0"};
inline constexpr IniKey TableBackCol{"PAGECOLORS", "TableBackCol", ValueType::Colour, "16777215"};
inline constexpr IniKey TableHeadCol{"PAGECOLORS", "TableHeadCol", ValueType::Colour, "16777215"};
inline constexpr IniKey CompanyNameCol{"PAGECOLORS", "CompanyNameCol", ValueType::Colour, "0"};
inline constexpr IniKey CompanyAddressCol{"PAGECOLORS", "CompanyAddressCol", ValueType::Colour, "0"};
inline constexpr IniKey TopLogoBackCol{"PAGECOLORS", "TopLogoBackCol", ValueType::Colour, "16777215"};
inline constexpr IniKey FrontLogoBackCol{"PAGECOLORS", "FrontLogoBackCol", ValueType::Colour, "16777215"};
inline constexpr IniKey CircleBorderCol{"PAGECOLORS", "CircleBorderCol", ValueType::Colour, "0"};
inline constexpr IniKey NormTextCol{"PAGECOLORS", "NormTextCol", ValueType::Colour, "0"};
inline constexpr IniKey TableHeadText{"PAGECOLORS", "TableHeadText", ValueType::Colour, "0"};
inline constexpr IniKey ThemeName{"PAGECOLORS", "ThemeName", ValueType::Text, ""};

// ---- GENDAT.INI, section KUNCOLOR
inline constexpr const char *KunColorSection = "KUNCOLOR";
inline constexpr IniKey KunBackColor{"KUNCOLOR", "KunBackColor", ValueType::Colour, "16777215"};
inline constexpr IniKey KunLineColor{"KUNCOLOR", "KunLineColor", ValueType::Colour, "0"};
inline constexpr IniKey KunBorderColor{"KUNCOLOR", "KunBorderColor", ValueType::Colour, "0"};
inline constexpr IniKey KunTxtColor{"KUNCOLOR", "KunTxtColor", ValueType::Colour, "0"};
inline constexpr IniKey KunNumColor{"KUNCOLOR", "KunNumColor", ValueType::Colour, "0"};
inline constexpr IniKey KunLineWidth{"KUNCOLOR", "KunLineWidth", ValueType::Number, "1"};
inline constexpr IniKey KunBorderWidth{"KUNCOLOR", "KunBorderWidth", ValueType::Number, "1"};
// The chart style designer shows the window background system colour when
// the chart background was never saved; the report charts start white.
inline constexpr IniKey KunBackColorInDesigner{"KUNCOLOR", "KunBackColor", ValueType::Colour, "-2147483643"};

// The fifteen page colours and the seven chart values in their records' order.
const std::vector<IniKey> &PageColorKeys();
const std::vector<IniKey> &KunColorKeys();

// Every entry above, for the checks that keep the catalogue consistent.
const std::vector<StoreKey> &AllStoreKeys();
const std::vector<IniKey> &AllIniKeys();

} // namespace Keys

// ---- reading and writing through the catalogue --------------------------
// Texts come back as stored; the typed readers fall back to the entry's
// default when the stored text does not convert (a hand-edited value).

QString ReadSetting(const Keys::StoreKey &k);
bool ReadSettingBool(const Keys::StoreKey &k);
long long ReadSettingNumber(const Keys::StoreKey &k);
void WriteSetting(const Keys::StoreKey &k, const QString &value);
void WriteSetting(const Keys::StoreKey &k, long long value);
void WriteSettingBool(const Keys::StoreKey &k, bool value);

QString ReadIni(const Keys::IniKey &k);
bool ReadIniBool(const Keys::IniKey &k);
long long ReadIniNumber(const Keys::IniKey &k);
std::uint32_t ReadIniColour(const Keys::IniKey &k); // 0x00BBGGRR, or 0x800000nn for a system colour
bool WriteIni(const Keys::IniKey &k, const QString &value);
bool WriteIniNumber(const Keys::IniKey &k, long long value);
bool WriteIniBool(const Keys::IniKey &k, bool value);
bool WriteIniColour(const Keys::IniKey &k, std::uint32_t colour);
// Several keys in one step per file: all stored, or none and one message.
using IniValues = std::vector<std::pair<const Keys::IniKey *, QString>>;
bool WriteIniKeys(const IniValues &values);

// Stored texts and the values they stand for.
bool BoolFromText(const QString &text, bool fallback);    // "True"/"False", any case; numbers: not 0
QString BoolText(bool value);                             // "True" or "False"
bool ColourFromText(const QString &text, std::uint32_t *colour); // signed or unsigned decimal
QString ColourText(std::uint32_t colour);                 // signed decimal ("-2147483643")
