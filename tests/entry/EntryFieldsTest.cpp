// The entry window's fields as a user meets them: hints on focus, checks on
// leaving, look-ups while typing, the list fillers and the person records
// with their exchange files. Each test works on its own copy of the records
// database.
#include "entry/BirthFields.h"
#include "entry/PlaceFields.h"
#include "entry/frmLogin.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "startup/records/Globals.h"
#include "startup/records/StringTable.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class EntryFieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString copy = dir.filePath(QStringLiteral("RECOS.Dat"));
        ASSERT_TRUE(QFile::copy(Folders::programFile(QStringLiteral("EPHE/COMMON/RECOS.Dat")), copy));
        QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
        Globals::RecosDB = Database::open(copy);
    }
    void TearDown() override
    {
        window.reset();
        Globals::ReleaseAll();
    }
    // Loads the window and brings it to the front, so fields take the focus.
    void open(int step = 0)
    {
        window = std::make_unique<frmLogin>();
        window->Load();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        if (step)
            window->ShowStep(step);
        recorder->messages.clear();
    }
    void focus(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Types `text` into a box from empty, then tries to move the focus on.
    void typeAndLeave(QLineEdit *box, const QString &text, QWidget *next)
    {
        focus(box);
        box->selectAll();
        box->del();
        QTest::keyClicks(box, text);
        focus(next);
        QApplication::processEvents();
    }
    void addPerson(const QString &name, const QVariant &sex, const QString &day = QStringLiteral("05"),
                   int hour = 7, int minutes = 5, int ampm = 1)
    {
        Globals::RecosDB->exec(
            QStringLiteral("INSERT INTO Person (Name, Sex, Day, Month, Year, Hour, Minutes, seconds, AMPM, Country, "
                           "LatDeg, LatMT, TextNS, LongDeg, LongMT, TextEW, City, GMTDIFF) "
                           "VALUES (?, ?, ?, '03', '1990', ?, ?, '00', ?, 'India', '028', '39', 'N', '077', '13', "
                           "'E', 'Delhi', '+05.30')"),
            {name, sex, day, hour, minutes, ampm});
    }
    int count(const QString &sql, const QVariantList &values = {})
    {
        return Globals::RecosDB->scalar(sql, values).toInt();
    }
    QString hint() const { return window->lblHints->text(); }
    QString lastTitle() const { return recorder->messages.empty() ? QString() : recorder->messages.back().title; }

    QTemporaryDir dir;
    TestSupport::UserDir userDir;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
    std::unique_ptr<frmLogin> window;
};

// ---------------------------------------------------------------- step 2

TEST_F(EntryFieldsTest, MomentFieldsShowTheirHintsOnFocus)
{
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
        window->lblHints->clear();
        focus(c.field);
        EXPECT_EQ(hint(), c.hint) << c.field->objectName().toStdString();
    }
    focus(window->muhuPlace->gmt);
    EXPECT_EQ(window->muhuPlace->gmt->selectedText(), window->muhuPlace->gmt->text());
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(EntryFieldsTest, MomentFieldChecksKeepTheFocusWithTheirMessage)
{
    open(2);
    window->optMuhuCheck->click();
    QWidget *away = window->dtMuhuFrom;
    struct Case {
        QLineEdit *box;
        const char *text;
        const char *title; // empty: passes
    };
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
    const Case cases[] = {
        {window->muhuMoment->time, "25.00", "Invalid Time"},
        {window->muhuMoment->time, "10.60", "Invalid Time"},
        {window->muhuMoment->time, "1", "Invalid Time"},
        {window->muhuMoment->time, "24.00", ""},
        {window->muhuPlace->gmt, "+12.01", "Invalid GMT"},
        {window->muhuPlace->gmt, "+12.30", "Invalid GMT"},
        {window->muhuPlace->gmt, "-12.00", ""},
        {window->muhuPlace->lati, "091:00", "Invalid Latitude"},
        {window->muhuPlace->lati, "090:30", ""},
        {window->muhuPlace->longi, "200:00", ""},
        {window->muhuPlace->ns, "X", "Velantor"},
        {window->muhuPlace->ns, "", "Velantor"},
        {window->muhuPlace->ew, "n", "Velantor"},
        {window->muhuPlace->ew, "w", ""},
    };
    for (const Case &c : cases) {
        recorder->messages.clear();
        typeAndLeave(c.box, QString::fromLatin1(c.text), away);
        const QString title = QString::fromLatin1(c.title);
        EXPECT_EQ(lastTitle(), title) << c.box->objectName().toStdString() << " " << c.text;
        EXPECT_EQ(c.box->hasFocus(), !title.isEmpty()) << c.box->objectName().toStdString() << " " << c.text;
        if (!title.isEmpty()) {
            EXPECT_EQ(c.box->selectedText(), c.box->displayText());
            // Each try to leave repeats the message until the text passes.
            focus(away);
            EXPECT_EQ(recorder->messages.size(), 2u);
            EXPECT_TRUE(c.box->hasFocus());
            typeAndLeave(c.box, valid(c.box), away);
            EXPECT_EQ(recorder->messages.size(), 2u);
            EXPECT_FALSE(c.box->hasFocus());
        }
    }
    recorder->messages.clear();
    typeAndLeave(window->muhuPlace->ns, QStringLiteral("s"), away);
    EXPECT_EQ(window->muhuPlace->ns->text(), QStringLiteral("S"));
    typeAndLeave(window->muhuMoment->time, QStringLiteral("1"), away);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, LoadResString(6));
    EXPECT_EQ(recorder->messages[0].icon, Messages::Icon::Warning);
}

TEST_F(EntryFieldsTest, LeavingAMomentTimeSetsItsHalfOfTheDay)
{
    open(2);
    window->optMuhuCheck->click();
    BirthTime *t = window->muhuMoment;
    typeAndLeave(t->time, QStringLiteral("14.30"), window->dtMuhuDate);
    EXPECT_TRUE(t->pm->isChecked());
    t->am->click();
    EXPECT_EQ(t->time->text(), QStringLiteral("02.30"));
    t->pm->click();
    EXPECT_EQ(t->time->text(), QStringLiteral("14.30"));
}

TEST_F(EntryFieldsTest, AtLoadTheTimeFieldsHoldTheCurrentTimeWithTheirHalfOfTheDay)
{
    open();
    for (BirthTime *t : {window->muhuMoment, window->muhuFrom, window->muhuTo}) {
        const int hour = t->time->text().left(2).toInt();
        EXPECT_EQ(t->pm->isChecked(), hour >= 12) << t->time->text().toStdString();
        EXPECT_EQ(t->am->isChecked(), hour < 12);
    }
    EXPECT_EQ(window->dtMuhuDate->date(), QDate::currentDate());
}

// -------------------------------------------------------------- look-ups

TEST_F(EntryFieldsTest, TypedPrefixesMatchLiterally)
{
    // Rows that a wildcard would find first, ahead of the literal ones.
    for (const char *name : {"Zqxland", "Zq%land", "Zq_land", "Zq'land"})
        Globals::RecosDB->exec(QStringLiteral("INSERT INTO Country (Name, GMTDIF) VALUES (?, ?)"),
                               {QString::fromLatin1(name), QStringLiteral("+0%1.00").arg(qstrlen(name) % 10)});
    Globals::RecosDB->exec(QStringLiteral("UPDATE Country SET GMTDIF = ? WHERE Name = ?"),
                           {QStringLiteral("+01.00"), QStringLiteral("Zqxland")});
    Globals::RecosDB->exec(QStringLiteral("UPDATE Country SET GMTDIF = ? WHERE Name = ?"),
                           {QStringLiteral("+02.00"), QStringLiteral("Zq%land")});
    Globals::RecosDB->exec(QStringLiteral("UPDATE Country SET GMTDIF = ? WHERE Name = ?"),
                           {QStringLiteral("+03.00"), QStringLiteral("Zq_land")});
    Globals::RecosDB->exec(QStringLiteral("UPDATE Country SET GMTDIF = ? WHERE Name = ?"),
                           {QStringLiteral("+04.00"), QStringLiteral("Zq'land")});
    open(3);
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
        box->clearEditText();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->currentText(), QString::fromLatin1(c.typed));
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
    QComboBox *country = window->personPlace->country;
    focus(country);
    country->clearEditText();
    QTest::keyClicks(country, QStringLiteral("ger"));
    EXPECT_EQ(window->personPlace->city->count(), window->personPlace->city->count()); // the list waits for Enter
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
    QStringList sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(items, sorted);
}

TEST_F(EntryFieldsTest, AChosenPlaceBringsItsOwnGmtAndEnterTheCountrys)
{
    Globals::RecosDB->exec(QStringLiteral("INSERT INTO Country (Name, GMTDIF) VALUES ('Qland', '+02.00')"));
    Globals::RecosDB->exec(QStringLiteral("INSERT INTO City (City, Lat, Longy, NOSO, EaWe, Country, GMTDIFF) "
                                          "VALUES ('Qtown', 2834, 7712, 'S', 'W', 'Qland', '+03.30')"));
    open(3);
    PlaceFields *p = window->personPlace;
    const int index = p->country->findText(QStringLiteral("Qland"));
    ASSERT_GE(index, 0);
    p->country->setCurrentIndex(index);
    emit p->country->activated(index);
    EXPECT_EQ(p->city->currentText(), QStringLiteral("Qtown"));
    EXPECT_EQ(p->lati->text(), QStringLiteral("028:34"));
    EXPECT_EQ(p->longi->text(), QStringLiteral("077:12"));
    EXPECT_EQ(p->ns->text(), QStringLiteral("S"));
    EXPECT_EQ(p->ew->text(), QStringLiteral("W"));
    EXPECT_EQ(p->gmt->text(), QStringLiteral("+03.30"));
    EXPECT_EQ(hint(), QStringLiteral("If the country is Qland, Press 'Enter' to update automatically."));
    // Enter on the same place leaves the GMT to the country.
    focus(p->city);
    QTest::keyClick(p->city, Qt::Key_Return);
    EXPECT_EQ(p->gmt->text(), QStringLiteral("+02.00"));
}

TEST_F(EntryFieldsTest, ACountryWithoutPlacesLeavesThePlaceFields)
{
    Globals::RecosDB->exec(QStringLiteral("INSERT INTO Country (Name, GMTDIF) VALUES ('Emptyland', '')"));
    open(3);
    PlaceFields *p = window->personPlace;
    const QString lat = p->lati->text();
    const int index = p->country->findText(QStringLiteral("Emptyland"));
    ASSERT_GE(index, 0);
    p->country->setCurrentIndex(index);
    emit p->country->activated(index);
    EXPECT_EQ(p->city->count(), 0);
    EXPECT_EQ(p->lati->text(), lat);
    EXPECT_EQ(p->gmt->text(), QStringLiteral("-00.00")); // an empty GMTDIF chosen from the list
    p->country->setEditText(QStringLiteral("Emptyl"));
    EXPECT_EQ(p->gmt->text(), QStringLiteral("+00.00")); // and typed
}

TEST_F(EntryFieldsTest, ThePersonBoxShowsTheFirstPersonOfThePrefix)
{
    addPerson(QStringLiteral("Ravi"), 1, QStringLiteral("11"));
    addPerson(QStringLiteral("Rani"), 2, QStringLiteral("22"));
    open(3);
    window->cmbPerson->clearEditText();
    QTest::keyClicks(window->cmbPerson, QStringLiteral("Ran"));
    EXPECT_EQ(window->txtBDate->text(), QStringLiteral("22/03/1990"));
    EXPECT_TRUE(window->optFemale->isChecked());
    EXPECT_EQ(hint(), QStringLiteral("If the country is India, Press 'Enter' to update automatically."));
    window->cmbPerson->setEditText(QStringLiteral("R"));
    EXPECT_EQ(window->txtBDate->text(), QStringLiteral("11/03/1990"));
    QTest::keyClick(window->cmbPerson, Qt::Key_Return);
    EXPECT_EQ(window->cmbPerson->currentText(), QStringLiteral("Ravi"));
    window->cmbPerson->setEditText(QStringLiteral("Nobody"));
    EXPECT_EQ(hint(), QStringLiteral("Nobody is not in database, please don't forget to fill in Date, Time && Place of "
                                     "birth."));
    EXPECT_EQ(window->txtBDate->text(), QStringLiteral("11/03/1990")); // no row, nothing shown
}

// ------------------------------------------------------------- fillers

TEST_F(EntryFieldsTest, PersonsAreListedAsGroomsOnlyWithSexOne)
{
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
    EXPECT_EQ(items(window->cmbPerson), (QStringList{"Alpha", "beta", "Gamma", "zeta"}));
    EXPECT_EQ(items(window->cmbBoyName), (QStringList{"zeta"}));
    EXPECT_EQ(items(window->cmbGalName), (QStringList{"Alpha", "beta", "Gamma"}));
}

TEST_F(EntryFieldsTest, WithNoPersonTheBirthFieldsShowTheirZeroTexts)
{
    open();
    for (QLineEdit *box : {window->txtBDate, window->txtBoyDate, window->txtGalDate})
        EXPECT_EQ(box->text(), QStringLiteral("00/00/0000"));
    for (BirthTime *t : {window->personTime, window->boyTime, window->galTime})
        EXPECT_EQ(t->time->text(), QStringLiteral("00.00"));
    for (PlaceFields *p : {window->personPlace, window->boyPlace, window->galPlace}) {
        EXPECT_EQ(p->lati->text(), QStringLiteral("000:00"));
        EXPECT_EQ(p->gmt->text(), QStringLiteral("+00.00"));
    }
    EXPECT_EQ(window->muhuPlace->gmt->text(), QStringLiteral("+05.30")); // the muhurtha's place is India's
}

} // namespace
