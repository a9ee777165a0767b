// What a user action in the entry window costs at the user folder: the
// window's start, a key typed in the person box, a Save and a Delete each
// take the folder's turn a few times at most, however many statements they
// run, and leave it free once the program waits for the user again.
#include "entry/frmLogin.h"
#include "platform/Database.h"
#include "platform/FolderLock.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "records/Globals.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestSupport::fromTheLoop;

class PersonTurnsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // The records in the user folder, where every statement needs the folder's turn.
        const QString records = QDir(userDir.path()).filePath(QStringLiteral("RECOS.Dat"));
        ASSERT_TRUE(QFile::copy(Folders::programFile(QStringLiteral("EPHE/COMMON/RECOS.Dat")), records));
        QFile::setPermissions(records, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Globals::RecosDB = Database::open(records);
        for (const char *name : {"Aarav", "Aarti", "Aditi", "Meera"})
            Globals::RecosDB->exec(
                QStringLiteral("INSERT INTO Person (Name, Sex, Day, Month, Year, Hour, Minutes, seconds, AMPM, "
                               "Country, LatDeg, LatMT, TextNS, LongDeg, LongMT, TextEW, City, GMTDIFF) VALUES (?, 1, "
                               "5, 3, 1990, 7, 5, 0, 1, 'India', '019', 4, 'N', '072', 53, 'E', 'Mumbai', '+05.30')"),
                {QString::fromLatin1(name)});
    }
    void TearDown() override
    {
        window.reset();
        Globals::ReleaseAll();
        Globals::RecosDB.reset();
    }
    void start()
    {
        window = std::make_unique<frmLogin>();
        window->Load();
    }
    QStringList left() const
    {
        QStringList files = QDir(userDir.path()).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(QStringLiteral("RECOS.Dat"));
        return files;
    }

    TestSupport::UserDir userDir;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
    std::unique_ptr<frmLogin> window;
};

} // namespace

TEST_F(PersonTurnsTest, AUserActionTakesTheFolderAFewTimesAtMost)
{
    const struct {
        const char *action;
        const char *name; // in the person box before
        std::function<void(PersonTurnsTest &)> run;
        int rowsAdded;
    } cases[] = {
        // Before the event loop, as the program starts.
        {"the window's start", nullptr, [](PersonTurnsTest &t) { t.start(); }, 0},
        {"a key typed in the person box", "Aart",
         [](PersonTurnsTest &t) { fromTheLoop([&] { QTest::keyClick(t.window->cmbPerson->lineEdit(), 'i'); }); }, 0},
        {"a Save", "Aarti",
         [](PersonTurnsTest &t) { fromTheLoop([&] { t.window->tbToolsButtonClick(QStringLiteral("Save")); }); }, 0},
        {"a Delete", "Aarti",
         [](PersonTurnsTest &t) { fromTheLoop([&] { t.window->tbToolsButtonClick(QStringLiteral("Delete")); }); },
         -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        // One window for all: a window's start is dear under the sanitizers.
        if (c.name)
            window->cmbPerson->setEditText(QString::fromLatin1(c.name));
        const qint64 rowsBefore = Globals::RecosDB->scalar(QStringLiteral("SELECT count(*) FROM Person")).toLongLong();
        const quint64 before = FolderLock::turnsTaken();
        c.run(*this);
        const quint64 turns = FolderLock::turnsTaken() - before;
        // It reached the records, and took their folder for them.
        EXPECT_GE(turns, 1u);
        EXPECT_LE(turns, 2u);
        EXPECT_EQ(left(), QStringList());
        EXPECT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
        const qint64 rows = Globals::RecosDB->scalar(QStringLiteral("SELECT count(*) FROM Person")).toLongLong();
        EXPECT_EQ(rows - rowsBefore, c.rowsAdded);
        if (!c.name)
            window->ShowStep(3);
    }
}
