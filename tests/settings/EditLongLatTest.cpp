/*
 * Drives the options window frmEditLongLat the way a user would, by clicking its buttons, typing
 * into its boxes and picking list entries, and then checks what reached the City and Country
 * tables or the settings. The cases are grouped as cities, countries, calculation and details, and
 * the window itself, and one plain test covers PlaceText's packing of angles. Open hands back the
 * window that already exists, so a test that wants a freshly loaded window first closes the old
 * one and flushes deferred deletes. Several tests open a second connection to the same database
 * file to act as another copy of the program, and then check that a stale Modify or Delete writes
 * no row.
 */
#include "controls/ImageButton.h"
#include "app/AppWiring.h"
#include "entry/PlaceFields.h"
#include "entry/frmLogin.h"
#include "settings/PlaceText.h"
#include "settings/frmEditLongLat.h"
#include "startup/SessionReset.h"
#include "records/StringTable.h"

#include "SettingsFixture.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Fixture for the options window tests, built on SettingsFixture. Its static helpers stand in for
// user actions on combo boxes and line edits, so each test reads as a sequence of clicks and
// typing.
class EditLongLatTest : public SettingsFixture {
protected:
    // Goes through frmEditLongLat::Open, so while a window exists the same window comes back
    // switched to the requested tab. Tests that need a reload must close it and process
    // DeferredDelete before calling this again.
    frmEditLongLat *open(int tab)
    {
        frmEditLongLat *w = frmEditLongLat::Open(tab);
        return w;
    }
    // Picks a list entry as a click does; the n-th entry of that name.
    static void pick(QComboBox *list, const QString &name, int nth = 0)
    {
        // Scans every entry in order and counts only those whose text equals the name exactly.
        // This lets tests tell apart repeated names such as the seven Victorias.
        for (int i = 0; i < list->count(); ++i) {
            if (list->itemText(i) != name)
                continue;
            // The post-decrement skips the first nth matches. With nth = 1, the first "Sydney"
            // sees 1 > 0 and is skipped, leaving nth at 0, and the second sees 0 > 0 fail and is
            // picked.
            if (nth-- > 0)
                continue;
            list->setCurrentIndex(i);
            // activated is the signal a real click emits, and setCurrentIndex alone does not emit
            // it. It is emitted by hand here so the window's load-the-row handler runs.
            emit list->activated(i);
            return;
        }
        // A missing entry fails the test without aborting it. The expectations that follow then
        // show what the window holds instead.
        ADD_FAILURE() << "no entry " << name.toStdString();
    }
    static void type(QComboBox *box, const QString &text)
    {
        // As typed over the whole box (keyClicks knows no letters beyond ASCII).
        box->lineEdit()->selectAll();
        // Because the whole text is selected first, insert replaces it instead of appending. That
        // matches the user retyping the box and fires the line edit's text-change signals.
        box->lineEdit()->insert(text);
    }
    static void leave(QLineEdit *box)
    {
        // TabFocusReason marks this as the user moving to the next field. The last leaving test
        // shows that ActiveWindowFocusReason raises no warning, so the reason chosen here decides
        // whether validation runs.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    static QStringList entries(const QComboBox *list)
    {
        // Copies the list's texts in display order. Tests use the copy both for membership checks
        // and for checking the sort order.
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }
};

// ------------------------------------------------------------------ cities

TEST_F(EditLongLatTest, ANewCityIsStoredInTheTablesFormsAndShownBackInTheBoxesForms)
{
    // One case per new city. lat and longy are the texts typed into the masked boxes, north and
    // east pick the radio buttons, storedLat and storedLong are the packed integers expected in
    // the row, and gmt is the difference the chosen country brings in.
    const struct {
        QString name, lat;
        bool north;
        QString longy;
        bool east;
        QString country;
        int storedLat, storedLong;
        QString noso, eawe, gmt;
    } cases[] = {
        {"Lakeside Halt", "012:34", true, "076:05", true, "India", 1234, 7605, "N", "E", "+05.30"},
        {"Ma'alot Ridge", "032:58", false, "135:15", false, "Israel", 3258, 13515, "S", "W", "+02.00"},
        {"Côte O'Neill", "000:00", true, "179:59", false, "Côte d'Ivoire", 0, 17959, "N", "W", "+00.00"},
    };
    // Every case opens its own window and closes it, so each starts from a freshly loaded list.
    // The second half then checks the stored row after a reload, not the boxes the user left
    // behind.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        frmEditLongLat *w = open(frmEditLongLat::CitiesTab);
        w->cmdAdd->click();
        // Add switches the tab to ModeAdd and resets the boxes to 000:00, north and east, whatever
        // city was shown before.
        EXPECT_EQ(w->Mode(), frmEditLongLat::ModeAdd);
        EXPECT_EQ(w->txtLat->text(), "000:00");
        EXPECT_EQ(w->txtLong->text(), "000:00");
        EXPECT_TRUE(w->optNorth->isChecked());
        EXPECT_TRUE(w->optEast->isChecked());
        type(w->cmbCityList, c.name);
        w->txtLat->setText(c.lat);
        (c.north ? w->optNorth : w->optSouth)->setChecked(true);
        w->txtLong->setText(c.longy);
        (c.east ? w->optEast : w->optWest)->setChecked(true);
        type(w->cbocCountry, c.country);
        // The difference is never typed. It comes from the country just typed, for example India
        // gives +05.30, and that is the value Save writes.
        EXPECT_EQ(w->txtCitGMT->text(), c.gmt);
        w->cmdSave->click();
        // titles() joins the titles of any messages shown, so a failure names what the window
        // complained about.
        EXPECT_TRUE(recorder->messages.empty()) << titles().join(',').toStdString();
        EXPECT_EQ(w->Mode(), frmEditLongLat::ModeNone);
        EXPECT_FALSE(w->txtLat->isEnabled());

        // Checking for exactly one row with the name shows that Save added one row and did not
        // also touch an existing one.
        EXPECT_EQ(count("City", "City", c.name), 1);
        // Degrees and minutes are packed as degrees * 100 + minutes. For example "012:34" is
        // stored as 1234, and "179:59" west is stored as 17959 with EaWe "W".
        EXPECT_EQ(cityField(c.name, "Lat").toInt(), c.storedLat);
        EXPECT_EQ(cityField(c.name, "Longy").toInt(), c.storedLong);
        EXPECT_EQ(cityField(c.name, "NOSO").toString(), c.noso);
        EXPECT_EQ(cityField(c.name, "EaWe").toString(), c.eawe);
        EXPECT_EQ(cityField(c.name, "Country").toString(), c.country);
        EXPECT_EQ(cityField(c.name, "GMTDIFF").toString(), c.gmt);
        EXPECT_TRUE(entries(w->cmbCityList).contains(c.name));
        w->close();
        // Processing DeferredDelete destroys the closed window, so the next open() builds and
        // loads a new one from the database.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // A window loaded anew shows the stored row in the boxes' forms.
        frmEditLongLat *again = open(frmEditLongLat::CitiesTab);
        // Reading the row back must reproduce the original box texts, with zero-padded degrees, so
        // "000:00" for latitude 0 comes back unchanged.
        pick(again->cmbCityList, c.name);
        EXPECT_EQ(again->txtLat->text(), c.lat);
        EXPECT_EQ(again->txtLong->text(), c.longy);
        EXPECT_EQ(again->optNorth->isChecked(), c.north);
        EXPECT_EQ(again->optSouth->isChecked(), !c.north);
        EXPECT_EQ(again->optEast->isChecked(), c.east);
        EXPECT_EQ(again->cbocCountry->currentText(), c.country);
        EXPECT_EQ(again->txtCitGMT->text(), c.gmt);
        again->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(EditLongLatTest, EntriesOfOneNameShowTheirOwnRows)
{
    // The list is sorted, the table is not: each entry keeps its own row.
    frmEditLongLat *w = open(frmEditLongLat::CitiesTab);
    // The shipped table holds two cities called Sydney. The order of the two same-named entries is
    // not fixed, so the countries are checked as a set below.
    const QStringList names = entries(w->cmbCityList);
    EXPECT_EQ(names.count(QStringLiteral("Sydney")), 2);
    pick(w->cmbCityList, "Sydney", 0);
    const QString first = w->cbocCountry->currentText();
    pick(w->cmbCityList, "Sydney", 1);
    const QString second = w->cbocCountry->currentText();
    // One entry must show Australia and the other Canada. If both showed the same country, the
    // list would be mapping both entries to one row.
    EXPECT_EQ(QStringList({first, second}).count(QStringLiteral("Australia")), 1);
    EXPECT_EQ(QStringList({first, second}).count(QStringLiteral("Canada")), 1);
    pick(w->cmbCityList, "Delhi");
    // Delhi checks a row of the shipped table against its display form. The stored 2839 is shown
    // as "028:39".
    EXPECT_EQ(w->txtLat->text(), "028:39");
    EXPECT_EQ(w->txtLong->text(), "077:14");
    EXPECT_EQ(w->txtCitGMT->text(), "+05.30");
}

TEST_F(EditLongLatTest, TheListsAreSortedWithoutRegardToCase)
{
    frmEditLongLat *w = open(frmEditLongLat::CitiesTab);
    w->cmdAdd->click();
    type(w->cmbCityList, "aaa village");
    type(w->cbocCountry, "India");
    // No latitude or longitude is typed, so Save stores the defaults from Add. The country India
    // supplies the difference.
    w->cmdSave->click();
    const QStringList names = entries(w->cmbCityList);
    const int at = names.indexOf("aaa village");
    ASSERT_GE(at, 0);
    // In a case-sensitive order the lowercase "aaa village" would sort after every capitalised
    // name. Here it must come before "Abancay".
    EXPECT_LT(at, names.indexOf("Abancay"));
    EXPECT_EQ(w->cmbCityList->currentText(),
              "aaa village"); // the new city is the one shown
    // Checking every adjacent pair proves the whole list is sorted without regard to case, not
    // just the new entry's position.
    for (int i = 1; i < names.size(); ++i)
        ASSERT_LE(names[i - 1].compare(names[i], Qt::CaseInsensitive), 0) << names[i].toStdString();

    // A Modify right after changes the new row and no other.
    const int rows = Globals::RecosDB->scalar("SELECT COUNT(*) FROM City").toInt();
    // Counts rows already at 1107 before the Modify, so the check below sees exactly one more row
    // reach that value.
    const auto atLat = [] { return Globals::RecosDB->scalar("SELECT COUNT(*) FROM City WHERE Lat = 1107").toInt(); };
    const int before = atLat();
    w->cmdChange->click();
    // "011:07" packs to 11 * 100 + 7 = 1107.
    w->txtLat->setText("011:07");
    w->cmdSave->click();
    EXPECT_EQ(cityField("aaa village", "Lat").toInt(), 1107);
    EXPECT_EQ(atLat(), before + 1);
    // An unchanged row count shows the Modify updated the new row in place and added nothing.
    EXPECT_EQ(Globals::RecosDB->scalar("SELECT COUNT(*) FROM City").toInt(), rows);
}

TEST_F(EditLongLatTest, ModifyChangesTheShownRowAndKeepsTheOldNameInTheList)
{
    frmEditLongLat *w = open(frmEditLongLat::CitiesTab);
    // Abancay's stored NOSO is S and EaWe is W, and picking it sets the radio buttons to match.
    pick(w->cmbCityList, "Abancay"); // a southern city
    EXPECT_TRUE(w->optSouth->isChecked());
    EXPECT_TRUE(w->optWest->isChecked());
    w->cmdChange->click();
    EXPECT_TRUE(w->txtLat->isEnabled());
    w->txtLong->setText("072:54");
    // Only the longitude was typed. The stored latitude 1338 must survive, so Save writes back the
    // unchanged boxes rather than blanking them.
    w->cmdSave->click();
    EXPECT_EQ(cityField("Abancay", "NOSO").toString(), "S");
    EXPECT_EQ(cityField("Abancay", "Longy").toInt(), 7254);
    EXPECT_EQ(cityField("Abancay", "Lat").toInt(), 1338);

    // A second Modify without a new choice changes the same row again.
    w->cmdChange->click();
    // A second Change without picking again still targets the row saved a moment ago. It does so
    // even though the name box now holds a new name.
    type(w->cmbCityList, "Abancay O'Higgins");
    w->cmdSave->click();
    EXPECT_EQ(count("City", "City", "Abancay"), 0);
    EXPECT_EQ(count("City", "City", "Abancay O'Higgins"), 1);
    EXPECT_EQ(cityField("Abancay O'Higgins", "Longy").toInt(), 7254);
    EXPECT_EQ(cityField("Abancay O'Higgins", "Country").toString(), "Peru");
    // The list is not rebuilt by a Modify, so the old name stays listed and the new one is not
    // listed until the window is reloaded.
    EXPECT_TRUE(entries(w->cmbCityList).contains("Abancay"));
    EXPECT_FALSE(entries(w->cmbCityList).contains("Abancay O'Higgins"));
}

TEST_F(EditLongLatTest, DeleteRemovesTheCityAtOnceWithoutAQuestion)
{
    frmEditLongLat *w = open(frmEditLongLat::CitiesTab);
    const int before = Globals::RecosDB->scalar("SELECT COUNT(*) FROM City").toInt();
    // The leading quote in "'Afak" has to be treated as part of the name for the delete to find
    // its row.
    pick(w->cmbCityList, "'Afak");
    w->cmdDelete->click();
    // An empty recorder shows that Delete asked no confirmation question.
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_EQ(count("City", "City", "'Afak"), 0);
    EXPECT_EQ(Globals::RecosDB->scalar("SELECT COUNT(*) FROM City").toInt(), before - 1);
    EXPECT_FALSE(entries(w->cmbCityList).contains("'Afak"));
    // A name that no row has deletes nothing.
    type(w->cmbCityList, "Nowhere' OR '1'='1");
    w->cmdDelete->click();
    EXPECT_EQ(Globals::RecosDB->scalar("SELECT COUNT(*) FROM City").toInt(), before - 1);
}

// Another copy of the program deletes the city shown and adds another,
// which the engine gives the same row number, or changes or deletes it.
// Modify then Save, or Delete, changes no row, and the user is told that
// the row was changed since it was shown, without saying by whom (it may
// have been this copy). A Delete shows what is stored now (the row under
// the same number, else the first city). A Save keeps what the user typed:
// over the same city, where the user typed nothing the boxes show what is
// stored now, and a second Save stores it there; a city deleted or replaced
// is offered as a new city, which a second Save adds.
TEST_F(EditLongLatTest, ACityChangedByAnotherCopySinceItWasShownIsNotChanged)
{
    // One case per change made by the other copy. other holds one or more SQL statements separated
    // by ';'. deleting chooses Delete instead of Modify and Save. told and mode are read only for
    // the saving cases, and shown only for the deleting cases, where it is never null.
    const struct {
        const char *name;
        const char *other;  // what the other copy did to Zywiec
        const char *shown;  // a delete: the city shown after; empty: the first of the list
        const char *gmt;    // its difference shown after
        bool deleting;
        const char *told;   // a save: what the user is told
        int mode;           // a save: the change kept for another Save
    } cases[] = {
        {"replaced, then saved", "DELETE FROM City WHERE City = 'Zywiec';"
         "INSERT INTO City VALUES ('Newtown', 2230, 5510, 'S', 'E', 'Mauritius', '+04.00')", nullptr, "+01.00", false,
         "was deleted or replaced since it was shown", frmEditLongLat::ModeAdd},
        {"replaced, then deleted", "DELETE FROM City WHERE City = 'Zywiec';"
         "INSERT INTO City VALUES ('Newtown', 2230, 5510, 'S', 'E', 'Mauritius', '+04.00')", "Newtown", "+04.00", true},
        {"its difference changed, then saved", "UPDATE City SET GMTDIFF = '+02.00' WHERE City = 'Zywiec'", nullptr,
         "+02.00", false, "was changed since it was shown", frmEditLongLat::ModeChange},
        {"deleted, then saved", "DELETE FROM City WHERE City = 'Zywiec'", nullptr, "+01.00", false,
         "was deleted or replaced since it was shown", frmEditLongLat::ModeAdd},
        {"deleted, then deleted", "DELETE FROM City WHERE City = 'Zywiec'", "", nullptr, true},
    };
    // Every row of City read as text, used to show that the stale click wrote nothing.
    const QString rows = QStringLiteral("SELECT * FROM City");
    // A short list is enough to show it, and quick to read again.
    Globals::RecosDB->exec(QStringLiteral("DELETE FROM City WHERE rowid > 100"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing both names first means each case starts with exactly one Zywiec and no Newtown,
        // whatever the previous case left behind.
        Globals::RecosDB->exec(QStringLiteral("DELETE FROM City WHERE City IN ('Zywiec', 'Newtown')"));
        Globals::RecosDB->exec(
            QStringLiteral("INSERT INTO City VALUES ('Zywiec', 4941, 1912, 'N', 'E', 'Poland', '+01.00')"));
        frmEditLongLat *w = open(frmEditLongLat::CitiesTab);
        pick(w->cmbCityList, QStringLiteral("Zywiec"));
        // This assertion confirms the window loaded Zywiec's own row before the other copy changes
        // it.
        ASSERT_EQ(w->txtCitGMT->text(), QStringLiteral("+01.00"));
        {
            // The second connection is scoped to this block, so it is gone before the window acts,
            // just as another running copy would have finished its write.
            DatabasePtr other = Database::open(Globals::RecosDB->path());
            // Splitting on ';' turns the replaced cases into a DELETE followed by an INSERT.
            // Neither string ends in ';', so there is no empty statement to run.
            for (const QString &sql : QString::fromLatin1(c.other).split(QLatin1Char(';')))
                other->exec(sql);
        }
        // Snapshot taken after the other copy's change. Comparing with it below proves the
        // window's click wrote no row.
        const QStringList before = TestSupport::sortedRows(*Globals::RecosDB, rows);
        recorder->messages.clear();
        if (c.deleting) {
            w->cmdDelete->click();
        } else {
            w->cmdChange->click();
            w->txtLat->setText(QStringLiteral("050:00"));
            w->cmdSave->click();
        }
        // Exactly one message must appear, telling the user about the stale row and nothing else.
        ASSERT_EQ(recorder->messages.size(), 1u) << titles().join(',').toStdString();
        const QString told = recorder->messages[0].text;
        // The message must not blame another copy, because the same change can come from this
        // program's own entry window, as the next test shows.
        EXPECT_FALSE(told.contains(QStringLiteral("another copy"))) << qPrintable(told);
        EXPECT_EQ(TestSupport::sortedRows(*Globals::RecosDB, rows), before);
        // The list shows Zywiec exactly when a row of that name still exists. After a delete by
        // the other copy it is gone from both.
        EXPECT_EQ(entries(w->cmbCityList).contains(QStringLiteral("Zywiec")), count("City", "City", "Zywiec") > 0);
        if (c.deleting) {
            EXPECT_TRUE(told.contains(QStringLiteral("since it was shown: nothing was changed. What is stored now is "
                                                     "shown")))
                << qPrintable(told);
            EXPECT_EQ(w->CityMode(), frmEditLongLat::ModeNone);
            EXPECT_FALSE(w->txtLat->isEnabled());
            // An empty shown string means the first entry of the list. For example, after Zywiec
            // was deleted and no row took its number, the window falls back to the first city.
            const QString shown = *c.shown ? QString::fromLatin1(c.shown) : w->cmbCityList->itemText(0);
            EXPECT_EQ(w->cmbCityList->currentText(), shown);
            // gmt is null only in the case where no specific row is shown, so its difference is
            // not checked.
            if (c.gmt)
                EXPECT_EQ(w->txtCitGMT->text(), QLatin1String(c.gmt));
            delete w;
            continue;
        }
        EXPECT_TRUE(told.contains(QStringLiteral("The city \"Zywiec\" ") + QLatin1String(c.told))) << qPrintable(told);
        EXPECT_TRUE(told.contains(QStringLiteral("What you typed is kept"))) << qPrintable(told);
        // What the user typed is kept; what another changed and the user did not type shows as stored now.
        EXPECT_EQ(w->CityMode(), c.mode);
        EXPECT_TRUE(w->txtLat->isEnabled());
        EXPECT_EQ(w->cmbCityList->currentText(), QStringLiteral("Zywiec"));
        // The typed latitude 050:00 is kept. The longitude 019:12 was not typed, so it shows the
        // stored 1912.
        EXPECT_EQ(w->txtLat->text(), QStringLiteral("050:00"));
        EXPECT_EQ(w->txtLong->text(), QStringLiteral("019:12"));
        // In the deleted and replaced cases the difference stays at the +01.00 shown before. In
        // the changed case it shows +02.00, the value the other copy stored.
        EXPECT_EQ(w->txtCitGMT->text(), QLatin1String(c.gmt));
        recorder->messages.clear();
        w->cmdSave->click();
        EXPECT_TRUE(recorder->messages.empty()) << qPrintable(recorder->messages[0].text);
        EXPECT_EQ(count("City", "City", "Zywiec"), 1);
        // The second Save stores the typed latitude as 50 * 100 + 0 = 5000, over the same row or
        // as a new one.
        EXPECT_EQ(cityField(QStringLiteral("Zywiec"), "Lat").toInt(), 5000);
        EXPECT_EQ(cityField(QStringLiteral("Zywiec"), "GMTDIFF").toString(), QLatin1String(c.gmt));
        // Newtown must survive when the other copy added it. An Add of Zywiec must not overwrite
        // the row that took its number.
        EXPECT_EQ(count("City", "City", "Newtown"), QString::fromLatin1(c.other).contains("Newtown") ? 1 : 0);
        delete w;
    }
}

// The entry window's Save beside the city changes the city the options
// window shows: this copy changed it. A Modify and Save there is not
// blamed on another copy, keeps what the user typed, and a second Save
// stores it over the city as the entry window left it.
TEST_F(EditLongLatTest, TheEntryWindowsCitySaveUnderTheCityShownKeepsWhatTheUserTyped)
{
    Globals::RecosDB->exec(QStringLiteral("DELETE FROM City WHERE rowid > 100"));
    // A short table with one known Zywiec row keeps this test independent of the shipped data.
    Globals::RecosDB->exec(QStringLiteral("INSERT INTO City VALUES ('Zywiec', 4941, 1912, 'N', 'E', 'Poland', '+01.00')"));
    frmEditLongLat *w = open(frmEditLongLat::CitiesTab);
    pick(w->cmbCityList, QStringLiteral("Zywiec"));
    w->cmdChange->click();
    // A Modify is left in progress with only the longitude typed, 019:30, before the entry window
    // touches the same city.
    w->txtLong->setText(QStringLiteral("019:30"));

    frmLogin login;
    login.Load();
    login.personPlace->setCountryText(QStringLiteral("Poland"));
    login.personPlace->city->setEditText(QStringLiteral("Zywiec"));
    login.personPlace->lati->setText(QStringLiteral("049:45"));
    login.personPlace->longi->setText(QStringLiteral("019:12"));
    login.personPlace->ns->setText(QStringLiteral("N"));
    login.personPlace->ew->setText(QStringLiteral("E"));
    login.personPlace->gmt->setText(QStringLiteral("+01.00"));
    recorder->messages.clear();
    // The entry window's city button stores the place typed there. Its latitude 049:45 reaches the
    // row as 4945, as asserted next.
    login.cmdAdHorCity->click();
    ASSERT_TRUE(recorder->messages.empty()) << qPrintable(recorder->messages[0].text);
    ASSERT_EQ(cityField(QStringLiteral("Zywiec"), "Lat").toInt(), 4945);

    w->cmdSave->click();
    ASSERT_EQ(recorder->messages.size(), 1u) << titles().join(',').toStdString();
    const QString told = recorder->messages[0].text;
    EXPECT_TRUE(told.contains(QStringLiteral("The city \"Zywiec\" was changed since it was shown"))) << qPrintable(told);
    EXPECT_FALSE(told.contains(QStringLiteral("another copy"))) << qPrintable(told);
    // The options window's Save was refused, so the stored longitude is still the entry window's
    // 1912, not the typed 1930.
    EXPECT_EQ(cityField(QStringLiteral("Zywiec"), "Longy").toInt(), 1912);
    // The latitude the entry window stored, the longitude the user typed.
    EXPECT_EQ(w->txtLat->text(), QStringLiteral("049:45"));
    EXPECT_EQ(w->txtLong->text(), QStringLiteral("019:30"));
    EXPECT_EQ(w->CityMode(), frmEditLongLat::ModeChange);
    recorder->messages.clear();
    // This time nothing has changed since the refusal reloaded the row, so Save goes through.
    w->cmdSave->click();
    EXPECT_TRUE(recorder->messages.empty()) << qPrintable(recorder->messages[0].text);
    EXPECT_EQ(count("City", "City", "Zywiec"), 1);
    EXPECT_EQ(cityField(QStringLiteral("Zywiec"), "Lat").toInt(), 4945);
    // The final row combines both windows' changes. The latitude 4945 comes from the entry window
    // and the longitude 1930 from the options window.
    EXPECT_EQ(cityField(QStringLiteral("Zywiec"), "Longy").toInt(), 1930);
}

// The same for a country: a Modify of a country another copy replaced
// since it was shown changes nothing and shows the country stored now.
TEST_F(EditLongLatTest, ACountryReplacedByAnotherCopySinceItWasShownIsNotChanged)
{
    // Ruritania is added before the window opens, so it is in the country list that the window
    // loads.
    Globals::RecosDB->exec(QStringLiteral("INSERT INTO Country VALUES ('Ruritania', '+01.00')"));
    frmEditLongLat *w = open(frmEditLongLat::CountriesTab);
    pick(w->cboCNTRY, QStringLiteral("Ruritania"));
    {
        DatabasePtr other = Database::open(Globals::RecosDB->path());
        // The other copy deletes the shown country and adds Borduria, the same change as the city
        // "replaced" case.
        other->exec(QStringLiteral("DELETE FROM Country WHERE Name = 'Ruritania'"));
        other->exec(QStringLiteral("INSERT INTO Country VALUES ('Borduria', '+03.00')"));
    }
    const QString rows = QStringLiteral("SELECT * FROM Country");
    const QStringList before = TestSupport::sortedRows(*Globals::RecosDB, rows);
    w->cmdCModify->click();
    w->txtGMTDiff->setText(QStringLiteral("+02.00"));
    w->cmdCSave->click();
    ASSERT_EQ(recorder->messages.size(), 1u) << titles().join(',').toStdString();
    EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("was changed since it was shown")))
        << qPrintable(recorder->messages[0].text);
    EXPECT_FALSE(recorder->messages[0].text.contains(QStringLiteral("another copy")))
        << qPrintable(recorder->messages[0].text);
    EXPECT_EQ(TestSupport::sortedRows(*Globals::RecosDB, rows), before);
    // After the refusal the tab shows what is stored now, Borduria with +03.00, and its mode is
    // back to ModeNone.
    EXPECT_EQ(w->cboCNTRY->currentText(), QStringLiteral("Borduria"));
    EXPECT_EQ(w->txtGMTDiff->text(), QStringLiteral("+03.00"));
    EXPECT_FALSE(entries(w->cboCNTRY).contains(QStringLiteral("Ruritania")));
    EXPECT_EQ(w->CountryMode(), frmEditLongLat::ModeNone);
}

// Seven rows of the shipped table are named Victoria, each in another
// country and most with another difference from GMT than their country's.
TEST_F(EditLongLatTest, ModifyAndDeleteChangeExactlyTheRowShownAmongRepeatedNames)
{
    // The seven Victorias in the order the list shows them. pick(…, i) then reaches the row of
    // victorias[i].
    const struct {
        const char *country, *gmt;
    } victorias[] = {{"Argentina", "-03.00"},  {"Canada", "-08.00"},     {"Chile", "-04.00"},
                     {"Hong Kong", "+08.00"},  {"Philippines", "+08.00"}, {"Seychelles", "+04.00"},
                     {"United States", "-06.00"}};
    // The country is bound as a parameter, and only the column name is pasted into the query.
    // Every call here passes a fixed column name.
    auto rowOf = [](const char *country, const char *column) {
        return Globals::RecosDB->scalar(
            QStringLiteral("SELECT %1 FROM City WHERE City = 'Victoria' AND Country = ?").arg(column),
            {QString::fromUtf8(country)});
    };
    frmEditLongLat *w = open(frmEditLongLat::CitiesTab);
    ASSERT_EQ(count("City", "City", "Victoria"), 7);
    for (int i = 0; i < 7; ++i) {
        const auto &v = victorias[i];
        SCOPED_TRACE(v.country);
        // The i-th Victoria in the list must load the row of the i-th country. This checks that
        // each list entry keeps its own row and is not found again by name.
        pick(w->cmbCityList, "Victoria", i);
        EXPECT_EQ(w->cbocCountry->currentText(), v.country);
        EXPECT_EQ(w->txtCitGMT->text(), v.gmt); // the city's own, not its country's
        w->cmdChange->click();
        // For i = 0 this types "010:10" and for i = 6 "016:16", so each row gets a latitude no
        // other row has.
        w->txtLat->setText(QStringLiteral("0%1:1%2").arg(10 + i).arg(i));
        w->cmdSave->click();
        EXPECT_TRUE(recorder->messages.empty()) << titles().join(',').toStdString();
        // The expected value is (10 + i) * 100 + 10 + i. For example i = 3 gives 13 * 100 + 13 =
        // 1313.
        EXPECT_EQ(rowOf(v.country, "Lat").toInt(), (10 + i) * 100 + 10 + i);
        // The city's own difference is written back unchanged and is not replaced by its
        // country's.
        EXPECT_EQ(rowOf(v.country, "GMTDIFF").toString(), v.gmt);
    }
    // Each row took its own change and no other.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(rowOf(victorias[i].country, "Lat").toInt(), (10 + i) * 100 + 10 + i) << victorias[i].country;

    // Index 2 in list order is Chile.
    pick(w->cmbCityList, "Victoria", 2); // Chile
    w->cmdDelete->click();
    EXPECT_EQ(count("City", "City", "Victoria"), 6);
    // An invalid value from scalar means no row matched, so Chile's Victoria is gone.
    EXPECT_FALSE(rowOf("Chile", "Lat").isValid());
    EXPECT_EQ(entries(w->cmbCityList).count(QStringLiteral("Victoria")), 6);
    // With Chile gone, the six left are Argentina, Canada, Hong Kong, Philippines, Seychelles and
    // United States, so index 5 is United States.
    pick(w->cmbCityList, "Victoria", 5); // the last one left
    w->cmdDelete->click();
    EXPECT_FALSE(rowOf("United States", "Lat").isValid());
    // Seychelles, the row just before in the list, must survive. This shows the delete did not hit
    // a neighbour of the shown entry.
    EXPECT_TRUE(rowOf("Seychelles", "Lat").isValid());
    EXPECT_EQ(count("City", "City", "Victoria"), 5);
}

TEST_F(EditLongLatTest, ANewCityStartsFromItsCountrysDifferenceAndSavesWhatTheBoxShows)
{
    frmEditLongLat *w = open(frmEditLongLat::CitiesTab);
    // Lake Elsinore stores -08.00 of its own while its country's is -05.00, so the two sources can
    // be told apart.
    pick(w->cmbCityList, "Lake Elsinore"); // -08.00 in a country of -05.00
    EXPECT_EQ(w->txtCitGMT->text(), "-08.00");
    w->cmdAdd->click();
    // Add keeps the country that was shown and loads that country's difference, not the previous
    // city's own.
    EXPECT_EQ(w->cbocCountry->currentText(), "United States");
    EXPECT_EQ(w->txtCitGMT->text(), "-05.00");
    type(w->cmbCityList, "Newtown Halt");
    w->txtLat->setText("040:00");
    w->txtLong->setText("075:00");
    w->optWest->setChecked(true);
    w->cmdSave->click();
    // Save writes the difference the box shows, the country's -05.00.
    EXPECT_EQ(cityField("Newtown Halt", "GMTDIFF").toString(), "-05.00");
    // Choosing another country brings that country's difference.
    pick(w->cbocCountry, "Canada");
    // Picking a country fills the box with that country's difference, here Canada's -05.00.
    EXPECT_EQ(w->txtCitGMT->text(), "-05.00");
    type(w->cbocCountry, "India");
    // Typing a country name, and not only picking it, also brings in that country's difference.
    EXPECT_EQ(w->txtCitGMT->text(), "+05.30");

    // A city stored without a difference of its own shows its country's.
    Globals::RecosDB->exec("INSERT INTO City (City, Lat, Longy, NOSO, EaWe, Country, GMTDIFF) "
                           "VALUES ('Bare Halt', 2000, 7500, 'N', 'E', 'India', '')");
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = open(frmEditLongLat::CitiesTab);
    // Lake Elsinore is picked first so the box holds -08.00. The +05.30 that follows can then only
    // come from Bare Halt's country.
    pick(w->cmbCityList, "Lake Elsinore");
    pick(w->cmbCityList, "Bare Halt");
    EXPECT_EQ(w->txtCitGMT->text(), "+05.30");
}

// What one tab's buttons leave behind never makes Save on the other write.
TEST_F(EditLongLatTest, NoTabSwitchOrModeOfTheOtherTabMakesSaveWriteAnotherRow)
{
    // A fingerprint of the City table made of the row count, the sum of latitudes and every name,
    // country and difference. Any write that changes one of them changes the text.
    auto cities = [] {
        return Globals::RecosDB
            ->scalar("SELECT COUNT(*) || ':' || TOTAL(Lat) || ':' || group_concat(City || Country || GMTDIFF, '') "
                     "FROM City")
            .toString();
    };
    frmEditLongLat *w = open(frmEditLongLat::CitiesTab);
    pick(w->cmbCityList, "Victoria", 1); // Canada
    w->cmdChange->click();
    // The Change and Save with nothing typed stores the same values, so the snapshot taken next
    // reflects the saved state.
    w->cmdSave->click(); // re-saved as it was
    const QString before = cities();
    // cityField reads the first row named Victoria, which is Argentina's with -03.00. Saving
    // Canada's row must not have changed it.
    EXPECT_EQ(cityField("Victoria", "GMTDIFF").toString(), "-03.00"); // the first row stays Argentina's

    w->EditTab->setCurrentIndex(frmEditLongLat::CountriesTab);
    w->cmdCAdd->click();
    type(w->cboCNTRY, "Ruritania");
    w->txtGMTDiff->setText("+01.00");
    // The country tab's Add and Save run while the city tab holds ModeNone.
    w->cmdCSave->click();
    EXPECT_EQ(count("Country", "Name", "Ruritania"), 1);
    w->EditTab->setCurrentIndex(frmEditLongLat::CitiesTab);
    // The tab still shows the city it showed.
    EXPECT_EQ(w->cmbCityList->currentText(), "Victoria");
    EXPECT_EQ(w->cbocCountry->currentText(), "Canada");
    EXPECT_EQ(w->txtCitGMT->text(), "-08.00");
    // The city tab has no mode in progress, so this Save writes nothing, and the fingerprint below
    // must match.
    w->cmdSave->click();
    EXPECT_EQ(cities(), before);
    EXPECT_EQ(w->CityMode(), frmEditLongLat::ModeNone);

    // A Modify under way survives a look at the other tab and changes its own row.
    pick(w->cmbCityList, "Lucknow");
    w->cmdChange->click();
    w->txtLat->setText("026:51");
    // The country tab is visited in the middle of a city Modify, and a country Modify is started
    // there.
    w->EditTab->setCurrentIndex(frmEditLongLat::CountriesTab);
    w->cmdCModify->click(); // and a mode set there stays there
    w->EditTab->setCurrentIndex(frmEditLongLat::CitiesTab);
    EXPECT_EQ(w->cmbCityList->currentText(), "Lucknow");
    EXPECT_EQ(w->txtLat->text(), "026:51");
    // The city Modify survived the tab switch and writes Lucknow's own row. "026:51" packs to
    // 2651.
    w->cmdSave->click();
    EXPECT_EQ(cityField("Lucknow", "Lat").toInt(), 2651);
    EXPECT_EQ(cityField("Lucknow", "GMTDIFF").toString(), "+05.30");
    // The count part of the earlier fingerprint, taken as the text before the first ':', must
    // equal the row count now, so nothing was added.
    EXPECT_EQ(Globals::RecosDB->scalar("SELECT COUNT(*) FROM City").toInt(), before.section(':', 0, 0).toInt());
}

TEST_F(EditLongLatTest, RenamingACountryRenamesItInItsCitiesSoTheyCanBeSavedAgain)
{
    // More than one Canadian city is needed to show that the rename reaches every one of them.
    const int canadian = count("City", "Country", "Canada");
    ASSERT_GT(canadian, 1);
    frmEditLongLat *w = open(frmEditLongLat::CountriesTab);
    pick(w->cboCNTRY, "Canada");
    w->cmdCModify->click();
    type(w->cboCNTRY, "Kanata");
    w->cmdCSave->click();
    EXPECT_TRUE(recorder->messages.empty()) << titles().join(',').toStdString();
    EXPECT_EQ(count("Country", "Name", "Canada"), 0);
    EXPECT_EQ(count("Country", "Name", "Kanata"), 1);
    // No city is left under the old name, so every city saved later still matches a listed
    // country.
    EXPECT_EQ(count("City", "Country", "Canada"), 0);
    EXPECT_EQ(count("City", "Country", "Kanata"), canadian);
    // The city tab's country list also learns the new name, without a reload.
    EXPECT_TRUE(entries(w->cbocCountry).contains("Kanata"));
    EXPECT_EQ(w->cboCNTRY->currentText(), "Kanata");

    w->EditTab->setCurrentIndex(frmEditLongLat::CitiesTab);
    pick(w->cmbCityList, "Victoria", 1);
    EXPECT_EQ(w->cbocCountry->currentText(), "Kanata");
    w->cmdChange->click();
    w->txtLat->setText("048:27");
    // A Save under the renamed country passes the country check, because the row now names Kanata.
    w->cmdSave->click();
    EXPECT_TRUE(recorder->messages.empty()) << titles().join(',').toStdString();
    EXPECT_EQ(Globals::RecosDB->scalar("SELECT Lat FROM City WHERE City = 'Victoria' AND Country = 'Kanata'").toInt(),
              4827);
}

TEST_F(EditLongLatTest, ARenameThatCannotReachTheCitiesChangesNothing)
{
    // The cities cannot be changed: the country must keep its name too.
    Globals::RecosDB->exec("CREATE TRIGGER keep BEFORE UPDATE ON City BEGIN SELECT RAISE(ABORT, 'kept'); END");
    frmEditLongLat *w = open(frmEditLongLat::CountriesTab);
    pick(w->cboCNTRY, "Canada");
    w->cmdCModify->click();
    type(w->cboCNTRY, "Kanata");
    w->txtGMTDiff->setText("-04.00");
    w->cmdCSave->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(count("Country", "Name", "Kanata"), 0);
    // Neither the new name nor the new difference is kept. The country row is left as it was, with
    // -05.00 under Canada.
    EXPECT_EQ(Globals::RecosDB->scalar("SELECT GMTDIF FROM Country WHERE Name = 'Canada'").toString(), "-05.00");
    EXPECT_EQ(count("City", "Country", "Kanata"), 0);
    EXPECT_GT(count("City", "Country", "Canada"), 1);
}

TEST_F(EditLongLatTest, SaveRefusesWhatItCannotStore)
{
    // One case per refused input. text is null where only the title is checked.
    const struct {
        const char *country, *lat, *longy, *title, *text;
    } cases[] = {
        {"Atlantis", "012:00", "013:00", "Country Not Found",
         "Invalid Country, Please Select a Country From The List."},
        {"India' OR '1'='1", "012:00", "013:00", "Country Not Found",
         "Invalid Country, Please Select a Country From The List."},
        {"India", "12:00", "013:00", "Invalid Latitude", nullptr},
        {"India", "012:00", "013:0", "Invalid Longitude", nullptr},
        // Out of range: stored, it would put the city somewhere else or nowhere.
        {"India", "095:00", "013:00", "Invalid Latitude", "Please enter a latitude of at most 90 degrees."},
        {"India", "012:60", "013:00", "Invalid Latitude", "Please enter minutes under 60."},
        {"India", "012:00", "181:00", "Invalid Longitude", "Please enter a value under 180."},
        {"India", "012:00", "013:99", "Invalid Longitude", "Please enter minutes under 60."},
    };
    const int before = Globals::RecosDB->scalar("SELECT COUNT(*) FROM City").toInt();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.country);
        recorder->messages.clear();
        frmEditLongLat *w = open(frmEditLongLat::CitiesTab);
        w->cmdAdd->click();
        type(w->cmbCityList, "Refused Place");
        w->txtLat->setText(QString::fromUtf8(c.lat));
        w->txtLong->setText(QString::fromUtf8(c.longy));
        type(w->cbocCountry, QString::fromUtf8(c.country));
        w->cmdSave->click();
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->messages[0].title, c.title);
        EXPECT_EQ(recorder->messages[0].icon, Messages::Icon::Warning);
        if (c.text)
            EXPECT_EQ(recorder->messages[0].text, c.text);
        // After a refusal the tab stays in ModeAdd, so the user can correct the value and save
        // again.
        EXPECT_EQ(w->Mode(), frmEditLongLat::ModeAdd);
        // The row count is unchanged after each refused case. Each case also uses a new window, so
        // a refusal cannot leak into the next case.
        EXPECT_EQ(Globals::RecosDB->scalar("SELECT COUNT(*) FROM City").toInt(), before);
    }
}

TEST_F(EditLongLatTest, LeavingLatitudeOrLongitudeOutOfRangeWarns)
{
    const char *under180 = "Please enter a value under 180.";
    const char *upTo90 = "Please enter a latitude of at most 90 degrees.";
    const char *minutes = "Please enter minutes under 60.";
    const struct {
        bool latitude;
        const char *value;
        const char *title; // null: no message
        const char *text;
    } cases[] = {
        {true, "185:00", "Invalid Latitude", under180},
        {true, "179:59", "Invalid Latitude", upTo90},
        {true, "090:01", "Invalid Latitude", upTo90},
        {true, "090:00", nullptr, nullptr},
        {true, "028:60", "Invalid Latitude", minutes},
        {true, "028:59", nullptr, nullptr},
        {false, "185:00", "Invalid Longitude", under180},
        {false, "180:01", "Invalid Longitude", under180},
        {false, "180:00", nullptr, nullptr},
        {false, "179:59", nullptr, nullptr},
        {false, "077:75", "Invalid Longitude", minutes},
        {false, "028:00", nullptr, nullptr},
    };
    frmEditLongLat *w = open(frmEditLongLat::CitiesTab);
    // Add enables the boxes, so their focus-out checks run on what is typed.
    w->cmdAdd->click();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        recorder->messages.clear();
        QLineEdit *box = c.latitude ? w->txtLat : w->txtLong;
        box->setText(QString::fromLatin1(c.value));
        // The warning comes when the box is left, before any Save.
        leave(box);
        if (!c.title) {
            EXPECT_TRUE(recorder->messages.empty());
            continue;
        }
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->messages[0].title, c.title);
        EXPECT_EQ(recorder->messages[0].text, c.text);
        EXPECT_EQ(recorder->messages[0].icon, Messages::Icon::Warning);
        // A refused value is kept in the box for the user to correct, not cleared.
        EXPECT_EQ(box->text(), c.value); // the value stays
    }
    // Leaving for another program is no leaving of the field.
    recorder->messages.clear();
    w->txtLat->setText("185:00");
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // Losing focus because the window itself was deactivated does not count as leaving the field,
    // so 185:00 raises no warning here.
    QApplication::sendEvent(w->txtLat, &away);
    EXPECT_TRUE(recorder->messages.empty());
}

// --------------------------------------------------------------- countries

TEST_F(EditLongLatTest, ACountryIsAddedModifiedAndDeleted)
{
    const QString name = QStringLiteral("Ruritania's Coast");
    frmEditLongLat *w = open(frmEditLongLat::CountriesTab);
    // Before Add the difference box and Save are disabled, so the tab cannot write without a mode.
    EXPECT_FALSE(w->txtGMTDiff->isEnabled());
    EXPECT_FALSE(w->cmdCSave->isEnabled());
    w->cmdCAdd->click();
    EXPECT_EQ(w->txtGMTDiff->text(), "+00.00");
    EXPECT_TRUE(w->txtGMTDiff->isEnabled());
    EXPECT_TRUE(w->cmdCSave->isEnabled());
    type(w->cboCNTRY, name);
    w->txtGMTDiff->setText("+03.45");
    w->cmdCSave->click();
    EXPECT_TRUE(recorder->messages.empty());
    // Save disables itself again once the row is written.
    EXPECT_FALSE(w->cmdCSave->isEnabled());
    EXPECT_EQ(count("Country", "Name", name), 1);
    EXPECT_EQ(Globals::RecosDB->scalar("SELECT GMTDIF FROM Country WHERE Name = ?", {name}).toString(), "+03.45");
    // Both lists know it: a city can now be saved in it.
    EXPECT_TRUE(entries(w->cboCNTRY).contains(name));
    // The city tab's country list takes the new country straight away, so a city can be saved
    // under it without reopening.
    EXPECT_TRUE(entries(w->cbocCountry).contains(name));

    // Modify then Save changes the country just added, under a new name too.
    w->cmdCModify->click();
    w->txtGMTDiff->setText("-02.30");
    // The Modify changes both the difference and the name of the country just added, and the old
    // name must leave the table.
    type(w->cboCNTRY, "Ruritania");
    w->cmdCSave->click();
    EXPECT_EQ(count("Country", "Name", name), 0);
    EXPECT_EQ(Globals::RecosDB->scalar("SELECT GMTDIF FROM Country WHERE Name = ?", {"Ruritania"}).toString(),
              "-02.30");

    const int before = Globals::RecosDB->scalar("SELECT COUNT(*) FROM Country").toInt();
    // Delete removes the country shown without asking, here the renamed Ruritania.
    w->cmdCDel->click();
    EXPECT_EQ(count("Country", "Name", "Ruritania"), 0);
    EXPECT_EQ(Globals::RecosDB->scalar("SELECT COUNT(*) FROM Country").toInt(), before - 1);
    EXPECT_FALSE(entries(w->cboCNTRY).contains("Ruritania"));
}

// A country's difference from GMT runs from -12:00 to +14:00, as real zones
// do (Kiribati's Line Islands are 14 hours ahead); one outside them is not
// stored, since no search could take its cities.
TEST_F(EditLongLatTest, ACountrysGmtDifferenceIsAZoneFromMinusTwelveToPlusFourteen)
{
    frmEditLongLat *w = open(frmEditLongLat::CountriesTab);
    const struct {
        const char *gmt;
        bool stored;
    } cases[] = {{"+14.00", true}, {"+13.00", true}, {"-12.00", true}, {"+05.45", true},
                 {"+14.01", false}, {"+15.00", false}, {"-12.01", false}, {"+99.99", false}, {"+05.60", false}};
    int n = 0;
    for (const auto &c : cases) {
        // Each case uses a new name, so a refused case leaves no row that the next case could
        // match.
        const QString name = QStringLiteral("Zoneland %1").arg(++n);
        recorder->messages.clear();
        w->cmdCAdd->click();
        type(w->cboCNTRY, name);
        w->txtGMTDiff->setText(QString::fromLatin1(c.gmt));
        w->cmdCSave->click();
        EXPECT_EQ(count("Country", "Name", name), c.stored ? 1 : 0) << c.gmt;
        if (c.stored) {
            EXPECT_TRUE(recorder->messages.empty()) << c.gmt;
            EXPECT_EQ(Globals::RecosDB->scalar("SELECT GMTDIF FROM Country WHERE Name = ?", {name}).toString(),
                      QString::fromLatin1(c.gmt));
        } else {
            ASSERT_EQ(recorder->messages.size(), 1u) << c.gmt;
            EXPECT_EQ(recorder->messages[0].title, "Invalid GMT");
        }
    }
    // Modify is held to the same range.
    pick(w->cboCNTRY, "Samoa");
    w->cmdCModify->click();
    w->txtGMTDiff->setText("+14.30");
    recorder->messages.clear();
    w->cmdCSave->click();
    EXPECT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(Globals::RecosDB->scalar("SELECT GMTDIF FROM Country WHERE Name = 'Samoa'").toString(), "+13.00");
}

// The city tab holds a city to the same zones as the country tab: a
// difference stored outside them (a city's own or its country's) is not
// written again, and one inside them is written in its one form.
TEST_F(EditLongLatTest, ACitysGmtDifferenceIsAZoneFromMinusTwelveToPlusFourteen)
{
    // A country stored outside the zones, used at the end to show that Add refuses it.
    Globals::RecosDB->exec("INSERT INTO Country (Name, GMTDIF) VALUES ('Farland', '+15.00')");
    const struct {
        const char *city;
        // gmt is a QVariant, so Zone H can be stored as the real number 5.5 and not as text.
        QVariant gmt;
        const char *stored; // nullptr: refused
    } cases[] = {
        {"Zone A", QStringLiteral("+15.00"), nullptr}, {"Zone B", QStringLiteral("+99.99"), nullptr},
        {"Zone C", QStringLiteral("-13.00"), nullptr}, {"Zone D", QStringLiteral("+05.75"), nullptr},
        {"Zone E", QStringLiteral("+05.45"), "+05.45"}, {"Zone F", QStringLiteral("+14.00"), "+14.00"},
        {"Zone G", QStringLiteral("-12.00"), "-12.00"}, {"Zone H", QVariant(5.5), "+05.50"},
    };
    // The rows are inserted before the window opens, so they are in the list it loads.
    for (const auto &c : cases)
        Globals::RecosDB->exec("INSERT INTO City (City, Lat, Longy, NOSO, EaWe, Country, GMTDIFF) "
                               "VALUES (?, 1000, 2000, 'N', 'E', 'India', ?)",
                               {QString::fromLatin1(c.city), c.gmt});
    frmEditLongLat *w = open(frmEditLongLat::CitiesTab);
    for (const auto &c : cases) {
        const QString city = QString::fromLatin1(c.city);
        recorder->messages.clear();
        pick(w->cmbCityList, city);
        // A difference outside the zones is named as the city is shown.
        EXPECT_EQ(recorder->messages.size(), c.stored ? 0u : 1u) << c.city;
        recorder->messages.clear();
        w->cmdChange->click();
        w->txtLat->setText("011:00");
        w->cmdSave->click();
        if (c.stored) {
            EXPECT_TRUE(recorder->messages.empty()) << c.city;
            EXPECT_EQ(cityField(c.city, "GMTDIFF").toString(), QString::fromLatin1(c.stored)) << c.city;
            EXPECT_EQ(cityField(c.city, "Lat").toInt(), 1100) << c.city;
        } else {
            ASSERT_EQ(recorder->messages.size(), 1u) << c.city;
            EXPECT_EQ(recorder->messages[0].title, "Invalid GMT");
            // A refused Save leaves the latitude at the stored 1000 and does not change it to
            // 1100.
            EXPECT_EQ(cityField(c.city, "Lat").toInt(), 1000) << c.city; // the row as it was
        }
    }
    // A new city of a country stored outside the zones is not added.
    recorder->messages.clear();
    w->cmdAdd->click();
    // The country is typed before the name, so the box takes Farland's +15.00, and Save has to
    // refuse it.
    type(w->cbocCountry, "Farland");
    type(w->cmbCityList, "Farland Halt");
    w->cmdSave->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, "Invalid GMT");
    EXPECT_EQ(count("City", "City", "Farland Halt"), 0);
}

// A place shown without a difference of its own or of its country has
// nothing refused to name: the blank box says it, and no message comes up.
TEST_F(EditLongLatTest, ABlankStoredDifferenceIsNotToldAsRefused)
{
    // Both the country and the city have an empty difference, the case that has nothing to be
    // refused.
    Globals::RecosDB->exec("INSERT INTO Country (Name, GMTDIF) VALUES ('Blankland', '')");
    Globals::RecosDB->exec("INSERT INTO City (City, Lat, Longy, NOSO, EaWe, Country, GMTDIFF) "
                           "VALUES ('Blank Halt', 1000, 2000, 'N', 'E', 'Blankland', '')");
    frmEditLongLat *w = open(frmEditLongLat::CitiesTab);
    recorder->messages.clear();
    pick(w->cmbCityList, "Blank Halt");
    // Picking the country on the other tab shows its blank difference there too, and again with no
    // message.
    pick(w->cboCNTRY, "Blankland");
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
    // With nothing to show, the masked box displays only its placeholder pattern.
    EXPECT_EQ(w->txtCitGMT->displayText(), "___.__");
    // The blank difference does not stop the rest of the row from loading, so the stored 1000
    // shows as "010:00".
    EXPECT_EQ(w->txtLat->text(), "010:00");
}

// A difference stored in a form the record's reader refuses is not bent by
// the box's mask into another zone (+12.459 into +12.45, +0530 into +05.30):
// the box stays blank, Save names the stored text and writes nothing, and a
// difference typed in its place is stored.
TEST_F(EditLongLatTest, AStoredGmtTheRecordRefusesIsShownRefusedAndNotSaved)
{
    // One case per stored text. Each goes into both a country's and a city's difference, so both
    // boxes are checked on the same value.
    const struct {
        const char *stored;
        const char *shown; // nullptr: refused, the box blank
    } cases[] = {
        {"+05.30", "+05.30"}, {"5.3", "+05.30"},  {"-03.30", "-03.30"}, {"+14.00", "+14.00"},
        {"+12.459", nullptr}, {"+05.305", nullptr}, {"+14.001", nullptr}, {"+0530", nullptr},
        {"5:30", nullptr},    {"+05.60", nullptr},  {"east", nullptr},
    };
    // Each case gets a numbered country and city, and the loop below rebuilds the same names by
    // counting n again.
    int n = 0;
    for (const auto &c : cases) {
        ++n;
        Globals::RecosDB->exec("INSERT INTO Country (Name, GMTDIF) VALUES (?, ?)",
                               {QStringLiteral("Storedland %1").arg(n), QString::fromLatin1(c.stored)});
        Globals::RecosDB->exec("INSERT INTO City (City, Lat, Longy, NOSO, EaWe, Country, GMTDIFF) "
                               "VALUES (?, 1000, 2000, 'N', 'E', 'India', ?)",
                               {QStringLiteral("Stored Town %1").arg(n), QString::fromLatin1(c.stored)});
    }
    frmEditLongLat *w = open(frmEditLongLat::CountriesTab);
    n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        const QString country = QStringLiteral("Storedland %1").arg(++n);
        const QString city = QStringLiteral("Stored Town %1").arg(n);
        const QString stored = QString::fromLatin1(c.stored);
        recorder->messages.clear();
        pick(w->cboCNTRY, country);
        // The country is picked before the city, so any refusal messages come in the order
        // country, then city.
        pick(w->cmbCityList, city);
        // Shown, a refused value is named with its place at once, not only at Save.
        if (c.shown) {
            EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
        } else {
            ASSERT_EQ(recorder->messages.size(), 2u);
            // A country's message names the country. A city's names the city followed by its
            // country, here ", India".
            const QString owners[] = {country, city + QStringLiteral(", India")};
            for (int i = 0; i < 2; ++i) {
                const Messages::Message &m = recorder->messages[size_t(i)];
                EXPECT_EQ(m.title, "Invalid GMT");
                EXPECT_TRUE(m.text.contains(QStringLiteral("stored for ") + owners[i] + QStringLiteral(", \"") + stored
                                            + QLatin1Char('"')))
                    << m.text.toStdString();
            }
        }
        // Both the country tab's box and the city tab's box follow the same rule for the same
        // stored text.
        for (GmtBox *box : {w->txtGMTDiff, w->txtCitGMT}) {
            if (c.shown) {
                EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
                // refusedStored() holds the stored text the box would not take, and it is empty
                // when the value was accepted.
                EXPECT_TRUE(box->refusedStored().isEmpty());
            } else {
                EXPECT_EQ(box->displayText(), "___.__");
                EXPECT_EQ(box->refusedStored(), stored);
                // The tooltip repeats the refused text, so the user can see what is stored while
                // the box stays blank.
                EXPECT_TRUE(box->toolTip().contains(stored));
            }
        }
        // The country: Modify and Save.
        recorder->messages.clear();
        w->cmdCModify->click();
        // Modify and Save with nothing typed must not write the blank box over the stored text.
        w->cmdCSave->click();
        const QVariant countryGmt = Globals::RecosDB->scalar("SELECT GMTDIF FROM Country WHERE Name = ?", {country});
        if (c.shown) {
            EXPECT_TRUE(recorder->messages.empty());
            EXPECT_EQ(countryGmt.toString(), QString::fromLatin1(c.shown));
        } else {
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->messages[0].title, "Invalid GMT");
            EXPECT_TRUE(recorder->messages[0].text.contains("\"" + stored + "\"")) << recorder->messages[0].text.toStdString();
            // After the refusal the country row still holds the original text.
            EXPECT_EQ(countryGmt.toString(), stored);
            // Typed in its place, a difference is stored.
            w->txtGMTDiff->setText("+03.00");
            // Typing a valid value clears the refusal, so the next Save can go through.
            EXPECT_TRUE(w->txtGMTDiff->refusedStored().isEmpty());
            recorder->messages.clear();
            w->cmdCSave->click();
            EXPECT_TRUE(recorder->messages.empty());
            EXPECT_EQ(Globals::RecosDB->scalar("SELECT GMTDIF FROM Country WHERE Name = ?", {country}).toString(),
                      "+03.00");
        }
        // The city: Modify and Save.
        pick(w->cmbCityList, city);
        recorder->messages.clear();
        w->cmdChange->click();
        w->txtLat->setText("011:00");
        w->cmdSave->click();
        if (c.shown) {
            EXPECT_TRUE(recorder->messages.empty());
            EXPECT_EQ(cityField(city, "GMTDIFF").toString(), QString::fromLatin1(c.shown));
            EXPECT_EQ(cityField(city, "Lat").toInt(), 1100);
        } else {
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->messages[0].title, "Invalid GMT");
            EXPECT_TRUE(recorder->messages[0].text.contains("\"" + stored + "\""));
            EXPECT_EQ(cityField(city, "GMTDIFF").toString(), stored);
            // The refused row keeps its latitude of 1000, since the typed 011:00 was not written.
            EXPECT_EQ(cityField(city, "Lat").toInt(), 1000);
        }
    }
}

// A city's latitude or longitude stored in a form the record's reader
// refuses (a fraction, a sign, minutes past 59, past the range, a word) is
// not bent by the box's mask into another place: the box stays blank naming
// the stored value, Modify and Save name it and write nothing, and an angle
// typed in its place is stored. Both hemispheres alike.
TEST_F(EditLongLatTest, AStoredAngleTheRecordRefusesIsShownRefusedAndNotSaved)
{
    // One case per stored angle pair. Each is either shown in both boxes, or one box is refused
    // and named must appear in the message. Only one of the two angles is refused in each case.
    const struct {
        QVariant lat, longy;
        const char *noso, *eawe;
        const char *shownLat, *shownLong; // nullptr: refused, the box blank
        const char *named;
    } cases[] = {
        {2838, 7713, "N", "E", "028:38", "077:13", nullptr},
        {3352, 15112, "S", "W", "033:52", "151:12", nullptr},
        {1940.5, 7250, "N", "E", nullptr, "072:50", "\"1940.5\""},
        {-500, 7250, "S", "E", nullptr, "072:50", "\"-500\""},
        {2875, 7250, "N", "W", nullptr, "072:50", "\"2875\""},
        {9100, 7250, "S", "W", nullptr, "072:50", "\"9100\""},
        {QStringLiteral("north"), 7250, "N", "E", nullptr, "072:50", "\"north\""},
        {2838, -7713, "N", "W", "028:38", nullptr, "\"-7713\""},
        {2838, 18030, "S", "E", "028:38", nullptr, "\"18030\""},
        {2838, 7713.25, "N", "E", "028:38", nullptr, "\"7713.25\""},
    };
    int n = 0;
    // Every city gets the same country India and difference +05.30, so only the angles vary
    // between cases.
    for (const auto &c : cases)
        Globals::RecosDB->exec("INSERT INTO City (City, Lat, Longy, NOSO, EaWe, Country, GMTDIFF) "
                               "VALUES (?, ?, ?, ?, ?, 'India', '+05.30')",
                               {QStringLiteral("Angle Town %1").arg(++n), c.lat, c.longy, QString::fromLatin1(c.noso),
                                QString::fromLatin1(c.eawe)});
    frmEditLongLat *w = open(frmEditLongLat::CitiesTab);
    n = 0;
    for (const auto &c : cases) {
        const QString city = QStringLiteral("Angle Town %1").arg(++n);
        SCOPED_TRACE(city.toStdString());
        recorder->messages.clear();
        pick(w->cmbCityList, city);
        // Shown, a refused value is named with its place at once, not only at Save.
        if (c.named) {
            ASSERT_EQ(recorder->messages.size(), 1u);
            // The title names the box that was refused. If the latitude was shown, the refusal was
            // the longitude's.
            EXPECT_EQ(recorder->messages[0].title, c.shownLat ? "Invalid Longitude" : "Invalid Latitude");
            EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("stored for ") + city
                                                            + QStringLiteral(", India")))
                << recorder->messages[0].text.toStdString();
            EXPECT_TRUE(recorder->messages[0].text.contains(QString::fromLatin1(c.named)));
        } else {
            EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
        }
        // The hemisphere buttons still follow the stored NOSO and EaWe letters, even when an angle
        // is refused.
        EXPECT_EQ(w->optNorth->isChecked(), c.noso == std::string("N"));
        EXPECT_EQ(w->optEast->isChecked(), c.eawe == std::string("E"));
        recorder->messages.clear();
        w->cmdChange->click();
        // A Change and Save with nothing typed is what must not write the blank refused box.
        w->cmdSave->click();
        if (!c.named) {
            EXPECT_EQ(w->txtLat->text(), QString::fromLatin1(c.shownLat));
            EXPECT_EQ(w->txtLong->text(), QString::fromLatin1(c.shownLong));
            EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
            // Accepted rows are rewritten with the same packed values and hemisphere.
            EXPECT_EQ(cityField(city, "Lat").toInt(), c.lat.toInt());
            EXPECT_EQ(cityField(city, "Longy").toInt(), c.longy.toInt());
            EXPECT_EQ(cityField(city, "NOSO").toString(), QString::fromLatin1(c.noso));
            continue;
        }
        // The refused box is the one whose shown value is null in the case.
        AngleBox *refused = c.shownLat ? w->txtLong : w->txtLat;
        EXPECT_EQ((c.shownLat ? w->txtLat : w->txtLong)->text(),
                  QString::fromLatin1(c.shownLat ? c.shownLat : c.shownLong));
        // The mask's placeholder shows that the box holds nothing, and not a value bent from the
        // stored one.
        EXPECT_EQ(refused->displayText(), "___:__");
        EXPECT_TRUE(refused->toolTip().contains(QString::fromLatin1(c.named))) << refused->toolTip().toStdString();
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->messages[0].title, c.shownLat ? "Invalid Longitude" : "Invalid Latitude");
        EXPECT_TRUE(recorder->messages[0].text.contains(QString::fromLatin1(c.named)))
            << recorder->messages[0].text.toStdString();
        // Stored values are compared as text, so a fraction or a word must come back exactly as it
        // was inserted.
        EXPECT_EQ(cityField(city, "Lat").toString(), c.lat.toString());
        EXPECT_EQ(cityField(city, "Longy").toString(), c.longy.toString());
        // Typed in its place, an angle is stored.
        refused->setText("012:34");
        EXPECT_TRUE(refused->refusedStored().isEmpty());
        recorder->messages.clear();
        w->cmdSave->click();
        EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
        EXPECT_EQ(cityField(city, c.shownLat ? "Longy" : "Lat").toInt(), 1234);
    }
}

TEST_F(EditLongLatTest, ModifyOfAListedCountryChangesItsRow)
{
    frmEditLongLat *w = open(frmEditLongLat::CountriesTab);
    // The name holds a non-ASCII letter and a quote, and pick must still find it.
    pick(w->cboCNTRY, QString::fromUtf8("Côte d'Ivoire"));
    EXPECT_EQ(w->txtGMTDiff->text(), "+00.00");
    w->cmdCModify->click();
    w->txtGMTDiff->setText("+01.00");
    w->cmdCSave->click();
    EXPECT_EQ(
        Globals::RecosDB->scalar("SELECT GMTDIF FROM Country WHERE Name = ?", {QString::fromUtf8("Côte d'Ivoire")})
            .toString(),
        "+01.00");
    // Albania and Afghanistan keep their differences, showing that only the shown country's row
    // changed.
    EXPECT_EQ(Globals::RecosDB->scalar("SELECT GMTDIF FROM Country WHERE Name = ?", {"Albania"}).toString(), "+01.00");
    EXPECT_EQ(Globals::RecosDB->scalar("SELECT GMTDIF FROM Country WHERE Name = ?", {"Afghanistan"}).toString(),
              "+04.30");
}

// ----------------------------------------------- calculation and details

TEST_F(EditLongLatTest, TheCalculationTabShowsAndStoresTheAyanamsha)
{
    // One case per stored AyanType. selected is the radio button expected checked, or none.
    // afterOk is what OK writes back.
    const struct {
        const char *stored;   // null: nothing stored
        const char *custom;   // CustAyan stored, or null
        const char *selected; // the option shown selected, or null for none
        const char *afterOk;  // AyanType after OK
        const char *customAfterOk;
    } cases[] = {
        {nullptr, nullptr, "optLahiri", "1", nullptr}, {"2", nullptr, "optRaman", "2", nullptr},
        {"3", nullptr, "optKP", "3", nullptr},         {"12", nullptr, "optSayan", "12", nullptr},
        {"15", nullptr, "optLahiri", "1", nullptr},    {"13", "23.45", "optCustom", "13", "23.45"},
        {"5", nullptr, nullptr, "5", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        // Clearing the settings makes each case start with only the values it writes.
        QSettings().clear();
        if (c.stored)
            WriteSetting(Keys::AyanType, QString::fromLatin1(c.stored));
        if (c.custom)
            WriteSetting(Keys::CustAyan, QString::fromLatin1(c.custom));
        // Each case builds its own window on the stack, so it reads the settings just written.
        frmEditLongLat w;
        QRadioButton *options[] = {w.optLahiri, w.optRaman, w.optKP, w.optSayan, w.optCustom, w.optVakya};
        for (QRadioButton *o : options)
            EXPECT_EQ(o->isChecked(), c.selected && o->objectName() == QLatin1String(c.selected))
                << o->objectName().toStdString();
        // The Vakya option is hidden and Custom cannot be clicked. A stored 13 still shows Custom
        // selected.
        EXPECT_TRUE(w.optVakya->isHidden());
        EXPECT_FALSE(w.optCustom->isEnabled());
        EXPECT_EQ(w.txtCustAyan->text(), c.custom ? c.custom : "00.00");
        EXPECT_TRUE(w.optRahuMean->isChecked());
        w.cmdSaveAyanKundStyle->click();
        // An unknown 15 falls back to Lahiri and is written back as 1. A 5 selects no option yet
        // is written back unchanged.
        EXPECT_EQ(ReadSetting(Keys::AyanType), c.afterOk);
        EXPECT_EQ(GetSetting("Init", "CustAyan", "<none>"), c.customAfterOk ? c.customAfterOk : "<none>");
        // OK also writes the node mode, here the mean node selected by default.
        EXPECT_EQ(ReadSetting(Keys::RahuKetuMode), "1");
    }
}

TEST_F(EditLongLatTest, TheNodeModeIsShownAndStored)
{
    const struct {
        const char *stored;
        bool mean, trueNode;
        const char *pick; // the option clicked before OK, or null
        const char *afterOk;
    } cases[] = {
        {"1", true, false, nullptr, "1"},
        {"2", false, true, nullptr, "2"},
        {"7", true, false, nullptr, "1"}, // neither stored value: the mean node
                                          // stays selected
        {"1", true, false, "optRahuTrue", "2"},
        {"2", false, true, "optRahuMean", "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        QSettings().clear();
        WriteSetting(Keys::RahuKetuMode, QString::fromLatin1(c.stored));
        frmEditLongLat w;
        EXPECT_EQ(w.optRahuMean->isChecked(), c.mean);
        EXPECT_EQ(w.optRahuTrue->isChecked(), c.trueNode);
        if (c.pick)
            w.findChild<QRadioButton *>(QString::fromLatin1(c.pick))->click();
        w.cmdSaveAyanKundStyle->click();
        EXPECT_EQ(ReadSetting(Keys::RahuKetuMode), c.afterOk);
    }
}

TEST_F(EditLongLatTest, AChosenCustomValueIsStoredAsTyped)
{
    WriteSetting(Keys::AyanType, "13");
    frmEditLongLat w;
    w.txtCustAyan->setText("22.07");
    w.cmdSaveAyanKundStyle->click();
    EXPECT_EQ(ReadSetting(Keys::CustAyan), "22.07");
    // Switching to Raman before OK writes AyanType 2, and the text typed in the custom box is
    // ignored.
    w.optRaman->click();
    w.txtCustAyan->setText("11.11");
    w.cmdSaveAyanKundStyle->click();
    EXPECT_EQ(ReadSetting(Keys::AyanType), "2");
    EXPECT_EQ(ReadSetting(Keys::CustAyan),
              "22.07"); // kept: only Custom writes it
}

TEST_F(EditLongLatTest, TheOwnersDetailsAreShownAndSaved)
{
    {
        frmEditLongLat w;
        // With nothing stored, the boxes show the keys' default values.
        EXPECT_EQ(w.txtName->text(), Keys::DispName.defaultValue);
        EXPECT_EQ(w.txtAddress->text(), Keys::DispAdd.defaultValue);
    }
    const struct {
        QString name, address;
    } cases[] = {
        {"O'Brien & Sons, Astrologers", "12, Kalka Ji; New Delhi = 110019 [India]"},
        {"", ""},
    };
    for (const auto &c : cases) {
        frmEditLongLat w;
        w.txtName->setText(c.name);
        w.txtAddress->setText(c.address);
        w.cmdSaveYourDet->click();
        EXPECT_EQ(ReadIni(Keys::DispName), c.name);
        EXPECT_EQ(ReadIni(Keys::DispAdd), c.address);
        // A second window reads the saved values back, showing that Save stored them and did not
        // just leave them in the boxes.
        frmEditLongLat reloaded;
        EXPECT_EQ(reloaded.txtName->text(), c.name);
        EXPECT_EQ(reloaded.txtAddress->text(), c.address);
    }
}

// ------------------------------------------------------------- the window

TEST_F(EditLongLatTest, OpenShowsTheOneWindowOnTheChosenTab)
{
    frmEditLongLat *w = frmEditLongLat::Open(frmEditLongLat::CalculationTab);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Options");
    // CalculationTab is tab 2 here, and DetailsTab tab 3 below.
    EXPECT_EQ(w->EditTab->currentIndex(), 2);
    // The place lists are not loaded while a tab without them is shown.
    EXPECT_FALSE(w->ListsLoaded());
    // Open on an existing window returns that same window and only switches its tab.
    EXPECT_EQ(frmEditLongLat::Open(frmEditLongLat::DetailsTab), w);
    EXPECT_EQ(w->EditTab->currentIndex(), 3);
    w->EditTab->setCurrentIndex(frmEditLongLat::CountriesTab);
    // Showing a place tab loads the lists, and the first entry is selected.
    EXPECT_TRUE(w->ListsLoaded());
    EXPECT_GT(w->cboCNTRY->count(), 0);
    EXPECT_EQ(w->cboCNTRY->currentIndex(), 0);
    EXPECT_EQ(frmEditLongLat::Open(), w);
    // Open without a tab, on a window that already exists, keeps the tab shown, here the country
    // tab at index 1.
    EXPECT_EQ(w->EditTab->currentIndex(), 1);

    // Esc closes the window; the next opening loads a new one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w->EditTab, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    // The closed window is destroyed, so the next Open builds a new one, starting on tab 0 with
    // its lists loaded.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmEditLongLat *next = frmEditLongLat::Open();
    EXPECT_EQ(next->EditTab->currentIndex(), 0);
    EXPECT_TRUE(next->ListsLoaded());
    EXPECT_GT(next->cmbCityList->count(), 0);
    EXPECT_FALSE(next->cmbCityList->currentText().isEmpty());

    // The end of a result unloads it.
    UnloadResultForms();
    EXPECT_FALSE(next->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(frmEditLongLat::Open(), nullptr);
}

TEST_F(EditLongLatTest, WithoutARecordsDatabaseThePlaceTabsSayWhatIsWrong)
{
    // With no records database, loading the place tabs cannot read any rows.
    Globals::RecosDB.reset();
    frmEditLongLat *w = frmEditLongLat::Open(frmEditLongLat::CitiesTab);
    EXPECT_EQ(w->cmbCityList->count(), 0);
    // Exactly one critical message explains the failure when the city tab opens.
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].icon, Messages::Icon::Critical);
    recorder->messages.clear();
    w->cmdAdd->click();
    w->cmdSave->click();
    // Add followed by Save without a database reports the problem in one message.
    EXPECT_EQ(recorder->messages.size(), 1u);
}

TEST_F(EditLongLatTest, TheEntryWindowsOptionsButtonOpensItWithItsHint)
{
    frmLogin login;
    // Wiring the entry window connects its options label to opening this window.
    App::ConnectEntryWindow(login);
    login.show();
    QTest::mouseClick(login.flpOptions, Qt::LeftButton);
    frmEditLongLat *w = nullptr;
    // The options window is found among the top-level widgets, since the click does not return it.
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<frmEditLongLat *>(t))
            w = f;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // The window opens non-modal, so the entry window stays usable.
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(login.lblHints->text(), LoadResString(116));
    // The resource string is checked to be non-empty, so an empty hint label cannot pass the
    // previous check.
    EXPECT_FALSE(LoadResString(116).isEmpty());
}

TEST(PlaceTextTest, DegreesAndMinutesOfTheBox)
{
    const struct {
        const char *box;
        bool packs;
        int packed;
        const char *shown;
    } cases[] = {
        {"028:38", true, 2838, "028:38"}, {"000:00", true, 0, "000:00"}, {"179:59", true, 17959, "179:59"},
        {"012:05", true, 1205, "012:05"}, {"12_:05", false, 0, nullptr}, {"___:__", false, 0, nullptr},
        {"028:3_", false, 0, nullptr},
    };
    // Packed back, the box's text reads again as the same angle.
    for (const auto &c : cases) {
        // Starting at -1 means a successful pack has to write the value. For example "000:00" must
        // change it to 0.
        int packed = -1;
        EXPECT_EQ(PlaceText::PackDegMin(QString::fromLatin1(c.box), &packed), c.packs) << c.box;
        if (c.packs) {
            EXPECT_EQ(packed, c.packed) << c.box;
            // Reading the packed value and formatting it again must reproduce the box text. For
            // example 1205 gives 12 degrees 5 minutes, shown as "012:05".
            const auto angle = Place::readPackedAngle(packed);
            ASSERT_TRUE(angle) << c.box;
            EXPECT_EQ(Place::angleText(angle->degrees, angle->minutes), c.shown);
        }
    }
}

} // namespace
