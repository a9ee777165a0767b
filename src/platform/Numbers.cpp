#include "platform/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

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
    // "inf" and "nan" are words, not numbers; 1e400 does not fit a double.
    const bool good = b != e && res.ec == std::errc() && res.ptr == e && std::isfinite(v);
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}

namespace {

// True when the whole number `r` is a long long: 2^63 itself is not.
bool fitsLongLong(double r)
{
    constexpr double limit = 9223372036854775808.0; // 2^63
    return r >= -limit && r < limit;
}

// The text of a number as std::to_chars writes it, which knows no locale.
template <typename... Format>
QString charsOf(double value, Format... format)
{
    char buf[1200]; // room for any double written without an exponent, with the decimals asked
    const auto res = std::to_chars(buf, buf + sizeof buf, value, format...);
    if (res.ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buf, res.ptr - buf);
}

} // namespace

long long toLong(const QString &text, bool *ok)
{
    bool good = false;
    const double d = toDouble(text, &good);
    good = good && fitsLongLong(std::nearbyint(d));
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
    // The shortest text that reads back as the same double, without an exponent.
    QString s = charsOf(value, std::chars_format::fixed);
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
    return charsOf(value, std::chars_format::fixed, std::clamp(decimals, 0, 800));
}

long long roundHalfEven(double value)
{
    // Casting a value no long long holds is undefined: such values saturate.
    if (std::isnan(value))
        return 0;
    const double r = std::nearbyint(value);
    if (!fitsLongLong(r))
        return r < 0 ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    return static_cast<long long>(r);
}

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
    double d = v.toDouble(&good);
    if (!std::isfinite(d))
        good = false;
    if (ok)
        *ok = good;
    return good ? d : 0.0;
}

} // namespace Num

namespace Num {

std::optional<int> storedWhole(const QVariant &v)
{
    constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long: {
        bool ok = false;
        const long long n = v.toLongLong(&ok);
        if (ok && n >= lo && n <= hi)
            return int(n);
        return std::nullopt;
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        bool ok = false;
        const unsigned long long n = v.toULongLong(&ok);
        if (ok && n <= (unsigned long long)hi)
            return int(n);
        return std::nullopt;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && d >= double(lo) && d <= double(hi))
            return int(d);
        return std::nullopt;
    }
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        qsizetype i = 0;
        bool negative = false;
        if (!t.isEmpty() && (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-'))) {
            negative = t[0] == QLatin1Char('-');
            i = 1;
        }
        // A real without a fraction that reached a text column reads as the
        // engine wrote it there ("18.0"): the same whole number.
        qsizetype end = t.size();
        if (const qsizetype point = t.indexOf(QLatin1Char('.')); point >= 0) {
            const QStringView fraction = QStringView(t).mid(point + 1);
            if (fraction.isEmpty()
                || std::any_of(fraction.begin(), fraction.end(), [](QChar c) { return c != QLatin1Char('0'); }))
                return std::nullopt;
            end = point;
        }
        if (i >= end)
            return std::nullopt;
        long long n = 0;
        for (; i < end; ++i) {
            const QChar c = t[i];
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            n = n * 10 + (c.unicode() - '0');
            if (n > hi + 1)
                return std::nullopt;
        }
        n = negative ? -n : n;
        if (n < lo || n > hi)
            return std::nullopt;
        return int(n);
    }
    default:
        return std::nullopt;
    }
}

} // namespace Num
