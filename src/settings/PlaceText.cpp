/*
 * Reads the editor's "ddd:mm" box text as a packed angle for storing, or as a number for the range
 * check.
 */
#include "settings/PlaceText.h"

#include "platform/Numbers.h"

#include <QRegularExpression>

#include <cmath>

namespace PlaceText {

bool PackDegMin(const QString &boxText, int *packed)
{
    // Exactly three digits, a colon and two digits: "028:38" packs to 2838, while "28:38" is
    // refused.
    static const QRegularExpression form(QStringLiteral("^(\\d{3}):(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(boxText);
    if (!m.hasMatch())
        return false;
    *packed = m.captured(1).toInt() * 100 + m.captured(2).toInt();
    return true;
}

bool CheckValue(const QString &boxText, double *value)
{
    bool ok = false;
    *value = Num::toDouble(boxText.left(3) + QLatin1Char('.') + boxText.right(2), &ok);
    return ok;
}

} // namespace PlaceText
