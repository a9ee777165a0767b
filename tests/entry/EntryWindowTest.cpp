/*
 * Tests the entry window and its field helpers by driving them as a user would and reading what
 * they leave behind. The fixture opens the records read-only, builds and loads a fresh window for
 * each test, and routes every message to a recorder, so tests check titles and texts instead of
 * seeing dialogs. Step tests click the image buttons to move through the step machine. Standalone
 * tests cover the AM/PM, time, GMT, latitude and longitude rules. GenerateTest runs whole searches
 * through Generate, with ShowResults replaced, then reads the globals and the current muhurtha
 * engine.
 */
#include "calc/clsPlanets.h"
#include "controls/ImageButton.h"
#include "muhurtha/clsMuhurtha.h"
#include "records/clsPerson.h"
#include "entry/BirthFields.h"
#include "entry/DateBox.h"
#include "entry/PlaceFields.h"
#include "entry/frmLogin.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "records/Globals.h"
#include "records/Place.h"
#include "startup/RunState.h"
#include "startup/frmStatus.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QCloseEvent>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <utility>

namespace {

class EntryWindowTest : public ::testing::Test {
protected:
    // The records are set before the window is built, so Load finds them already open.
    void SetUp() override
    {
        Globals::RecosDB = Database::open(Folders::programFile(QStringLiteral("EPHE/COMMON/RECOS.Dat")),
                                          Database::Mode::ReadOnly);
        window = std::make_unique<frmLogin>();
        window->Load();
    }
    void TearDown() override
    {
        // The window goes before ReleaseAll, so it is gone before the globals it was built on are
        // released.
        window.reset();
        Globals::ReleaseAll();
    }
    void click(ImageButton *b)
    {
        // Clicks at a point inside the button's top-left corner, with no modifier keys.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // Members are built in declaration order: the recorder must exist before the sink that takes
    // it.
    TestSupport::UserDir userDir;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    // While the sink lives, messages and questions go to the recorder instead of to dialogs.
    Messages::ScopedSink sink{recorder};
    std::unique_ptr<frmLogin> window;
};

TEST_F(EntryWindowTest, StartsAtStepOneWithBirthRitesAndTheFirstIndianCity)
{
    EXPECT_EQ(window->CurrentStep(), 1);
    EXPECT_EQ(window->CurCategory(), QStringLiteral("BIRTHRITES"));
    EXPECT_EQ(window->lblMuhuDescHead->text(), QStringLiteral("Janma Sanskars"));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Velantor - ")));
    EXPECT_EQ(window->muhuPlace->country->currentText(), QStringLiteral("India"));
    EXPECT_FALSE(window->muhuPlace->city->currentText().isEmpty());
    EXPECT_EQ(window->muhuPlace->gmt->text(), QStringLiteral("+05.30"));
    EXPECT_EQ(Globals::AppMode, 3);
    EXPECT_EQ(window->cmbLangu->currentText(), QStringLiteral("English"));
    EXPECT_TRUE(Globals::TextDB != nullptr);
    EXPECT_EQ(Globals::LangDir, QStringLiteral("ENGLISH"));
    EXPECT_EQ(Globals::ReportFonts.HeadFont, QStringLiteral("Arial"));
}

// Back does nothing at step 1; Generate moves forward one step, and Back returns one step.
TEST_F(EntryWindowTest, StepMachineForwardAndBack)
{
    window->show();
    click(window->flpBack); // nothing at step 1
    EXPECT_EQ(window->CurrentStep(), 1);
    // Moment mode is chosen at step 1 only to show that step 2 resets it.
    window->optMuhuCheck->setChecked(true);
    click(window->CmdGenerate);
    EXPECT_EQ(window->CurrentStep(), 2);
    EXPECT_TRUE(window->optMuhuRange->isChecked()); // step 2 always enters in range mode
    EXPECT_TRUE(window->framMuhuRange->isVisibleTo(window.get()));
    EXPECT_FALSE(window->framMuhuCheck->isVisibleTo(window.get()));
    click(window->CmdGenerate);
    EXPECT_EQ(window->CurrentStep(), 3); // not a marriage
    click(window->flpBack);
    EXPECT_EQ(window->CurrentStep(), 2);
    click(window->flpBack);
    EXPECT_EQ(window->CurrentStep(), 1);
}

// A marriage skips the single-person step 3 both ways: Generate goes from 2 to 4, and Back goes
// from 4 to 2.
TEST_F(EntryWindowTest, MarriageGoesToTheCouplesStepAndBackToStepTwo)
{
    window->show();
    window->SelectCategory(QStringLiteral("Marriage"));
    window->ShowStep(2);
    click(window->CmdGenerate);
    EXPECT_EQ(window->CurrentStep(), 4);
    click(window->flpBack);
    EXPECT_EQ(window->CurrentStep(), 2);
}

TEST_F(EntryWindowTest, DateSpanCheck)
{
    window->show();
    window->ShowStep(2);
    window->dtMuhuFrom->setDate(QDate(2026, 5, 10));
    // The To date is a day before the From date, so Generate must stay at step 2 and give one
    // message.
    window->dtMuhuTo->setDate(QDate(2026, 5, 9));
    click(window->CmdGenerate);
    EXPECT_EQ(window->CurrentStep(), 2);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Error in date."));
    EXPECT_EQ(recorder->messages[0].text,
              QStringLiteral("The 'To:' date can't be lesser than the 'From:' date.\nPlease provide another date."));
    // Equal dates pass; in moment mode the dates are not compared.
    window->dtMuhuTo->setDate(QDate(2026, 5, 10));
    // Equal From and To dates pass the check.
    EXPECT_TRUE(window->ValidateDateRange());
    window->dtMuhuTo->setDate(QDate(2026, 5, 1));
    // Once moment mode is on, a To date earlier than the From date still passes.
    window->optMuhuCheck->click();
    EXPECT_TRUE(window->ValidateDateRange());
}

TEST_F(EntryWindowTest, ExitAsksAndNoChangesNothing)
{
    window->show();
    // The recorder answers the exit question with No, so the window must stay visible.
    recorder->answerForQuestions = Messages::Answer::No;
    click(window->flpExit);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Do you really want to exit?"));
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Exit software?"));
    EXPECT_TRUE(window->isVisible());
}

TEST(BirthTime, AmPmFollowsAndMovesTheHour)
{
    QWidget host;
    BirthTime t(&host);
    struct Case {
        const char *text;
        bool clickPm;
        const char *after;
    } cases[] = {
        {"14.30", false, "02.30"}, {"02.30", true, "14.30"}, {"12.00", false, "00.00"},
        {"00.00", true, "12.00"},  {"12.15", false, "00.15"}, {"09.45", false, "09.45"},
    };
    // Each case sets the text, then clicks AM or PM. For example, 14.30 with AM gives 02.30, 12.00
    // with AM gives 00.00, 00.00 with PM gives 12.00, and 09.45 with AM is left as it is.
    for (const Case &c : cases) {
        t.time->setText(QString::fromLatin1(c.text));
        c.clickPm ? t.clickPm() : t.clickAm();
        EXPECT_EQ(t.time->text(), QString::fromLatin1(c.after)) << c.text;
    }
    t.time->setText(QStringLiteral("14.30"));
    // Leaving the field sets the radio button from the hour: 14 gives PM, and 11 gives AM.
    t.leave();
    EXPECT_TRUE(t.pm->isChecked());
    t.time->setText(QStringLiteral("11.59"));
    t.leave();
    EXPECT_TRUE(t.am->isChecked());
}

TEST(BirthTime, ValidTimes)
{
    // Hours up to 24 are accepted, minutes up to 59. Underscores (unfilled mask positions) and
    // letters make a time invalid.
    for (const char *ok : {"24.00", "24.59", "00.00", "10.59"})
        EXPECT_FALSE(BirthTime::isInvalid(QString::fromLatin1(ok))) << ok;
    for (const char *bad : {"25.00", "10.60", "__.__", "1_.30", "ab.cd"})
        EXPECT_TRUE(BirthTime::isInvalid(QString::fromLatin1(bad))) << bad;
}

TEST(PlaceFields, GmtRuleAndChecks)
{
    struct Case {
        const char *text;
        int minutes;
    } cases[] = {{"+05.30", 330}, {"+05.45", 345}, {"-03.30", -210}, {"-00.30", -30},
                 {"+00.00", 0},   {"-05.30", -330}, {"+12.00", 720}, {" 10.15", 615}};
    // Minutes are sign times (hours×60+minutes). For example, -03.30 gives -(180+30) = -210, and a
    // leading space counts as a plus: 10.15 gives 615.
    for (const Case &c : cases)
        EXPECT_EQ(Place::parseGmtText(QString::fromLatin1(c.text)), c.minutes) << c.text;
    // Zones from -12.00 to +14.00 pass; one minute beyond either end fails, and so do 60 minutes.
    EXPECT_FALSE(PlaceFields::validGmt(QStringLiteral("+_5.30"))); // an unfilled position
    EXPECT_TRUE(PlaceFields::validGmt(QStringLiteral("-12.00")));
    EXPECT_TRUE(PlaceFields::validGmt(QStringLiteral("+12.00")));
    EXPECT_TRUE(PlaceFields::validGmt(QStringLiteral("+14.00")));
    EXPECT_FALSE(PlaceFields::validGmt(QStringLiteral("+14.01")));
    EXPECT_FALSE(PlaceFields::validGmt(QStringLiteral("-12.01")));
    EXPECT_FALSE(PlaceFields::validGmt(QStringLiteral("+05.60")));
}

TEST(PlaceFields, NoLatitudePastThePoleAndNoLongitudePastTheDateLine)
{
    const struct {
        const char *text;
        bool latitude, longitude, personsLongitude;
    } cases[] = {
        {"000:00", true, true, true},   {"089:59", true, true, true},    {"090:00", true, true, true},
        {"090:01", false, true, true},  {"090:30", false, true, true},   {"090:59", false, true, true},
        {"091:00", false, true, true},  {"179:59", false, true, true},   {"180:00", false, true, false},
        {"180:01", false, false, false}, {"180:59", false, false, false}, {"200:00", false, false, false},
        {"028:60", false, false, false}, {"___:__", false, false, false}, {"1__:00", false, false, false},
    };
    // Latitude stops at 090:00 and longitude at 180:00. Minutes of 60 or an unfilled position fail
    // both.
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(PlaceFields::validLatitude(text), c.latitude) << c.text;
        EXPECT_EQ(PlaceFields::validLongitude(text), c.longitude) << c.text;
        // With 179 as the limit, 179:59 passes and 180:00 fails.
        EXPECT_EQ(PlaceFields::validLongitude(text, 179), c.personsLongitude) << c.text;
    }
}

} // namespace

namespace {

// Types a person's birth data into the step-3 or step-4 fields.
void typePerson(QComboBox *name, QLineEdit *date, BirthTime *time, const char *who, const char *when, const char *at)
{
    name->setCurrentText(QString::fromLatin1(who));
    date->setText(QString::fromLatin1(when));
    time->time->setText(QString::fromLatin1(at));
    // Leaving the time field sets AM or PM from the typed hour, as losing focus does.
    time->leave();
}

// Same fixture, grouped apart for tests that run a whole search.
class GenerateTest : public EntryWindowTest {};

TEST_F(GenerateTest, SpanSearchFromTheWindowFindsAMomentInTheSpan)
{
    window->show();
    ASSERT_GT(window->tvwMuhuList->topLevelItemCount(), 0);
    // Takes the second entry, so the chosen muhurtha differs from the one selected at start.
    QTreeWidgetItem *second = window->tvwMuhuList->topLevelItem(1);
    window->tvwMuhuList->setCurrentItem(second);
    // setCurrentItem does not emit itemClicked, so the signal is emitted by hand to run the
    // window's click handler.
    emit window->tvwMuhuList->itemClicked(second, 0);
    const QString chosen = second->text(0);
    EXPECT_EQ(window->CurMuhuName(), chosen);

    click(window->CmdGenerate); // to step 2
    window->dtMuhuFrom->setDate(QDate(2025, 3, 1));
    window->dtMuhuTo->setDate(QDate(2025, 3, 3));
    window->muhuFrom->time->setText(QStringLiteral("06.00"));
    window->muhuTo->time->setText(QStringLiteral("18.00"));
    click(window->CmdGenerate); // to step 3
    ASSERT_EQ(window->CurrentStep(), 3);
    typePerson(window->cmbPerson, window->txtBDate, window->personTime, "Ravi O'Neil", "15/08/1990", "14.30");
    bool opened = false;
    // Replaced so the test learns that results would open without any results window appearing.
    window->ShowResults = [&] { opened = true; };
    click(window->CmdGenerate);

    // The streamed text is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    EXPECT_TRUE(opened);
    // After a successful search the window comes back to step 1, keeping the category and the
    // muhurtha chosen.
    EXPECT_EQ(window->CurrentStep(), 1); // hidden at step 1, category and muhurtha kept
    EXPECT_EQ(window->CurMuhuName(), chosen);
    EXPECT_FALSE(Globals::IsMarriage);
    ASSERT_TRUE(Globals::PersonPlanets);
    EXPECT_EQ(Globals::PersonPlanets->clsPerson().Name(), QStringLiteral("Ravi O'Neil"));
    EXPECT_EQ(Globals::PersonPlanets->clsPerson().Hour(), QStringLiteral("14"));
    // The afternoon hour 14.30 is stored as hour 14 with AMPM 2.
    EXPECT_EQ(Globals::PersonPlanets->clsPerson().AMPM(), QStringLiteral("2"));
    // The person keeps the default Indian place: +05.30 is 5×60+30 = 330 minutes.
    EXPECT_EQ(Globals::PersonPlanets->clsPerson().place().gmtMinutes, 330);
    EXPECT_EQ(Globals::PersonPlanets->clsPerson().GMTDIFF(), QStringLiteral("+05.30"));
    clsMuhurtha &engine = CurrentMuhurtha();
    EXPECT_EQ(engine.MuhuName(), chosen);
    const QDate best = engine.BestMuhuDate().date();
    // The best date falls within the span, both ends included.
    EXPECT_GE(best, QDate(2025, 3, 1));
    EXPECT_LE(best, QDate(2025, 3, 3));
    EXPECT_GE(engine.GetBestDayMuhusCount(), 1);
}

// The search cannot be cancelled: its progress window stays in sight until
// the search ends, whatever the window manager's close button asks.
TEST_F(GenerateTest, TheSearchsProgressWindowStaysUntilTheSearchEnds)
{
    window->show();
    click(window->CmdGenerate); // to step 2
    window->dtMuhuFrom->setDate(QDate(2025, 3, 1));
    window->dtMuhuTo->setDate(QDate(2025, 3, 4));
    window->muhuFrom->time->setText(QStringLiteral("06.00"));
    window->muhuTo->time->setText(QStringLiteral("18.00"));
    click(window->CmdGenerate); // to step 3
    ASSERT_EQ(window->CurrentStep(), 3);
    typePerson(window->cmbPerson, window->txtBDate, window->personTime, "Ravi", "15/08/1990", "14.30");
    window->ShowResults = [] {};

    // Runs whenever the search lets the window repaint.
    QPointer<frmStatus> status;
    // closes counts close requests sent; the other two counters count, on later ticks, whether the
    // window was still shown or had gone.
    int closes = 0, shownAfterClose = 0, hiddenAfterClose = 0;
    QTimer probe;
    probe.setInterval(0);
    // A zero-interval timer fires each time the event loop runs, which during the search happens
    // whenever it lets the window repaint.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // Ticks outside the search are ignored.
        if (!RunState::Active())
            return;
        // The progress window is found once among the visible top-level windows; QPointer turns
        // null if that window is deleted.
        if (!status) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *s = qobject_cast<frmStatus *>(w); s && s->isVisible())
                    status = s;
            if (!status)
                return;
        }
        // Each tick after a close request records whether the window survived that request.
        if (closes > 0)
            ++(status->isVisible() ? shownAfterClose : hiddenAfterClose);
        // As the window manager's close button asks it: a close event from
        // the window system, and the window hidden when it is accepted.
        ++closes;
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        qApp->notify(status, &close); // sendEvent would make it the program's own
        // Accepting the event stands for the window system hiding the window, so an accepted close
        // shows up as hidden on the next tick.
        if (close.isAccepted())
            status->hide();
    });
    probe.start();
    click(window->CmdGenerate);
    probe.stop();

    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    // At least two requests are needed so that at least one later tick checks the outcome.
    EXPECT_GE(closes, 2);
    EXPECT_GE(shownAfterClose, 1);
    EXPECT_EQ(hiddenAfterClose, 0);
    // Ended, the search takes its window away.
    EXPECT_TRUE(status.isNull() || !status->isVisible());
    EXPECT_EQ(window->CurrentStep(), 1);
}

TEST_F(GenerateTest, MarriageOnTheMomentPath)
{
    window->show();
    // Back at step 1 changes nothing; the test starts from a clean step 1.
    click(window->flpBack);
    window->SelectCategory(QStringLiteral("Marriage"));
    click(window->CmdGenerate); // step 2
    // Step 2 enters in range mode, so moment mode is chosen here by a click.
    window->optMuhuCheck->click();
    window->dtMuhuDate->setDate(QDate(2025, 11, 20));
    window->muhuMoment->time->setText(QStringLiteral("10.15"));
    // Sets AM for 10.15, as leaving the field does.
    window->muhuMoment->leave();
    click(window->CmdGenerate); // step 4: a moment is not compared with the span
    ASSERT_EQ(window->CurrentStep(), 4);
    typePerson(window->cmbBoyName, window->txtBoyDate, window->boyTime, "Arjun", "02/02/1995", "06.10");
    typePerson(window->cmbGalName, window->txtGalDate, window->galTime, "Meera", "09/09/1996", "21.45");
    window->ShowResults = [] {};
    click(window->CmdGenerate);

    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    EXPECT_TRUE(Globals::IsMarriage);
    // In a marriage the single-person chart stays empty; only the boy's and the girl's charts are
    // made.
    EXPECT_FALSE(Globals::PersonPlanets);
    ASSERT_TRUE(Globals::BoyPlanets && Globals::GirlPlanets);
    // The boy's chart is stored with Sex 1 and the girl's with Sex 2.
    EXPECT_EQ(Globals::BoyPlanets->clsPerson().Sex(), QStringLiteral("1"));
    EXPECT_EQ(Globals::GirlPlanets->clsPerson().Sex(), QStringLiteral("2"));
    const clsMuhurtha &engine = CurrentMuhurtha();
    EXPECT_EQ(engine.BestMuhuDate().date(), QDate(2025, 11, 20));
    EXPECT_EQ(engine.BestMuhuTime(), QStringLiteral("10.15"));
    // The moment is charted as a person named Muhurtha, and 10.15 is stored as AMPM 1.
    EXPECT_EQ(window->MomentChart()->clsPerson().Name(), QStringLiteral("Muhurtha"));
    EXPECT_EQ(window->MomentChart()->clsPerson().AMPM(), QStringLiteral("1"));
}

// Chooses a country and then a city of it, as clicks on the lists do.
void choose(PlaceFields *place, const QString &country, const QString &city)
{
    // A missing name stops this helper at once, and ASSERT returns only from the helper.
    const int c = place->country->findText(country);
    ASSERT_GE(c, 0) << country.toStdString();
    place->country->setCurrentIndex(c);
    // setCurrentIndex does not emit activated, so it is emitted to run the window's handler. The
    // country goes first so the city list holds that country's cities before the city is looked
    // up.
    emit place->country->activated(c);
    const int t = place->city->findText(city);
    ASSERT_GE(t, 0) << city.toStdString();
    place->city->setCurrentIndex(t);
    emit place->city->activated(t);
}

// Types a whole place that the table does not hold, as the user does.
void typePlace(PlaceFields *place, const char *city, const char *lat, const char *ns, const char *lon,
               const char *ew, const char *gmt)
{
    // The city is typed into the combo box's line edit, not picked from its list.
    QLineEdit *name = place->city->lineEdit();
    name->setText(QString::fromLatin1(city));
    // setText does not emit textEdited, so it is emitted to run the handlers that react to typing.
    emit name->textEdited(name->text());
    for (auto [box, text] : {std::pair{place->lati, lat}, std::pair{place->longi, lon}}) {
        box->setText(QString::fromLatin1(text));
        emit box->textEdited(box->text());
    }
    // The hemisphere letters and the GMT text are set without any signal.
    place->ns->setText(QString::fromLatin1(ns));
    place->ew->setText(QString::fromLatin1(ew));
    place->gmt->setText(QString::fromLatin1(gmt));
}

// Zones run to 14 hours ahead of GMT: a moment at Apia (Samoa, +13.00, as
// shipped) for a person born at Kiritimati (Kiribati's Line Islands, +14.00,
// typed in) is searched like any other.
TEST_F(GenerateTest, PlacesThirteenAndFourteenHoursAheadAreSearched)
{
    window->show();
    bool opened = false;
    window->ShowResults = [&] { opened = true; };
    // Checked at step 1, yet step 2 enters range mode, so moment mode is clicked again below.
    window->optMuhuCheck->setChecked(true);
    click(window->CmdGenerate); // step 2
    window->optMuhuCheck->click();
    window->dtMuhuDate->setDate(QDate(2025, 11, 20));
    window->muhuMoment->time->setText(QStringLiteral("10.15"));
    window->muhuMoment->leave();
    choose(window->muhuPlace, QStringLiteral("Samoa"), QStringLiteral("Apia"));
    // The zone comes from the place table when Apia is chosen.
    EXPECT_EQ(window->muhuPlace->gmt->text(), QStringLiteral("+13.00"));
    click(window->CmdGenerate); // step 3
    // On failure, the first recorded message, if any, explains why step 3 was not reached.
    ASSERT_EQ(window->CurrentStep(), 3) << (recorder->messages.empty() ? std::string()
                                                                         : recorder->messages.front().text.toStdString());
    typePerson(window->cmbPerson, window->txtBDate, window->personTime, "Teuea", "12/07/1979", "09.30");
    const int kiribati = window->personPlace->country->findText(QStringLiteral("Kiribati"));
    ASSERT_GE(kiribati, 0);
    window->personPlace->country->setCurrentIndex(kiribati);
    // The country is chosen from its list, while the city and its data are typed below.
    emit window->personPlace->country->activated(kiribati);
    typePlace(window->personPlace, "Kiritimati", "001:52", "N", "157:24", "W", "+14.00");
    click(window->CmdGenerate);

    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    EXPECT_TRUE(opened);
    ASSERT_TRUE(Globals::PersonPlanets);
    const clsPerson &person = Globals::PersonPlanets->clsPerson();
    EXPECT_EQ(person.PLOB(), QStringLiteral("Kiritimati"));
    // +14.00 is 14×60 = 840 minutes.
    EXPECT_EQ(person.place().gmtMinutes, 14 * 60);
    // The typed 157:24 with W reads back as 157.24 W.
    EXPECT_EQ(person.GetLongitudeFull(), QStringLiteral("157.24 W"));
    const clsPerson &moment = window->MomentChart()->clsPerson();
    EXPECT_EQ(moment.PLOB(), QStringLiteral("Apia"));
    EXPECT_EQ(moment.place().gmtMinutes, 13 * 60);
    EXPECT_EQ(CurrentMuhurtha().BestMuhuDate().date(), QDate(2025, 11, 20));
    EXPECT_EQ(CurrentMuhurtha().BestMuhuTime(), QStringLiteral("10.15"));
}

// Dates the program cannot compute never reach the calculation: the fields
// never hold one, and one still being typed is refused with a message that
// names the years when Generate is clicked, the window going on.
TEST_F(GenerateTest, ASearchInTheYear5000IsRefusedWithTheYearsTaken)
{
    window->show();
    bool opened = false;
    window->ShowResults = [&] { opened = true; };
    window->ShowStep(2);
    window->dtMuhuFrom->setDate(QDate(5000, 1, 1));
    // A year past the box's range is clamped to its last day, 31/12/3000.
    EXPECT_EQ(window->dtMuhuFrom->date(), QDate(3000, 12, 31));
    window->dtMuhuFrom->setDate(QDate(2025, 3, 1));
    window->dtMuhuTo->setDate(QDate(2025, 3, 2));
    window->dtMuhuDate->setDate(QDate(2025, 3, 1));

    // Each pair is a mode and the date box that mode checks: the span's end for range mode, the
    // single date for moment mode.
    const std::pair<QRadioButton *, DateBox *> typedInto[] = {{window->optMuhuRange, window->dtMuhuTo},
                                                              {window->optMuhuCheck, window->dtMuhuDate}};
    for (const auto &[mode, box] : typedInto) {
        SCOPED_TRACE(box->objectName().toStdString());
        // Clicking the mode makes that box the one Generate checks.
        mode->click();
        const QDate before = box->date();
        box->setFocus();
        box->selectAll();
        // Typed keys leave the text unconfirmed, unlike setDate, which is clamped above.
        QTest::keyClicks(box, QStringLiteral("02/01/5000"));
        // Messages from earlier rounds are cleared so that each round counts only its own.
        recorder->messages.clear();
        click(window->CmdGenerate);
        EXPECT_EQ(window->CurrentStep(), 2);
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Invalid Date"));
        EXPECT_EQ(recorder->messages[0].text, QStringLiteral("The Date You Have Entered is Invalid. Please enter a "
                                                             "Valid Date from 100 AD to 3000 AD."));
        // The refused text leaves the box's date as it was before typing.
        EXPECT_EQ(box->date(), before);
        EXPECT_FALSE(opened);
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(GenerateTest, ABirthInTheYear9999IsRefusedAndTheNextSearchRuns)
{
    window->show();
    bool opened = false;
    window->ShowResults = [&] { opened = true; };
    window->ShowStep(2);
    window->dtMuhuFrom->setDate(QDate(2025, 3, 1));
    window->dtMuhuTo->setDate(QDate(2025, 3, 1));
    window->muhuFrom->time->setText(QStringLiteral("06.00"));
    window->muhuTo->time->setText(QStringLiteral("18.00"));
    click(window->CmdGenerate);
    ASSERT_EQ(window->CurrentStep(), 3);
    // The birth date is valid in form but past the years allowed for a birth.
    typePerson(window->cmbPerson, window->txtBDate, window->personTime, "Ravi", "01/01/9999", "14.30");
    click(window->CmdGenerate);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Invalid Date"));
    // A birth is limited to 1900 to 3000 AD, unlike the 100 to 3000 AD range for the search dates.
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("The Date You Have Entered is Invalid. Please enter a "
                                                         "Valid Date from 1900 AD to 3000 AD."));
    EXPECT_FALSE(opened);
    EXPECT_EQ(window->CurrentStep(), 3);
    EXPECT_TRUE(window->isVisible());

    recorder->messages.clear();
    // After the date is corrected, the same step runs the search with no message.
    window->txtBDate->setText(QStringLiteral("01/01/1999"));
    click(window->CmdGenerate);
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    EXPECT_TRUE(opened);
}

TEST_F(GenerateTest, AnUnfilledFieldStopsTheSearchWithItsMessage)
{
    window->show();
    // Jumps to step 3 directly; the earlier steps keep the values Load gave them.
    window->ShowStep(3);
    window->txtBDate->setText(QStringLiteral("15/08/1990"));
    window->personTime->time->setText(QStringLiteral("14.30"));
    // An empty latitude stops the search with the latitude message, and the window stays at step
    // 3.
    window->personPlace->lati->setText(QString());
    bool opened = false;
    window->ShowResults = [&] { opened = true; };
    click(window->CmdGenerate);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Invalid Latitude"));
    EXPECT_FALSE(opened);
    EXPECT_EQ(window->CurrentStep(), 3);
    EXPECT_TRUE(window->isVisible());
}

} // namespace
