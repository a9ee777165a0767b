#pragma once
// The years the entry window takes in its date fields: those whose moments
// the program computes, and for a birth none before 1900.
#include <QString>

class QDateEdit;
class QLineEdit;

namespace DateChecks {

constexpr int FirstBirthYear = 1900;

// The message of a date outside the years from `firstYear` to the last
// computable one; it names both.
QString YearsMessage(int firstYear);

// True when the year is one the field takes.
bool SearchYear(int year);
bool BirthYear(int year);

// Leaving checks: a whole date in a year outside the field's years, or a
// typed text that names no date (31/02), shows the message and answers true
// (the field keeps the focus); anything else passes here.
bool RefuseSearchDate(QDateEdit *date);
bool RefuseBirthDate(const QLineEdit *date);

} // namespace DateChecks
