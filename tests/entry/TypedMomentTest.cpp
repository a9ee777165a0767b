// A birth time is one moment from the boxes to the row and back: whatever
// the time box takes (00.00 to 24.59, with AM or PM chosen before or after
// typing) is saved, shown again for the person, the groom and the bride,
// taken by the search and saved again as that moment; and a row an older
// save left with hour 24 reads as the moment it holds.
#include "calc/clsPlanets.h"
#include "entry/BirthFields.h"
#include "entry/PlaceFields.h"
#include "entry/frmLogin.h"
#include "platform/Messages.h"
#include "records/Globals.h"
#include "records/clsPerson.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// Texts compared as the standard strings that a failure prints whole.
std::string text(const QString &s) { return s.toStdString(); }

enum Half { AM, PM };
enum class When { Before, After }; // the half chosen before typing the time, or after leaving the box

struct Typed {
    const char *date;
    const char *time;
    Half half;
    When when;
    const char *shown; // the time box once typed and the half chosen
    Half shownHalf;
    const char *moment; // the moment stored and shown again: "05/03/1980 00.30"
    Half momentHalf;
};

const Typed kTyped[] = {
    {"04/03/1980", "00.00", AM, When::Before, "00.00", AM, "04/03/1980 00.00", AM},
    {"04/03/1980", "00.00", PM, When::Before, "00.00", AM, "04/03/1980 00.00", AM},
    {"04/03/1980", "00.00", AM, When::After, "00.00", AM, "04/03/1980 00.00", AM},
    {"04/03/1980", "00.00", PM, When::After, "12.00", PM, "04/03/1980 12.00", PM},
    {"04/03/1980", "11.59", AM, When::Before, "11.59", AM, "04/03/1980 11.59", AM},
    {"04/03/1980", "11.59", PM, When::Before, "11.59", AM, "04/03/1980 11.59", AM},
    {"04/03/1980", "11.59", AM, When::After, "11.59", AM, "04/03/1980 11.59", AM},
    {"04/03/1980", "11.59", PM, When::After, "23.59", PM, "04/03/1980 23.59", PM},
    {"04/03/1980", "12.00", AM, When::Before, "12.00", PM, "04/03/1980 12.00", PM},
    {"04/03/1980", "12.00", PM, When::Before, "12.00", PM, "04/03/1980 12.00", PM},
    {"04/03/1980", "12.00", AM, When::After, "00.00", AM, "04/03/1980 00.00", AM},
    {"04/03/1980", "12.00", PM, When::After, "12.00", PM, "04/03/1980 12.00", PM},
    {"04/03/1980", "23.59", AM, When::Before, "23.59", PM, "04/03/1980 23.59", PM},
    {"04/03/1980", "23.59", PM, When::Before, "23.59", PM, "04/03/1980 23.59", PM},
    {"04/03/1980", "23.59", AM, When::After, "11.59", AM, "04/03/1980 11.59", AM},
    {"04/03/1980", "23.59", PM, When::After, "23.59", PM, "04/03/1980 23.59", PM},
    // Hour 24 is 00 of the next date, after midnight: either half names it.
    {"04/03/1980", "24.00", AM, When::Before, "24.00", PM, "05/03/1980 00.00", AM},
    {"04/03/1980", "24.00", PM, When::Before, "24.00", PM, "05/03/1980 00.00", AM},
    {"04/03/1980", "24.00", AM, When::After, "24.00", AM, "05/03/1980 00.00", AM},
    {"04/03/1980", "24.00", PM, When::After, "24.00", PM, "05/03/1980 00.00", AM},
    {"04/03/1980", "24.30", AM, When::Before, "24.30", PM, "05/03/1980 00.30", AM},
    {"04/03/1980", "24.30", PM, When::Before, "24.30", PM, "05/03/1980 00.30", AM},
    {"31/12/1999", "24.30", AM, When::After, "24.30", AM, "01/01/2000 00.30", AM},
    {"04/03/1980", "24.30", PM, When::After, "24.30", PM, "05/03/1980 00.30", AM},
    {"28/02/1980", "24.59", AM, When::Before, "24.59", PM, "29/02/1980 00.59", AM},
    {"04/03/1980", "24.59", PM, When::Before, "24.59", PM, "05/03/1980 00.59", AM},
    {"04/03/1980", "24.59", AM, When::After, "24.59", AM, "05/03/1980 00.59", AM},
    {"28/02/1981", "24.59", PM, When::After, "24.59", PM, "01/03/1981 00.59", AM},
};

// A row an older save left, as it holds it, and what it is read as; a
// null moment: refused, naming the person, the field and the stored text.
struct Older {
    int day, month, year, hour, minutes, ampm;
    const char *moment;
    const char *named;
};

const Older kOlder[] = {
    {4, 3, 1980, 24, 30, 2, "05/03/1980 00.30", nullptr},
    {4, 3, 1980, 24, 30, 1, "05/03/1980 00.30", nullptr},
    {4, 3, 1980, 24, 30, 0, "05/03/1980 00.30", nullptr},
    {31, 12, 1999, 24, 0, 2, "01/01/2000 00.00", nullptr},
    {29, 2, 2000, 24, 59, 1, "01/03/2000 00.59", nullptr},
    {30, 12, 3000, 24, 15, 2, "31/12/3000 00.15", nullptr},
    // Its next date is past the years the program computes.
    {31, 12, 3000, 24, 0, 2, nullptr, "Day \"31\", Month \"12\", Year \"3000\", Hour \"24\""},
};

// The moment of a "dd/MM/yyyy hh.mm" text, as the records compute it.
QDateTime momentOf(const char *text)
{
    return QDateTime(QDate::fromString(QString::fromLatin1(text).left(10), QStringLiteral("dd/MM/yyyy")),
                     QTime::fromString(QString::fromLatin1(text).mid(11), QStringLiteral("hh.mm")), Qt::UTC);
}

// The stored columns of that moment and its AMPM: "5/3/1980 0:30 1".
QString storedText(const char *moment, int ampm)
{
    const QDateTime m = momentOf(moment);
    return QStringLiteral("%1/%2/%3 %4:%5 %6")
        .arg(m.date().day())
        .arg(m.date().month())
        .arg(m.date().year())
        .arg(m.time().hour())
        .arg(m.time().minute())
        .arg(ampm);
}

// The boxes of one party.
struct Party {
    QComboBox *name;
    QLineEdit *date;
    BirthTime *time;
    PlaceFields *place;
};

class TypedMomentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals::RecosDB = TestSupport::copyOfShippedRecords(dir);
        ASSERT_TRUE(Globals::RecosDB);
        // The other groom and bride of the couple's step.
        store(QStringLiteral("Anil"), 1, 5, 3, 1990, 7, 5, 1);
        store(QStringLiteral("Bina"), 2, 6, 3, 1990, 18, 40, 2);
        ASSERT_NO_FATAL_FAILURE(open());
    }
    // The window as the program opens it, in front.
    void open()
    {
        window.reset();
        window = std::make_unique<frmLogin>();
        window->Load();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        recorder->messages.clear();
    }
    void TearDown() override
    {
        window.reset();
        Globals::ReleaseAll();
    }
    // A person born at Pune.
    void store(const QString &name, int sex, int day, int month, int year, int hour, int minutes, int ampm)
    {
        Globals::RecosDB->exec(
            QStringLiteral("INSERT INTO Person (Name, Sex, Day, Month, Year, Hour, Minutes, seconds, AMPM, Country, "
                           "LatDeg, LatMT, TextNS, LongDeg, LongMT, TextEW, City, GMTDIFF) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, 'India', '018', 31, 'N', '073', 51, 'E', 'Pune', "
                           "'+05.30')"),
            {name, sex, day, month, year, hour, minutes, ampm});
    }
    QString stored(const QString &name) const { return stored(*Globals::RecosDB, name); }
    static QString stored(Database &db, const QString &name)
    {
        return db
            .scalar(QStringLiteral("SELECT group_concat(Day || '/' || Month || '/' || Year || ' ' || Hour || ':' || "
                                    "Minutes || ' ' || AMPM) FROM Person WHERE Name = ?"),
                     {name})
            .toString();
    }
    static void focus(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    static void choose(QComboBox *box, const QString &text)
    {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
        QApplication::processEvents();
    }
    // The half of the day as the user clicks it.
    static void click(BirthTime *t, Half half)
    {
        QRadioButton *option = half == AM ? t->am : t->pm;
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(5, option->height() / 2));
        QApplication::processEvents();
    }
    // Types the time into an emptied box and leaves it for the date box.
    void typeTime(BirthTime *t, const char *text, QLineEdit *next)
    {
        focus(t->time);
        t->time->selectAll();
        t->time->del();
        QTest::keyClicks(t->time, QString::fromLatin1(text));
        focus(next);
    }
    Party single() const { return {window->cmbPerson, window->txtBDate, window->personTime, window->personPlace}; }
    Party groom() const { return {window->cmbBoyName, window->txtBoyDate, window->boyTime, window->boyPlace}; }
    Party bride() const { return {window->cmbGalName, window->txtGalDate, window->galTime, window->galPlace}; }

    // The party's boxes show the moment with its half of the day, and a
    // place a search takes.
    static void expectShown(const Party &p, const char *moment, Half half)
    {
        const QString shown = QString::fromLatin1(moment);
        EXPECT_EQ(text(p.date->text()), text(shown.left(10)));
        EXPECT_EQ(text(p.time->time->text()), text(shown.mid(11)));
        EXPECT_TRUE((half == AM ? p.time->am : p.time->pm)->isChecked()) << (half == AM ? "AM" : "PM");
        EXPECT_TRUE(p.place->value().has_value());
    }
    // The record the search takes for a party holds the moment, and names
    // its half of the day as the pages print it.
    static void expectSearched(const clsPerson &p, const char *moment)
    {
        const QDateTime m = momentOf(moment);
        EXPECT_EQ(text(p.GetBirthDate().toString(Qt::ISODate)), text(m.toString(Qt::ISODate)));
        const int hour = m.time().hour();
        EXPECT_EQ(text(p.AMPM()), hour < 12 ? "1" : "2");
        const QString full = QStringLiteral("%1:%2 %3")
                                 .arg(hour % 12 == 0 ? 12 : hour % 12, 2, 10, QLatin1Char('0'))
                                 .arg(m.time().minute(), 2, 10, QLatin1Char('0'))
                                 .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
        EXPECT_EQ(text(clsPerson(p).GetBirthTimeFull()), text(full));
    }
    const clsPerson &searchedPerson()
    {
        Globals::IsMarriage = false;
        window->InitPlanetObjects();
        window->SetPersonFromForm();
        return Globals::PersonPlanets->clsPerson();
    }
    // Both partners' records as the search takes them.
    void searchCouple()
    {
        Globals::IsMarriage = true;
        window->InitPlanetObjects();
        window->SetCoupleFromForm();
    }
    void save()
    {
        window->tbToolsButtonClick(QStringLiteral("Save"));
        QApplication::processEvents();
        EXPECT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
        recorder->messages.clear();
    }
    // The person chosen again after another, in each party's list, shows
    // and searches the moment, and a Save of the person untouched stores it.
    void expectOneMoment(const QString &name, const char *moment, Half half, const QString &row)
    {
        if (window->CurrentStep() != 3)
            window->ShowStep(3);
        ASSERT_NO_FATAL_FAILURE(choose(window->cmbPerson, QStringLiteral("Anil")));
        ASSERT_NO_FATAL_FAILURE(choose(window->cmbPerson, name));
        {
            SCOPED_TRACE("the person");
            expectShown(single(), moment, half);
            expectSearched(searchedPerson(), moment);
        }
        save();
        EXPECT_EQ(text(stored(name)), text(row));

        // As the groom, then as the bride.
        for (const int sex : {1, 2}) {
            SCOPED_TRACE(sex == 1 ? "the groom" : "the bride");
            if (sex == 2) {
                window->ShowStep(3);
                EXPECT_EQ(text(window->cmbPerson->currentText()), text(name));
                window->optFemale->click();
                save();
                EXPECT_EQ(text(stored(name)), text(row));
            }
            window->ShowStep(4);
            const Party shown = sex == 1 ? groom() : bride();
            const Party other = sex == 1 ? bride() : groom();
            ASSERT_NO_FATAL_FAILURE(choose(other.name, sex == 1 ? QStringLiteral("Bina") : QStringLiteral("Anil")));
            ASSERT_NO_FATAL_FAILURE(choose(shown.name, name));
            expectShown(shown, moment, half);
            searchCouple();
            expectSearched((sex == 1 ? Globals::BoyPlanets : Globals::GirlPlanets)->clsPerson(), moment);
        }
        EXPECT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    }

    QTemporaryDir dir;
    TestSupport::UserDir userDir;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
    std::unique_ptr<frmLogin> window;
};

TEST_F(TypedMomentTest, ATypedTimeIsOneMomentSavedShownSearchedAndSavedAgain)
{
    int n = 0;
    for (const Typed &c : kTyped) {
        const QString name = QStringLiteral("Typed %1").arg(++n, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE(QStringLiteral("%1: %2 %3, %4 %5")
                         .arg(name, QLatin1String(c.date), QLatin1String(c.time), c.half == AM ? "AM" : "PM",
                              c.when == When::Before ? "chosen before typing" : "chosen after")
                         .toStdString());
        window->ShowStep(3);
        window->cmbPerson->setEditText(name);
        window->optMale->click();
        window->txtBDate->setText(QString::fromLatin1(c.date));
        // The place of the person shown before stays for the next.
        if (n == 1) {
            ASSERT_NO_FATAL_FAILURE(choose(window->personPlace->country, QStringLiteral("India")));
            ASSERT_NO_FATAL_FAILURE(choose(window->personPlace->city, QStringLiteral("Pune")));
        }
        if (c.when == When::Before)
            click(window->personTime, c.half);
        typeTime(window->personTime, c.time, window->txtBDate);
        if (c.when == When::After)
            click(window->personTime, c.half);
        EXPECT_EQ(text(window->personTime->time->text()), c.shown);
        EXPECT_TRUE((c.shownHalf == AM ? window->personTime->am : window->personTime->pm)->isChecked());
        ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
        {
            SCOPED_TRACE("as typed");
            expectSearched(searchedPerson(), c.moment);
        }

        save();
        const QString row = storedText(c.moment, c.momentHalf == AM ? 1 : 2);
        EXPECT_EQ(text(stored(name)), text(row));
        ASSERT_NO_FATAL_FAILURE(expectOneMoment(name, c.moment, c.momentHalf, row));
    }
}

// Where a moment is typed and what takes it.
enum class Road { Generate, Save, Export };
enum class Whose { Person, Groom, Bride, Moment };

struct Edge {
    Road road;
    Whose whose;
    const char *date;
    const char *time;
    const char *refused; // how the refusal names whose moment it is; null: taken
};

// The hour typed on the last date carries it past the years the program
// takes; the last minute of that date, and the first minutes of the first
// date a birth may have, stay within them.
const Edge kEdges[] = {
    {Road::Generate, Whose::Person, "31/12/3000", "24.30", "The person's time of birth (Edge Person): "},
    {Road::Generate, Whose::Groom, "31/12/3000", "24.30", "The boy's time of birth (Edge Groom): "},
    {Road::Generate, Whose::Bride, "31/12/3000", "24.30", "The girl's time of birth (Edge Bride): "},
    {Road::Generate, Whose::Moment, "31/12/3000", "24.30", "The muhurtha's time: "},
    {Road::Save, Whose::Person, "31/12/3000", "24.30", "The person's details were not saved (Edge Person): "},
    {Road::Export, Whose::Person, "31/12/3000", "24.30",
     "The person's details were not exported to a file (Edge Person): "},
    {Road::Generate, Whose::Person, "31/12/3000", "23.59", nullptr},
    {Road::Generate, Whose::Groom, "31/12/3000", "23.59", nullptr},
    {Road::Generate, Whose::Bride, "30/12/3000", "24.59", nullptr},
    {Road::Generate, Whose::Moment, "31/12/3000", "23.59", nullptr},
    {Road::Generate, Whose::Person, "01/01/1900", "00.00", nullptr},
    {Road::Generate, Whose::Bride, "01/01/1900", "00.30", nullptr},
    {Road::Save, Whose::Person, "31/12/3000", "23.59", nullptr},
    {Road::Save, Whose::Person, "01/01/1900", "00.30", nullptr},
    {Road::Export, Whose::Person, "31/12/3000", "23.59", nullptr},
    {Road::Export, Whose::Person, "01/01/1900", "00.01", nullptr},
};

// Each road refuses the moment that the hour carries past 31/12/3000,
// naming whose it is and the date the hour makes, before anything is
// searched, stored or asked; and takes the moments at the edges.
TEST_F(TypedMomentTest, AMomentCarriedPastTheLastDateIsRefusedWhereverItIsTyped)
{
    const char *const roads[] = {"Generate", "Save", "Save To File"};
    const char *const parties[] = {"person", "groom", "bride", "checked moment"};
    int n = 0;
    for (const Edge &c : kEdges) {
        ++n;
        SCOPED_TRACE(QStringLiteral("%1 for the %2: %3 %4")
                         .arg(QLatin1String(roads[int(c.road)]), QLatin1String(parties[int(c.whose)]),
                              QLatin1String(c.date), QLatin1String(c.time))
                         .toStdString());
        Globals::RecosDB->exec(QStringLiteral("DELETE FROM Person WHERE Name = 'Edge Person'"));
        ASSERT_NO_FATAL_FAILURE(open());
        int searches = 0;
        window->GenerateResults = [&searches](frmLogin &) { ++searches; };
        int asked = 0;
        const QString file = dir.filePath(QStringLiteral("edge%1.ZVP").arg(n));
        window->FileDialog = [&asked, file](const frmLogin::FileDialogRequest &) {
            ++asked;
            return file;
        };
        const bool couple = c.whose == Whose::Groom || c.whose == Whose::Bride;
        if (couple)
            window->SelectCategory(QStringLiteral("Marriage"));
        window->GenerateClicked();
        ASSERT_EQ(window->CurrentStep(), 2);
        if (c.whose == Whose::Moment) {
            window->optMuhuCheck->click();
            window->dtMuhuDate->setDate(QDate::fromString(QString::fromLatin1(c.date), QStringLiteral("dd/MM/yyyy")));
            window->muhuMoment->time->setText(QString::fromLatin1(c.time));
            window->muhuMoment->leave();
        }
        window->GenerateClicked();
        ASSERT_EQ(window->CurrentStep(), couple ? 4 : 3);
        // The party typed, the others born at 15.00 on 02/09/1982.
        const auto type = [&c](const Party &p, Whose whose, const char *name) {
            const bool typed = c.whose == whose;
            p.name->setEditText(QString::fromLatin1(name));
            p.date->setText(QString::fromLatin1(typed ? c.date : "02/09/1982"));
            p.time->time->setText(QString::fromLatin1(typed ? c.time : "15.00"));
            p.time->leave();
        };
        if (couple) {
            type(groom(), Whose::Groom, "Edge Groom");
            type(bride(), Whose::Bride, "Edge Bride");
        } else {
            type(single(), Whose::Person, "Edge Person");
            window->optMale->click();
        }
        ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();

        switch (c.road) {
        case Road::Generate:
            window->GenerateClicked();
            break;
        case Road::Save:
            window->tbToolsButtonClick(QStringLiteral("Save"));
            break;
        case Road::Export:
            window->tbToolsButtonClick(QStringLiteral("SaveFile"));
            break;
        }
        const bool saved = !stored(QStringLiteral("Edge Person")).isEmpty();
        if (!c.refused) {
            EXPECT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
            EXPECT_EQ(searches, c.road == Road::Generate ? 1 : 0);
            EXPECT_EQ(saved, c.road == Road::Save);
            EXPECT_EQ(QFile::exists(file), c.road == Road::Export);
            continue;
        }
        ASSERT_EQ(recorder->messages.size(), 1u);
        const Messages::Message &told = recorder->messages[0];
        const char *title = c.road == Road::Generate ? "Invalid Date"
                            : c.road == Road::Save   ? "Person Not Saved"
                                                     : "Person Not Exported";
        EXPECT_EQ(text(told.title), title);
        EXPECT_TRUE(told.text.startsWith(QString::fromLatin1(c.refused))) << text(told.text);
        EXPECT_TRUE(told.text.contains(QStringLiteral(
            "24.30 on 31/12/3000 is 00.30 on 1 January 3001, after 31 December 3000, the last date the program takes")))
            << text(told.text);
        EXPECT_EQ(searches, 0);
        EXPECT_FALSE(saved);
        EXPECT_EQ(asked, 0); // refused before a file name is asked for
        EXPECT_FALSE(QFile::exists(file));
    }
}

// Rows that an older save left with hour 24, with either half or none: an
// export of the records writes each as the moment it holds, and each is
// shown, searched and saved again as that moment; one whose next date is
// past the years the program computes is refused, named.
TEST_F(TypedMomentTest, AnOlderRowOfHour24IsReadAsTheMomentItHolds)
{
    const auto nameOf = [](const Older &c) {
        return QStringLiteral("Older %1").arg(int(&c - kOlder) + 1, 2, 10, QLatin1Char('0'));
    };
    for (const Older &c : kOlder)
        if (c.moment)
            store(nameOf(c), 1, c.day, c.month, c.year, c.hour, c.minutes, c.ampm);
    window->FillPersonLists();
    const QString file = dir.filePath(QStringLiteral("older.ZVD"));
    window->FileDialog = [file](const frmLogin::FileDialogRequest &) { return file; };
    window->tbToolsButtonClick(QStringLiteral("SaveDB"));
    ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    {
        const DatabasePtr exported = Database::open(file, Database::Mode::ReadOnly);
        for (const Older &c : kOlder)
            if (c.moment)
                EXPECT_EQ(text(stored(*exported, nameOf(c))), text(storedText(c.moment, c.ampm == 0 ? 0 : 1)))
                    << text(nameOf(c));
    }

    for (const Older &c : kOlder) {
        const QString name = nameOf(c);
        SCOPED_TRACE(QStringLiteral("%1: %2/%3/%4 %5:%6 AMPM %7")
                         .arg(name)
                         .arg(c.day)
                         .arg(c.month)
                         .arg(c.year)
                         .arg(c.hour)
                         .arg(c.minutes)
                         .arg(c.ampm)
                         .toStdString());
        if (c.moment) {
            // The morning of the next date.
            ASSERT_NO_FATAL_FAILURE(expectOneMoment(name, c.moment, AM, storedText(c.moment, 1)));
            continue;
        }
        // Refused as other stored values are: named, and nothing shown.
        store(name, 1, c.day, c.month, c.year, c.hour, c.minutes, c.ampm);
        window->FillPersonLists();
        window->ShowStep(3);
        ASSERT_NO_FATAL_FAILURE(choose(window->cmbPerson, name));
        EXPECT_EQ(text(window->personTime->time->displayText()), "__.__");
        EXPECT_EQ(text(window->txtBDate->displayText()), "__/__/____");
        const QString hint = window->lblHints->text();
        EXPECT_TRUE(hint.contains(name)) << hint.toStdString();
        // The hint line shortens a long stored text.
        EXPECT_TRUE(hint.contains(QString::fromLatin1(c.named).left(30))) << hint.toStdString();
        window->ShowStep(4);
        ASSERT_NO_FATAL_FAILURE(choose(window->cmbBoyName, name));
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(text(recorder->messages[0].title), "Invalid Date");
        EXPECT_TRUE(recorder->messages[0].text.contains(name)) << recorder->messages[0].text.toStdString();
        EXPECT_TRUE(recorder->messages[0].text.contains(QString::fromLatin1(c.named)))
            << recorder->messages[0].text.toStdString();
        EXPECT_EQ(text(window->boyTime->time->displayText()), "__.__");
        recorder->messages.clear();
    }
}

} // namespace
