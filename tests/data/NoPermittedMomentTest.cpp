// A span in which the texts forbid the activity at every moment: the engine
// says that it holds no permitted moment and names what closes the least
// bad one; a span with one permitted moment is no such span.
#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "records/Globals.h"
#include "records/clsPerson.h"
#include "support/SearchFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace SearchFixtures;

class NoPermittedMoment : public ::testing::Test {
protected:
    void SetUp() override { setDelhi(place.clsPerson()); }
    void search(const QString &name, const QString &category, QDate from, QDate to)
    {
        engine.CheckMuhurtha(name, category, QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)), 0.00, 23.59,
                             place);
    }

    WeddingCouple couple;
    clsMuhurtha engine;
    clsPlanets place;
};

// The Sun stays in sidereal Sagittarius from mid-December 2025 to mid-January
// 2026: khar maas, in which the texts forbid a wedding.
TEST_F(NoPermittedMoment, AWeddingOverKharMaasHasNoPermittedMoment)
{
    search(QStringLiteral("Marriage (Vivaha)"), QStringLiteral("Marriage"), QDate(2025, 12, 20), QDate(2026, 1, 10));
    ASSERT_FALSE(engine.Moments().isEmpty());
    EXPECT_TRUE(engine.NoPermittedMoment());
    // The least bad moment is still the result, with what closes it.
    EXPECT_TRUE(engine.BestMuhuDate().isValid());
    EXPECT_TRUE(engine.BestMuhuProhibitions().contains(QStringLiteral("KHARMAAS")))
        << engine.BestMuhuFructElems().toStdString();
    EXPECT_EQ(engine.BestMuhuPercent(), 0);
}

// Across the end of khar maas on 14 April 2025, and for an activity that
// khar maas does not close, the span holds permitted moments.
TEST_F(NoPermittedMoment, ASpanWithAPermittedMomentIsNoneSuch)
{
    search(QStringLiteral("Marriage (Vivaha)"), QStringLiteral("Marriage"), QDate(2025, 4, 6), QDate(2025, 4, 24));
    EXPECT_FALSE(engine.NoPermittedMoment());
    EXPECT_TRUE(engine.BestMuhuProhibitions().isEmpty()) << engine.BestMuhuFructElems().toStdString();
    search(QStringLiteral("Opening a Shop"), QStringLiteral("Business"), QDate(2025, 12, 20), QDate(2025, 12, 24));
    EXPECT_FALSE(engine.NoPermittedMoment());
}

// A span whose last day lies before its first took no sample: nothing was
// found, but nothing was forbidden either.
TEST_F(NoPermittedMoment, AnEmptySpanIsNotReportedAsForbidden)
{
    search(QStringLiteral("Marriage (Vivaha)"), QStringLiteral("Marriage"), QDate(2025, 12, 20), QDate(2026, 1, 10));
    ASSERT_TRUE(engine.NoPermittedMoment());
    search(QStringLiteral("Marriage (Vivaha)"), QStringLiteral("Marriage"), QDate(2025, 12, 20), QDate(2025, 12, 19));
    EXPECT_FALSE(engine.NoPermittedMoment());
}

} // namespace
