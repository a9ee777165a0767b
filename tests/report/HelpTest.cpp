// Help from the entry window and from the main window: the manual goes to
// the desktop's browser, and when none takes it the user is told once where
// the manual is.
#include "report/EntrySearch.h"
#include "platform/Messages.h"
#include "platform/gui/Help.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override { entry = OpenEntryWindow(); }
    void TearDown() override
    {
        Help::setOpener(nullptr);
        main.reset();
        Session::SetEntryWindow(nullptr);
        entry.reset();
        Globals::ReleaseAll();
    }

    // Help as each window offers it.
    std::vector<std::pair<const char *, std::function<void()>>> helpCommands()
    {
        main = std::make_unique<mdiMother>();
        return {{"entry window", [this] { QTest::mouseClick(entry->flpHelp, Qt::LeftButton, {}, QPoint(5, 5)); }},
                {"main window", [this] { main->mnuHelpContents->trigger(); }}};
    }

    TestSupport::UserDir userDir;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
    std::unique_ptr<frmLogin> entry;
    std::unique_ptr<mdiMother> main;
};

TEST_F(HelpTest, AFailingOpenerIsToldOnceWithTheManualsPath)
{
    QStringList asked;
    Help::setOpener([&](const QUrl &url) {
        asked << url.toLocalFile();
        return false;
    });
    for (const auto &[where, help] : helpCommands()) {
        SCOPED_TRACE(where);
        recorder->messages.clear();
        asked.clear();
        help();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(QFileInfo(asked[0]), QFileInfo(Help::ManualPath()));
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_TRUE(recorder->messages[0].text.contains(QDir::toNativeSeparators(Help::ManualPath())))
            << recorder->messages[0].text.toStdString();
        EXPECT_LT(recorder->messages[0].text.size(), 300);
        EXPECT_EQ(recorder->messages[0].buttons, Messages::Buttons::Ok);
    }
}

TEST_F(HelpTest, AManualTheBrowserTookSaysNothing)
{
    int asked = 0;
    Help::setOpener([&](const QUrl &url) {
        ++asked;
        return url.isLocalFile() && QFile::exists(url.toLocalFile());
    });
    for (const auto &[where, help] : helpCommands()) {
        SCOPED_TRACE(where);
        help();
    }
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(recorder->messages.empty());
}

// The desktop's own opener, xdg-open, finding no browser: it ends with an
// error, and the user hears of it.
TEST_F(HelpTest, TheDesktopOpenerFindingNoBrowserIsTold)
{
    QTemporaryDir bin;
    const QString fake = bin.filePath(QStringLiteral("xdg-open"));
    QFile script(fake);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    ShowManual();
    qputenv("PATH", path);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->messages[0].text.contains(QDir::toNativeSeparators(Help::ManualPath())));
}

} // namespace
