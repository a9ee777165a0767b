/*
 * Brings numbers into a cycle of fixed length through one routine that reaches in one step what
 * repeated subtraction and addition would reach. The 12 and weekday wrappers then turn 0 into the
 * length. Text overloads parse first and throw ConversionError for text that is not a number.
 * Small text helpers give decimal parts, CR LF runs and two-digit padding.
 */
#include "records/Common.h"

#include "platform/Numbers.h"

#include <cmath>

namespace {

double numeric(const QString &x)
{
    bool ok = false;
    const double v = Num::toDouble(x, &ok);
    if (!ok)
        throw ConversionError{QStringLiteral("Type mismatch: %1").arg(x)};
    return v;
}

// Subtract n while above n, then add n while below the lower test, exactly
// as the loops do, but in one step so huge values finish at once.
double cycle(double x, double n, bool zeroIsLow)
{
    if (!std::isfinite(x))
        return 0;
    // 725 with n = 360 gives 5; 720 gives 0, kept as 360, because subtracting stops once the value
    // reaches n.
    if (x > n) {
        x = std::fmod(x, n);
        if (x == 0)
            x = n;
    }
    const bool low = zeroIsLow ? x <= 0 : x < 0;
    // fmod keeps the sign: -30 gives -30, plus 360 is 330; -360 gives -0, plus 360 is 360.
    if (low) {
        x = std::fmod(x, n);
        if (x <= 0)
            x += n;
    }
    return x;
}

} // namespace

double Expunger360(double x) { return cycle(x, 360, false); }
double Expunger27(double x) { return cycle(x, 27, false); }
double Expunger24(double x) { return cycle(x, 24, false); }
double Expunger7(double x) { return cycle(x, 7, false); }
double Expunger30(double x) { return cycle(x, 30, false); }

double Expunger12(double x)
{
    x = cycle(x, 12, false);
    // A 0 left by cycle becomes 12; 24 already came out as 12.
    return x == 0 ? 12 : x;
}

double ExpungerDay(double x)
{
    x = cycle(x, 7, false);
    return x == 0 ? 7 : x;
}

double Expunger9(double x)
{
    if (!std::isfinite(x))
        return 0;
    return cycle(x, 9, true);
}

double ExpungeDbl(double x, double m)
{
    // !(m > 0) also rejects a NaN m, so fmod never gets a zero or NaN modulus.
    if (!std::isfinite(x) || !(m > 0))
        return 0;
    return cycle(x, m, true);
}

double Expunger360(const QString &x) { return Expunger360(numeric(x)); }
double Expunger27(const QString &x) { return Expunger27(numeric(x)); }
double Expunger12(const QString &x) { return Expunger12(numeric(x)); }
double Expunger24(const QString &x) { return Expunger24(numeric(x)); }
double Expunger7(const QString &x) { return Expunger7(numeric(x)); }
double ExpungerDay(const QString &x) { return ExpungerDay(numeric(x)); }
double Expunger30(const QString &x) { return Expunger30(numeric(x)); }
double Expunger9(const QString &x) { return Expunger9(numeric(x)); }

double GetFraction(double x)
{
    if (!std::isfinite(x))
        return 0;
    return x - std::trunc(x);
}

QString GetDecimalPart(double x) { return GetDecimalPart(Num::plain(x)); }

QString GetDecimalPart(const QString &x)
{
    // Only "." counts as the point, so text with a comma separator gives "0".
    const int dot = x.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return QStringLiteral("0");
    return x.mid(dot);
}

QString Enters(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QStringLiteral("\r\n");
    return s;
}

QString TwoDigits(const QString &x)
{
    if (x.size() < 2) {
        bool ok = false;
        const double v = Num::toDouble(x, &ok);
        if (ok)
            return QStringLiteral("%1").arg(static_cast<long long>(Num::roundHalfEven(v)), 2, 10, QLatin1Char('0'));
    }
    return x;
}

QString TwoDigits(long long x)
{
    // As the text form gives it, without reading the number back.
    if (x >= 0 && x < 10) {
        // Built from the digit itself: 7 gives "07"; 10 and up and negatives use plain decimal, -3
        // giving "-3".
        const char digits[2] = {'0', char('0' + x)};
        return QString::fromLatin1(digits, 2);
    }
    return QString::number(x);
}
