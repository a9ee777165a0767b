#include "muhurtha/BestSelection.h"

#include "platform/Numbers.h"
#include "records/Common.h"

BestPick PickBest(const QVector<MuhuMoment> &moments)
{
    BestPick pick;
    pick.dayMoments.append(MuhuMoment{});
    if (moments.isEmpty())
        return pick;
    pick.bestIndex = 0;
    for (int i = 1; i < int(moments.size()); ++i) {
        if (moments[i].Score > moments[pick.bestIndex].Score)
            pick.bestIndex = i;
    }
    pick.best = moments[pick.bestIndex];
    if (pick.best.Score < 0)
        pick.best.Score = 0;
    const QDate day = pick.best.Date.date();
    for (int i = 0; i < int(moments.size()); ++i) {
        if (moments[i].Date.date() == day) {
            pick.dayMoments.append(moments[i]);
            pick.dayIndexes.append(i);
        }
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
