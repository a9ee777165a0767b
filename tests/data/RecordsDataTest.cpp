/*
 * Checks the shipped places, language, theme and exchange-template data against the forms the
 * program relies on. Each test opens a shipped database read-only through openShipped and queries
 * it with QSqlQuery or scalar. Rows are compared with fixed values, with the packed degree-minute
 * form of the coordinates, or with Place's parsing and validation functions used by the entry
 * window. The row-scanning checks stop after ten bad rows so a broken table does not flood the
 * output. The one test that writes works on copies in a temporary directory, leaving the shipped
 * files as they are.
 */
#include "platform/Database.h"
#include "platform/Folders.h"
#include "records/Place.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Opens a file under the program folder in read-only mode, so a test cannot change the shipped
// data it checks.
DatabasePtr openShipped(const QString &relative)
{
    return Database::open(Folders::programFile(relative), Database::Mode::ReadOnly);
}

// Gives the column names in the order of the driver's record; callers compare whole lists, so
// spelling and order both count, and an unknown table gives an empty list.
QStringList columnsOf(const DatabasePtr &db, const QString &table)
{
    QStringList out;
    const QSqlRecord rec = db->handle().record(table);
    for (int i = 0; i < rec.count(); ++i)
        out << rec.fieldName(i);
    return out;
}

// "+05.30": sign, two digits of hours, ".", two digits of minutes, on a
// quarter hour, within the zones the world keeps (-12 to +14).
bool isGmtText(const QString &text)
{
    // Built once, as a static. "+05.30" matches with hours 5; "+05.20" fails on its minutes and
    // "05.30" fails for lacking a sign.
    static const QRegularExpression form(QStringLiteral("^[+-](\\d\\d)\\.(00|15|30|45)$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return false;
    const int hours = m.captured(1).toInt();
    // West of GMT the hours may reach 12, east of it 14: "-13.00" is refused, "+13.00" accepted.
    return text.startsWith('-') ? hours <= 12 : hours <= 14;
}

class PlacesData : public ::testing::Test {
protected:
    void SetUp() override { db = openShipped(QStringLiteral("EPHE/COMMON/RECOS.Dat")); }
    DatabasePtr db;
};

TEST_F(PlacesData, EveryCityIsWellFormed)
{
    QSqlQuery q(db->handle());
    // The rowid is selected only so that a failure message can name the row.
    ASSERT_TRUE(q.exec("SELECT rowid, City, Lat, Longy, NOSO, EaWe, Country, GMTDIFF FROM City"));
    int rows = 0;
    int bad = 0;
    // The bad counter caps the failures at ten; after that the loop ends, and rows counts only the
    // rows read so far.
    while (q.next() && bad < 10) {
        ++rows;
        const QString where = q.value(0).toString() + " " + q.value(1).toString();
        // Lat and Longy pack degrees times 100 plus minutes, so 2837 is 28 degrees 37 minutes. The
        // degree test alone would let 9030 through (9030 / 100 is 90), which the bound of 9000
        // then refuses.
        const int lat = q.value(2).toInt();
        const int lon = q.value(3).toInt();
        const bool ok = !q.value(1).toString().trimmed().isEmpty() && lat >= 0 && lat / 100 <= 90
                        && lat % 100 < 60 && lat <= 9000 && lon >= 0 && lon / 100 <= 180 && lon % 100 < 60
                        && lon <= 18000 && (q.value(4) == "N" || q.value(4) == "S")
                        && (q.value(5) == "E" || q.value(5) == "W") && isGmtText(q.value(7).toString());
        if (!ok) {
            ++bad;
            ADD_FAILURE() << "bad city row " << where.toStdString();
        }
    }
    EXPECT_GT(rows, 0);
}

// Every shipped place can be searched: each country's difference from GMT
// and each city's coordinates, hemispheres and difference pass the checks
// the entry window puts them through, as the texts its boxes show.
TEST_F(PlacesData, EveryShippedPlacePassesTheFieldChecks)
{
    QSqlQuery countries(db->handle());
    ASSERT_TRUE(countries.exec("SELECT Name, GMTDIF FROM Country"));
    // One bad counter spans both loops. If the countries use up all ten, the city loop never runs
    // and n stays 0, so the city count check fails as well.
    int n = 0, bad = 0;
    while (countries.next() && bad < 10) {
        ++n;
        // An empty result means the entry window would refuse this GMT text.
        if (!Place::parseGmtText(countries.value(1).toString())) {
            ++bad;
            ADD_FAILURE() << "country " << countries.value(0).toString().toStdString() << " "
                          << countries.value(1).toString().toStdString();
        }
    }
    EXPECT_GT(n, 200);

    QSqlQuery cities(db->handle());
    ASSERT_TRUE(cities.exec("SELECT City, Lat, Longy, NOSO, EaWe, GMTDIFF, Country FROM City"));
    n = 0;
    while (cities.next() && bad < 10) {
        ++n;
        const int lat = cities.value(1).toInt(), lon = cities.value(2).toInt();
        // Each coordinate makes the round trip through the text its box shows. angleText formats
        // degrees and minutes and parseAngleText reads them back, so a value that formats into a
        // form the parser refuses fails even when its numbers are in range.
        const auto latBox = Place::parseAngleText(Place::angleText(lat / 100, lat % 100));
        const auto longBox = Place::parseAngleText(Place::angleText(lon / 100, lon % 100));
        const bool ok = latBox && Place::validLatitude(latBox->degrees, latBox->minutes) && longBox
                        && Place::validLongitude(longBox->degrees, longBox->minutes)
                        && Place::validNorthSouth(cities.value(3).toString())
                        && Place::validEastWest(cities.value(4).toString())
                        && Place::parseGmtText(cities.value(5).toString());
        if (!ok) {
            ++bad;
            ADD_FAILURE() << "city " << cities.value(0).toString().toStdString() << ", "
                          << cities.value(6).toString().toStdString();
        }
    }
    EXPECT_GT(n, 1000);
}

// The zones past 12 hours ahead are shipped as they are kept: Samoa and Tonga
// 13 hours ahead of GMT, Kiribati's capital Tarawa 12.
TEST_F(PlacesData, TheZonesPastTwelveHoursAheadAreShippedAndTaken)
{
    // Table and column names travel with each case because Country and City name their columns
    // differently: Name and GMTDIF against City and GMTDIFF.
    const struct {
        const char *table, *nameColumn, *gmtColumn, *name, *gmt;
        int minutes;
    } cases[] = {
        {"Country", "Name", "GMTDIF", "Samoa", "+13.00", 13 * 60},
        {"Country", "Name", "GMTDIF", "Tonga", "+13.00", 13 * 60},
        {"Country", "Name", "GMTDIF", "Kiribati", "+12.00", 12 * 60},
        {"City", "City", "GMTDIFF", "Apia", "+13.00", 13 * 60},
        {"City", "City", "GMTDIFF", "Nuku'alofa", "+13.00", 13 * 60},
        {"City", "City", "GMTDIFF", "Tarawa", "+12.00", 12 * 60},
    };
    for (const auto &c : cases) {
        // The table and column names come only from the fixed cases above and are spliced in with
        // arg; the place name is bound as a parameter, which keeps the quote in Nuku'alofa out of
        // the SQL text.
        const QString gmt =
            db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(c.gmtColumn, c.table, c.nameColumn),
                       {QString::fromUtf8(c.name)})
                .toString();
        EXPECT_EQ(gmt, QString::fromLatin1(c.gmt)) << c.name;
        EXPECT_EQ(Place::parseGmtText(gmt), c.minutes) << c.name;
    }
    // The extremes themselves are accepted. A quarter hour past either one is refused, even though
    // the bare regular expression above would accept the form.
    EXPECT_EQ(Place::parseGmtText(QStringLiteral("+14.00")), 14 * 60);
    EXPECT_EQ(Place::parseGmtText(QStringLiteral("-12.00")), -12 * 60);
    EXPECT_FALSE(Place::parseGmtText(QStringLiteral("+14.15")));
    EXPECT_FALSE(Place::parseGmtText(QStringLiteral("-12.15")));
}

TEST_F(PlacesData, EveryCitysCountryExists)
{
    // The count gives the verdict; the second query fetches one orphan only so the failure can
    // name it.
    const QVariant orphans = db->scalar(
        "SELECT COUNT(*) FROM City WHERE NOT EXISTS (SELECT 1 FROM Country WHERE Country.Name = City.Country)");
    EXPECT_EQ(orphans.toInt(), 0);
    const QVariant example = db->scalar(
        "SELECT City || ' / ' || Country FROM City WHERE NOT EXISTS "
        "(SELECT 1 FROM Country WHERE Country.Name = City.Country) LIMIT 1");
    EXPECT_TRUE(example.isNull()) << example.toString().toStdString();
}

TEST_F(PlacesData, NoCityTwiceInOneCountry)
{
    // A null result means no city name repeats within one country; otherwise the first repeat is
    // printed.
    const QVariant dup = db->scalar("SELECT City || ' / ' || Country FROM City GROUP BY City, Country "
                                    "HAVING COUNT(*) > 1 LIMIT 1");
    EXPECT_TRUE(dup.isNull()) << dup.toString().toStdString();
}

TEST_F(PlacesData, CountriesAreUniqueWithGmtTexts)
{
    const QVariant dup = db->scalar("SELECT Name FROM Country GROUP BY Name HAVING COUNT(*) > 1 LIMIT 1");
    EXPECT_TRUE(dup.isNull()) << dup.toString().toStdString();
    QSqlQuery q(db->handle());
    ASSERT_TRUE(q.exec("SELECT Name, GMTDIF FROM Country"));
    int rows = 0;
    while (q.next()) {
        ++rows;
        EXPECT_TRUE(isGmtText(q.value(1).toString())) << q.value(0).toString().toStdString();
    }
    EXPECT_GE(rows, 249); // every ISO 3166 country
}

// The editor finds a chosen entry of its sorted lists by position in the
// table, so the shipped tables are in alphabetical order.
TEST_F(PlacesData, TablesAreInAlphabeticalOrder)
{
    // Storage order (rowid) is the order the editor indexes by. The comparison ignores case, so
    // "delhi" after "Delhi" passes. Only the first three pairs out of order are reported, though
    // counting goes on.
    for (const auto &[table, column] : {std::pair{"City", "City"}, std::pair{"Country", "Name"}}) {
        QSqlQuery q(db->handle());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(column, table)));
        QString previous;
        int outOfOrder = 0;
        while (q.next()) {
            const QString name = q.value(0).toString();
            // The empty starting value sorts before any name, so the first row can never fail.
            if (QString::compare(previous, name, Qt::CaseInsensitive) > 0 && ++outOfOrder <= 3)
                ADD_FAILURE() << table << ": " << previous.toStdString() << " before " << name.toStdString();
            previous = name;
        }
    }
}

struct KnownCountry {
    const char *name;
    const char *gmt;
};

// Standard time of each capital, from the almanac.
TEST_F(PlacesData, CountriesKeepTheirCapitalsStandardTime)
{
    const KnownCountry known[] = {
        {"India", "+05.30"},          {"Nepal", "+05.45"},       {"Sri Lanka", "+05.30"},
        {"Iran", "+03.30"},           {"Afghanistan", "+04.30"}, {"United States", "-05.00"},
        {"Australia", "+10.00"},      {"Brazil", "-03.00"},      {"United Kingdom", "+00.00"},
        {"China", "+08.00"},          {"Chile", "-04.00"},       {"New Zealand", "+12.00"},
        {"Russian Federation", "-"},  {"Myanmar", "+06.30"},     {"Venezuela", "-04.00"},
        {"Germany", "+01.00"},        {"Japan", "+09.00"},       {"South Africa", "+02.00"},
    };
    for (const KnownCountry &k : known) {
        const QVariant v = db->scalar("SELECT GMTDIF FROM Country WHERE Name = ?", {QString(k.name)});
        // The "-" entry is checked against Moscow's +03.00 rather than a text of its own.
        if (QString(k.gmt) == "-") {
            EXPECT_EQ(v.toString(), "+03.00") << k.name; // Moscow
            continue;
        }
        EXPECT_EQ(v.toString(), QString(k.gmt)) << k.name;
    }
}

struct KnownCity {
    const char *city;
    const char *country;
    double lat;  // signed decimal degrees, from the almanac
    double lon;
    const char *gmt;
};

// Unpacks the stored form with integer division first: 2837 gives 28 + 37 / 60.0 = 28.6167.
double tableDegrees(int packed) { return packed / 100 + (packed % 100) / 60.0; }

TEST_F(PlacesData, KnownCitiesStandWhereTheyAre)
{
    const KnownCity known[] = {
        {"New Delhi", "India", 28.61, 77.21, "+05.30"},
        {"Mumbai", "India", 19.08, 72.88, "+05.30"},
        {"Chennai", "India", 13.08, 80.27, "+05.30"},
        {"Kolkata", "India", 22.57, 88.36, "+05.30"},
        {"Varanasi", "India", 25.32, 82.99, "+05.30"},
        {"Kathmandu", "Nepal", 27.71, 85.32, "+05.45"},
        {"London", "United Kingdom", 51.51, -0.13, "+00.00"},
        {"New York City", "United States", 40.71, -74.01, "-05.00"},
        {"Sydney", "Australia", -33.87, 151.21, "+10.00"},
        {"Sao Paulo", "Brazil", -23.55, -46.63, "-03.00"},
        {"St. John's", "Canada", 47.56, -52.71, "-03.30"},
        {"Adelaide", "Australia", -34.93, 138.60, "+09.30"},
    };
    for (const KnownCity &k : known) {
        SCOPED_TRACE(k.city);
        QSqlQuery q(db->handle());
        q.prepare("SELECT Lat, Longy, NOSO, EaWe, GMTDIFF FROM City WHERE City = ? AND Country = ?");
        q.addBindValue(QString(k.city));
        q.addBindValue(QString(k.country));
        ASSERT_TRUE(q.exec());
        ASSERT_TRUE(q.next());
        // The hemisphere letter sets the sign. For example, a packed 7401 marked "W" gives
        // -74.0167, within 0.1 of New York's -74.01.
        const double lat = tableDegrees(q.value(0).toInt()) * (q.value(2) == "S" ? -1 : 1);
        const double lon = tableDegrees(q.value(1).toInt()) * (q.value(3) == "W" ? -1 : 1);
        // A tolerance of 0.1 degree, about six minutes, absorbs the rounding of the almanac
        // figures to two decimals.
        EXPECT_NEAR(lat, k.lat, 0.1);
        EXPECT_NEAR(lon, k.lon, 0.1);
        EXPECT_EQ(q.value(4).toString(), QString(k.gmt));
    }
}

// The entry window starts on the alphabetically first city of India.
TEST_F(PlacesData, IndiaHasAFirstCityThatIsATownName)
{
    // Sorting by City picks the first name; a leading digit or punctuation mark would fail.
    const QVariant first = db->scalar("SELECT City FROM City WHERE Country = 'India' ORDER BY City LIMIT 1");
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first.toString().at(0).isLetter()) << first.toString().toStdString();
}

TEST_F(PlacesData, PersonsAndPageSetsStartEmpty)
{
    // The shipped records file holds no persons and no print page sets. qryPersonName must offer
    // exactly the columns of Person, in the same order.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Person").toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PrintMods").toInt(), 0);
    EXPECT_TRUE(db->hasTable("qryPersonName"));
    EXPECT_EQ(columnsOf(db, "qryPersonName"), columnsOf(db, "Person"));
    EXPECT_EQ(columnsOf(db, "Person"),
              (QStringList{"Name", "Sex", "Day", "Month", "Year", "Hour", "Minutes", "seconds", "AMPM", "Country",
                           "City", "LatDeg", "LatMT", "TextNS", "LongDeg", "LongMT", "TextEW", "GMTDIFF",
                           "TCorrVal", "Tcorrinde"}));
    EXPECT_EQ(columnsOf(db, "PrintMods"), (QStringList{"Name", "HoroMode", "file"}));
}

// Each theme row names the file THEMEn of its position, and that file ships
// with every key of section THEME as a whole number.
TEST_F(PlacesData, ThemesMatchTheirFiles)
{
    static const QStringList keys = {
        "PerNameCol",   "TopLogoCol",     "TopLineCol",      "FrontLogoCol",      "SubHeadCol",     "HeadingCol",
        "TableBackCol", "TableHeadCol",   "CompanyNameCol",  "CompanyAddressCol", "TopLogoBackCol", "FrontLogoBackCol",
        "CircleBorderCol", "NormTextCol", "TableHeadText",   "KunBackColor",      "KunLineColor",   "KunBorderColor",
        "KunTxtColor",  "KunNumColor",    "KunLineWidth",    "KunBorderWidth"};
    QSqlQuery q(db->handle());
    // Positions count from 1, so the first row must name THEME1, the second THEME2, and so on.
    ASSERT_TRUE(q.exec("SELECT ThemeName, Themesection FROM DisplayThemes ORDER BY rowid"));
    int position = 0;
    while (q.next()) {
        ++position;
        const QString section = q.value(1).toString();
        SCOPED_TRACE(section.toStdString());
        EXPECT_FALSE(q.value(0).toString().isEmpty());
        EXPECT_EQ(section, QStringLiteral("THEME%1").arg(position));
        QFile f(Folders::programFile("DATA/INIFILES/" + section));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Empty lines are dropped, so the header must be the first line with text on it.
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first().trimmed(), "[THEME]");
        QStringList seen;
        for (const QString &line : lines.mid(1)) {
            const QString key = line.section('=', 0, 0).trimmed();
            bool ok = false;
            // Each value, taken after the first '=', must read as a decimal whole number; "0xFF"
            // or "12.5" would fail here.
            line.section('=', 1).trimmed().toLongLong(&ok);
            EXPECT_TRUE(ok) << line.toStdString();
            seen << key;
        }
        for (const QString &k : keys)
            EXPECT_TRUE(seen.contains(k)) << k.toStdString();
    }
    // At least two themes must ship, each of them checked above.
    EXPECT_GE(position, 2);
}

TEST(LanguageData, OneIncludedEnglishRowWithItsFontSizes)
{
    auto db = openShipped(QStringLiteral("EPHE/COMMON/LANGS.Dat"));
    QSqlQuery q(db->handle());
    ASSERT_TRUE(q.exec("SELECT Name, directory, Include, HeaderSize, NormalSize, SubHeadSize, KundliSize, EngSize, "
                       "SmallSize, TextSize, TextHeadSize FROM Language"));
    // The table must hold exactly one row: the later next() must find nothing.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "English");
    EXPECT_EQ(q.value(1).toString(), "ENGLISH");
    EXPECT_EQ(q.value(2).toInt(), 1);
    // The English value texts are drawn at EngSize - 2, so it must stay readable.
    EXPECT_GE(q.value(7).toInt(), 8);
    // Columns 3 to 10 are the eight size columns of the select list.
    for (int col = 3; col <= 10; ++col)
        EXPECT_GE(q.value(col).toInt(), 6) << col;
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(QFile::exists(Folders::programFile("EPHE/ENGLISH/ENGLISH.Dat")));
}

TEST(ExchangeTemplate, OneEmptyPersonTableOfTheEighteenColumns)
{
    auto db = openShipped(QStringLiteral("EPHE/COMMON/ExpTemp.ZVP"));
    EXPECT_EQ(columnsOf(db, "Person"),
              (QStringList{"Name", "Sex", "Day", "Month", "Year", "Hour", "Minutes", "seconds", "AMPM", "Country",
                           "City", "LatDeg", "LatMT", "TextNS", "LongDeg", "LongMT", "TextEW", "GMTDIFF"}));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Person").toInt(), 0);
    // The template must hold the Person table and no other.
    EXPECT_EQ(db->handle().tables().size(), 1);
}

// The entry window fills its latitude and longitude boxes from the degree
// columns as stored, so "028" must come back as "028" from both the records
// database and an exchange file made from the template.
TEST(PersonTables, DegreesComeBackWithTheirThreeDigits)
{
    // The directory and both copies are removed when dir goes out of scope.
    QTemporaryDir dir;
    for (const char *shipped : {"EPHE/COMMON/RECOS.Dat", "EPHE/COMMON/ExpTemp.ZVP"}) {
        SCOPED_TRACE(shipped);
        const QString copy = dir.filePath(QFileInfo(shipped).fileName());
        ASSERT_TRUE(QFile::copy(Folders::programFile(shipped), copy));
        // The copy may keep the shipped file's permissions, so it is made writable by its owner
        // before being opened for writing.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        {
            // The inner block closes the database before the temporary directory is removed.
            auto db = Database::open(copy);
            // The degrees are bound as text. A column that stored them as numbers would hand back
            // 28 for "028", and this test would catch it. The apostrophe in the name checks that
            // binding carries it through.
            db->exec("INSERT INTO Person (Name, LatDeg, LatMT, LongDeg, LongMT) VALUES (?, ?, ?, ?, ?)",
                     {QString("O'Neil"), QString("028"), QString("05"), QString("077"), QString("12")});
            EXPECT_EQ(db->scalar("SELECT LatDeg FROM Person").toString(), "028");
            EXPECT_EQ(db->scalar("SELECT LongDeg FROM Person").toString(), "077");
            // Looking up "o'neil" must find "O'Neil", so Name comparisons in both files ignore
            // case.
            EXPECT_EQ(db->scalar("SELECT Name FROM Person WHERE Name = ?", {QString("o'neil")}).toString(),
                      "O'Neil");
        }
    }
}

} // namespace
