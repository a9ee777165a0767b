#include "platform/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Num {

double toDouble(const QString &text, bool *ok)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char *b = bytes.constData();
    const char *e = b + bytes.size();
    if (b != e && *b == '+')
        ++b;
    double v = 0;
    auto res = std::from_chars(b, e, v, std::chars_format::general);
    const bool good = b != e && res.ec == std::errc() && res.ptr == e;
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}

long long toLong(const QString &text, bool *ok)
{
    bool good = false;
    const double d = toDouble(text, &good);
    if (ok)
        *ok = good;
    return good ? roundHalfEven(d) : 0;
}

QString plain(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    char buf[64];
    // Shortest text that reads back as the same double, without an exponent.
    for (int prec = 1; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*f", prec, value);
        if (std::strtod(buf, nullptr) == value)
            break;
    }
    QString s = QString::fromLatin1(buf);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

QString fixed(double value, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return QString::fromLatin1(buf);
}

long long roundHalfEven(double value) { return static_cast<long long>(std::nearbyint(value)); }

double variantToDouble(const QVariant &v, bool *ok)
{
    if (v.isNull()) {
        if (ok)
            *ok = true;
        return 0;
    }
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s.trimmed().isEmpty()) {
            if (ok)
                *ok = true;
            return 0;
        }
        return toDouble(s, ok);
    }
    bool good = false;
    const double d = v.toDouble(&good);
    if (ok)
        *ok = good;
    return d;
}

} // namespace Num
