#include "muhurtha/BestSelection.h"
#include "muhurtha/ScoreBook.h"
#include "muhurtha/RulesFixture.h"

#include <gtest/gtest.h>

namespace {

MuhuMoment sample(int day, int hour, int minute, double score, const QString &elems = {})
{
    MuhuMoment m;
    m.Date = QDateTime(QDate(2026, 3, day), QTime(hour, minute));
    m.Time = m.Date.toString(QStringLiteral("hh.mm"));
    m.Score = score;
    m.Elems = elems;
    return m;
}

TEST(PickBestTest, TiesPickTheEarliest)
{
    const QVector<MuhuMoment> moments = {sample(1, 6, 0, 5), sample(1, 8, 30, 9), sample(1, 11, 0, 9),
                                         sample(1, 13, 30, 3)};
    const BestPick pick = PickBest(moments);
    EXPECT_EQ(pick.best.Time, QStringLiteral("08.30"));
    EXPECT_EQ(pick.best.Score, 9);
}

TEST(PickBestTest, AllNegativePicksTheHighestAndShowsZero)
{
    const BestPick pick = PickBest({sample(1, 6, 0, -4), sample(1, 8, 30, -2), sample(1, 11, 0, -7)});
    EXPECT_EQ(pick.best.Time, QStringLiteral("08.30"));
    EXPECT_EQ(pick.best.Score, 0);
    // The day's list keeps the sample's own score.
    ASSERT_EQ(pick.dayMoments.size(), 4);
    EXPECT_EQ(pick.dayMoments[2].Score, -2);
}

TEST(PickBestTest, BestDayHoldsOnlyThatDaysSamplesAfterAnEmptyRecord)
{
    QVector<MuhuMoment> moments;
    for (int day = 1; day <= 3; ++day) {
        moments << sample(day, 6, 0, 1) << sample(day, 8, 30, day == 2 ? 7 : 2) << sample(day, 11, 0, 3);
    }
    const BestPick pick = PickBest(moments);
    ASSERT_EQ(pick.dayMoments.size(), 4);
    EXPECT_TRUE(pick.dayMoments[0].Time.isEmpty());
    EXPECT_FALSE(pick.dayMoments[0].Date.isValid());
    EXPECT_EQ(pick.dayMoments[0].Score, 0);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(pick.dayMoments[i].Date.date(), QDate(2026, 3, 2));
    EXPECT_EQ(pick.dayMoments[1].Time, QStringLiteral("06.00"));
    EXPECT_EQ(pick.dayMoments[3].Time, QStringLiteral("11.00"));
}

TEST(PickBestTest, NoSamplesGiveTheEmptyRecord)
{
    const BestPick pick = PickBest({});
    EXPECT_TRUE(pick.best.Time.isEmpty());
    EXPECT_FALSE(pick.best.Date.isValid());
    EXPECT_EQ(pick.best.Score, 0);
    EXPECT_EQ(pick.dayMoments.size(), 1);
}

class ScoreBookTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DatabasePtr db = RulesFixture::make(dir);
    ScoreBook scores{db};
};

TEST_F(ScoreBookTest, ReadsTheFirstRowWithoutCase)
{
    EXPECT_EQ(scores.Presence(QStringLiteral("N")), 5); // not the second row's 99
    EXPECT_TRUE(scores.MaxEffect(QStringLiteral("n")));
    EXPECT_EQ(scores.Presence(QStringLiteral("riktabad")), -5);
    EXPECT_FALSE(scores.MaxEffect(QStringLiteral("T")));
}

TEST_F(ScoreBookTest, MissingAndNullRowsScoreNothing)
{
    EXPECT_EQ(scores.Presence(QStringLiteral("NOSUCH")), 0);
    EXPECT_FALSE(scores.MaxEffect(QStringLiteral("NOSUCH")));
    EXPECT_EQ(scores.Presence(QStringLiteral("NULLPTS")), 0);
    EXPECT_EQ(scores.Presence(QStringLiteral("T' OR '1'='1")), 0);
}

TEST_F(ScoreBookTest, ClearRereadsTheDatabase)
{
    EXPECT_EQ(scores.Presence(QStringLiteral("T")), 10);
    db->exec(QStringLiteral("UPDATE SCORE SET Presence = 12 WHERE element = 'T'"));
    EXPECT_EQ(scores.Presence(QStringLiteral("T")), 10); // kept for the search
    scores.clear();
    EXPECT_EQ(scores.Presence(QStringLiteral("T")), 12);
}

TEST_F(ScoreBookTest, MaxScoreCountsPresentAndAlwaysCountingCodes)
{
    struct Case {
        const char *elements;
        const char *bestElems;
        int expected;
    };
    const Case cases[] = {
        {"T,N", "T-10:", 15},           // N absent but maxeffect
        {"T,D", "T-10:", 10},           // D absent, no maxeffect
        {"T,D", "", 0},
        {"T,RIKTABAD", "T-10:RIKTABAD--5:", 5}, // a present fault lowers the total
        {"T", "TG-8:", 10},             // plain substring: "T" inside "TG"
        {"t", "T-10:", 0},              // case-sensitive search, no maxeffect
        {"T,,D,", "D-4:", 4},           // empty items name nothing
        {"M12, T", "T-10:", 6},         // " T" is looked up as it stands
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MaxScoreOf(QString::fromLatin1(c.elements), QString::fromLatin1(c.bestElems), scores), c.expected)
            << c.elements << " / " << c.bestElems;
    }
}

TEST(ScorePercentTest, Table)
{
    EXPECT_EQ(ScorePercent(10, 10), 100);
    EXPECT_EQ(ScorePercent(10, 15), 66.67);
    EXPECT_EQ(ScorePercent(20, 15), 133.33); // may pass 100
    EXPECT_EQ(ScorePercent(5, 0), 0);
    EXPECT_EQ(ScorePercent(5, -3), 0);
    EXPECT_EQ(ScorePercent(0, 15), 0);
}

TEST(LagnaStartDegTest, Table)
{
    const std::pair<double, int> cases[] = {{95.3, 90}, {359.9, 330}, {0, 0}, {90, 60}, {30, 0}, {29.99, 0}, {331, 330}};
    for (const auto &[longitude, start] : cases)
        EXPECT_EQ(LagnaStartDeg(longitude), start) << longitude;
}

} // namespace
