#pragma once
#include "platform/Database.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

// The SCORE table of the rules database: the points of an element and
// whether it always counts toward the attainable score. Rows are read once
// per code and kept until clear(); the engine clears at each search, so a
// search never sees a change made to the database during an earlier one.
class ScoreBook {
public:
    // The points of a prohibition (a closed season: a period in which the
    // texts forbid the activity): more than every other point a muhurtha
    // scores, so a moment under one never outranks a permitted moment.
    static constexpr int ProhibitionPoints = -150;
    static bool Prohibits(int presence) { return presence <= ProhibitionPoints; }

    // The doshas (latta, paat, kranti samya, yuti, jamitra, upagraha, the
    // burnt tithi, vedha, ekargala) are faults, each weighed by its own
    // points. The texts forbid a moment that carries several of them
    // together, a plural, which past the dual begins at three: that many
    // distinct doshas close the moment as a prohibition does, and the moment
    // takes the prohibition's points on top of its elements' own.
    static constexpr int DoshasThatClose = 3;
    static constexpr int DoshaKinds = 9;
    // The dosha's place among the kinds (0 .. DoshaKinds - 1), or -1 for a
    // code that is no dosha; the code in upper case.
    static int DoshaIndex(const QString &code);
    static bool IsDosha(const QString &code) { return DoshaIndex(code) >= 0; }
    // The points a moment takes for its doshas together, beyond their own.
    static int ClosingPoints(int distinctDoshas)
    {
        return distinctDoshas >= DoshasThatClose ? ProhibitionPoints : 0;
    }

    explicit ScoreBook(DatabasePtr db = {});

    void setDatabase(DatabasePtr db);
    void clear();

    // Presence of the first row whose element equals the code (without
    // case); 0 when there is none.
    int Presence(const QString &code);
    // maxeffect of that row; false when there is none.
    bool MaxEffect(const QString &code);
    // Whether the element is one under which the texts avoid every new
    // beginning, whatever the activity (a row of table BeginningBars); a
    // rules database without that table marks none.
    bool BarsBeginning(const QString &code);

private:
    struct Row {
        int presence = 0;
        bool maxEffect = false;
    };
    const Row &row(const QString &code);

    DatabasePtr m_db;
    QHash<QString, Row> m_rows; // by upper-case code
    std::optional<QSet<QString>> m_bars; // upper-case codes, read on first use
};
