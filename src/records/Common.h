#pragma once
#include <QString>

// Cycle normalisers and small utilities shared by every subsystem.
//
// Each normaliser brings a value into (0, N]; the ones named below also turn
// an exact 0 into N. Non-finite input gives 0 (there is no cycle position).
// The text overloads act on the numeric value of the text and raise
// ConversionError when it is not a number.

double Expunger360(double x); // 0 stays 0
double Expunger27(double x);  // 0 stays 0
double Expunger12(double x);  // 0 becomes 12
double Expunger24(double x);  // 0 stays 0
double Expunger7(double x);   // 0 stays 0
double ExpungerDay(double x); // 0 becomes 7
double Expunger30(double x);  // 0 stays 0
double Expunger9(double x);   // 0 and below: 0 becomes 9, -9 becomes 9
double ExpungeDbl(double x, double m); // (0, m]; 0 becomes m

double Expunger360(const QString &x);
double Expunger27(const QString &x);
double Expunger12(const QString &x);
double Expunger24(const QString &x);
double Expunger7(const QString &x);
double ExpungerDay(const QString &x);
double Expunger30(const QString &x);
double Expunger9(const QString &x);

// x minus its integer part truncated towards zero (-2.75 gives -0.75).
double GetFraction(double x);

// The decimal part of x's shortest decimal text, from the "." on (9.05 gives
// ".05", 6.3 gives ".3"), or "0" when the text has no point. Callers
// multiply it by 100 to read the minutes of an hh.mm value.
QString GetDecimalPart(double x);
QString GetDecimalPart(const QString &x);

// n line breaks (CR LF each); "" when n < 1.
QString Enters(int n);

// Two digits when the text is shorter than 2 characters ("7" -> "07"); otherwise unchanged.
QString TwoDigits(const QString &x);
QString TwoDigits(long long x);
