/*
 * Checks the muhurtha selection helpers on fixed inputs. PickBest chooses the top-scoring moment
 * and returns that day's samples behind a leading empty record. ScoreBook reads element points
 * from a rules database built by RulesFixture and keeps them until clear is called. MaxScoreOf,
 * ParseFructElems and ScorePercent together turn a best moment's FructElems into a percentage of
 * its attainable points. LagnaStartDeg is checked against a table of longitudes.
 */
#include "muhurtha/BestSelection.h"
#include "muhurtha/ScoreBook.h"
#include "muhurtha/RulesFixture.h"

#include <gtest/gtest.h>

namespace {

// Every sample falls in March 2026, and Time is formatted from the same QDateTime, so Time and
// Date always agree.
MuhuMoment sample(int day, int hour, int minute, double score, const QString &elems = {})
{
    MuhuMoment m;
    m.Date = QDateTime(QDate(2026, 3, day), QTime(hour, minute));
    m.Time = m.Date.toString(QStringLiteral("hh.mm"));
    m.Score = score;
    m.Elems = elems;
    return m;
}

// Scores 5, 9, 9, 3 tie at 9 on 08.30 and 11.00, so the one earlier in the list must win.
TEST(PickBestTest, TiesPickTheEarliest)
{
    const QVector<MuhuMoment> moments = {sample(1, 6, 0, 5), sample(1, 8, 30, 9), sample(1, 11, 0, 9),
                                         sample(1, 13, 30, 3)};
    const BestPick pick = PickBest(moments);
    EXPECT_EQ(pick.best.Time, QStringLiteral("08.30"));
    EXPECT_EQ(pick.best.Score, 9);
}

// The highest of -4, -2 and -7 is -2 at 08.30, which the best record reports as 0. The four day
// entries are the empty record plus the three samples, so index 2 is 08.30.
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

// With no samples the best is the empty record, yet the day list still holds that one record.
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
    // Members are built in declaration order, so the directory exists before the database and the
    // database before the ScoreBook that reads it.
    DatabasePtr db = RulesFixture::make(dir);
    ScoreBook scores{db};
};

TEST_F(ScoreBookTest, ReadsTheFirstRowWithoutCase)
{
    // The fixture holds two N rows. The lookup takes the first and ignores case, as "n" shows.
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
    // A code holding quotes scores 0 like any code with no row.
    EXPECT_EQ(scores.Presence(QStringLiteral("T' OR '1'='1")), 0);
}

TEST_F(ScoreBookTest, ClearRereadsTheDatabase)
{
    EXPECT_EQ(scores.Presence(QStringLiteral("T")), 10);
    db->exec(QStringLiteral("UPDATE SCORE SET Presence = 12 WHERE element = 'T'"));
    // The new value is only seen after clear.
    EXPECT_EQ(scores.Presence(QStringLiteral("T")), 10); // kept for the search
    scores.clear();
    EXPECT_EQ(scores.Presence(QStringLiteral("T")), 12);
}

TEST_F(ScoreBookTest, MaxScoreCountsOnlyFavourablePointsOfWholeCodes)
{
    struct Case {
        const char *elements;
        const char *bestElems;
        int expected;
    };
    const Case cases[] = {
        {"T,N", "T-10:", 15},                   // N absent but maxeffect
        {"T,D", "T-10:", 10},                   // D absent, no maxeffect
        {"T,D", "", 0},
        {"T,RIKTABAD", "T-10:RIKTABAD--5:", 10}, // a present fault adds nothing
        {"T,RIKTABAD", "RIKTABAD--5:", 0},
        {"T,TG", "TG-8:", 8},                   // "T" is not found inside "TG"
        {"T", "RIKTABAD--5:", 0},               // nor inside "RIKTABAD"
        {"D,SD", "SD-2:", 2},                   // nor "D" at the end of "SD"
        {"T", "TG-8:", 8},                      // a present element the list misses still counts
        {"T,,D,", "D-4:", 4},                   // empty items name nothing
        {"M12,T", "T-10:", 16},
        {"T,T", "T-10:", 20},                   // a code listed twice counts twice
    };
    for (const Case &c : cases) {
        // Codes present in bestElems add their positive points, and absent ones count only with
        // maxeffect. For "T,N" with "T-10:" that is T 10 plus N 5, giving 15.
        EXPECT_EQ(MaxScoreOf(QString::fromLatin1(c.elements), QString::fromLatin1(c.bestElems), scores), c.expected)
            << c.elements << " / " << c.bestElems;
    }
}

// The percentage of a best moment whose FructElems is given: its score is
// the sum of its entries, as the search makes it.
TEST_F(ScoreBookTest, APresentFaultNeverRaisesThePercentage)
{
    struct Case {
        const char *elements;
        const char *bestElems;
        double expected;
    };
    const Case cases[] = {
        {"T,N,RIKTABAD", "T-10:N-5:", 100},
        {"T,N,RIKTABAD", "T-10:N-5:RIKTABAD--5:", 66.67}, // below 100 with the fault
        {"T,N,RIKTABAD", "N-5:RIKTABAD--5:", 0},
        {"T,N", "TG-8:N-5:", 100},             // TG is not T: T is simply absent
        {"TG,M12,D", "TG-8:M12-6:D-4:", 100},
        {"TG,M12,D", "M12-6:", 100},           // TG and D absent are not always counted
        {"TG,M12,D", "TG-8:", 57.14},          // M12 always counts: 8 of 14
    };
    for (const Case &c : cases) {
        // The score is rebuilt from the parsed entries, so a fault's negative points lower it.
        double score = 0;
        for (const FructItem &item : ParseFructElems(QString::fromLatin1(c.bestElems)))
            score += item.score;
        const int max = MaxScoreOf(QString::fromLatin1(c.elements), QString::fromLatin1(c.bestElems), scores);
        // For "T,N,RIKTABAD" with all three present, the score is 10 - 5 + 5 = 10 against a max of
        // 15, giving 66.67.
        EXPECT_DOUBLE_EQ(ScorePercent(score, max), c.expected) << c.elements << " / " << c.bestElems;
    }
}

TEST(FructElemsTest, EntriesKeepTheirSign)
{
    // In "RIKTABAD--5" the second dash is the sign, so the entry reads -5.
    const QVector<FructItem> items = ParseFructElems(QStringLiteral("T-10:RIKTABAD--5:SD-0:"));
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].code, QStringLiteral("T"));
    EXPECT_EQ(items[0].score, 10);
    EXPECT_EQ(items[1].code, QStringLiteral("RIKTABAD"));
    EXPECT_EQ(items[1].score, -5);
    EXPECT_EQ(items[2].score, 0);
    EXPECT_TRUE(ParseFructElems(QString()).isEmpty());
}

TEST(ScorePercentTest, Table)
{
    EXPECT_EQ(ScorePercent(10, 10), 100);
    // 10 of 15 gives 66.67, to two decimals. A zero or negative max gives 0.
    EXPECT_EQ(ScorePercent(10, 15), 66.67);
    EXPECT_EQ(ScorePercent(20, 15), 133.33); // may pass 100
    EXPECT_EQ(ScorePercent(5, 0), 0);
    EXPECT_EQ(ScorePercent(5, -3), 0);
    EXPECT_EQ(ScorePercent(0, 15), 0);
}

TEST(LagnaStartDegTest, Table)
{
    // Each pair holds a longitude and its expected start. 30 and 90 map to the start below them,
    // while 0 stays 0.
    const std::pair<double, int> cases[] = {{95.3, 90}, {359.9, 330}, {0, 0}, {90, 60}, {30, 0}, {29.99, 0}, {331, 330}};
    for (const auto &[longitude, start] : cases)
        EXPECT_EQ(LagnaStartDeg(longitude), start) << longitude;
}

} // namespace
