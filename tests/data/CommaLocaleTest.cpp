// Under a locale that writes 2,5 the program computes and reports exactly
// what it does under C: every number it writes or reads is its own format.
#include "calc/AngleFormat.h"
#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Numbers.h"
#include "records/Common.h"
#include "records/Globals.h"
#include "records/clsPerson.h"
#include "support/TestSupport.h"
#include "support/SearchFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace SearchFixtures;

// The report language's texts, as the entry window gives every chart.
const DatabasePtr &english()
{
    static const DatabasePtr db =
        Database::open(Folders::programFile(QStringLiteral("EPHE/ENGLISH/ENGLISH.Dat")), Database::Mode::ReadOnly);
    return db;
}

std::shared_ptr<clsPlanets> chartWithTexts()
{
    auto c = std::make_shared<clsPlanets>();
    c->setTextDB(english(), DatabasePtr());
    return c;
}

std::shared_ptr<clsPlanets> person()
{
    auto c = chartWithTexts();
    clsPerson &p = c->clsPerson();
    p.setName(QStringLiteral("Ravi"));
    p.setSex(1);
    p.setDay(15);
    p.setMonth(8);
    p.setYear(1990);
    p.setHour(14);
    p.setMinutes(30);
    setDelhi(p);
    return c;
}

// What a calculation leaves: the positions and their texts.
QStringList calculate()
{
    auto chart = person();
    chart->Calculate();
    QStringList out{chart->clsPerson().GMTDIFF(), GetDecimalPart(9.05), chart->DecToDeg(23.456)};
    for (int i = 0; i <= 25; ++i) {
        const double lon = chart->LysPlnt(i);
        out << Num::plain(lon) << chart->ConvertToDegNoVal(lon).toString() << chart->ConvertValNoDeg(lon)
            << chart->ConvertValNoDegNoSec(lon) << AngleFormat::FormatDegLong(lon) << AngleFormat::FormatDegShort(lon);
    }
    out << Num::plain(chart->SunRiseTime()) << Num::plain(chart->SunSetTime());
    return out;
}

// What a search leaves: every sample, the best moment and its lagna times.
QStringList search()
{
    Globals::PersonPlanets = person();
    Globals::PersonPlanets->Calculate();
    clsMuhurtha engine;
    engine.setPlanets(chartWithTexts());
    clsPlanets place;
    setDelhi(place.clsPerson());
    engine.CheckMuhurtha(QStringLiteral("Starting an Industry or Factory"), QStringLiteral("Business"),
                         QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 3), QTime(0, 0)), 6.00,
                         18.00, place);
    QStringList out;
    for (const MuhuMoment &m : engine.Moments())
        out << m.Date.toString(Qt::ISODate) + QLatin1Char(' ') + m.Time + QLatin1Char(' ') + Num::plain(m.Score)
                   + QLatin1Char(' ') + m.Elems;
    out << engine.BestMuhuScore() << Num::plain(engine.BestMuhuPercent()) << engine.BestMuhuTime()
        << engine.GetLagnaStartTime(engine.BestMuhuDate()) << engine.GetLagnaEndTime(engine.BestMuhuDate());
    Globals::PersonPlanets.reset();
    return out;
}

TEST(CommaLocale, ACalculationAndASearchGiveWhatTheyGiveUnderC)
{
    const QStringList calculatedInC = calculate();
    const QStringList searchedInC = search();
    ASSERT_GT(searchedInC.size(), 5);
    ASSERT_GT(Num::toDouble(searchedInC[searchedInC.size() - 4]), 0); // the best moment's percentage

    TestSupport::CommaLocale comma;
    ASSERT_TRUE(comma.ok()) << "the de_DE locale is missing (Debian package locales-all)";
    ASSERT_EQ(QLocale().toString(5.5), QStringLiteral("5,5"));
    EXPECT_EQ(calculate(), calculatedInC);
    EXPECT_EQ(search(), searchedInC);
}

} // namespace
