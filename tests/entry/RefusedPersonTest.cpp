// A person whose stored record the program refuses, met as a user meets
// it: at start-up as the groom, the bride and the single person shown first,
// through the steps to Generate; and the reasons for clearing boxes, which
// stay on the hint line, whole, until the user acts or the boxes are filled.
#include "entry/BirthFields.h"
#include "entry/PlaceFields.h"
#include "entry/frmLogin.h"
#include "platform/Messages.h"
#include "records/Globals.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A refused column of a stored person, and how the window names it.
struct Refusal {
    const char *column;
    QVariant value;
    const char *title; // of the message that tells it
    const char *named; // the stored value as the messages name it
    bool groom = true; // a refused sex lists the person only as a bride
};

const Refusal kRefusals[] = {
    {"LatDeg", QStringLiteral("19.4"), "Invalid Latitude", "LatDeg \"19.4\", LatMT \"30\""},
    {"LongDeg", -72, "Invalid Longitude", "LongDeg \"-72\""},
    {"GMTDIFF", QStringLiteral("+0530"), "Invalid GMT", "\"+0530\""},
    {"Day", QStringLiteral("x"), "Invalid Date", "Day \"x\""},
    {"Month", QStringLiteral("March"), "Invalid Date", "Month \"March\""},
    {"Year", QStringLiteral("19x0"), "Invalid Date", "Year \"19x0\""},
    {"Hour", QStringLiteral("7h"), "Invalid Time", "Hour \"7h\""},
    {"Minutes", QStringLiteral("x"), "Invalid Time", "Minutes \"x\""},
    {"AMPM", QStringLiteral("pm"), "Invalid Time", "AMPM \"pm\""},
    {"TCorrVal", QStringLiteral("abc"), "Invalid Time Correction", "TCorrVal \"abc\""},
    {"Sex", QStringLiteral("x"), "Invalid Sex", "Sex \"x\"", false},
};

// Stored values that a reading once took for another moment or zone,
// refused as the merge refuses them. `set` replaces the column's update.
struct ReadAsAnother {
    Refusal refusal;
    const char *set;
};

const ReadAsAnother kReadAsAnother[] = {
    {{"Hour", 25, "Invalid Time", "Hour \"25\""}, nullptr},
    {{"Hour", -1, "Invalid Time", "Hour \"-1\""}, "Hour = -1, AMPM = 1"},
    {{"Minutes", 30.7, "Invalid Time", "Minutes \"30.7\""}, nullptr},
    {{"Day", QStringLiteral("5.5"), "Invalid Date", "Day \"5.5\""}, nullptr},
    {{"Day", 30, "Invalid Date", "Day \"30\", Month \"2\", Year \"1990\""}, "Day = 30, Month = 2"},
    {{"Day", QVariant(), "Invalid Date", "Day \"(empty)\""}, "Day = NULL, Month = NULL, Year = NULL"},
    {{"Month", 13, "Invalid Date", "Month \"13\""}, nullptr},
    {{"Year", 3001, "Invalid Date", "Year \"3001\""}, nullptr},
    // Hour 24 of the last date is a moment past the years computed. The hint
    // line shortens the stored text from the hour's value on.
    {{"Day", 31, "Invalid Date", "Day \"31\", Month \"12\", Year \"3000\", Hour"},
     "Day = 31, Month = 12, Year = 3000, Hour = 24"},
    {{"GMTDIFF", QStringLiteral("+14.30"), "Invalid GMT", "\"+14.30\""}, nullptr},
    {{"AMPM", 1, "Invalid Time", "AMPM \"1\", Hour \"18\""}, nullptr},
    {{"seconds", 99, "Invalid Time", "seconds \"99\""}, nullptr},
    {{"TextNS", QStringLiteral("X"), "Invalid Latitude", "TextNS \"X\""}, nullptr},
    {{"Sex", 3, "Invalid Sex", "Sex \"3\"", false}, nullptr},
};

// The boxes of one party of the entry window.
struct Party {
    const char *whose; // "boy's"
    QComboBox *name;
    QLineEdit *date;
    BirthTime *time;
    PlaceFields *place;
};

class RefusedPersonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals::RecosDB = TestSupport::copyOfShippedRecords(dir);
        ASSERT_TRUE(Globals::RecosDB);
        // Two places of India that begin alike.
        for (const char *city : {"Testpur East", "Testpur West"})
            Globals::RecosDB->exec(QStringLiteral("INSERT INTO City (City, Lat, Longy, NOSO, EaWe, Country, GMTDIFF) "
                                                  "VALUES (?, 2000, 7500, 'N', 'E', 'India', '+05.30')"),
                                   {QString::fromLatin1(city)});
    }
    void TearDown() override
    {
        window.reset();
        Globals::ReleaseAll();
    }
    // A person born at 18.40 on 21/03/1990 in Pune, or at 07.05 on 05/03/1990 in Mumbai.
    void addPerson(const QString &name, int sex, bool pune)
    {
        Globals::RecosDB->exec(
            QStringLiteral("INSERT INTO Person (Name, Sex, Day, Month, Year, Hour, Minutes, seconds, AMPM, Country, "
                           "LatDeg, LatMT, TextNS, LongDeg, LongMT, TextEW, City, GMTDIFF) "
                           "VALUES (?, ?, ?, 3, 1990, ?, ?, 0, ?, 'India', ?, ?, 'N', ?, ?, 'E', ?, '+05.30')"),
            {name, sex, pune ? 21 : 5, pune ? 18 : 7, pune ? 40 : 5, pune ? 2 : 1, pune ? 18 : 19, pune ? 31 : 4,
             pune ? 73 : 72, pune ? 51 : 53, pune ? QStringLiteral("Pune") : QStringLiteral("Mumbai")});
    }
    void refuse(const QString &name, const ReadAsAnother &r)
    {
        if (!r.set)
            return refuse(name, r.refusal);
        Globals::RecosDB->exec(QStringLiteral("UPDATE Person SET %1 WHERE Name = ?").arg(QLatin1String(r.set)), {name});
    }
    void refuse(const QString &name, const Refusal &r)
    {
        Globals::RecosDB->exec(QStringLiteral("UPDATE Person SET %1 = ? WHERE Name = ?").arg(QLatin1String(r.column)),
                               {r.value, name});
        if (r.column == std::string("LatDeg"))
            Globals::RecosDB->exec(QStringLiteral("UPDATE Person SET LatMT = '30' WHERE Name = ?"), {name});
    }
    // Loads the window as the program starts it, and brings it to the front.
    void open()
    {
        window = std::make_unique<frmLogin>();
        window->Load();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->GenerateResults = [this](frmLogin &) { ++searches; };
    }
    Party boy() const { return {"boy's", window->cmbBoyName, window->txtBoyDate, window->boyTime, window->boyPlace}; }
    Party girl() const { return {"girl's", window->cmbGalName, window->txtGalDate, window->galTime, window->galPlace}; }
    Party single() const
    {
        return {"person's", window->cmbPerson, window->txtBDate, window->personTime, window->personPlace};
    }
    static void focus(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Tab pressed where the focus is, and what it sets off.
    static void tab()
    {
        QWidget *from = QApplication::focusWidget();
        ASSERT_TRUE(from);
        QTest::keyClick(from, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), from);
    }
    static void choose(QComboBox *box, const QString &text)
    {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    QString hint() const { return window->lblHints->text(); }
    QString allMessages() const
    {
        QString all;
        for (const Messages::Message &m : recorder->messages)
            all += m.title + QLatin1Char('\n') + m.text + QLatin1Char('\n');
        return all;
    }
    // Every box the person's record fills is empty; only the name stays.
    static void expectEmptied(const Party &p, const QString &name)
    {
        EXPECT_EQ(p.name->currentText(), name);
        EXPECT_EQ(p.date->displayText(), QStringLiteral("__/__/____"));
        EXPECT_EQ(p.time->time->displayText(), QStringLiteral("__.__"));
        EXPECT_EQ(p.place->city->currentText(), QString());
        EXPECT_EQ(p.place->country->currentText(), QString());
        EXPECT_EQ(p.place->lati->displayText(), QStringLiteral("___:__"));
        EXPECT_EQ(p.place->longi->displayText(), QStringLiteral("___:__"));
        EXPECT_EQ(p.place->ns->text(), QString());
        EXPECT_EQ(p.place->ew->text(), QString());
        EXPECT_EQ(p.place->gmt->displayText(), QStringLiteral("___.__"));
        EXPECT_FALSE(p.place->value().has_value());
    }
    // The refusal names the person and the value, and no place.
    static void expectNamed(const QString &text, const QString &name, const Refusal &r)
    {
        EXPECT_TRUE(text.contains(QStringLiteral("stored for ") + name)) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(r.named))) << text.toStdString();
        for (const char *place : {"Pune", "Mumbai", "Abhaneri", "Type mismatch"})
            EXPECT_FALSE(text.contains(QString::fromLatin1(place))) << text.toStdString();
    }
    // The user gives the party's values again.
    void giveValues(const Party &p)
    {
        p.date->setText(QStringLiteral("21/03/1990"));
        p.time->time->setText(QStringLiteral("18.40"));
        p.time->leave();
        ASSERT_NO_FATAL_FAILURE(choose(p.place->country, QStringLiteral("India")));
        ASSERT_NO_FATAL_FAILURE(choose(p.place->city, QStringLiteral("Pune")));
        ASSERT_TRUE(p.place->value().has_value());
    }

    QTemporaryDir dir;
    TestSupport::UserDir userDir;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
    std::unique_ptr<frmLogin> window;
    int searches = 0;
};

// The groom or the bride shown first at start-up, and the single person
// shown first, whose record is refused: the start tells it by name, every
// box of the record is empty at its step (no place of India's list is put
// in, nor any zero that a search could take), the hint line says why,
// Generate searches nothing and says what is missing and why, and once the
// user gives the values it searches.
TEST_F(RefusedPersonTest, AtStartUpTheRefusedGroomBrideAndPersonShowEveryBoxEmptyUntilGiven)
{
    for (const Refusal &r : kRefusals) {
        for (const bool groom : {true, false}) {
            if (groom && !r.groom)
                continue;
            const QString refused = groom ? QStringLiteral("Aarav") : QStringLiteral("Aditi");
            SCOPED_TRACE(refused.toStdString() + " " + r.column);
            Globals::RecosDB->exec(QStringLiteral("DELETE FROM Person"));
            // The refused person first in the lists, stored at Pune.
            addPerson(refused, groom ? 1 : 2, true);
            refuse(refused, r);
            addPerson(QStringLiteral("Vikram"), 1, false);
            addPerson(QStringLiteral("Meera"), 2, false);
            recorder->messages.clear();
            searches = 0;
            ASSERT_NO_FATAL_FAILURE(open());

            // Told at the start, in the window's words.
            ASSERT_FALSE(recorder->messages.empty());
            const Messages::Message told = recorder->messages[0];
            EXPECT_EQ(told.title, QString::fromLatin1(r.title));
            expectNamed(told.text, refused, r);
            EXPECT_TRUE(told.text.contains(groom ? QStringLiteral("The boy's birth details were cleared.")
                                                 : QStringLiteral("The girl's birth details were cleared.")))
                << told.text.toStdString();
            EXPECT_FALSE(allMessages().contains(QStringLiteral("Type mismatch"))) << allMessages().toStdString();

            // The single person, shown first in the person's step.
            window->GenerateClicked();
            ASSERT_EQ(window->CurrentStep(), 2);
            window->GenerateClicked();
            ASSERT_EQ(window->CurrentStep(), 3);
            expectEmptied(single(), refused);
            EXPECT_FALSE(window->optMale->isChecked());
            EXPECT_FALSE(window->optFemale->isChecked());
            expectNamed(hint(), refused, r);
            recorder->messages.clear();
            window->GenerateClicked();
            EXPECT_EQ(searches, 0);
            EXPECT_EQ(window->CurrentStep(), 3);
            ASSERT_FALSE(recorder->messages.empty());
            EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Invalid Date"));
            expectNamed(recorder->messages[0].text, refused, r);

            // The couple's step.
            window->BackClicked();
            window->SelectCategory(QStringLiteral("Marriage"));
            window->GenerateClicked();
            ASSERT_EQ(window->CurrentStep(), 4);
            const Party shown = groom ? boy() : girl();
            const Party other = groom ? girl() : boy();
            expectEmptied(shown, refused);
            EXPECT_EQ(other.place->city->currentText(), QStringLiteral("Mumbai"));
            EXPECT_EQ(other.date->text(), QStringLiteral("05/03/1990"));
            expectNamed(hint(), refused, r);
            const QString cleared = QStringLiteral("the %1 birth details were cleared").arg(QLatin1String(shown.whose));
            EXPECT_TRUE(hint().contains(cleared)) << hint().toStdString();
            recorder->messages.clear();
            window->GenerateClicked();
            EXPECT_EQ(searches, 0);
            EXPECT_EQ(window->CurrentStep(), 4);
            ASSERT_FALSE(recorder->messages.empty());
            expectNamed(recorder->messages[0].text, refused, r);
            // Still nothing put in: the boxes wait for the user.
            expectEmptied(shown, refused);

            // Each value given in turn, Generate asks for the next.
            recorder->messages.clear();
            shown.date->setText(QStringLiteral("21/03/1990"));
            window->GenerateClicked();
            ASSERT_FALSE(recorder->messages.empty());
            EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Invalid Time"));
            EXPECT_EQ(searches, 0);
            recorder->messages.clear();
            shown.time->time->setText(QStringLiteral("18.40"));
            window->GenerateClicked();
            // The place: the value refused where it was one, else no place given, and why.
            ASSERT_FALSE(recorder->messages.empty());
            expectNamed(recorder->messages[0].text, refused, r);
            EXPECT_EQ(searches, 0);
            ASSERT_NO_FATAL_FAILURE(giveValues(shown));
            recorder->messages.clear();
            window->GenerateClicked();
            EXPECT_EQ(searches, 1) << allMessages().toStdString();
            // The boxes are filled: the reason for clearing them is gone, and
            // does not come back with the step.
            EXPECT_FALSE(hint().contains(cleared)) << hint().toStdString();
            window->ShowStep(4);
            EXPECT_FALSE(hint().contains(cleared)) << hint().toStdString();
            window.reset();
        }
    }
}

// A refused boy, girl or single person chosen after a valid one born in
// Mumbai: nothing of Mumbai stays (its name neither), every box the record
// fills is empty, the message names the person and the value and no place,
// Generate searches nothing and says why, and Save writes nothing over the
// stored row. A valid person chosen again fills every box.
TEST_F(RefusedPersonTest, ARefusedPersonChosenAfterAValidOneKeepsNothingOfIt)
{
    std::vector<ReadAsAnother> all;
    for (const Refusal &r : kRefusals)
        all.push_back({r, nullptr});
    all.insert(all.end(), std::begin(kReadAsAnother), std::end(kReadAsAnother));
    int n = 0;
    for (const ReadAsAnother &entry : all) {
        const Refusal &r = entry.refusal;
        ++n;
        for (const int sex : {1, 2}) {
            if (sex == 1 && !r.groom)
                continue;
            addPerson(QStringLiteral("Valid %1 %2").arg(n).arg(sex), sex, false);
            const QString refused = QStringLiteral("Refused %1 %2").arg(n).arg(sex);
            addPerson(refused, sex, true);
            refuse(refused, entry);
        }
    }
    ASSERT_NO_FATAL_FAILURE(open());
    n = 0;
    for (const ReadAsAnother &entry : all) {
        const Refusal &r = entry.refusal;
        ++n;
        window->SelectCategory(QStringLiteral("Marriage"));
        window->ShowStep(4);
        for (const bool groom : {true, false}) {
            if (groom && !r.groom)
                continue;
            const Party p = groom ? boy() : girl();
            const int sex = groom ? 1 : 2;
            const QString refused = QStringLiteral("Refused %1 %2").arg(n).arg(sex);
            SCOPED_TRACE(refused.toStdString() + " " + r.column);
            ASSERT_NO_FATAL_FAILURE(choose(p.name, QStringLiteral("Valid %1 %2").arg(n).arg(sex)));
            ASSERT_EQ(p.place->city->currentText(), QStringLiteral("Mumbai"));
            recorder->messages.clear();
            ASSERT_NO_FATAL_FAILURE(choose(p.name, refused));
            expectEmptied(p, refused);
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->messages[0].title, QString::fromLatin1(r.title));
            expectNamed(recorder->messages[0].text, refused, r);
            EXPECT_TRUE(recorder->messages[0].text.contains(
                QStringLiteral("The %1 birth details were cleared.").arg(QLatin1String(p.whose))))
                << recorder->messages[0].text.toStdString();
            expectNamed(hint(), refused, r);
            recorder->messages.clear();
            window->GenerateClicked();
            EXPECT_EQ(searches, 0);
            ASSERT_FALSE(recorder->messages.empty());
            expectNamed(recorder->messages[0].text, refused, r);
            // Back to a valid person, and every box is that person's again.
            ASSERT_NO_FATAL_FAILURE(choose(p.name, QStringLiteral("Valid %1 %2").arg(n).arg(sex)));
            EXPECT_EQ(p.place->city->currentText(), QStringLiteral("Mumbai"));
            EXPECT_EQ(p.place->lati->text(), QStringLiteral("019:04"));
            EXPECT_TRUE(p.place->value().has_value());
        }
        // The single person, chosen from its list.
        window->SelectCategory(QStringLiteral("BIRTHRITES"));
        window->ShowStep(3);
        const int sex = r.groom ? 1 : 2;
        const QString refused = QStringLiteral("Refused %1 %2").arg(n).arg(sex);
        SCOPED_TRACE(refused.toStdString() + " single " + r.column);
        ASSERT_NO_FATAL_FAILURE(choose(window->cmbPerson, QStringLiteral("Valid %1 %2").arg(n).arg(sex)));
        ASSERT_EQ(window->personPlace->city->currentText(), QStringLiteral("Mumbai"));
        recorder->messages.clear();
        ASSERT_NO_FATAL_FAILURE(choose(window->cmbPerson, refused));
        expectEmptied(single(), refused);
        EXPECT_FALSE(window->optMale->isChecked() || window->optFemale->isChecked());
        expectNamed(hint(), refused, r);
        EXPECT_TRUE(recorder->messages.empty()) << allMessages().toStdString();
        window->GenerateClicked();
        EXPECT_EQ(searches, 0);
        ASSERT_FALSE(recorder->messages.empty());
        expectNamed(recorder->messages[0].text, refused, r);
        // Saved as it stands, nothing is written over the stored row.
        const QVariant stored = Globals::RecosDB->scalar(
            QStringLiteral("SELECT %1 FROM Person WHERE Name = ?").arg(QLatin1String(r.column)), {refused});
        recorder->messages.clear();
        window->tbToolsButtonClick(QStringLiteral("Save"));
        ASSERT_FALSE(recorder->messages.empty());
        EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Person Not Saved"));
        EXPECT_EQ(Globals::RecosDB->scalar(
                      QStringLiteral("SELECT %1 FROM Person WHERE Name = ?").arg(QLatin1String(r.column)), {refused}),
                  stored);
    }
}

// The groom and the bride both refused: the two reasons stand on the hint
// line whole, each line of them inside the window, long names and all; each
// goes once its party's boxes are filled, and the line is as it was.
TEST_F(RefusedPersonTest, TwoReasonsAtOnceAreShownWholeAndEachGoesOnceItsBoxesAreFilled)
{
    const QString groom = QStringLiteral("Aarav Venkataraghavan Subramaniam Iyer");
    const QString bride = QStringLiteral("Aditi Lakshminarayanan Krishnamurthy Rao");
    addPerson(groom, 1, true);
    refuse(groom, kRefusals[0]);
    addPerson(bride, 2, true);
    refuse(bride, kRefusals[2]);
    ASSERT_NO_FATAL_FAILURE(open());
    const int height = window->height();
    window->SelectCategory(QStringLiteral("Marriage"));
    window->ShowStep(4);
    QApplication::processEvents();
    const QLabel *line = window->lblHints;
    const auto expectWhole = [&] {
        EXPECT_LE(line->heightForWidth(line->width()), line->height()) << hint().toStdString();
        EXPECT_TRUE(window->rect().contains(line->geometry()));
    };
    const QString boys = QStringLiteral("the boy's birth details were cleared");
    const QString girls = QStringLiteral("the girl's birth details were cleared");
    EXPECT_TRUE(hint().contains(boys) && hint().contains(girls)) << hint().toStdString();
    expectWhole();

    ASSERT_NO_FATAL_FAILURE(giveValues(boy()));
    window->ShowStep(4);
    EXPECT_FALSE(hint().contains(boys)) << hint().toStdString();
    EXPECT_TRUE(hint().contains(girls)) << hint().toStdString();
    expectWhole();

    ASSERT_NO_FATAL_FAILURE(giveValues(girl()));
    window->ShowStep(4);
    EXPECT_FALSE(hint().contains(QStringLiteral("were cleared"))) << hint().toStdString();
    expectWhole();
    EXPECT_LE(window->height(), height);
    window->GenerateClicked();
    EXPECT_EQ(searches, 1) << allMessages().toStdString();
}

// A reason for clearing boxes is not replaced by the next box's hint when
// the user moves on with Tab; it goes once the user types or clicks.
TEST_F(RefusedPersonTest, AReasonForClearingStaysOnTheHintLineUntilTheUserActs)
{
    addPerson(QStringLiteral("Valid"), 1, false);
    addPerson(QStringLiteral("Refused"), 1, true);
    refuse(QStringLiteral("Refused"), kRefusals[0]);
    ASSERT_NO_FATAL_FAILURE(open());
    struct Case {
        const char *what;
        int step;
        std::function<void()> clear; // leaves the reason on the hint line
        const char *reason;
        std::function<QWidget *()> acted; // the box the user types into or clicks
    };
    const Case cases[] = {
        {"a refused person", 4,
         [&] {
             choose(window->cmbBoyName, QStringLiteral("Valid"));
             focus(window->cmbBoyName);
             choose(window->cmbBoyName, QStringLiteral("Refused"));
         },
         "The latitude stored for Refused", [&] { return static_cast<QWidget *>(window->cmbGalName); }},
        {"a country changed under the place", 3,
         [&] {
             PlaceFields *p = window->personPlace;
             choose(p->country, QStringLiteral("India"));
             choose(p->city, QStringLiteral("Hyderabad"));
             focus(p->country);
             choose(p->country, QStringLiteral("Norway"));
         },
         "Hyderabad is not among the places of Norway, so its Latitude, Longitude and GMT Difference were cleared",
         [&] { return static_cast<QWidget *>(window->cmbPerson); }},
        {"a place not found", 3,
         [&] {
             PlaceFields *p = window->personPlace;
             choose(p->country, QStringLiteral("India"));
             focus(p->city);
             p->city->lineEdit()->selectAll();
             QTest::keyClicks(p->city, QStringLiteral("Zzq"));
             tab();
         },
         "Zzq is not among the places of India, nor of any other country",
         [&] { return static_cast<QWidget *>(window->cmbPerson); }},
        {"several places", 4,
         [&] {
             PlaceFields *p = window->galPlace;
             choose(p->country, QStringLiteral("India"));
             focus(p->city);
             p->city->lineEdit()->selectAll();
             QTest::keyClicks(p->city, QStringLiteral("Testpur"));
             tab();
         },
         "more than one place of India begins with Testpur",
         [&] { return static_cast<QWidget *>(window->txtBoyDate); }},
    };
    for (const Case &c : cases) {
        for (const char *way : {"types", "clicks"}) {
            SCOPED_TRACE(std::string(c.what) + ", the user " + way);
            window->SelectCategory(c.step == 4 ? QStringLiteral("Marriage") : QStringLiteral("BIRTHRITES"));
            window->ShowStep(c.step);
            c.clear();
            QApplication::processEvents();
            const QString reason = hint();
            ASSERT_TRUE(reason.contains(QString::fromLatin1(c.reason))) << reason.toStdString();
            // Moved on by Tab, twice: still readable.
            ASSERT_NO_FATAL_FAILURE(tab());
            EXPECT_EQ(hint(), reason);
            ASSERT_NO_FATAL_FAILURE(tab());
            EXPECT_EQ(hint(), reason);
            // The user acts: the hints follow the user again.
            QWidget *box = c.acted();
            if (way == std::string("types")) {
                focus(box);
                EXPECT_EQ(hint(), reason); // reached by Tab
                QTest::keyClicks(box, QStringLiteral("Q"));
                ASSERT_NO_FATAL_FAILURE(tab());
            } else {
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, 4));
                QApplication::processEvents();
            }
            EXPECT_NE(hint(), reason);
            EXPECT_FALSE(hint().isEmpty());
            recorder->messages.clear();
        }
    }
}

} // namespace
