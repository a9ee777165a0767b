/*
 * Thin forwarders to TextLookup, each passing the text database from GetTxtDB. GetConjText is a
 * head lookup of kind ASP with an empty category. cnvt reads the CNVT table between a head and a
 * category.
 */
#include "calc/clsPlanets.h"

#include "calc/TextLookup.h"

QVariant clsPlanets::GetTextBetween(const QString &table, const QVariant &head,
                                    const QString &category) const
{
    return TextLookup::GetTextBetween(GetTxtDB(), table, head, category);
}

QVariant clsPlanets::GetHeadValue(int kind, const QVariant &head, const QString &category) const
{
    return TextLookup::GetHeadValue(GetTxtDB(), kind, head, category);
}

QVariant clsPlanets::GetConjText(const QVariant &head) const
{
    // Conjunction texts come from the aspect table kind, with no category filter.
    return GetHeadValue(TextTableKind::ASP, head, QString());
}

QString clsPlanets::GetGenText(const QString &key) const
{
    return TextLookup::GetGenText(GetTxtDB(), key);
}

QVariant clsPlanets::cnvt(const QVariant &head, const QString &category) const
{
    return TextLookup::GetTextBetween(GetTxtDB(), QStringLiteral("CNVT"), head, category);
}
