#pragma once
#include "platform/Errors.h"

#include <QString>
#include <QVariant>

#include <optional>

// Number conversions in the C locale, whatever the user's locale.
namespace Num {

// The numeric value of a text: leading and trailing blanks ignored, "." as the
// decimal point, an optional sign. `ok` is false (and the result 0) when the
// text is not a number, names no finite one ("inf", "nan", 1e400), or, for
// toLong, when the number rounded is beyond a long long.
double toDouble(const QString &text, bool *ok = nullptr);
long long toLong(const QString &text, bool *ok = nullptr);

// A number as plain decimal text: no exponent, no trailing zeros, no point
// for whole numbers (5, 2.5, -0.75).
QString plain(double value);

// Fixed decimals ("%.2f" in the C locale).
QString fixed(double value, int decimals);

// Rounds half to even (2.5 gives 2, 3.5 gives 4): the rule by which a number
// set into a whole-number field becomes whole, so halves do not all drift the
// same way. NaN gives 0 and a value beyond a long long the nearest end of its
// range.
long long roundHalfEven(double value);

// A variant (number, text or null) as a number; null and empty text give 0,
// a value that is not a finite number gives 0 with `ok` false.
double variantToDouble(const QVariant &v, bool *ok = nullptr);

// A stored whole number: an integer, a real without a fraction, or a text of
// digits with an optional sign and blanks around them ("05", "+028"), also
// with a fraction of zeros ("18.0", a real written into a text column). A
// fraction, any other text, a blob and a number past an int are none.
std::optional<int> storedWhole(const QVariant &v);

} // namespace Num

// Thrown where a text that must be a number is not one.
class ConversionError : public VelantorError {
public:
    using VelantorError::VelantorError;
};
