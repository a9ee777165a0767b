#pragma once
#include "platform/Errors.h"

// Errors the chart calculator raises to the caller of Calculate or of an
// accessor; the calculation traps none of them itself.

// An index outside the bounds of one of the calculator's tables.
class SubscriptError : public VelantorError {
public:
    using VelantorError::VelantorError;
};

// The ephemeris library reported a failure (its own error text).
class EphemerisError : public VelantorError {
public:
    using VelantorError::VelantorError;
};

// A value outside the domain of a formula of the traditional calculator
// (an arc sine or cosine beyond +-1, as at latitudes where the Sun does not
// rise on the date), or a sunrise or sunset that the search did not find.
class CalcDomainError : public VelantorError {
public:
    using VelantorError::VelantorError;
};
