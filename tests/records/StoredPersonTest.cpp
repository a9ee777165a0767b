// A stored person is read only as the merge would take it in: every value
// the merge's check refuses is refused on reading, naming the person, the
// field and the stored text, and the record keeps what it held; every value
// the merge takes reads as that same moment and place.
#include "platform/Folders.h"
#include "platform/Progress.h"
#include "records/Globals.h"
#include "records/PersonExchange.h"
#include "records/clsPerson.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct StoredCase {
    const char *what;
    const char *set;    // SET clause over a valid row: born 21/03/1990 at 18.40, Pune, +05.30
    const char *column; // the column named by the refusal; null when the row is read
    const char *stored; // the stored text named, or the moment and zone read: "21/03/1990 18.40 +05.30"
};

const StoredCase kCases[] = {
    // Read as another moment or zone before: refused.
    {"hour 25", "Hour = 25", "Hour", "Hour \"25\""},
    {"hour -1", "Hour = -1, AMPM = 1", "Hour", "Hour \"-1\""},
    {"hour 99", "Hour = 99", "Hour", "Hour \"99\""},
    {"minute 61", "Minutes = 61", "Minutes", "Minutes \"61\""},
    {"minutes 30.7", "Minutes = 30.7", "Minutes", "Minutes \"30.7\""},
    {"minutes as the text 30.7", "Minutes = '30.7'", "Minutes", "Minutes \"30.7\""},
    {"day 5.5", "Day = '5.5'", "Day", "Day \"5.5\""},
    {"day 0", "Day = 0", "Day", "Day \"0\""},
    {"month 13", "Month = 13", "Month", "Month \"13\""},
    {"31 February", "Day = 31, Month = 2", "Day", "Day \"31\", Month \"2\", Year \"1990\""},
    {"30 February", "Day = 30, Month = 2", "Day", "Day \"30\", Month \"2\", Year \"1990\""},
    {"29 February of 1990", "Day = 29, Month = 2", "Day", "Day \"29\", Month \"2\", Year \"1990\""},
    {"an empty date", "Day = NULL, Month = NULL, Year = NULL", "Day", "Day \"(empty)\""},
    {"year 1899", "Year = 1899", "Year", "Year \"1899\""},
    {"year 3001", "Year = 3001", "Year", "Year \"3001\""},
    {"GMT +25.00", "GMTDIFF = '+25.00'", "GMTDIFF", "+25.00"},
    {"GMT +14.30", "GMTDIFF = '+14.30'", "GMTDIFF", "+14.30"},
    {"GMT -12.01", "GMTDIFF = '-12.01'", "GMTDIFF", "-12.01"},
    {"sex 3", "Sex = 3", "Sex", "Sex \"3\""},
    {"sex empty", "Sex = NULL", "Sex", "Sex \"(empty)\""},
    {"AMPM 5", "AMPM = 5", "AMPM", "AMPM \"5\", Hour \"18\""},
    {"AM at hour 14", "Hour = 14, AMPM = 1", "AMPM", "AMPM \"1\", Hour \"14\""},
    {"seconds 99", "seconds = 99", "seconds", "seconds \"99\""},
    {"TextNS X", "TextNS = 'X'", "TextNS", "TextNS \"X\""},
    {"TextEW empty", "TextEW = ''", "TextEW", "TextEW \"\""},
    {"latitude 91:00", "LatDeg = '091', LatMT = 0", "LatDeg", "LatDeg \"091\", LatMT \"0\""},
    {"time correction +12.01", "TCorrVal = '+12.01'", "TCorrVal", "TCorrVal \"+12.01\""},
    {"time correction indicator x", "Tcorrinde = 'x'", "Tcorrinde", "Tcorrinde \"x\""},
    {"time correction indicator 2.5", "Tcorrinde = 2.5", "Tcorrinde", "Tcorrinde \"2.5\""},
    {"an empty name", "Name = ' '", "Name", "Name \" \""},
    // The edges the merge takes: read as stored.
    {"23:59", "Hour = 23, Minutes = 59", nullptr, "21/03/1990 23.59 +05.30"},
    {"midnight", "Hour = 0, Minutes = 0, AMPM = 1", nullptr, "21/03/1990 00.00 +05.30"},
    {"hour 24 is midnight of the next date", "Hour = 24, Minutes = 30", nullptr, "22/03/1990 00.30 +05.30"},
    {"hour 24 marked AM", "Hour = 24, Minutes = 30, AMPM = 1", nullptr, "22/03/1990 00.30 +05.30"},
    {"hour 24 without its half", "Hour = 24, Minutes = 30, AMPM = 0", nullptr, "22/03/1990 00.30 +05.30"},
    {"hour 24 of the last year's end", "Day = 30, Month = 12, Year = 3000, Hour = 24", nullptr,
     "31/12/3000 00.40 +05.30"},
    {"hour 24 past the last year", "Day = 31, Month = 12, Year = 3000, Hour = 24", "Day",
     "Day \"31\", Month \"12\", Year \"3000\", Hour \"24\": 24.40 on 31/12/3000 is 00.40 on 1 January 3001, "
     "after 31 December 3000, the last date the program takes"},
    {"29 February of 2000", "Day = 29, Month = 2, Year = 2000", nullptr, "29/02/2000 18.40 +05.30"},
    {"1 January 1900", "Day = 1, Month = 1, Year = 1900", nullptr, "01/01/1900 18.40 +05.30"},
    {"31 December 3000", "Day = 31, Month = 12, Year = 3000", nullptr, "31/12/3000 18.40 +05.30"},
    {"GMT -12.00", "GMTDIFF = '-12.00'", nullptr, "21/03/1990 18.40 -12.00"},
    {"GMT +14.00", "GMTDIFF = '+14.00'", nullptr, "21/03/1990 18.40 +14.00"},
    {"AMPM not set", "AMPM = 0", nullptr, "21/03/1990 18.40 +05.30"},
    {"seconds empty", "seconds = NULL", nullptr, "21/03/1990 18.40 +05.30"},
    {"seconds 59", "seconds = 59", nullptr, "21/03/1990 18.40 +05.30"},
    {"time correction indicator empty", "Tcorrinde = ''", nullptr, "21/03/1990 18.40 +05.30"},
    // Reals an earlier merge wrote into the text columns: the same numbers.
    {"degrees as the text of a real", "LatDeg = '18.0', LongDeg = '73.00'", nullptr, "21/03/1990 18.40 +05.30"},
};

class StoredPersonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals::RecosDB = TestSupport::copyOfShippedRecords(dir);
        ASSERT_TRUE(Globals::RecosDB);
    }
    void TearDown() override { Globals::ReleaseAll(); }

    void store(const QString &name, const char *set)
    {
        Globals::RecosDB->exec(
            QStringLiteral("INSERT INTO Person (Name, Sex, Day, Month, Year, Hour, Minutes, seconds, AMPM, Country, "
                           "LatDeg, LatMT, TextNS, LongDeg, LongMT, TextEW, City, GMTDIFF) VALUES "
                           "(?, 1, 21, 3, 1990, 18, 40, 0, 2, 'India', '018', 31, 'N', '073', 51, 'E', 'Pune', "
                           "'+05.30')"),
            {name});
        if (set)
            Globals::RecosDB->exec(QStringLiteral("UPDATE Person SET %1 WHERE Name = ?").arg(QLatin1String(set)),
                                   {name});
    }
    // The stored row as it is: the name it has after the SET clause.
    QString nameOf(qint64 rowid)
    {
        return Globals::RecosDB->scalar(QStringLiteral("SELECT Name FROM Person WHERE rowid = ?"), {rowid}).toString();
    }
    // The moment and zone the record read: "21/03/1990 18.40 +05.30".
    static QString read(const clsPerson &p)
    {
        return p.Day() + QLatin1Char('/') + p.Month() + QLatin1Char('/') + p.Year() + QLatin1Char(' ')
               + p.GetBirthTime() + QLatin1Char(' ') + p.GMTDIFF();
    }

    // Whether the merge takes the stored row in: its carried columns, value
    // for value, in a person file merged through the merge's own reading.
    std::optional<QString> mergeRefusal(qint64 rowid, const QString &file)
    {
        QStringList quoted;
        for (const QString &c : PersonExchange::Columns())
            quoted << Database::quoteId(c);
        RowReader q(*Globals::RecosDB,
                    QStringLiteral("SELECT %1 FROM Person WHERE rowid = ?").arg(quoted.join(QLatin1Char(','))), {rowid});
        EXPECT_TRUE(q.next());
        QVariantList row;
        for (int i = 0; i < PersonExchange::Columns().size(); ++i)
            row << q.value(i);
        PersonExchange::WriteFile(Folders::programFile(QStringLiteral("EPHE/COMMON/ExpTemp.ZVP")), file, {row});
        NullProgress quiet;
        try {
            PersonExchange::ReadFile(file, quiet);
        } catch (const DatabaseError &e) {
            return e.text();
        }
        return std::nullopt;
    }

    QTemporaryDir dir;
    TestSupport::UserDir user;
};

TEST_F(StoredPersonTest, AStoredPersonIsReadOnlyAsTheMergeTakesIt)
{
    store(QStringLiteral("Kept"), nullptr);
    int n = 0;
    for (const StoredCase &c : kCases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("Stored %1").arg(++n);
        store(name, c.set);
        const qint64 rowid = Globals::RecosDB->scalar(QStringLiteral("SELECT max(rowid) FROM Person")).toLongLong();
        const QString stored = nameOf(rowid);
        clsPerson p;
        ASSERT_EQ(p.FindPerson(QStringLiteral("Kept")), 1);
        bool refused = false;
        try {
            EXPECT_EQ(p.FindPerson(stored), 1);
        } catch (const StoredValueError &e) {
            refused = true;
            ASSERT_TRUE(c.column) << e.text().toStdString();
            EXPECT_EQ(e.columns().value(0), QString::fromLatin1(c.column));
            EXPECT_EQ(e.stored(), QString::fromUtf8(c.stored));
            // The message names the person, the field's column and the stored text.
            const QString text = e.text();
            if (!stored.trimmed().isEmpty()) {
                EXPECT_TRUE(text.contains(stored)) << text.toStdString();
            }
            EXPECT_TRUE(text.contains(QString::fromLatin1(c.column))) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.stored))) << text.toStdString();
            // The record keeps what it held.
            EXPECT_EQ(p.Name(), QStringLiteral("Kept"));
            EXPECT_EQ(read(p), QStringLiteral("21/03/1990 18.40 +05.30"));
        }
        EXPECT_EQ(refused, c.column != nullptr);
        if (!refused) {
            EXPECT_EQ(read(p), QString::fromLatin1(c.stored));
        }

        // The merge decides the same; the time correction is no column of its files.
        if (c.column && (c.column == std::string("TCorrVal") || c.column == std::string("Tcorrinde")))
            continue;
        const auto merge = mergeRefusal(rowid, dir.filePath(QStringLiteral("case%1.ZVP").arg(n)));
        EXPECT_EQ(merge.has_value(), refused) << (merge ? merge->toStdString() : std::string());
        if (merge && c.column) {
            EXPECT_TRUE(merge->contains(QString::fromLatin1(c.column))) << merge->toStdString();
        }
    }
}

// A row of hour 24, whichever half it is marked with, comes in by a merge as
// 00 of the next date in the morning, and the record reads a stored one so
// and saves it back so: one moment, in the form every save writes.
TEST_F(StoredPersonTest, HourTwentyFourIsTheMorningOfTheNextDate)
{
    const auto row = [](const char *name, int day, int month, int year, int ampm) {
        return QVariantList{QString::fromLatin1(name), 1, day, month, year, 24, 30, 0, ampm, QStringLiteral("India"),
                            QStringLiteral("018"), 31, QStringLiteral("N"), QStringLiteral("073"), 51,
                            QStringLiteral("E"), QStringLiteral("Pune"), QStringLiteral("+05.30")};
    };
    const QString file = dir.filePath(QStringLiteral("late.ZVD"));
    PersonExchange::WriteFile(Folders::programFile(QStringLiteral("EPHE/COMMON/ExpTemp.ZVP")), file,
                              {row("Late PM", 21, 3, 1990, 2), row("Late AM", 31, 12, 1999, 1),
                               row("Late none", 28, 2, 1980, 0)});
    NullProgress quiet;
    EXPECT_EQ(PersonExchange::MergeFile(file, *Globals::RecosDB, quiet), 3);
    const auto stored = [](const char *name) {
        return Globals::RecosDB
            ->scalar(QStringLiteral("SELECT Day || '/' || Month || '/' || Year || ' ' || Hour || ':' || Minutes || "
                                    "' ' || AMPM FROM Person WHERE Name = ?"),
                     {QString::fromLatin1(name)})
            .toString();
    };
    EXPECT_EQ(stored("Late PM"), QStringLiteral("22/3/1990 0:30 1"));
    EXPECT_EQ(stored("Late AM"), QStringLiteral("1/1/2000 0:30 1"));
    EXPECT_EQ(stored("Late none"), QStringLiteral("29/2/1980 0:30 0"));

    // Stored so by an older save: read as that moment, marked as its morning.
    store(QStringLiteral("Older"), "Hour = 24, Minutes = 30, AMPM = 2");
    clsPerson p;
    ASSERT_EQ(p.FindPerson(QStringLiteral("Older")), 1);
    EXPECT_EQ(read(p), QStringLiteral("22/03/1990 00.30 +05.30"));
    EXPECT_EQ(p.Hour(), QStringLiteral("0"));
    EXPECT_EQ(p.AMPM(), QStringLiteral("1"));
    EXPECT_EQ(p.GetBirthTimeFull(), QStringLiteral("12:30 AM"));
    p.SetDB(Globals::RecosDB);
    p.MoveLast();
    ASSERT_EQ(p.Name(), QStringLiteral("Older"));
    p.Save();
    EXPECT_EQ(stored("Older"), QStringLiteral("22/3/1990 0:30 1"));
}

// Names come in without blanks at their ends, where no one sees them and
// they would make the name another than the one shown; a stored name that
// has them is still found as stored.
TEST_F(StoredPersonTest, NamesAreStoredWithoutBlanksAtTheirEndsAndFoundAsStored)
{
    PersonExchange::Rows rows{{QStringLiteral(" Dilip  "), 1, 5, 3, 1990, 7, 5, 0, 1, QStringLiteral("India"),
                               QStringLiteral("019"), 4, QStringLiteral("N"), QStringLiteral("072"), 53,
                               QStringLiteral("E"), QStringLiteral("Mumbai"), QStringLiteral("+05.30")}};
    const QString file = dir.filePath(QStringLiteral("dilip.ZVP"));
    PersonExchange::WriteFile(Folders::programFile(QStringLiteral("EPHE/COMMON/ExpTemp.ZVP")), file, rows);
    NullProgress quiet;
    EXPECT_EQ(PersonExchange::MergeFile(file, *Globals::RecosDB, quiet), 1);
    EXPECT_EQ(Globals::RecosDB->scalar(QStringLiteral("SELECT Name FROM Person")).toString(), QStringLiteral("Dilip"));

    // The record's own save stores the name so as well, over the row it read.
    store(QStringLiteral("Asha "), nullptr);
    clsPerson p;
    EXPECT_EQ(p.FindPerson(QStringLiteral("Asha")), 0);
    ASSERT_EQ(p.FindPerson(QStringLiteral("Asha ")), 1);
    p.SetDB(Globals::RecosDB);
    p.MoveFirst();
    ASSERT_EQ(p.Name(), QStringLiteral("Asha"));
    p.Save();
    EXPECT_EQ(Globals::RecosDB
                  ->scalar(QStringLiteral("SELECT group_concat('[' || Name || ']') FROM (SELECT Name FROM Person "
                                          "ORDER BY rowid)"))
                  .toString(),
              QStringLiteral("[Dilip],[Asha]"));
}

} // namespace
