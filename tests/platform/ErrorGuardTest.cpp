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

} // namespace
