// The search calculates its samples only as far as the rules read them. Every
// shipped muhurtha, searched over a year at three places (north and east,
// north and west, south), must score every sample exactly as the whole
// calculation of that moment scores it, item by item, with the same
// FructElems text.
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

#include <deque>

namespace {

using namespace SearchFixtures;

struct Site {
    const char *name;
    int latDeg, latMin;
    const char *ns;
    int longDeg, longMin;
    const char *ew;
    double gmtDiff;
    // The one time a day of the search in each half of the year. The first
    // puts the moment's UT on another date than its own (the day before in
    // the east, the day after in the west); together they take the morning,
    // the middle of the day, the evening and the night.
    double times[2];
};

const Site places[] = {
    {"New Delhi", 28, 39, "N", 77, 13, "E", 5.5, {0.00, 12.30}},
    {"New York", 40, 43, "N", 74, 0, "W", -5, {21.30, 6.00}},
    {"Sydney", 33, 52, "S", 151, 13, "E", 10, {8.30, 18.00}},
};

struct Span {
    QDate first, last;
};

const Span halves[] = {{QDate(2026, 1, 1), QDate(2026, 6, 30)}, {QDate(2026, 7, 1), QDate(2026, 12, 31)}};

void setPlace(clsPerson &p, const Site &place)
{
    p.setLatDeg(place.latDeg);
    p.setLatMT(place.latMin);
    p.setTextNS(QString::fromLatin1(place.ns));
    p.setLongDeg(place.longDeg);
    p.setLongMT(place.longMin);
    p.setTextEW(QString::fromLatin1(place.ew));
    p.setGMTDIFF(place.gmtDiff);
    p.setPLOB(QString::fromLatin1(place.name));
    p.setCountry(QString());
}

std::shared_ptr<clsPlanets> natalChart(const QDateTime &moment)
{
    auto c = std::make_shared<clsPlanets>();
    setPlace(c->clsPerson(), places[0]);
    c->clsPerson().SetBirthDate(moment);
    c->Calculate();
    return c;
}

// A moment calculated whole, and what the rules read of it (the sunrise is
// worked out once, at its first use).
struct WholeMoment {
    std::shared_ptr<clsPlanets> chart;
    std::unique_ptr<ChartFacts> facts;
};

class LeanSearchIdentityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals::PersonPlanets = natalChart(QDateTime(QDate(1990, 5, 17), QTime(7, 45)));
        Globals::BoyPlanets = natalChart(QDateTime(QDate(1994, 11, 2), QTime(14, 10)));
        Globals::GirlPlanets = natalChart(QDateTime(QDate(1996, 2, 23), QTime(21, 35)));
        rules = Database::open(Folders::programFile(QStringLiteral("EPHE/COMMON/MUHU.DAT")), Database::Mode::ReadOnly);
        scores.setDatabase(rules);
        muhurthas = shippedMuhurthas(rules);
    }
    void TearDown() override
    {
        Globals::PersonPlanets.reset();
        Globals::BoyPlanets.reset();
        Globals::GirlPlanets.reset();
    }

    // Searches every muhurtha over the span at one time a day and compares
    // each sample with the whole calculation of its moment.
    void compareSpan(clsMuhurtha &engine, const Site &place, const Span &span, double time)
    {
        clsPlanets at;
        setPlace(at.clsPerson(), place);
        std::deque<WholeMoment> whole; // the same moments for every muhurtha
        for (const Muhurtha &m : muhurthas) {
            engine.CheckMuhurtha(m.name, m.category, span.first.startOfDay(), span.last.startOfDay(), time, time, at);
            const QVector<MuhuMoment> &samples = engine.Moments();
            ASSERT_EQ(samples.size(), span.first.daysTo(span.last) + 1) << m.name.toStdString();
            const bool marriage = m.category.toUpper() == QLatin1String("MARRIAGE");
            for (int i = 0; i < int(samples.size()); ++i) {
                if (i == int(whole.size()))
                    whole.push_back(wholeMoment(place, samples[i].Date));
                ASSERT_EQ(samples[i].Date, whole[size_t(i)].chart->clsPerson().GetBirthDate());
                const Scored expected = scoreItemByItem(m.valList, marriage, *whole[size_t(i)].facts, scores);
                const std::string where = std::string(place.name) + " " + m.name.toStdString() + " " +
                                          samples[i].Date.toString(QStringLiteral("yyyy-MM-dd hh:mm")).toStdString();
                ASSERT_EQ(samples[i].Score, expected.score) << where;
                ASSERT_EQ(samples[i].Elems, expected.elems) << where;
                present += !samples[i].Elems.isEmpty();
            }
        }
    }

    static WholeMoment wholeMoment(const Site &place, const QDateTime &moment)
    {
        WholeMoment w;
        w.chart = std::make_shared<clsPlanets>();
        setPlace(w.chart->clsPerson(), place);
        w.chart->clsPerson().SetBirthDate(moment);
        w.chart->Calculate();
        w.facts = std::make_unique<ChartFacts>(*w.chart, Globals::PersonPlanets, Globals::BoyPlanets,
                                               Globals::GirlPlanets);
        return w;
    }

    DatabasePtr rules;
    ScoreBook scores;
    QVector<Muhurtha> muhurthas;
    int present = 0;
};

TEST_F(LeanSearchIdentityTest, EveryShippedMuhurthaScoresEverySampleAsTheWholeCalculation)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    ASSERT_FALSE(muhurthas.isEmpty());
    // One thread: the threads' own test shows that their number changes no
    // sample, and starting them for every search would only slow this one.
    clsMuhurtha engine(rules);
    engine.setSearchThreads(1);
    for (const Site &place : places) {
        for (int half = 0; half < 2; ++half) {
            compareSpan(engine, place, halves[half], place.times[half]);
            if (HasFatalFailure())
                return;
        }
    }
    EXPECT_GT(present, 0); // the comparison saw elements, not only empty texts
    EXPECT_TRUE(recorder->messages.empty());
}

} // namespace
