// The search parses the element list and reads each element's points once,
// then reuses them at every sample. Each sample must still score exactly as
// its items do one by one, read afresh, on a chart of that moment.
#include "muhurtha/clsMuhurtha.h"

#include "calc/clsPlanets.h"
#include "muhurtha/ChartFacts.h"
#include "muhurtha/ElementEval.h"
#include "muhurtha/ItemScoring.h"
#include "muhurtha/ScoreBook.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "records/Globals.h"
#include "records/clsPerson.h"
#include "support/SearchFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace SearchFixtures;

std::shared_ptr<clsPlanets> chartAt(const QDateTime &moment)
{
    auto c = std::make_shared<clsPlanets>();
    setDelhi(c->clsPerson());
    c->clsPerson().SetBirthDate(moment);
    c->clsPerson().setSeconds(0);
    c->Calculate();
    return c;
}

// Every item of the list taken as it stands, its points read from the rules.
Scored scoreAt(const QDateTime &moment, const QString &valList, bool marriage, ScoreBook &scores)
{
    auto chart = chartAt(moment);
    ChartFacts facts(*chart, Globals::PersonPlanets, Globals::BoyPlanets, Globals::GirlPlanets);
    return scoreItemByItem(valList, marriage, facts, scores);
}

class SearchScoringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals::PersonPlanets = chartAt(QDateTime(QDate(1990, 5, 17), QTime(7, 45)));
        Globals::BoyPlanets = chartAt(QDateTime(QDate(1994, 11, 2), QTime(14, 10)));
        Globals::GirlPlanets = chartAt(QDateTime(QDate(1996, 2, 23), QTime(21, 35)));
    }
    void TearDown() override
    {
        Globals::PersonPlanets.reset();
        Globals::BoyPlanets.reset();
        Globals::GirlPlanets.reset();
    }
};

// One engine searches every shipped muhurtha in turn, so a list, a category
// or a point value kept from the search before would show. The second round
// has no person's chart: the natal codes then tell a marriage, which reads the
// couple's charts, from any other muhurtha.
TEST_F(SearchScoringTest, EverySampleScoresAsItsItemsOneByOne)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    const DatabasePtr rules =
        Database::open(Folders::programFile(QStringLiteral("EPHE/COMMON/MUHU.DAT")), Database::Mode::ReadOnly);
    ScoreBook scores(rules);
    clsMuhurtha engine(rules);
    clsPlanets place;
    setDelhi(place.clsPerson());
    const QVector<Muhurtha> muhurthas = shippedMuhurthas(rules);
    ASSERT_FALSE(muhurthas.isEmpty());
    int present = 0;
    for (const bool withPerson : {true, false}) {
        if (!withPerson)
            Globals::PersonPlanets.reset();
        for (const Muhurtha &m : muhurthas) {
            engine.CheckMuhurtha(m.name, m.category, QDate(2026, 4, 14).startOfDay(),
                                 QDate(2026, 4, 15).startOfDay(), 6.00, 18.00, place);
            ASSERT_EQ(engine.Moments().size(), 10) << m.name.toStdString();
            const bool marriage = m.category.toUpper() == QLatin1String("MARRIAGE");
            for (const MuhuMoment &sample : engine.Moments()) {
                const Scored expected = scoreAt(sample.Date, m.valList, marriage, scores);
                const std::string where = m.name.toStdString() + " " + sample.Time.toStdString();
                EXPECT_EQ(sample.Score, expected.score) << where;
                EXPECT_EQ(sample.Elems, expected.elems) << where;
                present += !sample.Elems.isEmpty();
            }
        }
    }
    EXPECT_GT(present, 0); // the comparison saw elements, not only empty texts
    EXPECT_TRUE(recorder->messages.empty());
}

} // namespace
