// Person and City tables of every shape the engine accepts, as a user's
// records database may hold them: the start either refuses the file,
// naming the table and the column, or each save, add and delete through
// the records layer reaches exactly the one row meant, or is told and
// leaves the table as it was.
#include "platform/Folders.h"
#include "records/Globals.h"
#include "records/clsPerson.h"
#include "startup/StartupChecks.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

#include <sqlite3.h>

namespace {

// The columns of the program's Person table, as the shipped one declares them.
const QString kPersonColumns = QStringLiteral(
    "Name TEXT COLLATE NOCASE, Sex INTEGER, Day INTEGER, Month INTEGER, Year INTEGER, Hour INTEGER, "
    "Minutes INTEGER, seconds INTEGER, AMPM INTEGER, Country TEXT COLLATE NOCASE, City TEXT COLLATE NOCASE, "
    "LatDeg TEXT, LatMT INTEGER, TextNS TEXT COLLATE NOCASE, LongDeg TEXT, LongMT INTEGER, "
    "TextEW TEXT COLLATE NOCASE, GMTDIFF TEXT, TCorrVal TEXT, Tcorrinde INTEGER");

const QString kCityColumns = QStringLiteral(
    "City TEXT COLLATE NOCASE, Lat INTEGER, Longy INTEGER, NOSO TEXT COLLATE NOCASE, EaWe TEXT COLLATE NOCASE, "
    "Country TEXT COLLATE NOCASE, GMTDIFF TEXT");

struct Shape {
    const char *name;
    QString create;            // the table, with %1 for the program's columns
    const char *refusedNaming; // the column the refusal at open names; empty: the file opens
    bool duplicateTold;        // a second row of a stored name is refused
    QString seedColumn = {};   // a column of the shape's own, given a letter of each stored row
    QString rule = {};         // a trigger of the table
};

// Every row of `table` as "Name|City|all columns" (NULL as "NULL"), sorted.
QStringList wholeTable(Database &db, const QString &table, const QString &name)
{
    return TestSupport::sortedRows(db, QStringLiteral("SELECT %1, City, * FROM %2").arg(name, table));
}

// The rows a change took away and brought, each as its "Name|City" only.
struct TableChange {
    QStringList gone;
    QStringList came;
};

QString nameAndCity(const QString &row) { return row.section(QLatin1Char('|'), 0, 1); }

TableChange changeOf(const QStringList &before, const QStringList &after)
{
    const TestSupport::RowsChanged rows = TestSupport::rowsChanged(before, after);
    TableChange c;
    for (const QString &row : rows.gone)
        c.gone << nameAndCity(row);
    for (const QString &row : rows.came)
        c.came << nameAndCity(row);
    return c;
}

// One change through the records layer: done, with exactly the rows
// `gone` and `came` changed, or told (a DatabaseError naming the table)
// with the table as it was. `mustBeDone`: told is a failure too. Answers
// whether it was done.
bool reachesTheOneRow(Database &db, const QString &table, const QString &name, const std::function<void()> &change,
                      const QStringList &gone, const QStringList &came, bool mustBeDone)
{
    const QStringList before = wholeTable(db, table, name);
    try {
        change();
    } catch (const DatabaseError &e) {
        EXPECT_FALSE(mustBeDone) << e.what();
        EXPECT_TRUE(e.text().contains(table)) << e.what();
        EXPECT_EQ(wholeTable(db, table, name), before) << e.what();
        return false;
    }
    const TableChange c = changeOf(before, wholeTable(db, table, name));
    EXPECT_EQ(c.gone, gone);
    EXPECT_EQ(c.came, came);
    return true;
}

class TableShapes : public ::testing::Test {
protected:
    void TearDown() override { Globals::RecosDB.reset(); }

    // The user's records database: the shipped one, with `table` made as
    // `shape` says and holding `rows` (values of `columns`).
    QString makeRecords(const QString &table, const Shape &shape, const QString &columns, const QString &columnList,
                        const QList<QVariantList> &rows)
    {
        const QString path = user.path() + QStringLiteral("/RECOS.Dat");
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(Folders::programFile(QStringLiteral("EPHE/COMMON/RECOS.Dat")), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        DatabasePtr db = Database::open(path);
        db->exec(QStringLiteral("DROP TABLE %1").arg(table));
        db->exec(shape.create.contains(QLatin1String("%1")) ? shape.create.arg(columns) : shape.create);
        if (!shape.rule.isEmpty())
            db->exec(shape.rule);
        QStringList marks;
        for (int i = 0; i < rows.first().size(); ++i)
            marks << QStringLiteral("?");
        QString list = columnList;
        if (!shape.seedColumn.isEmpty())
            list += QStringLiteral(", ") + shape.seedColumn;
        for (int r = 0; r < rows.size(); ++r) {
            QVariantList values = rows[r];
            QStringList rowMarks = marks;
            if (!shape.seedColumn.isEmpty()) {
                values << QString(QLatin1Char(char('a' + r)));
                rowMarks << QStringLiteral("?");
            }
            db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, list, rowMarks.join(QLatin1Char(','))),
                     values);
        }
        return path;
    }

    // Opens the records as the start does; null when it refused them, the
    // refusal having named the table, the column and the file.
    DatabasePtr openAtStart(const QString &table, const Shape &shape, const QString &path)
    {
        try {
            DatabasePtr db = Startup::OpenRecordsDatabase();
            EXPECT_EQ(*shape.refusedNaming, 0) << "opened";
            return db;
        } catch (const DatabaseError &e) {
            EXPECT_NE(*shape.refusedNaming, 0) << e.what();
            EXPECT_TRUE(e.text().contains(table)) << e.what();
            EXPECT_TRUE(e.text().contains(QLatin1String(shape.refusedNaming))) << e.what();
            EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(path))) << e.what();
            return nullptr;
        }
    }

    TestSupport::UserDir user;
};

QVariantList person(const QString &name, const QString &city)
{
    return {name, 2, 4, 3, 1980, 14, 5, 9, 2, QStringLiteral("India"), city, 18, 31, QStringLiteral("N"), 73, 51,
            QStringLiteral("E"), QStringLiteral("+05.30")};
}

const QString kPersonList = QStringLiteral("Name, Sex, Day, Month, Year, Hour, Minutes, seconds, AMPM, Country, City, "
                                           "LatDeg, LatMT, TextNS, LongDeg, LongMT, TextEW, GMTDIFF");

} // namespace

TEST_F(TableShapes, EveryPersonTableIsRefusedAtOpenOrChangedOneRowAtATime)
{
    const QString taken = QStringLiteral("CREATE TABLE Person (%1, rowid, oid, _rowid_");
    const Shape shapes[] = {
        {"the shipped table", QStringLiteral("CREATE TABLE Person (%1)"), "", false},
        {"a key INTEGER PRIMARY KEY DESC, every name of the row number taken",
         taken + QStringLiteral(", id INTEGER PRIMARY KEY DESC)"), "id", false},
        {"a key INTEGER PRIMARY KEY ASC, every name taken", taken + QStringLiteral(", id INTEGER PRIMARY KEY ASC)"), "",
         false},
        {"a plain INTEGER PRIMARY KEY", QStringLiteral("CREATE TABLE Person (id INTEGER PRIMARY KEY, %1)"), "", false},
        {"an INTEGER PRIMARY KEY, every name taken", taken + QStringLiteral(", id INTEGER PRIMARY KEY)"), "", false},
        {"an INTEGER PRIMARY KEY AUTOINCREMENT, every name taken",
         taken + QStringLiteral(", id INTEGER PRIMARY KEY AUTOINCREMENT)"), "", false},
        {"a name PRIMARY KEY", QStringLiteral("CREATE TABLE Person (%1, PRIMARY KEY (Name))"), "", true},
        {"an INTEGER PRIMARY KEY DESC, a name free",
         QStringLiteral("CREATE TABLE Person (%1, rowid, oid, id INTEGER PRIMARY KEY DESC)"), "", false},
        {"a key declared DESC in a table constraint, every name taken",
         taken + QStringLiteral(", id INTEGER, PRIMARY KEY (id DESC))"), "", false},
        {"an INT PRIMARY KEY, every name taken", taken + QStringLiteral(", id INT PRIMARY KEY)"), "id", false},
        {"every name taken and no key", taken + QStringLiteral(")"), "rowid", false},
        {"every name taken, a key NOT NULL with a default",
         taken + QStringLiteral(", Code TEXT NOT NULL DEFAULT 'x' PRIMARY KEY)"), "", true, QStringLiteral("Code")},
        {"every name taken, a unique name NOT NULL",
         QString(taken).replace(QLatin1String("%1"), QString(kPersonColumns).replace(
             QLatin1String("Name TEXT COLLATE NOCASE"), QLatin1String("Name TEXT COLLATE NOCASE NOT NULL UNIQUE")))
             + QStringLiteral(")"),
         "", true},
        {"WITHOUT ROWID keyed by the name",
         QStringLiteral("CREATE TABLE Person (%1, PRIMARY KEY (Name)) WITHOUT ROWID"), "", true},
        {"WITHOUT ROWID keyed by a code with a default and the name",
         QStringLiteral("CREATE TABLE Person (Code TEXT NOT NULL DEFAULT 'x', %1, PRIMARY KEY (Code, Name)) WITHOUT ROWID"),
         "", false, QStringLiteral("Code")},
        {"WITHOUT ROWID keyed by the name and a code with a default",
         QStringLiteral("CREATE TABLE Person (Code TEXT NOT NULL DEFAULT 'x', %1, PRIMARY KEY (Name, Code)) WITHOUT ROWID"),
         "", false, QStringLiteral("Code")},
        {"WITHOUT ROWID keyed by a code the program never fills",
         QStringLiteral("CREATE TABLE Person (Code TEXT NOT NULL, %1, PRIMARY KEY (Code, Name)) WITHOUT ROWID"), "Code",
         false, QStringLiteral("Code")},
        {"a name UNIQUE ON CONFLICT IGNORE",
         QStringLiteral("CREATE TABLE Person (%1)").replace(QLatin1String("%1"), QString(kPersonColumns).replace(
             QLatin1String("Name TEXT COLLATE NOCASE"), QLatin1String("Name TEXT COLLATE NOCASE UNIQUE ON CONFLICT IGNORE"))),
         "", true},
        {"a name UNIQUE ON CONFLICT REPLACE",
         QStringLiteral("CREATE TABLE Person (%1)").replace(QLatin1String("%1"), QString(kPersonColumns).replace(
             QLatin1String("Name TEXT COLLATE NOCASE"), QLatin1String("Name TEXT COLLATE NOCASE UNIQUE ON CONFLICT REPLACE"))),
         "", true},
        {"a name UNIQUE", QStringLiteral("CREATE TABLE Person (%1, UNIQUE (Name))"), "", true},
        {"a rule that leaves a stored name out", QStringLiteral("CREATE TABLE Person (%1)"), "", true, {},
         QStringLiteral("CREATE TRIGGER OneEach BEFORE INSERT ON Person WHEN EXISTS (SELECT 1 FROM Person WHERE Name = "
                        "NEW.Name) BEGIN SELECT RAISE(IGNORE); END")},
        {"a rule that replaces the person of a stored name", QStringLiteral("CREATE TABLE Person (%1)"), "", true, {},
         QStringLiteral("CREATE TRIGGER LastOne AFTER INSERT ON Person BEGIN DELETE FROM Person WHERE Name = NEW.Name "
                        "AND rowid <> NEW.rowid; END")},
    };
    const QString table = QStringLiteral("Person");
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.name);
        const QString path = makeRecords(table, shape, kPersonColumns, kPersonList,
                                         {person(QStringLiteral("Asha"), QStringLiteral("Pune")),
                                          person(QStringLiteral("Bala"), QStringLiteral("Agra")),
                                          person(QStringLiteral("Dilip"), QStringLiteral("Mumbai"))});
        DatabasePtr db = openAtStart(table, shape, path);
        const bool opened = db != nullptr;
        // A file refused at start is changed by no layer below it either.
        if (!db)
            db = Database::open(path);
        Globals::RecosDB = db;
        const auto done = [&](const std::function<void()> &change, const QStringList &gone, const QStringList &came,
                              bool mustBeDone = true) {
            return reachesTheOneRow(*db, table, QStringLiteral("Name"), change, gone, came, opened && mustBeDone);
        };

        clsPerson p;
        p.SetDB(db);
        p.MoveTo(1);
        ASSERT_EQ(p.Name(), "Bala");
        p.setPLOB(QStringLiteral("Bhuj"));
        done([&] { p.Save(); }, {"Bala|Agra"}, {"Bala|Bhuj"});

        p.setName(QStringLiteral("Esha"));
        p.setPLOB(QStringLiteral("Nagpur"));
        if (done([&] { p.AddNew(); }, {}, {"Esha|Nagpur"})) {
            // The set holds the new row as stored, and stands on no other.
            p.MoveLast();
            EXPECT_EQ(p.Name(), "Esha");
            EXPECT_EQ(p.PLOB(), "Nagpur");
            p.setPLOB(QStringLiteral("Wardha"));
            done([&] { p.Save(); }, {"Esha|Nagpur"}, {"Esha|Wardha"});
        }

        const int count = p.Count();
        p.setName(QStringLiteral("Dilip"));
        p.setPLOB(QStringLiteral("Nagpur"));
        const bool added = done([&] { p.AddNew(); }, {}, {"Dilip|Nagpur"}, !shape.duplicateTold);
        if (opened)
            EXPECT_EQ(added, !shape.duplicateTold);
        EXPECT_EQ(p.Count(), count + (added ? 1 : 0));
        p.MoveLast();
        if (added) {
            EXPECT_EQ(p.PLOB(), "Nagpur");
            p.setPLOB(QStringLiteral("Sangli"));
            done([&] { p.Save(); }, {"Dilip|Nagpur"}, {"Dilip|Sangli"});
        } else if (count > 3) {
            // Not on the stored Dilip: the last row the set holds.
            EXPECT_EQ(p.Name(), "Esha");
        }

        p.MoveFirst();
        ASSERT_EQ(p.Name(), "Asha");
        done([&] { p.Delete(); }, {"Asha|Pune"}, {});
        Globals::RecosDB.reset();
    }
}

// The City rows the program writes (a place saved from the entry window or
// the places window) go through the same set of rows, with the same rule.
TEST_F(TableShapes, EveryCityTableIsRefusedAtOpenOrChangedOneRowAtATime)
{
    const Shape shapes[] = {
        {"the shipped table", QStringLiteral("CREATE TABLE City (%1)"), "", false},
        {"a key INTEGER PRIMARY KEY DESC, every name of the row number taken",
         QStringLiteral("CREATE TABLE City (%1, rowid, oid, _rowid_, id INTEGER PRIMARY KEY DESC)"), "id", false},
        {"a key INTEGER PRIMARY KEY ASC, every name taken",
         QStringLiteral("CREATE TABLE City (%1, rowid, oid, _rowid_, id INTEGER PRIMARY KEY ASC)"), "", false},
        {"WITHOUT ROWID keyed by a code with a default and the city",
         QStringLiteral("CREATE TABLE City (Code TEXT NOT NULL DEFAULT 'x', %1, PRIMARY KEY (Code, City)) WITHOUT ROWID"),
         "", false, QStringLiteral("Code")},
        {"WITHOUT ROWID keyed by the city and the country",
         QStringLiteral("CREATE TABLE City (%1, PRIMARY KEY (City, Country)) WITHOUT ROWID"), "", true},
        {"a city UNIQUE ON CONFLICT IGNORE", QStringLiteral("CREATE TABLE City (%1, UNIQUE (City) ON CONFLICT IGNORE)"),
         "", true},
        {"a city UNIQUE ON CONFLICT REPLACE",
         QStringLiteral("CREATE TABLE City (%1, UNIQUE (City) ON CONFLICT REPLACE)"), "", true},
    };
    const QString table = QStringLiteral("City");
    const QString list = QStringLiteral("City, Lat, Longy, NOSO, EaWe, Country, GMTDIFF");
    const auto city = [](const QString &name, int lat) {
        return QVariantList{name, lat, 7351, QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("India"),
                            QStringLiteral("+05.30")};
    };
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.name);
        const QString path = makeRecords(table, shape, kCityColumns, list,
                                         {city(QStringLiteral("Agra"), 2711), city(QStringLiteral("Pune"), 1831)});
        DatabasePtr db = openAtStart(table, shape, path);
        const bool opened = db != nullptr;
        if (!db)
            db = Database::open(path);
        // "Name|City" of a City row is its city twice.
        const auto done = [&](const std::function<void()> &change, const QStringList &gone, const QStringList &came,
                              bool mustBeDone = true) {
            return reachesTheOneRow(*db, table, QStringLiteral("GMTDIFF"), change, gone, came, opened && mustBeDone);
        };
        // As a place is saved: the row of that name edited, or a new one.
        const auto save = [&](const QString &name, const QString &gmt) {
            RecordSet rs = RecordSet::select(db, table, QStringLiteral("City = ?"), {name});
            if (rs.recordCount() > 0) {
                rs.moveFirst();
                rs.edit();
            } else {
                rs.addNew();
            }
            rs.setField(QStringLiteral("City"), name);
            rs.setField(QStringLiteral("Lat"), 2109);
            rs.setField(QStringLiteral("Longy"), 7905);
            rs.setField(QStringLiteral("NOSO"), QStringLiteral("N"));
            rs.setField(QStringLiteral("EaWe"), QStringLiteral("E"));
            rs.setField(QStringLiteral("Country"), QStringLiteral("India"));
            rs.setField(QStringLiteral("GMTDIFF"), gmt);
            rs.update();
            // The set stands on the row it saved.
            EXPECT_EQ(rs.field(QStringLiteral("City")).toString(), name);
            EXPECT_EQ(rs.field(QStringLiteral("GMTDIFF")).toString(), gmt);
        };
        done([&] { save(QStringLiteral("Pune"), QStringLiteral("+05.00")); }, {"+05.30|Pune"}, {"+05.00|Pune"});
        done([&] { save(QStringLiteral("Nagpur"), QStringLiteral("+05.30")); }, {}, {"+05.30|Nagpur"});
        done([&] { save(QStringLiteral("Nagpur"), QStringLiteral("+06.00")); }, {"+05.30|Nagpur"}, {"+06.00|Nagpur"});

        // A second row of a stored city, as the places window adds one.
        RecordSet all = RecordSet::table(db, table);
        const int count = all.recordCount();
        all.moveLast();
        const QString last = all.field(QStringLiteral("GMTDIFF")).toString();
        const bool added = done(
            [&] {
                all.addNew();
                all.setField(QStringLiteral("City"), QStringLiteral("Agra"));
                all.setField(QStringLiteral("Country"), QStringLiteral("India"));
                all.setField(QStringLiteral("GMTDIFF"), QStringLiteral("+04.00"));
                all.update();
            },
            {}, {"+04.00|Agra"}, !shape.duplicateTold);
        if (opened)
            EXPECT_EQ(added, !shape.duplicateTold);
        EXPECT_EQ(all.recordCount(), count + (added ? 1 : 0));
        all.moveLast();
        // On the row added, or on the last row it had: never on a row no one stored.
        EXPECT_EQ(all.field(QStringLiteral("GMTDIFF")).toString(), added ? QStringLiteral("+04.00") : last);

        all.moveFirst();
        const QString first = all.field(QStringLiteral("GMTDIFF")).toString() + QLatin1Char('|')
                              + all.field(QStringLiteral("City")).toString();
        done([&] { all.deleteRow(); }, {first}, {});
    }
}

// A table with more columns than the engine gives in one result, with the
// row's key, could be opened but never listed: the start refuses it, naming
// the file, the table and its width. One column fewer is listed and saved.
TEST_F(TableShapes, ATableTooWideToListIsRefusedAtOpen)
{
    int most = 0;
    {
        QTemporaryDir dir;
        auto probe = TestSupport::makeDatabase(dir, QStringLiteral("p.db"), QStringLiteral("CREATE TABLE T (x)"));
        most = sqlite3_limit(probe->engine(), SQLITE_LIMIT_COLUMN, -1);
    }
    const auto wide = [](const QString &table, const QString &columns, int count) {
        QStringList extra;
        for (int i = int(columns.count(QLatin1Char(',')) + 1); i < count; ++i)
            extra << QStringLiteral("x%1").arg(i);
        return QStringLiteral("CREATE TABLE %1 (%2, %3)").arg(table, columns, extra.join(QStringLiteral(", ")));
    };
    const QVariantList agra = {QStringLiteral("Agra"), 2711, 7801, QStringLiteral("N"), QStringLiteral("E"),
                               QStringLiteral("India"), QStringLiteral("+05.30")};
    const QString width = QStringLiteral("%1 columns").arg(most);
    const QByteArray naming = width.toLatin1();
    const struct {
        const char *name;
        QString table;
        QString columns;
        int count;
        bool refused;
    } cases[] = {
        {"a Person table as wide as the engine allows", QStringLiteral("Person"), kPersonColumns, most, true},
        {"a Person table one column narrower", QStringLiteral("Person"), kPersonColumns, most - 1, false},
        {"a City table as wide as the engine allows", QStringLiteral("City"), kCityColumns, most, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Shape shape{c.name, wide(c.table, c.columns, c.count), c.refused ? naming.constData() : "", false};
        const bool isPerson = c.table == QLatin1String("Person");
        const QString path = makeRecords(c.table, shape, {}, isPerson ? kPersonList : QStringLiteral(
                                             "City, Lat, Longy, NOSO, EaWe, Country, GMTDIFF"),
                                         {isPerson ? person(QStringLiteral("Asha"), QStringLiteral("Pune")) : agra});
        DatabasePtr db = openAtStart(c.table, shape, path);
        EXPECT_EQ(db == nullptr, c.refused);
        if (!db)
            continue;
        Globals::RecosDB = db;
        clsPerson p;
        p.SetDB(db);
        p.MoveFirst();
        ASSERT_EQ(p.Name(), "Asha");
        p.setPLOB(QStringLiteral("Bhuj"));
        p.Save();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT City FROM Person")).toString(), QStringLiteral("Bhuj"));
        Globals::RecosDB.reset();
    }
}
