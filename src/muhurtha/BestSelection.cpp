/*
 * Picks the highest-scoring sample of a search and gathers the samples of its day, where a day
 * begins at firstMinute of its date. It also totals the attainable score from the best moment's
 * FructElems entries and the ScoreBook, and turns a score into a percentage of that total.
 */
#include "muhurtha/BestSelection.h"

#include "platform/Numbers.h"
#include "records/Common.h"

#include <algorithm>

QDate SearchDayOf(const QDateTime &sample, int firstMinute)
{
    const QTime t = sample.time();
    const QDate date = sample.date();
    // With firstMinute 360, a sample at 02:30 gives 150, which is below 360, so it belongs to the
    // previous date.
    return t.hour() * 60 + t.minute() < firstMinute ? date.addDays(-1) : date;
}

BestPick PickBest(const QVector<MuhuMoment> &moments, int firstMinute)
{
    BestPick pick;
    // The empty record at index 0 keeps dayMoments[k] paired with dayIndexes[k - 1]. It is added
    // before the empty check, so even no samples give one entry.
    pick.dayMoments.append(MuhuMoment{});
    if (moments.isEmpty())
        return pick;
    pick.bestIndex = 0;
    for (int i = 1; i < int(moments.size()); ++i) {
        if (moments[i].Score > moments[pick.bestIndex].Score)
            pick.bestIndex = i;
    }
    pick.best = moments[pick.bestIndex];
    // Only the copy in best is raised; the same sample in dayMoments keeps its negative score.
    if (pick.best.Score < 0)
        pick.best.Score = 0;
    const QDate day = SearchDayOf(pick.best.Date, firstMinute);
    for (int i = 0; i < int(moments.size()); ++i) {
        if (SearchDayOf(moments[i].Date, firstMinute) == day) {
            pick.dayMoments.append(moments[i]);
            pick.dayIndexes.append(i);
        }
    }
    return pick;
}

QVector<FructItem> ParseFructElems(const QString &elems)
{
    QVector<FructItem> items;
    for (const QString &entry : elems.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // The code ends at the first "-"; a negative score brings its own.
        const int dash = entry.indexOf(QLatin1Char('-'));
        // No dash, or a dash in first place (an empty code), drops the entry.
        if (dash <= 0)
            continue;
        bool ok = false;
        const long long score = Num::toLong(entry.mid(dash + 1), &ok);
        // A score that does not parse counts as 0.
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
            // Each matching entry adds its points, and negative points add nothing.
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
    // A score of 45 against 60 gives 75.00.
    return Num::toDouble(Num::fixed(score / maxScore * 100.0, 2));
}

int LagnaStartDeg(double longitude)
{
    // Rounding half to even gives a whole degree even when the subtraction leaves a tiny fraction.
    return int(Num::roundHalfEven(longitude - Expunger30(longitude)));
}
