// Searches that follow the lagna calculate only its part of the chart. That
// part must give exactly what the whole calculation gives, and the chart a
// lagna search returns must still be calculated whole.
#include "EphemerisFixtures.h"
#include "calc/clsGochara.h"
#include "records/clsPerson.h"

#include <gtest/gtest.h>

using namespace EphemerisFixtures;

namespace {

// Around the year, at local midnight (carried into the next date), at both
// hemispheres and both sides of Greenwich.
const PlaceCase cases[] = {
    {{14, 4, 2026, 6, 0, 5.5}, 28, 39, "N", 77, 13, "E"},
    {{31, 12, 2026, 23, 59, 5.5}, 28, 39, "N", 77, 13, "E"},
    {{1, 3, 2024, 0, 0, 5.5}, 13, 5, "N", 80, 17, "E"},
    {{21, 6, 2027, 17, 30, -5}, 40, 43, "N", 74, 0, "W"},
    {{2, 11, 1994, 3, 15, 10}, 33, 52, "S", 151, 13, "E"},
    {{23, 9, 2030, 12, 45, 0}, 59, 55, "N", 10, 45, "E"},
};

void expectSameLagnaPart(clsPlanets &whole, clsPlanets &lagnaOnly, const std::string &where)
{
    EXPECT_EQ(lagnaOnly.LysPlnt(0), whole.LysPlnt(0)) << where;
    for (int i = 0; i <= 12; ++i) {
        EXPECT_EQ(lagnaOnly.BhavMid(i).toDouble(), whole.BhavMid(i).toDouble()) << where << " house " << i;
        EXPECT_EQ(lagnaOnly.BhavBegin(i).toDouble(), whole.BhavBegin(i).toDouble()) << where << " house " << i;
    }
    EXPECT_EQ(lagnaOnly.clsPerson().GetBirthDate(), whole.clsPerson().GetBirthDate()) << where;
}

TEST(LagnaOnlyTest, GivesTheLagnaHousesAndRecordOfTheWholeCalculation)
{
    // Lahiri, Raman, KP, a fixed-epoch formula, custom, tropical, Vakya.
    for (const char *ayan : {"1", "2", "3", "7", "13", "14", "15"}) {
        ScopedSetting setting(QStringLiteral("Init"), QStringLiteral("AyanType"), QString::fromLatin1(ayan));
        ScopedSetting custom(QStringLiteral("Init"), QStringLiteral("CustAyan"), QStringLiteral("23.15"));
        for (const PlaceCase &c : cases) {
            auto whole = chartOf(c);
            auto lagnaOnly = chartOf(c);
            whole->Calculate();
            lagnaOnly->CalculateLagna();
            expectSameLagnaPart(*whole, *lagnaOnly,
                                std::string("AyanType ") + ayan + " at " +
                                    whole->clsPerson().GetBirthDate().toString().toStdString());
        }
    }
}

TEST(LagnaOnlyTest, LagnaSearchReturnsAWholeChart)
{
    for (const PlaceCase &c : cases) {
        auto source = chartOf(c);
        source->Calculate();
        clsGochara finder;
        const auto found = finder.Gochara(0, 120, 20, *source);
        auto fresh = chartOf(c);
        fresh->clsPerson().SetBirthDate(found->clsPerson().GetBirthDate());
        fresh->Calculate();
        const std::string where = fresh->clsPerson().GetBirthDate().toString().toStdString();
        for (int body = 0; body <= 25; ++body)
            EXPECT_EQ(found->LysPlnt(body), fresh->LysPlnt(body)) << where << " entry " << body;
        EXPECT_EQ(found->Tithi(), fresh->Tithi()) << where;
        EXPECT_EQ(found->PrediVarga(7, 6), fresh->PrediVarga(7, 6)) << where;
    }
}

} // namespace

namespace {

// The sunrise reads only the moment a lagna search finds; that search may
// leave its chart calculated for the lagna alone, at the same moment.
TEST(LagnaOnlyTest, MomentSearchFindsTheMomentOfTheWholeSearch)
{
    for (const PlaceCase &c : cases) {
        auto source = chartOf(c);
        source->Calculate();
        for (const double target : {source->LysPlnt(1), 0.0, 250.0}) {
            clsGochara whole;
            clsGochara moment;
            const QDateTime expected = whole.Gochara(0, target, 9, *source)->clsPerson().GetBirthDate();
            const auto found = moment.GocharaMoment(0, target, 9, *source);
            EXPECT_EQ(found->clsPerson().GetBirthDate(), expected) << target;
            EXPECT_EQ(found->clsPerson().GetBirthTime(), whole.WorkingChart()->clsPerson().GetBirthTime());
            EXPECT_EQ(moment.Reached(), whole.Reached()) << target;
        }
    }
}

} // namespace
