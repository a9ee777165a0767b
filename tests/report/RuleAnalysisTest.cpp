// What the analysis page says of the rules that hang on their own
// definitions: the intercalary month that closes a house-warming, and a
// couple's Chandra bala that must hold for both partners.
#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "records/Globals.h"
#include "records/clsPerson.h"
#include "report/AnalysisPageFixture.h"
#include "report/MuhuAnalysisWriter.h"
#include "report/frmMuhuTxt.h"
#include "support/SearchFixtures.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using namespace SearchFixtures;
using AnalysisPages::delhiChart;

// A natal chart at noon on the first day from `from` with the Moon in `sign`.
std::shared_ptr<clsPlanets> bornWithMoonIn(int sign, QDate from, int sex)
{
    for (QDate d = from; d < from.addDays(40); d = d.addDays(1)) {
        auto c = delhiChart(QDateTime(d, QTime(12, 0)));
        c->clsPerson().setName(sex == 1 ? QStringLiteral("Kiran") : QStringLiteral("Asha"));
        c->clsPerson().setSex(sex);
        c->Calculate();
        if (c->PlanetRashiNum(7) == sign)
            return c;
    }
    return nullptr;
}

class RuleAnalysisTest : public AnalysisPages::DelhiPageTest {
};

// 25 May 2026 lies in adhika Jyeshtha with the Sun in Taurus: the page names
// the intercalary month, not the Sun's khar maas; 20 December 2026 is khar
// maas of the Sun and no intercalary month.
TEST_F(RuleAnalysisTest, TheIntercalaryMonthIsNamedAsTheClosingProhibition)
{
    struct Case {
        QDateTime at;
        bool intercalary, kharMaas;
    };
    const Case cases[] = {
        {QDateTime(QDate(2026, 5, 25), QTime(10, 0)), true, false},
        {QDateTime(QDate(2026, 12, 20), QTime(10, 0)), false, true},
        {QDateTime(QDate(2026, 4, 25), QTime(10, 0)), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.at.toString(Qt::ISODate).toStdString());
        auto chart = delhiChart(c.at);
        CurrentMuhurtha().CheckMuhuMoment(QStringLiteral("Entering a New House (Griha Pravesh)"),
                                          QStringLiteral("ENTERHOME"), *chart);
        const QString elems = CurrentMuhurtha().BestMuhuFructElems();
        EXPECT_EQ(elems.contains(QStringLiteral("KHARMAAS-")), c.intercalary || c.kharMaas) << elems.toStdString();
        if (c.intercalary || c.kharMaas)
            EXPECT_LT(CurrentMuhurtha().BestMuhuPercent(), 10);
        const QString text = analysisText();
        EXPECT_EQ(text.contains(QStringLiteral("It is an intercalary month (adhika maas)")), c.intercalary)
            << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Adhika Maas (Intercalary Month)")), c.intercalary);
        EXPECT_EQ(text.contains(QStringLiteral("the Sun is in Sagittarius or Pisces")), c.kharMaas);
    }
}

// 8 May 2027 at 10:00 the Moon is in Taurus: 8th from a groom born with the
// Moon in Libra, 1st from a bride with the Moon in Taurus. Chandra bala of
// the couple is then lacking, and the page says so of both partners; for a
// single person with the bride's Moon it holds.
TEST_F(RuleAnalysisTest, ACouplesChandraBalaNeedsBothPartners)
{
    const QDateTime at(QDate(2027, 5, 8), QTime(10, 0));
    Globals::BoyPlanets = bornWithMoonIn(7, QDate(1996, 3, 1), 1);
    Globals::GirlPlanets = bornWithMoonIn(2, QDate(1998, 6, 1), 2);
    ASSERT_TRUE(Globals::BoyPlanets && Globals::GirlPlanets);

    auto chart = delhiChart(at);
    CurrentMuhurtha().CheckMuhuMoment(QStringLiteral("Marriage (Vivaha)"), QStringLiteral("Marriage"), *chart);
    ASSERT_TRUE(CurrentMuhurtha().BestPlanets());
    ASSERT_EQ(CurrentMuhurtha().BestPlanets()->PlanetRashiNum(7), 2);
    EXPECT_FALSE(CurrentMuhurtha().BestMuhuFructElems().contains(QStringLiteral("M12-")))
        << CurrentMuhurtha().BestMuhuFructElems().toStdString();
    QString text = analysisText();
    EXPECT_TRUE(text.contains(QStringLiteral("from the natal Moon of the bride, of the groom, or of both")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("it is not in the 6th, 8th or 12th sign from it")));

    // With the groom's Moon in Taurus as well, both partners have it.
    Globals::BoyPlanets = bornWithMoonIn(2, QDate(1996, 3, 1), 1);
    CurrentMuhurtha().CheckMuhuMoment(QStringLiteral("Marriage (Vivaha)"), QStringLiteral("Marriage"), *chart);
    EXPECT_TRUE(CurrentMuhurtha().BestMuhuFructElems().contains(QStringLiteral("M12-")));
    text = analysisText();
    EXPECT_TRUE(text.contains(QStringLiteral("natal Moons of both the bride and the groom"))) << text.toStdString();

    // One person's rule reads that person's Moon alone.
    Globals::PersonPlanets = bornWithMoonIn(2, QDate(1998, 6, 1), 2);
    CurrentMuhurtha().CheckMuhuMoment(QStringLiteral("Opening a Shop"), QStringLiteral("Business"), *chart);
    EXPECT_TRUE(CurrentMuhurtha().BestMuhuFructElems().contains(QStringLiteral("M12-")));
    text = analysisText();
    EXPECT_TRUE(text.contains(QStringLiteral("it is not in the 6th, 8th or 12th sign from it"))) << text.toStdString();
}

// The sentence that names what closes a span with no permitted moment.
QString closingSentence(const QString &text)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("It is closed by: ([^.]*)\\.")).match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

// One element closes both khar maas and the intercalary month; the closing
// sentence names whichever of them holds at the moment shown, as the
// factors below it do.
TEST_F(RuleAnalysisTest, TheClosingSentenceNamesTheSeasonThatHolds)
{
    const QString khar = QStringLiteral("Khar Maas");
    const QString adhika = QStringLiteral("Adhika Maas (Intercalary Month)");
    const struct {
        bool intercalary, kharMaasSign;
        bool namesAdhika, namesKhar;
    } cases[] = {
        {true, false, true, false},
        {false, true, false, true},
        {true, true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.intercalary).arg(c.kharMaasSign).toStdString());
        MuhuAnalysisInput input;
        input.textChart = CurrentMuhurtha().Planets().get();
        input.muhuCode = QStringLiteral("VIVAHA");
        input.muhuElements = QStringLiteral("KHARMAAS,JUPVENCOMBUST");
        input.fructElems = QStringLiteral("KHARMAAS--150:JUPVENCOMBUST--150:");
        input.noPermittedMoment = true;
        input.prohibitions = {QStringLiteral("KHARMAAS"), QStringLiteral("JUPVENCOMBUST")};
        input.intercalaryMonth = c.intercalary;
        input.kharMaasSign = c.kharMaasSign;
        frmMuhuTxt page;
        page.Load(input);
        const QString closing = closingSentence(page.rtfText->toPlainText());
        ASSERT_FALSE(closing.isEmpty()) << page.rtfText->toPlainText().toStdString();
        EXPECT_EQ(closing.contains(adhika), c.namesAdhika) << closing.toStdString();
        EXPECT_EQ(closing.contains(khar), c.namesKhar) << closing.toStdString();
        EXPECT_TRUE(closing.contains(QStringLiteral("Combust"), Qt::CaseInsensitive)) << closing.toStdString();
    }
}

// A wedding sought in the intercalary Jyeshtha of 2026 (17 May to 15 June,
// the Sun in Taurus throughout) is closed by the intercalary month, and the
// page says so, not khar maas, which needs the Sun in Sagittarius or Pisces.
TEST_F(RuleAnalysisTest, AWeddingInTheIntercalaryMonthOf2026IsClosedByIt)
{
    SearchFixtures::WeddingCouple couple;
    searchDelhiWedding(QDate(2026, 5, 18), QDate(2026, 6, 14));
    ASSERT_TRUE(CurrentMuhurtha().NoPermittedMoment());
    ASSERT_TRUE(CurrentMuhurtha().BestMuhuProhibitions().contains(QStringLiteral("KHARMAAS")));
    const QString text = analysisText();
    const QString closing = closingSentence(text);
    EXPECT_TRUE(closing.contains(QStringLiteral("Adhika Maas (Intercalary Month)"))) << text.toStdString();
    EXPECT_FALSE(closing.contains(QStringLiteral("Khar Maas"))) << closing.toStdString();
}

} // namespace
