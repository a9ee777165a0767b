// The intercalary month and the month number against the Swiss Ephemeris'
// own new moons and sidereal ingresses, found here with swe_calc alone.
#include "calc/EphemerisFixtures.h"
#include "calc/LunarMonths.h"

#include <gtest/gtest.h>

#include <vector>

using namespace EphemerisFixtures;

namespace {

// The library's Moon less its Sun, 0 to 360.
double elongation(double jdUt)
{
    const double et = jdUt + swe_deltat(jdUt);
    const double e = std::fmod(libraryLongitude(et, SE_MOON, 0) - libraryLongitude(et, SE_SUN, 0), 360.0);
    return e < 0 ? e + 360 : e;
}

// Every new moon from `from` to `to` (UT Julian days), by a day's steps and
// halving down to a few seconds.
std::vector<double> newMoons(double from, double to)
{
    std::vector<double> out;
    for (double t = from; t < to; t += 1) {
        if (elongation(t) > 300 && elongation(t + 1) < 60) {
            double a = t, b = t + 1;
            while (b - a > 1e-5) {
                const double mid = (a + b) / 2;
                (elongation(mid) > 180 ? a : b) = mid;
            }
            out.push_back((a + b) / 2);
        }
    }
    return out;
}

double siderealSun(double jdUt)
{
    return libraryLongitude(jdUt + swe_deltat(jdUt), SE_SUN, SEFLG_SIDEREAL);
}

int signOf(double longitude) { return int(std::floor(longitude / 30)) % 12 + 1; }

double jdUt(int y, int m, int d, double h = 0)
{
    SweEphemeris::ensurePath();
    return swe_julday(y, m, d, h, SE_GREG_CAL);
}

// The calendar date (UT) of a Julian day.
QDate dateOf(double jd)
{
    int y = 0, m = 0, d = 0;
    double h = 0;
    swe_revjul(jd, SE_GREG_CAL, &y, &m, &d, &h);
    return QDate(y, m, d);
}

class LunarMonthsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ScopedSidMode lahiri(SE_SIDM_LAHIRI);
        moons = newMoons(jdUt(2022, 12, 1), jdUt(2028, 2, 1));
        for (size_t i = 0; i + 1 < moons.size(); ++i) {
            // The Sun enters no sign between the two new moons.
            const bool adhika = signOf(siderealSun(moons[i])) == signOf(siderealSun(moons[i + 1]));
            months.push_back({moons[i], moons[i + 1], adhika});
        }
    }

    struct Month {
        double start, end;
        bool adhika;
    };
    static const Month &monthAt(double jd)
    {
        for (const Month &m : months) {
            if (jd >= m.start && jd < m.end)
                return m;
        }
        throw std::out_of_range("no lunation");
    }

    static inline std::vector<double> moons;
    static inline std::vector<Month> months;
};

// The library's lunations give the almanacs' intercalary months: Shravana
// from 18 July to 16 August 2023 and Jyeshtha from 17 May to 15 June 2026,
// and none else from 2023 to 2027 (none in April to June 2024 nor in
// February to April 2027).
TEST_F(LunarMonthsTest, TheLibrarysLunationsHoldTheAlmanacsIntercalaryMonths)
{
    std::vector<std::pair<QDate, QDate>> adhika;
    for (const Month &m : months) {
        if (m.adhika && m.start >= jdUt(2023, 1, 1) && m.start < jdUt(2028, 1, 1))
            adhika.push_back({dateOf(m.start + 5.5 / 24), dateOf(m.end + 5.5 / 24)}); // dates in India
    }
    ASSERT_EQ(adhika.size(), 2u);
    EXPECT_EQ(adhika[0].first, QDate(2023, 7, 18));
    EXPECT_EQ(adhika[0].second, QDate(2023, 8, 16));
    EXPECT_EQ(adhika[1].first, QDate(2026, 5, 17));
    EXPECT_EQ(adhika[1].second, QDate(2026, 6, 15));
}

TEST_F(LunarMonthsTest, EachLunationIsFoundBetweenTheLibrarysNewMoons)
{
    for (double jd = jdUt(2023, 1, 3); jd < jdUt(2027, 12, 31); jd += 2.9) {
        const Month &truth = monthAt(jd);
        if (jd - truth.start < 0.01 || truth.end - jd < 0.01)
            continue;
        const LunarMonths::Lunation l = LunarMonths::LunationAt(jd);
        EXPECT_NEAR(l.start, truth.start, 1.0 / 1440) << dateOf(jd).toString().toStdString();
        EXPECT_NEAR(l.end, truth.end, 1.0 / 1440) << dateOf(jd).toString().toStdString();
    }
}

// The month number of a chart at New Delhi: the Sun's sidereal sign, in an
// intercalary month as in any other, every three days from 2023 to 2027.
TEST_F(LunarMonthsTest, TheMonthNumberFollowsTheLibrarysNewMoonsAndIngresses)
{
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("1"));
    int inAdhika = 0, compared = 0;
    for (QDate d(2023, 1, 2); d < QDate(2028, 1, 1); d = d.addDays(3)) {
        const double jd = jdUt(d.year(), d.month(), d.day(), 12 - 5.5);
        const Month &truth = monthAt(jd);
        ScopedSidMode lahiri(SE_SIDM_LAHIRI);
        const double sun = siderealSun(jd);
        const double inSign = std::fmod(sun, 30.0);
        // The program's Lahiri formula differs from the library's by some
        // seconds of arc; moments on a sign's edge or at a new moon are left.
        if (inSign < 0.05 || inSign > 29.95 || jd - truth.start < 0.05 || truth.end - jd < 0.05)
            continue;
        auto chart = makeChart({d.day(), d.month(), d.year(), 12, 0, 5.5});
        chart->Calculate();
        const int expected = signOf(sun);
        EXPECT_EQ(chart->VikramiMonth(chart->LysPlnt(1), chart->clsPerson().GetBirthDate()), expected)
            << d.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(chart->IsIntercalaryMonth(chart->clsPerson().GetBirthDate()), truth.adhika)
            << d.toString(Qt::ISODate).toStdString();
        inAdhika += truth.adhika;
        ++compared;
    }
    EXPECT_GT(inAdhika, 15);
    EXPECT_GT(compared, 550);
}

// The days the old fixed cycle put a correction on, and the real
// intercalary months, by date at New Delhi: the almanacs' adhika Shravana
// of 2023 (4) and adhika Jyeshtha of 2026 (2) bear the names of the months
// they come before.
TEST_F(LunarMonthsTest, TheMonthNumberOnAlmanacDays)
{
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("1"));
    struct Case {
        QDate date;
        int month;
        bool adhika;
    };
    const Case cases[] = {
        {QDate(2023, 7, 25), 4, true},   {QDate(2023, 8, 14), 4, true},   {QDate(2023, 8, 20), 5, false},
        {QDate(2023, 7, 10), 3, false},  {QDate(2026, 5, 20), 2, true},   {QDate(2026, 6, 12), 2, true},
        {QDate(2026, 6, 20), 3, false},  {QDate(2026, 5, 12), 1, false},  {QDate(2024, 5, 1), 1, false},
        {QDate(2024, 6, 10), 2, false},  {QDate(2027, 3, 1), 11, false},  {QDate(2027, 4, 10), 12, false},
    };
    for (const Case &c : cases) {
        auto chart = makeChart({c.date.day(), c.date.month(), c.date.year(), 12, 0, 5.5});
        chart->Calculate();
        const QDateTime moment = chart->clsPerson().GetBirthDate();
        EXPECT_EQ(chart->IsIntercalaryMonth(moment), c.adhika) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(chart->VikramiMonth(chart->LysPlnt(1), moment), c.month) << c.date.toString(Qt::ISODate).toStdString();
    }
}

// The lunation's month number is the library's sidereal Sun's sign at the new
// moon that opens it: an intercalary month and the month after it bear the
// same number.
TEST_F(LunarMonthsTest, TheLunationsNumberIsTheSunsSignAtItsNewMoon)
{
    ScopedSidMode lahiri(SE_SIDM_LAHIRI);
    int compared = 0;
    for (size_t i = 0; i + 1 < months.size(); ++i) {
        const Month &m = months[i];
        const double sun = siderealSun(m.start);
        const double inSign = std::fmod(sun, 30.0);
        if (inSign < 0.05 || inSign > 29.95)
            continue; // a month that opens on a sign's edge
        const double middle = (m.start + m.end) / 2;
        const double ayanamsha = swe_get_ayanamsa_ut(middle);
        const LunarMonths::Lunation l = LunarMonths::LunationAt(middle);
        EXPECT_EQ(LunarMonths::MonthNumber(l, ayanamsha), signOf(sun)) << dateOf(middle).toString().toStdString();
        if (m.adhika) {
            const LunarMonths::Lunation next = LunarMonths::LunationAt((months[i + 1].start + months[i + 1].end) / 2);
            EXPECT_EQ(LunarMonths::MonthNumber(next, ayanamsha), LunarMonths::MonthNumber(l, ayanamsha));
        }
        ++compared;
    }
    EXPECT_GT(compared, 60);
}

// The intercalary months with the Sun in Aries throughout, found with the
// library's own new moons and sidereal Sun, come before the first month and
// take its number, never a month 0.
TEST(IntercalaryAries, TheMonthNumberIsTheFirst)
{
    ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("1"));
    for (int year : {1953, 1972, 1991, 2010, 2056, 2075, 2094}) {
        SCOPED_TRACE(year);
        std::vector<double> moons;
        {
            ScopedSidMode lahiri(SE_SIDM_LAHIRI);
            for (double t : newMoons(jdUt(year, 3, 25), jdUt(year, 6, 10))) {
                if (!moons.empty() || signOf(siderealSun(t)) == 1)
                    moons.push_back(t);
            }
            ASSERT_GE(moons.size(), 2u);
            ASSERT_EQ(signOf(siderealSun(moons[0])), 1);
            ASSERT_EQ(signOf(siderealSun(moons[1])), 1);
        }
        const QDate date = dateOf((moons[0] + moons[1]) / 2);
        auto chart = makeChart({date.day(), date.month(), date.year(), 0, 0, 0});
        chart->Calculate();
        const QDateTime moment = chart->clsPerson().GetBirthDate();
        EXPECT_TRUE(chart->IsIntercalaryMonth(moment));
        EXPECT_EQ(chart->PlanetRashiNum(1), 1);
        EXPECT_EQ(chart->VikramiMonth(chart->LysPlnt(1), moment), 1);
    }
}

} // namespace
