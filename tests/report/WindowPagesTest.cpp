// What the result pages claim of the moment they show: the window of a
// search's best moment, the one moment of a check, a verdict that a finding
// holds back, and what breaks the lagna's purity.
#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/gui/Twips.h"
#include "records/Globals.h"
#include "records/clsPerson.h"
#include "report/AnalysisPageFixture.h"
#include "report/frmMuhuCover.h"
#include "report/frmMuhuTxt.h"
#include "support/SearchFixtures.h"
#include "support/TestSupport.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using namespace SearchFixtures;
using AnalysisPages::chartAt;

void setMumbai(clsPerson &p)
{
    setPlace(p, 18, 58, QStringLiteral("N"), 72, 50, QStringLiteral("E"), 5.5, QStringLiteral("Mumbai"),
             QStringLiteral("India"));
}

void setChennai(clsPerson &p)
{
    setPlace(p, 13, 5, QStringLiteral("N"), 80, 17, QStringLiteral("E"), 5.5, QStringLiteral("Chennai"),
             QStringLiteral("India"));
}

// "01:38 PM" as a time of day.
QTime timeOf(const QString &text)
{
    return QTime::fromString(text, QStringLiteral("hh:mm AP"));
}

class WindowPagesTest : public AnalysisPages::PageTest {
protected:
    WindowPagesTest()
        : PageTest(setMumbai, QDateTime(QDate(1990, 8, 15), QTime(14, 30), Qt::UTC),
                   QDateTime(QDate(2027, 1, 1), QTime(12, 0), Qt::UTC))
    {
    }
};

// The cover gives the window the engine found, not the lagna's whole span,
// and the verdict above it says no more than its findings allow.
TEST_F(WindowPagesTest, TheCoverOfTheMumbaiVehicleSearchShowsTheWindow)
{
    auto place = chartAt(setMumbai, {});
    clsMuhurtha &engine = CurrentMuhurtha();
    engine.CheckMuhurtha(QStringLiteral("Buying a Vehicle"), QStringLiteral("BUYSELL"),
                         QDateTime(QDate(2027, 3, 1), QTime(0, 0)), QDateTime(QDate(2027, 3, 14), QTime(0, 0)), 6.00,
                         21.00, *place);
    frmMuhuCover cover;
    cover.Load();
    EXPECT_EQ(timeOf(cover.labelText(QStringLiteral("lblBMFrom"))), engine.BestWindowStart().time());
    EXPECT_EQ(timeOf(cover.labelText(QStringLiteral("lblBMTo"))), engine.BestWindowEnd().time());
    EXPECT_EQ(cover.labelText(QStringLiteral("lblMuhuFrom")), QStringLiteral("From"));
    EXPECT_TRUE(cover.page().isShown(*cover.page().element(QStringLiteral("lblBMTo"))));
    if (!present("RAHUKAAL") && !present("BHADRABAD"))
        EXPECT_FALSE(analysisText().contains(QStringLiteral("held back")));
}

// Three checks on one day at Chennai: each shows its own moment, and none
// a span.
TEST_F(WindowPagesTest, ACheckedMomentIsShownAsItselfWithNoSpan)
{
    for (const QTime t : {QTime(11, 38), QTime(12, 15), QTime(13, 6)}) {
        check("Entering a New House (Griha Pravesh)", "ENTERHOME", setChennai, QDateTime(QDate(2027, 2, 17), t, Qt::UTC));
        frmMuhuCover cover;
        cover.Load();
        EXPECT_EQ(timeOf(cover.labelText(QStringLiteral("lblBMFrom"))), t);
        EXPECT_EQ(cover.labelText(QStringLiteral("lblMuhuFrom")), QStringLiteral("Time"));
        EXPECT_EQ(cover.labelText(QStringLiteral("lblBMDate")), QStringLiteral("17 February 2027"));
        for (const char *hidden : {"lblMuhuTo", "lblBMTo"})
            EXPECT_FALSE(cover.page().isShown(*cover.page().element(QString::fromLatin1(hidden)))) << hidden;
    }
    frmMuhuCover cover;
    cover.Load();
    EXPECT_EQ(cover.labelText(QStringLiteral("lblBMFrom")), QStringLiteral("01:06 PM"));
}

// Friday 5 March 2027 at noon, Mumbai, lies in Rahu kaal by the engine's own
// check: whatever the score, the verdict neither praises the moment nor
// bids the work begin, and it names Rahu kaal.
TEST_F(WindowPagesTest, AVerdictBesideRahuKaalSaysWhatHoldsItBack)
{
    check("Buying a Vehicle", "BUYSELL", setMumbai, QDateTime(QDate(2027, 3, 5), QTime(12, 0), Qt::UTC));
    ASSERT_TRUE(present("RAHUKAAL")) << CurrentMuhurtha().BestMuhuFructElems().toStdString();
    const QString text = analysisText();
    for (const char *praise : {"outstanding", "excellent", "very good", "begin the work at this time", "with confidence",
                               "will serve"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(praise), Qt::CaseInsensitive)) << praise;
    EXPECT_TRUE(text.contains(QStringLiteral("held back by Rahu Kaal"))) << text.toStdString();
}

// A moment whose lagna is not pure: the paragraph names each body that
// breaks it with its house, and the chart has that body in that house.
TEST_F(WindowPagesTest, TheLagnaPurityParagraphNamesTheBodyAndTheHouse)
{
    QDateTime moment(QDate(2027, 2, 17), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < 48 && !present("LAGNASHUDDHI"); ++i, moment = moment.addSecs(30 * 60))
        check("Entering a New House (Griha Pravesh)", "ENTERHOME", setChennai, moment);
    ASSERT_TRUE(present("LAGNASHUDDHI"));
    const QString text = analysisText();
    const QRegularExpression broken(QStringLiteral("the purity is broken by ([^.]+)\\."));
    const QRegularExpressionMatch m = broken.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    clsPlanets &best = *CurrentMuhurtha().BestPlanets();
    best.setTextDB(Globals::TextDB, nullptr);
    const int lagna = best.PlanetRashiNum(0);
    for (const QString &placement : m.captured(1).split(QStringLiteral(", "))) {
        const QRegularExpressionMatch p = QRegularExpression(QStringLiteral("^(.+) in house (\\d+)$")).match(placement);
        ASSERT_TRUE(p.hasMatch()) << placement.toStdString();
        int body = -1;
        for (int b = 1; b <= 9; ++b) {
            if (best.PlanetNameFull(b).toString() == p.captured(1))
                body = b;
        }
        ASSERT_GE(body, 1) << placement.toStdString();
        EXPECT_EQ((best.PlanetRashiNum(body) - lagna + 12) % 12 + 1, p.captured(2).toInt()) << placement.toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("own lord stands in the lagna")));
}

// Hours that run past midnight, sampled at 23:30 alone: the window runs on
// into the next date while the findings hold, its end carries that date, and
// the row still fits beside the chart.
TEST_F(WindowPagesTest, AWindowPastMidnightDatesItsEndAndFitsItsRow)
{
    auto place = chartAt(setMumbai, {});
    clsMuhurtha &engine = CurrentMuhurtha();
    engine.CheckMuhurtha(QStringLiteral("Opening a Shop"), QStringLiteral("Business"),
                         QDateTime(QDate(2025, 11, 3), QTime(0, 0)), QDateTime(QDate(2025, 11, 3), QTime(0, 0)),
                         23.30, 1.00, *place);
    ASSERT_EQ(engine.BestMuhuDate(), QDateTime(QDate(2025, 11, 3), QTime(23, 30), Qt::UTC));
    ASSERT_EQ(engine.BestWindowEnd().date(), QDate(2025, 11, 4));
    frmMuhuCover cover;
    cover.Load();
    const QString from = cover.labelText(QStringLiteral("lblBMFrom"));
    const QString to = cover.labelText(QStringLiteral("lblBMTo"));
    EXPECT_EQ(from, QStringLiteral("11:30 PM"));
    ASSERT_TRUE(to.startsWith(QStringLiteral("04/11/2025 "))) << to.toStdString();
    EXPECT_EQ(timeOf(to.mid(11)), engine.BestWindowEnd().time());
    const PageModel &page = cover.page();
    const PageElement *fromBox = page.element(QStringLiteral("lblBMFrom"));
    const PageElement *caption = page.element(QStringLiteral("lblMuhuTo"));
    const PageElement *toBox = page.element(QStringLiteral("lblBMTo"));
    for (const PageElement *e : {fromBox, caption, toBox}) {
        const double width = QFontMetricsF(e->font).horizontalAdvance(e->text) * Twips::PerPixel;
        EXPECT_LE(width, e->box.width()) << e->name.toStdString();
    }
    EXPECT_LE(fromBox->box.right(), caption->box.left());
    EXPECT_LE(caption->box.right(), toBox->box.left());
    EXPECT_LT(toBox->box.right(), 5640);
}

} // namespace
