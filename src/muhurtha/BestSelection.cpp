#include "muhurtha/BestSelection.h"

#include "platform/Numbers.h"
#include "records/Common.h"

BestPick PickBest(const QVector<MuhuMoment> &moments)
{
    BestPick pick;
    pick.dayMoments.append(MuhuMoment{});
    if (moments.isEmpty())
        return pick;
    pick.best = moments.first();
    for (const MuhuMoment &m : moments) {
        if (m.Score > pick.best.Score)
            pick.best = m;
    }
    if (pick.best.Score < 0)
        pick.best.Score = 0;
    const QDate day = pick.best.Date.date();
    for (const MuhuMoment &m : moments) {
        if (m.Date.date() == day)
            pick.dayMoments.append(m);
    }
    return pick;
}

int MaxScoreOf(const QString &muhuElements, const QString &bestElems, ScoreBook &scores)
{
    int total = 0;
    for (const QString &code : muhuElements.split(QLatin1Char(','))) {
        // An empty item (a trailing comma) names no element; every text
        // contains the empty text, so it must not be looked for.
        if (code.isEmpty())
            continue;
        if (scores.MaxEffect(code) || bestElems.contains(code, Qt::CaseSensitive))
            total += scores.Presence(code);
    }
    return total;
}

double ScorePercent(double score, int maxScore)
{
    if (maxScore <= 0)
        return 0;
    return Num::toDouble(Num::fixed(score / maxScore * 100.0, 2));
}

int LagnaStartDeg(double longitude)
{
    return int(Num::roundHalfEven(longitude - Expunger30(longitude)));
}
