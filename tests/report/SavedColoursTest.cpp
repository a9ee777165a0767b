// Colours saved in the designers come back at the next start: the entry
// window loads them, and the cover shows, prints and exports in them; the
// designers opened again show them.
#include "report/EntrySearch.h"
#include "controls/Kundali.h"
#include "platform/Messages.h"
#include "platform/gui/OleColor.h"
#include "platform/gui/RecordingCanvas.h"
#include "report/HTML.h"
#include "report/PrintJob.h"
#include "report/clsPDFExporter.h"
#include "report/frmMuhuCover.h"
#include "report/mdiMother.h"
#include "settings/ColorSwatch.h"
#include "settings/frmColorEnv.h"
#include "settings/frmKunEdit.h"
#include "records/Globals.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace Globals;

namespace {

class SavedColoursTest : public ::testing::Test {
protected:
    // Both colour sets are reset to their defaults and the records database is opened read-only,
    // so each test starts from the defaults whatever a test before it left in memory.
    void SetUp() override
    {
        CurPageColors = PageColors{};
        CurKunColors = KunColors{};
        RecosDB = Database::open(Folders::programFile(QStringLiteral("EPHE/COMMON/RECOS.Dat")),
                                 Database::Mode::ReadOnly);
    }
    // The picker stub is removed first, so later swatch clicks stop returning this test's colour.
    // The colours are reset again after the windows close, so nothing saved here stays in memory
    // for the next test.
    void TearDown() override
    {
        ColorSwatch::setPicker(nullptr);
        CloseSearchWindows(entry);
        CurPageColors = PageColors{};
        CurKunColors = KunColors{};
    }
    // Installs a picker that returns `colour` whatever widget and current colour it is given, then
    // clicks the swatch. The swatch takes that colour with no dialog, and the stub stays until the
    // next pick or TearDown.
    static void pick(ColorSwatch *swatch, std::uint32_t colour)
    {
        ColorSwatch::setPicker([colour](QWidget *, std::uint32_t) { return std::optional<std::uint32_t>(colour); });
        QTest::mouseClick(swatch, Qt::LeftButton);
    }
    // Converts a stored colour value to the QColor that the recording canvases report, so both
    // sides of a comparison are of one type.
    static QColor colour(std::uint32_t ole) { return OleColor::toColor(ole); }

    TestSupport::UserDir userDir;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
    std::unique_ptr<frmLogin> entry;
};

} // namespace

TEST_F(SavedColoursTest, ColoursSavedInTheDesignersComeBackAtTheNextStart)
{
    // Five different values, so each check shows which setting reached which element.
    const std::uint32_t heading = 0x00200080, normal = 0x00603010, subhead = 0x00008020;
    const std::uint32_t chartBack = 0x00D0E0F0, chartLines = 0x000000A0;
    {
        // Both designers live only inside this block, so they are destroyed before the simulated
        // restart below. Each designer saves through its own button after its swatches are picked.
        frmKunEdit chart;
        pick(chart.picBackColor, chartBack);
        pick(chart.picLineColor, chartLines);
        QTest::mouseClick(chart.cmdSaveAyanKundStyle, Qt::LeftButton);
        frmColorEnv page;
        pick(page.picHeadingCol, heading);
        pick(page.picNormTextCol, normal);
        pick(page.picSubheadCol, subhead);
        QTest::mouseClick(page.cmdSaveAyanKundStyle, Qt::LeftButton);
    }
    // The next start: nothing in memory but the defaults.
    CurPageColors = PageColors{};
    CurKunColors = KunColors{};
    // Closing the records database along with resetting the colours leaves OpenEntryWindow to load
    // them from what was saved, as a fresh start must.
    RecosDB.reset();
    entry = OpenEntryWindow();
    EXPECT_EQ(CurPageColors.HeadingCol, heading);
    EXPECT_EQ(CurPageColors.NormTextCol, normal);
    EXPECT_EQ(CurKunColors.KunBackColor, chartBack);
    EXPECT_EQ(CurKunColors.KunLineColor, chartLines);
    {
        // The designers show what is in use, not black swatches.
        frmColorEnv page;
        // Swatches and the demo chart are read back from designers opened after the reload.
        EXPECT_EQ(page.picHeadingCol->colour(), heading);
        EXPECT_EQ(page.picNormTextCol->colour(), normal);
        EXPECT_EQ(page.kunDemo->BackColor(), chartBack);
        frmKunEdit chart;
        EXPECT_EQ(chart.picLineColor->colour(), chartLines);
    }

    RunOneDaySearch(*entry);
    // Any recorded message fails the test, and the first message's text is shown.
    ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    mdiMother *w = mdiMother::Loaded();
    ASSERT_NE(w, nullptr);
    // Topic page 0 is expected to be the cover; the cast returns null if it is another page.
    auto *cover = qobject_cast<frmMuhuCover *>(w->TopicPage(0));
    ASSERT_NE(cover, nullptr);
    // On screen.
    EXPECT_EQ(cover->page().element(QStringLiteral("lblMuhuName"))->colour, heading);
    EXPECT_EQ(cover->page().element(QStringLiteral("lblBMDate"))->colour, normal);
    EXPECT_EQ(cover->page().element(QStringLiteral("lblMuhDate"))->colour, subhead);
    EXPECT_EQ(cover->kunMuhu->BackColor(), chartBack);
    EXPECT_EQ(cover->kunMuhu->LineColor(), chartLines);

    // On paper and in the PDF: the muhurtha's name in the heading colour.
    const QString name = cover->labelText(QStringLiteral("lblMuhuName"));
    ASSERT_FALSE(name.isEmpty());
    // Returns the colour of the first text operation whose text equals the muhurtha's name. If
    // there is none it returns an invalid QColor, which then fails the comparison.
    auto colourOf = [&name](const RecordingCanvas &canvas) {
        for (const RecordingCanvas::Op &op : canvas.ops(RecordingCanvas::Kind::Text))
            if (op.text == name)
                return op.textColor;
        return QColor();
    };
    RecordingCanvas paper;
    {
        // The job draws onto `paper`. ActivePrintJobScope makes it the active job only for this
        // block, and EndDoc runs before the block closes.
        CanvasPrintJob job(paper);
        ActivePrintJobScope active(&job);
        Globals::CancelOutput = false;
        OutputTopicPage(cover, OutputMode::Print);
        job.EndDoc();
    }
    EXPECT_EQ(colourOf(paper), colour(heading));
    RecordingCanvas *pdf = nullptr;
    // The exporter's factory makes a recording canvas at 254 units per inch on a 2100 by 2970
    // page. The factory hands that canvas to the exporter as a unique_ptr, and `pdf` keeps a plain
    // pointer to it. The pointer is valid only while the exporter lives.
    clsPDFExporter exporter([&pdf](const QString &) {
        auto c = std::make_unique<RecordingCanvas>(254.0, QSizeF(2100, 2970));
        pdf = c.get();
        return c;
    });
    exporter.setFilename(QStringLiteral("any.pdf"));
    // The factory is expected to have run by the end of StartExport, which is why `pdf` is checked
    // only after it.
    ASSERT_TRUE(exporter.StartExport());
    ASSERT_NE(pdf, nullptr);
    exporter.PrintForm(cover->page(), cover->kunMuhu);
    EXPECT_EQ(colourOf(*pdf), colour(heading));
}
