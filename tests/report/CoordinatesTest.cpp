// A place's latitude and longitude as the report shows them, after a real
// search through the entry window: degrees, a point and the minutes' two
// digits with the hemisphere, the same on the cover, on the printed page and
// in the exported PDF.
#include "report/EntrySearch.h"
#include "controls/ImageButton.h"
#include "entry/BirthFields.h"
#include "entry/PlaceFields.h"
#include "entry/frmLogin.h"
#include "platform/Messages.h"
#include "records/Globals.h"
#include "records/Place.h"
#include "report/HTML.h"
#include "report/PrintJob.h"
#include "report/PrintTestSupport.h"
#include "report/SaveFileDialog.h"
#include "report/frmMuhuCover.h"
#include "report/mdiMother.h"
#include "startup/SessionReset.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Builds a Place from its parts; each hemisphere letter is stored as a single Latin-1 character,
// and the offset is kept as the whole minutes passed in, such as 330 or -300 in the cases below.
Place at(const char *city, const char *country, int latDeg, int latMin, char ns, int longDeg, int longMin, char ew,
         int gmtMinutes)
{
    Place p;
    p.city = QString::fromLatin1(city);
    p.country = QString::fromLatin1(country);
    p.latDeg = latDeg;
    p.latMin = latMin;
    p.ns = QLatin1Char(ns);
    p.longDeg = longDeg;
    p.longMin = longMin;
    p.ew = QLatin1Char(ew);
    p.gmtMinutes = gmtMinutes;
    return p;
}

QStringList words(const QString &text)
{
    // Splits on every run of whitespace and drops empty parts, so " 19.04\n N " gives ["19.04",
    // "N"]; leading, trailing and line-break spacing never matter.
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Whether the words of `wanted` stand one after another in `in`.
bool together(const QString &wanted, const QString &in)
{
    // Slides a window the width of `wanted` along `in`. For "0.05 S" in "Lat 0.05 S Long", i runs
    // 0..2 and matches at 1; an empty `wanted` matches at i = 0.
    const QStringList w = words(wanted), all = words(in);
    // The bound i + w.size() <= all.size() keeps each mid() window inside the list.
    for (qsizetype i = 0; i + w.size() <= all.size(); ++i)
        if (all.mid(i, w.size()) == w)
            return true;
    return false;
}

// Each test gets a fresh user folder, message recorder, entry window and temporary output folder.
class CoordinatesTest : public ::testing::Test {
protected:
    void SetUp() override { entry = OpenEntryWindow(); }
    void TearDown() override
    {
        // The chooser set in the test captures a path inside `out`, so it is cleared before the
        // fixture goes and cannot reach a later test.
        SaveFileDialog::SetChooser(nullptr);
        CloseSearchWindows(entry);
    }

    // One day's search at `muhurtha` for a person born at `born`, through the
    // window's steps as a user goes.
    void searchAt(const Place &muhurtha, const Place &born)
    {
        auto click = [](ImageButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5)); };
        // setCurrentItem does not emit itemClicked, so the click signal is sent by hand for the
        // window to react as to a user.
        QTreeWidgetItem *item = entry->tvwMuhuList->topLevelItem(1);
        entry->tvwMuhuList->setCurrentItem(item);
        emit entry->tvwMuhuList->itemClicked(item, 0);
        // The first Generate moves past the muhurtha choice; the second, after the span, reaches
        // the person; the third runs the search.
        click(entry->CmdGenerate);
        // Unlike RunOneDaySearch, both the muhurtha place and the birth place are set here, so
        // each case's coordinates reach the report.
        entry->muhuPlace->setPlace(muhurtha);
        entry->dtMuhuFrom->setDate(QDate(2025, 3, 1));
        entry->dtMuhuTo->setDate(QDate(2025, 3, 1));
        entry->muhuFrom->time->setText(QStringLiteral("06.00"));
        entry->muhuTo->time->setText(QStringLiteral("18.00"));
        click(entry->CmdGenerate);
        entry->cmbPerson->setCurrentText(QStringLiteral("Ravi"));
        entry->txtBDate->setText(QStringLiteral("15/08/1990"));
        entry->personTime->time->setText(QStringLiteral("14.30"));
        entry->personTime->leave();
        entry->personPlace->setPlace(born);
        click(entry->CmdGenerate);
    }

    TestSupport::UserDir userDir;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    // Routes every message shown during the test into `recorder`, which the test then checks is
    // empty.
    Messages::ScopedSink sink{recorder};
    std::unique_ptr<frmLogin> entry;
    QTemporaryDir out;
};

TEST_F(CoordinatesTest, MinutesKeepTheirTwoDigitsOnTheCoverInPrintAndInThePdf)
{
    // Expected texts give degrees, a point, minutes padded to two digits, then the hemisphere:
    // 0°5' S shows as "0.05 S", 0°7' W as "0.07 W".
    struct Case {
        Place muhurtha, born;
        const char *muhuLat, *muhuLong, *bornLat, *bornLong;
    } cases[] = {
        {at("Mumbai", "India", 19, 4, 'N', 72, 53, 'E', 330), at("Quito", "Ecuador", 0, 5, 'S', 78, 30, 'W', -300),
         "19.04 N", "72.53 E", "0.05 S", "78.30 W"},
        {at("Buenos Aires", "Argentina", 34, 36, 'S', 58, 22, 'W', -180),
         at("London", "United Kingdom", 51, 30, 'N', 0, 7, 'W', 0), "34.36 S", "58.22 W", "51.30 N", "0.07 W"},
    };
    // Numbers each case's PDF files so they do not overwrite one another in `out`.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.muhurtha.city.toStdString());
        searchAt(c.muhurtha, c.born);
        // front() is read only when the assertion fails, that is when there is at least one
        // message.
        ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
        mdiMother *w = mdiMother::Loaded();
        ASSERT_NE(w, nullptr);
        auto *cover = qobject_cast<frmMuhuCover *>(w->ActiveChild());
        ASSERT_NE(cover, nullptr);
        // The same label and text pairs are checked on the cover and then in both PDFs.
        const std::pair<const char *, const char *> shown[] = {{"lblMuhLatVal", c.muhuLat},
                                                               {"lblMuhLongVal", c.muhuLong},
                                                               {"lblPer1LatVal", c.bornLat},
                                                               {"lblPer1LongVal", c.bornLong}};
        for (const auto &[label, text] : shown)
            EXPECT_EQ(cover->labelText(QString::fromLatin1(label)), QString::fromLatin1(text)) << label;

        // Printed: the cover page on a printer that writes a file.
        const QString printed = out.filePath(QStringLiteral("print%1.pdf").arg(n));
        {
            // The block ends the printer and job before the file is read below.
            auto printer = PrintTest::pdfPrinter(printed);
            PrinterPrintJob job(*printer);
            ActivePrintJobScope active(&job);
            // The page counter is reset so the printed cover is numbered as the first page.
            Globals::PageNo = 1;
            OutputTopicPage(cover, OutputMode::Print);
            ASSERT_TRUE(job.EndDoc());
        }
        // Exported from the main window.
        const QString exported = out.filePath(QStringLiteral("export%1.pdf").arg(n));
        // Returns the fixed path for every call in place of a file dialog, ignoring parent,
        // caption and filters.
        SaveFileDialog::SetChooser([exported](QWidget *, const QString &, const QString &, const QString &) {
            return exported;
        });
        w->mnuFileExportPDF->trigger();
        // Runs pending deleteLater deletions so windows the export let go are gone before messages
        // are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
        for (const QString &file : {printed, exported}) {
            // Only the first page is read, and each text is looked for word by word, so its
            // spacing in the extracted text does not decide.
            const QString page = PrintTest::pdfText(file, 1);
            for (const auto &[label, text] : shown)
                EXPECT_TRUE(together(QString::fromLatin1(text), page))
                    << label << " " << text << " in " << file.toStdString() << ":\n" << page.toStdString();
        }
        // Back to the entry window for the next place.
        w->mnuEntry->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The next case's searchAt starts from the entry window's first step, so that step is
        // asserted here.
        ASSERT_EQ(entry->CurrentStep(), 1);
        ++n;
    }
}

} // namespace
