// Dates typed into the entry window's date fields as a user types them:
// every year the refusal message allows can be typed, a whole date typed
// over a selection is taken whole, and a text that names no date is refused
// with a message instead of being bent into another date.
#include "entry/DateBox.h"
#include "entry/frmLogin.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "records/Globals.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString SearchYears =
    QStringLiteral("The Date You Have Entered is Invalid. Please enter a Valid Date from 100 AD to 3000 AD.");
const QString BirthYears =
    QStringLiteral("The Date You Have Entered is Invalid. Please enter a Valid Date from 1900 AD to 3000 AD.");

class DateTypingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals::RecosDB = TestSupport::copyOfShippedRecords(dir);
        ASSERT_TRUE(Globals::RecosDB);
        window = std::make_unique<frmLogin>();
        window->Load();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->ShowStep(2);
        recorder->messages.clear();
    }
    void TearDown() override
    {
        window.reset();
        Globals::ReleaseAll();
    }
    void focus(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // The field holds `start`; the whole of it is selected and `typed` typed over it.
    void typeOver(DateBox *box, const QDate &start, const QString &typed)
    {
        box->setDate(start);
        focus(box);
        box->selectAll();
        QTest::keyClicks(box, typed);
    }
    void leave() { focus(window->cmbLangu); }

    // The three date fields of step 2, each shown.
    std::vector<DateBox *> dateFields()
    {
        return {window->dtMuhuFrom, window->dtMuhuTo, window->dtMuhuDate};
    }
    void showFieldsOf(DateBox *box)
    {
        if (box == window->dtMuhuDate)
            window->optMuhuCheck->click();
        else
            window->optMuhuRange->click();
    }

    TestSupport::UserDir userDir;
    QTemporaryDir dir;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
    std::unique_ptr<frmLogin> window;
};

TEST_F(DateTypingTest, AWholeDateTypedIsTakenWholeInEveryYearTheProgramComputes)
{
    struct Case {
        const char *typed;
        QDate taken;
    } cases[] = {
        {"01/03/2027", QDate(2027, 3, 1)},  // over 15/07/2025: not 15/03/2027
        {"15/08/0200", QDate(200, 8, 15)},  {"01/01/1500", QDate(1500, 1, 1)},
        {"29/02/1600", QDate(1600, 2, 29)}, {"14/09/1752", QDate(1752, 9, 14)},
        {"01/01/0100", QDate(100, 1, 1)},   {"31/12/3000", QDate(3000, 12, 31)},
        // Short parts end at a separator.
        {"1/3/2027", QDate(2027, 3, 1)},    {"5/6/200", QDate(200, 6, 5)},
        {"01.01.1500", QDate(1500, 1, 1)},
    };
    for (DateBox *box : dateFields()) {
        showFieldsOf(box);
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 in %2").arg(QString::fromLatin1(c.typed), box->objectName()).toStdString());
            recorder->messages.clear();
            typeOver(box, QDate(2025, 7, 15), QString::fromLatin1(c.typed));
            leave();
            EXPECT_EQ(box->date(), c.taken);
            EXPECT_EQ(box->text(), c.taken.toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_TRUE(recorder->messages.empty());
            EXPECT_FALSE(box->hasFocus());
        }
    }
}

TEST_F(DateTypingTest, ATypedDateThatIsNoDateIsRefusedAndTheFieldKeepsItsDate)
{
    struct Case {
        const char *typed;
        bool whole; // refused as soon as the last digit is typed
    } cases[] = {{"31/02/2027", true}, {"29/02/2025", true}, {"00/01/2025", true}, {"15/13/2025", true},
                 {"01/01/0099", true}, {"31/4/2026", true}, {"12", false}, {"1/1/26", false}};
    for (DateBox *box : dateFields()) {
        showFieldsOf(box);
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 in %2").arg(QString::fromLatin1(c.typed), box->objectName()).toStdString());
            recorder->messages.clear();
            typeOver(box, QDate(2025, 7, 15), QString::fromLatin1(c.typed));
            if (c.whole)
                EXPECT_EQ(recorder->messages.size(), 1u);
            leave();
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Invalid Date"));
            EXPECT_EQ(recorder->messages[0].text, SearchYears);
            EXPECT_EQ(box->date(), QDate(2025, 7, 15));
            EXPECT_EQ(box->text(), QStringLiteral("15/07/2025"));
            if (!c.whole)
                EXPECT_TRUE(box->hasFocus());
        }
    }
}

// Enter takes a date typed short, or refuses a text that is none.
TEST_F(DateTypingTest, EnterEndsTheTyping)
{
    DateBox *box = window->dtMuhuFrom;
    typeOver(box, QDate(2025, 7, 15), QStringLiteral("3/4/1500"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->date(), QDate(1500, 4, 3));
    EXPECT_TRUE(recorder->messages.empty());
    typeOver(box, QDate(2025, 7, 15), QStringLiteral("31/4/1500"));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(box->date(), QDate(2025, 7, 15));
}

// Typing into one part of the date changes that part alone.
TEST_F(DateTypingTest, APartOfTheDateTypedChangesThatPart)
{
    DateBox *box = window->dtMuhuFrom;
    box->setDate(QDate(2025, 7, 15));
    focus(box);
    box->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(box, QStringLiteral("0200"));
    leave();
    EXPECT_EQ(box->date(), QDate(200, 7, 15));
    focus(box);
    box->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(box, QStringLiteral("12"));
    leave();
    EXPECT_EQ(box->date(), QDate(200, 12, 15));
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(DateTypingTest, ABirthDateThatIsNoDateIsRefusedWhenLeft)
{
    window->ShowStep(3);
    recorder->messages.clear();
    QLineEdit *box = window->txtBDate;
    struct Case {
        const char *typed;
        bool refused;
    } cases[] = {{"31/02/1990", true}, {"29/02/1991", true}, {"15/13/1990", true}, {"01/03/1890", true},
                 {"29/02/1992", false}, {"15/08/1947", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        recorder->messages.clear();
        focus(box);
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
        focus(window->cmbLangu);
        if (c.refused) {
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Invalid Date"));
            EXPECT_EQ(recorder->messages[0].text, BirthYears);
            EXPECT_TRUE(box->hasFocus());
        } else {
            EXPECT_TRUE(recorder->messages.empty());
            EXPECT_FALSE(box->hasFocus());
        }
    }
}

} // namespace
