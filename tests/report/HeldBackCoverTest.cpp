// A best moment that something holds back (Rahu kaal, a closed season) is
// not headed on the cover as a muhurtha found: beside its score the cover
// names what holds it back, with the names of the analysis' verdict. A best
// moment nothing holds back keeps its heading and shows no note.
#include "muhurtha/clsMuhurtha.h"
#include "platform/gui/Twips.h"
#include "report/AnalysisPageFixture.h"
#include "report/CoverLayout.h"
#include "report/frmMuhuCover.h"
#include "support/SearchFixtures.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using AnalysisPages::DelhiPageTest;

const QString NoteHead = QStringLiteral("Held back by ");

// The height and width a label's text takes broken at words to its box.
QSizeF wrapped(const PageElement &e)
{
    const QRectF used = QFontMetricsF(e.font).boundingRect(QRectF(0, 0, e.box.width() / Twips::PerPixel, 1e6),
                                                           Qt::TextWordWrap, e.text);
    return used.size() * Twips::PerPixel;
}

// The note lies in the box of the best muhurtha, under the score, the chart
// and the line between them; its text fits it, and the owner's lines below
// the box stay below it and on the page.
void expectNoteFits(const PageModel &page)
{
    const PageElement &note = *page.element(QStringLiteral("lblBMHeldBack"));
    const QRectF box = page.element(QStringLiteral("Shape1"))->box;
    const QLineF divider = page.element(QStringLiteral("Line3"))->line;
    EXPECT_TRUE(page.isShown(note));
    EXPECT_TRUE(box.contains(note.box)) << note.box.top() << " " << note.box.bottom() << " " << box.bottom();
    for (const char *above : {"lblMuhScore", "lblBMScore", "lblBMScorePercent", "kunMuhu"})
        EXPECT_GE(note.box.top(), page.element(QString::fromLatin1(above))->box.bottom()) << above;
    EXPECT_GE(note.box.top(), std::max(divider.y1(), divider.y2()));
    const QSizeF used = wrapped(note);
    EXPECT_LE(used.width(), note.box.width()) << note.text.toStdString();
    EXPECT_LE(used.height(), note.box.height()) << note.text.toStdString();
    for (const char *below : {"lblDispName", "lblDispAddress"}) {
        const QRectF b = page.element(QString::fromLatin1(below))->box;
        EXPECT_GE(b.top(), box.bottom()) << below;
        EXPECT_LE(b.bottom(), page.size().height()) << below;
    }
}

class HeldBackCoverTest : public DelhiPageTest {
protected:
    static void searchDelhi(const char *name, const char *category, QDate day, double from, double to)
    {
        clsPlanets place;
        SearchFixtures::setDelhi(place.clsPerson());
        CurrentMuhurtha().CheckMuhurtha(QString::fromLatin1(name), QString::fromLatin1(category),
                                        QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(0, 0)), from, to, place);
    }

    // The names in the analysis' verdict, empty when it holds nothing back.
    static QString verdictNames(const QString &analysis)
    {
        static const QRegularExpression verdict(
            QStringLiteral("held back by (.+), under which the texts avoid every new beginning"));
        const QRegularExpressionMatch m = verdict.match(analysis);
        return m.hasMatch() ? m.captured(1) : QString();
    }
};

constexpr const char *Annaprashana = "First Feeding of Grain (Annaprashana)";

TEST_F(HeldBackCoverTest, TheCoverSaysWhatTheAnalysisHoldsTheBestMomentBackBy)
{
    SearchFixtures::WeddingCouple couple;
    for (const auto &person : {Globals::BoyPlanets, Globals::GirlPlanets})
        person->setTextDB(Globals::TextDB, nullptr);
    const QDate monday(2026, 12, 14);
    const struct Case {
        const char *what;
        std::function<void()> run;
        const char *heading;
        const char *heldBy; // a name the note and the verdict give, or null
    } cases[] = {
        // That Monday's Rahu kaal at New Delhi runs from about 08:26 to 09:42.
        {"hours inside Rahu kaal", [&] { searchDelhi(Annaprashana, "BIRTHRITES", monday, 8.40, 9.30); },
         "The Best Moment Found Is Held Back", "Rahu Kaal"},
        {"a moment checked inside Rahu kaal",
         [&] { check(Annaprashana, "BIRTHRITES", SearchFixtures::setDelhi, QDateTime(monday, QTime(9, 0), Qt::UTC)); },
         "The Moment Checked", "Rahu Kaal"},
        {"a wedding sought in khar maas", [] { searchDelhiWedding(QDate(2025, 12, 20), QDate(2025, 12, 21)); },
         "No Suitable Muhurtha Found", "Khar Maas"},
        {"hours after Rahu kaal", [&] { searchDelhi(Annaprashana, "BIRTHRITES", monday, 10.00, 12.00); },
         "The Best Muhurtha Found", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
        const QString analysis = analysisText();
        frmMuhuCover cover;
        cover.Load();
        EXPECT_EQ(cover.labelText(QStringLiteral("lblBestMuhurtha")), QString::fromLatin1(c.heading));
        const PageElement &note = *cover.page().element(QStringLiteral("lblBMHeldBack"));
        const QString names = verdictNames(analysis);
        if (!c.heldBy) {
            EXPECT_TRUE(names.isEmpty()) << names.toStdString();
            EXPECT_FALSE(cover.page().isShown(note)) << note.text.toStdString();
            EXPECT_EQ(cover.page().element(QStringLiteral("Shape1"))->box,
                      CoverLayout::Build().element(QStringLiteral("Shape1"))->box);
            continue;
        }
        EXPECT_TRUE(names.contains(QString::fromLatin1(c.heldBy))) << analysis.toStdString();
        EXPECT_TRUE(analysis.contains(QStringLiteral("The work should not be begun at this time")));
        EXPECT_TRUE(note.text.startsWith(NoteHead + names + QLatin1Char('.'))) << note.text.toStdString();
        expectNoteFits(cover.page());
    }
}

// However many names hold the moment back, the note fits at the foot of
// the box, naming every one, and the page still holds the owner's lines.
TEST(HeldBackNote, FitsUnderTheScoreWhateverItNames)
{
    const QStringList names = {"Rahu Kaal", "Bhadra (Vishti Karana)", "Poisonous Hours of the Weekday",
                               "Combustion of Jupiter or Venus", "Adhika Maas (Intercalary Month)", "Khar Maas",
                               "Hari Shayan (Chaturmas)", "Latta Dosha", "Paat Dosha", "Kranti Samya Dosha",
                               "Yuti Dosha", "Jamitra Dosha", "Upagraha Dosha", "Burnt Tithi (Dagdha)"};
    for (const double points : {10.0, 14.0}) {
        for (const qsizetype count : {1, 2, 14}) {
            SCOPED_TRACE(std::to_string(points) + " points, " + std::to_string(count) + " names");
            PageModel page = CoverLayout::Build();
            page.element(QStringLiteral("lblBMHeldBack"))->font.setPointSizeF(points);
            const QString text = NoteHead + names.mid(0, count).join(QStringLiteral(", ")) +
                                 QStringLiteral(". The work should not be begun at this time.");
            CoverLayout::FitHeldBackNote(page, text);
            EXPECT_EQ(page.element(QStringLiteral("lblBMHeldBack"))->text, text);
            expectNoteFits(page);
        }
    }
}

} // namespace
