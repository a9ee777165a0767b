// Person exchange files without the window: a merge reads the whole file
// before it stores anything and stores it in one transaction, quickly; an
// export replaces an older file only when the new one is complete; the
// program's own files are never an export's target.
#include "platform/Folders.h"
#include "platform/Progress.h"
#include "records/ExportTarget.h"
#include "records/Globals.h"
#include "records/PersonExchange.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString templatePath() { return Folders::programFile(QStringLiteral("EPHE/COMMON/ExpTemp.ZVP")); }

QVariantList person(int i)
{
    return {QStringLiteral("Person %1").arg(i), 1 + i % 2, 1 + i % 28, 1 + i % 12, 1900 + i % 100, i % 24, i % 60,
            0, 1 + i % 2, QStringLiteral("India"), QStringLiteral("028"), 39, QStringLiteral("N"),
            QStringLiteral("077"), 13, QStringLiteral("E"), QStringLiteral("Delhi"), QStringLiteral("+05.30")};
}

PersonExchange::Rows persons(int n)
{
    PersonExchange::Rows rows;
    for (int i = 0; i < n; ++i)
        rows << person(i);
    return rows;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class Recording : public Progress {
public:
    void setValue(int v) override { values << v; }
    void yield() override { ++yields; }
    QList<int> values;
    int yields = 0;
};

class PersonExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString copy = dir.filePath(QStringLiteral("RECOS.Dat"));
        ASSERT_TRUE(QFile::copy(Folders::programFile(QStringLiteral("EPHE/COMMON/RECOS.Dat")), copy));
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        records = Database::open(copy);
    }
    int stored() { return records->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(); }

    QTemporaryDir dir;
    TestSupport::UserDir user;
    DatabasePtr records;
};

TEST_F(PersonExchangeTest, AHundredThousandPersonsMergeInSecondsUnderTheProgress)
{
    const QString file = dir.filePath(QStringLiteral("many.ZVD"));
    PersonExchange::WriteFile(templatePath(), file, persons(100000));
    Recording progress;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(PersonExchange::MergeFile(file, *records, progress), 100000);
    // One insert per transaction took minutes; one transaction takes a second
    // or two, some more in a sanitizer build on a busy machine.
    EXPECT_LT(clock.elapsed(), 60000);
    EXPECT_EQ(stored(), 100000);
    EXPECT_EQ(records->scalar(QStringLiteral("SELECT Name FROM Person ORDER BY rowid DESC LIMIT 1")).toString(),
              QStringLiteral("Person 99999"));
    ASSERT_FALSE(progress.values.isEmpty());
    EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
    EXPECT_EQ(progress.values.last(), 100);
    EXPECT_GT(progress.yields, 10); // the window repaints along the way
}

TEST_F(PersonExchangeTest, AWrittenFileGivesBackEveryValue)
{
    const QString file = dir.filePath(QStringLiteral("three.ZVD"));
    PersonExchange::WriteFile(templatePath(), file, persons(3));
    auto exported = Database::open(file, Database::Mode::ReadOnly);
    NullProgress quiet;
    const PersonExchange::Rows back = PersonExchange::ReadPersons(*exported, quiet);
    ASSERT_EQ(back.size(), 3);
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < PersonExchange::Columns().size(); ++c)
            EXPECT_EQ(back[i][c].toString(), person(i)[c].toString()) << i << " " << c;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("RECOS.Dat"), QStringLiteral("three.ZVD")}));
}

// The old file stays whole when the new one cannot be finished: a full
// disk, or a template that is not there.
TEST_F(PersonExchangeTest, AFailedExportLeavesTheOlderFileAsItWas)
{
    TestSupport::SmallDisk disk(256 * 1024);
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString file = disk.filePath(QStringLiteral("persons.ZVD"));
    PersonExchange::WriteFile(templatePath(), file, persons(2));
    const QByteArray before = contents(file);
    disk.fill();
    const std::pair<const char *, QString> templates[] = {{"full disk", templatePath()},
                                                          {"no template", dir.filePath(QStringLiteral("none.ZVP"))}};
    for (const auto &[name, from] : templates) {
        EXPECT_THROW(PersonExchange::WriteFile(from, file, persons(500)), DatabaseError) << name;
        EXPECT_EQ(contents(file), before) << name;
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("filler"), QStringLiteral("persons.ZVD")}))
            << name;
    }
}

TEST_F(PersonExchangeTest, AMergeThatCannotBeStoredStoresNobody)
{
    const QString file = dir.filePath(QStringLiteral("some.ZVD"));
    PersonExchange::WriteFile(templatePath(), file, persons(50));
    // The 31st insert is refused, as a full disk would refuse it.
    records->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Person WHEN NEW.Name = 'Person 30' "
                                 "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    NullProgress quiet;
    EXPECT_THROW(PersonExchange::MergeFile(file, *records, quiet), DatabaseError);
    EXPECT_EQ(stored(), 0);
}

TEST_F(PersonExchangeTest, TheProgramsOwnFilesAreRefusedAsTargets)
{
    Globals::RecosDB = records;
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    ASSERT_TRUE(QFile::link(records->path(), dir.filePath(QStringLiteral("link.ZVD"))));
    const struct {
        QString target;
        bool refused;
    } cases[] = {
        {records->path(), true},
        {records->path() + QStringLiteral("-journal"), true},
        {dir.filePath(QStringLiteral("sub/../RECOS.Dat")), true},
        {dir.filePath(QStringLiteral("link.ZVD")), true},
        {templatePath(), true},
        {Folders::programFile(QStringLiteral("EPHE/COMMON/new.ZVD")), true},
        {user.path() + QStringLiteral("/DATA/INIFILES/GENDAT.INI"), true},
        {user.path() + QStringLiteral("/Untitled.ZVD"), true},
        {dir.filePath(QStringLiteral("Untitled.ZVD")), false},
        {dir.filePath(QStringLiteral("sub/RECOS.Dat.ZVD")), false},
        {dir.filePath(QStringLiteral("no folder/x.ZVD")), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(!ExportTarget::Refusal(c.target).isEmpty(), c.refused) << c.target.toStdString();
    Globals::RecosDB.reset();
}

} // namespace
