#include "records/Functions.h"

#include "platform/Numbers.h"

bool InRange(double lo, double hi, double x) { return lo <= x && x < hi; }

QDate DateFromDDMMYYYY(const QString &s)
{
    auto piece = [&](const QString &p) {
        bool ok = false;
        const long long v = Num::toLong(p, &ok);
        if (!ok)
            throw ConversionError{QStringLiteral("Type mismatch: %1").arg(s)};
        return v;
    };
    const long long day = piece(s.left(2));
    const long long month = piece(s.mid(3, 2));
    const long long year = piece(s.right(4));
    // Months and days past their range roll over into the next year and
    // month (13/13/2000 is 13/01/2001), so every text of this form names one day.
    const long long m0 = month - 1;
    const long long y = year + (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12);
    const int m = int(((m0 % 12) + 12) % 12) + 1;
    return QDate(int(y), m, 1).addDays(day - 1);
}

double DMSToDecimal(int d, int m, int s) { return d + m / 60.0 + s / 3600.0; }
