/*
 * Provides display names for planets, signs, nakshatras, tithis, yogas, karanas, days, months and
 * sun signs. Names are read from the text tables through cnvt, and English names from NameTables.
 * Several methods keep what they read in per-object stores indexed by the same number and fill an
 * entry only while it is empty, so each index is read once. An index outside a store's size is
 * read on every call instead. PlanetName also checks the abbreviation it reads against the English
 * name and reports an invalid data file when they differ.
 */
#include "calc/clsPlanets.h"

#include "calc/LunarRules.h"
#include "calc/NameTables.h"
#include "calc/TextLookup.h"
#include "platform/Messages.h"
#include "records/clsPerson.h"

#include <cmath>

namespace {

// The stores are as large as the callers' ranges; a value outside them is
// looked up each time instead of kept.
template <typename Store>
bool inStore(const Store &store, int i)
{
    return i >= 0 && i < int(store.size());
}

// An empty string becomes a null QVariant, so a number with no English name yields no value rather
// than an empty text.
QVariant asVariant(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }

} // namespace

QVariant clsPlanets::PlanetName(int p)
{
    // Unlike the other names, the abbreviation is read from the table on every call, and the store
    // is only written, never consulted.
    const QVariant name = QVariant(cnvt(p, QStringLiteral("PLNTABB")).toString());
    if (inStore(m_planetAbbrevs, p))
        m_planetAbbrevs[size_t(p)] = name;
    // A mismatch with the English name is reported as an invalid data file, but the name just read
    // is still returned.
    if (name.toString() != NameTables::PlanetNameEng(p))
        TextLookup::invalidDataFile();
    return name;
}

QVariant clsPlanets::PlanetNameEng(int p) const { return asVariant(NameTables::PlanetNameEng(p)); }

QVariant clsPlanets::PlanetNameFull(int p)
{
    // An entry that converts to an empty string counts as not yet read.
    if (inStore(m_planetFullNames, p) && !m_planetFullNames[size_t(p)].toString().isEmpty())
        return m_planetFullNames[size_t(p)];
    // One miss reloads all thirteen entries, 0 to 12, without a size check, so m_planetFullNames
    // must hold at least 13 entries.
    for (int b = 0; b <= 12; ++b)
        m_planetFullNames[size_t(b)] = cnvt(b, QStringLiteral("PLANETS"));
    // For a p outside the store, the table is still reloaded, and an empty variant is returned.
    return inStore(m_planetFullNames, p) ? m_planetFullNames[size_t(p)] : QVariant();
}

QVariant clsPlanets::PlanetNameFullEng(int p) const { return asVariant(NameTables::PlanetNameFullEng(p)); }

QVariant clsPlanets::PlanetNameSmall(int p)
{
    if (!inStore(m_planetShortNames, p))
        return cnvt(p, QStringLiteral("PLNTABBSU"));
    QVariant &entry = m_planetShortNames[size_t(p)];
    if (entry.toString().isEmpty())
        entry = cnvt(p, QStringLiteral("PLNTABBSU"));
    return entry;
}

QVariant clsPlanets::ConvertRashi(double x)
{
    // The cache is keyed by the sign that NameTables::signOfValue gives, not by the raw value
    // passed in.
    const int s = NameTables::signOfValue(x);
    if (!inStore(m_signNames, s))
        return cnvt(s, QStringLiteral("Rashi"));
    QVariant &entry = m_signNames[size_t(s)];
    if (entry.toString().isEmpty())
        entry = cnvt(s, QStringLiteral("Rashi"));
    return entry;
}

QVariant clsPlanets::PlanetRashiName(int p) { return ConvertRashi(PlanetRashiNum(p)); }

QVariant clsPlanets::RashiName() { return ConvertRashi(PlanetRashiNum(PlanetIndex::Moon)); }

QVariant clsPlanets::ConvertRashiEng(double x) const
{
    // A fractional value is taken as a longitude and turned into its sign: 45.5 gives floor(1.516)
    // + 1 = 2. A whole value is passed on unchanged as a sign number.
    if (x != std::trunc(x))
        x = std::floor(x / 30) + 1;
    return cnvt(x, QStringLiteral("SunSignEngNum"));
}

QVariant clsPlanets::SunSignEngByNumber(int n) const { return cnvt(n, QStringLiteral("SunSignEngNum")); }

QVariant clsPlanets::PlanetRashiNameEngSmall(int n) const
{
    return asVariant(NameTables::PlanetRashiNameEngSmall(n));
}

QString clsPlanets::GetNakshatraName(double x)
{
    const int n = NameTables::nakshatraOfValue(x);
    if (!inStore(m_nakshatraNames, n))
        return cnvt(n, QStringLiteral("Nakshatra")).toString();
    QString &entry = m_nakshatraNames[size_t(n)];
    if (entry.isEmpty())
        entry = cnvt(n, QStringLiteral("Nakshatra")).toString();
    return entry;
}

QVariant clsPlanets::GetNakLordName(int n) const
{
    return cnvt(NameTables::nakLordHead(n), QStringLiteral("Naklord"));
}

QVariant clsPlanets::NakLordName(double x) const
{
    return cnvt(NameTables::nakLordHeadOfValue(x), QStringLiteral("Naklord"));
}

QString clsPlanets::GetTithiName(const QString &t) const
{
    return cnvt(NameTables::tithiHead(t), QStringLiteral("Tithi")).toString();
}

QVariant clsPlanets::TithiName() const
{
    return cnvt(NameTables::raisedToWhole(Tithi()), QStringLiteral("Tithi"));
}

QVariant clsPlanets::YogaName() const { return cnvt(m_yoga, QStringLiteral("Yoga")); }

QString clsPlanets::ConvertYoga(double x) const
{
    return cnvt(NameTables::raisedToWhole(x), QStringLiteral("Yoga")).toString();
}

QVariant clsPlanets::KaranName() const
{
    // Unlike KaranNumber, the raw moon-sun difference is passed without Expunger360, so a negative
    // difference reaches NameTables::karanaForName as it is.
    const int k = NameTables::karanaForName(LysPlnt(PlanetIndex::Moon) - LysPlnt(PlanetIndex::Sun));
    return cnvt(k, QStringLiteral("KARAN"));
}

// The DAY table is keyed from 0, so weekday w, counted from 1, reads key w - 1.
QString clsPlanets::GetDayName(int w) const { return cnvt(w - 1, QStringLiteral("DAY")).toString(); }

QString clsPlanets::ConvertDayEng(const QVariant &d) const
{
    return cnvt(d, QStringLiteral("EngDay")).toString();
}

QString clsPlanets::GetMonthNameByNum(int m) const
{
    const QString head = NameTables::monthHead(m);
    // A month with no head gives an empty string without any lookup.
    return head.isEmpty() ? QString() : cnvt(head, QStringLiteral("Months")).toString();
}

QString clsPlanets::GetMonthNameByNumEng(int m) const
{
    // Months outside 1 to 12 return an empty string without any lookup.
    if (m < 1 || m > 12)
        return {};
    return cnvt(QString::number(m), QStringLiteral("EngMonth")).toString();
}

QString clsPlanets::GetRomanNumeral(int n) const { return NameTables::GetRomanNumeral(n); }

QVariant clsPlanets::FindSunSign()
{
    // The sun sign comes from the record's day and month, not from the computed sun longitude; a
    // result of 0 gives an empty variant.
    const int s = NameTables::sunSignOfDate(clsPerson().Day().toInt(), clsPerson().Month().toInt());
    return s == 0 ? QVariant() : cnvt(NameTables::sunSignHead(s), QStringLiteral("SunSign"));
}

QVariant clsPlanets::FindSunSignEng()
{
    const int s = NameTables::sunSignOfDate(clsPerson().Day().toInt(), clsPerson().Month().toInt());
    return s == 0 ? QVariant() : SunSignEngByNumber(s);
}

QVariant clsPlanets::FindFirstLetters(const QVariant &key) const
{
    return cnvt(key, QStringLiteral("Firstl"));
}
