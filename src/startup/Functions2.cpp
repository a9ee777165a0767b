/*
 * Reads the report's page and chart colours and the chart pen widths from settings into the
 * globals CurPageColors and CurKunColors. It applies these, with the fonts in ReportFonts, to
 * labels, text editors and chart controls. Stored values go through readWhole, which throws
 * ConversionError when a value is not a number or rounds outside the field's range. The Set…Style
 * functions read the globals when called, so they apply whatever the last load left there.
 * GetKundStyle reads one setting, and GetLangSymbol looks up symbol texts once and keeps them in
 * LangSymbols.
 */
#include "startup/Functions2.h"

#include "calc/TextLookup.h"
#include "controls/Kundali.h"
#include "platform/Numbers.h"
#include "platform/gui/OleColor.h"
#include "records/Globals.h"
#include "records/SettingsKeys.h"
#include "records/SettingsStore.h"
#include "records/clsIni.h"

#include <QLabel>
#include <QTextEdit>

#include <cstdint>
#include <limits>

using namespace Globals;

namespace {

// A stored value as a whole number in the range of its field; anything else
// is the conversion error of a bad INI value.
long long readWhole(const Keys::IniKey &k, long long lo, long long hi)
{
    const QString key = QString::fromLatin1(k.key);
    const QString section = QString::fromLatin1(k.section);
    const QString text = ReadIni(k);
    bool ok = false;
    const double value = Num::toDouble(text, &ok);
    // Text that does not parse as a number is reported as a type mismatch, quoting key, section
    // and raw text.
    if (!ok)
        throw ConversionError{QStringLiteral("Type mismatch: %1 of [%2] is \"%3\"").arg(key, section, text)};
    // Range is checked after Num::roundHalfEven. For example, a stored width of 40000 exceeds the
    // int16 maximum 32767 and throws Overflow.
    const long long whole = Num::roundHalfEven(value);
    if (whole < lo || whole > hi)
        throw ConversionError{QStringLiteral("Overflow: %1 of [%2] is \"%3\"").arg(key, section, text)};
    return whole;
}

std::uint32_t readColour(const Keys::IniKey &k)
{
    // The range spans signed and unsigned 32-bit values. The cast below wraps a negative one, so
    // -1 becomes 0xFFFFFFFF.
    const long long v = readWhole(k, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::uint32_t>::max());
    return std::uint32_t(v);
}

std::int16_t readWidth(const Keys::IniKey &k)
{
    return std::int16_t(readWhole(k, std::numeric_limits<std::int16_t>::min(),
                                  std::numeric_limits<std::int16_t>::max()));
}

void setTextColour(QWidget *w, std::uint32_t colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, OleColor::toColor(colour));
    w->setPalette(p);
}

// A size of 0 (report fonts not loaded yet) leaves the size alone.
void setSize(QFont &font, int size)
{
    if (size > 0)
        font.setPointSize(size);
}

void labelStyle(QLabel *label, const QString &family, int size, const bool *bold, std::uint32_t colour)
{
    // A null label is ignored, so callers need not check.
    if (!label)
        return;
    QFont font = label->font();
    font.setFamily(family);
    setSize(font, size);
    // A null bold pointer keeps the label's current weight; the normal and English styles pass
    // null.
    if (bold)
        font.setBold(*bold);
    label->setFont(font);
    setTextColour(label, colour);
}

void textStyle(QTextEdit *text, const QString &family, int size, bool bold, std::uint32_t colour)
{
    if (!text)
        return;
    QTextCharFormat format;
    // The weight is always set here, unlike labelStyle's optional bold. The format merges into the
    // editor's current character format, so it shapes text typed or selected afterwards.
    format.setFontFamilies({family});
    if (size > 0)
        format.setFontPointSize(size);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setForeground(OleColor::toColor(colour));
    text->mergeCurrentCharFormat(format);
}

} // namespace

void LoadPageColors()
{
    // The chart colours load first. Because fields are assigned one at a time, a ConversionError
    // partway leaves the earlier fields updated and the rest unchanged.
    LoadKundliColors();
    PageColors &c = CurPageColors;
    c.TopLineCol = readColour(Keys::TopLineCol);
    c.TopLogoBackCol = readColour(Keys::TopLogoBackCol);
    c.TopLogoCol = readColour(Keys::TopLogoCol);
    c.PerNameCol = readColour(Keys::PerNameCol);
    c.FrontLogoCol = readColour(Keys::FrontLogoCol);
    c.FrontLogoBackCol = readColour(Keys::FrontLogoBackCol);
    c.HeadingCol = readColour(Keys::HeadingCol);
    c.SubHeadCol = readColour(Keys::SubHeadCol);
    c.NormTextCol = readColour(Keys::NormTextCol);
    c.TableBackCol = readColour(Keys::TableBackCol);
    c.TableHeadCol = readColour(Keys::TableHeadCol);
    c.CompanyNameCol = readColour(Keys::CompanyNameCol);
    c.CompanyAddressCol = readColour(Keys::CompanyAddressCol);
    c.CircleBorderCol = readColour(Keys::CircleBorderCol);
    c.TableHeadText = readColour(Keys::TableHeadText);
}

void LoadKundliColors()
{
    KunColors &c = CurKunColors;
    c.KunBackColor = readColour(Keys::KunBackColor);
    c.KunBorderColor = readColour(Keys::KunBorderColor);
    c.KunLineColor = readColour(Keys::KunLineColor);
    c.KunNumColor = readColour(Keys::KunNumColor);
    c.KunTxtColor = readColour(Keys::KunTxtColor);
    // Widths throw when they round outside the int16 range.
    c.KunLineWidth = readWidth(Keys::KunLineWidth);
    c.KunBorderWidth = readWidth(Keys::KunBorderWidth);
}

void SetHeadLabelStyle(QLabel *label)
{
    labelStyle(label, ReportFonts.HeadFont, ReportFonts.HeaderSize, &ReportFonts.HeadBold,
               CurPageColors.HeadingCol);
}

void SetNormalLabelStyle(QLabel *label)
{
    labelStyle(label, ReportFonts.NormFont, ReportFonts.NormalSize, nullptr, CurPageColors.NormTextCol);
}

void SetSubHeadLabelStyle(QLabel *label)
{
    labelStyle(label, ReportFonts.SubHeadFont, ReportFonts.SubHeadSize, &ReportFonts.SubHeadBold,
               CurPageColors.SubHeadCol);
}

void SetEngLabelStyle(QLabel *label)
{
    // Two points below the English size: 10 gives 8. An EngSize of 2 or less gives 0 or less,
    // which setSize ignores.
    labelStyle(label, ReportFonts.EngFont, ReportFonts.EngSize - 2, nullptr, CurPageColors.NormTextCol);
}

void SetKundaliFont(Kundali *chart)
{
    if (!chart)
        return;
    // Without a planet font only the font step is skipped; the colours are still applied.
    if (const auto font = chart->PlanetFont()) {
        font->setFamily(ReportFonts.KundliFont);
        setSize(*font, ReportFonts.KundliSize);
    }
    ApplyKundaliColors(chart, CurKunColors);
}

void ApplyKundaliColors(Kundali *chart, const KunColors &colors)
{
    if (!chart)
        return;
    chart->setBorderColor(colors.KunBorderColor);
    chart->setBackColor(colors.KunBackColor);
    chart->setLineColor(colors.KunLineColor);
    chart->setNumberColor(colors.KunNumColor);
    chart->setTextColor(colors.KunTxtColor);
    chart->setLineWidth(colors.KunLineWidth);
    chart->setBorderWidth(colors.KunBorderWidth);
}

int GetKundStyle()
{
    bool ok = false;
    const long long style = Num::toLong(ReadSetting(Keys::KundStyle), &ok);
    // An unparsable setting gives 2, the code the wizard stores for South Indian style.
    return ok ? int(style) : 2;
}

void SetAstroFont(QWidget *control)
{
    if (!control)
        return;
    QFont font = control->font();
    font.setFamily(QStringLiteral("Zorvik Astro"));
    control->setFont(font);
}

void SetHeadingStyle(QTextEdit *text)
{
    textStyle(text, ReportFonts.HeadFont, ReportFonts.HeaderSize, true, CurPageColors.HeadingCol);
}

void SetSubHeadStyle(QTextEdit *text)
{
    textStyle(text, ReportFonts.SubHeadFont, ReportFonts.TextHeadSize, ReportFonts.SubHeadBold,
              CurPageColors.SubHeadCol);
}

void SetNormalStyle(QTextEdit *text)
{
    textStyle(text, ReportFonts.NormFont, ReportFonts.TextSize, false, CurPageColors.NormTextCol);
}

QString GetLangSymbol(int kind, const DatabasePtr &textDB)
{
    QString *slot = nullptr;
    QString key;
    switch (kind) {
    case 1:
    // Kinds 1 and 2 share the time separator slot and its lookup.
    case 2: slot = &LangSymbols.TimeSeparator; key = QStringLiteral(":"); break;
    case 3: slot = &LangSymbols.DateSeparator; key = QStringLiteral("/"); break;
    case 4: slot = &LangSymbols.MinusSign; key = QStringLiteral("-"); break;
    case 5: slot = &LangSymbols.PlusSign; key = QStringLiteral("+"); break;
    // Kinds outside 1 to 5 return an empty string without any lookup.
    default: return QString();
    }
    // The lookup runs only while the slot is empty. A found symbol is reused on later calls, but
    // an empty result is looked up again each time.
    if (slot->isEmpty())
        *slot = TextLookup::GetHeadValue(textDB, TextTableKind::CNVT, key, QStringLiteral("Symbols")).toString();
    return *slot;
}
