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

QVariant clsPlanets::GetConjText(const QVariant &head) const { return GetHeadValue(5, head, QString()); }

QString clsPlanets::GetGenText(const QString &key) const
{
    return TextLookup::GetGenText(GetTxtDB(), key);
}

QString clsPlanets::GetMuhuText(const QVariant &head, const QVariant &category) const
{
    return GetHeadValue(10, head, TextLookup::headText(category)).toString();
}

QString clsPlanets::GetDailyText(const QVariant &head, const QVariant &category) const
{
    return GetHeadValue(11, head, TextLookup::headText(category)).toString();
}

QVariant clsPlanets::GetBhavaText(const QVariant &head, const QVariant &category) const
{
    return GetHeadValue(9, head, TextLookup::headText(category));
}

QVariant clsPlanets::GetNakshatraText(const QVariant &head, const QVariant &category) const
{
    return GetHeadValue(8, head, TextLookup::headText(category));
}

QVariant clsPlanets::GetFortuneText(const QVariant &head, const QVariant &category) const
{
    return GetHeadValue(6, head, TextLookup::headText(category));
}

QVariant clsPlanets::GetYogasText(const QVariant &head) const { return GetHeadValue(2, head, QString()); }

QVariant clsPlanets::GetYogNameText(const QVariant &head) const { return GetHeadValue(7, head, QString()); }

QVariant clsPlanets::GetVPhalaText(const QVariant &head) const { return GetHeadValue(3, head, QString()); }

QVariant clsPlanets::cnvt(const QVariant &head, const QString &category) const
{
    return TextLookup::GetTextBetween(GetTxtDB(), QStringLiteral("CNVT"), head, category);
}
