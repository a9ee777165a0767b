// A wedding sought at New Delhi round the clock over late October and
// November 2020, with the shipped catalogue. The lunar month that opened at
// the new moon of 17 October 2020 (the Sun in Virgo) is Ashwin and lies
// wholly in Vishnu's sleep, which ends on the 11th tithi of Kartika,
// 25 November 2020: no moment before it may be offered as permitted.
#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "support/SearchFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace SearchFixtures;

bool carries(const QString &elems, const QString &code)
{
    for (const QString &entry : elems.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (entry.section(QLatin1Char('-'), 0, 0) == code)
            return true;
    }
    return false;
}

// A sample's civil date and time, read alike whatever time spec it carries.
QDateTime civil(QDate d, QTime t) { return QDateTime(d, t, Qt::UTC); }
QDateTime civil(const QDateTime &m) { return civil(m.date(), m.time()); }

class ChaturmasSearch : public ::testing::Test {
protected:
    void SetUp() override { setDelhi(place.clsPerson()); }

    void search(QDate from, QDate to)
    {
        engine.CheckMuhurtha(QStringLiteral("Marriage (Vivaha)"), QStringLiteral("Marriage"),
                             QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)), 0.00, 23.59, place);
    }

    WeddingCouple couple;
    clsMuhurtha engine;
    clsPlanets place;
};

TEST_F(ChaturmasSearch, NoMomentOfTheSleepIsOfferedAsPermitted)
{
    search(QDate(2020, 10, 20), QDate(2020, 11, 30));
    ASSERT_FALSE(engine.Moments().isEmpty());
    const QDateTime sleepEnds = civil(QDate(2020, 11, 26), QTime(6, 0));
    int inSleep = 0, after = 0;
    for (const MuhuMoment &m : engine.Moments()) {
        if (civil(m.Date) < civil(QDate(2020, 11, 26), QTime(0, 0))) {
            EXPECT_TRUE(carries(m.Elems, QStringLiteral("HARISHAYAN"))) << m.Date.toString(Qt::ISODate).toStdString();
            ++inSleep;
        } else if (civil(m.Date) >= sleepEnds) {
            EXPECT_FALSE(carries(m.Elems, QStringLiteral("HARISHAYAN")))
                << m.Date.toString(Qt::ISODate).toStdString();
            ++after;
        }
    }
    EXPECT_GT(inSleep, 300);
    EXPECT_GT(after, 30);
    // The best moment lies after the sleep, or the span offers none.
    const QDateTime best = civil(engine.BestMuhuDate());
    EXPECT_TRUE(engine.NoPermittedMoment() || best >= sleepEnds) << best.toString(Qt::ISODate).toStdString();
    EXPECT_FALSE(carries(engine.BestMuhuFructElems(), QStringLiteral("HARISHAYAN")) && !engine.NoPermittedMoment())
        << engine.BestMuhuFructElems().toStdString();

    // Within the sleep alone nothing is permitted: the best moment is only
    // the least bad one, and the sleep closes it.
    search(QDate(2020, 10, 20), QDate(2020, 11, 24));
    EXPECT_TRUE(engine.NoPermittedMoment());
    EXPECT_TRUE(engine.BestMuhuProhibitions().contains(QStringLiteral("HARISHAYAN")))
        << engine.BestMuhuProhibitions().join(QLatin1Char(',')).toStdString();
    EXPECT_LT(engine.BestMuhuPercent(), 10);
}

} // namespace
