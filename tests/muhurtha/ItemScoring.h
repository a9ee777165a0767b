#pragma once
// The score of a moment worked out item by item, each read afresh: what the
// search's own scoring must agree with.
#include "muhurtha/ElementEval.h"
#include "muhurtha/ScoreBook.h"

#include <QString>
#include <QStringList>

#include <optional>

struct Scored {
    int score = 0;
    QString elems;
};

inline Scored scoreItemByItem(const QString &valList, bool marriage, MomentFacts &facts, ScoreBook &scores)
{
    Scored out;
    QStringList doshas;
    for (const QString &text : valList.split(QLatin1Char(','))) {
        if (text.isEmpty())
            continue;
        const ElementItem item = ParseElementItem(text);
        const std::optional<bool> present = ElementPresent(item, facts, marriage);
        if (present && *present) {
            const int points = scores.Presence(item.code);
            out.score += points;
            out.elems += FructEntry(item.code, points);
            if (ScoreBook::IsDosha(item.code) && !doshas.contains(item.code))
                doshas << item.code;
        }
    }
    // Enough distinct doshas together close the moment as a prohibition does.
    if (doshas.size() >= ScoreBook::DoshasThatClose)
        out.score += ScoreBook::ProhibitionPoints;
    return out;
}
