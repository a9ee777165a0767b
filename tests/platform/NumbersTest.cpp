// Number texts are the program's own format, whatever the locale, and a text
// that names no usable number is refused rather than turned into one.
#include "platform/Numbers.h"

#include "support/TestSupport.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace {

TEST(NumbersTest, TextsThatNameNoFiniteNumberAreRefused)
{
    const char *refused[] = {"inf", "-inf", "+inf", "infinity", "nan", "NaN", "-nan", "1e400", "-1e400", "",
                             "  ", "5,5", "1.5x", "0x10"};
    for (const char *text : refused) {
        bool ok = true;
        EXPECT_EQ(Num::toDouble(QString::fromLatin1(text), &ok), 0.0) << text;
        EXPECT_FALSE(ok) << text;
        ok = true;
        EXPECT_EQ(Num::toLong(QString::fromLatin1(text), &ok), 0) << text;
        EXPECT_FALSE(ok) << text;
    }
    bool ok = false;
    EXPECT_EQ(Num::toDouble(QStringLiteral("1e308"), &ok), 1e308);
    EXPECT_TRUE(ok);
}

TEST(NumbersTest, WholeNumbersBeyondALongLongAreRefused)
{
    const struct {
        const char *text;
        bool ok;
        long long value;
    } cases[] = {
        {"1e308", false, 0},
        {"-1e308", false, 0},
        {"9.3e18", false, 0},
        {"-9.3e18", false, 0},
        {"9223372036854775807", false, 0}, // a double makes it 2^63
        {"9.2e18", true, 9200000000000000000LL},
        {"-9223372036854775808", true, std::numeric_limits<long long>::min()},
        {"2.5", true, 2},
        {"3.5", true, 4},
        {" -7 ", true, -7},
    };
    for (const auto &c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(Num::toLong(QString::fromLatin1(c.text), &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

TEST(NumbersTest, RoundingSaturatesWhereALongLongEnds)
{
    constexpr long long lo = std::numeric_limits<long long>::min();
    constexpr long long hi = std::numeric_limits<long long>::max();
    EXPECT_EQ(Num::roundHalfEven(std::nan("")), 0);
    EXPECT_EQ(Num::roundHalfEven(HUGE_VAL), hi);
    EXPECT_EQ(Num::roundHalfEven(-HUGE_VAL), lo);
    EXPECT_EQ(Num::roundHalfEven(1e308), hi);
    EXPECT_EQ(Num::roundHalfEven(-1e308), lo);
    EXPECT_EQ(Num::roundHalfEven(-0.5), 0);
    EXPECT_EQ(Num::roundHalfEven(-1.5), -2);
}

// A stored whole number in each form it reaches a column in: a real 18.0
// that the engine wrote into a text column as "18.0" is the same 18; any
// other fraction or text is none.
TEST(NumbersTest, AStoredWholeNumberIsReadInEveryFormItIsWritten)
{
    const struct {
        QVariant stored;
        std::optional<int> whole;
    } cases[] = {
        {QVariant(18), 18},          {QVariant(18.0), 18},        {QStringLiteral("18"), 18},
        {QStringLiteral("018"), 18}, {QStringLiteral(" +18 "), 18}, {QStringLiteral("18.0"), 18},
        {QStringLiteral("18.00"), 18}, {QStringLiteral("-3.0"), -3}, {QStringLiteral(" 0.0 "), 0},
        {QVariant(18.5), std::nullopt}, {QStringLiteral("18.5"), std::nullopt},
        {QStringLiteral("18.01"), std::nullopt}, {QStringLiteral("18."), std::nullopt},
        {QStringLiteral(".0"), std::nullopt}, {QStringLiteral("+.0"), std::nullopt},
        {QStringLiteral("1.8e1"), std::nullopt}, {QStringLiteral("18.0.0"), std::nullopt},
        {QStringLiteral("18 .0"), std::nullopt}, {QStringLiteral("3000000000.0"), std::nullopt},
        {QVariant(QByteArray("18")), std::nullopt}, {QVariant(), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Num::storedWhole(c.stored), c.whole) << c.stored.toString().toStdString();
}

TEST(NumbersTest, AVariantThatIsNoFiniteNumberIsRefused)
{
    for (const QVariant &v : {QVariant(std::nan("")), QVariant(HUGE_VAL), QVariant(QStringLiteral("inf"))}) {
        bool ok = true;
        EXPECT_EQ(Num::variantToDouble(v, &ok), 0.0) << v.toString().toStdString();
        EXPECT_FALSE(ok);
    }
    bool ok = false;
    EXPECT_EQ(Num::variantToDouble(QVariant(QStringLiteral(" ")), &ok), 0.0);
    EXPECT_TRUE(ok);
}

// What the program writes and reads under a comma locale is what it writes
// and reads under C.
TEST(NumbersTest, TextsAreTheSameUnderACommaLocale)
{
    const double values[] = {2.5, -0.75, 1.14, 5, 1234567.125, 1e-7, 0.1 + 0.2, 359.99999};
    struct Written {
        QString plain, fixed2, fixed4;
    };
    std::vector<Written> inC;
    for (double v : values)
        inC.push_back({Num::plain(v), Num::fixed(v, 2), Num::fixed(v, 4)});

    TestSupport::CommaLocale comma;
    ASSERT_TRUE(comma.ok()) << "the de_DE locale is missing (Debian package locales-all)";
    // The locale is in force: the C library itself now writes a comma.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 2.5);
    ASSERT_STREQ(buf, "2,5");
    ASSERT_EQ(QLocale().toString(2.5), QStringLiteral("2,5"));

    for (size_t i = 0; i < std::size(values); ++i) {
        const double v = values[i];
        EXPECT_EQ(Num::plain(v), inC[i].plain) << v;
        EXPECT_EQ(Num::fixed(v, 2), inC[i].fixed2) << v;
        EXPECT_EQ(Num::fixed(v, 4), inC[i].fixed4) << v;
        bool ok = false;
        EXPECT_EQ(Num::toDouble(inC[i].plain, &ok), v) << v;
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(Num::plain(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(Num::fixed(1.005, 2), QStringLiteral("1.00")); // 1.005 is just below it in binary
    bool ok = true;
    Num::toDouble(QStringLiteral("2,5"), &ok);
    EXPECT_FALSE(ok);
}

} // namespace
