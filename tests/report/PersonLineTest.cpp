// The cover's rows of a person are the moment and the place the search
// charted, as typed in the entry window and not saved: a birth time of 24.30
// is 12:30 AM of the next date for the person and the groom, 12.30 stays
// 12:30 PM, on the screen and in the PDF.
#include "report/ResultWindowTest.h"
#include "report/SaveFileDialog.h"
#include "report/frmMuhuCover.h"
#include "report/PrintTestSupport.h"

#include <QAction>

namespace {

std::string text(const QString &s) { return s.toStdString(); }

struct Typed {
    bool couple;      // typed as the groom, else as the single person
    const char *date; // the birth date and time as typed
    const char *time;
    const char *shownDate; // the cover's date and time of the person
    const char *shownTime;
};

const Typed kTyped[] = {
    {false, "04/03/1980", "24.30", "5 March 1980", "12:30 AM"},
    {false, "04/03/1980", "12.30", "4 March 1980", "12:30 PM"},
    {true, "04/03/1980", "24.30", "5 March 1980", "12:30 AM"},
};

void click(ImageButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5)); }

void typeTime(BirthTime *t, const char *time)
{
    t->time->setText(QString::fromLatin1(time));
    t->leave();
}

// One moment checked at the place the entry window offers, for a person
// (or a couple) typed and not saved.
void CheckMomentFor(frmLogin &entry, const Typed &c)
{
    if (c.couple) {
        entry.SelectCategory(QStringLiteral("Marriage"));
        const auto found = entry.tvwMuhuList->findItems(QStringLiteral("Marriage (Vivaha)"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        entry.tvwMuhuList->setCurrentItem(found[0]);
        emit entry.tvwMuhuList->itemClicked(found[0], 0);
    }
    click(entry.CmdGenerate);
    entry.optMuhuCheck->click();
    entry.dtMuhuDate->setDate(QDate(2025, 3, 1));
    typeTime(entry.muhuMoment, "10.00");
    click(entry.CmdGenerate);
    const QString date = QString::fromLatin1(c.date);
    if (c.couple) {
        entry.cmbBoyName->setEditText(QStringLiteral("Typed Groom"));
        entry.txtBoyDate->setText(date);
        typeTime(entry.boyTime, c.time);
        entry.cmbGalName->setEditText(QStringLiteral("Typed Bride"));
        entry.txtGalDate->setText(QStringLiteral("02/09/1982"));
        typeTime(entry.galTime, "15.00");
    } else {
        entry.cmbPerson->setEditText(QStringLiteral("Typed Person"));
        entry.txtBDate->setText(date);
        typeTime(entry.personTime, c.time);
    }
    click(entry.CmdGenerate);
}

class PersonLineTest : public ResultWindowTest {
protected:
    void TearDown() override
    {
        SaveFileDialog::SetChooser(nullptr);
        ResultWindowTest::TearDown();
    }
};

TEST_F(PersonLineTest, TheCoverShowsTheTypedMomentThatWasCharted)
{
    for (const Typed &c : kTyped) {
        SCOPED_TRACE(std::string(c.couple ? "groom " : "person ") + c.date + " " + c.time);
        ASSERT_NO_FATAL_FAILURE(OpenResult([&c](frmLogin &entry) { CheckMomentFor(entry, c); }));
        auto *cover = qobject_cast<frmMuhuCover *>(w->ActiveChild());
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(text(cover->labelText(QStringLiteral("lblPer1DateVal"))), c.shownDate);
        EXPECT_EQ(text(cover->labelText(QStringLiteral("lblPer1TimeVal"))), c.shownTime);
        if (c.couple)
            EXPECT_EQ(text(cover->labelText(QStringLiteral("lblPer2TimeVal"))), "03:00 PM");
        // The PDF carries the same line.
        const QString file = out.filePath(QStringLiteral("cover.pdf"));
        SaveFileDialog::SetChooser([file](QWidget *, const QString &, const QString &, const QString &) { return file; });
        w->mnuFileExportPDF->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
        const QString paper = PrintTest::pdfText(file, 1).simplified();
        EXPECT_TRUE(paper.contains(QString::fromLatin1(c.shownDate))) << text(paper);
        EXPECT_TRUE(paper.contains(QString::fromLatin1(c.shownTime))) << text(paper);
        EXPECT_FALSE(paper.contains(QStringLiteral("12:30 ") + (QByteArray(c.shownTime).endsWith("AM") ? "PM" : "AM")))
            << text(paper);
        CloseSearchWindows(entry);
        QFile::remove(file);
    }
}

} // namespace
