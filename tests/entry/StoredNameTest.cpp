// Persons whose stored names have blanks at their ends, as an older merge
// stored them, met in the entry window: each is listed, chosen, saved and
// deleted as its one row; a name the window saves has no such blanks; and a
// delete that finds no row says so.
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
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class StoredNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals::RecosDB = TestSupport::copyOfShippedRecords(dir);
        ASSERT_TRUE(Globals::RecosDB);
        // Stored with blanks by an older merge; and persons stored as every save stores them.
        addPerson(QStringLiteral("Dilip "), 1, 7);
        addPerson(QStringLiteral(" Ravi"), 1, 9);
        addPerson(QStringLiteral("Meera"), 2, 11);
        ASSERT_NO_FATAL_FAILURE(open());
    }
    void TearDown() override
    {
        window.reset();
        Globals::ReleaseAll();
    }
    // A person born at `hour`.05 on 05/03/1990 in Mumbai.
    void addPerson(const QString &name, int sex, int hour)
    {
        Globals::RecosDB->exec(
            QStringLiteral("INSERT INTO Person (Name, Sex, Day, Month, Year, Hour, Minutes, seconds, AMPM, Country, "
                           "LatDeg, LatMT, TextNS, LongDeg, LongMT, TextEW, City, GMTDIFF) "
                           "VALUES (?, ?, 5, 3, 1990, ?, 5, 0, 1, 'India', '019', 4, 'N', '072', 53, 'E', 'Mumbai', "
                           "'+05.30')"),
            {name, sex, hour});
    }
    void open()
    {
        window = std::make_unique<frmLogin>();
        window->Load();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    static void choose(QComboBox *box, const QString &text)
    {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Every stored name, bracketed so that blanks show, in stored order.
    QString names() const
    {
        return Globals::RecosDB
            ->scalar(QStringLiteral("SELECT group_concat('[' || Name || ']') FROM (SELECT Name FROM Person ORDER BY "
                                    "rowid)"))
            .toString();
    }
    QString hourOf(const QString &name) const
    {
        return Globals::RecosDB->scalar(QStringLiteral("SELECT group_concat(Hour) FROM Person WHERE Name = ?"), {name})
            .toString();
    }

    QTemporaryDir dir;
    TestSupport::UserDir userDir;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
    std::unique_ptr<frmLogin> window;
};

TEST_F(StoredNameTest, ANameStoredWithBlanksIsChosenSavedAndDeletedAsItsOneRow)
{
    window->SelectCategory(QStringLiteral("BIRTHRITES"));
    window->ShowStep(3);
    // Chosen from the list, his boxes are filled.
    ASSERT_NO_FATAL_FAILURE(choose(window->cmbPerson, QStringLiteral("Dilip ")));
    EXPECT_EQ(window->txtBDate->text(), QStringLiteral("05/03/1990"));
    EXPECT_EQ(window->personTime->time->text(), QStringLiteral("07.05"));
    EXPECT_EQ(window->personPlace->city->currentText(), QStringLiteral("Mumbai"));

    // Saved: his own row changes, and keeps no blank; no second Dilip.
    window->personTime->time->setText(QStringLiteral("08.15"));
    recorder->messages.clear();
    window->tbToolsButtonClick(QStringLiteral("Save"));
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
    EXPECT_EQ(names(), QStringLiteral("[Dilip],[ Ravi],[Meera]"));
    EXPECT_EQ(hourOf(QStringLiteral("Dilip")), QStringLiteral("8"));
    EXPECT_EQ(window->cmbPerson->currentText(), QStringLiteral("Dilip"));
    EXPECT_EQ(window->lblHints->text(), QStringLiteral("The person's details have been saved."));

    // A name typed with a blank after it is the stored name: saved over it.
    window->cmbPerson->setEditText(QStringLiteral("Dilip "));
    window->tbToolsButtonClick(QStringLiteral("Save"));
    EXPECT_EQ(names(), QStringLiteral("[Dilip],[ Ravi],[Meera]"));

    // One stored with a blank before it: chosen and deleted, his row alone.
    ASSERT_NO_FATAL_FAILURE(choose(window->cmbPerson, QStringLiteral(" Ravi")));
    EXPECT_EQ(window->personTime->time->text(), QStringLiteral("09.05"));
    recorder->messages.clear();
    window->tbToolsButtonClick(QStringLiteral("Delete"));
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_EQ(names(), QStringLiteral("[Dilip],[Meera]"));
    EXPECT_EQ(window->lblHints->text(), QStringLiteral("The person has been deleted from the database."));

    // A delete that finds no row is told, and changes nothing.
    window->cmbPerson->setEditText(QStringLiteral("Ravi"));
    recorder->messages.clear();
    window->tbToolsButtonClick(QStringLiteral("Delete"));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Person Not Deleted"));
    EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("\"Ravi\""))) << recorder->messages[0].text.toStdString();
    EXPECT_EQ(names(), QStringLiteral("[Dilip],[Meera]"));

    // The list rebuilt holds each stored name once.
    QStringList listed;
    for (int i = 0; i < window->cmbPerson->count(); ++i)
        listed << window->cmbPerson->itemText(i);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Dilip"), QStringLiteral("Meera")}));
}

// The groom's list holds the name as stored, and choosing it fills his boxes.
// Records that could not be read at start (no lock could be made in the
// user folder): a Save or Delete says nothing was done, never passes in silence.
TEST_F(StoredNameTest, AChangeWithoutRecordsIsToldNotDone)
{
    window->SelectCategory(QStringLiteral("BIRTHRITES"));
    window->ShowStep(3);
    ASSERT_NO_FATAL_FAILURE(choose(window->cmbPerson, QStringLiteral("Meera")));
    const DatabasePtr records = Globals::RecosDB;
    Globals::RecosDB.reset();
    for (const auto &[button, title] : {std::pair{QStringLiteral("Save"), QStringLiteral("Person Not Saved")},
                                        std::pair{QStringLiteral("Delete"), QStringLiteral("Person Not Deleted")}}) {
        recorder->messages.clear();
        window->tbToolsButtonClick(button);
        ASSERT_EQ(recorder->messages.size(), 1u) << button.toStdString();
        EXPECT_EQ(recorder->messages[0].title, title);
        EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("nothing was saved or deleted")));
    }
    Globals::RecosDB = records;
    EXPECT_EQ(names(), QStringLiteral("[Dilip ],[ Ravi],[Meera]"));
}

TEST_F(StoredNameTest, AGroomStoredWithABlankIsFoundWhenChosen)
{
    window->SelectCategory(QStringLiteral("Marriage"));
    window->ShowStep(4);
    for (const QString &name : {QStringLiteral(" Ravi"), QStringLiteral("Dilip ")}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NO_FATAL_FAILURE(choose(window->cmbBoyName, name));
        EXPECT_EQ(window->txtBoyDate->text(), QStringLiteral("05/03/1990"));
        EXPECT_EQ(window->boyTime->time->text(), name == QStringLiteral(" Ravi") ? QStringLiteral("09.05")
                                                                                 : QStringLiteral("07.05"));
        EXPECT_EQ(window->boyPlace->city->currentText(), QStringLiteral("Mumbai"));
    }
}

} // namespace
