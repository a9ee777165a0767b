// A year's search for a wedding in Delhi with the shipped catalogue: the best
// moment must have what the marriage muhurtha prescribes.
#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "records/Globals.h"
#include "records/clsPerson.h"
#include "support/SearchFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace SearchFixtures;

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

    clsMuhurtha engine;
    clsPlanets place;
    setDelhi(place.clsPerson());
    {
        WeddingCouple couple;
        engine.CheckMuhurtha(QStringLiteral("Marriage (Vivaha)"), QStringLiteral("Marriage"),
                             QDateTime(QDate(2025, 1, 1), QTime(0, 0)),
                             QDateTime(QDate(2025, 12, 31), QTime(0, 0)), 6.00, 21.00, place);
    }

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

// The codes of the elements present, read from a FructElems text.
QStringList presentCodes(const QString &elems)
{
    QStringList codes;
    for (const QString &entry : elems.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        codes << entry.section(QLatin1Char('-'), 0, 0);
    return codes;
}

// Periods and doshas under which the texts forbid a wedding.
bool forbidden(const QString &elems)
{
    static const QStringList prohibitions = {"HARISHAYAN",    "KHARMAAS",      "JUPVENCOMBUST",
                                             "LATTADOSHA",    "PAATDOSHA",     "KRANTISAMYA",
                                             "YUTIDOSHA",     "JAMITRADOSHA",  "UPAGRAHADOSHA",
                                             "TITHIDAGDHADOSHA"};
    for (const QString &code : presentCodes(elems)) {
        if (prohibitions.contains(code))
            return true;
    }
    return false;
}

class WeddingSearch : public ::testing::Test {
protected:
    void SetUp() override { setDelhi(place.clsPerson()); }

    void search(QDate from, QDate to, double startHour, double endHour)
    {
        engine.CheckMuhurtha(QStringLiteral("Marriage (Vivaha)"), QStringLiteral("Marriage"),
                             QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)), startHour,
                             endHour, place);
    }

    WeddingCouple couple;
    clsMuhurtha engine;
    clsPlanets place;
};

// Combust Jupiter (with the Sun on 24 June 2025) and then Vishnu's sleep
// (from Devshayani Ekadashi on 6 July to Prabodhini Ekadashi on 1 November)
// leave no wedding date from July to October 2025: the best moment of each
// month's search, sampled round the clock, carries a prohibition and reads
// below 10 per cent, the band that says not to begin.
TEST_F(WeddingSearch, NoMonthFromJulyToOctober2025OffersAWedding)
{
    const struct { QDate from, to; } months[] = {
        {QDate(2025, 7, 1), QDate(2025, 7, 31)},
        {QDate(2025, 8, 1), QDate(2025, 8, 31)},
        {QDate(2025, 9, 1), QDate(2025, 9, 30)},
        {QDate(2025, 10, 1), QDate(2025, 10, 31)},
    };
    for (const auto &m : months) {
        SCOPED_TRACE(m.from.toString(Qt::ISODate).toStdString());
        search(m.from, m.to, 0.00, 23.59);
        ASSERT_FALSE(engine.Moments().isEmpty());
        EXPECT_TRUE(forbidden(engine.BestMuhuFructElems())) << engine.BestMuhuFructElems().toStdString();
        EXPECT_LT(engine.BestMuhuPercent(), 10) << engine.BestMuhuFructElems().toStdString();
        for (int i = 1; i <= engine.GetBestDayMuhusCount(); ++i)
            EXPECT_LT(engine.GetDayMuhuScore(i), 0) << engine.GetDayMuhuTime(i).toStdString();
    }
}

// 4 August 2025 lies in Vishnu's sleep and 20 December 2025 in khar maas:
// each moment, checked alone, carries its prohibition and reads 0 per cent.
TEST_F(WeddingSearch, AMomentUnderAProhibitionReadsZero)
{
    const struct { QDateTime at; const char *code; } cases[] = {
        {QDateTime(QDate(2025, 8, 4), QTime(10, 0)), "HARISHAYAN"},
        {QDateTime(QDate(2025, 12, 20), QTime(11, 0)), "KHARMAAS"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        clsPlanets moment;
        setDelhi(moment.clsPerson());
        moment.clsPerson().SetBirthDate(c.at);
        engine.CheckMuhuMoment(QStringLiteral("Marriage (Vivaha)"), QStringLiteral("Marriage"), moment);
        EXPECT_TRUE(presentCodes(engine.BestMuhuFructElems()).contains(c.code))
            << engine.BestMuhuFructElems().toStdString();
        EXPECT_EQ(engine.BestMuhuPercent(), 0);
    }
}

// Khar maas ends when the Sun enters Aries on 14 April 2025. Over a span on
// both sides of it every moment under a prohibition scores below every
// permitted one, and the best moment is a permitted one.
TEST_F(WeddingSearch, APermittedMomentOutranksEveryForbiddenOne)
{
    search(QDate(2025, 4, 6), QDate(2025, 4, 24), 6.00, 21.00);
    double lowestPermitted = 1e9, highestForbidden = -1e9;
    int permitted = 0;
    for (const MuhuMoment &m : engine.Moments()) {
        if (forbidden(m.Elems)) {
            highestForbidden = std::max(highestForbidden, m.Score);
        } else {
            lowestPermitted = std::min(lowestPermitted, m.Score);
            ++permitted;
        }
    }
    ASSERT_GT(permitted, 0);
    EXPECT_LT(highestForbidden, lowestPermitted);
    EXPECT_FALSE(forbidden(engine.BestMuhuFructElems())) << engine.BestMuhuFructElems().toStdString();
    EXPECT_GE(engine.BestMuhuDate().date(), QDate(2025, 4, 14));
}

} // namespace

// Adhika Jyeshtha, 17 May to 15 June 2026, is an intercalary month: no
// lunar month is barred more plainly for a wedding or a house-warming. Each
// moment carries the closing prohibition and the span offers nothing; the
// days on either side of it are open again.
TEST_F(WeddingSearch, TheIntercalaryJyeshthaOf2026OffersNoWeddingNorHouseWarming)
{
    search(QDate(2026, 5, 18), QDate(2026, 6, 14), 6.00, 21.00);
    ASSERT_FALSE(engine.Moments().isEmpty());
    for (const MuhuMoment &m : engine.Moments())
        EXPECT_TRUE(presentCodes(m.Elems).contains(QStringLiteral("KHARMAAS"))) << m.Date.toString(Qt::ISODate).toStdString();
    EXPECT_LT(engine.BestMuhuPercent(), 50) << engine.BestMuhuFructElems().toStdString();

    engine.CheckMuhurtha(QStringLiteral("Entering a New House (Griha Pravesh)"), QStringLiteral("ENTERHOME"),
                         QDateTime(QDate(2026, 5, 18), QTime(0, 0)), QDateTime(QDate(2026, 6, 14), QTime(0, 0)), 6.00,
                         21.00, place);
    EXPECT_LT(engine.BestMuhuPercent(), 50) << engine.BestMuhuFructElems().toStdString();

    // Nija Jyeshtha after it is no intercalary month.
    search(QDate(2026, 6, 17), QDate(2026, 6, 20), 6.00, 21.00);
    for (const MuhuMoment &m : engine.Moments())
        EXPECT_FALSE(presentCodes(m.Elems).contains(QStringLiteral("KHARMAAS"))) << m.Date.toString(Qt::ISODate).toStdString();
}
