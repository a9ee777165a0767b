#pragma once
// The arithmetic of the best moment: which sample wins, which samples share
// its day, the attainable score and the score as a percentage of it.
#include "muhurtha/MuhuMoment.h"
#include "muhurtha/ScoreBook.h"

#include <QDate>
#include <QDateTime>
#include <QVector>

struct BestPick {
    MuhuMoment best;            // the empty record when there was no sample
    QVector<MuhuMoment> dayMoments; // index 0 the empty record, then the best day's samples
    int bestIndex = -1;         // of the best among the samples
    QVector<int> dayIndexes;    // of dayMoments 1, 2, ... among the samples
};

// The first sample of the highest score (a later equal score does not
// replace it), its score raised to 0 when negative, and the samples of its
// day in search order. A day's hours start at `firstMinute` of its date; a
// sample earlier in its date belongs to the night that the date before
// opened, as hours that end before they start run past midnight.
BestPick PickBest(const QVector<MuhuMoment> &moments, int firstMinute = 0);

// The date whose hours hold a sample, by the same reading.
QDate SearchDayOf(const QDateTime &sample, int firstMinute);

// One entry of a FructElems text: "T-10:" is T with 10, "RIKTABAD--8:" is
// RIKTABAD with -8.
struct FructItem {
    QString code;
    int score = 0;
};
QVector<FructItem> ParseFructElems(const QString &elems);

// The attainable score: only favourable points count, so a fault can lower
// the percentage but never raise it. For each listed code (as listed,
// without trimming) that is present at the best moment (an entry of exactly
// that code, so "T" is not found in "TG" or "RIKTABAD") its favourable
// points there; for a listed code absent but always counted (maxeffect) its
// points when favourable; and the favourable points of any present element
// the list does not name, so that no moment goes past 100. A moment with a
// fault present thus stays below 100.
int MaxScoreOf(const QString &muhuElements, const QString &bestElems, ScoreBook &scores);

// score / maxScore x 100 with two decimals; 0 when maxScore is not above 0.
double ScorePercent(double score, int maxScore);

// The start of the sign that holds a longitude: 95.3 gives 90, 0 gives 0, and
// an exact multiple of 30 above 0 gives the start of the sign before it.
int LagnaStartDeg(double longitude);
