#include "muhurtha/BestSelection.h"

#include "platform/Numbers.h"
#include "records/Common.h"

#include <algorithm>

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

QVector<FructItem> ParseFructElems(const QString &elems)
{
    QVector<FructItem> items;
    for (const QString &entry : elems.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // The code ends at the first "-"; a negative score brings its own.
        const int dash = entry.indexOf(QLatin1Char('-'));
        if (dash <= 0)
            continue;
        bool ok = false;
        const long long score = Num::toLong(entry.mid(dash + 1), &ok);
        items.append({entry.left(dash), ok ? int(score) : 0});
    }
    return items;
}

int MaxScoreOf(const QString &muhuElements, const QString &bestElems, ScoreBook &scores)
{
    const QVector<FructItem> present = ParseFructElems(bestElems);
    const QStringList listed = muhuElements.split(QLatin1Char(','));
    int total = 0;
    for (const QString &code : listed) {
        // An empty item (a trailing comma) names no element.
        if (code.isEmpty())
            continue;
        bool found = false;
        for (const FructItem &item : present) {
            if (item.code != code)
                continue;
            found = true;
            total += std::max(item.score, 0);
        }
        if (!found && scores.MaxEffect(code))
            total += std::max(scores.Presence(code), 0);
    }
    for (const FructItem &item : present) {
        if (!listed.contains(item.code, Qt::CaseSensitive))
            total += std::max(item.score, 0);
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
