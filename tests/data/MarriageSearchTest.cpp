// A year's search for a wedding in Delhi with the shipped catalogue: the best
// moment must have what the marriage muhurtha prescribes.
#include "calc/clsPlanets.h"
#include "muhurtha/ScoreBook.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "records/Globals.h"
#include "records/clsPerson.h"
#include "support/SearchFixtures.h"

#include <gtest/gtest.h>

#include <QHash>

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
    EXPECT_TRUE(listed(val, "T").contains(best->Tithi())) << when.toStdString();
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

// The distinct doshas present.
QStringList doshasOf(const QString &elems)
{
    QStringList doshas;
    for (const QString &code : presentCodes(elems)) {
        if (ScoreBook::IsDosha(code) && !doshas.contains(code))
            doshas << code;
    }
    return doshas;
}

// Under a closed season in which the texts forbid a wedding.
bool inClosedSeason(const QString &elems)
{
    static const QStringList seasons = {"HARISHAYAN", "KHARMAAS", "JUPVENCOMBUST"};
    for (const QString &code : presentCodes(elems)) {
        if (seasons.contains(code))
            return true;
    }
    return false;
}

// Under a closed season, or under the doshas, which forbid a wedding when
// several come together.
bool forbidden(const QString &elems)
{
    return inClosedSeason(elems) || doshasOf(elems).size() >= ScoreBook::DoshasThatClose;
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

// 4 August 2025 lies in Vishnu's sleep, 20 December 2025 in khar maas, 25
// May 2026 in the intercalary month (under khar maas) and 24 June 2025 at
// Jupiter's conjunction with the Sun: each moment, checked alone, carries its
// prohibition and reads 0 per cent.
TEST_F(WeddingSearch, AMomentUnderAProhibitionReadsZero)
{
    const struct { QDateTime at; const char *code; } cases[] = {
        {QDateTime(QDate(2025, 8, 4), QTime(10, 0)), "HARISHAYAN"},
        {QDateTime(QDate(2025, 12, 20), QTime(11, 0)), "KHARMAAS"},
        {QDateTime(QDate(2026, 5, 25), QTime(10, 0)), "KHARMAAS"},
        {QDateTime(QDate(2025, 6, 24), QTime(10, 0)), "JUPVENCOMBUST"},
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

// The wedding months of 2026 outside khar maas, the intercalary month and
// Vishnu's sleep: the doshas are weighed there, moment by moment. Moments of
// equal standing (the same elements present, doshas aside) rank by their
// doshas: one dosha puts a moment below a clean one, and as many as close a
// moment put it below every permitted moment, at 0 per cent, named as what
// closes it; two doshas lower a moment without closing it.
TEST_F(WeddingSearch, OneDoshaLowersAMomentAndSeveralTogetherCloseIt)
{
    search(QDate(2026, 2, 1), QDate(2026, 7, 10), 0.00, 23.59);
    const QVector<MuhuMoment> spring = engine.Moments();
    search(QDate(2026, 11, 16), QDate(2026, 12, 14), 0.00, 23.59);
    QVector<MuhuMoment> moments = spring + engine.Moments();

    const auto standing = [](const QString &elems) {
        QStringList rest;
        for (const QString &code : presentCodes(elems)) {
            if (!ScoreBook::IsDosha(code))
                rest << code;
        }
        return rest.join(QLatin1Char(','));
    };
    QHash<QString, QVector<const MuhuMoment *>> clean, oneDosha;
    const MuhuMoment *closed = nullptr, *twoDoshas = nullptr, *cleanOne = nullptr, *withOne = nullptr;
    double lowestPermitted = 1e9;
    for (const MuhuMoment &m : moments) {
        const int doshas = int(doshasOf(m.Elems).size());
        if (!forbidden(m.Elems))
            lowestPermitted = std::min(lowestPermitted, m.Score);
        if (inClosedSeason(m.Elems))
            continue;
        if (doshas == 0)
            clean[standing(m.Elems)] << &m;
        else if (doshas == 1)
            oneDosha[standing(m.Elems)] << &m;
        else if (doshas == 2 && !twoDoshas && m.Score > 0)
            twoDoshas = &m;
        else if (doshas >= ScoreBook::DoshasThatClose && !closed)
            closed = &m;
    }
    int compared = 0;
    for (auto it = oneDosha.constBegin(); it != oneDosha.constEnd(); ++it) {
        for (const MuhuMoment *low : *it) {
            for (const MuhuMoment *high : clean.value(it.key())) {
                EXPECT_LT(low->Score, high->Score) << low->Elems.toStdString() << " / " << high->Elems.toStdString();
                ++compared;
                if (!withOne && high->Score > 0) {
                    withOne = low;
                    cleanOne = high;
                }
            }
        }
    }
    ASSERT_GT(compared, 0);
    ASSERT_TRUE(withOne && cleanOne && closed && twoDoshas);

    // Checked alone, each moment reads as its doshas allow.
    const auto check = [&](const MuhuMoment &m) {
        clsPlanets moment;
        setDelhi(moment.clsPerson());
        moment.clsPerson().SetBirthDate(m.Date);
        engine.CheckMuhuMoment(QStringLiteral("Marriage (Vivaha)"), QStringLiteral("Marriage"), moment);
        EXPECT_EQ(engine.BestMuhuFructElems(), m.Elems);
        return engine.BestMuhuPercent();
    };
    const double cleanPercent = check(*cleanOne);
    EXPECT_GT(cleanPercent, 0);
    EXPECT_LT(check(*withOne), cleanPercent);

    EXPECT_GT(check(*twoDoshas), 0) << twoDoshas->Elems.toStdString();
    EXPECT_FALSE(engine.NoPermittedMoment());
    EXPECT_TRUE(engine.BestMuhuProhibitions().isEmpty());

    EXPECT_LT(closed->Score, 0) << closed->Elems.toStdString();
    EXPECT_LT(closed->Score, lowestPermitted) << closed->Elems.toStdString();
    EXPECT_EQ(check(*closed), 0);
    EXPECT_TRUE(engine.NoPermittedMoment());
    EXPECT_EQ(engine.BestMuhuProhibitions(), doshasOf(closed->Elems));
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
