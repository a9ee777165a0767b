// A search spreads its days over threads. Whatever their number, it must
// give the same samples in the same order, show its progress in the calling
// thread, and end a failing search as a search in turn ends it.
#include "muhurtha/clsMuhurtha.h"

#include "calc/CalcErrors.h"
#include "calc/clsPlanets.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "records/Globals.h"
#include "records/clsPerson.h"
#include "support/SearchFixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <thread>

namespace {

using namespace SearchFixtures;

std::shared_ptr<clsPlanets> natalChart(const QDateTime &moment)
{
    auto c = std::make_shared<clsPlanets>();
    setDelhi(c->clsPerson());
    c->clsPerson().SetBirthDate(moment);
    c->Calculate();
    return c;
}

// The calling thread is the only one that may touch the window.
class ThreadCheckingProgress : public Progress {
public:
    void setValue(int v) override
    {
        values.push_back(v);
        otherThread |= std::this_thread::get_id() != caller;
    }
    void yield() override { otherThread |= std::this_thread::get_id() != caller; }
    std::thread::id caller = std::this_thread::get_id();
    std::vector<int> values;
    bool otherThread = false;
};

struct Result {
    QVector<MuhuMoment> samples;
    QString bestTime, bestElems;
    QDateTime bestDate;
    double percent = 0;
    int dayCount = 0;
};

class SearchThreadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals::BoyPlanets = natalChart(QDateTime(QDate(1994, 11, 2), QTime(14, 10)));
        Globals::GirlPlanets = natalChart(QDateTime(QDate(1996, 2, 23), QTime(21, 35)));
        setDelhi(place.clsPerson());
        ProgressSink::set(progress);
    }
    void TearDown() override
    {
        ProgressSink::set(nullptr);
        Globals::BoyPlanets.reset();
        Globals::GirlPlanets.reset();
    }

    // The shipped marriage with the two poison windows after sunrise, so the
    // threads also work out sunrises.
    DatabasePtr rulesWithSunrise()
    {
        const QString copy = dir.filePath(QStringLiteral("MUHU.DAT"));
        QFile::copy(Folders::programFile(QStringLiteral("EPHE/COMMON/MUHU.DAT")), copy);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        DatabasePtr db = Database::open(copy);
        db->exec(QStringLiteral("UPDATE MUHU SET val = val || ',VISHDAY,VISHTITHI' WHERE MCode = 'VIVAHA'"));
        return db;
    }

    Result search(clsMuhurtha &engine, int threads, QDate first, QDate last, double from, double to)
    {
        engine.setSearchThreads(threads);
        engine.CheckMuhurtha(QStringLiteral("Marriage (Vivaha)"), QStringLiteral("Marriage"), first.startOfDay(),
                             last.startOfDay(), from, to, place);
        Result r;
        r.samples = engine.Moments();
        r.bestTime = engine.BestMuhuTime();
        r.bestDate = engine.BestMuhuDate();
        r.bestElems = engine.BestMuhuFructElems();
        r.percent = engine.BestMuhuPercent();
        r.dayCount = engine.GetBestDayMuhusCount();
        return r;
    }

    QTemporaryDir dir;
    clsPlanets place;
    std::shared_ptr<ThreadCheckingProgress> progress = std::make_shared<ThreadCheckingProgress>();
};

void expectSameSamples(const QVector<MuhuMoment> &a, const QVector<MuhuMoment> &b, const std::string &what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    for (int i = 0; i < int(a.size()); ++i) {
        EXPECT_EQ(a[i].Date, b[i].Date) << what << " sample " << i;
        EXPECT_EQ(a[i].Time, b[i].Time) << what << " sample " << i;
        EXPECT_EQ(a[i].Score, b[i].Score) << what << " sample " << i;
        EXPECT_EQ(a[i].Elems, b[i].Elems) << what << " sample " << i;
    }
}

TEST_F(SearchThreadsTest, AnyNumberOfThreadsGivesTheSamplesOfOne)
{
    clsMuhurtha engine(rulesWithSunrise());
    const QDate first(2026, 10, 20);
    const QDate last(2026, 12, 8); // 50 days
    const Result one = search(engine, 1, first, last, 0.00, 23.59);
    ASSERT_EQ(one.samples.size(), 500);
    for (const int threads : {2, 3, 8}) {
        progress->values.clear();
        const Result many = search(engine, threads, first, last, 0.00, 23.59);
        const std::string what = std::to_string(threads) + " threads";
        expectSameSamples(many.samples, one.samples, what);
        EXPECT_EQ(many.bestTime, one.bestTime) << what;
        EXPECT_EQ(many.bestDate, one.bestDate) << what;
        EXPECT_EQ(many.bestElems, one.bestElems) << what;
        EXPECT_EQ(many.percent, one.percent) << what;
        EXPECT_EQ(many.dayCount, one.dayCount) << what;
        ASSERT_FALSE(progress->values.empty());
        EXPECT_EQ(progress->values.back(), 100) << what;
        EXPECT_TRUE(std::is_sorted(progress->values.begin(), progress->values.end())) << what;
    }
    EXPECT_FALSE(progress->otherThread);
}

// Samples before sunrise belong to the date before, whose sunrise the
// rules read: every thread needs the sunrise of the date before its first
// day, which is the last day of another thread. However the days are shared
// out, each sample reads the sunrise a search in turn reads.
TEST_F(SearchThreadsTest, SamplesBeforeSunriseReadTheDateBeforeAsInTurn)
{
    clsMuhurtha engine(rulesWithSunrise());
    const QDate first(2027, 3, 3);
    const QDate last(2027, 5, 9); // 68 days, shared out unevenly
    // 00:00 and 02:30 and 05:00, before every sunrise of the span at New Delhi.
    const Result one = search(engine, 1, first, last, 0.00, 5.00);
    ASSERT_EQ(one.samples.size(), 68 * 3);
    for (const int threads : {2, 3, 5, 8}) {
        const Result many = search(engine, threads, first, last, 0.00, 5.00);
        const std::string what = std::to_string(threads) + " threads";
        expectSameSamples(many.samples, one.samples, what);
        EXPECT_EQ(many.bestTime, one.bestTime) << what;
        EXPECT_EQ(many.bestDate, one.bestDate) << what;
        EXPECT_EQ(many.bestElems, one.bestElems) << what;
    }
    // The engine keeps the sunrises its threads found for the best moment's
    // pages: the Vedic day of the best moment is that of a search in turn.
    const VedicDay day = engine.BestMuhuDay();
    ASSERT_TRUE(day.sunrise.has_value());
    EXPECT_EQ(day.sunrise->date(), one.bestDate.date().addDays(-1));
    EXPECT_TRUE(day.beforeSunrise);
}

// The working chart after a search holds the last sample, calculated whole,
// with its record moved on past the window of the span's last day.
TEST_F(SearchThreadsTest, WorkingChartEndsWhereASearchInTurnLeavesIt)
{
    clsMuhurtha engine(rulesWithSunrise());
    for (const int threads : {1, 8}) {
        search(engine, threads, QDate(2026, 10, 20), QDate(2026, 11, 28), 6.00, 18.00);
        clsPlanets &work = *engine.Planets();
        EXPECT_EQ(work.clsPerson().GetBirthDate(), QDateTime(QDate(2026, 11, 29), QTime(18, 30), Qt::UTC));
        clsPlanets whole;
        setDelhi(whole.clsPerson());
        whole.clsPerson().SetBirthDate(QDateTime(QDate(2026, 11, 28), QTime(16, 0)));
        whole.Calculate();
        for (int entry = 0; entry <= 25; ++entry)
            EXPECT_EQ(work.LysPlnt(entry), whole.LysPlnt(entry)) << threads << " threads, entry " << entry;
        EXPECT_EQ(work.PrediVarga(7, 9), whole.PrediVarga(7, 9));
    }
}

// The library gives no Sun from the end of April 3003 on. The search fails
// there with the library's error, and keeps the samples before it, however
// many threads took the days after it.
TEST_F(SearchThreadsTest, FailureEndsTheSearchAsInTurn)
{
    clsMuhurtha engine(rulesWithSunrise());
    QVector<MuhuMoment> kept;
    for (const int threads : {1, 8}) {
        engine.setSearchThreads(threads);
        EXPECT_THROW(engine.CheckMuhurtha(QStringLiteral("Marriage (Vivaha)"), QStringLiteral("Marriage"),
                                          QDate(3003, 3, 1).startOfDay(), QDate(3003, 6, 30).startOfDay(), 0.00,
                                          23.59, place),
                     EphemerisError);
        ASSERT_GT(engine.SampleCount(), 0);
        const QVector<MuhuMoment> &samples = engine.Moments();
        EXPECT_EQ(samples.last().Date.date().month(), 4);
        if (threads == 1)
            kept = samples;
        else
            expectSameSamples(samples, kept, "8 threads");
    }
}

} // namespace
