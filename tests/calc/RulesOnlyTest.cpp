// A search calculates its samples only as far as the muhurtha rules read
// them, with the place and the settings read once. What it computes must be
// exactly what the whole calculation gives, under every ayanamsha and both
// node modes.
#include "EphemerisFixtures.h"
#include "records/clsPerson.h"

#include <gtest/gtest.h>

using namespace EphemerisFixtures;

namespace {

// Both hemispheres and both sides of Greenwich; local midnight, whose UT lies
// on the date before, and a UT past midnight west of Greenwich.
const PlaceCase cases[] = {
    {{14, 4, 2026, 6, 0, 5.5}, 28, 39, "N", 77, 13, "E"},
    {{1, 1, 2027, 0, 0, 5.5}, 28, 39, "N", 77, 13, "E"},
    {{21, 6, 2027, 21, 30, -5}, 40, 43, "N", 74, 0, "W"},
    {{2, 11, 1994, 3, 15, 10}, 33, 52, "S", 151, 13, "E"},
    {{29, 2, 2028, 13, 45, -3}, 34, 36, "S", 58, 22, "W"},
};

// Everything the rules read of a chart.
void expectSameForRules(clsPlanets &whole, clsPlanets &lean, const std::string &where)
{
    for (int body = 0; body <= 9; ++body)
        EXPECT_EQ(lean.LysPlnt(body), whole.LysPlnt(body)) << where << " body " << body;
    EXPECT_EQ(lean.LysPlnt(13), whole.LysPlnt(13)) << where << " ayanamsha";
    for (int i = 0; i <= 12; ++i) {
        EXPECT_EQ(lean.BhavMid(i).toDouble(), whole.BhavMid(i).toDouble()) << where << " house " << i;
        EXPECT_EQ(lean.BhavBegin(i).toDouble(), whole.BhavBegin(i).toDouble()) << where << " house " << i;
    }
    EXPECT_EQ(lean.Tithi(), whole.Tithi()) << where;
    EXPECT_EQ(lean.Pada(), whole.Pada()) << where;
    EXPECT_EQ(lean.YogaNumber(), whole.YogaNumber()) << where;
    EXPECT_EQ(lean.KaranNumber(), whole.KaranNumber()) << where;
    EXPECT_EQ(lean.clsPerson().GetBirthDate(), whole.clsPerson().GetBirthDate()) << where;
    EXPECT_EQ(lean.clsPerson().Hour(), whole.clsPerson().Hour()) << where;
    EXPECT_EQ(lean.clsPerson().Minutes(), whole.clsPerson().Minutes()) << where;
}

TEST(RulesOnlyTest, GivesWhatTheRulesReadOfTheWholeCalculation)
{
    // Lahiri, Raman, KP, a fixed-epoch formula, custom, tropical, Vakya.
    for (const char *ayan : {"1", "2", "3", "7", "13", "12", "15"}) {
        ScopedSetting setting(QStringLiteral("Init"), QStringLiteral("AyanType"), QString::fromLatin1(ayan));
        ScopedSetting custom(QStringLiteral("Init"), QStringLiteral("CustAyan"), QStringLiteral("23.15"));
        for (const int nodeMode : {1, 2}) {
            for (const char *correction : {"", "-01.15"}) {
                for (const PlaceCase &c : cases) {
                    auto whole = chartOf(c);
                    auto lean = chartOf(c);
                    for (clsPlanets *chart : {whole.get(), lean.get()}) {
                        chart->setRahuKetuMode(nodeMode);
                        chart->clsPerson().setTimeCorr(QString::fromLatin1(correction));
                    }
                    whole->Calculate();
                    clsPlanets::RulesBasis basis = lean->ReadRulesBasis();
                    lean->CalculateForRules(basis);
                    expectSameForRules(*whole, *lean,
                                       std::string("AyanType ") + ayan + " node mode " + std::to_string(nodeMode) +
                                           " correction " + correction + " at " +
                                           whole->clsPerson().GetBirthDate().toString().toStdString());
                }
            }
        }
    }
}

// A lagna search reads the place and the settings once, at its first step.
TEST(RulesOnlyTest, LagnaWithABasisIsTheLagnaOfCalculateLagna)
{
    for (const char *ayan : {"1", "3", "13", "15"}) {
        ScopedSetting setting(QStringLiteral("Init"), QStringLiteral("AyanType"), QString::fromLatin1(ayan));
        ScopedSetting custom(QStringLiteral("Init"), QStringLiteral("CustAyan"), QStringLiteral("23.15"));
        for (const PlaceCase &c : cases) {
            auto read = chartOf(c);
            auto based = chartOf(c);
            clsPlanets::RulesBasis basis = based->ReadRulesBasis();
            for (int step = 0; step < 3; ++step) {
                read->CalculateLagna();
                based->CalculateLagna(basis);
                const std::string where = std::string("AyanType ") + ayan + " at " +
                                          read->clsPerson().GetBirthDate().toString().toStdString();
                EXPECT_EQ(based->LysPlnt(0), read->LysPlnt(0)) << where;
                EXPECT_EQ(based->LysPlnt(13), read->LysPlnt(13)) << where;
                EXPECT_EQ(based->BhavMid(4).toDouble(), read->BhavMid(4).toDouble()) << where;
                EXPECT_EQ(based->clsPerson().GetBirthDate(), read->clsPerson().GetBirthDate()) << where;
                for (clsPlanets *chart : {read.get(), based.get()})
                    chart->clsPerson().AddMinutes(97);
            }
        }
    }
}

// A sunrise search walks the minutes of a date; the lagna and the Sun it
// reads must be those of the whole calculation of each minute, midnight at
// the date's end included, and the record stays where it was.
TEST(RulesOnlyTest, LagnaAndSunOfAMinuteAreThoseOfTheWholeCalculation)
{
    for (const char *ayan : {"1", "2", "3", "13", "12", "15"}) {
        ScopedSetting setting(QStringLiteral("Init"), QStringLiteral("AyanType"), QString::fromLatin1(ayan));
        ScopedSetting custom(QStringLiteral("Init"), QStringLiteral("CustAyan"), QStringLiteral("23.15"));
        for (const char *correction : {"", "-01.15"}) {
            for (const PlaceCase &c : cases) {
                auto walker = chartOf(c);
                walker->clsPerson().setTimeCorr(QString::fromLatin1(correction));
                const QDateTime before = walker->clsPerson().GetBirthDate();
                const QDate date = before.date();
                clsPlanets::RulesBasis basis = walker->ReadRulesBasis();
                for (const int minute : {0, 1, 359, 720, 1081, 1439, 1440}) {
                    auto whole = chartOf(c);
                    whole->clsPerson().setTimeCorr(QString::fromLatin1(correction));
                    whole->clsPerson().SetBirthDate(date.startOfDay(Qt::UTC).addSecs(qint64(minute) * 60));
                    if (minute == 1440) { // the record's hour 24, as the walk gives it
                        whole->clsPerson().SetBirthDate(date.startOfDay(Qt::UTC));
                        whole->clsPerson().setHour(24);
                    }
                    auto lagnaOnly = chartOf(c);
                    lagnaOnly->clsPerson().setTimeCorr(QString::fromLatin1(correction));
                    lagnaOnly->clsPerson().SetBirthDate(whole->clsPerson().GetBirthDate());
                    lagnaOnly->clsPerson().setHour(whole->clsPerson().Hour());
                    whole->Calculate();
                    lagnaOnly->CalculateLagna();
                    const std::string where = std::string("AyanType ") + ayan + " correction " + correction + " " +
                                              date.toString().toStdString() + " minute " + std::to_string(minute);
                    EXPECT_EQ(walker->SunAt(basis, date, minute), whole->LysPlnt(1)) << where;
                    EXPECT_EQ(walker->LagnaAt(basis, date, minute), whole->LysPlnt(0)) << where;
                    EXPECT_EQ(walker->LagnaAt(basis, date, minute), lagnaOnly->LysPlnt(0)) << where;
                }
                EXPECT_EQ(walker->clsPerson().GetBirthDate(), before);
            }
        }
    }
}

// A search moves one chart through many moments with one basis; no value of
// an earlier moment may stay behind, and the KP sidereal mode, set at the
// first moment only, must hold for the later ones.
TEST(RulesOnlyTest, OneBasisServesMomentAfterMoment)
{
    for (const char *ayan : {"1", "3"}) {
        ScopedSetting setting(QStringLiteral("Init"), QStringLiteral("AyanType"), QString::fromLatin1(ayan));
        auto lean = chartOf(cases[2]);
        clsPlanets::RulesBasis basis = lean->ReadRulesBasis();
        for (int step = 0; step < 12; ++step) {
            lean->CalculateForRules(basis);
            auto whole = chartOf(cases[2]);
            whole->clsPerson().SetBirthDate(lean->clsPerson().GetBirthDate());
            whole->Calculate();
            expectSameForRules(*whole, *lean, std::string("AyanType ") + ayan + " step " + std::to_string(step));
            lean->clsPerson().AddMinutes(150 * 7);
        }
    }
}

// The settings are those of the search's start: a change made while it runs
// takes effect at the next search.
TEST(RulesOnlyTest, SettingsAreThoseTheBasisRead)
{
    auto lean = chartOf(cases[0]);
    auto whole = chartOf(cases[0]);
    clsPlanets::RulesBasis basis;
    {
        ScopedSetting setting(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("12"));
        basis = lean->ReadRulesBasis();
        whole->Calculate();
    }
    lean->CalculateForRules(basis);
    EXPECT_EQ(lean->LysPlnt(13), 0.0); // tropical, as read
    EXPECT_EQ(lean->LysPlnt(1), whole->LysPlnt(1));
}

// The record's place and time zone are part of the basis too.
TEST(RulesOnlyTest, BasisHoldsThePlaceAsTheCalculationReadsIt)
{
    auto chart = makeChart({1, 1, 2027, 0, 0, -3.5}, 34, 36, QStringLiteral("s"), 58, 22, QStringLiteral("w"));
    chart->clsPerson().setTimeCorr(QStringLiteral("+00.30"));
    const clsPlanets::RulesBasis b = chart->ReadRulesBasis();
    EXPECT_DOUBLE_EQ(b.place.latitude(), -(34 + 36 / 60.0));
    EXPECT_DOUBLE_EQ(b.place.longitude(), -(58 + 22 / 60.0));
    EXPECT_DOUBLE_EQ(b.place.gmtHours(), -3.5);
    EXPECT_DOUBLE_EQ(b.correction, 0.5); // 30 minutes
}

} // namespace
