// Person exchange files without the window: a merge reads the whole file
// before it stores anything and stores it in one transaction; an
// export replaces an older file only when the new one is complete; the
// program's own files are never an export's target.
#include "platform/Folders.h"
#include "platform/Progress.h"
#include "platform/SafeFile.h"
#include "records/ExchangeSource.h"
#include "records/ExportTarget.h"
#include "records/Globals.h"
#include "records/PersonChecks.h"
#include "records/PersonExchange.h"
#include "records/Place.h"
#include "records/clsPerson.h"
#include "support/EngineFaults.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <functional>
#include <limits>

namespace {

using TestSupport::contents;

QString templatePath() { return Folders::programFile(QStringLiteral("EPHE/COMMON/ExpTemp.ZVP")); }

QVariantList person(int i)
{
    return {QStringLiteral("Person %1").arg(i), 1 + i % 2, 1 + i % 28, 1 + i % 12, 1900 + i % 100, i % 24, i % 60,
            0, i % 24 >= 12 ? 2 : 1, QStringLiteral("India"), QStringLiteral("028"), 39, QStringLiteral("N"),
            QStringLiteral("077"), 13, QStringLiteral("E"), QStringLiteral("Delhi"), QStringLiteral("+05.30")};
}

PersonExchange::Rows persons(int n)
{
    PersonExchange::Rows rows;
    for (int i = 0; i < n; ++i)
        rows << person(i);
    return rows;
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
        records = TestSupport::copyOfShippedRecords(dir);
        ASSERT_TRUE(records);
    }
    int stored() { return records->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(); }

    QTemporaryDir dir;
    TestSupport::UserDir user;
    DatabasePtr records;
};

// How fast a merge is belongs to the benchmark (Merge/...).
TEST_F(PersonExchangeTest, AHundredThousandPersonsMergeUnderTheProgress)
{
    const QString file = dir.filePath(QStringLiteral("many.ZVD"));
    PersonExchange::WriteFile(templatePath(), file, persons(100000));
    Recording progress;
    EXPECT_EQ(PersonExchange::MergeFile(file, *records, progress), 100000);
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

// An export the disk cannot take says so, naming the file.
TEST_F(PersonExchangeTest, AnExportOnAFullDiskNamesTheFileAndTheFullDisk)
{
    TestSupport::SmallDisk disk(256 * 1024);
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString file = disk.filePath(QStringLiteral("persons.ZVD"));
    for (const qint64 room : {qint64(0), qint64(8 * 1024), qint64(64 * 1024)}) {
        disk.fill();
        disk.release(room);
        try {
            PersonExchange::WriteFile(templatePath(), file, persons(2000));
            ADD_FAILURE() << "written with " << room << " bytes free";
        } catch (const DatabaseError &e) {
            const QString text = e.text();
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(file))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("disk is full"), Qt::CaseInsensitive)) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Unknown error"))) << text.toStdString();
        }
        QFile::remove(disk.filePath(QStringLiteral("filler")));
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

// A records table whose own rules would skip a merged person (ON CONFLICT
// IGNORE, a trigger) or delete a stored one in its place (ON CONFLICT
// REPLACE): the merge is told, naming the person, and stores nobody; the
// stored persons are all there as they were.
TEST_F(PersonExchangeTest, AMergeTheTableWouldNotStoreRowByRowStoresNobody)
{
    const QString file = dir.filePath(QStringLiteral("some.ZVD"));
    PersonExchange::WriteFile(templatePath(), file, persons(5));
    const struct {
        const char *name;
        const char *rule;
    } cases[] = {
        {"a name UNIQUE ON CONFLICT IGNORE", ""},
        {"a name UNIQUE ON CONFLICT REPLACE", ""},
        {"a trigger that leaves a person out",
         "CREATE TRIGGER LeaveOut BEFORE INSERT ON Person WHEN NEW.Name = 'Person 3' BEGIN SELECT RAISE(IGNORE); END"},
        {"a trigger that deletes the stored person of a name",
         "CREATE TRIGGER TakeOver AFTER INSERT ON Person BEGIN DELETE FROM Person WHERE Name = NEW.Name AND "
         "rowid <> NEW.rowid; END"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        records->exec(QStringLiteral("DELETE FROM Person"));
        const QString name = QString::fromLatin1(c.name);
        if (name.contains(QLatin1String("UNIQUE"))) {
            // The table made anew with its name column's conflict clause.
            records->exec(QStringLiteral("DROP TABLE Person"));
            records->exec(QStringLiteral(
                "CREATE TABLE Person (Name TEXT UNIQUE ON CONFLICT %1, Sex INTEGER, Day INTEGER, Month INTEGER, "
                "Year INTEGER, Hour INTEGER, Minutes INTEGER, seconds INTEGER, AMPM INTEGER, Country TEXT, City TEXT, "
                "LatDeg TEXT, LatMT INTEGER, TextNS TEXT, LongDeg TEXT, LongMT INTEGER, TextEW TEXT, GMTDIFF TEXT, "
                "TCorrVal TEXT, Tcorrinde INTEGER)")
                              .arg(name.endsWith(QLatin1String("IGNORE")) ? QStringLiteral("IGNORE")
                                                                          : QStringLiteral("REPLACE")));
        }
        NullProgress quiet;
        PersonExchange::AppendPersons(*records, {person(3)}, quiet);
        records->exec(QStringLiteral("UPDATE Person SET City = 'Stored'"));
        if (*c.rule)
            records->exec(QString::fromLatin1(c.rule));
        try {
            PersonExchange::MergeFile(file, *records, quiet);
            ADD_FAILURE() << "merged";
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("Person 3"))) << e.what();
            EXPECT_TRUE(e.text().contains(QStringLiteral("Person"))) << e.what();
        }
        EXPECT_EQ(stored(), 1);
        EXPECT_EQ(records->scalar(QStringLiteral("SELECT Name || ' ' || City FROM Person")).toString(),
                  "Person 3 Stored");
        records->exec(QStringLiteral("DROP TRIGGER IF EXISTS LeaveOut"));
        records->exec(QStringLiteral("DROP TRIGGER IF EXISTS TakeOver"));
    }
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

// ------------------------------------------------ files from outside

// The eighteen carried columns as the template declares them.
const char *const kColumns = "Name TEXT, Sex INTEGER, Day INTEGER, Month INTEGER, Year INTEGER, Hour INTEGER, "
                             "Minutes INTEGER, seconds INTEGER, AMPM INTEGER, Country TEXT, LatDeg TEXT, "
                             "LatMT INTEGER, TextNS TEXT, LongDeg TEXT, LongMT INTEGER, TextEW TEXT, City TEXT, "
                             "GMTDIFF TEXT";

class HostileFileTest : public PersonExchangeTest {
protected:
    void SetUp() override
    {
        PersonExchangeTest::SetUp();
        // One person is stored before any merge: a refused file leaves just her.
        NullProgress quiet;
        PersonExchange::AppendPersons(*records, {person(7)}, quiet);
    }
    // A good file of five persons, then changed by `change` (statements on
    // the file's own connection).
    QString goodFileThen(const QString &name, const QStringList &change)
    {
        const QString path = dir.filePath(name);
        PersonExchange::WriteFile(templatePath(), path, persons(5));
        auto db = Database::open(path);
        for (const QString &sql : change)
            db->exec(sql);
        return path;
    }
    // A file made only of `statements`.
    QString fileOf(const QString &name, const QStringList &statements)
    {
        const QString path = dir.filePath(name);
        auto db = Database::create(path);
        for (const QString &sql : statements)
            db->exec(sql);
        return path;
    }
    // The merge is refused with a message that holds every one of `words`,
    // and nobody is added.
    void expectRefused(const char *name, const QString &path, const QStringList &words)
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(stored(), 1);
        NullProgress quiet;
        QString message;
        try {
            PersonExchange::MergeFile(path, *records, quiet);
            ADD_FAILURE() << "merged";
        } catch (const DatabaseError &e) {
            message = e.text();
        }
        for (const QString &w : words)
            EXPECT_TRUE(message.contains(w, Qt::CaseInsensitive)) << message.toStdString() << " lacks " << w.toStdString();
        EXPECT_EQ(stored(), 1);
    }
};

// A file is data: a Person that is a view (even one that never ends), a
// virtual table or a table with computed columns, and a file with a trigger
// are refused before anything of theirs runs.
TEST_F(HostileFileTest, AFileWhoseSchemaWouldRunIsRefused)
{
    const QString values = QStringLiteral("'Asha', 2, 5, 3, 1990, 7, 5, 0, 1, 'India', '028', 39, 'N', '077', 13, "
                                          "'E', 'Delhi', '+05.30'");
    const QString cols = QString::fromLatin1(kColumns);
    const QString names = QStringLiteral("Name, Sex, Day, Month, Year, Hour, Minutes, seconds, AMPM, Country, LatDeg, "
                                         "LatMT, TextNS, LongDeg, LongMT, TextEW, City, GMTDIFF");
    const struct {
        const char *name;
        QString path;
        QStringList words;
    } cases[] = {
        {"view", fileOf(QStringLiteral("view.ZVD"),
                        {QStringLiteral("CREATE TABLE P (%1)").arg(cols),
                         QStringLiteral("INSERT INTO P VALUES (%1)").arg(values),
                         QStringLiteral("CREATE VIEW Person AS SELECT * FROM P")}),
         {QStringLiteral("view")}},
        // Run, it would keep the program busy for ever.
        {"recursive view",
         fileOf(QStringLiteral("endless.ZVD"),
                {QStringLiteral("CREATE VIEW Person AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                                "SELECT 'A' || n AS Name, 1 AS Sex, 5 AS Day, 3 AS Month, 1990 AS Year, 7 AS Hour, "
                                "5 AS Minutes, 0 AS seconds, 1 AS AMPM, 'India' AS Country, '028' AS LatDeg, "
                                "39 AS LatMT, 'N' AS TextNS, '077' AS LongDeg, 13 AS LongMT, 'E' AS TextEW, "
                                "'Delhi' AS City, '+05.30' AS GMTDIFF FROM r")}),
         {QStringLiteral("view")}},
        // The engine itself refuses the forged entry as a damaged schema.
        {"view that names itself a table",
         goodFileThen(QStringLiteral("writable.ZVD"),
                      {QStringLiteral("ALTER TABLE Person RENAME TO P"),
                       QStringLiteral("CREATE VIEW Person AS SELECT * FROM P"), QStringLiteral("PRAGMA writable_schema = ON"),
                       QStringLiteral("UPDATE sqlite_master SET type = 'table' WHERE name = 'Person'")}),
         {}},
        {"trigger on Person",
         goodFileThen(QStringLiteral("trigger.ZVD"),
                      {QStringLiteral("CREATE TRIGGER t AFTER INSERT ON Person BEGIN DELETE FROM Person; END")}),
         {QStringLiteral("trigger")}},
        {"trigger on another table",
         goodFileThen(QStringLiteral("trigger2.ZVD"),
                      {QStringLiteral("CREATE TABLE Other (x)"),
                       QStringLiteral("CREATE TRIGGER t AFTER INSERT ON Other BEGIN SELECT 1; END")}),
         {QStringLiteral("trigger")}},
        {"virtual table (fts5)",
         fileOf(QStringLiteral("virtual.ZVD"), {QStringLiteral("CREATE VIRTUAL TABLE Person USING fts5(%1)").arg(names),
                                                QStringLiteral("INSERT INTO Person VALUES (%1)").arg(values)}),
         {QStringLiteral("virtual")}},
        {"computed column",
         fileOf(QStringLiteral("generated.ZVD"),
                {QStringLiteral("CREATE TABLE Person (%1, Big TEXT GENERATED ALWAYS AS (Name || City))")
                     .arg(cols),
                 QStringLiteral("INSERT INTO Person (%1) VALUES (%2)").arg(names, values)}),
         {QStringLiteral("computed"), QStringLiteral("Big")}},
        {"no Person", fileOf(QStringLiteral("none.ZVD"), {QStringLiteral("CREATE TABLE City (City TEXT)")}),
         {QStringLiteral("no table named Person")}},
        {"missing column",
         goodFileThen(QStringLiteral("column.ZVD"), {QStringLiteral("ALTER TABLE Person DROP COLUMN GMTDIFF")}),
         {QStringLiteral("GMTDIFF")}},
    };
    for (const auto &c : cases)
        expectRefused(c.name, c.path, c.words);
}

// Each field of a row is held to the entry window's checks: the file with one
// bad row is refused whole, and the message names the row, the person and
// the field.
TEST_F(HostileFileTest, ARowOutOfRangeInAnyFieldRefusesTheWholeFile)
{
    const struct {
        const char *name;
        QString set;   // SET clause for the third row
        QString field; // a word of the field in the message
    } cases[] = {
        {"31 February", QStringLiteral("Day = 31, Month = 2"), QStringLiteral("date")},
        {"month 13", QStringLiteral("Month = 13"), QStringLiteral("date")},
        {"day as a word", QStringLiteral("Day = 'fifth'"), QStringLiteral("date")},
        {"year 99999", QStringLiteral("Year = 99999"), QStringLiteral("date")},
        {"year 1899", QStringLiteral("Year = 1899"), QStringLiteral("date")},
        {"year 3001", QStringLiteral("Year = 3001"), QStringLiteral("date")},
        {"year past any int", QStringLiteral("Year = 99999999999"), QStringLiteral("date")},
        {"hour 99", QStringLiteral("Hour = 99"), QStringLiteral("time")},
        {"hour 25", QStringLiteral("Hour = 25, AMPM = 2"), QStringLiteral("time")},
        {"hour -2147483648", QStringLiteral("Hour = -2147483648"), QStringLiteral("time")},
        {"hour -1", QStringLiteral("Hour = -1"), QStringLiteral("time")},
        {"minutes 60", QStringLiteral("Minutes = 60"), QStringLiteral("time")},
        {"minutes as a fraction", QStringLiteral("Minutes = 5.5"), QStringLiteral("time")},
        {"PM in the morning", QStringLiteral("Hour = 7, AMPM = 2"), QStringLiteral("AMPM")},
        {"AM 3", QStringLiteral("AMPM = 3"), QStringLiteral("AMPM")},
        {"seconds 61", QStringLiteral("seconds = 61"), QStringLiteral("seconds")},
        {"latitude 999:99", QStringLiteral("LatDeg = '999', LatMT = 99"), QStringLiteral("latitude")},
        {"latitude 90:01", QStringLiteral("LatDeg = '090', LatMT = 1"), QStringLiteral("latitude")},
        {"latitude past any int", QStringLiteral("LatDeg = '2147483647'"), QStringLiteral("latitude")},
        {"longitude 181:00", QStringLiteral("LongDeg = '181', LongMT = 0"), QStringLiteral("longitude")},
        {"longitude minutes -1", QStringLiteral("LongMT = -1"), QStringLiteral("longitude")},
        {"GMT +99.99", QStringLiteral("GMTDIFF = '+99.99'"), QStringLiteral("GMT")},
        {"GMT +14.01", QStringLiteral("GMTDIFF = '+14.01'"), QStringLiteral("GMT")},
        {"GMT -12.30", QStringLiteral("GMTDIFF = '-12.30'"), QStringLiteral("GMT")},
        {"GMT empty", QStringLiteral("GMTDIFF = NULL"), QStringLiteral("GMT")},
        {"GMT as decimal hours", QStringLiteral("GMTDIFF = '5.75'"), QStringLiteral("GMT")},
        {"GMT with three decimals", QStringLiteral("GMTDIFF = '+05.300'"), QStringLiteral("GMT")},
        {"GMT past the zones", QStringLiteral("GMTDIFF = '+15.00'"), QStringLiteral("GMT")},
        {"N/S Q", QStringLiteral("TextNS = 'Q'"), QStringLiteral("TextNS")},
        {"E/W empty", QStringLiteral("TextEW = ''"), QStringLiteral("TextEW")},
        {"sex 3", QStringLiteral("Sex = 3"), QStringLiteral("sex")},
        {"sex 0", QStringLiteral("Sex = 0"), QStringLiteral("sex")},
        {"city as binary data", QStringLiteral("City = x'00ff'"), QStringLiteral("City")},
        {"country too long", QStringLiteral("Country = printf('%.2000c', 'x')"), QStringLiteral("Country")},
        // The hour carries the last date past the years: the date it makes is told.
        {"24.30 on the last date", QStringLiteral("Day = 31, Month = 12, Year = 3000, Hour = 24, Minutes = 30"),
         QStringLiteral("24.30 on 31/12/3000 is 00.30 on 1 January 3001, after 31 December 3000")},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString path = goodFileThen(QStringLiteral("row%1.ZVD").arg(++n),
                                          {QStringLiteral("UPDATE Person SET %1 WHERE rowid = 3").arg(c.set)});
        expectRefused(c.name, path, {QStringLiteral("Row 3"), QStringLiteral("Person 2"), c.field});
    }
    // A row without a name is named by its number alone.
    expectRefused("empty name",
                  goodFileThen(QStringLiteral("noname.ZVD"), {QStringLiteral("UPDATE Person SET Name = ' ' WHERE rowid = 4")}),
                  {QStringLiteral("Row 4"), QStringLiteral("name")});
}

// The read is bounded: a file of more persons than any exchange file holds,
// or with a row past the size of any person, is refused without being read
// into memory.
TEST_F(HostileFileTest, AFileTooLargeToBeAPersonFileIsRefused)
{
    expectRefused("too many rows",
                  goodFileThen(QStringLiteral("many.ZVD"),
                               {QStringLiteral("INSERT INTO Person SELECT p.* FROM Person p, "
                                               "(WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r "
                                               "LIMIT %1) SELECT n FROM r)")
                                    .arg(PersonExchange::MaxRows / 5 + 1)}),
                  {QString::number(PersonExchange::MaxRows)});
    // Told with the file's name and in the user's words, not as the
    // engine's refusal of the statement.
    for (const int megabytes : {10, 40}) {
        const QString big = goodFileThen(
            QStringLiteral("big%1.ZVD").arg(megabytes),
            {QStringLiteral("UPDATE Person SET Name = zeroblob(%1) || 'x' WHERE rowid = 2").arg(megabytes * 1000000)});
        expectRefused("a name of many MB", big,
                      {QDir::toNativeSeparators(big), QStringLiteral("larger than a person file holds")});
    }
}

// A Person table WITHOUT ROWID holds its rows as any other: they are read,
// in the order of its key.
TEST_F(HostileFileTest, APersonTableWithoutRowidIsRead)
{
    const QString path = goodFileThen(QStringLiteral("keyed.ZVD"), {});
    {
        auto db = Database::open(path);
        QStringList columns;
        RowReader info(*db, QStringLiteral("SELECT name, type FROM pragma_table_info('Person')"));
        while (info.next())
            columns << Database::quoteId(info.value(0).toString()) + QLatin1Char(' ') + info.value(1).toString();
        db->exec(QStringLiteral("CREATE TABLE Keyed (%1, PRIMARY KEY (Name)) WITHOUT ROWID").arg(columns.join(',')));
        db->exec(QStringLiteral("INSERT INTO Keyed SELECT * FROM Person ORDER BY rowid DESC"));
        db->exec(QStringLiteral("DROP TABLE Person"));
        db->exec(QStringLiteral("ALTER TABLE Keyed RENAME TO Person"));
    }
    NullProgress quiet;
    ASSERT_EQ(stored(), 1);
    EXPECT_EQ(PersonExchange::MergeFile(path, *records, quiet), 5);
    EXPECT_EQ(stored(), 6);
}

// The schema is bounded before the engine parses any of it: a file that
// defines more, or longer, tables and views than any person file is refused
// for that reason (however its rows would have read), also when the
// definitions sit in the log of a WAL file; one just inside the bounds is
// read as any other.
TEST_F(HostileFileTest, AFileWhoseSchemaIsHugeIsRefusedByItsBound)
{
    const auto longInList = [](qint64 bytes) {
        QStringList items;
        for (qint64 n = 0, made = 0; made < bytes; ++n) {
            items << QString::number(n);
            made += items.back().size() + 1;
        }
        return QStringLiteral("CREATE VIEW Everyone AS SELECT * FROM Person WHERE Day IN (%1)")
            .arg(items.join(QLatin1Char(',')));
    };
    const auto tables = [](int n, int columns) {
        QStringList cols;
        for (int c = 0; c < columns; ++c)
            cols << QStringLiteral("c%1 INTEGER").arg(c);
        QStringList made;
        for (int t = 0; t < n; ++t)
            made << QStringLiteral("CREATE TABLE t%1 (%2)").arg(t).arg(cols.join(QLatin1Char(',')));
        return made;
    };
    const QStringList why = {QStringLiteral("far more tables, views or indexes than a person file"),
                             QString::number(ExchangeSource::MaxSchemaEntries),
                             QStringLiteral("%1 KB").arg(ExchangeSource::MaxSchemaBytes / 1024)};
    expectRefused("a view past the bound",
                  goodFileThen(QStringLiteral("inlist.ZVD"), {longInList(ExchangeSource::MaxSchemaBytes)}), why);
    expectRefused("one definition past the bound",
                  goodFileThen(QStringLiteral("longview.ZVD"), {longInList(ExchangeSource::MaxEntryBytes)}), why);
    expectRefused("more definitions than the bound",
                  goodFileThen(QStringLiteral("tables.ZVD"), tables(int(ExchangeSource::MaxSchemaEntries), 1)), why);
    expectRefused("wide tables past the bound",
                  goodFileThen(QStringLiteral("wide.ZVD"),
                               tables(int(ExchangeSource::MaxSchemaBytes / 2000) + 1, 200)),
                  why);
    {
        // The view sits in the log of a WAL file, beside the file.
        const QString path = goodFileThen(QStringLiteral("wal.ZVD"), {QStringLiteral("PRAGMA journal_mode = WAL")});
        auto writer = Database::open(path);
        writer->exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        writer->exec(longInList(ExchangeSource::MaxSchemaBytes));
        QTemporaryDir received;
        for (const QString &suffix : {QString(), QStringLiteral("-wal")})
            ASSERT_TRUE(QFile::copy(path + suffix, received.filePath(QStringLiteral("wal.ZVD")) + suffix));
        writer.reset();
        expectRefused("a view past the bound in the log", received.filePath(QStringLiteral("wal.ZVD")), why);
    }

    NullProgress quiet;
    const QString inside = goodFileThen(QStringLiteral("inside.ZVD"),
                                        tables(int(ExchangeSource::MaxSchemaEntries) - 10, 1)
                                            << longInList(ExchangeSource::MaxEntryBytes / 2));
    EXPECT_EQ(PersonExchange::MergeFile(inside, *records, quiet), 5);
}

// A file is not damaged for a wide table: a Person table of more columns
// than the program carries, or a wide table of another program beside the
// persons, merges its persons. A table wider than the database engine reads
// at all (made by an engine built for wider tables) is told by its name, its
// width and the engine's limit, as no damage, and nobody is added.
TEST_F(HostileFileTest, AWideTableIsReadOrToldByItsWidth)
{
    const auto columns = [](int from, int to) {
        QStringList out;
        for (int c = from; c < to; ++c)
            out << QStringLiteral("c%1").arg(c);
        return out.join(QLatin1Char(','));
    };
    NullProgress quiet;
    const struct {
        const char *name;
        QStringList change;
    } readable[] = {
        {"a Person table of 300 columns", {QStringLiteral("CREATE TABLE Wider (%1, %2)").arg(QLatin1String(kColumns), columns(18, 300)),
                                           QStringLiteral("INSERT INTO Wider (%1) SELECT %1 FROM Person")
                                               .arg(PersonExchange::Columns().join(QLatin1Char(','))),
                                           QStringLiteral("DROP TABLE Person"),
                                           QStringLiteral("ALTER TABLE Wider RENAME TO Person")}},
        {"a table of 1,000 columns beside the persons", {QStringLiteral("CREATE TABLE Sheet (%1)").arg(columns(0, 1000))}},
    };
    for (const auto &c : readable) {
        SCOPED_TRACE(c.name);
        const QString path = goodFileThen(QStringLiteral("wide.ZVD"), c.change);
        ASSERT_EQ(stored(), 1);
        EXPECT_EQ(PersonExchange::MergeFile(path, *records, quiet), 5);
        EXPECT_EQ(stored(), 6);
        records->exec(QStringLiteral("DELETE FROM Person WHERE rowid > 1"));
        QFile::remove(path);
    }

    // As an engine built for wider tables writes one: its definition put in
    // the schema directly, on the pages of an empty table.
    const QString path = goodFileThen(QStringLiteral("wider.ZVD"), {QStringLiteral("CREATE TABLE Spare (x)")});
    {
        auto db = Database::open(path);
        const qint64 root = db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Spare'")).toLongLong();
        db->exec(QStringLiteral("PRAGMA writable_schema = ON"));
        db->exec(QStringLiteral("INSERT INTO sqlite_master VALUES ('table', 'Wide', 'Wide', ?, ?)"),
                 {root, QStringLiteral("CREATE TABLE Wide (%1)").arg(columns(0, 2500))});
    }
    expectRefused("a table wider than the engine reads", path,
                  {QStringLiteral("the table Wide of 2500 columns"), QStringLiteral("at most 2000 columns"),
                   QStringLiteral("not damaged"), QDir::toNativeSeparators(path)});
}

// A WAL file with its log beside it is read with what the log holds, and
// the folder is left as it was: no shared-memory file is made beside it,
// and neither file is changed.
TEST_F(HostileFileTest, AWalFileIsReadWithItsLogAndLeftAsItWas)
{
    const QString path = goodFileThen(QStringLiteral("family.ZVD"), {QStringLiteral("PRAGMA journal_mode = WAL")});
    QTemporaryDir received;
    const QString copy = received.filePath(QStringLiteral("family.ZVD"));
    {
        auto writer = Database::open(path);
        writer->exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        NullProgress quiet;
        PersonExchange::AppendPersons(*writer, persons(3), quiet);
        for (const QString &suffix : {QString(), QStringLiteral("-wal")})
            ASSERT_TRUE(QFile::copy(path + suffix, copy + suffix));
    }
    ASSERT_GT(QFileInfo(copy + QStringLiteral("-wal")).size(), 0);
    const QByteArray file = contents(copy);
    const QByteArray log = contents(copy + QStringLiteral("-wal"));

    NullProgress quiet;
    EXPECT_EQ(PersonExchange::MergeFile(copy, *records, quiet), 8);

    EXPECT_EQ(QDir(received.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("family.ZVD"), QStringLiteral("family.ZVD-wal")}));
    EXPECT_EQ(contents(copy), file);
    EXPECT_EQ(contents(copy + QStringLiteral("-wal")), log);
}

// A pipe or a folder chosen as the file is never waited on nor copied: it
// is told for what it is.
TEST_F(HostileFileTest, AChosenFileThatIsNoFileIsToldForWhatItIs)
{
    const QString pipe = dir.filePath(QStringLiteral("pipe.ZVD"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    expectRefused("a pipe", pipe, {QDir::toNativeSeparators(pipe), QStringLiteral("a pipe")});
    const QString folder = dir.filePath(QStringLiteral("folder.ZVD"));
    ASSERT_TRUE(QDir().mkpath(folder));
    expectRefused("a folder", folder, {QDir::toNativeSeparators(folder), QStringLiteral("a folder")});
}

// A file that is no whole person file is told for what it is: one cut
// short, one that is empty, one that is no database at all, one too large.
TEST_F(HostileFileTest, AFileThatIsNoWholePersonFileIsToldForWhatItIs)
{
    const QString whole = goodFileThen(QStringLiteral("whole.ZVD"), {});
    {
        auto db = Database::open(whole);
        NullProgress quiet;
        PersonExchange::AppendPersons(*db, persons(2000), quiet);
    }
    const QByteArray bytes = contents(whole);
    const auto fileWith = [&](const QString &name, const QByteArray &content) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    };
    expectRefused("cut short", fileWith(QStringLiteral("cut.ZVD"), bytes.left(bytes.size() / 2)),
                  {QStringLiteral("cut short")});
    expectRefused("cut inside a page", fileWith(QStringLiteral("cut2.ZVD"), bytes.left(bytes.size() - 100)),
                  {QStringLiteral("cut short")});
    expectRefused("empty", fileWith(QStringLiteral("empty.ZVD"), QByteArray()), {QStringLiteral("empty")});
    expectRefused("no database", fileWith(QStringLiteral("text.ZVD"), QByteArray(8192, 'x')),
                  {QStringLiteral("not a database")});
    const QString large = dir.filePath(QStringLiteral("large.ZVD"));
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.left(100));
        ASSERT_TRUE(f.resize(ExchangeSource::MaxFileBytes + 1));
    }
    expectRefused("larger than any person file", large, {QStringLiteral("%1 MB").arg(ExchangeSource::MaxFileBytes >> 20)});
    // None of them is read as rows.
    for (const char *name : {"cut.ZVD", "cut2.ZVD"}) {
        NullProgress quiet;
        try {
            PersonExchange::ReadFile(dir.filePath(QString::fromLatin1(name)), quiet);
        } catch (const DatabaseError &e) {
            EXPECT_FALSE(e.text().contains(QStringLiteral("Row "))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(dir.filePath(QString::fromLatin1(name)))) << e.text().toStdString();
        }
    }
}

// What the entry window takes, a file may carry: the edges of every range,
// texts of digits, lower-case hemispheres, zones from -12:00 to +14:00 and
// the time 24.00 that the time box takes as midnight.
TEST_F(HostileFileTest, RowsAtTheEdgesOfTheRangesMerge)
{
    const QString path =
        goodFileThen(QStringLiteral("edges.ZVD"),
                     {QStringLiteral("UPDATE Person SET GMTDIFF = '+14.00', Hour = 24, Minutes = 59, AMPM = 2 WHERE rowid = 1"),
                      QStringLiteral("UPDATE Person SET GMTDIFF = '-12.00', LatDeg = '090', LatMT = 0, TextNS = 's', "
                                     "Day = 29, Month = 2, Year = 2000 WHERE rowid = 2"),
                      QStringLiteral("UPDATE Person SET GMTDIFF = '+13.00', LongDeg = '180', LongMT = 0, TextEW = 'w', "
                                     "Year = 3000, Day = 31, Month = 12, AMPM = 0 WHERE rowid = 3"),
                      QStringLiteral("UPDATE Person SET Day = '01', Month = '01', Year = '1900', Hour = '00', "
                                     "Minutes = '00', seconds = NULL, Sex = '2' WHERE rowid = 4"),
                      // The last minute of the last date, and 24.59 of the day before it.
                      QStringLiteral("UPDATE Person SET Day = 31, Month = 12, Year = 3000, Hour = 23, Minutes = 59, "
                                     "AMPM = 2 WHERE rowid = 5"),
                      QStringLiteral("UPDATE Person SET Day = 30, Month = 12, Year = 3000 WHERE rowid = 1")});
    NullProgress quiet;
    EXPECT_EQ(PersonExchange::MergeFile(path, *records, quiet), 5);
    EXPECT_EQ(stored(), 6);
    EXPECT_EQ(records->scalar(QStringLiteral("SELECT GMTDIFF FROM Person ORDER BY rowid LIMIT 1 OFFSET 1")).toString(),
              QStringLiteral("+14.00"));
}

// The files do not carry the time correction: whatever a file holds in such
// a column, a merged person has none, and the record loads it as none.
TEST_F(HostileFileTest, AMergedPersonHasNoTimeCorrection)
{
    const QString path = goodFileThen(QStringLiteral("corr.ZVD"),
                                      {QStringLiteral("ALTER TABLE Person ADD COLUMN TCorrVal TEXT"),
                                       QStringLiteral("UPDATE Person SET TCorrVal = '+00.30 h'")});
    NullProgress quiet;
    EXPECT_EQ(PersonExchange::MergeFile(path, *records, quiet), 5);
    EXPECT_EQ(records->scalar(QStringLiteral("SELECT count(*) FROM Person WHERE TCorrVal IS NOT NULL")).toInt(), 0);
    Globals::RecosDB = records;
    clsPerson p;
    ASSERT_EQ(p.FindPerson(QStringLiteral("Person 3")), 1);
    EXPECT_EQ(p.TimeCorr(), QStringLiteral("+00.00"));
    Globals::RecosDB.reset();
}

// Another program's file may hold its numbers as reals (LatDeg 18.0, as a
// spreadsheet writes them), as texts, or as texts of reals, and its letters
// in lower case. Every person is stored in the types and forms the entry
// window writes, into the shipped table and into one whose columns keep
// any type, and each reads back as the moment and place the file holds.
TEST_F(HostileFileTest, NumbersInAnyFormAreStoredAsTheProgramWritesThem)
{
    const char *const rows[] = {
        "('Reals', 2.0, 4.0, 3.0, 1980.0, 18.0, 40.0, 0.0, 2.0, 'India', 18.0, 31.0, 'N', 73.0, 51.0, 'E', "
        "'Pune', 5.3)",
        "('Texts', '2', '04', '03', '1980', '18', '40', '00', '2', 'India', '18', '31', ' n', '73', '51', 'e ', "
        "'Pune', '+5.3')",
        "('Texts of reals', '2.0', '4.0', '3.0', '1980.0', '18.0', '40.0', '0.0', '2.0', 'India', '18.0', '31.00', "
        "'N', '073.0', '51.0', 'E', 'Pune', '+05.30')",
        "('Integers', 2, 4, 3, 1980, 18, 40, NULL, 2, 'India', 18, 31, 'N', 73, 51, 'E', 'Pune', '+05.30')",
    };
    QStringList make = {QStringLiteral("CREATE TABLE Person (Name, Sex, Day, Month, Year, Hour, Minutes, seconds, "
                                       "AMPM, Country, LatDeg, LatMT, TextNS, LongDeg, LongMT, TextEW, City, GMTDIFF)")};
    for (const char *row : rows)
        make << QStringLiteral("INSERT INTO Person VALUES %1").arg(QLatin1String(row));
    const QString file = fileOf(QStringLiteral("reals.ZVD"), make);
    // What the entry window's Save stores for this person, type and text.
    const QString written = QStringLiteral("integer 2|integer 4|integer 3|integer 1980|integer 18|integer 40|"
                                           "integer 0|integer 2|text India|text 018|integer 31|text N|text 073|"
                                           "integer 51|text E|text Pune|text +05.30");
    QStringList typed;
    for (const QString &c : PersonExchange::Columns())
        typed << QStringLiteral("typeof(%1) || ' ' || %1").arg(Database::quoteId(c));
    const struct {
        const char *name;
        DatabasePtr db;
    } shapes[] = {
        {"the shipped records", records},
        {"records whose columns keep any type",
         TestSupport::makeDatabase(dir, QStringLiteral("untyped.Dat"),
                                   QStringLiteral("CREATE TABLE Person (Name, Sex, Day, Month, Year, Hour, Minutes, "
                                                  "seconds, AMPM, Country, City, LatDeg, LatMT, TextNS, LongDeg, "
                                                  "LongMT, TextEW, GMTDIFF, TCorrVal, Tcorrinde)"))},
    };
    for (const auto &shape : shapes) {
        SCOPED_TRACE(shape.name);
        shape.db->exec(QStringLiteral("DELETE FROM Person"));
        NullProgress quiet;
        ASSERT_EQ(PersonExchange::MergeFile(file, *shape.db, quiet), int(std::size(rows)));
        Globals::RecosDB = shape.db;
        RowReader stored(*shape.db, QStringLiteral("SELECT Name, %1 FROM Person ORDER BY rowid")
                                        .arg(typed.join(QStringLiteral(" || '|' || "))));
        while (stored.next()) {
            const QString name = stored.value(0).toString();
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(stored.value(1).toString(), QStringLiteral("text ") + name + QLatin1Char('|') + written);
            clsPerson p;
            ASSERT_EQ(p.FindPerson(name), 1);
            EXPECT_EQ(p.Day() + QLatin1Char('/') + p.Month() + QLatin1Char('/') + p.Year() + QLatin1Char(' ')
                          + p.GetBirthTime() + QLatin1Char(' ') + p.GMTDIFF(),
                      QStringLiteral("04/03/1980 18.40 +05.30"));
            EXPECT_EQ(p.GetLatitudeFull() + QLatin1Char(' ') + p.GetLongitudeFull(), QStringLiteral("18.31 N 73.51 E"));
        }
        Globals::RecosDB.reset();
    }
}

// A row without any place, as an older save stored the zeros of empty
// boxes: refused where a person is saved or exported, with the words every
// path says, and kept where stored persons are read or merged, so that a
// file holding one still merges whole.
TEST_F(HostileFileTest, ARowWithoutAPlaceIsRefusedForASaveAndMergedAsBefore)
{
    QVariantList row = person(3);
    row[16] = QString();            // City
    row[10] = QStringLiteral("000"); // LatDeg
    row[11] = 0;
    row[13] = QStringLiteral("000"); // LongDeg
    row[14] = 0;
    row[17] = QStringLiteral("+00.00");
    const auto refused = PersonChecks::CheckRow(row);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->field, PersonChecks::Field::Place);
    for (const QString &message : {PersonChecks::SaveMessage(row, *refused), PersonChecks::ExportMessage(row, *refused)}) {
        EXPECT_TRUE(message.contains(Place::NoneGivenText())) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Person 3"))) << message.toStdString();
    }
    EXPECT_FALSE(PersonChecks::CheckRow(row, PersonChecks::NoPlace::Kept).has_value());
    EXPECT_FALSE(PersonChecks::CheckStored(row, QVariant(), QVariant()).has_value());
    // A name, or coordinates without one, is a place.
    for (const auto &[column, value] : {std::pair{16, QVariant(QStringLiteral("Delhi"))}, std::pair{11, QVariant(1)},
                                        std::pair{17, QVariant(QStringLiteral("-00.30"))}}) {
        QVariantList given = row;
        given[column] = value;
        EXPECT_FALSE(PersonChecks::CheckRow(given).has_value()) << column;
    }

    const QString path = goodFileThen(QStringLiteral("noplace.ZVD"),
                                      {QStringLiteral("UPDATE Person SET City = '', LatDeg = '000', LatMT = 0, "
                                                      "LongDeg = '000', LongMT = 0, GMTDIFF = '+00.00' WHERE rowid = 2")});
    NullProgress quiet;
    EXPECT_EQ(PersonExchange::MergeFile(path, *records, quiet), 5);
}

// The rules an imported row is held to, one at a time.
TEST(PersonChecks, TheFieldRules)
{
    using namespace PersonChecks;
    EXPECT_TRUE(BirthDate(29, 2, 2000));
    EXPECT_FALSE(BirthDate(29, 2, 1900)); // no leap year
    EXPECT_FALSE(BirthDate(31, 4, 2000));
    EXPECT_TRUE(BirthDate(1, 1, 1900));
    EXPECT_TRUE(BirthDate(31, 12, 3000));
    EXPECT_FALSE(BirthDate(31, 12, 1899));
    EXPECT_FALSE(BirthDate(1, 1, 3001));
    EXPECT_TRUE(Time(0, 0));
    EXPECT_TRUE(Time(24, 59));
    EXPECT_FALSE(Time(25, 0));
    EXPECT_FALSE(Time(12, 60));
    EXPECT_FALSE(Time(std::numeric_limits<int>::min(), 0));
    EXPECT_TRUE(AmPm(0, 15));
    EXPECT_TRUE(AmPm(1, 11));
    EXPECT_TRUE(AmPm(2, 12));
    EXPECT_FALSE(AmPm(1, 12));
    EXPECT_FALSE(AmPm(2, 0));
    // Hour 24 is 00 of the next date: either half, or none, names it.
    EXPECT_TRUE(AmPm(0, 24) && AmPm(1, 24) && AmPm(2, 24));
    EXPECT_FALSE(AmPm(3, 24));
    EXPECT_TRUE(Sex(1) && Sex(2));
    EXPECT_FALSE(Sex(0) || Sex(3));
}

} // namespace

namespace {

// A home whose file system answers every lock with ENOLCK or EOPNOTSUPP: an
// export is written, replaced by a second one, read back and merged into the
// records as anywhere.
TEST_F(PersonExchangeTest, AnExportAndAMergeWorkOnAFileSystemWithoutLocks)
{
    const std::pair<const char *, int> answers[] = {{"ENOLCK", ENOLCK}, {"EOPNOTSUPP", EOPNOTSUPP}};
    for (const auto &[name, err] : answers) {
        SCOPED_TRACE(name);
        TestSupport::ScopedLockCall fileLocks(TestSupport::noLock);
        TestSupport::LocklessEngine lockless(err);
        const QString file = dir.filePath(QStringLiteral("out-%1.ZVD").arg(QLatin1String(name)));
        try {
            PersonExchange::WriteFile(templatePath(), file, persons(10));
            PersonExchange::WriteFile(templatePath(), file, persons(30));
            NullProgress quiet;
            const PersonExchange::Rows read = PersonExchange::ReadFile(file, quiet);
            ASSERT_EQ(read.size(), 30);
            EXPECT_EQ(read.last().first().toString(), "Person 29");
            // The records are on the same file system.
            const QString path = records->path();
            records.reset();
            records = Database::open(path);
            const int before = stored();
            EXPECT_EQ(PersonExchange::MergeFile(file, *records, quiet), 30);
            EXPECT_EQ(stored(), before + 30);
        } catch (const DatabaseError &e) {
            ADD_FAILURE() << e.text().toStdString();
        }
    }
}

// An export whose file the disk fails is told by the system's number for
// the call that failed, naming the file the user chose (not its part): a
// failing disk as one, a full one as full; a write that took nothing and
// gave no number is the full disk the engine takes it for, with no number
// made up. The older file stays.
TEST_F(PersonExchangeTest, AnExportTheDiskFailsIsToldByItsCause)
{
    using Call = TestSupport::FailingFileCalls::Call;
    const struct {
        const char *name;
        Call call;
        int err;
        DatabaseError::Cause cause;
        const char *says;
    } cases[] = {
        {"EIO when the journal is made", Call::OpenForWriting, EIO, DatabaseError::Cause::DiskError,
         "Input/output error"},
        {"ENOSPC when the journal is made", Call::OpenForWriting, ENOSPC, DatabaseError::Cause::DiskFull,
         "disk is full"},
        {"EIO writing the journal", Call::Write, EIO, DatabaseError::Cause::DiskError, "Input/output error"},
        {"a write that takes nothing", Call::Write, 0, DatabaseError::Cause::DiskError, "the system gave no reason"},
    };
    const QString file = dir.filePath(QStringLiteral("persons.ZVD"));
    PersonExchange::WriteFile(templatePath(), file, persons(2));
    const QByteArray before = contents(file);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::FailingFileCalls failing(c.call, QStringLiteral("-journal"), c.err);
        try {
            PersonExchange::WriteFile(templatePath(), file, persons(20));
            ADD_FAILURE() << "written";
        } catch (const DatabaseError &e) {
            const QString text = e.text();
            EXPECT_EQ(e.cause(), c.cause) << text.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String(c.says))) << text.toStdString();
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(file))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("velantor-part"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("read-only"))) << text.toStdString();
            if (c.err != ENOSPC)
                EXPECT_FALSE(text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << text.toStdString();
        }
        EXPECT_GT(failing.failures(), 0);
        EXPECT_EQ(contents(file), before);
    }
}

// A chosen file that the disk will not give is told by the system's
// number, not as a file that is no person file.
TEST_F(PersonExchangeTest, AChosenFileTheDiskWillNotGiveIsToldByItsCause)
{
    const QString file = dir.filePath(QStringLiteral("persons.ZVD"));
    PersonExchange::WriteFile(templatePath(), file, persons(2));
    SafeFile::setReadFault([&](const QString &path) { return path == file ? EIO : 0; });
    try {
        NullProgress quiet;
        PersonExchange::ReadFile(file, quiet);
        ADD_FAILURE() << "read";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.cause(), DatabaseError::Cause::DiskError) << e.text().toStdString();
        EXPECT_EQ(e.systemErrno(), EIO);
        EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(file))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QString::fromLocal8Bit(std::strerror(EIO)))) << e.text().toStdString();
        EXPECT_FALSE(e.text().contains(QStringLiteral("person file"))) << e.text().toStdString();
    }
    SafeFile::setReadFault(nullptr);
}

} // namespace
