#pragma once
#include <QDateTime>
#include <QString>

// One sample of a search. The empty record (empty texts, a null date-time,
// score 0) stands for "no sample": index 0 of the best day's list, and the
// best moment after a search that sampled nothing.
struct MuhuMoment {
    QString Time;    // hh.mm text of the birth record, as 09.05
    QDateTime Date;  // calendar date plus hours and minutes
    double Score = 0; // a whole number
    QString Elems;   // the present elements, each as code-score:
};
