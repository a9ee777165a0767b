// Two copies of the program on one records database: the person a record
// shows is saved or deleted only while its row still holds what was read.
#include "platform/Database.h"
#include "platform/Folders.h"
#include "records/Globals.h"
#include "records/clsPerson.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kAdd = QStringLiteral(
    "INSERT INTO Person (Name, Sex, Day, Month, Year, Hour, Minutes, seconds, AMPM, Country, City, LatDeg, LatMT, "
    "TextNS, LongDeg, LongMT, TextEW, GMTDIFF) VALUES (?, 2, 4, 3, 1980, 14, 5, 9, 2, 'India', ?, 18, 31, 'N', 73, 51, "
    "'E', '+05.30')");

} // namespace

// Another copy deletes the person shown and adds another, whom the engine
// gives the same row number, or changes or deletes the row. A save or a
// delete of the record changes no row, is told as a row changed by another
// copy since it was shown, and the record then shows what is stored under
// that number (the newcomer, or the person as changed).
TEST(PersonShown, ASaveOrDeleteReachesOnlyTheRowAsItWasRead)
{
    const struct {
        const char *name;
        const char *other;      // what the other copy did to Zoya's row
        const char *shownAfter; // "Name City" the record shows after; empty: as before
        bool deleting;
    } cases[] = {
        {"replaced, then saved", "DELETE FROM Person WHERE Name = 'Zoya'|INSERT Yash Yavatmal", "Yash Yavatmal", false},
        {"replaced, then deleted", "DELETE FROM Person WHERE Name = 'Zoya'|INSERT Yash Yavatmal", "Yash Yavatmal", true},
        {"moved, then saved", "UPDATE Person SET City = 'Zunheboto' WHERE Name = 'Zoya'", "Zoya Zunheboto", false},
        {"deleted, then saved", "DELETE FROM Person WHERE Name = 'Zoya'", "", false},
        {"deleted, then deleted", "DELETE FROM Person WHERE Name = 'Zoya'", "", true},
    };
    const QString rows = QStringLiteral("SELECT * FROM Person");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const DatabasePtr db = TestSupport::copyOfShippedRecords(dir);
        ASSERT_TRUE(db);
        db->exec(QStringLiteral("DELETE FROM Person"));
        db->exec(kAdd, {QStringLiteral("Asha"), QStringLiteral("Pune")});
        db->exec(kAdd, {QStringLiteral("Zoya"), QStringLiteral("Zaheerabad")});
        Globals::RecosDB = db;
        clsPerson p;
        p.SetDB(db);
        p.MoveLast();
        ASSERT_EQ(p.Name(), "Zoya");
        {
            DatabasePtr other = Database::open(db->path());
            for (const QString &step : QString::fromLatin1(c.other).split(QLatin1Char('|'))) {
                if (step.startsWith(QLatin1String("INSERT ")))
                    other->exec(kAdd, {step.section(QLatin1Char(' '), 1, 1), step.section(QLatin1Char(' '), 2, 2)});
                else
                    other->exec(step);
            }
        }
        const QStringList before = TestSupport::sortedRows(*db, rows);
        p.setPLOB(QStringLiteral("Zirakpur"));
        try {
            if (c.deleting)
                p.Delete();
            else
                p.Save();
            ADD_FAILURE() << "the change was not refused";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.cause(), DatabaseError::Cause::RowChanged) << e.what();
            EXPECT_TRUE(e.text().contains(QStringLiteral("since it was shown: nothing was changed")))
                << e.what();
            // It may have been this copy: no one is blamed.
            EXPECT_FALSE(e.text().contains(QStringLiteral("another copy"))) << e.what();
        }
        EXPECT_EQ(TestSupport::sortedRows(*db, rows), before);
        if (*c.shownAfter)
            EXPECT_EQ(p.Name() + QLatin1Char(' ') + p.PLOB(), QLatin1String(c.shownAfter));
        else
            EXPECT_EQ(p.Name() + QLatin1Char(' ') + p.PLOB(), QStringLiteral("Zoya Zirakpur"));
        EXPECT_EQ(p.Count(), before.size());
        // A save now reaches the row the record shows, or none at all.
        p.setPLOB(QStringLiteral("Wardha"));
        if (*c.shownAfter) {
            p.Save();
            const TestSupport::RowsChanged changed = TestSupport::rowsChanged(before, TestSupport::sortedRows(*db, rows));
            ASSERT_EQ(changed.came.size(), 1);
            EXPECT_TRUE(changed.came[0].startsWith(p.Name() + QLatin1Char('|'))) << qPrintable(changed.came[0]);
            EXPECT_TRUE(changed.came[0].contains(QStringLiteral("|Wardha|"))) << qPrintable(changed.came[0]);
        } else {
            EXPECT_THROW(p.Save(), DatabaseError);
            EXPECT_EQ(TestSupport::sortedRows(*db, rows), before);
        }
        Globals::RecosDB.reset();
    }
}
