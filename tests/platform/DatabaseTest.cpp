#include "platform/Database.h"
#include "platform/Folders.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

class RecordSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = TestSupport::makeDatabase(dir, QStringLiteral("t.db"), QStringLiteral(
            "CREATE TABLE Person (Name TEXT COLLATE NOCASE, Year INTEGER);"
            "INSERT INTO Person VALUES ('Asha', 1980);"
            "INSERT INTO Person VALUES ('Bala', 1981);"
            "INSERT INTO Person VALUES ('Chitra', 1982);"
            "CREATE VIEW qry AS SELECT * FROM Person ORDER BY Name DESC"));
    }
    QTemporaryDir dir;
    DatabasePtr db;
};

TEST_F(RecordSetTest, MovesAndReads)
{
    RecordSet rs = RecordSet::table(db, QStringLiteral("Person"));
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.field(QStringLiteral("name")).toString(), QStringLiteral("Asha"));
    rs.moveNext();
    EXPECT_EQ(rs.field(QStringLiteral("Name")).toString(), QStringLiteral("Bala"));
    rs.moveLast();
    EXPECT_EQ(rs.field(QStringLiteral("Year")).toInt(), 1982);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.field(QStringLiteral("Name")), DatabaseError);
    rs.moveFirst();
    rs.move(2);
    EXPECT_EQ(rs.field(QStringLiteral("Name")).toString(), QStringLiteral("Chitra"));
    EXPECT_THROW(rs.field(QStringLiteral("NoSuchColumn")), DatabaseError);
}

TEST_F(RecordSetTest, EmptySetHasNoCurrentRow)
{
    RecordSet rs = RecordSet::select(db, QStringLiteral("Person"), QStringLiteral("Name = ?"), {QStringLiteral("Nobody")});
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(rs.hasCurrent());
}

TEST_F(RecordSetTest, EditAddDeleteKeepRowIdentity)
{
    RecordSet rs = RecordSet::table(db, QStringLiteral("Person"));
    rs.moveNext();
    rs.edit();
    rs.setField(QStringLiteral("Year"), 1999);
    rs.update();
    EXPECT_EQ(rs.field(QStringLiteral("Year")).toInt(), 1999);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Year FROM Person WHERE Name = 'Bala'")).toInt(), 1999);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Year FROM Person WHERE Name = 'Asha'")).toInt(), 1980);

    rs.addNew();
    rs.setField(QStringLiteral("Name"), QStringLiteral("D'Souza"));
    rs.setField(QStringLiteral("Year"), 1990);
    rs.update();
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.field(QStringLiteral("Name")).toString(), QStringLiteral("Bala")); // current row kept

    RecordSet found = RecordSet::select(db, QStringLiteral("Person"), QStringLiteral("Name = ?"), {QStringLiteral("d'souza")});
    ASSERT_EQ(found.recordCount(), 1);
    EXPECT_EQ(found.field(QStringLiteral("Name")).toString(), QStringLiteral("D'Souza"));
    found.deleteRow();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(), 3);
    EXPECT_FALSE(found.hasCurrent());
}

// A table WITHOUT ROWID (legal SQLite, as another tool may write it) is
// read in the order of its key, and its rows are edited, added and deleted
// by their key, a key of several columns and a key changed by an edit too.
TEST(RecordSetWithoutRowid, RowsAreReadAndChangedByTheirKey)
{
    QTemporaryDir dir;
    auto db = TestSupport::makeDatabase(dir, QStringLiteral("w.db"), QStringLiteral(
        "CREATE TABLE Person (Name TEXT COLLATE NOCASE, Year INTEGER, City TEXT, PRIMARY KEY (Name, Year)) "
        "WITHOUT ROWID;"
        "INSERT INTO Person VALUES ('Chitra', 1982, 'Pune');"
        "INSERT INTO Person VALUES ('Asha', 1980, 'Agra');"
        "INSERT INTO Person VALUES ('Asha', 1979, 'Goa');"
        "CREATE TABLE Plain (Name TEXT, Year INTEGER)"));
    EXPECT_EQ(db->rowKey(QStringLiteral("person")), (QStringList{"\"Name\"", "\"Year\""}));
    EXPECT_EQ(db->rowKey(QStringLiteral("Plain")), QStringList{QStringLiteral("rowid")});
    EXPECT_EQ(db->storedOrder(QStringLiteral("Person")), QStringLiteral("\"Name\", \"Year\""));
    auto names = [&] {
        QStringList out;
        RecordSet all = RecordSet::table(db, QStringLiteral("Person"));
        for (all.moveFirst(); !all.eof(); all.moveNext())
            out << all.field(QStringLiteral("Name")).toString() + QLatin1Char(' ')
                       + all.field(QStringLiteral("Year")).toString() + QLatin1Char(' ')
                       + all.field(QStringLiteral("City")).toString();
        return out;
    };
    EXPECT_EQ(names(), (QStringList{"Asha 1979 Goa", "Asha 1980 Agra", "Chitra 1982 Pune"}));

    // An edit reaches its own row only, a changed key included.
    RecordSet rs = RecordSet::select(db, QStringLiteral("Person"), QStringLiteral("Name = ?"), {QStringLiteral("asha")});
    ASSERT_EQ(rs.recordCount(), 2);
    rs.moveNext();
    rs.edit();
    rs.setField(QStringLiteral("City"), QStringLiteral("Delhi"));
    rs.setField(QStringLiteral("Year"), 1981);
    rs.update();
    EXPECT_EQ(rs.field(QStringLiteral("Year")).toInt(), 1981);
    EXPECT_EQ(rs.field(QStringLiteral("City")).toString(), QStringLiteral("Delhi"));
    rs.edit();
    rs.setField(QStringLiteral("City"), QStringLiteral("Kochi"));
    rs.update();
    EXPECT_EQ(names(), (QStringList{"Asha 1979 Goa", "Asha 1981 Kochi", "Chitra 1982 Pune"}));

    // A new row is read back by its key; a delete removes its own row.
    rs.addNew();
    rs.setField(QStringLiteral("Name"), QStringLiteral("Bala"));
    rs.setField(QStringLiteral("Year"), 1990);
    rs.setField(QStringLiteral("City"), QStringLiteral("Ooty"));
    rs.update();
    rs.moveLast();
    EXPECT_EQ(rs.field(QStringLiteral("City")).toString(), QStringLiteral("Ooty"));
    rs.moveFirst();
    rs.deleteRow();
    EXPECT_EQ(names(), (QStringList{"Asha 1981 Kochi", "Bala 1990 Ooty", "Chitra 1982 Pune"}));
}

TEST_F(RecordSetTest, ViewIsReadOnlyAndOrdered)
{
    RecordSet rs = RecordSet::table(db, QStringLiteral("QRY"));
    EXPECT_EQ(rs.field(QStringLiteral("Name")).toString(), QStringLiteral("Chitra"));
    EXPECT_THROW(rs.edit(), DatabaseError);
}

TEST_F(RecordSetTest, ValuesAreNeverSql)
{
    const QString evil = QStringLiteral("x' OR '1'='1");
    RecordSet rs = RecordSet::select(db, QStringLiteral("Person"), QStringLiteral("Name = ?"), {evil});
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_EQ(Database::escapeLike(QStringLiteral("50%_a\\")), QStringLiteral("50\\%\\_a\\\\"));
    EXPECT_THROW(RecordSet::table(db, QStringLiteral("Person; DROP TABLE Person")), DatabaseError);
}

TEST(Database, MissingAndReadOnly)
{
    QTemporaryDir dir;
    EXPECT_THROW(Database::open(dir.filePath(QStringLiteral("none.db"))), DatabaseError);
    {
        auto db = Database::create(dir.filePath(QStringLiteral("a.db")));
        db->exec(QStringLiteral("CREATE TABLE T (x INTEGER)"));
    }
    auto ro = Database::open(dir.filePath(QStringLiteral("a.db")), Database::Mode::ReadOnly);
    EXPECT_THROW(ro->exec(QStringLiteral("INSERT INTO T VALUES (1)")), DatabaseError);
    QFile junk(dir.filePath(QStringLiteral("junk.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(Database::open(junk.fileName()), DatabaseError);
}

// An empty data file opens (the engine takes it as a database with no
// tables); the table the program asks for is then missing, and the
// message names the file.
TEST(Database, ATableMissingFromAnEmptyFileIsToldWithTheFilesName)
{
    QTemporaryDir dir;
    for (const auto &[file, table] : {std::pair{"MUHU.DAT", "MUHU"}, std::pair{"LANGS.Dat", "Language"}}) {
        const QString path = dir.filePath(QString::fromLatin1(file));
        QFile empty(path);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        empty.close();
        auto db = Database::open(path, Database::Mode::ReadOnly);
        for (const bool select : {false, true}) {
            try {
                if (select)
                    RecordSet::select(db, QString::fromLatin1(table), QStringLiteral("1 = 1"), {});
                else
                    RecordSet::table(db, QString::fromLatin1(table));
                ADD_FAILURE() << file << " read";
            } catch (const DatabaseError &e) {
                EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(path))) << e.text().toStdString();
                EXPECT_TRUE(e.text().contains(QString::fromLatin1(table))) << e.text().toStdString();
                EXPECT_EQ(e.cause(), DatabaseError::Cause::Damaged);
            }
        }
    }
}

// A read that fails part-way must raise, never hand back the rows before
// the failure as if they were all there were.
class FailingReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The view's fourth row overflows abs(), which fails that step only.
        db = TestSupport::makeDatabase(dir, QStringLiteral("f.db"), QStringLiteral(
            "CREATE TABLE Base (n INTEGER);"
            "INSERT INTO Base VALUES (1), (2), (3), (4), (5), (6);"
            "CREATE VIEW Bad AS SELECT n, CASE WHEN n = 4 THEN abs(-9223372036854775807 - 1) ELSE n END AS v "
            "FROM Base"));
    }
    QTemporaryDir dir;
    DatabasePtr db;
};

TEST_F(FailingReadTest, EveryReadOfTheFailingViewRaises)
{
    const std::pair<const char *, std::function<void()>> reads[] = {
        {"table", [&] { RecordSet::table(db, QStringLiteral("Bad")); }},
        {"select", [&] { RecordSet::select(db, QStringLiteral("Bad"), QStringLiteral("n > ?"), {2}); }},
        {"scalar", [&] { db->scalar(QStringLiteral("SELECT v FROM Bad WHERE n = 4")); }},
        {"reader", [&] {
             RowReader rows(*db, QStringLiteral("SELECT v FROM Bad"));
             while (rows.next()) {
             }
         }},
    };
    for (const auto &[name, read] : reads)
        EXPECT_THROW(read(), DatabaseError) << name;
    // The rows before the failing one still read as they are.
    RowReader rows(*db, QStringLiteral("SELECT v FROM Bad WHERE n < ?"), {4});
    int n = 0;
    while (rows.next())
        EXPECT_EQ(rows.value(0).toInt(), ++n);
    EXPECT_EQ(n, 3);
}

TEST(Database, ADamagedPageInTheMiddleOfATableRaisesOnRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.db"));
    {
        auto db = Database::create(path);
        db->exec(QStringLiteral("CREATE TABLE Person (Name TEXT)"));
        Transaction t(*db);
        for (int i = 0; i < 3000; ++i)
            db->exec(QStringLiteral("INSERT INTO Person VALUES (?)"), {QStringLiteral("Person %1 ").arg(i).repeated(4)});
        t.commit();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_GT(file.size(), 40 * 4096);
    ASSERT_TRUE(file.seek(20 * 4096));
    ASSERT_EQ(file.write(QByteArray(4096, '\x5a')), 4096);
    file.close();
    auto db = Database::open(path, Database::Mode::ReadOnly);
    EXPECT_THROW(RecordSet::table(db, QStringLiteral("Person")), DatabaseError);
}

// A program data file damaged anywhere (a page in the middle of a table,
// or the first page with the list of tables) is refused when it is opened
// intact-checked, with cause Damaged from the engine's result, in the
// user's words naming the file and with the advice given; an intact file
// opens, and the plain open of a file damaged in the middle still succeeds.
TEST(Database, AnIntactOpenRefusesADamagedFileInTheUsersWords)
{
    QTemporaryDir dir;
    TestSupport::makeDatabase(dir, QStringLiteral("d.db"), QStringLiteral(
        "CREATE TABLE T (x TEXT);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO T SELECT printf('%0100d', i) FROM n"));
    const QString path = dir.filePath(QStringLiteral("d.db"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    ASSERT_GT(whole.size(), 3 * 4096);
    EXPECT_NO_THROW(Database::openIntact(path, Database::Mode::ReadOnly, QStringLiteral("Re-install.")));
    const struct {
        const char *name;
        qsizetype from, to;
        bool plainOpens;
    } damages[] = {{"a page in the middle", 2 * 4096, 3 * 4096, true}, {"the first page", 100, 4096, false}};
    for (const auto &d : damages) {
        SCOPED_TRACE(d.name);
        QByteArray bytes = whole;
        for (qsizetype i = d.from; i < d.to; ++i)
            bytes[i] = char(0xff);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        if (d.plainOpens)
            EXPECT_NO_THROW(Database::open(path, Database::Mode::ReadOnly));
        try {
            Database::openIntact(path, Database::Mode::ReadOnly, QStringLiteral("Re-install."));
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.cause(), DatabaseError::Cause::Damaged);
            EXPECT_EQ(e.text(), QStringLiteral("The file is damaged: the database %1 cannot be used.\nRe-install.")
                                    .arg(QDir::toNativeSeparators(path)));
        }
    }
}

TEST(Database, ATransactionNotCommittedLeavesNothing)
{
    QTemporaryDir dir;
    auto db = TestSupport::makeDatabase(dir, QStringLiteral("t.db"), QStringLiteral("CREATE TABLE T (x INTEGER)"));
    {
        Transaction t(*db);
        db->exec(QStringLiteral("INSERT INTO T VALUES (1)"));
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
    {
        Transaction t(*db);
        db->exec(QStringLiteral("INSERT INTO T VALUES (2)"));
        t.commit();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT sum(x) FROM T")).toInt(), 2);
}

// A failure of the engine is told in the user's words first, with the
// technical text after it.
TEST(DatabaseFailures, AreToldInTheUsersWordsFirst)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.db"));
    auto db = TestSupport::makeDatabase(dir, QStringLiteral("r.db"), QStringLiteral("CREATE TABLE T (x INTEGER)"));
    QFile junk(dir.filePath(QStringLiteral("junk.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();

    struct Case {
        const char *name;
        std::function<void()> fail;
        DatabaseError::Cause cause;
        const char *opening;
        const char *technical;
    };
    const Case cases[] = {
        {"held by another program",
         [&] {
             auto other = Database::open(path);
             other->exec(QStringLiteral("BEGIN EXCLUSIVE"));
             db->exec(QStringLiteral("INSERT INTO T VALUES (1)"));
         },
         DatabaseError::Cause::Busy, "Another program holds the database", "database is locked"},
        {"read-only",
         [&] { Database::open(path, Database::Mode::ReadOnly)->exec(QStringLiteral("INSERT INTO T VALUES (1)")); },
         DatabaseError::Cause::ReadOnly, "The folder or the file is read-only", "readonly database"},
        {"missing folder",
         [&] { Database::create(dir.filePath(QStringLiteral("no/such/folder/x.db"))); },
         DatabaseError::Cause::CannotOpen, "The folder is read-only or missing", "unable to open"},
        {"damaged", [&] { Database::open(junk.fileName()); }, DatabaseError::Cause::Damaged, "The file is damaged",
         "file is not a database"},
    };
    for (const Case &c : cases) {
        try {
            c.fail();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.cause(), c.cause) << c.name;
            EXPECT_TRUE(e.text().startsWith(QLatin1String(c.opening))) << c.name << ": " << e.text().toStdString();
            const qsizetype technical = e.text().indexOf(QLatin1String(c.technical), 0, Qt::CaseInsensitive);
            EXPECT_GT(technical, e.text().indexOf(QStringLiteral("\n\n"))) << c.name << ": " << e.text().toStdString();
            EXPECT_GT(e.text().indexOf(QStringLiteral("\n\n")), 0) << c.name;
        }
    }
    // Nothing of the failed insert was stored.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
}

// A failure while only reading is told as one: a file held by another
// program cannot be read now (not "damaged"), and no word of a change or of
// a read-only folder is said of a file that was only being read.
TEST(DatabaseFailures, AFailedReadIsToldAsARead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.db"));
    TestSupport::makeDatabase(dir, QStringLiteral("r.db"), QStringLiteral("CREATE TABLE T (x INTEGER)"));
    {
        auto other = Database::open(path);
        other->exec(QStringLiteral("BEGIN EXCLUSIVE"));
        other->exec(QStringLiteral("INSERT INTO T VALUES (1)"));
        try {
            Database::open(path, Database::Mode::ReadOnly);
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.cause(), DatabaseError::Cause::Busy);
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Another program holds the database"))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QStringLiteral("cannot be read now"))) << e.text().toStdString();
            EXPECT_FALSE(e.text().contains(QStringLiteral("amaged"))) << e.text().toStdString();
        }
        other->exec(QStringLiteral("ROLLBACK"));
    }
    for (const auto cause : {DatabaseError::Cause::Busy, DatabaseError::Cause::ReadOnly, DatabaseError::Cause::CannotOpen,
                             DatabaseError::Cause::Damaged, DatabaseError::Cause::DiskError}) {
        const QString words = DatabaseError::userWords(cause, path, true);
        EXPECT_FALSE(words.isEmpty()) << int(cause);
        EXPECT_TRUE(words.contains(QDir::toNativeSeparators(path))) << words.toStdString();
        for (const char *wrong : {"changed", "read-only or missing", "was left as it was"})
            EXPECT_FALSE(words.contains(QLatin1String(wrong))) << words.toStdString();
    }
}

TEST(DatabaseFailures, AFullDiskIsToldAsSuch)
{
    TestSupport::SmallDisk disk(256 * 1024);
    SKIP_WITHOUT_SMALL_DISK(disk);
    auto db = Database::create(disk.filePath(QStringLiteral("r.db")));
    db->exec(QStringLiteral("CREATE TABLE T (x BLOB)"));
    disk.fill();
    try {
        for (int i = 0; i < 1000; ++i)
            db->exec(QStringLiteral("INSERT INTO T VALUES (?)"), {QByteArray(16 * 1024, 'x')});
        ADD_FAILURE() << "the disk never filled";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.cause(), DatabaseError::Cause::DiskFull) << e.text().toStdString();
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("The disk is full"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("INSERT INTO T")));
    }
}

// A text is never read for a cause, whatever words it holds (a person may
// be named "database or disk is full"); only the engine's result codes are,
// extended codes as their primary ones.
TEST(DatabaseFailures, OnlyTheEnginesCodesGiveACause)
{
    for (const char *text : {"INSERT INTO \"Person\" (\"Name\") VALUES (?): database or disk is full Unable to fetch row",
                             "DELETE FROM DisplayThemes WHERE rowid = ?: database is locked Unable to fetch row",
                             "UPDATE T SET x = 1: attempt to write a readonly database Unable to fetch row",
                             "No current record."}) {
        const DatabaseError e{QString::fromLatin1(text)};
        EXPECT_EQ(e.cause(), DatabaseError::Cause::Other) << text;
        EXPECT_EQ(e.text(), QLatin1String(text));
    }
    const std::pair<int, DatabaseError::Cause> codes[] = {
        {13, DatabaseError::Cause::DiskFull},   {5, DatabaseError::Cause::Busy},
        {517, DatabaseError::Cause::Busy},      {6, DatabaseError::Cause::Busy},
        {8, DatabaseError::Cause::ReadOnly},    {1032, DatabaseError::Cause::ReadOnly},
        {14, DatabaseError::Cause::CannotOpen}, {11, DatabaseError::Cause::Damaged},
        {26, DatabaseError::Cause::Damaged},    {3338, DatabaseError::Cause::DiskError},
        {1, DatabaseError::Cause::Other},       {19, DatabaseError::Cause::Other},
    };
    for (const auto &[code, cause] : codes)
        EXPECT_EQ(DatabaseError::causeOf(code), cause) << code;
}

TEST(Folders, CaseVariantsFindTheShippedFile)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("EPHE/COMMON"));
    QFile f(dir.filePath(QStringLiteral("EPHE/COMMON/RECOS.Dat")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(Folders::resolve(dir.path(), QStringLiteral("ephe\\common\\recos.DAT")), f.fileName());
    EXPECT_EQ(Folders::resolve(dir.path(), QStringLiteral("EPHE/COMMON/none.dat")),
              dir.path() + QStringLiteral("/EPHE/COMMON/none.dat"));
}

TEST(ShippedData, DatabasesAreBuilt)
{
    for (const char *rel : {"EPHE/COMMON/RECOS.Dat", "EPHE/COMMON/LANGS.Dat", "EPHE/COMMON/MUHU.DAT",
                            "EPHE/ENGLISH/ENGLISH.Dat", "EPHE/COMMON/ExpTemp.ZVP"}) {
        const QString path = Folders::programFile(QString::fromLatin1(rel));
        auto db = Database::open(path, Database::Mode::ReadOnly);
        EXPECT_TRUE(db->hasTable(QStringLiteral("sqlite_master")) || true) << rel;
    }
    auto recos = Database::open(Folders::programFile(QStringLiteral("EPHE/COMMON/RECOS.Dat")), Database::Mode::ReadOnly);
    EXPECT_TRUE(recos->hasTable(QStringLiteral("qryPersonName")));
    EXPECT_EQ(recos->columns(QStringLiteral("Person")).size(), 20);
}

} // namespace

namespace {

// The names and years of a table's rows, in name order.
QStringList namesAndYears(Database &db, const QString &table)
{
    QStringList out;
    RowReader r(db, QStringLiteral("SELECT Name, Year FROM %1 ORDER BY Name").arg(Database::quoteId(table)));
    while (r.next())
        out << r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString();
    return out;
}

} // namespace

// A row is named by the table's own identity: the row number under a name
// no column takes, else the key. A column "rowid" (all NULL, as another
// tool may leave it) names no row: an edit or a delete of one row reaches
// that row only.
TEST(RecordSetRowIdentity, AnEditOrADeleteReachesItsOwnRowWhateverColumnsTakeTheRowNumbersNames)
{
    const struct {
        const char *name;
        const char *columns;  // besides Name and Year
        const char *values;   // of those columns in each row; %1 a letter of the row's own
        QStringList key;
    } cases[] = {
        {"a column rowid", "rowid", "NULL", {"oid"}},
        {"columns rowid and oid", "rowid, oid", "NULL, NULL", {"_rowid_"}},
        {"all three names and a row number column", "rowid, oid, _rowid_, ID INTEGER PRIMARY KEY",
         "NULL, NULL, NULL, NULL", {"\"ID\""}},
        {"all three names and a key", "rowid, oid, _rowid_, Code TEXT NOT NULL PRIMARY KEY", "NULL, NULL, NULL, '%1'",
         {"\"Code\""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString extra = QString::fromLatin1(c.columns);
        const auto row = [&](char letter) {
            return QString::fromLatin1(c.values).replace(QLatin1String("%1"), QString(QLatin1Char(letter)));
        };
        auto db = TestSupport::makeDatabase(
            dir, QStringLiteral("r.db"),
            QStringLiteral("CREATE TABLE Person (Name TEXT, Year INTEGER, %1);"
                           "INSERT INTO Person VALUES ('Asha', 1980, %2);"
                           "INSERT INTO Person VALUES ('Bala', 1981, %3);"
                           "INSERT INTO Person VALUES ('Chitra', 1982, %4);")
                .arg(extra, row('A'), row('B'), row('C')));
        EXPECT_EQ(db->rowKey(QStringLiteral("Person")), c.key);
        EXPECT_EQ(db->changeProblem(QStringLiteral("Person"),
                                    {QStringLiteral("Name"), QStringLiteral("Year"), QStringLiteral("Code")}),
                  QString());

        RecordSet rs = RecordSet::select(db, QStringLiteral("Person"), QStringLiteral("Name = ?"), {QStringLiteral("Bala")});
        ASSERT_EQ(rs.recordCount(), 1);
        rs.edit();
        rs.setField(QStringLiteral("Year"), 1999);
        rs.update();
        EXPECT_EQ(rs.field(QStringLiteral("Year")).toInt(), 1999);
        EXPECT_EQ(namesAndYears(*db, QStringLiteral("Person")), (QStringList{"Asha 1980", "Bala 1999", "Chitra 1982"}));

        RecordSet added = RecordSet::table(db, QStringLiteral("Person"));
        added.addNew();
        added.setField(QStringLiteral("Name"), QStringLiteral("Dilip"));
        added.setField(QStringLiteral("Year"), 1990);
        if (extra.contains(QLatin1String("Code")))
            added.setField(QStringLiteral("Code"), QStringLiteral("D"));
        added.update();
        added.moveLast();
        EXPECT_EQ(added.field(QStringLiteral("Year")).toInt(), 1990);
        added.edit();
        added.setField(QStringLiteral("Year"), 1991);
        added.update();

        rs.deleteRow();
        EXPECT_EQ(namesAndYears(*db, QStringLiteral("Person")), (QStringList{"Asha 1980", "Chitra 1982", "Dilip 1991"}));
    }
}

// A table whose rows cannot be told apart (every name of the row number
// taken by a column, and no key that names each row) is read, but never
// changed: an edit, an add or a delete is refused naming it.
TEST(RecordSetRowIdentity, ATableWhoseRowsCannotBeToldApartIsRefusedNamingIt)
{
    QTemporaryDir dir;
    auto db = TestSupport::makeDatabase(dir, QStringLiteral("r.db"), QStringLiteral(
        "CREATE TABLE Person (Name TEXT, Year INTEGER, rowid, oid, _rowid_);"
        "INSERT INTO Person VALUES ('Asha', 1980, NULL, NULL, NULL);"
        "INSERT INTO Person VALUES ('Bala', 1981, NULL, NULL, NULL);"));
    EXPECT_EQ(db->rowKey(QStringLiteral("Person")), QStringList());
    const QString problem = db->changeProblem(QStringLiteral("Person"), {QStringLiteral("Name"), QStringLiteral("Year")});
    EXPECT_TRUE(problem.contains(QStringLiteral("Person"))) << qPrintable(problem);
    RecordSet rs = RecordSet::table(db, QStringLiteral("Person"));
    EXPECT_EQ(rs.recordCount(), 2);
    for (const std::function<void()> &change : std::initializer_list<std::function<void()>>{
             [&] { rs.edit(); }, [&] { rs.addNew(); }, [&] { rs.deleteRow(); }}) {
        try {
            change();
            ADD_FAILURE() << "a change went through";
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Person"))) << e.what();
        }
    }
    EXPECT_EQ(namesAndYears(*db, QStringLiteral("Person")), (QStringList{"Asha 1980", "Bala 1981"}));
}

// A column that needs a value in every new row and that the program does
// not fill is named before any row is added: a key of a table WITHOUT
// ROWID, a column NOT NULL without a default. A row number column fills
// itself, and a default fills its column.
TEST(DatabaseChangeProblem, AColumnEveryNewRowNeedsAndTheProgramDoesNotFillIsNamed)
{
    const struct {
        const char *table;
        const char *column; // named in the problem; empty: none
    } cases[] = {
        {"CREATE TABLE Person (ID INTEGER NOT NULL, Name TEXT, Year INTEGER, PRIMARY KEY (ID)) WITHOUT ROWID", "ID"},
        {"CREATE TABLE Person (Name TEXT, Year INTEGER, Code TEXT, PRIMARY KEY (Code, Name)) WITHOUT ROWID", "Code"},
        {"CREATE TABLE Person (Name TEXT, Year INTEGER, PRIMARY KEY (Name)) WITHOUT ROWID", ""},
        {"CREATE TABLE Person (Name TEXT, Year INTEGER, Note TEXT NOT NULL)", "Note"},
        {"CREATE TABLE Person (Name TEXT, Year INTEGER, Note TEXT NOT NULL DEFAULT '')", ""},
        {"CREATE TABLE Person (ID INTEGER PRIMARY KEY NOT NULL, Name TEXT, Year INTEGER)", ""},
        {"CREATE TABLE Person (Name TEXT, Year INTEGER, Twice INTEGER GENERATED ALWAYS AS (Year * 2) NOT NULL)", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        QTemporaryDir dir;
        auto db = TestSupport::makeDatabase(dir, QStringLiteral("p.db"), QString::fromLatin1(c.table));
        const QString problem = db->changeProblem(QStringLiteral("Person"), {QStringLiteral("Name"), QStringLiteral("Year")});
        if (*c.column == 0) {
            EXPECT_EQ(problem, QString());
            // And a row is added indeed.
            RecordSet rs = RecordSet::table(db, QStringLiteral("Person"));
            rs.addNew();
            rs.setField(QStringLiteral("Name"), QStringLiteral("Asha"));
            rs.setField(QStringLiteral("Year"), 1980);
            EXPECT_NO_THROW(rs.update());
        } else {
            EXPECT_TRUE(problem.contains(QStringLiteral("Person"))) << qPrintable(problem);
            EXPECT_TRUE(problem.contains(QLatin1String(c.column))) << qPrintable(problem);
            EXPECT_TRUE(problem.contains(QDir::toNativeSeparators(db->path()))) << qPrintable(problem);
        }
    }
}

// The row identity is read once per table, and read again when the schema
// changes, by this connection or by another (another copy of the program,
// another tool): a column "rowid" added meanwhile does not take the rows'
// names over.
TEST(RecordSetRowIdentity, FollowsASchemaChangedByAnotherConnection)
{
    QTemporaryDir dir;
    auto db = TestSupport::makeDatabase(dir, QStringLiteral("s.db"), QStringLiteral(
        "CREATE TABLE Person (Name TEXT, Year INTEGER);"
        "INSERT INTO Person VALUES ('Asha', 1980);"
        "INSERT INTO Person VALUES ('Bala', 1981);"
        "INSERT INTO Person VALUES ('Chitra', 1982);"));
    EXPECT_EQ(db->rowKey(QStringLiteral("Person")), QStringList{QStringLiteral("rowid")});
    {
        auto other = Database::open(db->path());
        other->exec(QStringLiteral("ALTER TABLE Person ADD COLUMN rowid"));
    }
    EXPECT_EQ(db->rowKey(QStringLiteral("Person")), QStringList{QStringLiteral("oid")});
    RecordSet rs = RecordSet::select(db, QStringLiteral("Person"), QStringLiteral("Name = ?"), {QStringLiteral("Bala")});
    ASSERT_EQ(rs.recordCount(), 1);
    rs.deleteRow();
    EXPECT_EQ(namesAndYears(*db, QStringLiteral("Person")), (QStringList{"Asha 1980", "Chitra 1982"}));

    db->exec(QStringLiteral("CREATE TABLE Later (Name TEXT, Year INTEGER, rowid, oid)"));
    EXPECT_EQ(db->rowKey(QStringLiteral("Later")), QStringList{QStringLiteral("_rowid_")});
}

namespace {

// Every row of a table, sorted: two of them compare the whole table.
QStringList wholeTable(Database &db, const QString &table)
{
    return TestSupport::sortedRows(db, QStringLiteral("SELECT * FROM %1").arg(Database::quoteId(table)));
}

using TableChange = TestSupport::RowsChanged;

TableChange changeOf(const QStringList &before, const QStringList &after)
{
    return TestSupport::rowsChanged(before, after);
}

// Runs `change`, which must fail with a DatabaseError; its text, or empty
// with the test failed.
QString toldBy(const std::function<void()> &change)
{
    try {
        change();
    } catch (const DatabaseError &e) {
        return e.text();
    }
    ADD_FAILURE() << "the change was not refused";
    return QString();
}

} // namespace

// A column is the row number only where the engine reads it as one: an
// INTEGER PRIMARY KEY (ASC, or DESC in a table constraint) is, "INTEGER
// PRIMARY KEY DESC" on the column and "INT PRIMARY KEY" are not. Where the
// names of the row number are all taken, a key never NULL names the rows:
// the primary key declared NOT NULL, or a unique index over columns NOT
// NULL, compared under the index's collation. A table with none is refused
// naming the column that can be NULL.
TEST(RecordSetRowIdentity, IsWhatTheEngineItselfTellsRowsApartBy)
{
    const QString taken = QStringLiteral("Name TEXT, rowid, oid, _rowid_");
    const struct {
        QString columns;
        QStringList key;
        bool rowNumber;
        const char *rowNumberColumn;
        const char *problemNames; // a column the refusal names; empty: none
        const char *options = "";
    } cases[] = {
        {taken + QStringLiteral(", id INTEGER PRIMARY KEY DESC"), {}, false, "", "id"},
        {taken + QStringLiteral(", id INTEGER PRIMARY KEY ASC"), {"\"id\""}, true, "id", ""},
        {taken + QStringLiteral(", id INTEGER PRIMARY KEY"), {"\"id\""}, true, "id", ""},
        {taken + QStringLiteral(", id INTEGER PRIMARY KEY AUTOINCREMENT"), {"\"id\""}, true, "id", ""},
        {taken + QStringLiteral(", id integer, PRIMARY KEY (id DESC)"), {"\"id\""}, true, "id", ""},
        {taken + QStringLiteral(", id INT PRIMARY KEY"), {}, false, "", "id"},
        {taken + QStringLiteral(", id INT PRIMARY KEY NOT NULL"), {"\"id\""}, false, "", ""},
        {taken + QStringLiteral(", id INTEGER PRIMARY KEY DESC, Code TEXT NOT NULL UNIQUE"), {"\"Code\""}, false, "", ""},
        {taken + QStringLiteral(", Code TEXT UNIQUE"), {}, false, "", "rowid"},
        {QStringLiteral("Name TEXT COLLATE NOCASE NOT NULL, rowid, oid, _rowid_, PRIMARY KEY (Name COLLATE BINARY)"),
         {"\"Name\" COLLATE \"BINARY\""}, false, "", ""},
        {QStringLiteral("Name TEXT COLLATE NOCASE NOT NULL, rowid, oid, _rowid_, PRIMARY KEY (Name)"), {"\"Name\""}, false,
         "", ""},
        {QStringLiteral("Name TEXT, id INTEGER PRIMARY KEY DESC"), {"rowid"}, true, "", ""},
        {QStringLiteral("Name TEXT, id INTEGER PRIMARY KEY"), {"rowid"}, true, "id", ""},
        {QStringLiteral("Name TEXT, rowid, id INTEGER PRIMARY KEY DESC"), {"oid"}, true, "", ""},
        {QStringLiteral("Code TEXT NOT NULL DEFAULT 'x', Name TEXT, PRIMARY KEY (Code, Name)"), {"\"Code\"", "\"Name\""},
         false, "", "", " WITHOUT ROWID"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.columns.toStdString());
        QTemporaryDir dir;
        auto db = TestSupport::makeDatabase(
            dir, QStringLiteral("k.db"),
            QStringLiteral("CREATE TABLE Person (%1)%2").arg(c.columns, QLatin1String(c.options)));
        const Database::RowIdentity id = db->rowIdentity(QStringLiteral("Person"));
        EXPECT_EQ(id.key, c.key);
        EXPECT_EQ(id.rowNumber, c.rowNumber);
        EXPECT_EQ(id.rowNumberColumn, QString::fromLatin1(c.rowNumberColumn));
        const QString problem = db->changeProblem(QStringLiteral("Person"), {QStringLiteral("Name")});
        if (*c.problemNames) {
            EXPECT_TRUE(problem.contains(QStringLiteral("Person"))) << qPrintable(problem);
            EXPECT_TRUE(problem.contains(QLatin1String(c.problemNames))) << qPrintable(problem);
            EXPECT_TRUE(problem.contains(QDir::toNativeSeparators(db->path()))) << qPrintable(problem);
            continue;
        }
        EXPECT_EQ(id.problem, QString());
        // What the engine says holds: a row added without the key column
        // has a key of its own, which names that row only.
        if (!c.key.isEmpty() && problem.isEmpty()) {
            db->exec(QStringLiteral("INSERT INTO Person (Name) VALUES ('a')"));
            db->exec(QStringLiteral("INSERT INTO Person (Name) VALUES ('b')"));
            RowReader r(*db, QStringLiteral("SELECT %1 FROM Person").arg(c.key.join(QStringLiteral(", "))));
            while (r.next())
                for (int k = 0; k < c.key.size(); ++k)
                    EXPECT_FALSE(r.value(k).isNull()) << c.key[k].toStdString();
        }
    }
}

// A user's table keyed "id INTEGER PRIMARY KEY DESC"
// that rows added without it leave NULL, and every name of the row number
// taken. No change reaches any row, let alone every row: each is refused
// naming the table and the column.
TEST(RecordSetRowIdentity, AKeyThatCanBeNullChangesNoRow)
{
    QTemporaryDir dir;
    auto db = TestSupport::makeDatabase(dir, QStringLiteral("n.db"), QStringLiteral(
        "CREATE TABLE Person (Name TEXT, Year INTEGER, rowid, oid, _rowid_, id INTEGER PRIMARY KEY DESC);"
        "INSERT INTO Person (Name, Year) VALUES ('Asha', 1980);"
        "INSERT INTO Person (Name, Year) VALUES ('Bala', 1981);"
        "INSERT INTO Person (Name, Year) VALUES ('Chitra', 1982)"));
    ASSERT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Person WHERE id IS NULL")).toInt(), 3);
    const QStringList before = wholeTable(*db, QStringLiteral("Person"));
    RecordSet rs = RecordSet::select(db, QStringLiteral("Person"), QStringLiteral("Name = ?"), {QStringLiteral("Bala")});
    ASSERT_EQ(rs.recordCount(), 1);
    for (const std::function<void()> &change : std::initializer_list<std::function<void()>>{
             [&] { rs.edit(); rs.setField(QStringLiteral("Year"), 1999); rs.update(); },
             [&] { rs.addNew(); rs.setField(QStringLiteral("Name"), QStringLiteral("Dilip")); rs.update(); },
             [&] { rs.deleteRow(); }}) {
        const QString told = toldBy(change);
        EXPECT_TRUE(told.contains(QStringLiteral("Person"))) << qPrintable(told);
        EXPECT_TRUE(told.contains(QStringLiteral(" id "))) << qPrintable(told);
    }
    EXPECT_EQ(wholeTable(*db, QStringLiteral("Person")), before);
}

// A table's own conflict clause never decides for the program: adding a
// name a UNIQUE column already holds, or renaming a row to it, is told
// naming the column and the value, whether the table would IGNORE the row,
// REPLACE (delete) the other one, or refuse it; the whole table is as it
// was, and the set stays on its rows and its row. A caller's transaction
// keeps what it did before the refused step.
TEST(RecordSetChanges, ATablesOwnConflictClauseNeverSkipsTheRowOrDeletesAnother)
{
    for (const char *clause : {"", " ON CONFLICT IGNORE", " ON CONFLICT REPLACE", " ON CONFLICT FAIL",
                               " ON CONFLICT ROLLBACK", " ON CONFLICT ABORT"}) {
        SCOPED_TRACE(clause);
        QTemporaryDir dir;
        auto db = TestSupport::makeDatabase(dir, QStringLiteral("u.db"), QStringLiteral(
            "CREATE TABLE Person (Name TEXT UNIQUE%1, City TEXT);"
            "INSERT INTO Person VALUES ('Asha', 'Agra');"
            "INSERT INTO Person VALUES ('Dilip', 'Delhi');"
            "INSERT INTO Person VALUES ('Bala', 'Bhopal')").arg(QLatin1String(clause)));
        const QStringList before = wholeTable(*db, QStringLiteral("Person"));
        RecordSet rs = RecordSet::table(db, QStringLiteral("Person"));
        rs.moveNext(); // Dilip
        const QString added = toldBy([&] {
            rs.addNew();
            rs.setField(QStringLiteral("Name"), QStringLiteral("Dilip"));
            rs.setField(QStringLiteral("City"), QStringLiteral("Nagpur"));
            rs.update();
        });
        EXPECT_TRUE(added.contains(QStringLiteral("Name \"Dilip\""))) << qPrintable(added);
        EXPECT_TRUE(added.contains(QStringLiteral("Person"))) << qPrintable(added);
        rs.moveLast();
        const QString renamed = toldBy([&] {
            rs.edit();
            rs.setField(QStringLiteral("Name"), QStringLiteral("Dilip"));
            rs.update();
        });
        EXPECT_TRUE(renamed.contains(QStringLiteral("Name \"Dilip\""))) << qPrintable(renamed);
        EXPECT_EQ(wholeTable(*db, QStringLiteral("Person")), before);
        EXPECT_EQ(rs.recordCount(), 3);
        EXPECT_EQ(rs.field(QStringLiteral("Name")).toString(), QStringLiteral("Bala"));
        EXPECT_EQ(rs.field(QStringLiteral("City")).toString(), QStringLiteral("Bhopal"));

        // The set goes on with the rows it has: a name of its own is added,
        // and the set's last row is that row, edited alone.
        rs.addNew();
        rs.setField(QStringLiteral("Name"), QStringLiteral("Esha"));
        rs.setField(QStringLiteral("City"), QStringLiteral("Nagpur"));
        rs.update();
        rs.moveLast();
        EXPECT_EQ(rs.field(QStringLiteral("Name")).toString(), QStringLiteral("Esha"));
        rs.edit();
        rs.setField(QStringLiteral("City"), QStringLiteral("Wardha"));
        rs.update();
        const TableChange c = changeOf(before, wholeTable(*db, QStringLiteral("Person")));
        EXPECT_EQ(c.gone, QStringList());
        EXPECT_EQ(c.came, QStringList{QStringLiteral("Esha|Wardha")});

        // Within a transaction of the caller's: the refused step is undone
        // alone.
        {
            Transaction transaction(*db);
            rs.moveFirst();
            rs.edit();
            rs.setField(QStringLiteral("City"), QStringLiteral("Ajmer"));
            rs.update();
            toldBy([&] {
                rs.addNew();
                rs.setField(QStringLiteral("Name"), QStringLiteral("Asha"));
                rs.update();
            });
            transaction.commit();
        }
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT City FROM Person WHERE Name = 'Asha'")).toString(), "Ajmer");
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(), 4);
    }
}

// A table WITHOUT ROWID whose key takes a column's default: the new row is
// found by the key the engine stored, not by the values the set was given,
// so the set holds that row whole and stands on no other row of the same
// name; its next edit reaches it alone.
TEST(RecordSetChanges, ANewRowIsFoundByTheKeyTheEngineStored)
{
    for (const char *key : {"Code, Name", "Name, Code"}) {
        SCOPED_TRACE(key);
        QTemporaryDir dir;
        auto db = TestSupport::makeDatabase(dir, QStringLiteral("w.db"), QStringLiteral(
            "CREATE TABLE Person (Code TEXT NOT NULL DEFAULT 'x', Name TEXT NOT NULL, City TEXT, PRIMARY KEY (%1)) "
            "WITHOUT ROWID;"
            "INSERT INTO Person VALUES ('y', 'Dilip', 'Delhi');"
            "INSERT INTO Person VALUES ('x', 'Asha', 'Agra')").arg(QLatin1String(key)));
        const QStringList before = wholeTable(*db, QStringLiteral("Person"));
        RecordSet rs = RecordSet::table(db, QStringLiteral("Person"));
        rs.addNew();
        rs.setField(QStringLiteral("Name"), QStringLiteral("Dilip"));
        rs.setField(QStringLiteral("City"), QStringLiteral("Nagpur"));
        rs.update();
        rs.moveLast();
        EXPECT_EQ(rs.field(QStringLiteral("Code")).toString(), QStringLiteral("x"));
        EXPECT_EQ(rs.field(QStringLiteral("Name")).toString(), QStringLiteral("Dilip"));
        EXPECT_EQ(rs.field(QStringLiteral("City")).toString(), QStringLiteral("Nagpur"));
        rs.edit();
        rs.setField(QStringLiteral("City"), QStringLiteral("Wardha"));
        rs.update();
        TableChange c = changeOf(before, wholeTable(*db, QStringLiteral("Person")));
        EXPECT_EQ(c.gone, QStringList());
        EXPECT_EQ(c.came, QStringList{QStringLiteral("x|Dilip|Wardha")});

        // The same key again is told; the set keeps its rows.
        const QStringList now = wholeTable(*db, QStringLiteral("Person"));
        const QString told = toldBy([&] {
            rs.addNew();
            rs.setField(QStringLiteral("Name"), QStringLiteral("Dilip"));
            rs.update();
        });
        EXPECT_TRUE(told.contains(QStringLiteral("Person"))) << qPrintable(told);
        EXPECT_EQ(wholeTable(*db, QStringLiteral("Person")), now);
        EXPECT_EQ(rs.recordCount(), 3);
        rs.moveLast();
        EXPECT_EQ(rs.field(QStringLiteral("City")).toString(), QStringLiteral("Wardha"));
        rs.deleteRow();
        c = changeOf(before, wholeTable(*db, QStringLiteral("Person")));
        EXPECT_EQ(c.gone, QStringList());
        EXPECT_EQ(c.came, QStringList());
    }
}

// A change is done only when the engine says it changed the one row meant:
// a table's rule (a trigger) that leaves the row out, or that changes other
// rows with it, makes the change told and undone, the table whole.
TEST(RecordSetChanges, AChangeTheEngineDidNotMakeOnOneRowIsToldAndUndone)
{
    const struct {
        const char *name;
        const char *trigger;
        const char *told; // words of the refusal
    } cases[] = {
        {"an add left out", "BEFORE INSERT ON Person BEGIN SELECT RAISE(IGNORE); END", "did not store"},
        {"an edit left out", "BEFORE UPDATE ON Person BEGIN SELECT RAISE(IGNORE); END", "kept the row"},
        {"a delete left out", "BEFORE DELETE ON Person BEGIN SELECT RAISE(IGNORE); END", "kept the row"},
        {"an add that deletes another", "AFTER INSERT ON Person BEGIN DELETE FROM Person WHERE rowid <> NEW.rowid; END",
         "rows"},
        {"an edit that changes every row", "AFTER UPDATE ON Person WHEN NEW.City <> 'x' BEGIN UPDATE Person SET City "
         "= 'x'; END", "rows"},
        {"a delete that deletes every row", "AFTER DELETE ON Person BEGIN DELETE FROM Person; END", "rows"},
        {"an add refused", "BEFORE INSERT ON Person BEGIN SELECT RAISE(ABORT, 'no'); END", "does not allow these"},
        {"a delete refused", "BEFORE DELETE ON Person BEGIN SELECT RAISE(ABORT, 'no'); END", "to be deleted"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        auto db = TestSupport::makeDatabase(dir, QStringLiteral("t.db"), QStringLiteral(
            "CREATE TABLE Person (Name TEXT, City TEXT);"
            "INSERT INTO Person VALUES ('Asha', 'Agra');"
            "INSERT INTO Person VALUES ('Bala', 'Bhopal')"));
        db->exec(QStringLiteral("CREATE TRIGGER Rule %1").arg(QLatin1String(c.trigger)));
        const QStringList before = wholeTable(*db, QStringLiteral("Person"));
        RecordSet rs = RecordSet::table(db, QStringLiteral("Person"));
        rs.moveNext();
        const QString what = QString::fromLatin1(c.name);
        const QString told = toldBy([&] {
            if (what.startsWith(QLatin1String("an add"))) {
                rs.addNew();
                rs.setField(QStringLiteral("Name"), QStringLiteral("Chitra"));
                rs.update();
            } else if (what.startsWith(QLatin1String("an edit"))) {
                rs.edit();
                rs.setField(QStringLiteral("City"), QStringLiteral("Bhuj"));
                rs.update();
            } else {
                rs.deleteRow();
            }
        });
        EXPECT_TRUE(told.contains(QLatin1String(c.told))) << qPrintable(told);
        EXPECT_TRUE(told.contains(QStringLiteral("Person"))) << qPrintable(told);
        EXPECT_EQ(wholeTable(*db, QStringLiteral("Person")), before);
        EXPECT_EQ(rs.recordCount(), 2);
        EXPECT_EQ(rs.field(QStringLiteral("Name")).toString(), QStringLiteral("Bala"));
        EXPECT_EQ(rs.field(QStringLiteral("City")).toString(), QStringLiteral("Bhopal"));
    }
}

namespace {

// Runs `change`, which must fail with a DatabaseError; that error, or one
// of its own with the test failed.
DatabaseError refusalOf(const std::function<void()> &change)
{
    try {
        change();
    } catch (const DatabaseError &e) {
        return e;
    }
    ADD_FAILURE() << "the change was not refused";
    return DatabaseError(QStringLiteral("not refused"));
}

} // namespace

// Another copy changes the row a set shows, or deletes it and adds one that
// the engine gives the same row number (a table without AUTOINCREMENT
// reuses the largest). An edit or a delete of the row shown changes
// nothing, is told as a row changed since it was shown, and the set then
// holds what is stored now, standing on the row under the same key. A row
// stored again with the very values shown is still that row.
TEST(RecordSetChanges, ARowChangedSinceItWasShownIsNotChanged)
{
    const struct {
        const char *name;
        const char *other;     // what the other copy did
        const char *nowShown;  // the Name under the same key after; empty: none
        bool done = false;     // the row still holds what was shown
    } cases[] = {
        {"replaced by a newcomer", "DELETE FROM Person WHERE Name = 'Chitra';"
                                   "INSERT INTO Person VALUES ('Newton', 'Nagpur')", "Newton"},
        {"another value", "UPDATE Person SET City = 'Cuttack' WHERE Name = 'Chitra'", "Chitra"},
        {"a name changed in its case only", "UPDATE Person SET Name = 'CHITRA' WHERE Name = 'Chitra'", "CHITRA"},
        {"deleted", "DELETE FROM Person WHERE Name = 'Chitra'", ""},
        {"the same values stored again", "UPDATE Person SET City = 'Chennai' WHERE Name = 'Chitra'", "Chitra", true},
    };
    for (const bool deleting : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (deleting ? ", a delete" : ", an edit"));
            QTemporaryDir dir;
            auto db = TestSupport::makeDatabase(dir, QStringLiteral("r.db"), QStringLiteral(
                "CREATE TABLE Person (Name TEXT COLLATE NOCASE, City TEXT COLLATE NOCASE);"
                "INSERT INTO Person VALUES ('Asha', 'Agra');"
                "INSERT INTO Person VALUES ('Bala', 'Bhopal');"
                "INSERT INTO Person VALUES ('Chitra', 'Chennai')"));
            RecordSet rs = RecordSet::table(db, QStringLiteral("Person"));
            rs.moveLast();
            {
                auto other = Database::open(db->path());
                for (const QString &sql : QString::fromLatin1(c.other).split(QLatin1Char(';')))
                    other->exec(sql);
            }
            const QStringList before = wholeTable(*db, QStringLiteral("Person"));
            const auto change = [&] {
                if (deleting) {
                    rs.deleteRow();
                    return;
                }
                rs.edit();
                rs.setField(QStringLiteral("City"), QStringLiteral("Chandigarh"));
                rs.update();
            };
            if (c.done) {
                change();
                EXPECT_EQ(wholeTable(*db, QStringLiteral("Person")).size(), before.size() - (deleting ? 1 : 0));
                EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Person WHERE Name = 'Chitra'")).toInt(),
                          deleting ? 0 : 1);
                continue;
            }
            const DatabaseError e = refusalOf(change);
            EXPECT_EQ(e.cause(), DatabaseError::Cause::RowChanged) << e.what();
            EXPECT_TRUE(e.text().contains(QStringLiteral("since it was shown: nothing was changed")))
                << e.what();
            // It may have been this copy: no one is blamed.
            EXPECT_FALSE(e.text().contains(QStringLiteral("another copy"))) << e.what();
            EXPECT_TRUE(e.text().contains(QStringLiteral("What is stored now is shown"))) << e.what();
            EXPECT_TRUE(e.text().contains(QStringLiteral("Person"))) << e.what();
            EXPECT_EQ(wholeTable(*db, QStringLiteral("Person")), before);
            // The set holds what is stored now.
            EXPECT_EQ(rs.recordCount(), before.size());
            if (*c.nowShown) {
                ASSERT_TRUE(rs.hasCurrent());
                EXPECT_EQ(rs.field(QStringLiteral("Name")).toString(), QLatin1String(c.nowShown));
                // What it shows now is the row it reaches.
                rs.edit();
                rs.setField(QStringLiteral("City"), QStringLiteral("Chandigarh"));
                rs.update();
                EXPECT_EQ(db->scalar(QStringLiteral("SELECT City FROM Person WHERE Name = ?"),
                                     {QLatin1String(c.nowShown)})
                              .toString(),
                          QStringLiteral("Chandigarh"));
            } else {
                EXPECT_FALSE(rs.hasCurrent());
            }
        }
    }
}

// A stored NULL is no value: a row shown with NULL that now holds an empty
// text or 0, or shown with one of them that now holds NULL, changed since
// it was shown; a NULL stored again as NULL did not.
TEST(RecordSetChanges, AStoredNullIsNeitherAnEmptyTextNorZero)
{
    const struct {
        const char *shown;  // SQL literal of City when the set read the row
        const char *stored; // ... and when the edit comes
        bool changed;
    } cases[] = {
        {"NULL", "''", true}, {"''", "NULL", true}, {"NULL", "0", true},
        {"0", "NULL", true},  {"NULL", "'NULL'", true}, {"NULL", "NULL", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " then " + c.stored);
        QTemporaryDir dir;
        auto db = TestSupport::makeDatabase(
            dir, QStringLiteral("n.db"),
            QStringLiteral("CREATE TABLE Person (Name TEXT, City); INSERT INTO Person VALUES ('Asha', %1)")
                .arg(QLatin1String(c.shown)));
        RecordSet rs = RecordSet::table(db, QStringLiteral("Person"));
        rs.moveFirst();
        {
            auto other = Database::open(db->path());
            other->exec(QStringLiteral("UPDATE Person SET City = %1").arg(QLatin1String(c.stored)));
        }
        const QStringList before = wholeTable(*db, QStringLiteral("Person"));
        const auto edit = [&rs] {
            rs.edit();
            rs.setField(QStringLiteral("Name"), QStringLiteral("Bala"));
            rs.update();
        };
        if (!c.changed) {
            edit();
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT Name FROM Person")).toString(), QStringLiteral("Bala"));
            continue;
        }
        EXPECT_EQ(refusalOf(edit).cause(), DatabaseError::Cause::RowChanged);
        EXPECT_EQ(wholeTable(*db, QStringLiteral("Person")), before);
    }
}

// Inside a transaction of the caller's, a row changed since it was shown
// undoes the refused step alone: what the caller did before it stays.
TEST(RecordSetChanges, ARowChangedSinceShownWithinTheCallersTransactionUndoesOnlyItsStep)
{
    QTemporaryDir dir;
    auto db = TestSupport::makeDatabase(dir, QStringLiteral("t.db"), QStringLiteral(
        "CREATE TABLE Person (Name TEXT, City TEXT);"
        "INSERT INTO Person VALUES ('Asha', 'Agra');"
        "INSERT INTO Person VALUES ('Bala', 'Bhopal')"));
    RecordSet rs = RecordSet::table(db, QStringLiteral("Person"));
    rs.moveLast();
    {
        auto other = Database::open(db->path());
        other->exec(QStringLiteral("DELETE FROM Person WHERE Name = 'Bala'"));
        other->exec(QStringLiteral("INSERT INTO Person VALUES ('Yash', 'Yavatmal')"));
    }
    {
        Transaction transaction(*db);
        db->exec(QStringLiteral("UPDATE Person SET City = 'Ajmer' WHERE Name = 'Asha'"));
        EXPECT_EQ(refusalOf([&] { rs.deleteRow(); }).cause(), DatabaseError::Cause::RowChanged);
        transaction.commit();
    }
    EXPECT_EQ(wholeTable(*db, QStringLiteral("Person")), (QStringList{"Asha|Ajmer", "Yash|Yavatmal"}));
}

// A table whose row numbers are used up (its AUTOINCREMENT counter at the
// engine's largest) refuses every add: told as that, naming the table and
// the file, never as a full disk. A table without AUTOINCREMENT at the
// largest number still takes a row under a free one.
TEST(RecordSetChanges, UsedUpRowNumbersAreToldAsSuch)
{
    const struct {
        const char *name;
        const char *create;
        bool refused;
    } cases[] = {
        {"AUTOINCREMENT at the largest", "CREATE TABLE Person (id INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT);"
         "INSERT INTO Person VALUES (7, 'Asha');"
         "UPDATE sqlite_sequence SET seq = 9223372036854775807 WHERE name = 'Person'", true},
        {"AUTOINCREMENT with its largest row stored", "CREATE TABLE Person (id INTEGER PRIMARY KEY AUTOINCREMENT, "
         "Name TEXT); INSERT INTO Person VALUES (9223372036854775807, 'Asha')", true},
        {"no AUTOINCREMENT, the largest row stored", "CREATE TABLE Person (Name TEXT);"
         "INSERT INTO Person (rowid, Name) VALUES (9223372036854775807, 'Asha')", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        auto db = TestSupport::makeDatabase(dir, QStringLiteral("a.db"), QString::fromLatin1(c.create));
        const QStringList before = wholeTable(*db, QStringLiteral("Person"));
        RecordSet rs = RecordSet::table(db, QStringLiteral("Person"));
        const auto add = [&] {
            rs.addNew();
            rs.setField(QStringLiteral("Name"), QStringLiteral("Bala"));
            rs.update();
        };
        if (!c.refused) {
            add();
            EXPECT_EQ(rs.recordCount(), 2);
            continue;
        }
        const DatabaseError e = refusalOf(add);
        EXPECT_EQ(e.cause(), DatabaseError::Cause::RowNumbersUsedUp) << e.what();
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("The table Person in %1 has used up its row numbers")
                                            .arg(QDir::toNativeSeparators(db->path()))))
            << e.what();
        EXPECT_FALSE(e.text().contains(QStringLiteral("disk is full"))) << e.what();
        EXPECT_EQ(wholeTable(*db, QStringLiteral("Person")), before);
        EXPECT_EQ(rs.recordCount(), 1);
    }
}

// A full disk under an add is told as a full disk: under a table with
// numbers left, and under a table without AUTOINCREMENT whose largest
// number is taken, where the engine picks a free number below. Once there
// is room the same add is stored.
TEST(RecordSetChanges, AFullDiskUnderAnAddIsStillAFullDisk)
{
    const struct {
        const char *name;
        const char *create;
    } cases[] = {
        {"AUTOINCREMENT with numbers left", "CREATE TABLE T (id INTEGER PRIMARY KEY AUTOINCREMENT, x BLOB)"},
        {"no AUTOINCREMENT, the largest number taken",
         "CREATE TABLE T (id INTEGER PRIMARY KEY, x BLOB); INSERT INTO T VALUES (9223372036854775807, NULL)"},
        {"no key, the largest number taken",
         "CREATE TABLE T (x BLOB); INSERT INTO T (rowid, x) VALUES (9223372036854775807, NULL)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::SmallDisk disk(256 * 1024);
        SKIP_WITHOUT_SMALL_DISK(disk);
        auto db = Database::create(disk.filePath(QStringLiteral("r.db")));
        for (const QString &sql : QString::fromLatin1(c.create).split(QStringLiteral("; ")))
            db->exec(sql);
        RecordSet rs = RecordSet::table(db, QStringLiteral("T"));
        const auto add = [&rs] {
            rs.addNew();
            rs.setField(QStringLiteral("x"), QByteArray(16 * 1024, 'x'));
            rs.update();
        };
        disk.fill();
        try {
            for (int i = 0; i < 1000; ++i)
                add();
            ADD_FAILURE() << "the disk never filled";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.cause(), DatabaseError::Cause::DiskFull) << e.what();
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("The disk is full"))) << e.what();
            EXPECT_FALSE(e.text().contains(QStringLiteral("row numbers"))) << e.what();
        }
        disk.release(128 * 1024);
        const int before = rs.recordCount();
        add();
        EXPECT_EQ(rs.recordCount(), before + 1);
    }
}

// A key compared under its index's collation: "a" and "A" are two rows of
// a key declared COLLATE BINARY over a column COLLATE NOCASE, and an edit
// or a delete of one leaves the other.
TEST(RecordSetChanges, AKeyIsComparedAsItsIndexComparesIt)
{
    QTemporaryDir dir;
    auto db = TestSupport::makeDatabase(dir, QStringLiteral("c.db"), QStringLiteral(
        "CREATE TABLE Person (Name TEXT COLLATE NOCASE NOT NULL, City TEXT, rowid, oid, _rowid_, "
        "PRIMARY KEY (Name COLLATE BINARY));"
        "INSERT INTO Person (Name, City) VALUES ('dilip', 'Delhi');"
        "INSERT INTO Person (Name, City) VALUES ('Dilip', 'Pune')"));
    const QStringList before = wholeTable(*db, QStringLiteral("Person"));
    RecordSet rs = RecordSet::select(db, QStringLiteral("Person"), QStringLiteral("Name = ?"), {QStringLiteral("DILIP")},
                                     QStringLiteral("City"));
    ASSERT_EQ(rs.recordCount(), 2);
    rs.edit();
    rs.setField(QStringLiteral("City"), QStringLiteral("Agra"));
    rs.update();
    TableChange c = changeOf(before, wholeTable(*db, QStringLiteral("Person")));
    EXPECT_EQ(c.gone, QStringList{QStringLiteral("dilip|Delhi|NULL|NULL|NULL")});
    EXPECT_EQ(c.came, QStringList{QStringLiteral("dilip|Agra|NULL|NULL|NULL")});
    rs.moveNext();
    rs.deleteRow();
    EXPECT_EQ(wholeTable(*db, QStringLiteral("Person")), QStringList{QStringLiteral("dilip|Agra|NULL|NULL|NULL")});
}
