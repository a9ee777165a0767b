/*
 * Exercises the muhurtha search engine end to end. Each test builds a clsMuhurtha over a rules
 * database made in a temporary folder, places the shared chart at New Delhi and sends progress to
 * a recording sink. Tests run either a span search, which samples each day's hour window in
 * 150-minute steps, or a single-moment check. They then read back the samples, the best moment's
 * score, fruitful elements and percentage, and the charts that bound its lagna. Several tests
 * compute the truth on their own with the Swiss Ephemeris, or insert custom MUHU and SCORE rows to
 * pin a known result.
 */
#include "muhurtha/clsMuhurtha.h"

#include "calc/CalcErrors.h"
#include "calc/EphemerisFixtures.h"
#include "calc/clsPlanets.h"
#include "muhurtha/ElementEval.h"
#include "muhurtha/RulesFixture.h"
#include "support/SearchFixtures.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "records/Globals.h"
#include "records/clsPerson.h"

#include <swephexp.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The place of every test search: New Delhi.
void setPlace(clsPerson &p) { SearchFixtures::setDelhi(p); }

// Writes a civil date and time into a person with the seconds zeroed; the single-moment check
// reads its moment from the chart's person, so this must run before each such check.
void setMoment(clsPerson &p, const QDate &d, int hour, int minute)
{
    p.setDay(d.day());
    p.setMonth(d.month());
    p.setYear(d.year());
    p.setHour(hour);
    p.setMinutes(minute);
    p.setSeconds(0);
}

// Keeps every value the engine reports and counts the yields, so tests can check that the last
// value is 100 and that the search yielded, or that an empty span reported nothing at all.
class RecordingProgress : public Progress {
public:
    void setValue(int v) override { values.push_back(v); }
    void yield() override { ++yields; }
    std::vector<int> values;
    int yields = 0;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh engine over the rules that RulesFixture::make creates in this
        // test's own temporary folder.
        engine = std::make_unique<clsMuhurtha>(RulesFixture::make(dir));
        setPlace(chart.clsPerson());
        // Routes the engine's progress to this test's recorder; TearDown clears the sink so later
        // tests do not report into it.
        ProgressSink::set(progress);
    }
    void TearDown() override { ProgressSink::set(nullptr); }

    // Hours are hour.minute decimals, not fractions: 8.30 is half past eight, as the expected
    // 08.30 sample shows. Both ends of the span are given at midnight.
    void search(const char *name, const char *category, QDate first, QDate last, double from, double to)
    {
        engine->CheckMuhurtha(QString::fromUtf8(name), QString::fromLatin1(category), QDateTime(first, QTime(0, 0)),
                              QDateTime(last, QTime(0, 0)), from, to, chart);
    }

    // Checks one moment only: sets the chart's person to the given date and time, then evaluates
    // that instant.
    void moment(const char *name, const char *category, QDate d, int hour, int minute)
    {
        setMoment(chart.clsPerson(), d, hour, minute);
        engine->CheckMuhuMoment(QString::fromUtf8(name), QString::fromLatin1(category), chart);
    }

    // Formats each sample as "dd/MM hh.mm" from its date and its Time text, so one list comparison
    // covers a whole search.
    QStringList sampleTimes() const
    {
        QStringList out;
        for (const MuhuMoment &m : engine->Moments())
            out << m.Date.toString(QStringLiteral("dd/MM ")) + m.Time;
        return out;
    }

    // Declared first so it is destroyed last, after the engine that uses the rules stored in it.
    QTemporaryDir dir;
    std::unique_ptr<clsMuhurtha> engine;
    clsPlanets chart;
    // Shared so that ProgressSink and the test hold the same recorder.
    std::shared_ptr<RecordingProgress> progress = std::make_shared<RecordingProgress>();
};

// Samples start at the window's opening and step by 150 minutes while they stay within it. From
// 6.00 to 18.00 this gives 06.00, 08.30, 11.00, 13.30 and 16.00, because 18.30 would pass the end.
TEST_F(EngineTest, SamplesEveryHundredAndFiftyMinutesWithinTheWindow)
{
    struct Case {
        QDate first, last;
        double from, to;
        QStringList expected;
    };
    const QDate d(2026, 3, 10);
    // An end earlier than the start wraps past midnight onto the next date. A window of zero
    // width, 9.05 to 9.05, still yields its one opening sample. The span from 30/12 to 02/01 runs
    // across the year's turn.
    const Case cases[] = {
        {d, d, 6.00, 18.00, {"10/03 06.00", "10/03 08.30", "10/03 11.00", "10/03 13.30", "10/03 16.00"}},
        {d, d, 6.00, 8.30, {"10/03 06.00", "10/03 08.30"}},
        {d, d.addDays(1), 22.00, 4.00,
         {"10/03 22.00", "11/03 00.30", "11/03 03.00", "11/03 22.00", "12/03 00.30", "12/03 03.00"}},
        {d, d, 0.00, 24.00, {"10/03 00.00", "10/03 02.30", "10/03 05.00", "10/03 07.30", "10/03 10.00",
                             "10/03 12.30", "10/03 15.00", "10/03 17.30", "10/03 20.00", "10/03 22.30"}},
        {d, d.addDays(1), 20.00, 23.59, {"10/03 20.00", "10/03 22.30", "11/03 20.00", "11/03 22.30"}},
        {d, d, 9.05, 9.05, {"10/03 09.05"}},
        {QDate(2026, 12, 30), QDate(2027, 1, 2), 10.00, 12.00,
         {"30/12 10.00", "31/12 10.00", "01/01 10.00", "02/01 10.00"}},
    };
    // One engine serves every case, so each search must replace the previous samples rather than
    // add to them.
    for (const Case &c : cases) {
        search("Opening a Shop", "BUSINESS", c.first, c.last, c.from, c.to);
        EXPECT_EQ(sampleTimes(), c.expected) << c.from << " to " << c.to;
    }
}

TEST_F(EngineTest, SampleDatesCarryTheirTimeAndDay)
{
    search("Opening a Shop", "BUSINESS", QDate(2026, 12, 31), QDate(2027, 1, 1), 22.00, 23.00);
    ASSERT_EQ(engine->Moments().size(), 2);
    // Sample dates are UTC-spec QDateTimes that hold the wall-clock time of each day's opening
    // sample.
    EXPECT_EQ(engine->Moments()[0].Date, QDateTime(QDate(2026, 12, 31), QTime(22, 0), Qt::UTC));
    EXPECT_EQ(engine->Moments()[1].Date, QDateTime(QDate(2027, 1, 1), QTime(22, 0), Qt::UTC));
    // A finished search ends with its progress at 100.
    EXPECT_EQ(progress->values.back(), 100);
    EXPECT_GE(progress->yields, 3); // once at the start, once a day
}

TEST_F(EngineTest, OneMomentGivesOneSampleAtItsOwnTime)
{
    moment("Opening a Shop", "BUSINESS", QDate(2026, 3, 10), 9, 5);
    ASSERT_EQ(engine->Moments().size(), 1);
    EXPECT_EQ(engine->Moments()[0].Time, QStringLiteral("09.05"));
    EXPECT_EQ(engine->Moments()[0].Date, QDateTime(QDate(2026, 3, 10), QTime(9, 5), Qt::UTC));
    EXPECT_EQ(engine->StartDate(), engine->Moments()[0].Date);
    EXPECT_EQ(engine->GetBestDayMuhusCount(), 1);
    // Day-sample accessors are 1-based: the single sample is index 1, and index 0 gives an invalid
    // date.
    EXPECT_EQ(engine->BestMuhuIndex(), 1);
    EXPECT_FALSE(engine->GetDayMuhuDate(0).isValid());
    EXPECT_EQ(engine->BestMuhuTime(), QStringLiteral("09.05"));
}

TEST_F(EngineTest, EmptySpanEndsInTheEmptyResult)
{
    moment("Opening a Shop", "BUSINESS", QDate(2026, 3, 10), 9, 5); // an earlier result
    progress->values.clear();
    // The last date lies a day before the first, so the span holds no day. This must still clear
    // the result of the earlier moment check.
    search("Opening a Shop", "BUSINESS", QDate(2026, 3, 10), QDate(2026, 3, 9), 6.00, 18.00);
    EXPECT_TRUE(engine->Moments().isEmpty());
    EXPECT_TRUE(progress->values.empty()); // no progress shown
    EXPECT_EQ(engine->GetBestDayMuhusCount(), 0);
    EXPECT_EQ(engine->BestMuhuTime(), QString());
    EXPECT_FALSE(engine->BestMuhuDate().isValid());
    EXPECT_EQ(engine->BestMuhuScore(), QStringLiteral("0"));
    EXPECT_EQ(engine->BestMuhuFructElems(), QString());
    EXPECT_EQ(engine->BestMuhuPercent(), 0);
    EXPECT_EQ(engine->BestMuhuIndex(), 0);
    EXPECT_EQ(engine->GetDayMuhuTime(0), QString());
    // An out-of-range score index throws SubscriptError, whereas the time lookup at index 0
    // returns an empty string.
    EXPECT_THROW(engine->GetDayMuhuScore(1), SubscriptError);
    EXPECT_EQ(engine->BestPlanets(), nullptr);
    EXPECT_EQ(engine->LagnaStartPlanets(), nullptr);
    EXPECT_EQ(engine->LagnaEndPlanets(), nullptr);
}

// Name and category are matched without regard to case. The same name under another category
// selects another row, SHOP2 under TRADE.
TEST_F(EngineTest, FindsMuhurthasByNameAndCategoryWithoutCase)
{
    moment("guru's puja", "misc", QDate(2026, 3, 10), 9, 5);
    EXPECT_EQ(engine->MuhuCode(), QStringLiteral("PUJA"));
    EXPECT_EQ(engine->MuhuName(), QStringLiteral("Guru's Puja"));
    moment("Opening a Shop", "TRADE", QDate(2026, 3, 10), 9, 5);
    EXPECT_EQ(engine->MuhuCode(), QStringLiteral("SHOP2"));
    EXPECT_EQ(engine->MuhuElements(), QStringLiteral("N"));
    // A name that is not there keeps the muhurtha held before.
    moment("No Such Muhurtha", "TRADE", QDate(2026, 3, 10), 9, 5);
    EXPECT_EQ(engine->MuhuCode(), QStringLiteral("SHOP2"));
    moment("Marriage", "MARRIAGE", QDate(2026, 3, 10), 9, 5);
    EXPECT_EQ(engine->MuhuCategory(), QStringLiteral("MARRIAGE"));
    // A category given in mixed case still reads back as the stored upper-case MARRIAGE.
    engine->setMuhuCategory(QStringLiteral("Marriage"));
    EXPECT_EQ(engine->MuhuCategory(), QStringLiteral("MARRIAGE"));
}

TEST_F(EngineTest, CatalogueLookups)
{
    EXPECT_EQ(engine->GetMuhuPrediCode(QStringLiteral("Guru's Puja")), QStringLiteral("PRED_PUJA"));
    EXPECT_EQ(engine->GetMuhuPrediCode(QStringLiteral("opening a shop")), QStringLiteral("PRED_SHOP"));
    // A name containing quotes and OR matches no row and yields an empty code.
    EXPECT_EQ(engine->GetMuhuPrediCode(QStringLiteral("x' OR '1'='1")), QString());
    QStringList list{QStringLiteral("old line")};
    // FillMuhuList replaces the list's contents: the old line is gone, and the five catalogue rows
    // each read "CATEGORY ---> Name".
    engine->FillMuhuList(list);
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list[0], QStringLiteral("BUSINESS ---> Opening a Shop"));
    EXPECT_EQ(list[2], QStringLiteral("MISC ---> Guru's Puja"));
}

// GetMuhuName looks up the code, in any case, in the working chart's CNVT table under the Muhurtha
// category; the row filed under Gen is not taken.
TEST_F(EngineTest, MuhurthaNameComesFromTheWorkingChartsTextDatabase)
{
    QTemporaryDir here;
    auto texts = TestSupport::makeDatabase(here, QStringLiteral("T.Dat"), QStringLiteral(
        "CREATE TABLE CNVT (Head TEXT COLLATE NOCASE, Category TEXT COLLATE NOCASE, Val TEXT);"
        "INSERT INTO CNVT VALUES ('SHOP', 'Muhurtha', 'Opening of a shop');"
        "INSERT INTO CNVT VALUES ('SHOP', 'Gen', 'wrong category')"));
    auto work = std::make_shared<clsPlanets>();
    work->setTextDB(texts, nullptr);
    engine->setPlanets(work);
    EXPECT_EQ(engine->GetMuhuName(QStringLiteral("shop")), QStringLiteral("Opening of a shop"));
    // Any message raised by the failed lookup goes to this recorder, not to the real sink; the
    // lookup returns an empty name.
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    EXPECT_EQ(engine->GetMuhuName(QStringLiteral("NOSUCH")), QString());
}

TEST(CurrentMuhurthaTest, CreatedOnceOverTheShippedRules)
{
    // The global engine is created lazily on the first call and the same object is returned
    // afterwards. It is reset before and after so that no other test sees it.
    Globals::CurrentMuhurtha.reset();
    clsMuhurtha &first = CurrentMuhurtha();
    EXPECT_EQ(&CurrentMuhurtha(), &first);
    EXPECT_EQ(Globals::CurrentMuhurtha.get(), &first);
    QStringList list;
    EXPECT_NO_THROW(first.FillMuhuList(list));
    Globals::CurrentMuhurtha.reset();
}

// The tithi of a moment from the library's own Sun and Moon (the elongation
// does not depend on the ayanamsha). The moments are chosen away from a
// tithi's edge.
int libraryTithi(const QDate &d, int hour, int minute)
{
    swe_set_ephe_path(Folders::ephemerisPath().toLocal8Bit().data());
    // swe_julday takes universal time, so 5.5 hours are taken off the Delhi clock time.
    const double jd = swe_julday(d.year(), d.month(), d.day(), hour + minute / 60.0 - 5.5, SE_GREG_CAL);
    double moon[6], sun[6];
    char err[256];
    swe_calc_ut(jd, SE_MOON, SEFLG_SWIEPH, moon, err);
    swe_calc_ut(jd, SE_SUN, SEFLG_SWIEPH, sun, err);
    // Moon-minus-Sun elongation folded into 0..360.
    const double elongation = std::fmod(moon[0] - sun[0] + 360.0, 360.0);
    const double within = std::fmod(elongation, 12.0);
    // Fails the test within half a degree of a tithi boundary, where the engine and this
    // computation could round the moment differently.
    EXPECT_TRUE(within > 0.5 && within < 11.5) << "too near a tithi's edge";
    // Each tithi spans 12 degrees of elongation, numbered 1 to 30. For example, an elongation of
    // 100 gives int(8.33)+1 = tithi 9.
    return int(elongation / 12.0) + 1;
}

// Turns Qt's Monday=1..Sunday=7 into Sunday=1..Saturday=7: Sunday gives 7%7+1 = 1, and Monday
// gives 1%7+1 = 2.
int weekdayFromSunday(const QDate &d) { return d.dayOfWeek() % 7 + 1; }

TEST_F(EngineTest, ScoresAndFructElemsOfKnownMoments)
{
    const QDate days[] = {QDate(2026, 3, 10), QDate(2026, 7, 4), QDate(2027, 1, 21)};
    for (const QDate &d : days) {
        const int tithi = libraryTithi(d, 10, 0);
        const int weekday = weekdayFromSunday(d);
        // The following tithi, wrapping 30 to 1, so this T item can never match the moment.
        const int otherTithi = tithi % 30 + 1;
        QTemporaryDir here;
        auto rules = RulesFixture::make(here);
        // The row lists the true tithi, the weekday, the other tithi, a lower-case d2 and a
        // zero-padded copy of the true tithi. T appears only once in the result, so neither the
        // other tithi nor the padded copy counts.
        rules->exec(QStringLiteral("INSERT INTO MUHU VALUES ('K', 'Known', 'MISC', ?, 'T,D')"),
                    {QStringLiteral("T:%1,D:%2,T:%3,d2:%2,T:0%1").arg(tithi).arg(weekday).arg(otherTithi)});
        clsMuhurtha e(rules);
        setMoment(chart.clsPerson(), d, 10, 0);
        e.CheckMuhuMoment(QStringLiteral("Known"), QStringLiteral("MISC"), chart);
        // Each present element is written as CODE-points followed by a colon, and the score is
        // their sum: 10+4+3 = 17.
        EXPECT_EQ(e.BestMuhuFructElems(), QStringLiteral("T-10:D-4:D2-3:")) << d.toString().toStdString();
        EXPECT_EQ(e.BestMuhuScore(), QStringLiteral("17"));
        EXPECT_EQ(e.GetDayMuhuScore(1), 17);
        // T, D and D2 are present; D2, which the codes of the list do not
        // name, counts toward the attainable score as well, so the moment
        // reads full marks and no more.
        EXPECT_EQ(e.BestMuhuPercent(), 100);
    }
}

TEST_F(EngineTest, MomentWhereEveryElementIsPresentScoresFullMarks)
{
    const QDate sunday(2026, 3, 15);
    ASSERT_EQ(weekdayFromSunday(sunday), 1);
    // On this Sunday at 07:30 both D and D2 of the Guru's Puja row are present, which gives 100
    // percent. On the Monday neither is present and the percentage falls to 0.
    moment("Guru's Puja", "MISC", sunday, 7, 30);
    EXPECT_EQ(engine->BestMuhuFructElems(), QStringLiteral("D-4:D2-3:"));
    EXPECT_EQ(engine->BestMuhuPercent(), 100);
    moment("Guru's Puja", "MISC", sunday.addDays(1), 7, 30);
    EXPECT_EQ(engine->BestMuhuFructElems(), QString());
    EXPECT_EQ(engine->BestMuhuPercent(), 0);
}

TEST_F(EngineTest, UnknownCodeIsReportedOncePerSearch)
{
    QTemporaryDir here;
    auto rules = RulesFixture::make(here);
    // The row holds the unknown code X twice, Y once, an empty item and D:1. Over ten samples each
    // unknown code is still reported only once, with an Ok button.
    rules->exec(QStringLiteral("INSERT INTO MUHU VALUES ('BAD', 'Bad', 'MISC', 'X,D:1,,X,Y', 'D')"));
    clsMuhurtha e(rules);
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    e.CheckMuhurtha(QStringLiteral("Bad"), QStringLiteral("MISC"), QDateTime(QDate(2026, 3, 15), QTime(0, 0)),
                    QDateTime(QDate(2026, 3, 16), QTime(0, 0)), 6.00, 18.00, chart);
    EXPECT_EQ(e.Moments().size(), 10);
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("X"));
    EXPECT_EQ(recorder->messages[1].text, QStringLiteral("Y"));
    EXPECT_EQ(recorder->messages[0].buttons, Messages::Buttons::Ok);
    // Sunday's samples after its sunrise hold D; the best is the first of
    // them. At 06:00 the Sun has not risen at Delhi in March: that sample
    // still belongs to Saturday.
    EXPECT_EQ(e.BestMuhuTime(), QStringLiteral("08.30"));
    EXPECT_EQ(e.BestMuhuDate().date(), QDate(2026, 3, 15));
    // Five samples fall on the best moment's date, 15 March.
    EXPECT_EQ(e.GetBestDayMuhusCount(), 5);
    // A new search shows them again.
    setMoment(chart.clsPerson(), QDate(2026, 3, 15), 9, 0);
    e.CheckMuhuMoment(QStringLiteral("Bad"), QStringLiteral("MISC"), chart);
    // The second check reports X and Y again, so the set of reported codes is reset for each
    // search: two more messages make four.
    EXPECT_EQ(recorder->messages.size(), 4u);
}

TEST_F(EngineTest, NatalCodesWithoutTheirChartsAreAbsent)
{
    // With the person, boy and girl charts cleared, the natal codes of the Marriage row cannot be
    // evaluated and are left out of FructElems, so only Friday's D remains.
    Globals::PersonPlanets.reset();
    Globals::BoyPlanets.reset();
    Globals::GirlPlanets.reset();
    const QDate friday(2026, 3, 13);
    ASSERT_EQ(weekdayFromSunday(friday), 6);
    moment("Marriage", "Marriage", friday, 10, 0);
    EXPECT_EQ(engine->BestMuhuFructElems(), QStringLiteral("D-4:"));
    // M12 always counts toward the attainable score: 4 of 10.
    EXPECT_EQ(engine->BestMuhuPercent(), 40);
}

// Every code of the catalogue runs on real charts, for a person and for a
// couple, with no code reported unknown and every present one scored.
TEST_F(EngineTest, EveryCodeEvaluatesOnARealChart)
{
    QStringList items;
    // Each catalogue code is listed with the argument 1, one item per known code.
    for (const QString &code : ElementCodes())
        items << code + QStringLiteral(":1");
    QTemporaryDir here;
    auto rules = RulesFixture::make(here);
    rules->exec(QStringLiteral("INSERT INTO MUHU VALUES ('ALL', 'All', 'MISC', ?, '')"), {items.join(QLatin1Char(','))});
    rules->exec(QStringLiteral("INSERT INTO MUHU VALUES ('ALLM', 'All', 'MARRIAGE', ?, '')"), {items.join(QLatin1Char(','))});
    // Natal charts for three birth years at the Delhi place, calculated so that codes needing a
    // person, boy or girl chart have real ones.
    auto natal = [](int year) {
        auto c = std::make_shared<clsPlanets>();
        setPlace(c->clsPerson());
        setMoment(c->clsPerson(), QDate(year, 5, 20), 8, 15);
        c->Calculate();
        return c;
    };
    Globals::PersonPlanets = natal(1990);
    Globals::BoyPlanets = natal(1992);
    Globals::GirlPlanets = natal(1994);
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    clsMuhurtha e(rules);
    // Both rows are named All; the category chooses between the MISC and the MARRIAGE row.
    for (const char *category : {"MISC", "MARRIAGE"}) {
        e.CheckMuhurtha(QStringLiteral("All"), QString::fromLatin1(category), QDateTime(QDate(2026, 6, 1), QTime(0, 0)),
                        QDateTime(QDate(2026, 6, 1), QTime(0, 0)), 6.00, 18.00, chart);
        EXPECT_EQ(e.Moments().size(), 5);
        for (const MuhuMoment &m : e.Moments()) {
            for (const QString &entry : m.Elems.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
                // The code is the text before the first '-'. A negative score such as VISHDAY--5
                // still yields VISHDAY.
                const QString code = entry.section(QLatin1Char('-'), 0, 0);
                EXPECT_TRUE(ElementCodes().contains(code)) << entry.toStdString();
            }
        }
    }
    // No code may be reported as unknown.
    EXPECT_TRUE(recorder->messages.empty());
    // Cleared so these natal charts do not carry over into tests that expect them to be absent.
    Globals::PersonPlanets.reset();
    Globals::BoyPlanets.reset();
    Globals::GirlPlanets.reset();
}

TEST_F(EngineTest, EmptyElementListScoresZeroAndTheFirstSampleWins)
{
    // The Empty List row has no elements, so every sample scores 0. The best is the first sample,
    // index 1, which shows that ties keep the earliest.
    search("Empty List", "MISC", QDate(2026, 3, 10), QDate(2026, 3, 11), 6.00, 18.00);
    ASSERT_EQ(engine->Moments().size(), 10);
    for (const MuhuMoment &m : engine->Moments()) {
        EXPECT_EQ(m.Score, 0);
        EXPECT_TRUE(m.Elems.isEmpty());
    }
    EXPECT_EQ(engine->BestMuhuDate(), QDateTime(QDate(2026, 3, 10), QTime(6, 0), Qt::UTC));
    EXPECT_EQ(engine->BestMuhuIndex(), 1);
}

TEST_F(EngineTest, BestMomentChartsAndLagnaTimes)
{
    moment("Opening a Shop", "BUSINESS", QDate(2026, 3, 10), 11, 0);
    auto best = engine->BestPlanets();
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->clsPerson().GetBirthDate(), QDateTime(QDate(2026, 3, 10), QTime(11, 0), Qt::UTC));
    const double lagna = best->PlanetLongi(0).toDouble();
    // LagnaStartDeg gives the start of the 30-degree sign that holds the lagna's longitude.
    const int start = engine->LagnaStartDeg(lagna);
    ASSERT_NE(engine->LagnaStartPlanets(), nullptr);
    ASSERT_NE(engine->LagnaEndPlanets(), nullptr);
    // Smallest angular gap in arc minutes: remainder folds the difference into -180..180. For
    // example, 359.9 against 0 gives 6 minutes, not 21594.
    auto arcFrom = [](double a, double b) { return std::fabs(std::remainder(a - b, 360.0)) * 60; };
    // The start and end charts must sit within 30 arc minutes of the sign's start and of start
    // plus 30, on either side of the moment.
    EXPECT_LE(arcFrom(engine->LagnaStartPlanets()->PlanetLongi(0).toDouble(), start), 30);
    EXPECT_LE(arcFrom(engine->LagnaEndPlanets()->PlanetLongi(0).toDouble(), start + 30), 30);
    EXPECT_LT(engine->LagnaStartPlanets()->clsPerson().GetBirthDate(), best->clsPerson().GetBirthDate());
    EXPECT_GT(engine->LagnaEndPlanets()->clsPerson().GetBirthDate(), best->clsPerson().GetBirthDate());
    // The lagna that holds 11:00 rose earlier that morning, so its start time ends in AM.
    EXPECT_TRUE(engine->GetLagnaStartTime(engine->BestMuhuDate()).endsWith(QStringLiteral("AM")));
    EXPECT_FALSE(engine->GetLagnaEndTime(engine->BestMuhuDate()).isEmpty());
}


// An element listed twice counts twice, whatever the case of its item, and
// one without a SCORE row is still written down, with no points.
TEST_F(EngineTest, RepeatedAndUnscoredElementsAreWrittenAsTheyCount)
{
    const QDate sunday(2026, 3, 22);
    ASSERT_EQ(weekdayFromSunday(sunday), 1);
    const int tithi = libraryTithi(sunday, 10, 0);
    struct Case {
        QString val;
        const char *elems;
        const char *score;
    };
    // D twice gives 4+4 = 8. KP, which has no SCORE row, is written as KP-0 and adds nothing.
    // Empty items are skipped, and D:2 does not match this Sunday.
    const Case cases[] = {
        {QStringLiteral("D:1,d:1"), "D-4:D-4:", "8"},
        {QStringLiteral("KP:%1,D:1").arg(tithi), "KP-0:D-4:", "4"},
        {QStringLiteral("D:1,,D:2,"), "D-4:", "4"},
    };
    for (const Case &c : cases) {
        QTemporaryDir here;
        auto rules = RulesFixture::make(here);
        rules->exec(QStringLiteral("INSERT INTO MUHU VALUES ('R', 'Repeated', 'MISC', ?, 'D')"), {c.val});
        clsMuhurtha e(rules);
        setMoment(chart.clsPerson(), sunday, 10, 0);
        e.CheckMuhuMoment(QStringLiteral("Repeated"), QStringLiteral("MISC"), chart);
        EXPECT_EQ(e.BestMuhuFructElems(), QString::fromLatin1(c.elems)) << c.val.toStdString();
        EXPECT_EQ(e.BestMuhuScore(), QString::fromLatin1(c.score)) << c.val.toStdString();
    }
}

// A moment whose lagna stands in Pisces, found with the library's own
// Lahiri ascendant at New Delhi, well inside the sign.
QDateTime piscesLagnaMoment(const QDate &d)
{
    swe_set_ephe_path(Folders::ephemerisPath().toLocal8Bit().data());
    EphemerisFixtures::ScopedSidMode lahiri(SE_SIDM_LAHIRI);
    // Scans the day in 10-minute steps for the first moment whose sidereal ascendant lies between
    // 340 and 350, well inside Pisces. It returns an invalid QDateTime if there is none.
    for (int minutes = 0; minutes < 24 * 60; minutes += 10) {
        const double ut = minutes / 60.0 - 5.5;
        double cusps[13], ascmc[10];
        // Latitude 28°39' and longitude 77°13' are passed as decimal degrees; only ascmc[0], the
        // ascendant, is used.
        swe_houses_ex(swe_julday(d.year(), d.month(), d.day(), ut, SE_GREG_CAL), SEFLG_SIDEREAL,
                      28 + 39 / 60.0, 77 + 13 / 60.0, 'P', cusps, ascmc);
        if (ascmc[0] > 340 && ascmc[0] < 350)
            return QDateTime(d, QTime(minutes / 60, minutes % 60), Qt::UTC);
    }
    return {};
}

// The lagna of the last sign leaves it at 360, met as 0.
TEST_F(EngineTest, LagnaInTheLastSignEndsAtThreeHundredSixty)
{
    const QDateTime when = piscesLagnaMoment(QDate(2026, 3, 10));
    ASSERT_TRUE(when.isValid());
    moment("Opening a Shop", "BUSINESS", when.date(), when.time().hour(), when.time().minute());
    auto best = engine->BestPlanets();
    ASSERT_NE(best, nullptr);
    ASSERT_EQ(best->PlanetSign(0), 12);
    // Pisces is sign 12, so its lagna window starts at 330 and ends at 360, which the chart meets
    // as 0.
    EXPECT_EQ(engine->LagnaStartDeg(best->PlanetLongi(0).toDouble()), 330);
    auto arcFrom = [](double a, double b) { return std::fabs(std::remainder(a - b, 360.0)) * 60; };
    ASSERT_NE(engine->LagnaEndPlanets(), nullptr);
    // arcFrom against 360 accepts an end longitude just below 360 or just above 0 alike.
    EXPECT_LE(arcFrom(engine->LagnaEndPlanets()->PlanetLongi(0).toDouble(), 360), 30);
    const QDateTime end = engine->LagnaEndPlanets()->clsPerson().GetBirthDate();
    EXPECT_GT(end, when);
    EXPECT_LT(end, when.addSecs(3 * 3600)); // Pisces rises in well under three hours
    EXPECT_LE(arcFrom(engine->LagnaStartPlanets()->PlanetLongi(0).toDouble(), 330), 30);
    EXPECT_LT(engine->LagnaStartPlanets()->clsPerson().GetBirthDate(), when);
    EXPECT_FALSE(engine->GetLagnaEndTime(when).isEmpty());
}

} // namespace

namespace {

// The library's sidereal (Lahiri) lagna at New Delhi for a wall-clock moment.
double libraryLagnaAt(const QDateTime &local)
{
    EphemerisFixtures::ScopedSidMode lahiri(SE_SIDM_LAHIRI);
    const QDate d = local.date();
    // Seconds are included so that the bisection below can resolve single seconds.
    const double ut = local.time().hour() + local.time().minute() / 60.0 + local.time().second() / 3600.0 - 5.5;
    double cusps[13], ascmc[10];
    // The ascendant in ascmc[0] is all that is returned; the house cusps are discarded.
    swe_houses_ex(swe_julday(d.year(), d.month(), d.day(), ut, SE_GREG_CAL), SEFLG_SIDEREAL | SEFLG_NONUT,
                  28 + 39 / 60.0, 77 + 13 / 60.0, 'O', cusps, ascmc);
    return ascmc[0];
}

// Signed gap from target to longitude in -180..180, negative while the lagna has not yet reached
// the target. Target 330 with longitude 325 gives -5, and target 360 with longitude 2 gives +2.
double leadOf(double target, double longitude) { return std::remainder(longitude - target, 360.0); }

// When the library's lagna passes `target` between two moments, to the second.
QDateTime libraryLagnaPassage(QDateTime a, QDateTime b, double target)
{
    // Bisection: a moment still short of the target becomes the new a, any other the new b, until
    // they are one second apart. This relies on the lagna passing the target only once between a
    // and b, and returns the last second before the passage.
    while (a.secsTo(b) > 1) {
        const QDateTime mid = a.addSecs(a.secsTo(b) / 2);
        (leadOf(target, libraryLagnaAt(mid)) < 0 ? a : b) = mid;
    }
    return a;
}

void setTromso(clsPerson &p)
{
    // A place far enough north that the midsummer test below finds no sunrise there.
    SearchFixtures::setPlace(p, 69, 39, QStringLiteral("N"), 18, 57, QStringLiteral("E"), 1.0, QStringLiteral("Tromso"),
                             QStringLiteral("Norway"));
}

} // namespace

// A moment half an hour after midnight at Delhi on 23 November 2025: its
// lagna rose late on the 22nd, and the window's start says so.
TEST_F(EngineTest, ALagnaWindowRoundMidnightCarriesTheDateOfEachEnd)
{
    // Fixes the AyanType setting the engine reads for the length of this test.
    EphemerisFixtures::ScopedSetting ayan(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("1"));
    swe_set_ephe_path(Folders::ephemerisPath().toLocal8Bit().data());
    const QDateTime when(QDate(2025, 11, 23), QTime(0, 30), Qt::UTC);
    // Start of the sign holding the lagna, floor(lagna/30)*30; a lagna of 215.4 gives 210.
    const double start = std::floor(libraryLagnaAt(when) / 30) * 30;
    // The truth for both ends is sought within four hours on either side of the moment.
    const QDateTime truthStart = libraryLagnaPassage(when.addSecs(-4 * 3600), when, start);
    const QDateTime truthEnd = libraryLagnaPassage(when, when.addSecs(4 * 3600), start + 30);
    // These asserts guard the premise: the lagna window straddles midnight.
    ASSERT_EQ(truthStart.date(), QDate(2025, 11, 22));
    ASSERT_EQ(truthEnd.date(), QDate(2025, 11, 23));

    moment("Opening a Shop", "BUSINESS", when.date(), 0, 30);
    ASSERT_NE(engine->LagnaStartPlanets(), nullptr);
    const QDateTime found = engine->LagnaStartPlanets()->clsPerson().GetBirthDate();
    const QDateTime foundEnd = engine->LagnaEndPlanets()->clsPerson().GetBirthDate();
    // Within the finder's 30' at the lagna's speed there, plus a minute.
    EXPECT_LE(std::fabs(found.secsTo(truthStart)), 4 * 60) << found.toString().toStdString();
    EXPECT_LE(std::fabs(foundEnd.secsTo(truthEnd)), 4 * 60) << foundEnd.toString().toStdString();

    const QString from = engine->GetLagnaStartTime(engine->BestMuhuDate());
    const QString to = engine->GetLagnaEndTime(engine->BestMuhuDate());
    // The start falls on the day before, so its text carries a date. The end lies on the moment's
    // own date and is written without one.
    EXPECT_TRUE(from.startsWith(QStringLiteral("22/11/2025 "))) << from.toStdString();
    EXPECT_TRUE(from.endsWith(QStringLiteral(" PM"))) << from.toStdString();
    EXPECT_FALSE(to.contains(QLatin1Char('/'))) << to.toStdString();
    EXPECT_TRUE(to.endsWith(QStringLiteral(" AM"))) << to.toStdString();
}

// 30 April 2025 was a Wednesday; at 02:05 the sun had not risen, and the
// rules take Tuesday. After sunrise they take Wednesday.
TEST_F(EngineTest, AMomentBeforeSunriseIsRuledByThePreviousWeekday)
{
    QTemporaryDir here;
    auto rules = RulesFixture::make(here);
    // D:3 is Tuesday and D2:4 is Wednesday in the Sunday=1 numbering, so the element that appears
    // shows which day the rules took.
    rules->exec(QStringLiteral("INSERT INTO MUHU VALUES ('W', 'Weekday', 'MISC', 'D:3,D2:4', 'D,D2')"));
    clsMuhurtha e(rules);
    struct Case {
        int hour, minute;
        const char *elems;
    };
    const Case cases[] = {{2, 5, "D-4:"}, {0, 0, "D-4:"}, {6, 30, "D2-3:"}, {23, 59, "D2-3:"}};
    for (const Case &c : cases) {
        setMoment(chart.clsPerson(), QDate(2025, 4, 30), c.hour, c.minute);
        e.CheckMuhuMoment(QStringLiteral("Weekday"), QStringLiteral("MISC"), chart);
        EXPECT_EQ(e.BestMuhuFructElems(), QString::fromLatin1(c.elems)) << c.hour << ":" << c.minute;
        // BestMuhuDay records the weekday used and whether the moment came before sunrise; on this
        // date at Delhi, hours before 6 are before it.
        EXPECT_EQ(e.BestMuhuDay().weekday, c.hour < 6 ? 3 : 4);
        EXPECT_EQ(e.BestMuhuDay().beforeSunrise, c.hour < 6);
    }
}

// Tromso at midsummer has no sunrise: the weekday's poison window, counted
// from sunrise, is nowhere, and the weekday is the civil one (a Friday).
TEST_F(EngineTest, WithoutASunriseNothingIsScoredAgainstOne)
{
    QTemporaryDir here;
    auto rules = RulesFixture::make(here);
    // VISHDAY gets -5 from its SCORE row, and D:6 holds on Friday.
    rules->exec(QStringLiteral("INSERT INTO MUHU VALUES ('V', 'Poison', 'MISC', 'VISHDAY,D:6', 'VISHDAY,D')"));
    rules->exec(QStringLiteral("INSERT INTO SCORE VALUES ('VISHDAY', -5, 0)"));
    clsMuhurtha e(rules);
    setTromso(chart.clsPerson());
    e.CheckMuhurtha(QStringLiteral("Poison"), QStringLiteral("MISC"), QDateTime(QDate(2025, 6, 20), QTime(0, 0)),
                    QDateTime(QDate(2025, 6, 20), QTime(0, 0)), 6.00, 18.00, chart);
    ASSERT_EQ(e.Moments().size(), 5);
    for (const MuhuMoment &m : e.Moments())
        EXPECT_EQ(m.Elems, QStringLiteral("D-4:")) << m.Time.toStdString();
    EXPECT_FALSE(e.BestMuhuDay().sunrise);
    EXPECT_EQ(e.BestMuhuDay().weekday, 6);

    // At Delhi the same Friday has its window, 5 ghatis after sunrise.
    setPlace(chart.clsPerson());
    // A zero-width 7.30 window gives one sample at 07:30. It falls inside Delhi's window, so
    // VISHDAY is written with -5 ahead of D.
    e.CheckMuhurtha(QStringLiteral("Poison"), QStringLiteral("MISC"), QDateTime(QDate(2025, 6, 20), QTime(0, 0)),
                    QDateTime(QDate(2025, 6, 20), QTime(0, 0)), 7.30, 7.30, chart);
    ASSERT_EQ(e.Moments().size(), 1);
    EXPECT_EQ(e.Moments()[0].Elems, QStringLiteral("VISHDAY--5:D-4:"));
}

// Whatever hours are typed, every day of the span is sampled from its own
// date on: hour 24 starts a day's hours at its own midnight, an end past
// hour 24 or before the start lies on the next date, and 24.00 ends the date.
TEST_F(EngineTest, EveryDayOfTheSpanOpensItsOwnHoursWhateverTheHours)
{
    struct Case {
        double from, to;
        QStringList expected;
    };
    const QDate first(2026, 3, 10), last(2026, 3, 11);
    const Case cases[] = {
        {24.00, 6.00, {"10/03 00.00", "10/03 02.30", "10/03 05.00", "11/03 00.00", "11/03 02.30", "11/03 05.00"}},
        {24.00, 24.00, {"10/03 00.00", "10/03 02.30", "10/03 05.00", "10/03 07.30", "10/03 10.00",
                        "10/03 12.30", "10/03 15.00", "10/03 17.30", "10/03 20.00", "10/03 22.30",
                        "11/03 00.00", "11/03 02.30", "11/03 05.00", "11/03 07.30", "11/03 10.00",
                        "11/03 12.30", "11/03 15.00", "11/03 17.30", "11/03 20.00", "11/03 22.30"}},
        {24.30, 2.00, {"10/03 00.30", "11/03 00.30"}},
        {24.59, 3.30, {"10/03 00.59", "10/03 03.29", "11/03 00.59", "11/03 03.29"}},
        {21.00, 24.00, {"10/03 21.00", "10/03 23.30", "11/03 21.00", "11/03 23.30"}},
        {22.00, 24.59, {"10/03 22.00", "11/03 00.30", "11/03 22.00", "12/03 00.30"}},
        {21.30, 0.00, {"10/03 21.30", "11/03 00.00", "11/03 21.30", "12/03 00.00"}},
    };
    for (const Case &c : cases) {
        search("Opening a Shop", "BUSINESS", first, last, c.from, c.to);
        EXPECT_EQ(sampleTimes(), c.expected) << c.from << " to " << c.to;
        // A day's first sample is on its own date, its later ones on it or
        // on the next.
        const QVector<MuhuMoment> &samples = engine->Moments();
        // Both days yield the same number of samples, so half the list belongs to each, and
        // i/perDay gives the day a sample was opened from.
        const int perDay = int(samples.size()) / 2;
        for (int i = 0; i < int(samples.size()); ++i) {
            const QDate day = first.addDays(i / perDay);
            EXPECT_GE(samples[i].Date.date(), day);
            EXPECT_LE(samples[i].Date.date(), day.addDays(1));
        }
        // The best moment may fall on the day after the span when the hours run past midnight.
        EXPECT_GE(engine->BestMuhuDate().date(), first);
        EXPECT_LE(engine->BestMuhuDate().date(), last.addDays(1));
    }
}

// A night from 22.00 to 04.00 is sampled as often as six hours within one
// date, and each sample past midnight has its own date and the weekday of
// the night it belongs to: before sunrise the rules still take the evening's
// day. 30 April 2025 was a Wednesday.
TEST_F(EngineTest, ANightIsSampledWholeAndKeepsItsDayOfTheRules)
{
    QTemporaryDir here;
    auto rules = RulesFixture::make(here);
    // D:4 is Wednesday and D2:5 is Thursday. Every sample showing D proves the night keeps
    // Wednesday until sunrise.
    rules->exec(QStringLiteral("INSERT INTO MUHU VALUES ('W', 'Weekday', 'MISC', 'D:4,D2:5', 'D,D2')"));
    clsMuhurtha e(rules);
    const QDateTime day(QDate(2025, 4, 30), QTime(0, 0));
    e.CheckMuhurtha(QStringLiteral("Weekday"), QStringLiteral("MISC"), day, day, 0.00, 6.00, chart);
    const qsizetype sixHours = e.Moments().size();
    e.CheckMuhurtha(QStringLiteral("Weekday"), QStringLiteral("MISC"), day, day, 22.00, 4.00, chart);
    // The night from 22.00 to 04.00 spans the same six hours as 00.00 to 06.00 on one date, so it
    // must yield as many samples.
    ASSERT_EQ(e.Moments().size(), sixHours);
    const struct {
        QDateTime at;
        const char *elems;
    } expected[] = {
        {QDateTime(QDate(2025, 4, 30), QTime(22, 0), Qt::UTC), "D-4:"}, // Wednesday evening
        {QDateTime(QDate(2025, 5, 1), QTime(0, 30), Qt::UTC), "D-4:"},  // still Wednesday's night
        {QDateTime(QDate(2025, 5, 1), QTime(3, 0), Qt::UTC), "D-4:"},
    };
    ASSERT_EQ(e.Moments().size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(e.Moments()[i].Date, expected[i].at);
        EXPECT_EQ(e.Moments()[i].Elems, QString::fromLatin1(expected[i].elems)) << i;
    }
    // The night is the best moment's day: its three samples, whichever wins.
    EXPECT_EQ(e.GetBestDayMuhusCount(), 3);
    // Index 3 is the night's third sample, since the day accessors are 1-based.
    EXPECT_EQ(e.GetDayMuhuDate(3), expected[2].at);
}
