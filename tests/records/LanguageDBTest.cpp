/*
 * Tests OpenLanguageDB, which opens the database for the language folder named in Globals::LangDir
 * into Globals::TextDB. Each test installs a recorder that captures the user messages. TearDown
 * clears both globals, so the next test starts with no database open.
 */
#include "platform/Messages.h"
#include "records/Globals.h"
#include "records/LanguageDB.h"

#include <gtest/gtest.h>

namespace {

class LanguageDBTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Globals::TextDB.reset();
        Globals::LangDir.clear();
    }
    std::shared_ptr<Messages::Recorder> rec = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{rec};
};

TEST_F(LanguageDBTest, OpensTheShippedLanguageReadOnly)
{
    Globals::LangDir = "english"; // folder and file names match without case
    OpenLanguageDB();
    ASSERT_TRUE(Globals::TextDB);
    EXPECT_TRUE(Globals::TextDB->readOnly());
    EXPECT_TRUE(Globals::TextDB->hasTable("CNVT"));
    EXPECT_TRUE(rec->messages.empty());
}

TEST_F(LanguageDBTest, MissingFileIsReportedAndKeepsTheOpenDatabase)
{
    Globals::LangDir = "ENGLISH";
    OpenLanguageDB();
    const DatabasePtr before = Globals::TextDB;
    ASSERT_TRUE(before);
    // Unknown, empty and path-escaping names, even one that leads back to the same folder, each
    // give exactly one warning, and the database already open stays.
    for (const char *dir : {"KLINGON", "", "../COMMON", "..", "ENGLISH/../ENGLISH"}) {
        rec->messages.clear();
        Globals::LangDir = dir;
        OpenLanguageDB();
        EXPECT_EQ(Globals::TextDB, before) << dir;
        ASSERT_EQ(rec->messages.size(), 1u) << dir;
        EXPECT_EQ(rec->messages[0].text,
                  "Could Not Locate Data File For This Language.\nPlease Re-install Software.");
        EXPECT_EQ(rec->messages[0].title, "File Not Found");
        EXPECT_EQ(rec->messages[0].icon, Messages::Icon::Warning);
    }
}

} // namespace
