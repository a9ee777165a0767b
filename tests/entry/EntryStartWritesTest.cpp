// Opening the entry window writes nothing when nothing changed: the stored
// report language is read, not written back, so a user folder that cannot
// be written gives no warning at start.
#include "entry/frmLogin.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "records/Globals.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class EntryStartWritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals::RecosDB = Database::open(Folders::programFile(QStringLiteral("EPHE/COMMON/RECOS.Dat")),
                                          Database::Mode::ReadOnly);
    }
    void TearDown() override { Globals::ReleaseAll(); }
    void open()
    {
        frmLogin window;
        window.Load();
        EXPECT_EQ(window.cmbLangu->currentText(), QStringLiteral("English"));
    }
    QString iniFolder() const { return userDir.path() + QStringLiteral("/DATA/INIFILES"); }

    TestSupport::UserDir userDir;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
};

TEST_F(EntryStartWritesTest, AStoredLanguageIsNotWrittenBackAtStart)
{
    QDir().mkpath(iniFolder());
    const QString ini = iniFolder() + QStringLiteral("/GENDAT.INI");
    const QByteArray before = "[Velantor]\r\nDispName=Caf\xe9\r\nSelLang=0\r\n";
    const QDateTime old(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    for (int start = 0; start < 2; ++start)
        open();
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QFileInfo(ini).lastModified().toUTC(), old);
    EXPECT_TRUE(recorder->messages.empty());
}

// No settings file yet, and a user folder where none can be made: the
// start reads the defaults and says nothing.
TEST_F(EntryStartWritesTest, AStartWithAFolderThatCannotBeWrittenGivesNoWarning)
{
    {
        QFile blocker(userDir.path() + QStringLiteral("/DATA"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    open();
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    EXPECT_TRUE(QFileInfo(userDir.path() + QStringLiteral("/DATA")).isFile());
}

} // namespace
