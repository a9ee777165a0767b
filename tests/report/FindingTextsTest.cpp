// What the analysis page and the cover say the rules found: the lagna's
// purity as it is, the intercalary month by its own name on every line and
// by the month the almanacs give it, and a checked moment that several
// doshas close. Every sentence is read from the report language's tables.
#include "calc/clsPlanets.h"
#include "muhurtha/ScoreBook.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/gui/Twips.h"
#include "records/Globals.h"
#include "records/clsPerson.h"
#include "report/AnalysisPageFixture.h"
#include "report/frmMuhuCover.h"
#include "report/MuhuAnalysisWriter.h"
#include "report/frmMuhuTxt.h"
#include "support/SearchFixtures.h"
#include "support/TestSupport.h"

#include <QFontMetricsF>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace SearchFixtures;
using AnalysisPages::delhiChart;

QString muhuText(const char *head, const char *category)
{
    return CurrentMuhurtha()
        .Planets()
        ->GetHeadValue(TextTableKind::Muhu, QString::fromLatin1(head), QString::fromLatin1(category))
        .toString();
}

QString generalText(const QString &head, const char *category)
{
    return CurrentMuhurtha()
        .Planets()
        ->GetHeadValue(TextTableKind::CNVT, head, QString::fromLatin1(category))
        .toString();
}

QString elementName(const QString &code)
{
    return CurrentMuhurtha().Planets()->GetHeadValue(TextTableKind::Muhu, code, QStringLiteral("MuhuElems")).toString();
}

// What a text with one "%1" was filled with on the page; nothing when the
// page does not hold the text.
std::optional<QString> filledIn(const QString &page, const QString &pattern)
{
    const qsizetype at = pattern.indexOf(QStringLiteral("%1"));
    if (at < 0)
        return std::nullopt;
    const QString before = pattern.left(at);
    const QString after = pattern.mid(at + 2);
    const qsizetype start = page.indexOf(before);
    if (start < 0)
        return std::nullopt;
    const qsizetype from = start + before.size();
    const qsizetype end = after.isEmpty() ? page.indexOf(QLatin1Char('\n'), from) : page.indexOf(after, from);
    if (end < 0)
        return std::nullopt;
    return page.mid(from, end - from);
}

class FindingTextsTest : public AnalysisPages::DelhiPageTest {
protected:
    using PageTest::check;
    static void check(const char *name, const char *category, const QDateTime &at)
    {
        check(name, category, setDelhi, at);
    }
};

// Moments of one day at New Delhi, half an hour apart, some with a pure lagna
// and some with a broken one: the purity paragraph follows the finding.
TEST_F(FindingTextsTest, ThePurityParagraphFollowsTheFinding)
{
    const QString pure = muhuText("LAGNASHUDDHIGOOD", "MUHUPRED");
    const QString spoiled = muhuText("LAGNASHUDDHIBAD", "MUHUPRED");
    const QString broken = muhuText("LAGNASHUDDHIBROKEN", "MUHUPRED");
    ASSERT_FALSE(pure.isEmpty() || spoiled.isEmpty() || broken.isEmpty());
    int pureSeen = 0, brokenSeen = 0;
    QDateTime at(QDate(2026, 12, 3), QTime(0, 0));
    for (int i = 0; i < 48; ++i, at = at.addSecs(30 * 60)) {
        check("Marriage (Vivaha)", "Marriage", at);
        const QString text = analysisText();
        SCOPED_TRACE(at.toString(Qt::ISODate).toStdString());
        if (present("LAGNASHUDDHI")) {
            ++brokenSeen;
            EXPECT_TRUE(text.contains(spoiled));
            const std::optional<QString> named = filledIn(text, broken);
            ASSERT_TRUE(named.has_value()) << text.toStdString();
            EXPECT_FALSE(named->isEmpty());
            EXPECT_FALSE(text.contains(pure));
        } else {
            ++pureSeen;
            EXPECT_TRUE(text.contains(pure)) << text.toStdString();
            EXPECT_FALSE(text.contains(spoiled));
            EXPECT_FALSE(filledIn(text, broken).has_value());
        }
    }
    EXPECT_GT(pureSeen, 0);
    EXPECT_GT(brokenSeen, 0);
}

// A wedding sought in the intercalary Jyeshtha of 2026 (17 May to 15 June,
// the Sun in Taurus throughout): the closing sentence, the verdict and the
// headings all name the intercalary month, none khar maas, and the month is
// named as the almanacs name it.
TEST_F(FindingTextsTest, TheIntercalaryWeddingSpanNamesOneSeasonOnEveryLine)
{
    WeddingCouple couple;
    searchDelhiWedding(QDate(2026, 5, 18), QDate(2026, 6, 14));
    ASSERT_TRUE(CurrentMuhurtha().NoPermittedMoment());
    const QString text = analysisText();
    const QString adhika = elementName(QStringLiteral("ADHIKMAAS"));
    const QString khar = elementName(QStringLiteral("KHARMAAS"));
    ASSERT_FALSE(adhika.isEmpty() || khar.isEmpty());

    const std::optional<QString> closing = filledIn(text, muhuText("NOPERMITTED", "SpanNote"));
    const std::optional<QString> heldBack = filledIn(text, muhuText("HELDBACK", "Muhuscore"));
    ASSERT_TRUE(closing && heldBack) << text.toStdString();
    EXPECT_TRUE(closing->contains(adhika)) << closing->toStdString();
    EXPECT_TRUE(heldBack->contains(adhika)) << heldBack->toStdString();
    for (const QString &name : closing->split(QStringLiteral(", ")))
        EXPECT_TRUE(heldBack->contains(name)) << name.toStdString();
    EXPECT_FALSE(text.contains(khar)) << text.toStdString();

    const QString jyeshtha = generalText(QStringLiteral("2"), "IndianMonths");
    const QString marked = generalText(QStringLiteral("Adhika"), "IntercalaryMonth");
    const std::optional<QString> month = filledIn(text, muhuText("ADHIKMAASNAME", "MUHUPRED"));
    ASSERT_TRUE(month.has_value()) << text.toStdString();
    EXPECT_EQ(*month, QString(marked).replace(QStringLiteral("%1"), jyeshtha));
}

// The cover names the month of the best moment as the almanacs do: an
// intercalary month by the month it comes before, marked as intercalary
// (adhika Jyeshtha 2026, adhika Shravana 2023, adhika Chaitra 2029, adhika
// Ashwin 2020), the
// other months by the Sun's sign as before.
TEST_F(FindingTextsTest, TheCoverNamesTheMonthAsTheAlmanacsDo)
{
    const struct {
        QDate date;
        int month; // row of the month names: 1 Vaishakha .. 12 Chaitra
        bool intercalary;
    } cases[] = {
        {QDate(2026, 5, 29), 2, true},  {QDate(2026, 4, 29), 1, false}, {QDate(2026, 6, 20), 3, false},
        {QDate(2023, 7, 21), 4, true},  {QDate(2023, 8, 25), 5, false}, {QDate(2029, 3, 22), 12, true},
        {QDate(2020, 9, 25), 6, true},
    };
    const QString marked = generalText(QStringLiteral("Adhika"), "IntercalaryMonth");
    ASSERT_TRUE(marked.contains(QStringLiteral("%1")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        check("Opening a Shop", "Business", QDateTime(c.date, QTime(12, 0)));
        frmMuhuCover cover;
        cover.Load();
        const QString name = generalText(QString::number(c.month), "IndianMonths");
        ASSERT_FALSE(name.isEmpty());
        const QString expected = c.intercalary ? QString(marked).replace(QStringLiteral("%1"), name) : name;
        EXPECT_EQ(cover.labelText(QStringLiteral("lblBMMonth")), expected);
        // The marked name still fits its box.
        const PageElement *box = cover.page().element(QStringLiteral("lblBMMonth"));
        ASSERT_NE(box, nullptr);
        EXPECT_LE(QFontMetricsF(box->font).horizontalAdvance(box->text) * Twips::PerPixel, box->box.width());
    }
}

// A wedding moment checked at New Delhi that three doshas close together:
// the page says it is closed and by which doshas, as of a span, and the
// verdict names them in place of a band's words.
TEST_F(FindingTextsTest, ACheckedMomentClosedByDoshasIsSaidToBeClosed)
{
    WeddingCouple couple;
    QDateTime at(QDate(2027, 1, 10), QTime(6, 0));
    QStringList doshas;
    for (int i = 0; i < 24 * 40 && doshas.size() < 3; ++i, at = at.addSecs(3600)) {
        check("Marriage (Vivaha)", "Marriage", at);
        doshas.clear();
        for (const QString &code : CurrentMuhurtha().BestMuhuProhibitions()) {
            if (!ScoreBook::IsDosha(code)) {
                doshas.clear();
                break;
            }
            doshas << code;
        }
    }
    ASSERT_GE(doshas.size(), 3) << "no moment closed by doshas alone";
    SCOPED_TRACE(at.addSecs(-3600).toString(Qt::ISODate).toStdString());
    const QString text = analysisText();
    const std::optional<QString> closing = filledIn(text, muhuText("CLOSED", "MomentNote"));
    const std::optional<QString> heldBack = filledIn(text, muhuText("HELDBACK", "Momentscore"));
    ASSERT_TRUE(closing && heldBack) << text.toStdString();
    for (const QString &code : doshas) {
        EXPECT_TRUE(closing->contains(elementName(code))) << code.toStdString();
        EXPECT_TRUE(heldBack->contains(elementName(code))) << code.toStdString();
    }
    for (int band = 10; band <= 100; band += 10)
        EXPECT_FALSE(text.contains(muhuText(QByteArray::number(band).constData(), "Momentscore"))) << band;
}

// Whatever band the score reaches, from the lowest percentage of a band to
// the highest, a finding that holds the moment back takes the band's place:
// no band's words stand above it, of a search or of a checked moment.
TEST_F(FindingTextsTest, NoBandStandsAboveAFindingThatHoldsTheMomentBack)
{
    for (const bool momentCheck : {false, true}) {
        const char *category = momentCheck ? "Momentscore" : "Muhuscore";
        for (const double percent : {0.0, 9.4, 59.5, 60.0, 69.23, 80.0, 89.6, 90.16, 100.0}) {
            SCOPED_TRACE(std::to_string(percent) + (momentCheck ? " moment" : " span"));
            MuhuAnalysisInput input;
            input.textChart = CurrentMuhurtha().Planets().get();
            input.muhuCode = QStringLiteral("VIVAHA");
            input.muhuElements = QStringLiteral("RAHUKAAL");
            input.fructElems = QStringLiteral("RAHUKAAL--20:");
            input.percent = percent;
            input.momentCheck = momentCheck;
            input.heldBackCodes = {QStringLiteral("RAHUKAAL")};
            frmMuhuTxt page;
            page.Load(input);
            const QString text = page.rtfText->toPlainText();
            const std::optional<QString> heldBack = filledIn(text, muhuText("HELDBACK", category));
            ASSERT_TRUE(heldBack.has_value()) << text.toStdString();
            EXPECT_EQ(*heldBack, elementName(QStringLiteral("RAHUKAAL")));
            for (int band = 10; band <= 100; band += 10)
                EXPECT_FALSE(text.contains(muhuText(QByteArray::number(band).constData(), category))) << band;
        }
    }
}

} // namespace
