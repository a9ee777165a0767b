// The result pages of real searches at the edges of the day: a lagna window
// round midnight, a moment before sunrise, a place without a sunrise, and
// the check of one moment, on the screen and on paper.
#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/gui/Twips.h"
#include "records/Globals.h"
#include "records/clsPerson.h"
#include "report/CoverLayout.h"
#include "report/HTML.h"
#include "report/PrintJob.h"
#include "report/frmMuhuCover.h"
#include "report/frmMuhuTxt.h"
#include "startup/ReportFontInstaller.h"
#include "support/TestSupport.h"
#include "report/PrintTestSupport.h"

#include <QRawFont>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Site {
    int latDeg, latMin;
    const char *ns;
    int longDeg, longMin;
    const char *ew;
    double gmt;
    const char *city, *country;
};

const Site Delhi{28, 39, "N", 77, 13, "E", 5.5, "New Delhi", "India"};
const Site Tromso{69, 39, "N", 18, 57, "E", 1, "Tromso", "Norway"};

void setAt(clsPerson &p, const Site &place, const QDateTime &moment)
{
    p.setLatDeg(place.latDeg);
    p.setLatMT(place.latMin);
    p.setTextNS(QString::fromLatin1(place.ns));
    p.setLongDeg(place.longDeg);
    p.setLongMT(place.longMin);
    p.setTextEW(QString::fromLatin1(place.ew));
    p.setGMTDIFF(place.gmt);
    p.setPLOB(QString::fromLatin1(place.city));
    p.setCountry(QString::fromLatin1(place.country));
    p.SetBirthDate(moment);
    p.setSeconds(0);
}

class MomentPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals::TextDB =
            Database::open(Folders::programFile(QStringLiteral("EPHE/ENGLISH/ENGLISH.Dat")), Database::Mode::ReadOnly);
        Globals::PersonPlanets = chartAt(Delhi, QDateTime(QDate(1990, 8, 15), QTime(14, 30), Qt::UTC));
        Globals::PersonPlanets->clsPerson().setName(QStringLiteral("Ravi"));
        Globals::PersonPlanets->Calculate();
        CurrentMuhurtha().setPlanets(chartAt(Delhi, {}));
    }
    void TearDown() override
    {
        Globals::ReleaseSessionObjects();
        Globals::TextDB.reset();
    }

    static std::shared_ptr<clsPlanets> chartAt(const Site &place, const QDateTime &moment)
    {
        auto c = std::make_shared<clsPlanets>();
        c->setTextDB(Globals::TextDB, nullptr);
        setAt(c->clsPerson(), place, moment.isValid() ? moment : QDateTime(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC));
        return c;
    }

    static void checkMoment(const Site &place, const QDateTime &moment)
    {
        auto chart = chartAt(place, moment);
        CurrentMuhurtha().CheckMuhuMoment(QStringLiteral("Opening a Shop"), QStringLiteral("Business"), *chart);
    }

    static QString analysisText()
    {
        frmMuhuTxt page;
        page.Load();
        return page.rtfText->toPlainText();
    }

    TestSupport::UserDir userDir;
};

// Half an hour after midnight on Sunday 23 November 2025 at Delhi: the
// moment still belongs to Saturday, and the cover shows the moment itself,
// on screen and on paper, with no span around it.
TEST_F(MomentPagesTest, TheCoverShowsTheCheckedMomentOnScreenAndOnPaper)
{
    checkMoment(Delhi, QDateTime(QDate(2025, 11, 23), QTime(0, 30), Qt::UTC));
    frmMuhuCover cover;
    cover.Load();
    EXPECT_EQ(cover.labelText(QStringLiteral("lblBMFrom")), QStringLiteral("12:30 AM"));
    EXPECT_EQ(cover.labelText(QStringLiteral("lblMuhuFrom")), QStringLiteral("Time"));
    EXPECT_EQ(cover.labelText(QStringLiteral("lblBMDate")), QStringLiteral("23 November 2025"));
    EXPECT_EQ(cover.labelText(QStringLiteral("lblBMDay")), QStringLiteral("Saturday"));
    for (const char *hidden : {"lblMuhuTo", "lblBMTo"})
        EXPECT_FALSE(cover.page().isShown(*cover.page().element(QString::fromLatin1(hidden)))) << hidden;
    // A checked moment is no search's best.
    EXPECT_EQ(cover.labelText(QStringLiteral("lblBestMuhurtha")), QStringLiteral("The Moment Checked"));
    EXPECT_EQ(cover.labelText(QStringLiteral("lblMuhuDet")), QStringLiteral("Details of the Check"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cover.pdf"));
    auto printer = PrintTest::pdfPrinter(file);
    {
        PrinterPrintJob job(*printer);
        ActivePrintJobScope active(&job);
        Globals::PageNo = 1;
        OutputTopicPage(&cover, OutputMode::Print);
        ASSERT_TRUE(job.EndDoc());
    }
    const QString paper = PrintTest::pdfText(file, 1).simplified();
    EXPECT_TRUE(paper.contains(QStringLiteral("12:30 AM"))) << paper.toStdString();
    EXPECT_TRUE(paper.contains(QStringLiteral("Saturday"))) << paper.toStdString();
    Globals::PageNo = 0;
}

TEST_F(MomentPagesTest, TheAnalysisOfACheckedMomentReadsAsOneAndExplainsItsDay)
{
    checkMoment(Delhi, QDateTime(QDate(2025, 11, 23), QTime(0, 30), Qt::UTC));
    const QString text = analysisText();
    EXPECT_TRUE(text.contains(QStringLiteral("Result of the Check")));
    EXPECT_FALSE(text.contains(QStringLiteral("Result of the Search")));
    for (const char *searchWord : {"widen", "span", "Search a longer", "look further"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(searchWord), Qt::CaseInsensitive)) << searchWord;
    EXPECT_TRUE(text.contains(QStringLiteral("This moment comes before sunrise")));
    EXPECT_TRUE(text.contains(QStringLiteral("still belongs to Saturday, although its date is a Sunday")));
}

TEST_F(MomentPagesTest, TheAnalysisOfASearchStillSpeaksOfTheSearch)
{
    auto chart = chartAt(Delhi, QDateTime(QDate(2025, 3, 1), QTime(6, 0), Qt::UTC));
    CurrentMuhurtha().CheckMuhurtha(QStringLiteral("Opening a Shop"), QStringLiteral("Business"),
                                    QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 1), QTime(0, 0)),
                                    8.00, 18.00, *chart);
    const QString text = analysisText();
    EXPECT_TRUE(text.contains(QStringLiteral("Result of the Search")));
    EXPECT_FALSE(text.contains(QStringLiteral("before sunrise")));
    EXPECT_FALSE(text.contains(QStringLiteral("Sunrise could not be found")));
    frmMuhuCover cover;
    cover.Load();
    EXPECT_EQ(cover.labelText(QStringLiteral("lblBestMuhurtha")), QStringLiteral("The Best Muhurtha Found"));
}

// The note on the day says only what holds for the moment: a polar day or
// night or the night after a polar day (the rules counted from sunrise left
// out), a moment before its date's sunrise however late that comes, or a
// date without a sunrise of its own inside a daytime that began the evening
// before; and the cover takes the same weekday.
TEST_F(MomentPagesTest, TheDayNoteSaysWhatHoldsForTheMoment)
{
    const Site Kiruna{67, 51, "N", 20, 14, "E", 1, "Kiruna", "Sweden"};
    const Site Norilsk{69, 21, "N", 88, 12, "E", 7, "Norilsk", "Russia"};
    const Site Utqiagvik{71, 17, "N", 156, 47, "W", -9, "Utqiagvik", "United States"};
    const Site Longyearbyen{78, 13, "N", 15, 38, "E", 1, "Longyearbyen", "Norway"};
    const Site Night68N{68, 7, "N", 0, 0, "E", 0, "68N07 0E", "Norway"};
    const Site London{51, 30, "N", 0, 7, "W", 0, "London", "United Kingdom"};
    const struct {
        const Site &site;
        QDateTime moment;
        std::vector<const char *> says, never;
        const char *day;
    } cases[] = {
        // Midsummer: the Sun stays up for weeks.
        {Tromso, QDateTime(QDate(2025, 6, 20), QTime(11, 0), Qt::UTC),
         {"stays above the horizon here for a day or more", "left out of the score"},
         {"does not rise or set", "belongs to"}, "Friday"},
        // The Sun rose late on Friday 10 July and sets again on the 11th.
        {Kiruna, QDateTime(QDate(2026, 7, 11), QTime(12, 0), Qt::UTC),
         {"holds no sunrise of its own", "on 10/07/2026", "still belongs to Friday, although its date is a Saturday"},
         {"left out of the score", "comes before sunrise", "could not be found"}, "Friday"},
        // It set at 00:34 and rises at 01:33: the moment between belongs
        // to the day that began on Friday 22 May.
        {Norilsk, QDateTime(QDate(2026, 5, 23), QTime(1, 0), Qt::UTC),
         {"This moment comes before sunrise", "on 22/05/2026", "still belongs to Friday, although its date is a Saturday"},
         {"left out of the score", "does not set"}, "Friday"},
        // The midnight sun's last days: the Sun sets at 23:12 on 22 August,
        // so the date is no day without a sunset, but the moment lies in a
        // stretch of months without one.
        {Longyearbyen, QDateTime(QDate(2026, 8, 22), QTime(12, 0), Qt::UTC),
         {"stays above the horizon here for a day or more", "left out of the score"},
         {"does not rise or set", "on this day", "belongs to"}, "Saturday"},
        // It set at 00:34, before the date's sunrise at 01:33, and then
        // stays up for weeks.
        {Norilsk, QDateTime(QDate(2026, 5, 23), QTime(12, 0), Qt::UTC),
         {"stays above the horizon here for a day or more", "left out of the score"},
         {"does not set here on this day", "belongs to"}, "Saturday"},
        // Minutes before the first sunrise after the polar night.
        {Utqiagvik, QDateTime(QDate(2027, 1, 26), QTime(12, 50), Qt::UTC),
         {"stays below the horizon here for a day or more", "left out of the score"},
         {"belongs to", "does not rise or set"}, "Tuesday"},
        // The first night after the polar day, from 00:04 to 00:08 on
        // Tuesday 13 July: the sunrise before it opened the polar day, on a
        // Monday weeks before, and opens no day of this night.
        {Night68N, QDateTime(QDate(2027, 7, 13), QTime(0, 5), Qt::UTC),
         {"after staying above the horizon for a day or more", "opened no day for this night", "left out of the score"},
         {"belongs to", "stays below the horizon"}, "Tuesday"},
        // Autumn mornings, a minute or three before a sunrise that comes
        // later than a day after the one before: still the day before.
        {London, QDateTime(QDate(2026, 10, 2), QTime(6, 7), Qt::UTC),
         {"This moment comes before sunrise", "on 01/10/2026", "still belongs to Thursday, although its date is a Friday"},
         {"after staying above the horizon", "left out of the score"}, "Thursday"},
        {Tromso, QDateTime(QDate(2026, 11, 17), QTime(10, 0), Qt::UTC),
         {"This moment comes before sunrise", "on 16/11/2026", "still belongs to Monday, although its date is a Tuesday"},
         {"after staying above the horizon", "left out of the score"}, "Monday"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.moment.toString(Qt::ISODate).toStdString());
        checkMoment(c.site, c.moment);
        const QString text = analysisText();
        for (const char *phrase : c.says)
            EXPECT_TRUE(text.contains(QString::fromUtf8(phrase))) << phrase << "\n" << text.toStdString();
        for (const char *phrase : c.never)
            EXPECT_FALSE(text.contains(QString::fromUtf8(phrase))) << phrase;
        frmMuhuCover cover;
        cover.Load();
        EXPECT_EQ(cover.labelText(QStringLiteral("lblBMDay")), QString::fromLatin1(c.day));
    }
}

// The logo is drawn in the astrology face; the font shipped for that face
// has the glyph, so it is never replaced by another font's character.
TEST(ReportLogoTest, TheShippedAstrologyFontHasTheLogoGlyph)
{
    const QString glyph = CoverLayout::LogoGlyph();
    ASSERT_EQ(glyph.size(), 1);
    QString file;
    for (const ReportFont &f : ReportFontInstaller::Fonts()) {
        if (f.face == QLatin1String("Zorvik Astro"))
            file = Folders::programFile(QStringLiteral("EPHE/Fonti/") + f.file);
    }
    ASSERT_FALSE(file.isEmpty());
    QRawFont font(file, 36);
    ASSERT_TRUE(font.isValid()) << file.toStdString();
    EXPECT_TRUE(font.supportsCharacter(glyph.at(0)));
}

} // namespace
