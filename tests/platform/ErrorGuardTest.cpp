#include "platform/ErrorGuard.h"
#include "platform/Database.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

struct ThrownCase {
    const char *name;
    std::function<void()> raise;
    QString shown;
};

class ErrorGuardTest : public ::testing::TestWithParam<ThrownCase> {
protected:
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
};

// Each kind of error stops the step and is shown once, in its own words,
// with the caller's title and icon.
TEST_P(ErrorGuardTest, ShowsTheErrorAndAnswersFalse)
{
    bool after = false;
    const bool ran = RunGuarded(QStringLiteral("Some Window"), [&] {
        GetParam().raise();
        after = true;
    }, Messages::Icon::Warning);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(after);
    ASSERT_EQ(recorder->messages.size(), 1u);
    const Messages::Message &m = recorder->messages.front();
    EXPECT_EQ(m.text, GetParam().shown);
    EXPECT_EQ(m.title, QStringLiteral("Some Window"));
    EXPECT_EQ(m.buttons, Messages::Buttons::Ok);
    EXPECT_EQ(m.icon, Messages::Icon::Warning);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ErrorGuardTest,
    ::testing::Values(
        ThrownCase{"Database", [] { throw DatabaseError(QStringLiteral("no such table: Person")); },
                   QStringLiteral("no such table: Person")},
        ThrownCase{"Conversion", [] { throw ConversionError(QStringLiteral("Type mismatch: 5x")); },
                   QStringLiteral("Type mismatch: 5x")},
        // Text beyond ASCII comes out as it went in.
        ThrownCase{"OwnNonAscii", [] { throw VelantorError(QStringLiteral("Rāhu ½ — ज्योतिष")); },
                   QStringLiteral("Rāhu ½ — ज्योतिष")},
        ThrownCase{"PlainStd", [] { throw std::runtime_error("disk full"); }, QStringLiteral("disk full")},
        ThrownCase{"StdOutOfRange", [] { throw std::out_of_range("index 9"); }, QStringLiteral("index 9")},
        // A real failure of the database layer, not one made up by the test.
        ThrownCase{"MissingDatabase",
                   [] { Database::open(QStringLiteral("/nonexistent-velantor-folder/none.db")); },
                   QStringLiteral("Database file not found: /nonexistent-velantor-folder/none.db")}),
    [](const ::testing::TestParamInfo<ThrownCase> &info) { return std::string(info.param.name); });

TEST(ErrorGuard, AStepThatRunsThroughShowsNothing)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    bool ran = false;
    EXPECT_TRUE(RunGuarded(QStringLiteral("Some Window"), [&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(recorder->messages.empty());
}

TEST(ErrorGuard, ShowsACriticalBoxUnlessToldOtherwise)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    RunGuarded(QStringLiteral("Muhurtha Score"), [] { throw ConversionError(QStringLiteral("Overflow")); });
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages.front().icon, Messages::Icon::Critical);
}

// Our errors give the same text to a caller that only knows std::exception.
TEST(ErrorGuard, WhatIsTheTextInUtf8)
{
    const DatabaseError e(QStringLiteral("Ketu ☋ not found"));
    const std::exception &plain = e;
    EXPECT_EQ(QString::fromUtf8(plain.what()), e.text());
    EXPECT_EQ(ErrorText(plain), e.text());
}

// A library's message is UTF-8 and is shown as such, also for an error
// that is not one of ours.
TEST(ErrorGuard, AStandardErrorsTextIsReadAsUtf8)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    RunGuarded(QStringLiteral("Mail"), [] { throw std::runtime_error("Grüße ☋ ज्योतिष"); });
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Grüße ☋ ज्योतिष"));
}

// Anything thrown is told: nothing passes the guard unseen.
TEST(ErrorGuard, AnErrorOfNoKnownKindIsToldToo)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    EXPECT_FALSE(RunGuarded(QStringLiteral("Some Window"), [] { throw 42; }));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_FALSE(recorder->messages[0].text.isEmpty());
}

// What is undone comes before the one report, which leads with the
// program's own sentence; a window's own dialog may take the report.
TEST(ErrorGuard, UndoesThenReportsOnce)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    QStringList order;
    GuardOptions options;
    options.icon = Messages::Icon::Warning;
    options.lead = QStringLiteral("The page set could not be saved.");
    options.undo = [&] {
        order << QStringLiteral("undo");
        EXPECT_TRUE(recorder->messages.empty());
    };
    EXPECT_FALSE(RunGuarded(QStringLiteral("Page Sets"), [] { throw VelantorError(QStringLiteral("disk I/O error")); },
                            options));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("The page set could not be saved.\ndisk I/O error"));
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Page Sets"));
    EXPECT_EQ(recorder->messages[0].icon, Messages::Icon::Warning);
    EXPECT_EQ(order, QStringList{QStringLiteral("undo")});

    recorder->messages.clear();
    QStringList reported;
    options.report = [&](const QString &text) { reported << text; };
    RunGuarded(QStringLiteral("Page Sets"), [] { throw std::runtime_error("locked"); }, options);
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_EQ(reported, QStringList{QStringLiteral("The page set could not be saved.\nlocked")});

    // A step that runs through neither undoes nor reports.
    order.clear();
    reported.clear();
    EXPECT_TRUE(RunGuarded(QStringLiteral("Page Sets"), [] {}, options));
    EXPECT_TRUE(order.isEmpty());
    EXPECT_TRUE(reported.isEmpty());
}

} // namespace
