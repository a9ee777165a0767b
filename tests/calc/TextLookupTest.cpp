/*
 * Tests TextLookup against a temporary SQLite text database built in SetUp, with every message
 * caught by a Recorder through a ScopedSink. Each test calls GetTextBetween, GetHeadValue,
 * GetGenText or headText and checks both the returned value and the messages recorded. The set of
 * keys already reported missing persists between lookups, so SetUp clears it before each test;
 * message counts depend on that. The last test swaps the program-end hook and restores an empty
 * one afterwards.
 */
#include "calc/TextLookup.h"
#include "platform/Messages.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A small text database in the shipped layout, with the rows that show the
// faults: one head in two categories, a null Val, a head that looks like SQL.
class TextLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString sql;
        for (const char *t : {"CNVT", "YOGAS", "VPHALA", "MarMatch", "ASP", "FORTUNE", "YOGNAME",
                              "Nakshatra", "Bhava", "Muhu", "Transits"}) {
            // Every table gets the same three columns; COLLATE NOCASE makes Head and Category
            // comparisons ignore case, which the lookups with "TITHI", "marriage" or "score" rely
            // on.
            sql += QStringLiteral("CREATE TABLE %1 (Head TEXT COLLATE NOCASE, Category TEXT COLLATE "
                                  "NOCASE, Val TEXT);")
                       .arg(QLatin1String(t));
        }
        // Head '5' sits in two categories of CNVT, and the doubled quotes store the literal head
        // x' OR '1'='1.
        sql += QStringLiteral(
            "INSERT INTO CNVT VALUES ('5', 'Rashi', 'Leo');"
            "INSERT INTO CNVT VALUES ('5', 'Tithi', 'Shukla Panchami');"
            "INSERT INTO CNVT VALUES ('Score', 'Gen', 'Score');"
            "INSERT INTO CNVT VALUES ('2.5', 'Test', 'two and a half');"
            "INSERT INTO CNVT VALUES ('True', 'ASTA', 'Combust');"
            "INSERT INTO CNVT VALUES ('Empty', 'Gen', NULL);"
            "INSERT INTO CNVT VALUES ('x'' OR ''1''=''1', 'Gen', 'literal');"
            "INSERT INTO MarMatch VALUES ('7', 'Any', 'match seven');"
            "INSERT INTO Transits VALUES ('3', 'Other', 'transit three');"
            "INSERT INTO YOGAS VALUES ('1', 'Ignored', 'yoga one');"
            "INSERT INTO FORTUNE VALUES ('1', 'A', 'fortune A');"
            "INSERT INTO FORTUNE VALUES ('1', 'B', 'fortune B');"
            "INSERT INTO Muhu VALUES ('MARRIAGE', 'Muhuname', 'Marriage');"
            "INSERT INTO Muhu VALUES ('NOVAL', 'Muhuname', NULL)");
        // The database is kept in the temporary directory, which lives as long as the fixture.
        db = TestSupport::makeDatabase(dir, QStringLiteral("text.db"), sql);
        // Without this, a key reported in an earlier test would stay silent here.
        TextLookup::forgetReportedMissing();
    }

    QTemporaryDir dir;
    DatabasePtr db;
    // rec is declared before sink because members are built in declaration order and sink needs
    // rec.
    std::shared_ptr<Messages::Recorder> rec = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{rec};
};

TEST_F(TextLookupTest, FindsHeadWithinItsCategoryOnly)
{
    EXPECT_EQ(TextLookup::GetTextBetween(db, "CNVT", 5, "Rashi").toString(), "Leo");
    EXPECT_EQ(TextLookup::GetTextBetween(db, "cnvt", "5", "TITHI").toString(), "Shukla Panchami");
    EXPECT_TRUE(rec->messages.empty());
    EXPECT_TRUE(TextLookup::GetTextBetween(db, "CNVT", 5, "Yoga").isNull());
    ASSERT_EQ(rec->messages.size(), 1u);
    // The head 5 is written as '5', and the text has two spaces after "in".
    EXPECT_EQ(rec->messages[0].text, "Item Not Found '5' in  'Yoga'");
    EXPECT_EQ(rec->messages[0].title, "Velantor");
    EXPECT_EQ(rec->messages[0].buttons, Messages::Buttons::Ok);
    EXPECT_EQ(rec->messages[0].icon, Messages::Icon::None);
}

TEST_F(TextLookupTest, EmptyCategoryTakesFirstRowInAnyCategory)
{
    // Head 5 matches the Rashi and Tithi rows; the Rashi row, inserted first, is the one returned.
    EXPECT_EQ(TextLookup::GetTextBetween(db, "CNVT", 5, "").toString(), "Leo");
    EXPECT_EQ(TextLookup::GetTextBetween(db, "FORTUNE", 1, "").toString(), "fortune A");
}

TEST_F(TextLookupTest, HeadsAreWrittenAsPlainText)
{
    struct Case {
        QVariant head;
        QString text;
    };
    // Whole-valued doubles drop the fraction (5.0 gives "5"), bools give "True" or "False", and a
    // null head gives "".
    const Case cases[] = {{5, "5"},        {5.0, "5"},         {qlonglong(12), "12"}, {2.5, "2.5"},
                          {0, "0"},        {true, "True"},     {false, "False"},      {"ARIES", "ARIES"},
                          {QVariant(), ""}, {short(3), "3"}};
    for (const Case &c : cases)
        EXPECT_EQ(TextLookup::headText(c.head), c.text) << c.head.toString().toStdString();
    EXPECT_EQ(TextLookup::GetTextBetween(db, "CNVT", 5.0, "Rashi").toString(), "Leo");
    EXPECT_EQ(TextLookup::GetTextBetween(db, "CNVT", 2.5, "Test").toString(), "two and a half");
    EXPECT_EQ(TextLookup::GetTextBetween(db, "CNVT", true, "ASTA").toString(), "Combust");
}

TEST_F(TextLookupTest, HeadAndCategoryAreValuesNotSql)
{
    EXPECT_EQ(TextLookup::GetTextBetween(db, "CNVT", "x' OR '1'='1", "Gen").toString(), "literal");
    EXPECT_TRUE(TextLookup::GetTextBetween(db, "CNVT", "Score", "x' OR '1'='1").isNull());
    // A table name cannot be bound as a value, so an unknown name fails with DatabaseError; the
    // read that follows shows CNVT is still there.
    EXPECT_THROW(TextLookup::GetTextBetween(db, "CNVT; DROP TABLE CNVT", 5, "Rashi"), DatabaseError);
    EXPECT_THROW(TextLookup::GetTextBetween(db, "sqlite_master", 5, ""), DatabaseError);
    EXPECT_EQ(TextLookup::GetTextBetween(db, "CNVT", 5, "Rashi").toString(), "Leo");
}

TEST_F(TextLookupTest, NullValIsEmptyWithoutMessage)
{
    EXPECT_TRUE(TextLookup::GetTextBetween(db, "CNVT", "Empty", "Gen").isNull());
    // Kind 10 reads Muhu; its null Val comes back as empty text, not as a null QVariant.
    const QVariant muhu = TextLookup::GetHeadValue(db, 10, "NOVAL", "Muhuname");
    EXPECT_FALSE(muhu.isNull()); // a text reader answers with empty text
    EXPECT_EQ(muhu.toString(), "");
    EXPECT_TRUE(rec->messages.empty());
}

TEST_F(TextLookupTest, MissingKeyIsReportedOncePerKey)
{
    // Twenty rounds over two missing keys still record only two messages.
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(TextLookup::GetTextBetween(db, "CNVT", 99, "Rashi").isNull());
        TextLookup::GetTextBetween(db, "CNVT", 98, "Rashi");
    }
    ASSERT_EQ(rec->messages.size(), 2u);
    EXPECT_EQ(rec->messages[0].text, "Item Not Found '99' in  'Rashi'");
    EXPECT_EQ(rec->messages[1].text, "Item Not Found '98' in  'Rashi'");
    // Table and category differ only in case here, and no new message appears.
    TextLookup::GetTextBetween(db, "cnvt", 99, "RASHI"); // the same key, other case
    EXPECT_EQ(rec->messages.size(), 2u);
    TextLookup::forgetReportedMissing();
    TextLookup::GetTextBetween(db, "CNVT", 99, "Rashi");
    EXPECT_EQ(rec->messages.size(), 3u);
}

TEST_F(TextLookupTest, HeadValueChoosesTableByKind)
{
    // Kinds 2, 4 and 12 find their rows even though the category given matches none of them.
    EXPECT_EQ(TextLookup::GetHeadValue(db, 1, 5, "Rashi").toString(), "Leo");
    EXPECT_EQ(TextLookup::GetHeadValue(db, 2, 1, "whatever").toString(), "yoga one");
    EXPECT_EQ(TextLookup::GetHeadValue(db, 4, 7, "NotThere").toString(), "match seven");
    EXPECT_EQ(TextLookup::GetHeadValue(db, 12, 3, "NotThere").toString(), "transit three");
    EXPECT_EQ(TextLookup::GetHeadValue(db, 6, 1, "B").toString(), "fortune B");
    EXPECT_EQ(TextLookup::GetHeadValue(db, 10, "marriage", "MUHUNAME").toString(), "Marriage");
    EXPECT_TRUE(rec->messages.empty());
}

TEST_F(TextLookupTest, KindOutsideTheTablesReadsNothing)
{
    // A null database is enough here: kinds outside those tested above return null without reading
    // or reporting.
    const DatabasePtr none;
    for (int kind : {0, 13, -1, 100})
        EXPECT_TRUE(TextLookup::GetHeadValue(none, kind, 5, "Rashi").isNull());
    EXPECT_TRUE(rec->messages.empty());
}

TEST_F(TextLookupTest, MissingRowMessageEndsByReader)
{
    struct Case {
        int kind;
        QString text;
    };
    // The tail of the message depends on the kind: the category, empty quotes, or nothing after
    // the head.
    const Case cases[] = {
        {1, "Item Not Found '42' in  'Cat'"},  {4, "Item Not Found '42' in  ''"},
        {12, "Item Not Found '42' in  ''"},    {2, "Item Not Found '42' in  '"},
        {5, "Item Not Found '42' in  ''"},     {3, "Item Not Found '42'"},
        {7, "Item Not Found '42'"},            {6, "Item Not Found '42' in  'Cat'"},
        {8, "Item Not Found '42' in  'Cat'"},  {9, "Item Not Found '42' in  'Cat'"},
        {10, "Item Not Found '42' in  'Cat'"},
    };
    for (const Case &c : cases) {
        // Both are reset so that each kind records exactly its own message.
        rec->messages.clear();
        TextLookup::forgetReportedMissing();
        TextLookup::GetHeadValue(db, c.kind, 42, "Cat");
        ASSERT_EQ(rec->messages.size(), 1u) << c.kind;
        EXPECT_EQ(rec->messages[0].text, c.text) << c.kind;
    }
}

TEST_F(TextLookupTest, DailyIgnoresDatabaseFailuresOthersDoNot)
{
    // This database has no table Daily.
    const QVariant daily = TextLookup::GetHeadValue(db, 11, 1, "Cat");
    // Kind 11 reads a table this database lacks, yet gives empty text with no throw and no
    // message.
    EXPECT_EQ(daily.toString(), "");
    EXPECT_FALSE(daily.isNull());
    EXPECT_TRUE(rec->messages.empty());
    // Once Muhu is gone, kind 10 lets the DatabaseError through.
    db->exec("DROP TABLE Muhu");
    EXPECT_THROW(TextLookup::GetHeadValue(db, 10, 1, "Cat"), DatabaseError);
    EXPECT_THROW(TextLookup::GetTextBetween(DatabasePtr(), "CNVT", 1, "Rashi"), DatabaseError);
}

TEST_F(TextLookupTest, GenTextReadsCategoryGen)
{
    // GetGenText looks in category Gen; a null Val and a missing head both give "", but only the
    // missing head records a message.
    EXPECT_EQ(TextLookup::GetGenText(db, "score"), "Score");
    EXPECT_EQ(TextLookup::GetGenText(db, "Empty"), "");
    EXPECT_EQ(TextLookup::GetGenText(db, "Nothing"), "");
    ASSERT_EQ(rec->messages.size(), 1u);
    EXPECT_EQ(rec->messages[0].text, "Item Not Found 'Nothing' in  'Gen'");
}

} // namespace

namespace {

TEST(InvalidDataFile, SaysSoThenEndsTheProgram)
{
    auto rec = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{rec};
    int ended = 0;
    // The hook checks that the message is already recorded, so the message must come before the
    // program ends.
    TextLookup::setProgramEnd([&] {
        ASSERT_EQ(rec->messages.size(), 1u); // the message comes first
        ++ended;
    });
    TextLookup::invalidDataFile();
    // An empty hook is restored so no later code calls a lambda holding references to these
    // locals.
    TextLookup::setProgramEnd({});
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(rec->messages[0].text, "Invalid Data File. Please Re-install. Program will Terminate");
    EXPECT_EQ(rec->messages[0].title, "Invalid Data File");
    EXPECT_EQ(rec->messages[0].icon, Messages::Icon::Critical);
}

} // namespace
