#pragma once
// The ends of the best moment's lagna window as the pages show them.
#include <QDate>
#include <QDateTime>
#include <QString>

class clsPerson;

// The 12-hour time of `end` ("11:29 PM"), after its own date ("22/11/2025
// 11:29 PM") when that is not `day`, the date the window belongs to: a
// window round midnight starts or ends on another date.
QString LagnaWindowText(clsPerson &end, const QDate &day);

// The same text for a wall-clock moment (a QDateTime whose date and time are
// the place's own): "11:29 PM", or "22/11/2025 11:29 PM" off `day`.
QString WindowTimeText(const QDateTime &moment, const QDate &day);
