// The entry window's fields as a user meets them: hints on focus, checks on
// leaving, look-ups while typing, the list fillers and the person records
// with their exchange files. Each test works on its own copy of the records
// database.
#include "calc/clsPlanets.h"
#include "entry/BirthFields.h"
#include "entry/PlaceFields.h"
#include "entry/frmLogin.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "records/Globals.h"
#include "records/PersonExchange.h"
#include "records/Place.h"
#include "records/clsPerson.h"
#include "records/StringTable.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <swephexp.h>

static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The place an earlier search left: Tromso, chosen from Norway's list.
void chooseTromso(PlaceFields &p)
{
    // Norway's list is filled before findText runs, so the combo holds Norway's places when Tromso
    // is looked up; until then the combo holds whatever list was filled last.
    p.setCountryText(QStringLiteral("Norway"));
    p.FillCityList(QStringLiteral("Norway"), false);
    const int tromso = p.city->findText(QStringLiteral("Tromso"));
    // An ASSERT inside a void helper returns only from the helper. Callers wrap chooseTromso in
    // ASSERT_NO_FATAL_FAILURE so that a missing Tromso also stops the test.
    ASSERT_GE(tromso, 0);
    p.city->setCurrentIndex(tromso);
    // setCurrentIndex does not emit activated, which Qt emits only for a user's choice. Emitting
    // it by hand runs the handlers a pick from the list would run, and those handlers fill the
    // place's coordinates and difference from GMT.
    emit p.city->activated(tromso);
}

// Each test starts with a fresh copy of the shipped records in its own temporary folder. Messages
// shown by the window are caught by the recorder instead of opening dialogs, so a test can count
// them and read their titles and texts.
class EntryFieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Globals::RecosDB is shared by the window and the test body. If the copy fails, the
        // ASSERT in SetUp stops the test before a window is built on a null database.
        Globals::RecosDB = TestSupport::copyOfShippedRecords(dir);
        ASSERT_TRUE(Globals::RecosDB);
    }
    void TearDown() override
    {
        // The window is destroyed before the shared database handles are released. The temporary
        // folder that holds the copied file is a member of the fixture, so it is removed only
        // after TearDown returns.
        window.reset();
        Globals::ReleaseAll();
    }
    // Loads the window and brings it to the front, so fields take the focus.
    void open(int step = 0)
    {
        // A new window is built for each call. Load fills the lists and boxes from the records
        // database before the window is shown.
        window = std::make_unique<frmLogin>();
        window->Load();
        window->show();
        window->activateWindow();
        // setFocus gives a widget keyboard focus only while its window is active. Waiting until
        // the window is active lets the focus helpers below make fields gain focus and lose it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // A step of 0 leaves the window on the step that Load shows. Any other value moves the
        // window straight to that step.
        if (step)
            window->ShowStep(step);
        // Messages raised while the window loads, or while the step is shown, are dropped here. A
        // test then counts only the messages its own actions cause.
        recorder->messages.clear();
    }
    void focus(QWidget *w)
    {
        // Leaving a field means giving the focus to another widget. That runs the field's
        // focus-out check, and a refusal there takes the focus back.
        w->setFocus(Qt::TabFocusReason);
        // Focus changes and the handlers connected to them are delivered through the event loop.
        // They must run before the test reads hasFocus, the hint line or the recorder.
        QApplication::processEvents();
    }
    // Types `text` into a box from empty, then tries to move the focus on.
    void typeAndLeave(QLineEdit *box, const QString &text, QWidget *next)
    {
        // selectAll followed by del empties the box through editing, not through setText. The keys
        // typed afterwards then meet the box's mask and filters exactly as a user's keys would.
        focus(box);
        box->selectAll();
        box->del();
        QTest::keyClicks(box, text);
        // Moving the focus to `next` runs the leave check. The extra processEvents lets the
        // check's message and any focus it hands back settle before the caller asserts.
        focus(next);
        QApplication::processEvents();
    }
    void addPerson(const QString &name, const QVariant &sex, const QString &day = QStringLiteral("05"),
                   int hour = 7, int minutes = 5, int ampm = 1)
    {
        // Only Name, Sex, Day, Hour, Minutes and AMPM vary; the rest of the row is a fixed date in
        // March 1990 at Delhi, India, at +05.30. Sex is a QVariant so a test can store NULL, as
        // the groom-list test does with "Gamma".
        Globals::RecosDB->exec(
            QStringLiteral("INSERT INTO Person (Name, Sex, Day, Month, Year, Hour, Minutes, seconds, AMPM, Country, "
                           "LatDeg, LatMT, TextNS, LongDeg, LongMT, TextEW, City, GMTDIFF) "
                           "VALUES (?, ?, ?, '03', '1990', ?, ?, '00', ?, 'India', '028', '39', 'N', '077', '13', "
                           "'E', 'Delhi', '+05.30')"),
            {name, sex, day, hour, minutes, ampm});
    }
    int count(const QString &sql, const QVariantList &values = {})
    {
        // A query that returns no row gives an invalid QVariant, and its toInt is 0. Tests
        // therefore use this helper both for counts and for reading a single integer column such
        // as Lat.
        return Globals::RecosDB->scalar(sql, values).toInt();
    }
    QString hint() const { return window->lblHints->text(); }
    // Types `text` over a combo's text, as the user does, keeping the focus there.
    void typeOver(QComboBox *box, const QString &text)
    {
        focus(box);
        box->lineEdit()->selectAll();
        box->lineEdit()->del();
        QTest::keyClicks(box, text);
    }
    // The place boxes of a party as the user reads them.
    static void expectBoxes(const PlaceFields *p, const char *country, const char *city, const char *lat,
                            const char *lon, const char *ns, const char *ew, const char *gmt)
    {
        EXPECT_EQ(p->country->currentText(), QString::fromLatin1(country));
        EXPECT_EQ(p->city->currentText(), QString::fromLatin1(city));
        EXPECT_EQ(p->lati->text(), QString::fromLatin1(lat));
        EXPECT_EQ(p->longi->text(), QString::fromLatin1(lon));
        EXPECT_EQ(p->ns->text(), QString::fromLatin1(ns));
        EXPECT_EQ(p->ew->text(), QString::fromLatin1(ew));
        EXPECT_EQ(p->gmt->text(), QString::fromLatin1(gmt));
    }
    // A party's boxes with no place given yet: no name, no coordinates.
    static void noPlace(PlaceFields *p)
    {
        p->city->setEditText(QString());
        p->ClearPlace();
    }
    // With no message recorded this returns an empty string. A case whose expected title is ""
    // therefore passes exactly when nothing was shown.
    QString lastTitle() const { return recorder->messages.empty() ? QString() : recorder->messages.back().title; }

    // Members are built in the order they are declared, so the recorder exists before the sink
    // that takes it. They are destroyed in reverse order, so the window goes first and the
    // temporary folder last.
    QTemporaryDir dir;
    TestSupport::UserDir userDir;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    // While this object lives, the window's messages go to `recorder`. Each test reads and clears
    // `recorder->messages` to count them.
    Messages::ScopedSink sink{recorder};
    std::unique_ptr<frmLogin> window;
};

// ---------------------------------------------------------------- step 2

TEST_F(EntryFieldsTest, MomentFieldsShowTheirHintsOnFocus)
{
    // This opens on step 2, where the muhurta's boxes are shown.
    open(2);
    struct Case {
        QWidget *field;
        QString hint;
    } cases[] = {
        {window->muhuFrom->time, QStringLiteral("Start time for Muhurta search.")},
        {window->muhuTo->time, QStringLiteral("End time for Muhurta search.")},
        {window->dtMuhuFrom, QStringLiteral("Muhurta will be searched from this date.")},
        {window->dtMuhuTo, QStringLiteral("Muhurta will be searched to this date.")},
        {window->muhuPlace->gmt, LoadResString(111)},
        {window->muhuPlace->lati, LoadResString(113)},
        {window->muhuPlace->longi, LoadResString(114)},
        {window->muhuPlace->country, QStringLiteral("Select the country for the Muhurta.")},
        {window->muhuPlace->city, QStringLiteral("Select city for the Muhurta.")},
        {window->optMuhuRange, QStringLiteral("Find the best Muhurtha from a given time range.")},
    };
    for (const Case &c : cases) {
        // The hint line is emptied before each focus. A hint left over from the previous field
        // therefore cannot satisfy the check for this one.
        window->lblHints->clear();
        focus(c.field);
        EXPECT_EQ(hint(), c.hint) << c.field->objectName().toStdString();
    }
    focus(window->muhuPlace->gmt);
    // Entering the gmt box selects its whole text, so typing replaces the old difference instead
    // of being inserted into it.
    EXPECT_EQ(window->muhuPlace->gmt->selectedText(), window->muhuPlace->gmt->text());
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(EntryFieldsTest, MomentFieldChecksKeepTheFocusWithTheirMessage)
{
    open(2);
    // The moment's time box belongs to the single-moment choice. That option is selected before
    // any of its boxes are typed into.
    window->optMuhuCheck->click();
    QWidget *away = window->dtMuhuFrom;
    struct Case {
        QLineEdit *box;
        const char *text;
        const char *title; // empty: passes
    };
    // The lambda gives a text that each box accepts. After a refusal it is typed in to show that
    // the box then lets the focus go. The default "028:00" serves both angle boxes.
    const auto valid = [this](QLineEdit *box) {
        if (box == window->muhuMoment->time)
            return QStringLiteral("10.00");
        if (box == window->muhuPlace->gmt)
            return QStringLiteral("+05.30");
        if (box == window->muhuPlace->ns)
            return QStringLiteral("N");
        if (box == window->muhuPlace->ew)
            return QStringLiteral("E");
        return QStringLiteral("028:00");
    };
    // The cases sit on each side of a limit. 24.00 passes and 25.00 fails, -12.00 passes and
    // -12.30 fails, 090:00 passes and 090:30 fails, 180:00 passes and 180:01 fails. The title
    // "Velantor" is used exactly as the window shows it.
    const Case cases[] = {
        {window->muhuMoment->time, "25.00", "Invalid Time"},
        {window->muhuMoment->time, "10.60", "Invalid Time"},
        {window->muhuMoment->time, "1", "Invalid Time"},
        {window->muhuMoment->time, "24.00", ""},
        {window->muhuPlace->gmt, "+14.01", "Invalid GMT"},
        {window->muhuPlace->gmt, "-12.30", "Invalid GMT"},
        {window->muhuPlace->gmt, "-12.00", ""},
        {window->muhuPlace->lati, "091:00", "Invalid Latitude"},
        {window->muhuPlace->lati, "090:30", "Invalid Latitude"},
        {window->muhuPlace->lati, "090:00", ""},
        {window->muhuPlace->longi, "200:00", "Invalid Longitude"},
        {window->muhuPlace->longi, "180:01", "Invalid Longitude"},
        {window->muhuPlace->longi, "180:00", ""},
        {window->muhuPlace->ns, "X", "Velantor"},
        {window->muhuPlace->ns, "", "Velantor"},
        {window->muhuPlace->ew, "n", "Velantor"},
        {window->muhuPlace->ew, "w", ""},
    };
    for (const Case &c : cases) {
        recorder->messages.clear();
        // `away` is the search's from-date. Leaving any box toward it runs that box's own check
        // and nothing else.
        typeAndLeave(c.box, QString::fromLatin1(c.text), away);
        const QString title = QString::fromLatin1(c.title);
        EXPECT_EQ(lastTitle(), title) << c.box->objectName().toStdString() << " " << c.text;
        EXPECT_EQ(c.box->hasFocus(), !title.isEmpty()) << c.box->objectName().toStdString() << " " << c.text;
        if (!title.isEmpty()) {
            // After a refusal the box holds the focus with all its text selected, so the user's
            // next keys replace the bad value.
            EXPECT_EQ(c.box->selectedText(), c.box->displayText());
            // Each try to leave repeats the message until the text passes.
            focus(away);
            // A second try to leave with the text unchanged brings a second message, making two in
            // all, and the focus stays in the box.
            EXPECT_EQ(recorder->messages.size(), 2u);
            EXPECT_TRUE(c.box->hasFocus());
            // Once an accepted text is typed, leaving shows no further message (the count stays at
            // two) and the focus moves on.
            typeAndLeave(c.box, valid(c.box), away);
            EXPECT_EQ(recorder->messages.size(), 2u);
            EXPECT_FALSE(c.box->hasFocus());
        }
    }
    recorder->messages.clear();
    typeAndLeave(window->muhuPlace->ns, QStringLiteral("s"), away);
    // A lowercase "s" is accepted and then shown as "S" once the box is left.
    EXPECT_EQ(window->muhuPlace->ns->text(), QStringLiteral("S"));
    typeAndLeave(window->muhuMoment->time, QStringLiteral("1"), away);
    ASSERT_EQ(recorder->messages.size(), 1u);
    // The short time "1" is refused with resource string 6 and a warning icon. Checking the icon
    // tells this message apart from the hemisphere message, which has no icon.
    EXPECT_EQ(recorder->messages[0].text, LoadResString(6));
    EXPECT_EQ(recorder->messages[0].icon, Messages::Icon::Warning);
}

TEST_F(EntryFieldsTest, ASearchDateTheProgramCannotComputeKeepsTheFocus)
{
    open(2);
    QWidget *away = window->muhuPlace->gmt;
    for (QDateEdit *date : {window->dtMuhuFrom, window->dtMuhuTo, window->dtMuhuDate}) {
        SCOPED_TRACE(date == window->dtMuhuDate ? "moment" : "span");
        if (date == window->dtMuhuDate)
            window->optMuhuCheck->click();
        focus(date);
        // The date held before typing is saved, because a refused year must put this date back.
        const QDate before = date->date();
        // With the year section selected, the four typed digits replace only the year, so the day
        // and month of `before` stay as they were.
        date->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(date, QStringLiteral("5000"));
        // Messages raised while typing are discarded. This shows the refusal comes from leaving
        // the field, not from the keys.
        recorder->messages.clear();
        focus(away);
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Invalid Date"));
        EXPECT_EQ(recorder->messages[0].text, QStringLiteral("The Date You Have Entered is Invalid. Please enter a "
                                                             "Valid Date from 100 AD to 3000 AD."));
        EXPECT_TRUE(date->hasFocus());
        // The field shows again the date it held.
        EXPECT_EQ(date->date(), before);
        EXPECT_EQ(date->text(), before.toString(QStringLiteral("dd/MM/yyyy")));
        // The last year taken passes.
        date->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(date, QStringLiteral("3000"));
        focus(away);
        // Year 3000 is the last accepted year. It is taken on leaving, and the message count stays
        // at the single earlier refusal.
        EXPECT_EQ(date->date().year(), 3000);
        EXPECT_EQ(recorder->messages.size(), 1u);
        EXPECT_FALSE(date->hasFocus());
    }
}

TEST_F(EntryFieldsTest, ValiDateTimeAnswersTrueForAnInvalidTimeAfterSayingSo)
{
    open(2);
    QLineEdit *box = window->muhuFrom->time;
    struct Case {
        const char *text;
        bool invalid;
    } cases[] = {{"24.00", false}, {"24.59", false}, {"25.00", true}, {"10.60", true}, {"", true}, {"1", true}};
    // ValiDateTime returns true when it refuses the time, after showing "Invalid Time" and putting
    // the focus in the box. Hour 24 is accepted with any minutes up to 59, while an empty text or
    // a lone "1" is refused.
    for (const Case &c : cases) {
        recorder->messages.clear();
        box->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(window->ValiDateTime(box), c.invalid) << c.text;
        ASSERT_EQ(recorder->messages.size(), c.invalid ? 1u : 0u) << c.text;
        if (c.invalid) {
            EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Invalid Time"));
            EXPECT_TRUE(box->hasFocus());
        }
    }
}

TEST_F(EntryFieldsTest, AnUnfilledPositionStopsTheSearch)
{
    open(3);
    window->txtBDate->setText(QStringLiteral("15/08/1990"));
    window->personTime->time->setText(QStringLiteral("1"));
    // With "1" in the box and the caret placed after the separator, typing "30" fills the minutes.
    // The hour's second digit stays blank, shown by the mask as "_".
    window->personTime->time->setCursorPosition(3);
    QTest::keyClicks(window->personTime->time, QStringLiteral("30"));
    ASSERT_EQ(window->personTime->time->displayText(), QStringLiteral("1_.30"));
    bool opened = false;
    // ShowResults is replaced, so a search that got through would set `opened` instead of opening
    // the results.
    window->ShowResults = [&] { opened = true; };
    window->GenerateClicked();
    ASSERT_FALSE(recorder->messages.empty());
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Invalid Time"));
    EXPECT_FALSE(opened);
}

TEST_F(EntryFieldsTest, LeavingAMomentTimeSetsItsHalfOfTheDay)
{
    open(2);
    window->optMuhuCheck->click();
    BirthTime *t = window->muhuMoment;
    typeAndLeave(t->time, QStringLiteral("14.30"), window->dtMuhuDate);
    // 14.30 is an afternoon hour, so leaving the box selects pm.
    EXPECT_TRUE(t->pm->isChecked());
    t->am->click();
    // Clicking am takes 12 hours off an afternoon hour (14.30 becomes 02.30); clicking pm adds
    // them back.
    EXPECT_EQ(t->time->text(), QStringLiteral("02.30"));
    t->pm->click();
    EXPECT_EQ(t->time->text(), QStringLiteral("14.30"));
}

TEST_F(EntryFieldsTest, AtLoadTheTimeFieldsHoldTheCurrentTimeWithTheirHalfOfTheDay)
{
    open();
    for (BirthTime *t : {window->muhuMoment, window->muhuFrom, window->muhuTo}) {
        // The hour is read from the first two characters of the time text, so 00 to 11 match am
        // and 12 or more match pm.
        const int hour = t->time->text().left(2).toInt();
        EXPECT_EQ(t->pm->isChecked(), hour >= 12) << t->time->text().toStdString();
        EXPECT_EQ(t->am->isChecked(), hour < 12);
    }
    // The single moment's date box starts at today's date.
    EXPECT_EQ(window->dtMuhuDate->date(), QDate::currentDate());
}

// -------------------------------------------------------------- look-ups

TEST_F(EntryFieldsTest, TypedPrefixesMatchLiterally)
{
    // Rows that a wildcard would find first, ahead of the literal ones.
    for (const char *name : {"Zqxland", "Zq%land", "Zq_land", "Zq'land"})
        Globals::RecosDB->exec(QStringLiteral("INSERT INTO Country (Name, GMTDIF) VALUES (?, ?)"),
                               {QString::fromLatin1(name), QStringLiteral("+0%1.00").arg(qstrlen(name) % 10)});
    // The four rows were just inserted with one and the same difference, because every name has
    // seven characters. Each is now given its own value, +01.00 to +04.00, so the gmt box shows
    // which row a typed prefix matched.
    Globals::RecosDB->exec(QStringLiteral("UPDATE Country SET GMTDIF = ? WHERE Name = ?"),
                           {QStringLiteral("+01.00"), QStringLiteral("Zqxland")});
    Globals::RecosDB->exec(QStringLiteral("UPDATE Country SET GMTDIF = ? WHERE Name = ?"),
                           {QStringLiteral("+02.00"), QStringLiteral("Zq%land")});
    Globals::RecosDB->exec(QStringLiteral("UPDATE Country SET GMTDIF = ? WHERE Name = ?"),
                           {QStringLiteral("+03.00"), QStringLiteral("Zq_land")});
    Globals::RecosDB->exec(QStringLiteral("UPDATE Country SET GMTDIF = ? WHERE Name = ?"),
                           {QStringLiteral("+04.00"), QStringLiteral("Zq'land")});
    // The person's step holds a country box whose typed prefix is looked up as each key goes in.
    open(3);
    // No place given yet: the country's difference is the place's default.
    noPlace(window->personPlace);
    QComboBox *box = window->personPlace->country;
    struct Case {
        const char *typed;
        const char *found;
        const char *gmt;
    } cases[] = {{"zq%", "Zq%land", "+02.00"},
                 {"Zq_", "Zq_land", "+03.00"},
                 {"Zq'", "Zq'land", "+04.00"},
                 {"Zqx", "Zqxland", "+01.00"},
                 {"Zq\\", nullptr, "+00.00"}};
    for (const Case &c : cases) {
        focus(box);
        // The box is emptied before each prefix, so the lookup sees only the typed characters.
        box->clearEditText();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->currentText(), QString::fromLatin1(c.typed));
        // A prefix that matches a country names it in the hint. One that matches none says the
        // difference must be typed by hand, and the gmt box then shows +00.00, as the case with a
        // backslash checks. "zq%" in lower case still finds Zq%land.
        const QString expected = c.found ? QStringLiteral("If the country is %1, Press 'Enter' to update automatically.")
                                               .arg(QString::fromLatin1(c.found))
                                         : QString::fromLatin1(c.typed)
                                               + QStringLiteral(" is not in database, you'll have to provide GMT "
                                                                "Difference manually.");
        EXPECT_EQ(hint(), expected) << c.typed;
        EXPECT_EQ(window->personPlace->gmt->text(), QString::fromLatin1(c.gmt)) << c.typed;
    }
}

TEST_F(EntryFieldsTest, ApostrophesNeverReachTheNameBoxesAndTheBoysPlace)
{
    open(3);
    // The apostrophe is removed as it is typed, so "O'Neil" is shown as "ONeil".
    QTest::keyClicks(window->cmbPerson, QStringLiteral("O'Neil"));
    EXPECT_EQ(window->cmbPerson->currentText(), QStringLiteral("ONeil"));
    window->ShowStep(4);
    struct Case {
        QComboBox *box;
        bool kept;
    } cases[] = {{window->cmbBoyName, false},
                 {window->cmbGalName, false},
                 {window->boyPlace->city, false},
                 {window->galPlace->city, true},
                 {window->muhuPlace->city, true}};
    // The person, groom and bride name boxes and the boy's place box drop the apostrophe. The
    // girl's and the muhurta's place boxes keep it.
    for (const Case &c : cases) {
        c.box->clearEditText();
        QTest::keyClicks(c.box, QStringLiteral("a'b"));
        EXPECT_EQ(c.box->currentText(), c.kept ? QStringLiteral("a'b") : QStringLiteral("ab"))
            << c.box->objectName().toStdString();
    }
}

TEST_F(EntryFieldsTest, EnterCompletesTheCountryAndFillsItsPlaces)
{
    open(3);
    // With no place given, a country brings its first place.
    noPlace(window->personPlace);
    QComboBox *country = window->personPlace->country;
    focus(country);
    country->clearEditText();
    // Typing "ger" alone does not complete the country. The place list is still the one shown
    // before, which is read next.
    QTest::keyClicks(country, QStringLiteral("ger"));
    EXPECT_EQ(window->personPlace->city->count(), window->personPlace->city->count()); // the list waits for Enter
    // The first item of the list in use before Enter is saved, so the list filled by Enter can be
    // seen to differ.
    const QString firstIndian = window->personPlace->city->itemText(0);
    QTest::keyClick(country, Qt::Key_Return);
    EXPECT_EQ(country->currentText(), QStringLiteral("Germany"));
    ASSERT_GT(window->personPlace->city->count(), 0);
    EXPECT_NE(window->personPlace->city->itemText(0), firstIndian);
    EXPECT_EQ(window->personPlace->city->currentIndex(), 0);
    EXPECT_EQ(window->personPlace->ew->text(), QStringLiteral("E"));
    // The place list is sorted without case.
    QStringList items;
    for (int i = 0; i < window->personPlace->city->count(); ++i)
        items << window->personPlace->city->itemText(i);
    // A stable case-blind sort of the items leaves them unchanged exactly when they were already
    // in that order.
    QStringList sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(items, sorted);
}

TEST_F(EntryFieldsTest, AChosenPlaceBringsItsOwnGmtAndEnterTheCountrys)
{
    Globals::RecosDB->exec(QStringLiteral("INSERT INTO Country (Name, GMTDIF) VALUES ('Qland', '+02.00')"));
    // Lat 2834 and Longy 7712 hold degrees times 100 plus minutes. 2834 is 28 degrees 34 minutes,
    // shown as 028:34, and 7712 is shown as 077:12.
    Globals::RecosDB->exec(QStringLiteral("INSERT INTO City (City, Lat, Longy, NOSO, EaWe, Country, GMTDIFF) "
                                          "VALUES ('Qtown', 2834, 7712, 'S', 'W', 'Qland', '+03.30')"));
    open(3);
    PlaceFields *p = window->personPlace;
    noPlace(p);
    const int index = p->country->findText(QStringLiteral("Qland"));
    ASSERT_GE(index, 0);
    p->country->setCurrentIndex(index);
    emit p->country->activated(index);
    // Choosing Qland brings its first place, Qtown. The gmt box then takes Qtown's own +03.30, not
    // the country's +02.00.
    EXPECT_EQ(p->city->currentText(), QStringLiteral("Qtown"));
    EXPECT_EQ(p->lati->text(), QStringLiteral("028:34"));
    EXPECT_EQ(p->longi->text(), QStringLiteral("077:12"));
    EXPECT_EQ(p->ns->text(), QStringLiteral("S"));
    EXPECT_EQ(p->ew->text(), QStringLiteral("W"));
    EXPECT_EQ(p->gmt->text(), QStringLiteral("+03.30"));
    EXPECT_EQ(hint(), QStringLiteral("If the country is Qland, Press 'Enter' to update automatically."));
    // Enter on the same place keeps it whole, its own difference with it.
    focus(p->city);
    // Enter on a place already taken whole keeps its own difference and its latitude. The
    // country's value does not replace them.
    QTest::keyClick(p->city, Qt::Key_Return);
    EXPECT_EQ(p->gmt->text(), QStringLiteral("+03.30"));
    EXPECT_EQ(p->lati->text(), QStringLiteral("028:34"));
}

TEST_F(EntryFieldsTest, ACountryWithoutPlacesLeavesThePlaceFields)
{
    // Emptyland has an empty GMTDIF and no places.
    Globals::RecosDB->exec(QStringLiteral("INSERT INTO Country (Name, GMTDIF) VALUES ('Emptyland', '')"));
    open(3);
    PlaceFields *p = window->personPlace;
    noPlace(p);
    const QString lat = p->lati->text();
    const int index = p->country->findText(QStringLiteral("Emptyland"));
    ASSERT_GE(index, 0);
    p->country->setCurrentIndex(index);
    emit p->country->activated(index);
    EXPECT_EQ(p->city->count(), 0);
    EXPECT_EQ(p->lati->text(), lat);
    // The same empty GMTDIF shows as -00.00 when the country is chosen from the list and as +00.00
    // when it is typed. The latitude shown before stays, because no place came with the country.
    EXPECT_EQ(p->gmt->text(), QStringLiteral("-00.00")); // an empty GMTDIF chosen from the list
    p->country->setEditText(QStringLiteral("Emptyl"));
    EXPECT_EQ(p->gmt->text(), QStringLiteral("+00.00")); // and typed
}

TEST_F(EntryFieldsTest, ACountryChosenFromTheListByEachParty)
{
    Globals::RecosDB->exec(QStringLiteral("INSERT INTO Country (Name, GMTDIF) VALUES ('Emptyland', '')"));
    Globals::RecosDB->exec(QStringLiteral("INSERT INTO Country (Name, GMTDIF) VALUES ('Qland', '+02.00')"));
    for (const char *place : {"Qzed", "qalpha"})
        Globals::RecosDB->exec(QStringLiteral("INSERT INTO City (City, Lat, Longy, NOSO, EaWe, Country, GMTDIFF) "
                                              "VALUES (?, 1000, 2000, 'N', 'E', 'Qland', '+02.00')"),
                               {QString::fromLatin1(place)});
    open();
    struct Case {
        PlaceFields *place;
        const char *emptyGmt;  // a country without GMTDIF
        bool hints;            // the choice writes the country's hint
        const char *firstPlace; // sorted lists put qalpha first, the others keep the stored order
    } cases[] = {
        {window->muhuPlace, "-00.00", false, "qalpha"},
        {window->personPlace, "-00.00", false, "qalpha"},
        {window->boyPlace, "+00.00", true, "Qzed"},
        {window->galPlace, "+00.00", true, "Qzed"},
    };
    // The lambda returns the index so the caller can ASSERT that the country was found before
    // going on.
    auto choose = [](QComboBox *box, const char *name) {
        const int index = box->findText(QString::fromLatin1(name));
        box->setCurrentIndex(index);
        emit box->activated(index);
        return index;
    };
    for (const Case &c : cases) {
        const QString who = c.place->country->objectName();
        // With a place shown, a new country looks that place up again. Clearing it first makes the
        // country's own default and first place show.
        noPlace(c.place); // a place shown is looked up again instead
        // The hint is emptied first. For parties whose choice writes no hint, this makes an empty
        // hint line the expected result.
        window->lblHints->clear();
        ASSERT_GE(choose(c.place->country, "Emptyland"), 0) << who.toStdString();
        EXPECT_EQ(c.place->gmt->text(), QString::fromLatin1(c.emptyGmt)) << who.toStdString();
        EXPECT_EQ(c.place->city->count(), 0);
        EXPECT_EQ(hint(), c.hints ? QStringLiteral("If the country is Emptyland, Press 'Enter' to update automatically.")
                                  : QString())
            << who.toStdString();
        choose(c.place->country, "Qland");
        // The muhurta's and the person's lists come sorted case-blind, so "qalpha" is first. The
        // boy's and girl's lists keep the stored order, so "Qzed" is first.
        EXPECT_EQ(c.place->city->itemText(0), QString::fromLatin1(c.firstPlace)) << who.toStdString();
        EXPECT_EQ(c.place->city->currentText(), QString::fromLatin1(c.firstPlace));
        EXPECT_EQ(c.place->lati->text(), QStringLiteral("010:00"));
    }
}

TEST_F(EntryFieldsTest, PlaceLookUpsWhileTypingStayInTheCountryAndEnterOffersAnother)
{
    open(4);
    // The person's step is shown after step 4 has been shown.
    window->ShowStep(3);
    PlaceFields *person = window->personPlace;
    // "Ind" is only the start of a country, so the places below are looked for without a stored
    // country.
    person->country->setEditText(QStringLiteral("Ind")); // only the beginning of a country
    person->city->setEditText(QStringLiteral("Zzq"));
    EXPECT_EQ(hint(), QStringLiteral("Zzq is not in database, you'll have to provide Longitude & Latitude manually."));
    // A place stored for a country is never said to be missing from the database.
    person->city->setEditText(QStringLiteral("Abhan"));
    EXPECT_EQ(hint(), QStringLiteral("Abhan is not among the places of Ind, which is not a stored country. If the City "
                                     "is Abhaneri in India, Press 'Enter' to update automatically."));
    // Enter offers that place, and takes it whole with its country.
    recorder->answerForQuestions = Messages::Answer::Yes;
    // The recorder answers Yes to the question Enter raises. Taking "Abhaneri" then also sets
    // India as the country and fills the latitude.
    QTest::keyClick(person->city, Qt::Key_Return);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].buttons, Messages::Buttons::YesNo);
    EXPECT_EQ(person->city->currentText(), QStringLiteral("Abhaneri"));
    EXPECT_EQ(person->country->currentText(), QStringLiteral("India"));
    EXPECT_EQ(person->lati->text(), QStringLiteral("027:00"));
    person->country->setEditText(QStringLiteral("india"));
    person->city->setEditText(QStringLiteral("Abhane"));
    EXPECT_EQ(hint(), QStringLiteral("If the City is Abhaneri, Press 'Enter' to update automatically."));

    // The boy's Enter asks as well, and takes the place whole.
    window->ShowStep(4);
    PlaceFields *boy = window->boyPlace;
    boy->country->setEditText(QStringLiteral("Germany"));
    // The boy's difference is set by hand. After the Yes answer it is replaced by India's +05.30.
    boy->gmt->setText(QStringLiteral("+01.00"));
    boy->city->setEditText(QStringLiteral("Abhan"));
    EXPECT_EQ(hint(), QStringLiteral("Abhan is not among the places of Germany. If the City is Abhaneri in India, "
                                     "Press 'Enter' to update automatically."));
    recorder->messages.clear();
    // Enter asks "Place in Another Country". The recorder's answer is still Yes, so the place and
    // its country are taken.
    QTest::keyClick(boy->city, Qt::Key_Return);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Place in Another Country"));
    EXPECT_EQ(boy->city->currentText(), QStringLiteral("Abhaneri"));
    EXPECT_EQ(boy->country->currentText(), QStringLiteral("India"));
    EXPECT_EQ(boy->gmt->text(), QStringLiteral("+05.30"));
}

// Seven places are named Victoria; the one chosen from a country's list is
// the one whose coordinates and difference from GMT fill the fields, also
// where a column of the City table takes the name "rowid" (all NULL, as
// another tool may leave it).
TEST_F(EntryFieldsTest, APlaceChosenFromTheListIsThatPlaceAmongRepeatedNames)
{
    open(4);
    const struct {
        const char *country, *lat, *lon, *ew, *gmt;
    } victorias[] = {{"Canada", "048:26", "123:21", "W", "-08.00"},
                     {"Seychelles", "004:37", "055:27", "E", "+04.00"},
                     {"United States", "028:48", "097:00", "W", "-06.00"}};
    for (const char *table : {"as shipped", "with a column rowid"}) {
        // On the second pass, City gets a declared column named rowid. In SQLite such a column
        // hides the built-in rowid from any query that names it, and every value in it is NULL.
        // The chosen Victoria must still be the one found.
        if (QByteArray(table) != "as shipped")
            Globals::RecosDB->exec(QStringLiteral("ALTER TABLE City ADD COLUMN rowid"));
        for (PlaceFields *p : {window->muhuPlace, window->personPlace, window->boyPlace, window->galPlace}) {
            for (const auto &v : victorias) {
                SCOPED_TRACE(std::string(table) + " " + p->city->objectName().toStdString() + " " + v.country);
                // The country box gets the text and the list is filled before the place is picked,
                // as a user would have chosen the country first.
                p->setCountryText(QString::fromLatin1(v.country));
                p->FillCityList(QString::fromLatin1(v.country), false);
                const int index = p->city->findText(QStringLiteral("Victoria"));
                ASSERT_GE(index, 0);
                p->city->setCurrentIndex(index);
                // After the pick, all four boxes and the country must belong to the Victoria of
                // that country, not to another Victoria.
                emit p->city->activated(index);
                EXPECT_EQ(p->lati->text(), QString::fromLatin1(v.lat));
                EXPECT_EQ(p->longi->text(), QString::fromLatin1(v.lon));
                EXPECT_EQ(p->ew->text(), QString::fromLatin1(v.ew));
                EXPECT_EQ(p->gmt->text(), QString::fromLatin1(v.gmt));
                EXPECT_EQ(p->country->currentText(), QString::fromLatin1(v.country));
            }
        }
    }
}

// Part of a place typed and left: the one place it names, or no place at
// all with a word; never the coordinates of the place shown before.
TEST_F(EntryFieldsTest, APlaceLeftAsTypedIsCompletedOrCleared)
{
    open(4);
    // Each case gives the step that shows the box, the country set before typing, the boxes
    // expected after leaving, and the title of the one message expected (or none).
    struct Case {
        int step;
        PlaceFields *place;
        const char *country; // set first
        const char *typed;
        const char *city, *lat, *lon, *ns, *ew, *gmt, *countryAfter;
        const char *told; // the title of the one message; nullptr: none
    } cases[] = {
        {2, window->muhuPlace, "India", "Luckn", "Lucknow", "026:50", "080:55", "N", "E", "+05.30", "India", nullptr},
        {2, window->muhuPlace, "India", "Zzq", "Zzq", "000:00", "000:00", "N", "E", "+00.00", "India", "Unknown Place"},
        {3, window->personPlace, "Canada", "victoria", "Victoria", "048:26", "123:21", "N", "W", "-08.00", "Canada",
         nullptr},
        {3, window->personPlace, "Canada", "Victo", "Victo", "000:00", "000:00", "N", "E", "+00.00", "Canada",
         "Unknown Place"},
        {3, window->personPlace, "Canada", "", "", "000:00", "000:00", "N", "E", "+00.00", "Canada", "Unknown Place"},
        // The boy's place is looked for in his country first; one of another country is offered, and taken.
        {4, window->boyPlace, "Germany", "Luckn", "Lucknow", "026:50", "080:55", "N", "E", "+05.30", "India",
         "Place in Another Country"},
        {4, window->galPlace, "India", "Victoria", "Victoria", "000:00", "000:00", "N", "E", "+00.00", "India",
         "Unknown Place"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + c.place->city->objectName().toStdString());
        window->ShowStep(c.step);
        PlaceFields *p = c.place;
        // Another place shown first, far from any of the answers.
        p->setCountryText(QStringLiteral("Peru"));
        // Peru's list fills the boxes with a southern place. Coordinates or a difference left over
        // from it would then show in the boxes checked below.
        p->FillCityList(QStringLiteral("Peru"));
        // This confirms that the Peru place really is shown before the case's own country is set.
        ASSERT_EQ(p->ns->text(), QStringLiteral("S"));
        // Only the country text changes here. The place list is still Peru's, so the typed name is
        // looked up in the new country when the box is left.
        p->setCountryText(QString::fromLatin1(c.country));
        recorder->messages.clear();
        typeOver(p->city, QString::fromLatin1(c.typed));
        // An empty `typed` gives QTest no keys to send. textEdited is therefore emitted by hand,
        // as a user clearing the box would cause.
        if (!*c.typed)
            emit p->city->lineEdit()->textEdited(QString()); // emptied by the user
        // Moving to the latitude box completes or clears the typed place.
        focus(p->lati);
        expectBoxes(p, c.countryAfter, c.city, c.lat, c.lon, c.ns, c.ew, c.gmt);
        // The message count is checked as an ASSERT, so a missing message stops the case before
        // its title is read.
        ASSERT_EQ(recorder->messages.size(), c.told ? 1u : 0u);
        if (c.told)
            EXPECT_EQ(recorder->messages[0].title, QString::fromLatin1(c.told));
        // Left again untouched, the place stays as it is now, without a word.
        recorder->messages.clear();
        // Entering and leaving the place box without a keystroke must not look the name up again,
        // ask again or change the boxes.
        focus(p->city);
        focus(p->lati);
        EXPECT_TRUE(recorder->messages.empty());
        EXPECT_EQ(p->lati->text(), QString::fromLatin1(c.lat));
    }
}

// A name that names no single place is no place, for every party: Generate
// stops on the step of its box with a message naming the box, however often
// it is pressed, and nothing is searched at 0N 0E.
TEST_F(EntryFieldsTest, APlaceThatNamesNoSinglePlaceStopsGenerateForEachParty)
{
    open(1);
    int searches = 0;
    // GenerateResults is replaced by a counter, so a search that gets through is counted instead
    // of running.
    window->GenerateResults = [&](frmLogin &) { ++searches; };
    // All three birth dates are valid, so only the place can stop Generate.
    for (QLineEdit *date : {window->txtBDate, window->txtBoyDate, window->txtGalDate})
        date->setText(QStringLiteral("15/08/1990"));
    struct Party {
        const char *category;
        int step;
        PlaceFields *place;
        const char *named;
        // Why Pun and Zzq are no place: looked for in the country, or anywhere.
        const char *ambiguous, *unknown;
    } parties[] = {{"BIRTHRITES", 2, window->muhuPlace, "The muhurtha's place",
                    "more than one place of India begins with Pun",
                    "Zzq is not among the places of India, nor of any other country in the database"},
                   {"BIRTHRITES", 3, window->personPlace, "The person's place of birth",
                    "more than one place of India begins with Pun",
                    "Zzq is not among the places of India, nor of any other country in the database"},
                   {"Marriage", 4, window->boyPlace, "The boy's place of birth",
                    "more than one place of India begins with Pun",
                    "Zzq is not among the places of India, nor of any other country in the database"},
                   {"Marriage", 4, window->galPlace, "The girl's place of birth",
                    "more than one place of India begins with Pun",
                    "Zzq is not among the places of India, nor of any other country in the database"}};
    struct Typed {
        const char *text;
        const char *reason;
    };
    // Every place box looks within its country: the boy's and the girl's too.
    for (const Party &party : parties) {
        // "Pun" starts more than one place of India. "Zzq" starts none there or in any other
        // country.
        const Typed typed[] = {{"Pun", party.ambiguous}, {"Zzq", party.unknown}};
        for (const Typed &t : typed) {
            // Each name is tried twice: once left (which raises its own message, counted and then
            // cleared) and once still in the box when Generate is pressed.
            for (const bool leave : {true, false}) {
                SCOPED_TRACE(std::string(party.named) + " " + t.text + (leave ? " left" : " not left"));
                // The category decides which parties Generate checks, so it is chosen before the
                // party's step is shown.
                window->SelectCategory(QString::fromLatin1(party.category));
                window->ShowStep(party.step);
                PlaceFields *p = party.place;
                // The India list is filled again for each run. This puts a whole place back before
                // the name is typed over it.
                p->setCountryText(QStringLiteral("India"));
                p->FillCityList(QStringLiteral("India"));
                recorder->messages.clear();
                focus(p->city);
                p->city->lineEdit()->selectAll();
                p->city->lineEdit()->del();
                QTest::keyClicks(p->city, QString::fromLatin1(t.text));
                if (leave) {
                    focus(p->lati);
                    ASSERT_EQ(recorder->messages.size(), 1u);
                    recorder->messages.clear();
                }
                // Generate is pressed twice. Each press gives exactly one "Unknown Place" message
                // and stays on the party's step, so a repeated press does not get past the name.
                for (int press = 0; press < 2; ++press) {
                    window->GenerateClicked();
                    EXPECT_EQ(searches, 0);
                    EXPECT_EQ(window->CurrentStep(), party.step);
                    ASSERT_EQ(recorder->messages.size(), 1u);
                    const auto &m = recorder->messages[0];
                    EXPECT_EQ(m.title, QStringLiteral("Unknown Place"));
                    EXPECT_TRUE(m.text.startsWith(QString::fromLatin1(party.named))) << m.text.toStdString();
                    EXPECT_TRUE(m.text.contains(QString::fromLatin1(t.reason))) << m.text.toStdString();
                    // The typed name is kept in the box, but the fields yield no place.
                    EXPECT_FALSE(p->value().has_value());
                    EXPECT_EQ(p->city->currentText(), QString::fromLatin1(t.text));
                    recorder->messages.clear();
                }
                // Chosen from the list again, the place is whole and the step goes on.
                p->FillCityList(QStringLiteral("India"));
                // After FillCityList, value() returns the list's first place whole.
                ASSERT_TRUE(p->value().has_value());
                EXPECT_EQ(p->value()->city, QStringLiteral("Abhaneri"));
                EXPECT_EQ(p->value()->latitudeText(), QStringLiteral("27.00 N"));
            }
        }
    }
    // Coordinates the user types for a name make it a place of the user's own.
    window->SelectCategory(QStringLiteral("BIRTHRITES"));
    // The name "Zzq" is typed and left first, so its leave message comes before the coordinates
    // are typed.
    window->ShowStep(3);
    PlaceFields *p = window->personPlace;
    focus(p->city);
    p->city->lineEdit()->selectAll();
    p->city->lineEdit()->del();
    QTest::keyClicks(p->city, QStringLiteral("Zzq"));
    focus(p->lati);
    recorder->messages.clear();
    // Typing a latitude beside a name that matches no place turns the name into a place of the
    // user's own.
    p->lati->selectAll();
    QTest::keyClicks(p->lati, QStringLiteral("012:04"));
    const std::optional<Place> own = p->value();
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->city, QStringLiteral("Zzq"));
    EXPECT_EQ(own->latitudeText(), QStringLiteral("12.04 N"));
    // That place is no longer refused: Generate runs one search and shows no message.
    window->GenerateClicked();
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(recorder->messages.empty());
}

// A place typed after a search elsewhere (Tromso, Norway) that is not one of
// Norway's: a place of another country is offered there, a name stored in
// several countries names them, a name stored nowhere is told with the
// country it was looked for in. Whatever is not taken is cleared whole: no
// box keeps Tromso's +01.00 beside cleared coordinates.
TEST_F(EntryFieldsTest, APlaceOfAnotherCountryIsOfferedAndNoneIsLeftHalfCleared)
{
    // "Twinford" is stored under two countries, Qland and Rland. Neither is in the Country table.
    for (const char *place : {"Qland", "Rland"})
        Globals::RecosDB->exec(QStringLiteral("INSERT INTO City (City, Lat, Longy, NOSO, EaWe, Country, GMTDIFF) "
                                              "VALUES ('Twinford', 1000, 2000, 'N', 'E', ?, '+02.00')"),
                               {QString::fromLatin1(place)});
    open(2);
    // Each case gives the answer to any question, the buttons expected in the one message, the
    // texts the message must contain, and the boxes afterwards.
    struct Case {
        const char *typed;
        Messages::Answer answer; // to a question
        Messages::Buttons buttons;
        QStringList named;       // in the message
        const char *city, *country, *lat, *lon, *gmt;
        bool place;              // the boxes then hold a place
    } cases[] = {
        {"New Delhi", Messages::Answer::Yes, Messages::Buttons::YesNo,
         {"New Delhi is not among the places of Norway", "India"}, "New Delhi", "India", "028:38", "077:13", "+05.30",
         true},
        {"new delhi", Messages::Answer::No, Messages::Buttons::YesNo,
         {"new delhi is not among the places of Norway", "India"}, "new delhi", "Norway", "000:00", "000:00", "+00.00",
         false},
        {"New Del", Messages::Answer::Yes, Messages::Buttons::YesNo,
         {"New Del is not among the places of Norway", "New Delhi is a place of India"}, "New Delhi", "India", "028:38",
         "077:13", "+05.30", true},
        {"Victoria", Messages::Answer::Yes, Messages::Buttons::Ok,
         {"Victoria is not among the places of Norway",
          "Argentina, Canada, Chile, Hong Kong, Philippines, Seychelles and United States"},
         "Victoria", "Norway", "000:00", "000:00", "+00.00", false},
        {"Twinford", Messages::Answer::Yes, Messages::Buttons::Ok,
         {"Twinford is not among the places of Norway", "Qland and Rland"}, "Twinford", "Norway", "000:00", "000:00",
         "+00.00", false},
        {"Zzq", Messages::Answer::Yes, Messages::Buttons::Ok,
         {"Zzq is not among the places of Norway, nor of any other country"}, "Zzq", "Norway", "000:00", "000:00",
         "+00.00", false},
    };
    // Every place box alike: the boy's and the girl's too.
    const std::pair<int, PlaceFields *> boxes[] = {
        {2, window->muhuPlace}, {3, window->personPlace}, {4, window->boyPlace}, {4, window->galPlace}};
    // Every place box is tried with Enter pressed before leaving and without it, for every case.
    for (const auto &[step, p] : boxes) {
        for (const bool enter : {true, false}) {
            for (const Case &c : cases) {
                SCOPED_TRACE(p->city->objectName().toStdString() + " " + c.typed + (enter ? " Enter" : " left"));
                window->ShowStep(step);
                // chooseTromso asserts inside a helper, so its failure is turned into a stop of
                // this test here.
                ASSERT_NO_FATAL_FAILURE(chooseTromso(*p));
                // Tromso's +01.00 is the value that a half-cleared set of boxes would keep. The
                // cases below expect it gone unless a place is taken.
                ASSERT_EQ(p->gmt->text(), QStringLiteral("+01.00"));
                recorder->messages.clear();
                // The recorder gives this answer to a Yes/No question. An Ok message asks nothing,
                // so the answer has no effect there.
                recorder->answerForQuestions = c.answer;
                focus(p->city);
                p->city->lineEdit()->selectAll();
                p->city->lineEdit()->del();
                QTest::keyClicks(p->city, QString::fromLatin1(c.typed));
                // While the name is typed in a country that has a search behind it, the hint line
                // never says the name is missing from the database.
                EXPECT_FALSE(hint().contains(QStringLiteral("is not in database"))) << hint().toStdString();
                if (enter)
                    QTest::keyClick(p->city, Qt::Key_Return);
                focus(p->lati);
                // Exactly one message comes, whether Enter was pressed or not. Leaving after Enter
                // does not ask a second time.
                ASSERT_EQ(recorder->messages.size(), 1u);
                const Messages::Message m = recorder->messages[0];
                EXPECT_EQ(m.buttons, c.buttons);
                // Every message names Norway or the other countries instead of a missing database
                // entry.
                EXPECT_FALSE(m.text.contains(QStringLiteral("not in the database"))) << m.text.toStdString();
                for (const QString &n : c.named)
                    EXPECT_TRUE(m.text.contains(n)) << m.text.toStdString();
                EXPECT_EQ(p->city->currentText(), QString::fromLatin1(c.city));
                EXPECT_EQ(p->country->currentText(), QString::fromLatin1(c.country));
                EXPECT_EQ(p->lati->text(), QString::fromLatin1(c.lat));
                EXPECT_EQ(p->longi->text(), QString::fromLatin1(c.lon));
                EXPECT_EQ(p->gmt->text(), QString::fromLatin1(c.gmt));
                EXPECT_EQ(p->ns->text(), QStringLiteral("N"));
                EXPECT_EQ(p->ew->text(), QStringLiteral("E"));
                // read() returns the place the boxes hold, or no place together with the reason
                // Generate would give.
                const PlaceFields::Reading r = p->read();
                ASSERT_EQ(r.place.has_value(), c.place) << r.why.toStdString();
                if (c.place) {
                    // 330 minutes is +05.30: 5 × 60 + 30.
                    EXPECT_EQ(r.place->country, QStringLiteral("India"));
                    EXPECT_EQ(r.place->gmtMinutes, 330);
                    // The list is the new country's.
                    EXPECT_GE(p->city->findText(QStringLiteral("Abhaneri")), 0);
                } else {
                    // Generate repeats why, naming the country looked in.
                    EXPECT_TRUE(r.why.contains(QStringLiteral(" is not among the places of Norway")))
                        << r.why.toStdString();
                }
                // Left again untouched, nothing more is asked; Enter asks again.
                recorder->messages.clear();
                // Entering and leaving the place box untouched shows nothing.
                focus(p->city);
                focus(p->lati);
                EXPECT_TRUE(recorder->messages.empty());
                // A name not taken is looked up again by Enter, and the message is repeated word
                // for word.
                if (!c.place) {
                    focus(p->city);
                    QTest::keyClick(p->city, Qt::Key_Return);
                    ASSERT_EQ(recorder->messages.size(), 1u);
                    EXPECT_EQ(recorder->messages[0].text, m.text);
                }
            }
        }
    }
}

// A country typed (and left) or chosen under a place looks that place up
// in the new country, for every place box: found there, it is taken whole
// with its own difference from GMT; not there (a country without places
// too), the boxes are cleared whole, the name kept to say why. Never
// another place of that country, nor the old country asked back. While the
// country is being typed, the place shown stays whole, its own difference
// beside its own coordinates.
TEST_F(EntryFieldsTest, ACountryPutUnderAPlaceLooksItUpThereAndNeverSwapsIt)
{
    open(4);
    struct Party {
        int step;
        PlaceFields *place;
    } parties[] = {{2, window->muhuPlace}, {3, window->personPlace}, {4, window->boyPlace}, {4, window->galPlace}};
    // Each case chooses a place, may type another over it and refuse it, and then puts a country
    // under the place. The expected boxes and whether they hold a place follow.
    struct Case {
        const char *shownCountry, *shownCity; // the place chosen first
        const char *typedCity;               // then typed over it, Enter, answered No; nullptr: none
        const char *country;                 // then put in the country box
        const char *city, *lat, *lon, *ns, *ew, *gmt; // the boxes after
        bool place;                          // they hold a place
    } cases[] = {
        {"Norway", "Tromso", nullptr, "India", "Tromso", "000:00", "000:00", "N", "E", "+00.00", false},
        {"Norway", "Tromso", nullptr, "Antarctica", "Tromso", "000:00", "000:00", "N", "E", "+00.00", false},
        {"Finland", "Rovaniemi", nullptr, "Antarctica", "Rovaniemi", "000:00", "000:00", "N", "E", "+00.00", false},
        {"Canada", "Victoria", nullptr, "Seychelles", "Victoria", "004:37", "055:27", "S", "E", "+04.00", true},
        {"Norway", "Tromso", "New Delhi", "India", "New Delhi", "028:38", "077:13", "N", "E", "+05.30", true},
        {"India", "Mumbai", "Rovaniemi", "Finland", "Rovaniemi", "066:30", "025:43", "N", "E", "+02.00", true},
        {"Norway", "Tromso", nullptr, "Norway", "Tromso", "069:39", "018:57", "N", "E", "+01.00", true},
    };
    // The ASSERT in this lambda returns only from the lambda. Its calls are wrapped in
    // ASSERT_NO_FATAL_FAILURE so a missing name stops the test.
    auto choose = [](QComboBox *box, const QString &name) {
        const int index = box->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    };
    for (const Party &party : parties) {
        PlaceFields *p = party.place;
        for (const Case &c : cases) {
            // Typed and left, chosen from the list, or (the person's box) completed with Enter.
            for (const char *way : {"typed", "chosen", "Enter"}) {
                // `way` is a pointer to a literal. Comparing it with == to another literal would
                // compare addresses, so it is compared through std::string.
                const bool typed = way == std::string("typed");
                // Completing the country with Enter is tried on the person's box only.
                if (way == std::string("Enter") && p != window->personPlace)
                    continue;
                SCOPED_TRACE(p->city->objectName().toStdString() + " " + c.shownCity + " then "
                             + (c.typedCity ? c.typedCity : "") + " then " + c.country + " " + way);
                window->ShowStep(party.step);
                // The shown place is taken from the list whole. Its country text is set first, and
                // the list is that country's.
                p->setCountryText(QString::fromLatin1(c.shownCountry));
                p->FillCityList(QString::fromLatin1(c.shownCountry), false);
                ASSERT_NO_FATAL_FAILURE(choose(p->city, QString::fromLatin1(c.shownCity)));
                ASSERT_TRUE(p->value().has_value());
                // The typed place belongs to another country. Enter asks about it, the No answer
                // refuses it, and the boxes are expected cleared to 000:00 and +00.00.
                if (c.typedCity) {
                    recorder->answerForQuestions = Messages::Answer::No;
                    typeOver(p->city, QString::fromLatin1(c.typedCity));
                    QTest::keyClick(p->city, Qt::Key_Return);
                    ASSERT_EQ(recorder->messages.size(), 1u);
                    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Place in Another Country"));
                    EXPECT_EQ(p->lati->text(), QStringLiteral("000:00"));
                    EXPECT_EQ(p->gmt->text(), QStringLiteral("+00.00"));
                }
                // These values are what the boxes hold before the country changes, and they must
                // stay while the country is only being typed.
                const QString latBefore = p->lati->text(), gmtBefore = p->gmt->text();
                recorder->messages.clear();
                recorder->answerForQuestions = Messages::Answer::Yes; // were anything asked, it would be taken back
                // The country is typed one character at a time. After each key, the latitude and
                // difference boxes are checked unchanged.
                if (typed) {
                    typeOver(p->country, QString());
                    const QString country = QString::fromLatin1(c.country);
                    // While it is typed, the boxes hold what they held, whole.
                    for (const QChar ch : country) {
                        QTest::keyClicks(p->country, QString(ch));
                        ASSERT_EQ(p->lati->text(), latBefore) << p->country->currentText().toStdString();
                        ASSERT_EQ(p->gmt->text(), gmtBefore) << p->country->currentText().toStdString();
                    }
                    // Until the country box is left, the fields yield no place, even though the
                    // boxes still show the old one.
                    EXPECT_FALSE(p->value().has_value());
                    focus(p->lati);
                } else if (way == std::string("Enter")) {
                    // The first four letters followed by Enter complete the country, as in the
                    // Enter test above.
                    typeOver(p->country, QString::fromLatin1(c.country).left(4));
                    QTest::keyClick(p->country, Qt::Key_Return);
                } else {
                    // The country is picked from the list, which emits activated.
                    ASSERT_NO_FATAL_FAILURE(choose(p->country, QString::fromLatin1(c.country)));
                }
                EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
                expectBoxes(p, c.country, c.city, c.lat, c.lon, c.ns, c.ew, c.gmt);
                // Worked case: Victoria chosen in Canada, then Seychelles put under it. Seychelles
                // has its own Victoria, so 004:37, 055:27 and +04.00 are taken whole. Tromso put
                // under India is found nowhere, so the boxes are cleared and only its name
                // remains.
                const PlaceFields::Reading r = p->read();
                ASSERT_EQ(r.place.has_value(), c.place) << r.why.toStdString();
                // A place not found in the new country is refused with a reason naming both the
                // place and that country.
                if (!c.place) {
                    const QString why = QString::fromLatin1(c.city) + QStringLiteral(" is not among the places of ")
                                        + QString::fromLatin1(c.country);
                    EXPECT_TRUE(r.why.contains(why)) << r.why.toStdString();
                    if (!typed) // (leaving for the latitude box shows that box's hint)
                        EXPECT_TRUE(hint().contains(why)) << hint().toStdString();
                }
                // Leaving the place box untouched asks nothing.
                focus(p->city);
                focus(p->lati);
                EXPECT_TRUE(recorder->messages.empty());
            }
        }
    }
}

// The beginning of one place of the country, by Enter or by leaving, in
// every place box: that place whole, with its own difference from GMT
// (Lake Elsinore's -08.00), not its country's (-05.00).
TEST_F(EntryFieldsTest, APrefixIsTakenWholeWithItsOwnDifferenceByEnterAndByLeaving)
{
    open(4);
    const std::pair<int, PlaceFields *> boxes[] = {
        {2, window->muhuPlace}, {3, window->personPlace}, {4, window->boyPlace}, {4, window->galPlace}};
    for (const auto &[step, p] : boxes) {
        for (const bool enter : {true, false}) {
            SCOPED_TRACE(p->city->objectName().toStdString() + (enter ? " Enter" : " left"));
            window->ShowStep(step);
            ASSERT_NO_FATAL_FAILURE(chooseTromso(*p));
            // Tromso is shown with +01.00, and then the United States list is filled under it, so
            // the old values stay in the boxes.
            p->setCountryText(QStringLiteral("United States"));
            p->FillCityList(QStringLiteral("United States"), false);
            recorder->messages.clear();
            // "lake elsin" is the lowercase start of one place of the United States.
            typeOver(p->city, QStringLiteral("lake elsin"));
            // Until it is looked up, the place shown before stays whole.
            EXPECT_EQ(p->lati->text(), QStringLiteral("069:39"));
            // Typing alone changes neither Tromso's latitude nor its +01.00. The fields hold no
            // place until the name is looked up.
            EXPECT_EQ(p->gmt->text(), QStringLiteral("+01.00"));
            EXPECT_FALSE(p->value().has_value());
            // Enter or leaving looks the prefix up. Both should give the same place.
            if (enter)
                QTest::keyClick(p->city, Qt::Key_Return);
            focus(p->lati);
            EXPECT_TRUE(recorder->messages.empty());
            // Lake Elsinore is taken with its own -08.00, not the -05.00 of its country.
            expectBoxes(p, "United States", "Lake Elsinore", "033:40", "117:20", "N", "W", "-08.00");
            const std::optional<Place> place = p->value();
            ASSERT_TRUE(place.has_value());
            // -8 × 60 gives -480 minutes.
            EXPECT_EQ(place->gmtMinutes, -8 * 60);
        }
    }
}

TEST_F(EntryFieldsTest, ANewPlaceKeepsTheCoordinatesTheUserTypedForIt)
{
    open(3);
    PlaceFields *p = window->personPlace;
    p->setCountryText(QStringLiteral("India"));
    p->FillCityList(QStringLiteral("India"));
    // The coordinates first, then the name of a place the table does not hold.
    focus(p->lati);
    // The latitude is typed before the name of a place the City table does not hold.
    p->lati->selectAll();
    QTest::keyClicks(p->lati, QStringLiteral("012:34"));
    focus(p->city);
    p->city->lineEdit()->selectAll();
    p->city->lineEdit()->del();
    QTest::keyClicks(p->city, QStringLiteral("Nayagaon Halt"));
    // Leaving the place box keeps the typed name and the typed latitude, with no message.
    focus(p->longi);
    EXPECT_EQ(p->city->currentText(), QStringLiteral("Nayagaon Halt"));
    EXPECT_EQ(p->lati->text(), QStringLiteral("012:34"));
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(EntryFieldsTest, ASearchNeverUsesTheCoordinatesOfAPlaceLeftAsTyped)
{
    open(3);
    window->txtBDate->setText(QStringLiteral("15/08/1990"));
    int searches = 0;
    window->GenerateResults = [&](frmLogin &) { ++searches; };
    PlaceFields *p = window->personPlace;
    p->setCountryText(QStringLiteral("Canada"));
    // Typed while the box keeps the focus, and Generate pressed at once.
    struct Case {
        const char *typed;
        int searches;
        const char *lat;
    } cases[] = {{"Victo", 0, "000:00"}, {"Victoria", 1, "048:26"}};
    for (const Case &c : cases) {
        // Step 3 is shown again for each case, so Generate starts from the person's step.
        window->ShowStep(3);
        // The list is filled again before each case, so the boxes hold a whole Canadian place
        // before the name is typed over it.
        p->FillCityList(QStringLiteral("Canada"));
        recorder->messages.clear();
        p->city->lineEdit()->selectAll();
        p->city->lineEdit()->del();
        QTest::keyClicks(p->city, QString::fromLatin1(c.typed));
        // The search count is read before Generate, so the expected number of searches is counted
        // for this case alone.
        const int before = searches;
        window->GenerateClicked();
        EXPECT_EQ(searches - before, c.searches) << c.typed;
        EXPECT_EQ(p->lati->text(), QString::fromLatin1(c.lat)) << c.typed;
        // "Victo" is refused with one message, and its latitude is cleared to 000:00. "Victoria"
        // is searched with its own 048:26 and no message.
        EXPECT_EQ(recorder->messages.size(), c.searches ? 0u : 1u) << c.typed;
    }
}

// Every place stays as entered whichever way step 1 comes back, the
// muhurtha's too: the default fills only a place not given yet.
TEST_F(EntryFieldsTest, EveryPlaceKeepsWhatWasEnteredAcrossASearchAndBack)
{
    open(1);
    // The stub search does nothing. The window's own handling after a search is what the step
    // check below sees.
    window->GenerateResults = [](frmLogin &) {};
    // No muhurta place has been given yet, so the default place fills it.
    ASSERT_EQ(window->muhuPlace->city->currentText(), QStringLiteral("Abhaneri")); // the default, as none was given
    struct Party {
        PlaceFields *place;
        const char *country, *city, *lat, *gmt;
    };
    const Party parties[] = {{window->muhuPlace, "India", "Chennai", "013:05", "+05.30"},
                             {window->personPlace, "Canada", "Victoria", "048:26", "-08.00"},
                             {window->boyPlace, "United States", "Lake Elsinore", "033:40", "-08.00"},
                             {window->galPlace, "Chile", "Victoria", "038:14", "-04.00"}};
    // This chooses a place from the list of its country, as the user would, for the party given.
    auto choosePlace = [](const Party &p) {
        p.place->setCountryText(QString::fromLatin1(p.country));
        p.place->FillCityList(QString::fromLatin1(p.country), false);
        const int index = p.place->city->findText(QString::fromLatin1(p.city));
        ASSERT_GE(index, 0);
        p.place->city->setCurrentIndex(index);
        emit p.place->city->activated(index);
    };
    for (const char *category : {"BIRTHRITES", "Marriage"}) {
        // Marriage shows its persons on step 4 and Birthrites on step 3.
        const bool marriage = QLatin1String(category) == QLatin1String("Marriage");
        const int personsStep = marriage ? 4 : 3;
        window->SelectCategory(QString::fromLatin1(category));
        window->ShowStep(personsStep);
        // Names and valid dates are filled in, so a search from the persons' step is not refused
        // for them.
        window->cmbPerson->setEditText(QStringLiteral("Guest"));
        window->cmbBoyName->setEditText(QStringLiteral("Groom"));
        window->cmbGalName->setEditText(QStringLiteral("Bride"));
        for (QLineEdit *date : {window->txtBDate, window->txtBoyDate, window->txtGalDate})
            date->setText(QStringLiteral("15/08/1990"));
        for (const Party &p : parties)
            choosePlace(p);
        // Step 1 is reached once after a search and once with Back, and then each time the
        // persons' step is reached again with Generate.
        for (const char *way : {"search", "back"}) {
            SCOPED_TRACE(std::string(category) + " after " + way);
            if (QLatin1String(way) == QLatin1String("search")) {
                window->GenerateClicked();
            } else {
                // Two presses of Back are expected to reach step 1 from the persons' step of
                // either category.
                window->BackClicked();
                window->BackClicked();
            }
            // If step 1 is not reached, the title of the first message is printed to explain why.
            ASSERT_EQ(window->CurrentStep(), 1) << (recorder->messages.empty() ? "" : recorder->messages[0].title.toStdString());
            // Two presses of Generate go from step 1 to the persons' step of the category.
            window->GenerateClicked();
            window->GenerateClicked();
            ASSERT_EQ(window->CurrentStep(), personsStep);
            // All four places are checked, including the muhurta's and those of parties not on
            // this category's path.
            for (const Party &p : parties) {
                EXPECT_EQ(p.place->city->currentText(), QString::fromLatin1(p.city)) << p.city;
                EXPECT_EQ(p.place->country->currentText(), QString::fromLatin1(p.country)) << p.city;
                EXPECT_EQ(p.place->lati->text(), QString::fromLatin1(p.lat)) << p.city;
                EXPECT_EQ(p.place->gmt->text(), QString::fromLatin1(p.gmt)) << p.city;
            }
            EXPECT_EQ(window->cmbPerson->currentText(), QStringLiteral("Guest"));
        }
    }
}

TEST_F(EntryFieldsTest, AnEmptiedCountryBoxMatchesTheFirstCountry)
{
    open(3);
    // This reads the first Country row in stored order directly from the database, to compare with
    // the lookup of an empty text.
    QSqlQuery q(Globals::RecosDB->handle());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Name, GMTDIF FROM Country ORDER BY rowid LIMIT 1")) && q.next());
    for (PlaceFields *p : {window->personPlace, window->muhuPlace}) {
        // Beside a place shown, its own difference stays; with none, the country's is the default.
        const QString placeGmt = p->gmt->text();
        // "x" is set first so that the following clear is a change of text, and the lookup then
        // runs on an empty text.
        p->country->setEditText(QStringLiteral("x"));
        p->country->clearEditText();
        EXPECT_EQ(hint(), QStringLiteral("If the country is %1, Press 'Enter' to update automatically.")
                              .arg(q.value(0).toString()));
        // With a place shown, the box keeps that place's own difference instead of taking the
        // country's.
        EXPECT_EQ(p->gmt->text(), placeGmt);
        // With no place given, clearing the country box shows the first country's GMTDIF.
        noPlace(p);
        p->country->setEditText(QStringLiteral("x"));
        p->country->clearEditText();
        EXPECT_EQ(p->gmt->text(), q.value(1).toString());
    }
}

TEST_F(EntryFieldsTest, ThePersonBoxShowsTheFirstPersonOfThePrefix)
{
    // Ravi is stored with day 11 and sex 1, and Rani with day 22 and sex 2. Ravi is stored first.
    addPerson(QStringLiteral("Ravi"), 1, QStringLiteral("11"));
    addPerson(QStringLiteral("Rani"), 2, QStringLiteral("22"));
    open(3);
    window->cmbPerson->clearEditText();
    // "Ran" matches only Rani, so her date 22/03/1990 and the female option are shown.
    QTest::keyClicks(window->cmbPerson, QStringLiteral("Ran"));
    EXPECT_EQ(window->txtBDate->text(), QStringLiteral("22/03/1990"));
    EXPECT_TRUE(window->optFemale->isChecked());
    EXPECT_EQ(hint(), QStringLiteral("If the country is India, Press 'Enter' to update automatically."));
    // "R" matches both names. The date shown, 11/03/1990, is Ravi's.
    window->cmbPerson->setEditText(QStringLiteral("R"));
    EXPECT_EQ(window->txtBDate->text(), QStringLiteral("11/03/1990"));
    // Enter completes the name box to that first match, Ravi.
    QTest::keyClick(window->cmbPerson, Qt::Key_Return);
    EXPECT_EQ(window->cmbPerson->currentText(), QStringLiteral("Ravi"));
    // A name no row starts with writes a hint and leaves the boxes as they were.
    window->cmbPerson->setEditText(QStringLiteral("Nobody"));
    // One ampersand: the line shows the text as it stands.
    EXPECT_EQ(hint(), QStringLiteral("Nobody is not in database, please don't forget to fill in Date, Time & Place of "
                                     "birth."));
    // The date is still Ravi's 11/03/1990, because no row was loaded for "Nobody".
    EXPECT_EQ(window->txtBDate->text(), QStringLiteral("11/03/1990")); // no row, nothing shown
}

// ------------------------------------------------------------- fillers

TEST_F(EntryFieldsTest, PersonsAreListedAsGroomsOnlyWithSexOne)
{
    // The four sexes are 1, 2, 0 and NULL.
    addPerson(QStringLiteral("zeta"), 1);
    addPerson(QStringLiteral("Alpha"), 2);
    addPerson(QStringLiteral("beta"), 0);
    addPerson(QStringLiteral("Gamma"), QVariant());
    open();
    auto items = [](QComboBox *box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    // The person list holds every name, sorted without regard to case.
    EXPECT_EQ(items(window->cmbPerson), (QStringList{"Alpha", "beta", "Gamma", "zeta"}));
    // The groom's list keeps sex 1 alone.
    EXPECT_EQ(items(window->cmbBoyName), (QStringList{"zeta"}));
    // The bride's list takes sex 2, 0 and NULL alike, in the same case-blind order.
    EXPECT_EQ(items(window->cmbGalName), (QStringList{"Alpha", "beta", "Gamma"}));
}

TEST_F(EntryFieldsTest, WithNoPersonTheBirthFieldsShowTheirZeroTexts)
{
    open();
    // With no person stored, the birth boxes show their zero texts instead of a loaded person.
    for (QLineEdit *box : {window->txtBDate, window->txtBoyDate, window->txtGalDate})
        EXPECT_EQ(box->text(), QStringLiteral("00/00/0000"));
    for (BirthTime *t : {window->personTime, window->boyTime, window->galTime})
        EXPECT_EQ(t->time->text(), QStringLiteral("00.00"));
    for (PlaceFields *p : {window->personPlace, window->boyPlace, window->galPlace}) {
        EXPECT_EQ(p->lati->text(), QStringLiteral("000:00"));
        EXPECT_EQ(p->gmt->text(), QStringLiteral("+00.00"));
    }
    // The muhurta's difference comes from its India default, not from a person.
    EXPECT_EQ(window->muhuPlace->gmt->text(), QStringLiteral("+05.30")); // the muhurtha's place is India's
}


// -------------------------------------------------------------- records

// The eighteen stored values of the persons with this name, in rowid order.
std::vector<QStringList> storedRows(const DatabasePtr &db, const QString &name)
{
    // Each row is a QStringList of column texts, in the order PersonColumns gives. ORDER BY rowid
    // keeps rows in the order they were inserted, which matters where two rows share a name.
    std::vector<QStringList> rows;
    QSqlQuery q(db->handle());
    // Name is bound as a value, so quotes, % and _ in a name are matched literally.
    q.prepare(QStringLiteral("SELECT * FROM Person WHERE Name = ? ORDER BY rowid"));
    q.addBindValue(name);
    q.exec();
    while (q.next()) {
        QStringList row;
        // Columns are read by name, so their order in the table does not matter.
        for (const QString &c : frmLogin::PersonColumns())
            row << q.value(c).toString();
        rows.push_back(row);
    }
    return rows;
}

// Values as the database gives them back: whole-number texts in integer
// columns come back without their leading zeros.
QStringList asTexts(const QVariantList &values)
{
    // Example: "028" becomes "28", "07" becomes "7" and 1990 stays "1990". "+05.30", "India" and
    // an empty text are kept, because they do not parse as whole numbers. A text beginning with
    // "+" is kept as written even when it parses.
    QStringList out;
    for (const QVariant &v : values) {
        bool ok = false;
        const int n = v.toString().toInt(&ok);
        // Both sides of a comparison go through this function, so a typed value and the value the
        // database returns compare equal despite leading zeros.
        out << (ok && !v.toString().startsWith(QLatin1Char('+')) ? QString::number(n) : v.toString());
    }
    return out;
}

QStringList asTexts(const QStringList &values)
{
    // This is the QStringList form. It turns the texts into variants and reuses the conversion
    // above, so stored rows and typed values are treated alike.
    QVariantList list;
    for (const QString &v : values)
        list << v;
    return asTexts(list);
}

// PersonRecordsTest adds helpers that fill the single person's boxes and run the toolbar commands
// on the records.
class PersonRecordsTest : public EntryFieldsTest {
protected:
    // Types a person into the single person's boxes.
    void typePerson(const QString &name, bool female, const char *date, const char *time)
    {
        // setEditText on the name box loads a stored person of that name, if there is one. The
        // boxes set after it therefore override whatever was loaded.
        window->cmbPerson->setEditText(name);
        (female ? window->optFemale : window->optMale)->setChecked(true);
        window->txtBDate->setText(QString::fromLatin1(date));
        window->personTime->time->setText(QString::fromLatin1(time));
        // leave() runs the time box's leave handling without moving the focus. The half of the day
        // then follows the hour: 13.45 gives pm and an AMPM value of 2.
        window->personTime->leave();
    }
    // This calls the toolbar's handler with the action's key directly, without triggering the
    // action.
    void tool(const char *key) { window->tbToolsButtonClick(QString::fromLatin1(key)); }
    // The single person's sex, date and time given as the user gives them.
    void giveBirth()
    {
        // The boxes are filled in the same order as typePerson, and leave() sets the half of the
        // day for 07.05.
        window->optMale->setChecked(true);
        window->txtBDate->setText(QStringLiteral("05/03/1990"));
        window->personTime->time->setText(QStringLiteral("07.05"));
        window->personTime->leave();
    }
};

TEST_F(PersonRecordsTest, SavingANewPersonStoresTheBoxesAndListsTheNameBySex)
{
    open(3);
    // 02/09/2000 at 13.45 is typed for a female person.
    typePerson(QStringLiteral("Kiran"), true, "02/09/2000", "13.45");
    tool("Save");
    const auto rows = storedRows(Globals::RecosDB, QStringLiteral("Kiran"));
    ASSERT_EQ(rows.size(), 1u);
    // asTexts removes leading zeros on both sides, so the typed boxes and the stored row compare
    // as numbers.
    const QStringList typed = asTexts(window->PersonFromFields());
    EXPECT_EQ(asTexts(rows[0]), typed);
    // The order is name, sex 2 for female, day 2, month 9, year 2000, hour 13, minutes 45, seconds
    // 0 and AMPM 2 for an afternoon hour.
    EXPECT_EQ(typed.mid(0, 9), (QStringList{"Kiran", "2", "2", "9", "2000", "13", "45", "0", "2"}));
    // This is checked on the raw stored row, because asTexts would drop the leading zeros the
    // check is about.
    EXPECT_EQ(rows[0][10].size(), 3); // the degrees keep their three digits
    EXPECT_EQ(hint(), LoadResString(117));
    // A female name goes into the person list and the bride's list, but not the groom's.
    EXPECT_GE(window->cmbPerson->findText(QStringLiteral("Kiran")), 0);
    EXPECT_GE(window->cmbGalName->findText(QStringLiteral("Kiran")), 0);
    EXPECT_EQ(window->cmbBoyName->findText(QStringLiteral("Kiran")), -1);
    EXPECT_EQ(window->cmbPerson->currentText(), QStringLiteral("Kiran"));
}

// A person's place may be given by its coordinates alone; with neither a
// name nor coordinates no place is given, and the person is not stored for a
// search to refuse later.
TEST_F(PersonRecordsTest, APersonWithoutAnyPlaceIsNotSaved)
{
    open(3);
    typePerson(QStringLiteral("Nowhere"), false, "02/09/2000", "13.45");
    PlaceFields *p = window->personPlace;
    // The place name is emptied and the box left, so the place has neither a name nor coordinates.
    focus(p->city);
    p->city->lineEdit()->selectAll();
    p->city->lineEdit()->del();
    focus(window->txtBDate);
    recorder->messages.clear();
    // The save is refused with "Person Not Saved", and no row is written.
    tool("Save");
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Person Not Saved"));
    EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("no place is given")))
        << recorder->messages[0].text.toStdString();
    EXPECT_TRUE(storedRows(Globals::RecosDB, QStringLiteral("Nowhere")).empty());
    // The zeros of boxes never filled, typed over, are no coordinates either.
    recorder->messages.clear();
    // Typing 000:00 over the zeros gives no coordinates, so the person is still refused.
    focus(p->lati);
    p->lati->selectAll();
    QTest::keyClicks(p->lati, QStringLiteral("000:00"));
    focus(window->txtBDate);
    tool("Save");
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("no place is given")));
    EXPECT_TRUE(storedRows(Globals::RecosDB, QStringLiteral("Nowhere")).empty());
    // Its coordinates given, it is saved with them and no name.
    recorder->messages.clear();
    focus(p->lati);
    p->lati->selectAll();
    QTest::keyClicks(p->lati, QStringLiteral("012:34"));
    focus(window->txtBDate);
    tool("Save");
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    const auto rows = storedRows(Globals::RecosDB, QStringLiteral("Nowhere"));
    ASSERT_EQ(rows.size(), 1u);
    // The saved row has an empty city and keeps the typed degrees "012" with their leading zero.
    EXPECT_EQ(rows[0][16], QString());
    EXPECT_EQ(rows[0][10], QStringLiteral("012"));
}

// A place given by its coordinates alone stays as given when the steps are
// walked again and when its country is chosen: no default place takes its stead.
TEST_F(PersonRecordsTest, APlaceGivenByItsCoordinatesStaysAcrossStepsAndCountries)
{
    open(3);
    PlaceFields *p = window->personPlace;
    focus(p->city);
    p->city->lineEdit()->selectAll();
    p->city->lineEdit()->del();
    focus(p->lati);
    recorder->messages.clear();
    p->lati->selectAll();
    // The latitude and longitude are typed, and no place name is given.
    QTest::keyClicks(p->lati, QStringLiteral("027:42"));
    focus(p->longi);
    p->longi->selectAll();
    QTest::keyClicks(p->longi, QStringLiteral("085:19"));
    focus(window->txtBDate);
    // Walking away to step 2 and back must not let a default place replace the coordinates.
    window->ShowStep(2);
    window->ShowStep(3);
    ASSERT_TRUE(p->value().has_value());
    EXPECT_TRUE(p->value()->city.isEmpty());
    EXPECT_EQ(p->value()->latitudeText(), QStringLiteral("27.42 N"));
    const int nepal = p->country->findText(QStringLiteral("Nepal"));
    ASSERT_GE(nepal, 0);
    // Choosing Nepal gives the place its country but keeps the typed coordinates and the empty
    // name.
    p->country->setCurrentIndex(nepal);
    emit p->country->activated(nepal);
    ASSERT_TRUE(p->value().has_value());
    EXPECT_TRUE(p->value()->city.isEmpty());
    EXPECT_EQ(p->value()->longitudeText(), QStringLiteral("85.19 E"));
    EXPECT_EQ(p->value()->country, QStringLiteral("Nepal"));
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
}

TEST_F(PersonRecordsTest, ANameStoredTwiceIsEditedAndDeletedOnlyInItsFirstRow)
{
    // Two rows share the name Twin and differ only in their day, 01 and 02.
    addPerson(QStringLiteral("Twin"), 1, QStringLiteral("01"));
    addPerson(QStringLiteral("Twin"), 1, QStringLiteral("02"));
    open(3);
    typePerson(QStringLiteral("Twin"), false, "09/09/1999", "09.00");
    // The save changes the first Twin row only: its day becomes 9 and the second keeps 2.
    tool("Save");
    auto rows = storedRows(Globals::RecosDB, QStringLiteral("Twin"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][2].toInt(), 9);
    EXPECT_EQ(rows[1][2].toInt(), 2);
    window->cmbPerson->setEditText(QStringLiteral("Twin"));
    // Delete also removes the first row only, leaving the row with day 2.
    tool("Delete");
    rows = storedRows(Globals::RecosDB, QStringLiteral("Twin"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][2].toInt(), 2);
    EXPECT_EQ(hint(), LoadResString(118));
}

TEST_F(PersonRecordsTest, DeletingTheLastPersonEmptiesTheBoxes)
{
    addPerson(QStringLiteral("Only"), 1);
    open(3);
    // The boy's place, shown beside the birth fields that are reset.
    window->boyPlace->setCountryText(QStringLiteral("Canada"));
    // Canada's Victoria gives the boy an ew box of "W". The text checked after the delete shows
    // whether it was cleared.
    window->boyPlace->FillCityList(QStringLiteral("Canada"), false);
    const int victoria = window->boyPlace->city->findText(QStringLiteral("Victoria"));
    ASSERT_GE(victoria, 0);
    window->boyPlace->city->setCurrentIndex(victoria);
    emit window->boyPlace->city->activated(victoria);
    ASSERT_EQ(window->boyPlace->ew->text(), QStringLiteral("W"));
    window->cmbPerson->setEditText(QStringLiteral("Only"));
    tool("Delete");
    // Each place is cleared whole: no hemisphere or name of the last one is
    // left standing for a place at 0 N 0 E.
    EXPECT_EQ(window->boyPlace->lati->text(), QStringLiteral("000:00"));
    // The boy's boxes are expected at their zeros, and the ew box back at "E".
    EXPECT_EQ(window->boyPlace->gmt->text(), QStringLiteral("+00.00"));
    EXPECT_EQ(window->boyPlace->ew->text(), QStringLiteral("E"));
    const PlaceFields::Reading boy = window->boyPlace->read();
    EXPECT_FALSE(boy.place.has_value());
    // The reason read() gives names the place that was cleared.
    EXPECT_TRUE(boy.why.contains(QStringLiteral("Victoria were cleared"))) << boy.why.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person")), 0);
    EXPECT_EQ(window->cmbPerson->count(), 0);
    // The date box holds no digits after the delete, so its text keeps only the separators.
    EXPECT_EQ(window->txtBDate->text(), QStringLiteral("//"));
    EXPECT_EQ(window->personPlace->country->currentText(), QString());
    EXPECT_EQ(window->personPlace->city->currentText(), QString());
    EXPECT_EQ(window->personPlace->lati->text(), QStringLiteral("000:00"));
    EXPECT_EQ(window->personPlace->gmt->text(), QStringLiteral("+00.00"));
    // A name that is not stored changes nothing.
    window->lblHints->clear();
    // Setting the name writes a hint, so the hint line is emptied again before the delete. The
    // empty hint afterwards shows the delete wrote nothing.
    window->cmbPerson->setEditText(QStringLiteral("Nobody"));
    window->lblHints->clear();
    tool("Delete");
    EXPECT_EQ(hint(), QString());
}

// A half of the day that disagrees with the stored hour is refused as the
// merge refuses it, never read as the other half.
TEST_F(PersonRecordsTest, AStoredPersonFillsTheBoxesAndItsHalfOfTheDay)
{
    // Early is 07.05 with AMPM 1, Late is 13.30 with AMPM 2, and Mismarked has hour 1 with AMPM 2,
    // which do not agree.
    addPerson(QStringLiteral("Early"), 1, QStringLiteral("05"), 7, 5, 1);
    addPerson(QStringLiteral("Late"), 2, QStringLiteral("06"), 13, 30, 2);
    addPerson(QStringLiteral("Mismarked"), 2, QStringLiteral("06"), 1, 30, 2);
    open(3);
    // am is selected before loading. Late showing pm afterwards proves the option was set from the
    // record.
    window->personTime->am->setChecked(true);
    window->cmbPerson->setEditText(QStringLiteral("Early"));
    EXPECT_EQ(window->txtBDate->text(), QStringLiteral("05/03/1990"));
    EXPECT_EQ(window->personTime->time->text(), QStringLiteral("07.05"));
    EXPECT_EQ(window->personPlace->lati->text(), QStringLiteral("028:39"));
    EXPECT_EQ(window->personPlace->gmt->text(), QStringLiteral("+05.30"));
    EXPECT_TRUE(window->optMale->isChecked());
    window->personTime->am->setChecked(true);
    // This loads Late, whose 13.30 needs pm.
    window->cmbPerson->setEditText(QStringLiteral("Late"));
    EXPECT_EQ(window->personTime->time->text(), QStringLiteral("13.30"));
    EXPECT_TRUE(window->personTime->pm->isChecked());
    EXPECT_TRUE(window->optFemale->isChecked());
    window->cmbPerson->setEditText(QStringLiteral("Mismarked"));
    // The mismarked time is not shown as 01.30 or 13.30. The box is left blank, and the hint names
    // the stored AMPM and Hour.
    EXPECT_EQ(window->personTime->time->displayText(), QStringLiteral("__.__"));
    EXPECT_TRUE(hint().contains(QStringLiteral("AMPM \"2\", Hour \"1\""))) << hint().toStdString();
}

TEST_F(PersonRecordsTest, TheBoyAndTheGirlAreFilledFromTheirLists)
{
    // Arjun has sex 1 and 18.10 with AMPM 2. Meera has sex 2 and 06.00 with AMPM 1.
    addPerson(QStringLiteral("Arjun"), 1, QStringLiteral("12"), 18, 10, 2);
    addPerson(QStringLiteral("Meera"), 2, QStringLiteral("13"), 6, 0, 1);
    // On reaching step 4, each list's first person fills the boy's and the girl's boxes.
    open(4);
    EXPECT_EQ(window->txtBoyDate->text(), QStringLiteral("12/03/1990"));
    EXPECT_EQ(window->boyTime->time->text(), QStringLiteral("18.10"));
    EXPECT_TRUE(window->boyTime->pm->isChecked());
    EXPECT_EQ(window->boyPlace->city->currentText(), QStringLiteral("Delhi"));
    EXPECT_EQ(window->boyPlace->longi->text(), QStringLiteral("077:13"));
    EXPECT_EQ(window->txtGalDate->text(), QStringLiteral("13/03/1990"));
    EXPECT_TRUE(window->galTime->am->isChecked());
    // A name that is not stored leaves the boxes as they are.
    window->cmbGalName->setEditText(QStringLiteral("Nobody"));
    // With an unknown name, loading the girl's details changes nothing.
    window->LoadGirlDetails();
    EXPECT_EQ(window->txtGalDate->text(), QStringLiteral("13/03/1990"));
}

// A difference stored in a form the record's reader refuses is never shown
// as another zone (the box's mask would make +12.459 +12.45 and +0530
// +05.30): the box stays blank, its check and Save name the stored text and
// nothing is saved until a difference is typed. A city's row and a person's
// row fill the box alike.
TEST_F(PersonRecordsTest, AStoredGmtTheRecordRefusesIsShownRefusedAndSavesNothing)
{
    // Accepted forms become the box's own text: "5.3" becomes +05.30 and "-12" becomes -12.00. The
    // refused forms are set so the box's mask would otherwise turn them into a real zone, such as
    // "+0530" into +05.30.
    const struct {
        const char *stored;
        const char *shown; // nullptr: refused, the box blank
    } cases[] = {
        {"+05.30", "+05.30"}, {"5.3", "+05.30"},  {"-03.30", "-03.30"}, {"+14.00", "+14.00"}, {"-12", "-12.00"},
        {"+12.459", nullptr}, {"+05.305", nullptr}, {"+14.001", nullptr}, {"+0530", nullptr}, {"5:30", nullptr},
        {"+05.60", nullptr},  {"east", nullptr},
    };
    // Each case gets a city and a person that both store the same text, so the two ways of filling
    // the box can be compared.
    int n = 0;
    for (const auto &c : cases) {
        const QString city = QStringLiteral("Storedtown %1").arg(++n);
        Globals::RecosDB->exec(QStringLiteral("INSERT INTO City (City, Lat, Longy, NOSO, EaWe, Country, GMTDIFF) "
                                              "VALUES (?, 2839, 7713, 'N', 'E', 'India', ?)"),
                               {city, QString::fromLatin1(c.stored)});
        // The person is added with the default place, and then given the case's city and the same
        // GMTDIFF text.
        addPerson(QStringLiteral("Stored %1").arg(n), 1);
        Globals::RecosDB->exec(QStringLiteral("UPDATE Person SET City = ?, GMTDIFF = ? WHERE Name = ?"),
                               {city, QString::fromLatin1(c.stored), QStringLiteral("Stored %1").arg(n)});
    }
    open(3);
    PlaceFields *p = window->personPlace;
    n = 0;
    for (const auto &c : cases) {
        ++n;
        const QString stored = QString::fromLatin1(c.stored);
        const QString name = QStringLiteral("Stored %1").arg(n);
        const QString city = QStringLiteral("Storedtown %1").arg(n);
        // Typing the city name and calling cityClick fills the boxes from the City row.
        auto fromCity = [&] {
            p->city->setEditText(city);
            p->cityClick();
        };
        // The name box is emptied first so that setting the name is a change, and the person's row
        // is loaded again.
        auto fromPerson = [&] {
            window->cmbPerson->setEditText(QString());
            window->cmbPerson->setEditText(name);
        };
        // Each source is tried in turn, so a city row and a person row are shown to fill the gmt
        // box alike.
        for (const auto &[source, fill] : {std::pair{"city", std::function<void()>(fromCity)},
                                           std::pair{"person", std::function<void()>(fromPerson)}}) {
            SCOPED_TRACE(QStringLiteral("%1 from the %2").arg(stored, QString::fromLatin1(source)).toStdString());
            // +01.00 is set first, so a refused value must blank the box instead of leaving the
            // earlier difference.
            p->gmt->setText(QStringLiteral("+01.00"));
            fill();
            const PlaceFields::Reading r = p->read();
            if (c.shown) {
                EXPECT_EQ(p->gmt->text(), QString::fromLatin1(c.shown));
                ASSERT_TRUE(r.place);
                // The minutes read from the box equal Place::readGmt of the stored text. Example:
                // "5.3" gives 330, the same as "+05.30".
                EXPECT_EQ(r.place->gmtMinutes, *Place::readGmt(stored));
                continue;
            }
            // The box holds only blanks, so the mask's placeholders show and no zone is left in
            // it.
            EXPECT_EQ(PlaceFields::shown(p->gmt), QStringLiteral("___.__"));
            EXPECT_FALSE(r.place);
            // The reading points at the gmt box and gives the title that box's check uses.
            EXPECT_EQ(r.box, p->gmt);
            EXPECT_EQ(r.title, QStringLiteral("Invalid GMT"));
            EXPECT_TRUE(r.why.contains(QLatin1Char('"') + stored + QLatin1Char('"'))) << r.why.toStdString();
            // Leaving the box names it too, and keeps the focus.
            recorder->messages.clear();
            // Entering and leaving the blank box refuses it with a message quoting the stored
            // text, and keeps the focus.
            focus(p->gmt);
            focus(p->lati);
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_TRUE(recorder->messages[0].text.contains(QLatin1Char('"') + stored + QLatin1Char('"')));
            EXPECT_TRUE(p->gmt->hasFocus());
            focus(window->cmbPerson);
            // Save writes nothing.
            fromPerson();
            // Save is refused, and the row still holds the stored text.
            recorder->messages.clear();
            tool("Save");
            EXPECT_FALSE(recorder->messages.empty());
            EXPECT_EQ(Globals::RecosDB->scalar(QStringLiteral("SELECT GMTDIFF FROM Person WHERE Name = ?"), {name}),
                      QVariant(stored));
        }
        if (c.shown)
            continue;
        // Every box the record fills was emptied, the place's name too;
        // given again, with a difference typed in place of the one refused,
        // the person is saved.
        fromPerson();
        // Loading the refused record empties every box it fills, including the place's name and
        // the birth date.
        EXPECT_EQ(p->city->currentText(), QString());
        EXPECT_EQ(window->txtBDate->displayText(), QStringLiteral("__/__/____"));
        // Sex, date and time are given again, and the city fills the place, but its difference is
        // still blank.
        giveBirth();
        p->city->setEditText(city);
        p->cityClick();
        EXPECT_EQ(PlaceFields::shown(p->gmt), QStringLiteral("___.__"));
        // A typed +05.30 replaces the refused difference, and Save then writes it.
        p->gmt->setText(QStringLiteral("+05.30"));
        recorder->messages.clear();
        tool("Save");
        EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
        EXPECT_EQ(Globals::RecosDB->scalar(QStringLiteral("SELECT GMTDIFF FROM Person WHERE Name = ?"), {name}),
                  QVariant(QStringLiteral("+05.30")));
    }
}

// A latitude or longitude stored in a form the record's reader refuses is
// never shown as another place (the box's mask made a degree of 19.4 019:00
// and a -5 "05_"): every box of the record is emptied and the refused box
// names the stored values; leaving it, Generate and Save refuse it by name,
// and Save with nothing edited writes nothing; an angle typed in its place,
// with the rest given again, is saved. Both hemispheres alike.
TEST_F(PersonRecordsTest, AStoredAngleTheRecordRefusesIsShownRefusedAndSavesNothing)
{
    // Degrees and minutes are QVariants so that whole numbers, reals and texts can each be stored
    // as they are. A case with `named` set expects a refusal that quotes that value.
    const struct {
        QVariant latDeg, latMin;
        const char *ns;
        QVariant longDeg, longMin;
        const char *ew;
        const char *lat, *lon; // shown; nullptr: refused, the box blank
        const char *named;     // the stored value the refusal names
    } cases[] = {
        {28, 39, "N", 77, 13, "E", "028:39", "077:13", nullptr},
        {33, 52, "S", 151, 12, "W", "033:52", "151:12", nullptr},
        {QStringLiteral("019"), QStringLiteral("04"), "S", 72, 50, "W", "019:04", "072:50", nullptr},
        {90, 0, "N", 179, 59, "W", "090:00", "179:59", nullptr},
        {19.4, 0, "N", 72, 50, "E", nullptr, "072:50", "\"19.4\""},
        {-5, 0, "S", 72, 50, "E", nullptr, "072:50", "\"-5\""},
        {19, 4.5, "N", 72, 50, "E", nullptr, "072:50", "\"4.5\""},
        {95, 0, "N", 72, 50, "E", nullptr, "072:50", "\"95\""},
        {19, 60, "S", 72, 50, "E", nullptr, "072:50", "\"60\""},
        {QStringLiteral("north"), 0, "N", 72, 50, "E", nullptr, "072:50", "\"north\""},
        {19, 4, "N", 72.5, 50, "W", "019:04", nullptr, "\"72.5\""},
        {19, 4, "N", -72, 50, "W", "019:04", nullptr, "\"-72\""},
        {19, 4, "S", 181, 0, "E", "019:04", nullptr, "\"181\""},
        {19, 4, "S", 1000, 0, "E", "019:04", nullptr, "\"1000\""},
    };
    // Each case gets its own person, named "Angled n" in the same order as the loop below.
    int n = 0;
    for (const auto &c : cases) {
        const QString name = QStringLiteral("Angled %1").arg(++n);
        addPerson(name, 1);
        // The angles overwrite the default Delhi values that addPerson stored.
        Globals::RecosDB->exec(QStringLiteral("UPDATE Person SET LatDeg = ?, LatMT = ?, TextNS = ?, LongDeg = ?, "
                                              "LongMT = ?, TextEW = ? WHERE Name = ?"),
                               {c.latDeg, c.latMin, QString::fromLatin1(c.ns), c.longDeg, c.longMin,
                                QString::fromLatin1(c.ew), name});
    }
    open(3);
    PlaceFields *p = window->personPlace;
    int searches = 0;
    // Searches are counted, not run.
    window->GenerateResults = [&](frmLogin &) { ++searches; };
    // Birthrites makes Generate search the single person.
    window->SelectCategory(QStringLiteral("BIRTHRITES"));
    n = 0;
    for (const auto &c : cases) {
        const QString name = QStringLiteral("Angled %1").arg(++n);
        SCOPED_TRACE(name.toStdString() + " " + c.latDeg.toString().toStdString() + ":"
                     + c.latMin.toString().toStdString() + " " + c.longDeg.toString().toStdString() + ":"
                     + c.longMin.toString().toStdString());
        // The stored rows are read again on each call, so the state before and after can be
        // compared.
        const auto stored = [&] {
            return storedRows(Globals::RecosDB, name);
        };
        const auto before = stored();
        window->ShowStep(3);
        auto fromPerson = [&] {
            window->cmbPerson->setEditText(QString());
            window->cmbPerson->setEditText(name);
        };
        fromPerson();
        // On a refusal both ns and ew are emptied. Otherwise they show the stored letters.
        EXPECT_EQ(p->ns->text(), c.named ? QString() : QString::fromLatin1(c.ns));
        EXPECT_EQ(p->ew->text(), c.named ? QString() : QString::fromLatin1(c.ew));
        const PlaceFields::Reading r = p->read();
        if (!c.named) {
            EXPECT_EQ(p->lati->text(), QString::fromLatin1(c.lat));
            EXPECT_EQ(p->longi->text(), QString::fromLatin1(c.lon));
            ASSERT_TRUE(r.place);
            // angleText gives back the box's text from the degrees and minutes that were read.
            // Example: 19 and 4 read from "019" and "04" give 019:04.
            EXPECT_EQ(Place::angleText(r.place->latDeg, r.place->latMin), QString::fromLatin1(c.lat));
            EXPECT_EQ(Place::angleText(r.place->longDeg, r.place->longMin), QString::fromLatin1(c.lon));
            // Saved with nothing edited, the row is the record's own.
            recorder->messages.clear();
            // With nothing edited, Save is expected to pass and to write the record back as it was
            // read.
            tool("Save");
            EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
            // Stored as the box writes them ("028"), they are the same numbers.
            const auto after = stored();
            ASSERT_EQ(after.size(), 1u);
            // The columns from degrees to ew are compared as numbers, so "028" stored again equals
            // 28.
            for (int i = 10; i < 16; ++i)
                EXPECT_EQ(after[0][i].toInt(), before[0][i].toInt()) << i;
            // Columns 12 and 15 are compared as text, because toInt would turn any two letters
            // into 0.
            EXPECT_EQ(after[0][12], before[0][12]);
            EXPECT_EQ(after[0][15], before[0][15]);
            continue;
        }
        // The case leaves blank the angle whose expected text is nullptr. That box is the refused
        // one.
        AngleBox *refusedBox = c.lat ? p->longi : p->lati;
        AngleBox *other = c.lat ? p->lati : p->longi;
        // The other angle is emptied with the rest: no part of the record stays.
        EXPECT_EQ(PlaceFields::shown(other), QStringLiteral("___:__"));
        // The other angle is emptied without a refusal of its own.
        EXPECT_TRUE(other->refusedStored().isEmpty());
        EXPECT_EQ(PlaceFields::shown(refusedBox), QStringLiteral("___:__"));
        // The tooltip and the hint both quote the stored value that was refused.
        EXPECT_TRUE(refusedBox->toolTip().contains(QString::fromLatin1(c.named))) << refusedBox->toolTip().toStdString();
        EXPECT_TRUE(window->lblHints->text().contains(QString::fromLatin1(c.named)));
        const QString title = c.lat ? QStringLiteral("Invalid Longitude") : QStringLiteral("Invalid Latitude");
        EXPECT_FALSE(r.place);
        EXPECT_EQ(r.box, refusedBox);
        EXPECT_EQ(r.title, title);
        EXPECT_TRUE(r.why.contains(QString::fromLatin1(c.named))) << r.why.toStdString();
        // Leaving the box names it too, and keeps the focus.
        recorder->messages.clear();
        // Leaving the refused box shows one message quoting the value, and the box keeps the
        // focus.
        focus(refusedBox);
        focus(p->gmt);
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_TRUE(recorder->messages[0].text.contains(QString::fromLatin1(c.named)));
        EXPECT_TRUE(refusedBox->hasFocus());
        focus(window->cmbPerson);
        // Generate searches nothing and names it.
        recorder->messages.clear();
        // Generate stops with a message quoting the value, and the search counter stays at 0.
        window->GenerateClicked();
        EXPECT_EQ(searches, 0);
        ASSERT_FALSE(recorder->messages.empty());
        EXPECT_TRUE(recorder->messages[0].text.contains(QString::fromLatin1(c.named)))
            << recorder->messages[0].text.toStdString();
        // Save and the city's Save write nothing, naming it.
        window->ShowStep(3);
        // The person is loaded again, so both saves see the refused record.
        fromPerson();
        // The City count is read first, so the city save can be shown to add no row.
        const int cities = count(QStringLiteral("SELECT count(*) FROM City"));
        // Both the person's save and the city's save show one message quoting the value.
        for (const char *save : {"person", "city"}) {
            recorder->messages.clear();
            if (save == std::string("person"))
                tool("Save");
            else
                window->SaveCity();
            ASSERT_EQ(recorder->messages.size(), 1u) << save;
            EXPECT_TRUE(recorder->messages[0].text.contains(QString::fromLatin1(c.named)))
                << save << ": " << recorder->messages[0].text.toStdString();
        }
        // Neither save changes the person's row or adds a city.
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM City")), cities);
        // An angle typed in its place, with the rest given again, is saved.
        refusedBox->setText(QStringLiteral("012:34"));
        // Typing an angle clears the stored refusal held by the box.
        EXPECT_TRUE(refusedBox->refusedStored().isEmpty());
        // Every other box was emptied by the refusal, so sex, date, time, name, the other angle,
        // the letters and the difference are all given again.
        giveBirth();
        p->city->setEditText(QStringLiteral("Angletown"));
        other->setText(QString::fromLatin1(c.lat ? c.lat : c.lon));
        p->ns->setText(QString::fromLatin1(c.ns));
        p->ew->setText(QString::fromLatin1(c.ew));
        p->gmt->setText(QStringLiteral("+05.30"));
        recorder->messages.clear();
        tool("Save");
        EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
        // The column names come from which angle was refused.
        const QString degrees = c.lat ? QStringLiteral("LongDeg") : QStringLiteral("LatDeg");
        const QString minutes = c.lat ? QStringLiteral("LongMT") : QStringLiteral("LatMT");
        // 012:34 is stored as degrees 12 and minutes 34.
        EXPECT_EQ(Globals::RecosDB->scalar(QStringLiteral("SELECT %1 FROM Person WHERE Name = ?").arg(degrees), {name})
                      .toInt(),
                  12);
        EXPECT_EQ(Globals::RecosDB->scalar(QStringLiteral("SELECT %1 FROM Person WHERE Name = ?").arg(minutes), {name})
                      .toInt(),
                  34);
    }
}

// A stored value refused at start-up is told naming the person and the
// value in the entry window's words, never as an error of the engine; the
// window opens with the boxes emptied.
TEST_F(PersonRecordsTest, AValueRefusedAtStartUpIsToldWithThePersonAndTheField)
{
    // Arun is the only person and has sex 1, so at start-up the groom's boxes are loaded from him.
    addPerson(QStringLiteral("Arun"), 1);
    // A real degree and 30 minutes are stored as texts.
    Globals::RecosDB->exec(QStringLiteral("UPDATE Person SET LatDeg = '19.4', LatMT = '30' WHERE Name = 'Arun'"));
    // Load runs without the window being shown, so the messages checked are those raised while
    // loading.
    window = std::make_unique<frmLogin>();
    window->Load();
    // Every message is checked to be the entry window's own words, not the generic error title or
    // a type error.
    ASSERT_FALSE(recorder->messages.empty());
    for (const Messages::Message &m : recorder->messages) {
        EXPECT_NE(m.title, QStringLiteral("An Error Occurred")) << m.text.toStdString();
        EXPECT_FALSE(m.text.contains(QStringLiteral("Type mismatch"))) << m.text.toStdString();
    }
    const Messages::Message &m = recorder->messages[0];
    // The first message names the person and quotes both stored latitude values.
    EXPECT_EQ(m.title, QStringLiteral("Invalid Latitude"));
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("The latitude stored for Arun (LatDeg \"19.4\", LatMT \"30\") is "
                                                 "not valid.")))
        << m.text.toStdString();
    // Emptied, with no zero text a search could take.
    EXPECT_EQ(window->boyPlace->lati->displayText(), QStringLiteral("___:__"));
    // The groom's date is blanked along with the latitude, so no zero date is left that a search
    // could take.
    EXPECT_EQ(window->txtBoyDate->displayText(), QStringLiteral("__/__/____"));
    // The single person's boxes name it too when shown.
    window->ShowStep(3);
    // The person's latitude box is blank too, and read() gives a reason naming "stored for Arun".
    EXPECT_EQ(PlaceFields::shown(window->personPlace->lati), QStringLiteral("___:__"));
    EXPECT_TRUE(window->personPlace->read().why.contains(QStringLiteral("stored for Arun"))) << 
        window->personPlace->read().why.toStdString();
}

// A city row's packed latitude and longitude (degrees * 100 + minutes) are
// read as the record reads them: a fraction or a sign leaves the box blank,
// naming the stored value, never another place.
TEST_F(PersonRecordsTest, AStoredCityAngleTheRecordRefusesIsShownRefused)
{
    // Example: 2839 is 28 × 100 + 39, shown as 028:39. 1940.5 has a fraction, -500 and -7713 have
    // a sign, 2875 has 75 minutes, and 18100 is 181 degrees, so each of these is refused.
    const struct {
        QVariant lat, longy;
        const char *shownLat, *shownLong; // nullptr: refused
        const char *named;
    } cases[] = {
        {2839, 7713, "028:39", "077:13", nullptr},
        {1940.5, 7250, nullptr, "072:50", "\"1940.5\""},
        {-500, 7250, nullptr, "072:50", "\"-500\""},
        {2875, 7250, nullptr, "072:50", "\"2875\""},
        {2839, -7713, "028:39", nullptr, "\"-7713\""},
        {2839, 18100, "028:39", nullptr, "\"18100\""},
    };
    int n = 0;
    // Each case's city is numbered in the same order as the loop below.
    for (const auto &c : cases)
        Globals::RecosDB->exec(QStringLiteral("INSERT INTO City (City, Lat, Longy, NOSO, EaWe, Country, GMTDIFF) "
                                              "VALUES (?, ?, ?, 'S', 'W', 'India', '+05.30')"),
                               {QStringLiteral("Packedtown %1").arg(++n), c.lat, c.longy});
    open(3);
    PlaceFields *p = window->personPlace;
    n = 0;
    for (const auto &c : cases) {
        const QString city = QStringLiteral("Packedtown %1").arg(++n);
        SCOPED_TRACE(city.toStdString());
        // 001:00 is set first, so a refused angle must blank the box rather than leave a value.
        p->lati->setText(QStringLiteral("001:00"));
        p->longi->setText(QStringLiteral("001:00"));
        p->city->setEditText(city);
        p->cityClick();
        // The ns and ew letters come from the row even when an angle is refused.
        EXPECT_EQ(p->ns->text(), QStringLiteral("S"));
        EXPECT_EQ(p->ew->text(), QStringLiteral("W"));
        const PlaceFields::Reading r = p->read();
        if (!c.named) {
            EXPECT_EQ(p->lati->text(), QString::fromLatin1(c.shownLat));
            EXPECT_EQ(p->longi->text(), QString::fromLatin1(c.shownLong));
            EXPECT_TRUE(r.place);
            continue;
        }
        // The refused box is the one whose expected text is nullptr. The other shows its own
        // angle.
        AngleBox *refused = c.shownLat ? p->longi : p->lati;
        EXPECT_EQ(PlaceFields::shown(refused), QStringLiteral("___:__"));
        EXPECT_EQ((c.shownLat ? p->lati : p->longi)->text(),
                  QString::fromLatin1(c.shownLat ? c.shownLat : c.shownLong));
        EXPECT_FALSE(r.place);
        EXPECT_EQ(r.box, refused);
        // The reason and the tooltip both quote the stored packed value.
        EXPECT_TRUE(r.why.contains(QString::fromLatin1(c.named))) << r.why.toStdString();
        EXPECT_TRUE(refused->toolTip().contains(QString::fromLatin1(c.named)));
    }
}

// A Person table WITHOUT ROWID in the records database (legal SQLite, as
// another tool may write it) is read as any other: the lists fill, a name
// opens its row, Save changes that row or adds one, Delete removes it, and
// the boy's list loads its person; none of it names a rowid.
TEST_F(PersonRecordsTest, APersonTableWithoutRowidIsListedOpenedSavedAndDeleted)
{
    // The view is dropped with its table and created again over the new table below.
    Globals::RecosDB->exec(QStringLiteral("DROP VIEW qryPersonName"));
    Globals::RecosDB->exec(QStringLiteral("DROP TABLE Person"));
    // Name is the primary key, compared without case, and the table has no rowid.
    Globals::RecosDB->exec(QStringLiteral(
        "CREATE TABLE Person (Name TEXT COLLATE NOCASE NOT NULL, Sex INTEGER, Day INTEGER, Month INTEGER, "
        "Year INTEGER, Hour INTEGER, Minutes INTEGER, seconds INTEGER, AMPM INTEGER, Country TEXT, City TEXT, "
        "LatDeg TEXT, LatMT INTEGER, TextNS TEXT, LongDeg TEXT, LongMT INTEGER, TextEW TEXT, GMTDIFF TEXT, "
        "TCorrVal TEXT, Tcorrinde INTEGER, PRIMARY KEY (Name)) WITHOUT ROWID"));
    // The view lists persons in name order, as before.
    Globals::RecosDB->exec(QStringLiteral("CREATE VIEW qryPersonName AS SELECT * FROM Person ORDER BY Name"));
    addPerson(QStringLiteral("Rekha"), 2, QStringLiteral("07"));
    addPerson(QStringLiteral("Arun"), 1, QStringLiteral("09"));
    open(3);
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
    const auto items = [](QComboBox *box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    // The lists fill from the table without a rowid: Arun and Rekha in name order, split by sex.
    EXPECT_EQ(items(window->cmbPerson), (QStringList{"Arun", "Rekha"}));
    EXPECT_EQ(items(window->cmbBoyName), QStringList{"Arun"});
    EXPECT_EQ(items(window->cmbGalName), QStringList{"Rekha"});

    // Opened by its name.
    window->cmbPerson->setEditText(QStringLiteral("Rekha"));
    // Setting the name loads Rekha's row.
    EXPECT_EQ(window->txtBDate->text(), QStringLiteral("07/03/1990"));
    EXPECT_EQ(window->personPlace->lati->text(), QStringLiteral("028:39"));

    // Saved over its own row, and as a new row.
    window->txtBDate->setText(QStringLiteral("08/03/1990"));
    recorder->messages.clear();
    // The save changes her row: the count stays at 2, and her day becomes 8.
    tool("Save");
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT Day FROM Person WHERE Name = 'Rekha'")), 8);
    // A new name is stored as a third row.
    typePerson(QStringLiteral("Meena"), true, "02/09/2000", "13.45");
    tool("Save");
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person")), 3);
    EXPECT_EQ(items(window->cmbPerson), (QStringList{"Arun", "Meena", "Rekha"}));

    // The boy's list loads its person through the record.
    window->ShowStep(4);
    // Loading the groom's details reads Arun's row, checked by his day, 09.
    window->cmbBoyName->setEditText(QStringLiteral("Arun"));
    window->LoadBoyDetails();
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
    EXPECT_EQ(window->txtBoyDate->text(), QStringLiteral("09/03/1990"));

    // Deleted, its own row only.
    window->ShowStep(3);
    window->cmbPerson->setEditText(QStringLiteral("Rekha"));
    // Delete removes Rekha's row and nothing else.
    tool("Delete");
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person WHERE Name = 'Rekha'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person")), 2);
    EXPECT_EQ(items(window->cmbPerson), (QStringList{"Arun", "Meena"}));
}

// A Person table with a column "rowid" (all NULL, as another tool may
// leave it): saving one person changes that person's row only, and
// deleting one removes that person only.
TEST_F(PersonRecordsTest, APersonTableWithAColumnRowidHasEachPersonSavedAndDeletedAlone)
{
    // The added column is NULL for every row, and it hides SQLite's own rowid from queries that
    // name it.
    Globals::RecosDB->exec(QStringLiteral("ALTER TABLE Person ADD COLUMN rowid"));
    addPerson(QStringLiteral("Rekha"), 2, QStringLiteral("07"));
    addPerson(QStringLiteral("Arun"), 1, QStringLiteral("09"));
    addPerson(QStringLiteral("Meena"), 2, QStringLiteral("11"));
    open(3);
    // Each person's name is paired with their day, in name order, so a change to one row shows.
    const auto days = [this] {
        QStringList out;
        RowReader r(*Globals::RecosDB, QStringLiteral("SELECT Name, Day FROM Person ORDER BY Name"));
        while (r.next())
            out << r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString();
        return out;
    };
    // The days start at Arun 9, Meena 11 and Rekha 7.
    ASSERT_EQ(days(), (QStringList{"Arun 9", "Meena 11", "Rekha 7"}));

    window->cmbPerson->setEditText(QStringLiteral("Rekha"));
    window->txtBDate->setText(QStringLiteral("08/03/1990"));
    recorder->messages.clear();
    // Only Rekha's day changes, to 8.
    tool("Save");
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
    EXPECT_EQ(days(), (QStringList{"Arun 9", "Meena 11", "Rekha 8"}));

    // Only Meena is deleted.
    window->cmbPerson->setEditText(QStringLiteral("Meena"));
    tool("Delete");
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
    EXPECT_EQ(days(), (QStringList{"Arun 9", "Rekha 8"}));
}

TEST_F(PersonRecordsTest, SavingACityAddsItUnlessItsFullNameIsStored)
{
    // A stored Newtonville begins with "Newton", so a prefix match would hit it.
    Globals::RecosDB->exec(QStringLiteral("INSERT INTO City (City, Lat, Longy, NOSO, EaWe, Country, GMTDIFF) "
                                          "VALUES ('Newtonville', 100, 200, 'N', 'E', 'India', '+05.30')"));
    open(3);
    // The boxes describe a place with a full name, Newton, that is not stored.
    window->personPlace->city->setEditText(QStringLiteral("Newton"));
    window->personPlace->lati->setText(QStringLiteral("012:34"));
    window->personPlace->longi->setText(QStringLiteral("123:45"));
    window->personPlace->ns->setText(QStringLiteral("S"));
    window->personPlace->ew->setText(QStringLiteral("W"));
    window->personPlace->gmt->setText(QStringLiteral("-03.00"));
    // The new row stores the angles packed: 012:34 becomes 1234 and 123:45 becomes 12345, with S,
    // W and -03.00.
    window->cmdAdHorCity->click();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM City WHERE City = 'Newton' AND Lat = 1234 AND Longy = 12345 "
                                   "AND NOSO = 'S' AND EaWe = 'W' AND GMTDIFF = '-03.00'")),
              1);
    // Newtonville keeps its Lat of 100.
    EXPECT_EQ(count(QStringLiteral("SELECT Lat FROM City WHERE City = 'Newtonville'")), 100);
    // Saving Newton again with 011:11 updates its row: the count stays at 1 and Lat becomes 1111.
    window->personPlace->city->setEditText(QStringLiteral("Newton"));
    window->personPlace->lati->setText(QStringLiteral("011:11"));
    window->cmdAdHorCity->click();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM City WHERE City = 'Newton'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT Lat FROM City WHERE City = 'Newton'")), 1111);
}

// ------------------------------------------------------- exchange files

class ExchangeTest : public PersonRecordsTest {
protected:
    // This replaces the file dialog. Each request is recorded and `path` is returned. An empty
    // path stands for a cancelled dialog.
    void answer(const QString &path)
    {
        // `path` is captured by value, so each call of answer sets the path for the following
        // dialogs.
        window->FileDialog = [this, path](const frmLogin::FileDialogRequest &r) {
            requests.push_back(r);
            return path;
        };
    }
    // The requests are kept in order, so a test can read the title, name, filter and save flag of
    // each dialog asked for.
    std::vector<frmLogin::FileDialogRequest> requests;
};

TEST_F(ExchangeTest, AnExportedPersonFileImportsToTheSameRow)
{
    open(3);
    // The name holds a quote, a percent sign and an underscore, which SQL and file names would
    // otherwise treat specially.
    typePerson(QStringLiteral("Dev's 50%_son"), false, "31/12/1985", "23.59");
    const QString file = dir.filePath(QStringLiteral("dev.ZVP"));
    answer(file);
    tool("SaveFile");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].title, QStringLiteral("Save Person Details To File"));
    // The dialog's file name comes from the person's name plus ".ZVP".
    EXPECT_EQ(requests[0].fileName, QStringLiteral("Dev's 50%_son.ZVP"));
    EXPECT_EQ(requests[0].defaultExt, QStringLiteral(".ZVP"));
    // Exporting a person writes the file alone and stores nothing in the records.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person")), 0); // the records are not touched
    const QStringList typed = asTexts(window->PersonFromFields());
    QStringList exported;
    {
        // The scope closes the file before it is imported.
        auto zvp = Database::open(file, Database::Mode::ReadOnly);
        ASSERT_EQ(zvp->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(), 1);
        exported = storedRows(zvp, QStringLiteral("Dev's 50%_son")).at(0);
    }
    // The exported row matches the typed boxes once leading zeros are dropped.
    EXPECT_EQ(asTexts(exported), typed);

    // The import gets the same path from the dialog stub.
    tool("GetFile");
    EXPECT_EQ(requests.back().title, QStringLiteral("Import Person Details"));
    EXPECT_FALSE(requests.back().save);
    auto rows = storedRows(Globals::RecosDB, QStringLiteral("Dev's 50%_son"));
    ASSERT_EQ(rows.size(), 1u);
    // The stored row equals the exported row text for text.
    EXPECT_EQ(rows[0], exported);
    EXPECT_GE(window->cmbBoyName->findText(QStringLiteral("Dev's 50%_son")), 0);
    // No override cursor is left after the import.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The file is appended as it stands, once per import.
    tool("GetFile");
    // A second import adds a second row with the same name.
    EXPECT_EQ(storedRows(Globals::RecosDB, QStringLiteral("Dev's 50%_son")).size(), 2u);
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(ExchangeTest, ADatabaseFileMergesBackWithEveryValueAndEachRowOnce)
{
    addPerson(QStringLiteral("Asha"), 2, QStringLiteral("01"), 4, 5, 1);
    addPerson(QStringLiteral("Bala"), 1, QStringLiteral("02"), 16, 45, 2);
    // Two Bala rows differ only in their day, so the merge must keep both.
    addPerson(QStringLiteral("Bala"), 1, QStringLiteral("03"), 16, 45, 2);
    open(3);
    const QString file = dir.filePath(QStringLiteral("all.ZVD"));
    answer(file);
    tool("SaveDB");
    // The database export presets the name "Untitled.ZVD" and the ZVD filter.
    EXPECT_EQ(requests[0].fileName, QStringLiteral("Untitled.ZVD"));
    EXPECT_EQ(requests[0].filter, QStringLiteral("ZVD Database (*.ZVD)"));
    const auto asha = storedRows(Globals::RecosDB, QStringLiteral("Asha"));
    const auto bala = storedRows(Globals::RecosDB, QStringLiteral("Bala"));

    // The records are emptied, so the merge alone refills them.
    Globals::RecosDB->exec(QStringLiteral("DELETE FROM Person"));
    tool("GetDB");
    EXPECT_EQ(requests.back().title, QStringLiteral("Merge Database"));
    // All three rows come back, including both Bala rows in their order.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person")), 3);
    EXPECT_EQ(storedRows(Globals::RecosDB, QStringLiteral("Asha")), asha);
    EXPECT_EQ(storedRows(Globals::RecosDB, QStringLiteral("Bala")), bala);
    // The person list shows the duplicate name twice.
    EXPECT_EQ(window->cmbPerson->count(), 3);
}

// A stored person the export refuses is named, whatever the name says: a
// name that reads like an engine's message makes no full disk of it.
TEST_F(ExchangeTest, ARefusedPersonsNameIsNoCauseOfTheFailure)
{
    const QString name = QStringLiteral("database or disk is full");
    // Day 45 makes the export refuse this person.
    addPerson(name, 2, QStringLiteral("45"));
    open(3);
    const QString file = dir.filePath(QStringLiteral("all.ZVD"));
    answer(file);
    tool("SaveDB");
    // One message names the person. Because the name reads like a disk error, the message must not
    // claim a full disk.
    ASSERT_EQ(recorder->messages.size(), 1u);
    const QString text = recorder->messages[0].text;
    EXPECT_TRUE(text.contains(name)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("The disk is full"))) << text.toStdString();
    // No file is written.
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(ExchangeTest, EmptyFilesCancelsAndOverwrites)
{
    open(3);
    // No person stored: the database file has an empty Person table.
    const QString file = dir.filePath(QStringLiteral("none.ZVD"));
    // With no person stored, the database export writes an empty Person table.
    answer(file);
    tool("SaveDB");
    {
        auto exported = Database::open(file, Database::Mode::ReadOnly);
        EXPECT_EQ(exported->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(), 0);
    }
    // Importing it changes nothing.
    const QString date = window->txtBDate->text();
    // Merging that file adds nothing and leaves the boxes unchanged.
    tool("GetDB");
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person")), 0);
    EXPECT_EQ(window->txtBDate->text(), date);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // An empty name box is no person to export: refused before a file name
    // is asked for. The name presets the file's; a cancelled dialog writes nothing.
    window->cmbPerson->setEditText(QString());
    // From here on the dialog returns an empty path, which stands for a cancelled dialog.
    answer(QString());
    // The number of requests is saved, so the refused export can be shown to ask for no file name.
    const size_t asked = requests.size();
    tool("SaveFile");
    // An empty name box is refused with "Person Not Exported" before any dialog.
    EXPECT_EQ(requests.size(), asked);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Person Not Exported"));
    recorder->messages.clear();
    // A named person makes the export ask for a file named after them. Cancelling writes nothing,
    // and the import that follows is cancelled too.
    typePerson(QStringLiteral("New"), false, "01/01/2001", "01.00");
    tool("SaveFile");
    ASSERT_EQ(requests.size(), asked + 1);
    EXPECT_EQ(requests.back().fileName, QStringLiteral("New.ZVP"));
    tool("GetFile");
    EXPECT_TRUE(recorder->messages.empty());
    // Exporting over an existing file replaces it.
    answer(file);
    // Exporting "New" over the empty database file replaces its contents, so its Person table then
    // holds New.
    tool("SaveFile");
    auto replaced = Database::open(file, Database::Mode::ReadOnly);
    EXPECT_EQ(replaced->scalar(QStringLiteral("SELECT Name FROM Person")).toString(), QStringLiteral("New"));
}

TEST_F(ExchangeTest, AFileThatIsNoPersonFileShowsTheErrorAndAddsNothing)
{
    // A text file with the person file's extension.
    QFile text(dir.filePath(QStringLiteral("notes.ZVP")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("these are not persons\n");
    text.close();
    // A database file with no Person table.
    auto other = Database::create(dir.filePath(QStringLiteral("other.ZVD")));
    other->exec(QStringLiteral("CREATE TABLE Cities (Name TEXT)"));
    other.reset();
    open(3);
    // A missing file, a text file and a database without persons each give one warning with the
    // import's error prefix, and leave the cursor restored.
    for (const char *name : {"missing.ZVP", "notes.ZVP", "other.ZVD"}) {
        recorder->messages.clear();
        answer(dir.filePath(QString::fromLatin1(name)));
        // The argument of MergeDB is false here; the bad-file test below passes true.
        window->MergeDB(false);
        ASSERT_EQ(recorder->messages.size(), 1u) << name;
        EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Error Occurred!"));
        EXPECT_TRUE(recorder->messages[0].text.startsWith(QStringLiteral("Error! Could Not Import Database.\n ")));
        EXPECT_EQ(recorder->messages[0].icon, Messages::Icon::Warning);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person")), 0);
}

// A file that fails anywhere in its reading adds nobody: it is read whole
// before anything is stored. Each case is a damaged copy of a good file of
// 400 persons, or a file that is no person file at all.
TEST_F(ExchangeTest, ABadExchangeFileAddsNobodyAndShowsOneMessage)
{
    const QString templ = Folders::programFile(QStringLiteral("EPHE/COMMON/ExpTemp.ZVP"));
    PersonExchange::Rows rows;
    // 400 rows fill a file large enough to damage in its middle.
    for (int i = 0; i < 400; ++i)
        rows << QVariantList{QStringLiteral("Person %1").arg(i), 1, 5, 3, 1990, 7, 5, 0, 1, QStringLiteral("India"),
                             QStringLiteral("028"), 39, QStringLiteral("N"), QStringLiteral("077"), 13,
                             QStringLiteral("E"), QStringLiteral("Delhi"), QStringLiteral("+05.30")};
    const QString good = dir.filePath(QStringLiteral("good.ZVD"));
    // The rows are written through the program's own exchange writer, from the template file.
    PersonExchange::WriteFile(templ, good, rows);
    const QByteArray goodBytes = [&] {
        QFile f(good);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The file is longer than 8 × 4096 bytes, so the 4096 bytes replaced at offset 4 × 4096 lie
    // wholly inside it.
    ASSERT_GT(goodBytes.size(), 8 * 4096);

    // This writes raw bytes to a file in the temporary folder and returns its path.
    auto bytesFile = [&](const char *name, const QByteArray &bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    };
    // This builds a database file from SQL and returns its path.
    auto sqlFile = [&](const char *name, const QString &sql) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        TestSupport::makeDatabase(dir, QString::fromLatin1(name), sql);
        return path;
    };
    // These are the Person columns up to City, without GMTDIFF.
    const QString columns = QStringLiteral(
        "Name TEXT, Sex INTEGER, Day INTEGER, Month INTEGER, Year INTEGER, Hour INTEGER, Minutes INTEGER, "
        "seconds INTEGER, AMPM INTEGER, Country TEXT, LatDeg TEXT, LatMT INTEGER, TextNS TEXT, LongDeg TEXT, "
        "LongMT INTEGER, TextEW TEXT, City TEXT");
    QByteArray middle = goodBytes;
    // Copying the good bytes and overwriting a block in the middle keeps the file's start intact
    // while spoiling rows further in.
    middle.replace(4 * 4096, 4096, QByteArray(4096, '\x5a'));
    // The damaged cases: an empty file, a text file, the first half of the good file, the good
    // file with its middle overwritten, a database with no Person table, a Person table missing
    // GMTDIFF, and a view whose CASE makes the read fail at row D after rows A to C.
    const std::pair<const char *, QString> cases[] = {
        {"empty", bytesFile("empty.ZVD", QByteArray())},
        {"text", bytesFile("text.ZVD", "Name,Sex\nAsha,2\n")},
        {"cut short", bytesFile("short.ZVD", goodBytes.left(goodBytes.size() / 2))},
        {"garbage in the middle", bytesFile("middle.ZVD", middle)},
        {"no Person table", sqlFile("cities.ZVD", QStringLiteral("CREATE TABLE City (City TEXT)"))},
        {"missing columns", sqlFile("columns.ZVD", QStringLiteral("CREATE TABLE Person (%1);"
                                                                   "INSERT INTO Person (Name) VALUES ('Asha')")
                                                       .arg(columns))},
        {"view failing mid-read",
         sqlFile("view.ZVD", QStringLiteral("CREATE TABLE P (%1, GMTDIFF TEXT);"
                                            "INSERT INTO P (Name, Sex) VALUES ('A', 1), ('B', 2), ('C', 1), ('D', 2), "
                                            "('E', 1);"
                                            "CREATE VIEW Person AS SELECT Name, CASE WHEN Name = 'D' THEN "
                                            "abs(-9223372036854775807 - 1) ELSE Sex END AS Sex, Day, Month, Year, "
                                            "Hour, Minutes, seconds, AMPM, Country, LatDeg, LatMT, TextNS, LongDeg, "
                                            "LongMT, TextEW, City, GMTDIFF FROM P")
                                 .arg(columns))},
    };
    // Asha is the one stored person that every case must leave alone.
    addPerson(QStringLiteral("Asha"), 2);
    open(3);
    // The list's size is saved to show that a failed merge lists nobody new.
    const int listed = window->cmbPerson->count();
    for (const auto &[name, path] : cases) {
        recorder->messages.clear();
        answer(path);
        // A failure anywhere leaves the count at 1, with one message and the window enabled.
        window->MergeDB(true);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person")), 1) << name;
        ASSERT_EQ(recorder->messages.size(), 1u) << name;
        EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Error Occurred!")) << name;
        EXPECT_TRUE(recorder->messages[0].text.startsWith(QStringLiteral("Error! Could Not Import Database.\n ")));
        EXPECT_EQ(window->cmbPerson->count(), listed) << name;
        EXPECT_TRUE(window->isEnabled()) << name;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << name;
    }
    // The good file itself merges whole.
    recorder->messages.clear();
    answer(good);
    // The undamaged file adds its 400 persons to Asha, giving 401.
    window->MergeDB(true);
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person")), 401);
}

// A hostile person file: a row whose hour is -2147483648 is refused with the
// row and the field named, and so is a Person that is an endless view, which
// is never run; the window stays usable and nobody is added.
TEST_F(ExchangeTest, AHostileFileIsRefusedWithItsRowAndFieldNamed)
{
    const QString templ = Folders::programFile(QStringLiteral("EPHE/COMMON/ExpTemp.ZVP"));
    PersonExchange::Rows rows;
    for (const char *name : {"Asha", "Bala", "Chitra"})
        rows << QVariantList{QString::fromLatin1(name), 2, 5, 3, 1990, 7, 5, 0, 1, QStringLiteral("India"),
                             QStringLiteral("028"), 39, QStringLiteral("N"), QStringLiteral("077"), 13,
                             QStringLiteral("E"), QStringLiteral("Delhi"), QStringLiteral("+05.30")};
    // The second row, Bala, is given the smallest int as its Hour (index 5 of the row). The
    // message names it "Row 2".
    rows[1][5] = std::numeric_limits<int>::min();
    const QString hour = dir.filePath(QStringLiteral("hour.ZVD"));
    PersonExchange::WriteFile(templ, hour, rows);
    const QString endless = dir.filePath(QStringLiteral("endless.ZVD"));
    // The recursive view has no end. A merge that ran it would not return.
    TestSupport::makeDatabase(
        dir, QStringLiteral("endless.ZVD"),
        QStringLiteral("CREATE VIEW Person AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                       "SELECT 'A' AS Name, 1 AS Sex, 5 AS Day, 3 AS Month, 1990 AS Year, 7 AS Hour, 5 AS Minutes, "
                       "0 AS seconds, 1 AS AMPM, 'India' AS Country, '028' AS LatDeg, 39 AS LatMT, 'N' AS TextNS, "
                       "'077' AS LongDeg, 13 AS LongMT, 'E' AS TextEW, 'Delhi' AS City, '+05.30' AS GMTDIFF FROM r"));
    addPerson(QStringLiteral("Kept"), 2);
    open(3);
    // Each file's message must contain these words: the row, the name and the field for the hour,
    // and "view" for the endless file.
    const std::pair<QString, QStringList> cases[] = {
        {hour, {QStringLiteral("Row 2"), QStringLiteral("Bala"), QStringLiteral("Hour")}},
        {endless, {QStringLiteral("view")}},
    };
    for (const auto &[path, words] : cases) {
        recorder->messages.clear();
        answer(path);
        // Each failed merge leaves Kept alone and the window usable.
        window->MergeDB(true);
        ASSERT_EQ(recorder->messages.size(), 1u);
        const QString text = recorder->messages[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Error! Could Not Import Database.\n ")));
        for (const QString &w : words)
            EXPECT_TRUE(text.contains(w)) << text.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person")), 1);
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// ------------------------------------------- the difference from GMT

// The chart of a stored person: its moment in UT, and independently the
// library's day count of the UT that the local time and `minutes` give.
void expectChartAtUt(const QString &name, int year, int month, int day, double localHours, int minutes)
{
    // clsPlanets finds the person by name and computes the chart.
    clsPlanets chart;
    // FindPerson returning 1 means the name was found.
    ASSERT_EQ(chart.clsPerson().FindPerson(name), 1) << name.toStdString();
    EXPECT_EQ(chart.clsPerson().place().gmtMinutes, minutes) << name.toStdString();
    // Calculate computes the chart from the person's date, time and difference.
    chart.Calculate();
    // UT hours are the local hours minus the difference. Example: 10.00 at +05.45, which is 345
    // minutes, gives 10 − 5.75 = 4.25 hours UT on the Gregorian calendar.
    const double expected = swe_julday(year, month, day, localHours - minutes / 60.0, SE_GREG_CAL);
    // 1e-7 of a day is under a hundredth of a second.
    EXPECT_NEAR(chart.JulianDayUT(), expected, 1e-7) << name.toStdString();
}

QVariant exportedGmt(const QString &file)
{
    // This reads the GMTDIFF of the single row in an exported person file.
    auto zvp = Database::open(file, Database::Mode::ReadOnly);
    return zvp->scalar(QStringLiteral("SELECT GMTDIFF FROM Person"));
}

// Each form a difference from GMT is typed in: the box reads it, the save
// and the export write it in its one form, the import takes it back, and the
// chart computes with the same minutes.
TEST_F(ExchangeTest, EveryTypedGmtIsOneValueFromTheBoxToTheChart)
{
    // Hours and minutes give the minutes. Example: +10.15 is 10 × 60 + 15 = 615, and -10.15 is
    // -615. +14.00, at 840, is the largest difference accepted elsewhere in these tests.
    const struct {
        const char *typed;
        int minutes;
    } cases[] = {
        {"+10.15", 615}, {"+10.33", 633}, {"+11.15", 675}, {"-10.15", -615},
        {"+05.45", 345}, {"+12.45", 765}, {"-03.30", -210}, {"+14.00", 840},
    };
    open(3);
    int n = 0;
    for (const auto &c : cases) {
        const QString name = QStringLiteral("Zone %1").arg(++n);
        typePerson(name, false, "15/06/2020", "10.00");
        // The difference is typed and left, so the gmt box's own check runs on it.
        typeAndLeave(window->personPlace->gmt, QString::fromLatin1(c.typed), window->txtBDate);
        EXPECT_TRUE(recorder->messages.empty()) << c.typed;
        ASSERT_TRUE(window->personPlace->value()) << c.typed;
        EXPECT_EQ(window->personPlace->value()->gmtMinutes, c.minutes) << c.typed;
        tool("Save");
        // gmtText gives the single form in which the minutes are stored and exported.
        const QString text = Place::gmtText(c.minutes);
        EXPECT_EQ(Globals::RecosDB->scalar(QStringLiteral("SELECT GMTDIFF FROM Person WHERE Name = ?"), {name}),
                  QVariant(text))
            << c.typed;
        // The stored person's chart is computed with the same minutes.
        expectChartAtUt(name, 2020, 6, 15, 10, c.minutes);

        const QString file = dir.filePath(QStringLiteral("zone%1.ZVP").arg(n));
        answer(file);
        tool("SaveFile");
        EXPECT_EQ(exportedGmt(file), QVariant(text)) << c.typed;
        // The row is deleted, so the import that follows must bring it back alone.
        Globals::RecosDB->exec(QStringLiteral("DELETE FROM Person WHERE Name = ?"), {name});
        // The imported row holds the same text, and its chart computes with the same minutes.
        tool("GetFile");
        EXPECT_EQ(Globals::RecosDB->scalar(QStringLiteral("SELECT GMTDIFF FROM Person WHERE Name = ?"), {name}),
                  QVariant(text))
            << c.typed;
        expectChartAtUt(name, 2020, 6, 15, 10, c.minutes);
        EXPECT_TRUE(recorder->messages.empty()) << c.typed;
    }
}

// A file may hold a difference in another form than the program writes: a
// short text or a number. The import and the chart read it alike, the
// program stores and shows it in its one form and exports it so.
TEST_F(ExchangeTest, EveryStoredGmtFormIsReadAlikeByTheImportAndTheChart)
{
    // Each literal is written into a file column with no type. The digits after the point are
    // minutes: '+5.3' gives 330 and the real 5.5 gives 5 × 60 + 50 = 350, while 5 gives 300.
    const struct {
        const char *literal; // as SQL writes it into an untyped column
        int minutes;
    } cases[] = {
        {"'+5.3'", 330}, {"'5.30'", 330}, {"5.5", 350}, {"'10.25'", 625}, {"'+10.15'", 615},
        {"'-10.15'", -615}, {"-3.3", -210}, {"'+05.45'", 345}, {"5", 300},
    };
    open(3);
    int n = 0;
    for (const auto &c : cases) {
        const QString name = QStringLiteral("Stored %1").arg(++n);
        const QString fileName = QStringLiteral("stored%1.ZVP").arg(n);
        // The SQL is built with .arg, so a quoted literal goes in as text and a bare one as a
        // number.
        TestSupport::makeDatabase(
            dir, fileName,
            QStringLiteral("CREATE TABLE Person (Name, Sex, Day, Month, Year, Hour, Minutes, seconds, AMPM, Country, "
                           "LatDeg, LatMT, TextNS, LongDeg, LongMT, TextEW, City, GMTDIFF);"
                           "INSERT INTO Person VALUES ('%1', 2, 15, 6, 2020, 10, 0, 0, 1, 'India', '028', 39, 'N', "
                           "'077', 13, 'E', 'Delhi', %2);")
                .arg(name, QString::fromLatin1(c.literal)));
        recorder->messages.clear();
        answer(dir.filePath(fileName));
        tool("GetFile");
        ASSERT_TRUE(recorder->messages.empty()) << c.literal << ": " << recorder->messages[0].text.toStdString();
        // After the import, the stored GMTDIFF is in the program's one form.
        const QString text = Place::gmtText(c.minutes);
        EXPECT_EQ(Globals::RecosDB->scalar(QStringLiteral("SELECT GMTDIFF FROM Person WHERE Name = ?"), {name}),
                  QVariant(text))
            << c.literal;
        expectChartAtUt(name, 2020, 6, 15, 10, c.minutes);
        // Loading the person shows the same form in the gmt box.
        window->cmbPerson->setEditText(name);
        EXPECT_EQ(window->personPlace->gmt->text(), text) << c.literal;
        const QString out = dir.filePath(QStringLiteral("again%1.ZVP").arg(n));
        answer(out);
        tool("SaveFile");
        // A new export writes it in that form too.
        EXPECT_EQ(exportedGmt(out), QVariant(text)) << c.literal;
    }
}

QAction *toolAction(frmLogin &w, const char *key)
{
    // The action is found by the key stored in its data. The result is nullptr if none matches.
    for (QAction *a : w.tbTools->actions())
        if (a->data().toString() == QLatin1String(key))
            return a;
    return nullptr;
}

// The toolbar takes no focus: what the time box still holds is left as if
// the focus had moved on, so its half of the day follows, or the box
// refuses it with its message and nothing is written.
TEST_F(ExchangeTest, SaveAndExportTakeTheTimeBeingTyped)
{
    open(3);
    typePerson(QStringLiteral("Typing"), false, "15/06/2020", "09.00");
    // 09.00 typed and left selects am.
    ASSERT_TRUE(window->personTime->am->isChecked());
    QLineEdit *time = window->personTime->time;
    // This types into the time box and keeps the focus there, so the time is still being typed
    // when the action runs.
    auto typeOnly = [&](const char *text) {
        // An import's progress window may have taken the activation.
        window->activateWindow();
        // Keys go only to the active window, so activation is awaited before typing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        focus(time);
        time->selectAll();
        time->del();
        QTest::keyClicks(time, QString::fromLatin1(text));
        ASSERT_TRUE(time->hasFocus());
    };
    typeOnly("15.00");
    // The action is triggered, and the time box still holds the focus while the save runs.
    toolAction(*window, "Save")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(recorder->messages.empty());
    // Hour 15 is stored with AMPM 2, because 15.00 is in the afternoon.
    EXPECT_EQ(Globals::RecosDB->scalar(QStringLiteral("SELECT Hour || ' ' || AMPM FROM Person WHERE Name = 'Typing'")),
              QVariant(QStringLiteral("15 2")));

    const QString file = dir.filePath(QStringLiteral("typing.ZVP"));
    answer(file);
    // 08.30 is still being typed when the export runs.
    typeOnly("08.30");
    toolAction(*window, "SaveFile")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(recorder->messages.empty());
    {
        auto zvp = Database::open(file, Database::Mode::ReadOnly);
        // The export stores hour 8, minutes 30 and AMPM 1.
        EXPECT_EQ(zvp->scalar(QStringLiteral("SELECT Hour || ' ' || Minutes || ' ' || AMPM FROM Person")),
                  QVariant(QStringLiteral("8 30 1")));
    }
    Globals::RecosDB->exec(QStringLiteral("DELETE FROM Person"));
    tool("GetFile");
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person WHERE Name = 'Typing'")), 1);

    // A time the box refuses is refused with the box's own message.
    typeOnly("25.00");
    // 25.00 is refused with "Invalid Time". The stored hour remains the imported 8, and the focus
    // stays in the box.
    toolAction(*window, "Save")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Invalid Time"));
    EXPECT_EQ(count(QStringLiteral("SELECT Hour FROM Person WHERE Name = 'Typing'")), 8);
    EXPECT_TRUE(time->hasFocus());
}

// What the boxes would hold past the import's checks is refused on save and
// on export with the field named, and nothing is written.
TEST_F(ExchangeTest, WhatTheImportWouldRefuseIsNeitherSavedNorExported)
{
    open(3);
    // The focus starts in the name box, so the boxes filled next are not being left.
    focus(window->cmbPerson);
    // 00/00/0000 is no date, so Save refuses it by naming the date of birth.
    typePerson(QStringLiteral("Undated"), false, "00/00/0000", "10.00");
    tool("Save");
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Person Not Saved"));
    EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("date of birth")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person")), 0);
    const QString file = dir.filePath(QStringLiteral("undated.ZVP"));
    answer(file);
    // The export is refused too, with the person's name and the reason, before any dialog.
    tool("SaveFile");
    // An export refused is told as one, before a file name is asked for.
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_EQ(recorder->messages[1].title, QStringLiteral("Person Not Exported"));
    EXPECT_TRUE(recorder->messages[1].text.startsWith(
        QStringLiteral("The person's details were not exported to a file (Undated): the date of birth")))
        << recorder->messages[1].text.toStdString();
    // No dialog was asked for and no file exists.
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(QFile::exists(file));
    // An empty name is no person either.
    typePerson(QString(), false, "15/06/2020", "10.00");
    // An empty name is refused as well, adding a third message and no row.
    tool("Save");
    EXPECT_EQ(recorder->messages.size(), 3u);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person")), 0);
}

// A person an older save stored without a place (no name, the zeros of
// empty boxes) is merged as before, so that a file holding one still
// merges; chosen, it is refused wherever it would go on, in the same words:
// at Save, at Save To File (before a file name is asked for) and at the search.
TEST_F(ExchangeTest, APersonWithoutAPlaceIsMergedThenRefusedInTheSameWordsEverywhere)
{
    // The row has zero coordinates, no city and +00.00, so no place was given.
    const QString file = dir.filePath(QStringLiteral("older.ZVP"));
    PersonExchange::WriteFile(Folders::programFile(QStringLiteral("EPHE/COMMON/ExpTemp.ZVP")), file,
                              {{QStringLiteral("Placeless"), 2, 5, 3, 1990, 7, 5, 0, 1, QStringLiteral("India"),
                                QStringLiteral("000"), 0, QStringLiteral("N"), QStringLiteral("000"), 0,
                                QStringLiteral("E"), QString(), QStringLiteral("+00.00")}});
    open(3);
    int searches = 0;
    // Searches are counted, not run.
    window->GenerateResults = [&searches](frmLogin &) { ++searches; };
    answer(file);
    // The import accepts this row.
    tool("GetFile");
    ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    ASSERT_EQ(count(QStringLiteral("SELECT count(*) FROM Person WHERE Name = 'Placeless'")), 1);
    // Setting the name loads the row, as its date shows.
    window->cmbPerson->setEditText(QStringLiteral("Placeless"));
    ASSERT_EQ(window->txtBDate->text(), QStringLiteral("05/03/1990"));

    const QString exported = dir.filePath(QStringLiteral("placeless.ZVP"));
    answer(exported);
    // Save, Save To File and Generate each show one message.
    tool("Save");
    tool("SaveFile");
    window->GenerateClicked();
    // The three messages share one text, beginning with the person's place and
    // Place::NoneGivenText.
    ASSERT_EQ(recorder->messages.size(), 3u);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Person Not Saved"));
    EXPECT_EQ(recorder->messages[1].title, QStringLiteral("Person Not Exported"));
    EXPECT_EQ(recorder->messages[2].title, QStringLiteral("Unknown Place"));
    const QString words = recorder->messages[0].text;
    EXPECT_TRUE(words.startsWith(QStringLiteral("The person's place of birth: ") + Place::NoneGivenText()))
        << words.toStdString();
    EXPECT_EQ(recorder->messages[1].text, words);
    EXPECT_EQ(recorder->messages[2].text, words);
    // The only dialog asked for was the import's. The export was refused before asking.
    EXPECT_EQ(requests.size(), 1u); // the import's only
    EXPECT_EQ(searches, 0);
    EXPECT_FALSE(QFile::exists(exported));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person WHERE Name = 'Placeless'")), 1);
}

// A stored person the import would refuse keeps the database from being
// exported as a file the program could not read back; the person is named.
TEST_F(ExchangeTest, ADatabaseExportNamesAStoredPersonTheImportWouldRefuse)
{
    // Fine is valid and stays stored. Far East gets +15.00 below.
    addPerson(QStringLiteral("Fine"), 2);
    addPerson(QStringLiteral("Far East"), 2);
    // +15.00 exceeds the +14.00 that the gmt checks accept elsewhere.
    Globals::RecosDB->exec(QStringLiteral("UPDATE Person SET GMTDIFF = '+15.00' WHERE Name = 'Far East'"));
    open(3);
    const QString file = dir.filePath(QStringLiteral("all.ZVD"));
    answer(file);
    tool("SaveDB");
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("Far East"))) << recorder->messages[0].text.toStdString();
    EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("GMT")));
    // The refusal names Far East and GMT before any dialog, and no file is written.
    EXPECT_TRUE(requests.empty()); // told before a file name is asked for
    EXPECT_FALSE(QFile::exists(file));
}

// A file whose numbers are reals (LatDeg 18.0, as a spreadsheet or another
// program writes them) merges as the program writes its persons; and a
// person an older merge stored with the text "18.0" is the same number.
// Each of them is chosen as the person, the groom and the bride with every
// box filled and nothing refused, and Save Database writes them all in the
// program's own forms, a file that merges back to the same rows.
TEST_F(ExchangeTest, APersonMergedFromRealNumbersIsChosenAndExported)
{
    // Ravi and Sita are stored with reals. Sita's GMTDIFF is the real 5.3.
    const QString file = dir.filePath(QStringLiteral("reals.ZVD"));
    TestSupport::makeDatabase(
        dir, QStringLiteral("reals.ZVD"),
        QStringLiteral("CREATE TABLE Person (Name, Sex, Day, Month, Year, Hour, Minutes, seconds, AMPM, Country, "
                       "LatDeg, LatMT, TextNS, LongDeg, LongMT, TextEW, City, GMTDIFF);"
                       "INSERT INTO Person VALUES ('Ravi', 1.0, 4.0, 3.0, 1980.0, 18.0, 40.0, 0.0, 2.0, 'India', "
                       "18.0, 31.0, 'N', 73.0, 51.0, 'E', 'Pune', '+05.30');"
                       "INSERT INTO Person VALUES ('Sita', 2.0, 4.0, 3.0, 1980.0, 18.0, 40.0, 0.0, 2.0, 'India', "
                       "18.0, 31.0, 'N', 73.0, 51.0, 'E', 'Pune', 5.3)"));
    // As an older merge left a file's reals in the records' text columns.
    Globals::RecosDB->exec(QStringLiteral(
        "INSERT INTO Person (Name, Sex, Day, Month, Year, Hour, Minutes, seconds, AMPM, Country, LatDeg, LatMT, "
        "TextNS, LongDeg, LongMT, TextEW, City, GMTDIFF) VALUES ('Uma', 2, 4, 3, 1980, 18, 40, 0, 2, 'India', "
        "'18.0', 31, 'N', '73.0', 51, 'E', 'Pune', '+05.30')"));
    // Uma's texts "18.0" and "73.0" stay as stored. The merge writes Ravi's and Sita's reals as
    // "018" and "073".
    open(3);
    answer(file);
    // The merge is expected to pass with no message.
    tool("GetDB");
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
    // Exactly two rows have the program's forms: the two merged rows.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person WHERE LatDeg = '018' AND LongDeg = '073'")), 2);

    const auto choose = [](QComboBox *box, const QString &name) {
        const int index = box->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    };
    // Each person must show 04/03/1980 at 18.40 pm, at 018:31 by 073:51 and +05.30, as a whole
    // place.
    const auto expectShown = [&](QLineEdit *date, BirthTime *time, PlaceFields *place) {
        EXPECT_EQ(date->text(), QStringLiteral("04/03/1980"));
        EXPECT_EQ(time->time->text(), QStringLiteral("18.40"));
        EXPECT_TRUE(time->pm->isChecked());
        EXPECT_EQ(place->lati->text(), QStringLiteral("018:31"));
        EXPECT_EQ(place->longi->text(), QStringLiteral("073:51"));
        EXPECT_EQ(place->gmt->text(), QStringLiteral("+05.30"));
        EXPECT_TRUE(place->value().has_value());
    };
    for (const char *name : {"Ravi", "Sita", "Uma"}) {
        SCOPED_TRACE(name);
        window->ShowStep(3);
        ASSERT_NO_FATAL_FAILURE(choose(window->cmbPerson, QString::fromLatin1(name)));
        expectShown(window->txtBDate, window->personTime, window->personPlace);
        EXPECT_FALSE(hint().contains(QStringLiteral("not valid"))) << hint().toStdString();
        // clsPerson reads each of the three as 18.31 N, whichever form it was stored in.
        clsPerson p;
        ASSERT_EQ(p.FindPerson(QString::fromLatin1(name)), 1);
        EXPECT_EQ(p.GetLatitudeFull(), QStringLiteral("18.31 N"));
        // Marriage shows the groom and bride on step 4.
        window->SelectCategory(QStringLiteral("Marriage"));
        window->ShowStep(4);
        // Ravi, sex 1.0, is chosen as the groom. Sita and Uma, sex 2.0 and 2, are chosen as
        // brides.
        if (name == std::string("Ravi")) {
            ASSERT_NO_FATAL_FAILURE(choose(window->cmbBoyName, QString::fromLatin1(name)));
            expectShown(window->txtBoyDate, window->boyTime, window->boyPlace);
        } else {
            ASSERT_NO_FATAL_FAILURE(choose(window->cmbGalName, QString::fromLatin1(name)));
            expectShown(window->txtGalDate, window->galTime, window->galPlace);
        }
        EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
    }

    window->ShowStep(3);
    const QString exported = dir.filePath(QStringLiteral("all.ZVD"));
    answer(exported);
    // The database export writes all three rows.
    tool("SaveDB");
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
    {
        auto out = Database::open(exported, Database::Mode::ReadOnly);
        // All three are exported in the program's forms: 018:31 by 073:51.
        EXPECT_EQ(out->scalar(QStringLiteral("SELECT group_concat(Name || ' ' || LatDeg || ':' || LatMT || ' ' || "
                                             "LongDeg || ':' || LongMT, ', ') FROM (SELECT * FROM Person ORDER BY "
                                             "Name)"))
                      .toString(),
                  QStringLiteral("Ravi 018:31 073:51, Sita 018:31 073:51, Uma 018:31 073:51"));
    }
    const auto ravi = storedRows(Globals::RecosDB, QStringLiteral("Ravi"));
    // The records are emptied, so the merge of the export alone refills them.
    Globals::RecosDB->exec(QStringLiteral("DELETE FROM Person"));
    tool("GetDB");
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person")), 3);
    // Ravi's row comes back the same.
    EXPECT_EQ(storedRows(Globals::RecosDB, QStringLiteral("Ravi")), ravi);
}

// A name or place is never cut: typing or a paste that would take a box past
// the 1,000 characters the import takes is not taken, and the user is told;
// a name of 1,000 characters comes back from its own file.
TEST_F(ExchangeTest, ALongerNameIsRefusedWholeAndTheLongestRoundTrips)
{
    // A name or place box that is refused stays empty.
    open(3);
    const struct {
        int step;
        QComboBox *box;
        const char *what;
    } boxes[] = {
        {3, window->cmbPerson, "A name"},
        {3, window->personPlace->city, "A place's name"},
        {3, window->personPlace->country, "A country's name"},
        {4, window->cmbBoyName, "A name"},
        {4, window->cmbGalName, "A name"},
        {4, window->boyPlace->city, "A place's name"},
        {2, window->muhuPlace->city, "A place's name"},
        {2, window->muhuPlace->country, "A country's name"},
    };
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.box->objectName().toStdString() + " " + b.what);
        window->ShowStep(b.step);
        // The box is focused and emptied, so an insertion is all it would hold.
        focus(b.box);
        b.box->clearEditText();
        recorder->messages.clear();
        // A paste of 1,500 characters is refused whole. The box stays empty with one message.
        b.box->lineEdit()->insert(QString(1500, QLatin1Char('n')));
        QApplication::processEvents();
        EXPECT_EQ(b.box->currentText(), QString());
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_TRUE(recorder->messages[0].text.startsWith(QString::fromLatin1(b.what)));
        EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("1,000 characters")));
        // Typed up to the limit, the last key past it is refused.
        recorder->messages.clear();
        // 998 characters plus "abc" take "ab" up to 1,000. The "c" is refused with one message.
        b.box->lineEdit()->insert(QString(998, QLatin1Char('n')));
        // The three keys go to the combo box, and its line edit receives them.
        QTest::keyClicks(b.box, QStringLiteral("abc"));
        QApplication::processEvents();
        // The text stops at 1,000 characters: the 998 and "ab".
        EXPECT_EQ(b.box->currentText(), QString(998, QLatin1Char('n')) + QStringLiteral("ab"));
        EXPECT_EQ(recorder->messages.size(), 1u);
        b.box->clearEditText();
    }
    window->ShowStep(3);
    // A name of exactly 1,000 characters is accepted.
    typePerson(QString(1000, QLatin1Char('n')), false, "15/06/2020", "10.00");
    const QString name = window->cmbPerson->currentText();
    EXPECT_EQ(name.size(), 1000);
    recorder->messages.clear();
    tool("Save");
    const QString file = dir.filePath(QStringLiteral("long.ZVP"));
    answer(file);
    tool("SaveFile");
    Globals::RecosDB->exec(QStringLiteral("DELETE FROM Person"));
    // After it is exported, deleted and imported, one row with that name exists again.
    tool("GetFile");
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person WHERE Name = ?"), {name}), 1);
}

// The records database matches the exchange files' filter; an export onto it
// would have replaced every table with one.
TEST_F(ExchangeTest, TheRecordsDatabaseAndTheTemplateAreRefusedAsExportTargets)
{
    addPerson(QStringLiteral("Asha"), 2);
    open(3);
    const QString templ = Folders::programFile(QStringLiteral("EPHE/COMMON/ExpTemp.ZVP"));
    // The template's bytes are saved, to show that no export changed it.
    const QByteArray templateBytes = [&] {
        QFile f(templ);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Both exports are tried onto the records file and onto the template.
    for (const QString &target : {Globals::RecosDB->path(), templ}) {
        for (const char *command : {"SaveDB", "SaveFile"}) {
            recorder->messages.clear();
            answer(target);
            tool(command);
            ASSERT_EQ(recorder->messages.size(), 1u) << command;
            EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Error Occurred!"));
            // Each attempt is refused as a file of the program.
            EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("belongs to the program")));
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Person")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM City")) > 0, true);
    QFile after(templ);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The template is unchanged byte for byte.
    EXPECT_EQ(after.readAll(), templateBytes);
}

// An export that cannot be finished says so, and the older file of the name
// is still there.
TEST_F(ExchangeTest, AFailedExportSaysSoAndKeepsTheOlderFile)
{
    // A small disk of 256 KiB.
    TestSupport::SmallDisk disk(256 * 1024);
    // The test is skipped where the small disk is not available.
    SKIP_WITHOUT_SMALL_DISK(disk);
    addPerson(QStringLiteral("Asha"), 2);
    open(3);
    const QString file = disk.filePath(QStringLiteral("all.ZVD"));
    answer(file);
    // The first export fits on the disk and writes the older file.
    tool("SaveDB");
    ASSERT_TRUE(recorder->messages.empty());
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();
    // Filling the disk makes the next exports fail.
    disk.fill();
    for (const char *command : {"SaveDB", "SaveFile"}) {
        recorder->messages.clear();
        tool(command);
        ASSERT_EQ(recorder->messages.size(), 1u) << command;
        EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Error Occurred!"));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        // Each failed export shows one error and leaves the older file's bytes as they were.
        EXPECT_EQ(old.readAll(), before) << command;
        old.close();
    }
    // The older file still opens as a database holding Asha.
    auto kept = Database::open(file, Database::Mode::ReadOnly);
    EXPECT_EQ(kept->scalar(QStringLiteral("SELECT Name FROM Person")).toString(), QStringLiteral("Asha"));
}

// ------------------------------------------------------- birth fields

TEST_F(PersonRecordsTest, BirthFieldsShowTheirHintsOnFocus)
{
    // The single person's boxes show resource strings 101 to 114 as their hints.
    open(3);
    struct Case {
        QWidget *field;
        QString hint;
    };
    const Case single[] = {
        {window->cmbPerson, LoadResString(101)},       {window->optMale, LoadResString(102)},
        {window->optFemale, LoadResString(103)},       {window->txtBDate, LoadResString(104)},
        {window->personTime->time, LoadResString(107)}, {window->personTime->am, LoadResString(108)},
        {window->personTime->pm, LoadResString(109)},  {window->personPlace->country, LoadResString(110)},
        {window->personPlace->gmt, LoadResString(111)}, {window->personPlace->city, LoadResString(112)},
        {window->personPlace->lati, LoadResString(113)}, {window->personPlace->longi, LoadResString(114)},
    };
    // The hint line is emptied before each focus, so a stale hint cannot pass.
    for (const Case &c : single) {
        window->lblHints->clear();
        focus(c.field);
        EXPECT_EQ(hint(), c.hint) << c.field->objectName().toStdString();
    }
    // Step 4's boxes have fixed English hints.
    window->ShowStep(4);
    const Case couple[] = {
        {window->cmbBoyName, QStringLiteral("Select the prospective groom.")},
        {window->cmbGalName, QStringLiteral("Select the prospective bride.")},
        {window->txtBoyDate, QStringLiteral("Boy's birth date.")},
        {window->boyTime->time, QStringLiteral("Boy's birth time.")},
        {window->txtGalDate, QStringLiteral("Girl's birth date.")},
        {window->galTime->time, QStringLiteral("Girl's birth time.")},
        {window->boyPlace->country, QStringLiteral("Boy's country of birth.")},
        {window->galPlace->country, QStringLiteral("Girl's country of birth.")},
        {window->boyPlace->city, QStringLiteral("Boy's place of birth.")},
        {window->galPlace->city, QStringLiteral("Girl's place of birth.")},
    };
    for (const Case &c : couple) {
        window->lblHints->clear();
        focus(c.field);
        EXPECT_EQ(hint(), c.hint) << c.field->objectName().toStdString();
    }
    // Focusing the date box selects its whole text.
    focus(window->txtBoyDate);
    EXPECT_EQ(window->txtBoyDate->selectedText(), window->txtBoyDate->displayText());
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(PersonRecordsTest, EveryTimeDateAndCoordinateIsCheckedAndOnlyTheSinglePersonsGmt)
{
    // Each case gives the step of the box, the text to type, the expected title (empty to pass),
    // and a text that is then accepted.
    open(3);
    struct Case {
        int step;
        QLineEdit *box;
        const char *text;
        const char *title; // empty: passes
        const char *valid;
    } cases[] = {
        {3, window->personTime->time, "24.60", "Invalid Time", "10.00"},
        {3, window->personTime->time, "24.59", "", ""},
        {3, window->personPlace->gmt, "+14.30", "Invalid GMT", "+05.30"},
        {3, window->personPlace->lati, "091:00", "Invalid Latitude", "028:00"},
        {3, window->personPlace->lati, "090:59", "Invalid Latitude", "028:00"},
        {3, window->personPlace->lati, "090:00", "", ""},
        {3, window->personPlace->longi, "180:00", "Invalid Longitude", "077:00"},
        {3, window->personPlace->longi, "179:59", "", ""},
        // A typed date that names no day, or a year the program cannot take, is refused here.
        {3, window->txtBDate, "99/99/2000", "Invalid Date", "01/01/2000"},
        {3, window->txtBDate, "31/02/2000", "Invalid Date", "01/01/2000"},
        {3, window->txtBDate, "01/01/9999", "Invalid Date", "01/01/2000"},
        {3, window->txtBDate, "31/12/1899", "Invalid Date", "01/01/2000"},
        {3, window->txtBDate, "31/12/3000", "", ""},
        {4, window->boyTime->time, "25.00", "Invalid Time", "10.00"},
        {4, window->galTime->time, "1", "Invalid Time", "10.00"},
        {4, window->boyPlace->gmt, "+13.00", "", ""},
        {4, window->boyPlace->longi, "180:00", "", ""},
        {4, window->boyPlace->longi, "180:01", "Invalid Longitude", "077:00"},
        {4, window->galPlace->lati, "099:00", "Invalid Latitude", "028:00"},
        {4, window->galPlace->lati, "090:00", "", ""},
        {4, window->txtBoyDate, "01/01/5000", "Invalid Date", "01/01/1990"},
        {4, window->txtGalDate, "15/06/3001", "Invalid Date", "01/01/1990"},
    };
    // The step is shown only when the case changes it.
    for (const Case &c : cases) {
        // Step 3 comes first in the cases and step 4 after it.
        if (window->CurrentStep() != c.step)
            window->ShowStep(c.step);
        recorder->messages.clear();
        // Each step has its own name box to leave toward.
        QWidget *away = c.step == 3 ? static_cast<QWidget *>(window->cmbPerson) : window->cmbBoyName;
        typeAndLeave(c.box, QString::fromLatin1(c.text), away);
        const QString title = QString::fromLatin1(c.title);
        EXPECT_EQ(lastTitle(), title) << c.box->objectName().toStdString() << " " << c.text;
        EXPECT_EQ(c.box->hasFocus(), !title.isEmpty()) << c.box->objectName().toStdString() << " " << c.text;
        // After a refusal the valid text is typed, so the focus goes and the next case starts
        // clean.
        if (!title.isEmpty())
            typeAndLeave(c.box, QString::fromLatin1(c.valid), away);
    }
}

TEST_F(PersonRecordsTest, TheSinglePersonsHemispheresTakeOnlyTheirLetters)
{
    // ns and ew are the single person's boxes.
    open(3);
    QLineEdit *ns = window->personPlace->ns, *ew = window->personPlace->ew;
    focus(ew);
    // The "x" is not taken, and the box keeps its "E" after the Backspace.
    QTest::keyClicks(ew, QStringLiteral("x"));
    QTest::keyClick(ew, Qt::Key_Backspace);
    EXPECT_EQ(ew->text(), QStringLiteral("E"));
    focus(ns);
    ns->clear();
    // The "x" is refused, while the "s" is kept in lowercase.
    QTest::keyClicks(ns, QStringLiteral("xs"));
    EXPECT_EQ(ns->text(), QStringLiteral("s"));
    // Tab turns the "s" into "S" and lets the focus go.
    QTest::keyClick(ns, Qt::Key_Tab); // moving on is not typing
    QApplication::processEvents();
    EXPECT_FALSE(ns->hasFocus());
    // No message was shown.
    EXPECT_EQ(ns->text(), QStringLiteral("S"));
    EXPECT_TRUE(recorder->messages.empty());
    // Left empty, the box says what it takes but lets the focus go.
    focus(ns);
    // The box is emptied and left.
    ns->clear();
    focus(window->cmbPerson);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("You can only type 'N' - North, or 'S' - South in this box."));
    // The message has no icon, and the focus is let go.
    EXPECT_EQ(recorder->messages[0].icon, Messages::Icon::None);
    EXPECT_FALSE(ns->hasFocus());
    // The boy's boxes take any one character and keep its case.
    window->ShowStep(4);
    // The boy's ns box takes any one character as typed.
    focus(window->boyPlace->ns);
    window->boyPlace->ns->clear();
    QTest::keyClicks(window->boyPlace->ns, QStringLiteral("x"));
    focus(window->cmbBoyName);
    // The "x" is kept in lowercase after leaving.
    EXPECT_EQ(window->boyPlace->ns->text(), QStringLiteral("x"));
}

TEST(BirthTime, ClicksMoveTheHourIntoTheirHalfOfTheDay)
{
    // A host widget is the parent of the BirthTime.
    QWidget host;
    // The BirthTime is created directly.
    BirthTime t(&host, true);
    // "&AM" carries an ampersand for the option's shortcut letter.
    EXPECT_EQ(t.am->text(), QStringLiteral("&AM"));
    struct Case {
        const char *text;
        int checked; // the option selected before the click
        int click;
        const char *after;
    } cases[] = {
        // Hour 24 is 00 of the next date, already after midnight: AM keeps it.
        {"24.30", 1, 0, "24.30"}, {"00.30", 0, 1, "12.30"}, {"13.30", 1, 1, "13.30"},
        {"01.30", 0, 0, "01.30"}, {"__.30", 0, 1, "__.30"}, {"12.00", 1, 0, "00.00"},
        {"23.59", 1, 0, "11.59"}, {"24.00", 0, 1, "24.00"},
    };
    // Worked cases: 00.30 with pm becomes 12.30, 12.00 with am becomes 00.00 and 23.59 with am
    // becomes 11.59. 24.30 and 24.00 stay as they are with either option, and so does a blank
    // hour.
    for (const Case &c : cases) {
        t.time->setText(QString::fromLatin1(c.text));
        (c.checked ? t.pm : t.am)->setChecked(true);
        (c.click ? t.pm : t.am)->click();
        // displayText shows the mask's blanks, so "__.30" can be compared.
        EXPECT_EQ(t.time->displayText(), QString::fromLatin1(c.after)) << c.text;
        EXPECT_TRUE((c.click ? t.pm : t.am)->isChecked());
    }
}
} // namespace
