// The cover's rows of a person are the moment and the place the search
// charted: a time of 24.30 typed and not saved is 12:30 AM of the next date
// for the person, the groom, the bride and the moment checked, 12.30 stays
// 12:30 PM, on the screen and in the PDF; a place given by its coordinates alone is saved, merged, chosen
// and searched there, and the cover shows the coordinates for its name.
#include "report/ResultWindowTest.h"
#include "report/SaveFileDialog.h"
#include "report/frmMuhuCover.h"
#include "report/PrintTestSupport.h"
#include "entry/PlaceFields.h"

#include <QAction>
#include <QApplication>

namespace {

std::string text(const QString &s) { return s.toStdString(); }

// Whose time is typed; the checked moment itself is typed the same way.
enum class Party { Person, Groom, Bride, Moment };

struct Typed {
    Party party;
    const char *date; // the date and time as typed
    const char *time;
    const char *shownDate; // the cover's date and time of that party
    const char *shownTime;
};

const Typed kTyped[] = {
    {Party::Person, "04/03/1980", "24.30", "5 March 1980", "12:30 AM"},
    {Party::Person, "04/03/1980", "12.30", "4 March 1980", "12:30 PM"},
    {Party::Groom, "04/03/1980", "24.30", "5 March 1980", "12:30 AM"},
    {Party::Bride, "31/12/1983", "24.30", "1 January 1984", "12:30 AM"},
    {Party::Moment, "01/03/2025", "24.30", "2 March 2025", "12:30 AM"},
};

const char *partyName(Party p)
{
    switch (p) {
    case Party::Person: return "person";
    case Party::Groom: return "groom";
    case Party::Bride: return "bride";
    case Party::Moment: break;
    }
    return "moment";
}

void click(ImageButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5)); }

void focus(QWidget *w)
{
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

void typeInto(QLineEdit *box, const char *text)
{
    focus(box);
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(text));
}

// From the first step to the persons' one, checking one moment at the place
// the entry window offers: 10.00 of 1 March 2025, or the moment given.
void ToPersonsStep(frmLogin &entry, bool couple, QDate date = QDate(2025, 3, 1), const char *time = "10.00")
{
    entry.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&entry));
    if (couple) {
        entry.SelectCategory(QStringLiteral("Marriage"));
        const auto found = entry.tvwMuhuList->findItems(QStringLiteral("Marriage (Vivaha)"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        entry.tvwMuhuList->setCurrentItem(found[0]);
        emit entry.tvwMuhuList->itemClicked(found[0], 0);
    }
    click(entry.CmdGenerate);
    entry.optMuhuCheck->click();
    entry.dtMuhuDate->setDate(date);
    entry.muhuMoment->time->setText(QString::fromLatin1(time));
    entry.muhuMoment->leave();
    click(entry.CmdGenerate);
}

void typeTime(BirthTime *t, const char *time)
{
    t->time->setText(QString::fromLatin1(time));
    t->leave();
}

// One moment checked at the place the entry window offers, for a person
// (or a couple) typed and not saved.
void CheckMomentFor(frmLogin &entry, const Typed &c)
{
    const bool couple = c.party == Party::Groom || c.party == Party::Bride;
    const QString date = QString::fromLatin1(c.date);
    if (c.party == Party::Moment)
        ASSERT_NO_FATAL_FAILURE(ToPersonsStep(entry, false, QDate::fromString(date, QStringLiteral("dd/MM/yyyy")), c.time));
    else
        ASSERT_NO_FATAL_FAILURE(ToPersonsStep(entry, couple));
    // The other partner, and the person of a checked moment, at 15.00 of 2 September 1982.
    const auto typed = [&](Party p) { return c.party == p ? date : QStringLiteral("02/09/1982"); };
    const auto typedTime = [&](Party p) { return c.party == p ? c.time : "15.00"; };
    if (couple) {
        entry.cmbBoyName->setEditText(QStringLiteral("Typed Groom"));
        entry.txtBoyDate->setText(typed(Party::Groom));
        typeTime(entry.boyTime, typedTime(Party::Groom));
        entry.cmbGalName->setEditText(QStringLiteral("Typed Bride"));
        entry.txtGalDate->setText(typed(Party::Bride));
        typeTime(entry.galTime, typedTime(Party::Bride));
    } else {
        entry.cmbPerson->setEditText(QStringLiteral("Typed Person"));
        entry.txtBDate->setText(typed(Party::Person));
        typeTime(entry.personTime, typedTime(Party::Person));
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
    // The cover of the search just run shows the person, or the groom, at
    // the coordinates typed for a place without a name.
    void expectCoordinatesOnTheCover(const char *person)
    {
        auto *cover = qobject_cast<frmMuhuCover *>(w->ActiveChild());
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(text(cover->labelText(QStringLiteral("lblPer1Name"))), person);
        EXPECT_EQ(text(cover->labelText(QStringLiteral("lblPer1PlaceVal"))), "26.55 N 75.49 E, India");
        EXPECT_EQ(text(cover->labelText(QStringLiteral("lblPer1LatVal"))), "26.55 N");
        EXPECT_EQ(text(cover->labelText(QStringLiteral("lblPer1LongVal"))), "75.49 E");
        EXPECT_EQ(text(cover->labelText(QStringLiteral("lblPer1TimeVal"))), "02:30 PM");
    }
};

// A place of the persons' step emptied of its name, then given by its
// coordinates: Jaipur's, typed.
void TypeCoordinates(PlaceFields *p, QLineEdit *next, Messages::Recorder &recorder)
{
    focus(p->city);
    p->city->lineEdit()->selectAll();
    p->city->lineEdit()->del();
    focus(p->lati);
    // Left without a name or coordinates, the place is none yet: the user is
    // asked for one or the other.
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(text(recorder.messages[0].title), "Unknown Place");
    recorder.messages.clear();
    typeInto(p->lati, "026:55");
    typeInto(p->longi, "075:49");
    typeInto(p->gmt, "+05.30");
    focus(next);
    ASSERT_TRUE(p->value().has_value());
    EXPECT_TRUE(p->value()->city.isEmpty());
}

TEST_F(PersonLineTest, TheCoverShowsTheTypedMomentThatWasCharted)
{
    for (const Typed &c : kTyped) {
        SCOPED_TRACE(std::string(partyName(c.party)) + " " + c.date + " " + c.time);
        ASSERT_NO_FATAL_FAILURE(OpenResult([&c](frmLogin &entry) { CheckMomentFor(entry, c); }));
        auto *cover = qobject_cast<frmMuhuCover *>(w->ActiveChild());
        ASSERT_NE(cover, nullptr);
        const QString rows = c.party == Party::Bride ? QStringLiteral("lblPer2") : QStringLiteral("lblPer1");
        if (c.party == Party::Moment) {
            EXPECT_EQ(text(cover->labelText(QStringLiteral("lblBMDate"))), c.shownDate);
            EXPECT_EQ(text(cover->labelText(QStringLiteral("lblBMFrom"))), c.shownTime);
        } else {
            EXPECT_EQ(text(cover->labelText(rows + QStringLiteral("DateVal"))), c.shownDate);
            EXPECT_EQ(text(cover->labelText(rows + QStringLiteral("TimeVal"))), c.shownTime);
        }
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

// Typed, saved, chosen again after another search, exported and merged into
// other records, and chosen as the groom: each time the search charts the
// person at the coordinates typed, without a word.
TEST_F(PersonLineTest, APlaceGivenByItsCoordinatesIsSavedMergedAndSearchedThere)
{
    TestSupport::copyOfShippedRecords(out);
    const QString records = out.filePath(QStringLiteral("RECOS.Dat"));
    const QString file = out.filePath(QStringLiteral("coordinates.ZVP"));
    ASSERT_NO_FATAL_FAILURE(OpenResult(
        [&](frmLogin &entry) {
            ASSERT_NO_FATAL_FAILURE(ToPersonsStep(entry, false));
            entry.cmbPerson->setEditText(QStringLiteral("Coord Person"));
            entry.optMale->click();
            entry.txtBDate->setText(QStringLiteral("15/08/1990"));
            entry.personTime->time->setText(QStringLiteral("14.30"));
            entry.personTime->leave();
            ASSERT_NO_FATAL_FAILURE(TypeCoordinates(entry.personPlace, entry.txtBDate, *recorder));
            entry.tbToolsButtonClick(QStringLiteral("Save"));
            entry.FileDialog = [file](const frmLogin::FileDialogRequest &) { return file; };
            entry.tbToolsButtonClick(QStringLiteral("SaveFile"));
            ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
            click(entry.CmdGenerate);
        },
        records));
    ASSERT_NO_FATAL_FAILURE(expectCoordinatesOnTheCover("Coord Person"));
    EXPECT_EQ(Globals::RecosDB
                  ->scalar(QStringLiteral("SELECT City || '|' || LatDeg || ':' || LatMT || TextNS || ' ' || LongDeg || "
                                          "':' || LongMT || TextEW || ' ' || GMTDIFF FROM Person WHERE Name = ?"),
                           {QStringLiteral("Coord Person")})
                  .toString()
                  .toStdString(),
              "|026:55N 075:49E +05.30");
    CloseSearchWindows(entry);

    // Chosen again from the stored persons.
    ASSERT_NO_FATAL_FAILURE(OpenResult(
        [](frmLogin &entry) {
            ASSERT_NO_FATAL_FAILURE(ToPersonsStep(entry, false));
            const int index = entry.cmbPerson->findText(QStringLiteral("Coord Person"));
            ASSERT_GE(index, 0);
            entry.cmbPerson->setCurrentIndex(index);
            emit entry.cmbPerson->activated(index);
            // Shown with its coordinates, not the default place's.
            EXPECT_TRUE(entry.personPlace->city->currentText().isEmpty());
            EXPECT_EQ(entry.personPlace->lati->text(), QStringLiteral("026:55"));
            click(entry.CmdGenerate);
        },
        records));
    ASSERT_NO_FATAL_FAILURE(expectCoordinatesOnTheCover("Coord Person"));
    CloseSearchWindows(entry);

    // Merged into the shipped persons' copy, and chosen as the groom.
    QTemporaryDir other;
    TestSupport::copyOfShippedRecords(other);
    ASSERT_NO_FATAL_FAILURE(OpenResult(
        [&](frmLogin &entry) {
            entry.FileDialog = [file](const frmLogin::FileDialogRequest &) { return file; };
            entry.MergeDB(false);
            ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
            ASSERT_NO_FATAL_FAILURE(ToPersonsStep(entry, true));
            const int index = entry.cmbBoyName->findText(QStringLiteral("Coord Person"));
            ASSERT_GE(index, 0);
            entry.cmbBoyName->setCurrentIndex(index);
            emit entry.cmbBoyName->activated(index);
            entry.cmbGalName->setEditText(QStringLiteral("Typed Bride"));
            entry.txtGalDate->setText(QStringLiteral("02/09/1992"));
            typeTime(entry.galTime, "15.00");
            click(entry.CmdGenerate);
        },
        other.filePath(QStringLiteral("RECOS.Dat"))));
    ASSERT_NO_FATAL_FAILURE(expectCoordinatesOnTheCover("Coord Person"));
    CloseSearchWindows(entry);
}

} // namespace
