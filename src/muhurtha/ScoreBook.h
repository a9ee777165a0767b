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
    // The points of a prohibition (a period or a dosha under which the texts
    // forbid the activity): more than every other point a muhurtha scores,
    // so a moment under one never outranks a permitted moment.
    static constexpr int ProhibitionPoints = -150;
    static bool Prohibits(int presence) { return presence <= ProhibitionPoints; }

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
