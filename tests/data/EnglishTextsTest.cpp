/*
 * Opens the shipped English text database and asks TextLookup for every category and head that the
 * naming and formatting code looks up, failing on any that is missing or empty. SetUp opens the
 * database read-only and calls TextLookup::forgetReportedMissing before each test. A
 * Messages::Recorder, installed through a scoped sink, collects any messages raised during the
 * lookups, so the tests that end by checking it is empty also fail when a lookup reported
 * something. One test reads the CNVT table directly, looking for any key stored twice.
 */
#include "calc/NameTables.h"
#include "calc/TextLookup.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Messages.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// The English text database that ships with the program: every key that the
// naming and formatting operations ask for must be there, with a text.
class EnglishTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = Database::open(Folders::programFile("EPHE/ENGLISH/ENGLISH.Dat"), Database::Mode::ReadOnly);
        TextLookup::forgetReportedMissing();
    }

    void expectText(const QVariant &head, const QString &category)
    {
        const QVariant v = TextLookup::GetTextBetween(db, "CNVT", head, category);
        // An empty string counts as missing, and the failure message names the category and the
        // readable head text.
        EXPECT_FALSE(v.toString().isEmpty())
            << category.toStdString() << " / " << TextLookup::headText(head).toStdString();
    }

    void expectRange(const QString &category, int from, int to)
    {
        // Both bounds are inclusive, so expectRange("Tithi", 1, 30) checks 30 heads.
        for (int h = from; h <= to; ++h)
            expectText(h, category);
    }

    DatabasePtr db;
    // The sink is declared after rec, and members are built in declaration order, so rec already
    // exists when the sink is constructed from it.
    std::shared_ptr<Messages::Recorder> rec = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{rec};
};

TEST_F(EnglishTexts, PlanetAbbreviationsAreTheStandardOnes)
{
    // Checks heads 0 through 12 inclusive, 13 entries, each against NameTables::PlanetNameEng;
    // streaming p into the failure shows which index differs.
    for (int p = 0; p <= 12; ++p) {
        EXPECT_EQ(TextLookup::GetTextBetween(db, "CNVT", p, "PLNTABB").toString(),
                  NameTables::PlanetNameEng(p))
            << p;
    }
}

TEST_F(EnglishTexts, EveryNameKeyIsPresent)
{
    expectRange("PLANETS", 0, 12);
    expectRange("PLNTABBSU", 0, 12);
    expectRange("Rashi", 1, 12);
    expectRange("SunSignEngNum", 1, 12);
    for (int s = 1; s <= 12; ++s)
        expectText(NameTables::sunSignHead(s), "SunSign");
    expectRange("Nakshatra", 1, 28);
    for (int n = 1; n <= 27; ++n)
        expectText(NameTables::nakLordHead(n), "Naklord");
    expectRange("Tithi", 1, 30);
    expectRange("Yoga", 1, 27);
    expectRange("KARAN", 1, 11);
    expectRange("DAY", 0, 6);
    expectRange("EngDay", 1, 7);
    for (int m = 1; m <= 12; ++m)
        expectText(NameTables::monthHead(m), "Months");
    for (int m = 1; m <= 12; ++m)
        expectText(QString::number(m), "EngMonth");
    for (const char *s : {":", "/", "-", "+"})
        expectText(QString::fromLatin1(s), "Symbols");
    expectRange("AyanName", 1, 15);
    expectRange("IndianMonths", 0, 12);
    expectRange("Gana", 1, 3);
    expectRange("Nadi", 1, 3);
    // An empty recorder shows that none of the lookups above raised a message.
    EXPECT_TRUE(rec->messages.empty());
}

TEST_F(EnglishTexts, EveryGeneralWordIsPresent)
{
    for (const char *key : {"Score", "Percent", "From", "To", "OnlyPlace", "Place", "Date", "Day", "Time",
                            "Lat", "Long", "Lagna", "Rashi", "Nak", "Tithi", "Yoga", "Karan",
                            "HinduMonth", "Nakl", "Rashil"})
        EXPECT_FALSE(TextLookup::GetGenText(db, key).isEmpty()) << key;
    expectText("DIRECT", "GEN");
    expectText("RETRO", "GEN");
    EXPECT_TRUE(rec->messages.empty());
}

TEST_F(EnglishTexts, NoKeyIsGivenTwice)
{
    QSqlQuery q(db->handle());
    // HAVING keeps only the category and head pairs with more than one row. ADD_FAILURE is
    // non-fatal, so every duplicate is listed, not just the first.
    ASSERT_TRUE(q.exec("SELECT Category, Head, COUNT(*) FROM CNVT GROUP BY Category, Head "
                       "HAVING COUNT(*) > 1"));
    while (q.next())
        ADD_FAILURE() << "duplicate " << q.value(0).toString().toStdString() << " / "
                      << q.value(1).toString().toStdString();
}

} // namespace

namespace {

// All unnamed namespaces in one translation unit are the same namespace, so the EnglishTexts
// fixture is still visible here.
TEST_F(EnglishTexts, ChartAnalysisWordsArePresent)
{
    expectText("True", "ASTA");
    expectText("False", "ASTA");
    for (const char *h : {"Exalted", "Mooltrikona", "Own House", "Debilitated", "-"})
        expectText(QString::fromLatin1(h), "EXALTCLASS");
    expectRange("NADIPADA", 1, 3);
    expectRange("PAYA", 1, 4);
    for (int n = 1; n <= 27; ++n)
        expectText(QStringLiteral("H%1").arg(n), "Rajju");
    expectRange("Tatwa", 1, 5);
    expectRange("VARNA", 1, 4);
    for (const char *h : {"MANAV", "CHATUSPAD", "JALCHAR", "VANACHAR", "KEET"})
        expectText(QString::fromLatin1(h), "VASYA");
    expectRange("VIHAGA", 1, 5);
    expectRange("Yoni", 1, 27);
    expectRange("X1-", 1, 9);
    expectRange("LysY1", 1, 9);
    expectRange("Muddacyc", 1, 9);
    for (const char *h : {"Udveg", "Chara", "Laabh", "Amrit", "Kaal", "Shubh", "Rog"})
        expectText(QString::fromLatin1(h), "Chowgadiya");
    EXPECT_TRUE(rec->messages.empty());
}

} // namespace
