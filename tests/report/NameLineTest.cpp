// The names of a page's head, joined and fitted, measured here by their
// number of characters so that each case can be read off by eye.
#include "report/NameLine.h"

#include <gtest/gtest.h>

namespace {

const QString E = QString(QChar(0x2026));

double characters(const QString &text) { return double(text.size()); }

TEST(NameLineTest, NamesAreJoinedOnlyWhenBothAreGiven)
{
    EXPECT_EQ(NameLine::Join({}, {}, QStringLiteral(" & ")), QString());
    EXPECT_EQ(NameLine::Join(QStringLiteral("Arjun"), {}, QStringLiteral(" & ")), QStringLiteral("Arjun"));
    EXPECT_EQ(NameLine::Join({}, QStringLiteral("Meera"), QStringLiteral(" & ")), QStringLiteral("Meera"));
    EXPECT_EQ(NameLine::Join(QStringLiteral("Arjun"), QStringLiteral("Meera"), QStringLiteral(" & ")),
              QStringLiteral("Arjun & Meera"));
}

TEST(NameLineTest, ALineTooWideIsShortenedSoThatEachNameStaysInSight)
{
    const struct {
        const char *first, *second;
        double width;
        QString fitted;
    } cases[] = {
        {"Arjun", "Meera", 13, QStringLiteral("Arjun & Meera")},             // fits as it is
        {"", "", 5, QString()},                                              // nothing to show
        {"Arjunaraghava", "", 8, QStringLiteral("Arjunar") + E},             // one name alone
        {"", "Meenakshi Sundari", 10, QStringLiteral("Meenakshi") + E},      // cut at a blank: no blank before the ellipsis
        {"Arjunaraghava", "Meera", 15, QStringLiteral("Arjuna") + E + QStringLiteral(" & Meera")}, // the short name whole
        {"Arjunaraghava", "Meenakshisundari", 15, QStringLiteral("Arjun") + E + QStringLiteral(" & Meena") + E},
        {"Arjunaraghava", "", 1, E},                                         // room for the ellipsis alone
        {"Arjunaraghava", "", 0, QString()},                                 // no room at all
    };
    for (const auto &c : cases) {
        const QString fitted = NameLine::Fit(QString::fromLatin1(c.first), QString::fromLatin1(c.second),
                                             QStringLiteral(" & "), c.width, characters);
        EXPECT_EQ(fitted, c.fitted) << c.first << " / " << c.second << " in " << c.width;
        EXPECT_LE(fitted.size(), c.width);
    }
}

} // namespace
