#pragma once
// The fixture of the tests that look at a search's result: a search run
// through the entry window as a user would, and its main window.
#include "platform/Messages.h"
#include "report/EntrySearch.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ResultWindowTest : public ::testing::Test {
protected:
    // Runs `search` from a new entry window (over `records`, else the shipped
    // ones); the search must open the main window without a message. Call it
    // under ASSERT_NO_FATAL_FAILURE.
    void OpenResult(const std::function<void(frmLogin &)> &search, const QString &records = QString())
    {
        entry = OpenEntryWindow(records);
        search(*entry);
        ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
        w = mdiMother::Loaded();
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override { CloseSearchWindows(entry); }

    TestSupport::UserDir userDir;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
    std::unique_ptr<frmLogin> entry;
    mdiMother *w = nullptr;
    QTemporaryDir out;
};
