#include "calc/EphemerisFixtures.h"
#include "calc/clsPlanets.h"
#include "calc/clsVakya.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace EphemerisFixtures;

namespace {

struct Failure {
    const char *name;
    std::function<void()> run;
    QString shown; // empty: the library's own words, whatever they are
};

class CalcErrorGuardTest : public ::testing::TestWithParam<Failure> {};

// The calculator's own failures reach a window's guard as shown messages,
// so none of them can leave through the event loop.
TEST_P(CalcErrorGuardTest, IsShownByTheGuard)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    EXPECT_FALSE(RunGuarded(QStringLiteral("Muhurtha Score"), GetParam().run));
    ASSERT_EQ(recorder->messages.size(), 1u);
    const Messages::Message &m = recorder->messages.front();
    EXPECT_EQ(m.title, QStringLiteral("Muhurtha Score"));
    EXPECT_EQ(m.icon, Messages::Icon::Critical);
    if (GetParam().shown.isEmpty())
        EXPECT_FALSE(m.text.trimmed().isEmpty());
    else
        EXPECT_EQ(m.text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CalcErrorGuardTest,
    ::testing::Values(
        Failure{"Subscript", [] { clsPlanets().LysPlnt(27); }, QStringLiteral("Subscript out of range: 27")},
        Failure{"Domain", [] { clsVakya::Acos(1.5); }, QStringLiteral("Invalid procedure call: arc cosine of 1.5")},
        // Beyond the ephemeris files' reach.
        Failure{"Ephemeris", [] { makeChart({1, 1, 5000, 2, 0, 5.5})->Calculate(); }, QString()}),
    [](const ::testing::TestParamInfo<Failure> &info) { return std::string(info.param.name); });

} // namespace
