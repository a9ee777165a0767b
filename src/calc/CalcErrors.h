#pragma once
#include <QString>

// Errors the chart calculator raises to the caller of Calculate or of an
// accessor; the calculation traps none of them itself.

// An index outside the bounds of one of the calculator's tables.
struct SubscriptError {
    QString what;
};

// The ephemeris library reported a failure (its own error text in `what`).
struct EphemerisError {
    QString what;
};

// A value outside the domain of a formula of the traditional calculator
// (an arc sine or cosine beyond +-1, as at latitudes where the Sun does not
// rise on the date), or a sunrise or sunset that the search did not find.
struct CalcDomainError {
    QString what;
};
