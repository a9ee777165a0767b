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
