#pragma once
// The local moment of a birth record or a person row: its date, the hour
// (24-hour clock) and minutes, and the half of the day (0 not set, 1 AM,
// 2 PM). An hour past the day's end names a moment of a later date: the
// time box takes 24.30, and the round trip through universal time at local
// midnight gives hour 24 of the earlier date.
#include <QString>

struct BirthMoment {
    int year = 0, month = 0, day = 0;
    int hour = 0, minutes = 0;
    int ampm = 0;

    // The dates a birth may fall on, once carried: from 1 January 1900 to
    // 31 December 3000, the last date whose moments the program computes.
    static constexpr int FirstBirthYear = 1900;
    static constexpr int LastBirthYear = 3000;

    // The same instant with its hour within 0..23, on its own date (24.30
    // of 4 March is 00.30 of 5 March), and its half of the day the half
    // of that hour: the AM of 00.30, never the PM a box chose for 24.30.
    // A half not set stays not set, and a moment within its day keeps the
    // half it was given. A date that is no date, or a carry past the
    // calendar's end, leaves the moment as it is.
    BirthMoment carried() const;

    // The one range rule of a moment, wherever it comes in: empty when the
    // carried moment falls from 1 January of `firstYear` to 31 December of
    // `lastYear`, else why not, naming the date the typed hour makes: "24.30
    // on 31/12/3000 is 00.30 on 1 January 3001, after 31 December 3000, the
    // last date the program takes". A date that is no date is left to the
    // check of the date itself (empty here).
    QString outsideYears(int firstYear = FirstBirthYear, int lastYear = LastBirthYear) const;

    bool operator==(const BirthMoment &) const = default;
};
