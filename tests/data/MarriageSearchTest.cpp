// A year's search for a wedding in Delhi with the shipped catalogue: the best
// moment must have what the marriage muhurtha prescribes.
#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "records/Globals.h"
#include "records/clsPerson.h"

#include <gtest/gtest.h>

namespace {

void setDelhi(clsPerson &p)
{
    p.setLatDeg(28);
    p.setLatMT(39);
    p.setTextNS(QStringLiteral("N"));
    p.setLongDeg(77);
    p.setLongMT(13);
    p.setTextEW(QStringLiteral("E"));
    p.setGMTDIFF(5.5);
    p.setPLOB(QStringLiteral("New Delhi"));
    p.setCountry(QStringLiteral("India"));
}

std::shared_ptr<clsPlanets> person(const QString &name, int sex, QDate born, int hour)
{
    auto c = std::make_shared<clsPlanets>();
    clsPerson &p = c->clsPerson();
    p.setName(name);
    p.setSex(sex);
    p.setDay(born.day());
    p.setMonth(born.month());
    p.setYear(born.year());
    p.setHour(hour);
    p.setMinutes(0);
    setDelhi(p);
    c->Calculate();
    return c;
}

// The values of one code in the muhurtha's element list.
QSet<int> listed(const QString &val, const QString &code)
{
    QSet<int> out;
    for (const QString &item : val.split(QLatin1Char(','))) {
        const QStringList parts = item.split(QLatin1Char(':'));
        if (parts.size() == 2 && parts[0] == code)
            out.insert(parts[1].toInt());
    }
    return out;
}

TEST(MarriageSearch, TheBestMomentOfAYearHasThePrescribedPanchangaAndLagna)
{
    auto rules = Database::open(Folders::programFile(QStringLiteral("EPHE/COMMON/MUHU.DAT")),
                                Database::Mode::ReadOnly);
    const QString val =
        rules->scalar(QStringLiteral("SELECT val FROM MUHU WHERE MName = ? AND Category = ?"),
                      {QStringLiteral("Marriage (Vivaha)"), QStringLiteral("Marriage")})
            .toString();
    ASSERT_FALSE(val.isEmpty());

    Globals::BoyPlanets = person(QStringLiteral("Arjun"), 1, QDate(1996, 4, 14), 7);
    Globals::GirlPlanets = person(QStringLiteral("Meera"), 2, QDate(1998, 9, 2), 15);

    clsMuhurtha engine;
    clsPlanets place;
    setDelhi(place.clsPerson());
    engine.CheckMuhurtha(QStringLiteral("Marriage (Vivaha)"), QStringLiteral("Marriage"),
                         QDateTime(QDate(2025, 1, 1), QTime(0, 0)),
                         QDateTime(QDate(2025, 12, 31), QTime(0, 0)), 6.00, 21.00, place);
    Globals::BoyPlanets.reset();
    Globals::GirlPlanets.reset();

    EXPECT_EQ(engine.MuhuCategory(), QStringLiteral("MARRIAGE"));
    ASSERT_GT(engine.GetBestDayMuhusCount(), 0);
    auto best = engine.BestPlanets();
    ASSERT_TRUE(best);
    const QString when = engine.BestMuhuDate().toString(Qt::ISODate);
    EXPECT_TRUE(listed(val, "N").contains(best->Nakshatra())) << when.toStdString();
    EXPECT_TRUE(listed(val, "SP").contains(best->Tithi())) << when.toStdString();
    EXPECT_TRUE(listed(val, "D").contains(best->clsPerson().WeekDayOfBirth())) << when.toStdString();
    EXPECT_TRUE(listed(val, "L").contains(best->PlanetSign(0))) << when.toStdString();
    // The Moon fares well for at least one partner, as every favourable
    // element of the list is within reach in a year.
    EXPECT_TRUE(engine.BestMuhuFructElems().contains(QLatin1String("M12-")))
        << engine.BestMuhuFructElems().toStdString();
    const double percent = engine.BestMuhuPercent();
    EXPECT_GT(percent, 50);
    EXPECT_LE(percent, 100);
}

} // namespace
