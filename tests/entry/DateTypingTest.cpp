// Dates typed into the entry window's date fields as a user types them:
// every year the refusal message allows can be typed, a whole date typed
// over a selection is taken whole, the keys that edit work while typing, and
// a text that names no date in those years is refused with a message when
// the field is left, the field showing again the last date it took.
#include "controls/ImageButton.h"
#include "entry/DateBox.h"
#include "entry/frmLogin.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "records/Globals.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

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

TEST_F(DateTypingTest, ATypedTextThatNamesNoDateInTheYearsIsRefusedWhenTheFieldIsLeft)
{
    const char *cases[] = {"31/02/2027", "29/02/2025", "00/01/2025", "15/13/2025", "45/13/2027",
                           "01/01/0099", "01/03/3001", "31/4/2026",  "12",         "1/1/26"};
    for (DateBox *box : dateFields()) {
        showFieldsOf(box);
        for (const char *typed : cases) {
            SCOPED_TRACE(QStringLiteral("%1 in %2").arg(QString::fromLatin1(typed), box->objectName()).toStdString());
            recorder->messages.clear();
            typeOver(box, QDate(2025, 7, 15), QString::fromLatin1(typed));
            // Checked when the field is left, not while typing.
            EXPECT_TRUE(recorder->messages.empty());
            EXPECT_TRUE(box->isTyping());
            leave();
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Invalid Date"));
            EXPECT_EQ(recorder->messages[0].text, SearchYears);
            EXPECT_EQ(box->date(), QDate(2025, 7, 15));
            EXPECT_EQ(box->text(), QStringLiteral("15/07/2025"));
            EXPECT_TRUE(box->hasFocus());
        }
    }
}

// A refused date never stays in the field, and the field goes back to the
// last date it took, not to an earlier refused one.
TEST_F(DateTypingTest, ARefusedDateShowsAgainTheLastDateTheFieldTook)
{
    struct Step {
        const char *typed;
        const char *shown; // after Tab
        bool refused;
    } steps[] = {{"01/03/2027", "01/03/2027", false},
                 {"01/03/3001", "01/03/2027", true},
                 {"01/03/0099", "01/03/2027", true},
                 {"45/13/2027", "01/03/2027", true},
                 {"31/12/3000", "31/12/3000", false},
                 {"01/01/3001", "31/12/3000", true}};
    for (DateBox *box : dateFields()) {
        showFieldsOf(box);
        box->setDate(QDate(2025, 7, 15));
        for (const Step &step : steps) {
            SCOPED_TRACE(QStringLiteral("%1 in %2").arg(QString::fromLatin1(step.typed), box->objectName()).toStdString());
            recorder->messages.clear();
            focus(box);
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(step.typed));
            QTest::keyClick(box, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(box->text(), QString::fromLatin1(step.shown));
            EXPECT_EQ(box->date(), QDate::fromString(QString::fromLatin1(step.shown), QStringLiteral("dd/MM/yyyy")));
            EXPECT_EQ(recorder->messages.size(), step.refused ? 1u : 0u);
            EXPECT_EQ(box->hasFocus(), step.refused);
            if (step.refused)
                EXPECT_EQ(recorder->messages[0].text, SearchYears);
        }
    }
}

// The keys that edit work while a date is typed, as in any text field; the
// text is checked only when the field is left. Each script is typed over the
// whole of 15/07/2025; <KEY> is a key, <S-KEY> with Shift.
TEST_F(DateTypingTest, KeysThatEditWorkWhileTyping)
{
    struct Case {
        const char *script;
        const char *shown; // before leaving
        QDate taken;       // after leaving; 15/07/2025 refused or kept
        bool refused;
    } cases[] = {
        {"01/0<BS>", "01/__/____", QDate(2025, 7, 15), true},
        {"01/0<BS>3/2027", "01/03/2027", QDate(2027, 3, 1), false},
        {"01/0<DEL>3/2027", "01/03/2027", QDate(2027, 3, 1), false},
        {"01/0<L><L>", "01/0_/____", QDate(2025, 7, 15), true},
        {"01/0<L><R>3/2027", "01/03/2027", QDate(2027, 3, 1), false},
        {"01/0<UP>", "01/0_/____", QDate(2025, 7, 15), true},
        {"15/07/2025<BS><BS>26", "15/07/2026", QDate(2026, 7, 15), false},
        // A typed text that names no date is mended before it is left.
        {"31/02/2027<HOME><DEL>2", "21/02/2027", QDate(2027, 2, 21), false},
        {"31/02/2027<HOME><R><R><R><R>3", "31/03/2027", QDate(2027, 3, 31), false},
        {"01/03/2027<END><BS><BS><BS><BS>1999", "01/03/1999", QDate(1999, 3, 1), false},
        // Typed over a selection.
        {"01/03/2027<HOME><S-R><S-R>5", "5_/03/2027", QDate(2027, 3, 5), false},
        {"01/03/2027<S-L><S-L><S-L><S-L>1999", "01/03/1999", QDate(1999, 3, 1), false},
        {"01/03/2027<S-HOME>2", "2_/__/____", QDate(2025, 7, 15), true},
        {"01/03/2027<HOME><S-END><DEL>", "__/__/____", QDate(2025, 7, 15), true},
        {"<BS>", "__/__/____", QDate(2025, 7, 15), true},
        {"<DEL>1/3/2027", "01/03/2027", QDate(2027, 3, 1), false},
        {"01/03/20277", "01/03/2027", QDate(2027, 3, 1), false},
        {"01/0<ESC>", "15/07/2025", QDate(2025, 7, 15), false},
    };
    const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {QStringLiteral("BS"), {Qt::Key_Backspace, {}}}, {QStringLiteral("DEL"), {Qt::Key_Delete, {}}},
        {QStringLiteral("L"), {Qt::Key_Left, {}}},       {QStringLiteral("R"), {Qt::Key_Right, {}}},
        {QStringLiteral("HOME"), {Qt::Key_Home, {}}},    {QStringLiteral("END"), {Qt::Key_End, {}}},
        {QStringLiteral("UP"), {Qt::Key_Up, {}}},        {QStringLiteral("ESC"), {Qt::Key_Escape, {}}},
        {QStringLiteral("S-L"), {Qt::Key_Left, Qt::ShiftModifier}},
        {QStringLiteral("S-R"), {Qt::Key_Right, Qt::ShiftModifier}},
        {QStringLiteral("S-HOME"), {Qt::Key_Home, Qt::ShiftModifier}},
        {QStringLiteral("S-END"), {Qt::Key_End, Qt::ShiftModifier}},
    };
    static const QRegularExpression token(QStringLiteral("<([^>]+)>|([^<])"));
    for (DateBox *box : dateFields()) {
        showFieldsOf(box);
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 in %2").arg(QString::fromLatin1(c.script), box->objectName()).toStdString());
            recorder->messages.clear();
            typeOver(box, QDate(2025, 7, 15), QString());
            for (const QRegularExpressionMatch &m : token.globalMatch(QString::fromLatin1(c.script))) {
                if (m.captured(1).isEmpty()) {
                    QTest::keyClicks(box, m.captured(2));
                } else {
                    const auto key = keys.at(m.captured(1));
                    QTest::keyClick(box, key.first, key.second);
                }
            }
            EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
            EXPECT_TRUE(recorder->messages.empty());
            leave();
            EXPECT_EQ(box->date(), c.taken);
            EXPECT_EQ(box->text(), c.taken.toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_EQ(recorder->messages.size(), c.refused ? 1u : 0u);
            EXPECT_EQ(box->hasFocus(), c.refused);
        }
    }
}

// Another window taking the focus does not leave the field: what was typed
// stays, unchecked, until the field is left.
TEST_F(DateTypingTest, SwitchingWindowsInTheMiddleOfTypingKeepsWhatWasTyped)
{
    struct Case {
        const char *before, *after; // typed before and after the switch
        QDate taken;
        bool refused;
    } cases[] = {{"01/0", "3/2027", QDate(2027, 3, 1), false}, {"45/13/20", "27", QDate(2025, 7, 15), true}};
    QWidget other;
    other.resize(200, 100);
    for (DateBox *box : dateFields()) {
        showFieldsOf(box);
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 in %2").arg(QString::fromLatin1(c.before), box->objectName()).toStdString());
            recorder->messages.clear();
            typeOver(box, QDate(2025, 7, 15), QString::fromLatin1(c.before));
            const QString typed = box->text();
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            QApplication::processEvents();
            EXPECT_EQ(box->text(), typed);
            EXPECT_EQ(box->date(), QDate(2025, 7, 15));
            EXPECT_TRUE(recorder->messages.empty());
            other.hide();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            QApplication::processEvents();
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(box->text(), typed);
            EXPECT_TRUE(recorder->messages.empty());
            QTest::keyClicks(box, QString::fromLatin1(c.after));
            leave();
            EXPECT_EQ(box->date(), c.taken);
            EXPECT_EQ(recorder->messages.size(), c.refused ? 1u : 0u);
        }
    }
}

// Generate does not wait for the field to be left: a date still being typed
// is taken, or refused, as leaving would.
TEST_F(DateTypingTest, GenerateChecksADateStillBeingTyped)
{
    window->dtMuhuFrom->setDate(QDate(2025, 7, 15));
    typeOver(window->dtMuhuTo, QDate(2025, 7, 15), QStringLiteral("31/02/2026"));
    QTest::mouseClick(window->CmdGenerate, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(window->CurrentStep(), 2);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, SearchYears);
    EXPECT_EQ(window->dtMuhuTo->text(), QStringLiteral("15/07/2025"));

    recorder->messages.clear();
    typeOver(window->dtMuhuTo, QDate(2025, 7, 15), QStringLiteral("5/8/2025"));
    QTest::mouseClick(window->CmdGenerate, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    EXPECT_EQ(window->dtMuhuTo->date(), QDate(2025, 8, 5));
    EXPECT_EQ(window->CurrentStep(), 3);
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


// The calendar pop-up opened in the middle of typing: closed without a date
// picked, the typing goes on where it stood ("15/0" then "3/2027" is
// 15/03/2027, not a date built from the old text with the caret at its
// start); a date picked is taken and ends the typing. <OPEN> clicks the
// pop-up's arrow; the keys after it go to the calendar until it closes.
TEST_F(DateTypingTest, TheCalendarPopupKeepsADateBeingTyped)
{
    struct Case {
        const char *script;
        const char *shown; // after the script, before leaving
        bool typing;       // still typing then
        QDate taken;       // after leaving
        bool refused;      // ... with the date refused
    } cases[] = {
        {"15/0<OPEN><ESC>", "15/0_/____", true, QDate(2025, 7, 15), true},
        {"15/0<OPEN><ESC>3/2027", "15/03/2027", true, QDate(2027, 3, 15), false},
        {"15/0<OPEN><ESC><OPEN><ESC>3/2027", "15/03/2027", true, QDate(2027, 3, 15), false},
        // Dates browsed in the calendar, then given up.
        {"15/0<OPEN><R><R><ESC>3/2027", "15/03/2027", true, QDate(2027, 3, 15), false},
        {"2<OPEN><ESC>0/12/1999", "20/12/1999", true, QDate(1999, 12, 20), false},
        // A date picked, the field's own one too.
        {"15/0<OPEN><R><RET>", "16/07/2025", false, QDate(2025, 7, 16), false},
        {"15/0<OPEN><RET>", "15/07/2025", false, QDate(2025, 7, 15), false},
        {"01/01/2026<OPEN><L><RET>", "14/07/2025", false, QDate(2025, 7, 14), false},
    };
    const std::map<QString, Qt::Key> keys = {{QStringLiteral("ESC"), Qt::Key_Escape},
                                             {QStringLiteral("R"), Qt::Key_Right},
                                             {QStringLiteral("L"), Qt::Key_Left},
                                             {QStringLiteral("RET"), Qt::Key_Return}};
    static const QRegularExpression token(QStringLiteral("<([^>]+)>|([^<])"));
    for (DateBox *box : dateFields()) {
        showFieldsOf(box);
        QWidget *popup = box->calendarWidget()->window();
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 in %2").arg(QString::fromLatin1(c.script), box->objectName()).toStdString());
            recorder->messages.clear();
            typeOver(box, QDate(2025, 7, 15), QString());
            QString typedBefore;
            for (const QRegularExpressionMatch &m : token.globalMatch(QString::fromLatin1(c.script))) {
                if (m.captured(1) == QLatin1String("OPEN")) {
                    typedBefore = box->text();
                    const int caret = box->findChild<QLineEdit *>()->cursorPosition();
                    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
                    QApplication::processEvents();
                    ASSERT_TRUE(popup->isVisible());
                    // Open, the field still shows what was typed.
                    EXPECT_EQ(box->text(), typedBefore);
                    EXPECT_EQ(box->findChild<QLineEdit *>()->cursorPosition(), caret);
                } else if (!m.captured(1).isEmpty()) {
                    QTest::keyClick(QApplication::focusWidget(), keys.at(m.captured(1)));
                    QApplication::processEvents();
                } else {
                    ASSERT_FALSE(popup->isVisible());
                    QTest::keyClicks(box, m.captured(2));
                }
            }
            EXPECT_FALSE(popup->isVisible());
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
            EXPECT_EQ(box->isTyping(), c.typing);
            leave();
            EXPECT_EQ(box->date(), c.taken);
            EXPECT_EQ(box->text(), c.taken.toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_EQ(recorder->messages.size(), c.refused ? 1u : 0u);
        }
    }
}

// A text being typed that names no date is still refused when the field is
// left, whether or not the pop-up was opened over it.
TEST_F(DateTypingTest, ATextTypedUnderThePopupIsStillChecked)
{
    DateBox *box = window->dtMuhuFrom;
    QWidget *popup = box->calendarWidget()->window();
    typeOver(box, QDate(2025, 7, 15), QStringLiteral("31/0"));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
    QApplication::processEvents();
    ASSERT_TRUE(popup->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    QTest::keyClicks(box, QStringLiteral("2/2027"));
    leave();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, SearchYears);
    EXPECT_EQ(box->date(), QDate(2025, 7, 15));
    EXPECT_TRUE(box->hasFocus());
}

} // namespace
