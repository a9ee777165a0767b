/*
 * Turns dates and longitudes into numbers and display text by passing them to AngleFormat. The
 * work done here is limited to two steps. Date text gets either the localized or the English month
 * name, and the separator symbol is fetched from the text store before minutes are formatted
 * without seconds.
 */
#include "calc/clsPlanets.h"

#include "calc/AngleFormat.h"

double clsPlanets::ConvertDateToNum(const QDate &date) const
{
    return double(AngleFormat::ConvertDateToNum(date));
}

QString clsPlanets::ConvertDateToText(const QDate &date) const
{
    return AngleFormat::dateText(date, GetMonthNameByNum(date.month()));
}

QString clsPlanets::ConvertDateToTextEng(const QDate &date) const
{
    return AngleFormat::dateText(date, GetMonthNameByNumEng(date.month()));
}

QVariant clsPlanets::ConvertToDegNoVal(double longitude)
{
    // A whole number here is still a longitude, so the sign is worked out
    // before the store is asked.
    return ConvertRashi(AngleFormat::signForName(longitude));
}

QVariant clsPlanets::BhavMidName(int i) { return ConvertToDegNoVal(BhavMid(i).toDouble()); }

QVariant clsPlanets::BhavBeginName(int i) { return ConvertToDegNoVal(BhavBegin(i).toDouble()); }

QString clsPlanets::ConvertValNoDeg(double longitude) const
{
    return AngleFormat::ConvertValNoDeg(longitude);
}

QString clsPlanets::ConvertValNoDegNoSec(double longitude) const
{
    // The separator is looked up under the key ":" in the Symbols table, so the text store decides
    // how degrees and minutes are joined.
    const QString separator = cnvt(QStringLiteral(":"), QStringLiteral("Symbols")).toString();
    return AngleFormat::ConvertValNoDegNoSec(longitude, separator);
}

QString clsPlanets::DecToDeg(double x) const { return AngleFormat::DecToDeg(x); }

double clsPlanets::DegToDec(int degrees, int minutes, int seconds) const
{
    return AngleFormat::DegToDec(degrees, minutes, seconds);
}

double clsPlanets::MinToDec(double x) const { return AngleFormat::MinToDec(x); }

double clsPlanets::GetMin(double x) const { return AngleFormat::GetMin(x); }

QString clsPlanets::FormatDegLong(double x) const { return AngleFormat::FormatDegLong(x); }

QString clsPlanets::FormatDegShort(double x) const { return AngleFormat::FormatDegShort(x); }
