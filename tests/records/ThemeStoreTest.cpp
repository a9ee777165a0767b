// Two copies of the program on one user folder change themes at the same
// moment: two processes, and two threads each with its own connection and
// its own store. Whatever they do at once, every theme row names a file of
// its own that is there, and every theme keeps its own colours.
#include "records/ThemeStore.h"

#include "platform/Database.h"
#include "platform/FileLock.h"
#include "platform/Folders.h"
#include "platform/PartFile.h"
#include "records/clsIni.h"
#include "support/EngineFaults.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <thread>

namespace {

// A heading colour of its own for each theme, so a theme showing
// another's colours shows.
using Headings = QMap<QString, std::uint32_t>;

ThemeColours coloursWith(std::uint32_t heading)
{
    ThemeColours c;
    c.page.HeadingCol = heading;
    return c;
}

// One change by one copy.
struct Change {
    enum Kind { Save, Delete } kind;
    QString name;
    std::uint32_t heading = 0;
};

class ThemeStoreTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { db.reset(); }

    // The shipped records and themes, each of five themes saved with a
    // heading of its own.
    void reset()
    {
        db.reset();
        QFile::remove(records.filePath(QStringLiteral("RECOS.Dat")));
        QDir(clsIni::folder()).removeRecursively();
        db = TestSupport::copyOfShippedRecords(records);
        ASSERT_TRUE(db);
        expected.clear();
        ThemeStore store(*db);
        const QStringList names = {"Classic", "Saffron", "Ocean", "Fourth", "Fifth"};
        for (int i = 0; i < names.size(); ++i) {
            const std::uint32_t heading = 0x00101010u * std::uint32_t(i + 1);
            const ThemeStore::Result r = store.Save(names[i], coloursWith(heading));
            ASSERT_TRUE(r.changed) << qPrintable(r.messages.join('\n'));
            expected.insert(names[i], heading);
        }
    }

    struct Row {
        QString name;
        QString file;
    };
    QVector<Row> rows() const
    {
        QVector<Row> out;
        RowReader r(*db, QStringLiteral("SELECT ThemeName, Themesection FROM DisplayThemes ORDER BY %1")
                             .arg(db->storedOrder(QStringLiteral("DisplayThemes"))));
        while (r.next())
            out.push_back(Row{r.value(0).toString(), r.value(1).toString()});
        return out;
    }

    // Every row names an existing file of its own, no two rows share one,
    // and each theme reads its own colours; the themes are those expected.
    void expectEveryThemeWhole(const Headings &want) const
    {
        QStringList files;
        QStringList names;
        for (const Row &r : rows()) {
            names << r.name;
            EXPECT_TRUE(QFileInfo(clsIni::pathOf(r.file)).isFile()) << qPrintable(r.name + " -> " + r.file);
            EXPECT_FALSE(files.contains(r.file, Qt::CaseInsensitive)) << qPrintable(r.name + " shares " + r.file);
            files << r.file;
            EXPECT_EQ(ThemeStore::Read(r.file).page.HeadingCol, want.value(r.name, 0xFFFFFFFFu))
                << qPrintable(r.name + " in " + r.file);
        }
        QStringList wanted = want.keys();
        names.sort();
        wanted.sort();
        EXPECT_EQ(names, wanted);
        EXPECT_TRUE(QDir(clsIni::folder())
                        .entryList(QDir::Files | QDir::Hidden)
                        .filter(QStringLiteral("velantor-part"))
                        .isEmpty());
    }

    // What the store holds after `changes`, made one after the other.
    Headings after(const QVector<Change> &changes) const
    {
        Headings want = expected;
        for (const Change &c : changes) {
            if (c.kind == Change::Save)
                want.insert(c.name, c.heading);
            else
                want.remove(c.name);
        }
        return want;
    }

    // The changes made by two processes at the same moment.
    void runAsTwoProcesses(const QVector<Change> &changes, const char *locks)
    {
        const QString start = records.filePath(QStringLiteral("start"));
        QFile::remove(start);
        std::vector<std::unique_ptr<QProcess>> copies;
        for (const Change &c : changes) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QStringLiteral(VELANTOR_THEME_COPY),
                     {Folders::programDir(), Folders::userDir(), db->path(), start, QString::fromLatin1(locks),
                      c.kind == Change::Save ? QStringLiteral("save") : QStringLiteral("delete"), c.name,
                      QString::number(c.heading)});
            ASSERT_TRUE(p->waitForStarted());
            copies.push_back(std::move(p));
        }
        QFile go(start);
        ASSERT_TRUE(go.open(QIODevice::WriteOnly));
        go.close();
        for (auto &p : copies) {
            ASSERT_TRUE(p->waitForFinished(60000));
            EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p->exitCode(), 0);
        }
    }

    // The changes made by two threads at the same moment, each with its own
    // connection and its own store, as two programs would have them.
    void runAsTwoThreads(const QVector<Change> &changes)
    {
        std::atomic<int> ready{0};
        std::atomic<int> changed{0};
        std::vector<std::thread> copies;
        const QString path = db->path();
        for (const Change &c : changes)
            copies.emplace_back([&, c] {
                DatabasePtr own = Database::open(path);
                ThemeStore store(*own);
                ++ready;
                while (ready.load() < int(changes.size()))
                    std::this_thread::yield();
                const ThemeStore::Result r =
                    c.kind == Change::Save ? store.Save(c.name, coloursWith(c.heading)) : store.Delete(c.name);
                if (r.changed)
                    ++changed;
            });
        for (std::thread &t : copies)
            t.join();
        EXPECT_EQ(changed.load(), int(changes.size()));
    }

    TestSupport::UserDir user;
    QTemporaryDir records;
    DatabasePtr db;
    Headings expected;
};

// What two copies do at once: delete two themes (the first, the last, one
// between), save two new ones, or one of each.
const QVector<QVector<Change>> kAtOnce = {
    {{Change::Delete, "Saffron"}, {Change::Delete, "Fifth"}},
    {{Change::Delete, "Classic"}, {Change::Delete, "Ocean"}},
    {{Change::Delete, "Fourth"}, {Change::Delete, "Classic"}},
    {{Change::Save, "Ravi's Blue", 0x00AA0001}, {Change::Save, "Asha's Green", 0x00AA0002}},
    {{Change::Delete, "Classic"}, {Change::Save, "Ravi's Blue", 0x00AA0003}},
    {{Change::Save, "Ravi's Blue", 0x00AA0004}, {Change::Delete, "Saffron"}},
};

} // namespace

TEST_F(ThemeStoreTest, TwoProgramsChangingThemesAtOnceLeaveEveryThemeWhole)
{
    for (int round = 0; round < 4; ++round) {
        for (const QVector<Change> &changes : kAtOnce) {
            SCOPED_TRACE(QStringLiteral("round %1: %2 %3").arg(round).arg(changes[0].name, changes[1].name).toStdString());
            reset();
            runAsTwoProcesses(changes, "local");
            expectEveryThemeWhole(after(changes));
            if (HasFailure())
                return;
        }
    }
}

// On a file system without locks the copies take turns through a marker.
TEST_F(ThemeStoreTest, TwoProgramsOnAFileSystemWithoutLocksTakeTurnsToo)
{
    TestSupport::ScopedLockCall lock(TestSupport::noLock);
    for (int round = 0; round < 2; ++round) {
        for (const QVector<Change> &changes : kAtOnce) {
            SCOPED_TRACE(QStringLiteral("round %1: %2 %3").arg(round).arg(changes[0].name, changes[1].name).toStdString());
            reset();
            runAsTwoProcesses(changes, "none");
            expectEveryThemeWhole(after(changes));
            if (HasFailure())
                return;
        }
    }
}

TEST_F(ThemeStoreTest, TwoThreadsWithTheirOwnConnectionsChangingThemesAtOnceLeaveEveryThemeWhole)
{
    for (int round = 0; round < 10; ++round) {
        for (const QVector<Change> &changes : kAtOnce) {
            SCOPED_TRACE(QStringLiteral("round %1: %2 %3").arg(round).arg(changes[0].name, changes[1].name).toStdString());
            reset();
            runAsTwoThreads(changes);
            expectEveryThemeWhole(after(changes));
            if (HasFailure())
                return;
        }
    }
}

// A copy whose view is stale (it listed the themes before the other copy
// deleted one) still plans on the rows as they are now.
TEST_F(ThemeStoreTest, AStoreMadeBeforeAnotherCopysChangeSeesTheChange)
{
    DatabasePtr other = Database::open(db->path());
    ThemeStore mine(*db);
    ThemeStore theirs(*other);
    EXPECT_EQ(mine.Names().size(), 5);
    ASSERT_TRUE(theirs.Delete(QStringLiteral("Classic")).changed);
    ASSERT_TRUE(mine.Save(QStringLiteral("Sixth"), coloursWith(0x00606060)).changed);
    Headings want = expected;
    want.remove(QStringLiteral("Classic"));
    want.insert(QStringLiteral("Sixth"), 0x00606060);
    expectEveryThemeWhole(want);
}

// A theme whose own file is a pipe or a folder reads with the defaults,
// in the list and when a delete moves it alike: it never takes the colours
// of the shipped file of its name, and the user is told which file it is.
TEST_F(ThemeStoreTest, AThemeWhoseFileIsNoFileKeepsTheDefaultsWhenMoved)
{
    for (const char *kind : {"pipe", "folder"}) {
        SCOPED_TRACE(kind);
        reset();
        // Ocean on THEME3, the shipped file of that name has colours of its own.
        const QString ocean = clsIni::pathOf(QStringLiteral("THEME3"));
        ASSERT_TRUE(QFileInfo(Folders::programFile(QStringLiteral("DATA/INIFILES/THEME3"))).isFile());
        ASSERT_TRUE(QFile::remove(ocean));
        if (QByteArray(kind) == "pipe")
            ASSERT_EQ(::mkfifo(QFile::encodeName(ocean).constData(), 0600), 0);
        else
            ASSERT_TRUE(QDir().mkpath(ocean));
        QString problem;
        const ThemeColours shown = ThemeStore::Read(QStringLiteral("THEME3"), &problem);
        EXPECT_EQ(shown.page.HeadingCol, 0u);
        EXPECT_EQ(shown.page.TableBackCol, 16777215u);
        EXPECT_TRUE(problem.contains(QDir::toNativeSeparators(ocean))) << qPrintable(problem);

        ThemeStore store(*db);
        const ThemeStore::Result r = store.Delete(QStringLiteral("Classic"));
        ASSERT_TRUE(r.changed) << qPrintable(r.messages.join('\n'));
        // Ocean moved to THEME2: what it showed before, it shows now.
        QString oceanFile;
        for (const Row &row : rows())
            if (row.name == QLatin1String("Ocean"))
                oceanFile = row.file;
        ASSERT_FALSE(oceanFile.isEmpty());
        EXPECT_NE(oceanFile, QStringLiteral("THEME3"));
        const ThemeColours moved = ThemeStore::Read(oceanFile);
        EXPECT_EQ(moved.page.HeadingCol, shown.page.HeadingCol);
        EXPECT_EQ(moved.page.TableBackCol, shown.page.TableBackCol);
        EXPECT_EQ(moved.chart.KunLineWidth, shown.chart.KunLineWidth);
        ASSERT_EQ(r.messages.size(), 1);
        EXPECT_TRUE(r.messages[0].contains(QDir::toNativeSeparators(ocean))) << qPrintable(r.messages[0]);
        EXPECT_TRUE(r.messages[0].contains(QStringLiteral("\"Ocean\""))) << qPrintable(r.messages[0]);
        // The other themes keep theirs; the pipe or folder is the user's and stays.
        EXPECT_EQ(ThemeStore::Read(QStringLiteral("THEME1")).page.HeadingCol, expected.value("Saffron"));
        EXPECT_TRUE(QFileInfo::exists(ocean));
        QDir(ocean).removeRecursively();
        QFile::remove(ocean);
    }
}

// A theme that cannot be saved is told by its own name, with its folder,
// its file and the cause, not as the setting "settings".
TEST_F(ThemeStoreTest, AFailedSaveNamesTheThemeItsFolderAndTheCause)
{
    PartFile::setCommitFault([](const QString &) { return EIO; });
    ThemeStore store(*db);
    const ThemeStore::Result added = store.Save(QStringLiteral("Ravi's Blue"), coloursWith(0x00AA0000));
    const ThemeStore::Result rewritten = store.Save(QStringLiteral("Ocean"), coloursWith(0x00AA0000));
    PartFile::setCommitFault(nullptr);
    for (const ThemeStore::Result &r : {added, rewritten}) {
        EXPECT_FALSE(r.changed);
        ASSERT_EQ(r.messages.size(), 1);
        const QString text = r.messages[0];
        EXPECT_TRUE(text.contains(QStringLiteral("Input/output error"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(clsIni::folder()))) << qPrintable(text);
        EXPECT_FALSE(text.contains(QStringLiteral("\"settings\""))) << qPrintable(text);
    }
    EXPECT_TRUE(added.messages[0].contains(QStringLiteral("\"Ravi's Blue\""))) << qPrintable(added.messages[0]);
    EXPECT_TRUE(rewritten.messages[0].contains(QStringLiteral("\"Ocean\""))) << qPrintable(rewritten.messages[0]);
    EXPECT_TRUE(rewritten.messages[0].contains(QStringLiteral("THEME3"))) << qPrintable(rewritten.messages[0]);
    // Nothing was stored: no row without its file.
    expectEveryThemeWhole(expected);
}

// A theme saved by a copy held up in its save while another copy took the
// user folder over, a new one and one stored: neither its file nor its row
// is written, and the user is told why. The colours asked for stay the
// caller's, and are saved once the folder is free again.
TEST_F(ThemeStoreTest, AThemeSavedAfterAnotherCopyTookTheFolderOverIsNotWritten)
{
    ThemeStore store(*db);
    for (const QString name : {QStringLiteral("Ravi's Blue"), QStringLiteral("Ocean")}) {
        SCOPED_TRACE(name.toStdString());
        TestSupport::TakenOverInTheWrite takenOver(Folders::userDir());
        const ThemeStore::Result refused = store.Save(name, coloursWith(0x00AA0000));
        ASSERT_EQ(takenOver.heldUp(), 1);
        EXPECT_FALSE(refused.changed);
        ASSERT_EQ(refused.messages.size(), 1);
        EXPECT_TRUE(refused.messages[0].contains(QStringLiteral("The theme \"%1\" could not be saved").arg(name)))
            << qPrintable(refused.messages[0]);
        EXPECT_TRUE(refused.messages[0].contains(QStringLiteral("another copy took the folder over")))
            << qPrintable(refused.messages[0]);
        expectEveryThemeWhole(expected);
        takenOver.otherCopyDone();
    }
    for (const QString name : {QStringLiteral("Ravi's Blue"), QStringLiteral("Ocean")}) {
        const ThemeStore::Result saved = store.Save(name, coloursWith(0x00AA0000));
        EXPECT_TRUE(saved.changed) << qPrintable(saved.messages.join('\n'));
    }
    expectEveryThemeWhole(after({{Change::Save, QStringLiteral("Ravi's Blue"), 0x00AA0000},
                                 {Change::Save, QStringLiteral("Ocean"), 0x00AA0000}}));
}

// A disk too full for the database's journal is told as a full disk, not
// as a read-only or missing folder.
TEST_F(ThemeStoreTest, ADiskTooFullForTheJournalIsToldAsAFullDisk)
{
    TestSupport::SmallDisk disk(4 * 1024 * 1024, 8);
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString onDisk = disk.filePath(QStringLiteral("RECOS.Dat"));
    const QString path = db->path();
    db.reset();
    ASSERT_TRUE(QFile::copy(path, onDisk));
    db = Database::open(onDisk);
    // Every file the disk can hold is taken: the journal cannot be made.
    for (int i = 0; i < 16; ++i) {
        QFile f(disk.filePath(QStringLiteral("taken%1").arg(i)));
        if (!f.open(QIODevice::WriteOnly))
            break;
    }
    ThemeStore store(*db);
    const ThemeStore::Result r = store.Delete(QStringLiteral("Fifth"));
    EXPECT_FALSE(r.changed);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.messages[0].startsWith(QStringLiteral("The disk is full"))) << qPrintable(r.messages[0]);
    EXPECT_TRUE(r.messages[0].contains(QDir::toNativeSeparators(onDisk))) << qPrintable(r.messages[0]);
    EXPECT_FALSE(r.messages[0].contains(QStringLiteral("read-only"))) << qPrintable(r.messages[0]);
    expectEveryThemeWhole(expected);
    db.reset();
}

// The theme rows are named by the table's own identity: a column "rowid"
// (all NULL, as another tool may leave it) or a table WITHOUT ROWID keyed
// by the theme's name. A delete removes its own theme only and renumbers
// the others' files; a save rewrites its own theme's file only.
TEST_F(ThemeStoreTest, ThemesAreNamedByTheTablesOwnRowIdentity)
{
    const struct {
        const char *name;
        const char *table;
    } cases[] = {
        {"a column rowid", "CREATE TABLE Themes2 (ThemeName TEXT COLLATE NOCASE, Themesection TEXT, rowid)"},
        {"every name of the row number and a row number column",
         "CREATE TABLE Themes2 (ThemeName TEXT COLLATE NOCASE, Themesection TEXT, rowid, oid, _rowid_, "
         "ID INTEGER PRIMARY KEY)"},
        {"without rowid", "CREATE TABLE Themes2 (ThemeName TEXT COLLATE NOCASE NOT NULL PRIMARY KEY, Themesection TEXT) "
                          "WITHOUT ROWID"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        db->exec(QString::fromLatin1(c.table));
        // The themes keep their list order: a table WITHOUT ROWID keeps its rows in the key's order.
        db->exec(QStringLiteral("INSERT INTO Themes2 (ThemeName, Themesection) "
                                "SELECT ThemeName, Themesection FROM DisplayThemes ORDER BY rowid"));
        db->exec(QStringLiteral("DROP TABLE DisplayThemes"));
        db->exec(QStringLiteral("ALTER TABLE Themes2 RENAME TO DisplayThemes"));
        ThemeStore store(*db);
        ThemeStore::Result r = store.Delete(QStringLiteral("Ocean"));
        EXPECT_TRUE(r.changed) << qPrintable(r.messages.join('\n'));
        r = store.Save(QStringLiteral("Saffron"), coloursWith(0x00ABCDEF));
        EXPECT_TRUE(r.changed) << qPrintable(r.messages.join('\n'));
        r = store.Save(QStringLiteral("Dusk"), coloursWith(0x00123456));
        EXPECT_TRUE(r.changed) << qPrintable(r.messages.join('\n'));
        expectEveryThemeWhole(after({{Change::Delete, "Ocean"},
                                     {Change::Save, "Saffron", 0x00ABCDEF},
                                     {Change::Save, "Dusk", 0x00123456}}));
    }
}

// A theme table whose own rules leave a row out (a trigger that skips the
// insert, the delete or the renumbering) or write other rows with it (a
// person deleted, another theme deleted, repointed at the new file or
// renamed): the save or delete is told, by the statement's own count or by
// the engine's total, and every row of every table stays as it was.
TEST_F(ThemeStoreTest, AChangeTheTablesRulesBendIsToldAndEveryThemeStays)
{
    const QString skipped = QStringLiteral("0 rows where one was meant");
    const QString widened = QStringLiteral("rows of the database where one was meant");
    const struct {
        const char *name;
        const char *trigger;
        Change change;
        QString told;
    } cases[] = {
        {"insert skipped", "CREATE TRIGGER bend BEFORE INSERT ON DisplayThemes BEGIN SELECT RAISE(IGNORE); END",
         {Change::Save, "Dusk", 0x00123456}, skipped},
        {"delete skipped", "CREATE TRIGGER bend BEFORE DELETE ON DisplayThemes BEGIN SELECT RAISE(IGNORE); END",
         {Change::Delete, "Ocean"}, skipped},
        {"renumbering skipped", "CREATE TRIGGER bend BEFORE UPDATE ON DisplayThemes BEGIN SELECT RAISE(IGNORE); END",
         {Change::Delete, "Saffron"}, skipped},
        {"an insert that deletes a person",
         "CREATE TRIGGER bend AFTER INSERT ON DisplayThemes BEGIN DELETE FROM Person; END",
         {Change::Save, "Dusk", 0x00123456}, widened},
        {"a delete that deletes another theme",
         "CREATE TRIGGER bend AFTER DELETE ON DisplayThemes BEGIN DELETE FROM DisplayThemes WHERE ThemeName = "
         "'Classic'; END",
         {Change::Delete, "Fifth"}, widened},
        {"a renumbering that repoints another theme at the new file",
         "CREATE TRIGGER bend AFTER UPDATE ON DisplayThemes WHEN NEW.ThemeName <> 'Classic' BEGIN UPDATE "
         "DisplayThemes SET Themesection = NEW.Themesection WHERE ThemeName = 'Classic'; END",
         {Change::Delete, "Saffron"}, widened},
        {"an insert that renames the others",
         "CREATE TRIGGER bend AFTER INSERT ON DisplayThemes BEGIN UPDATE DisplayThemes SET ThemeName = ThemeName || "
         "' (old)' WHERE rowid <> NEW.rowid; END",
         {Change::Save, "Dusk", 0x00123456}, widened},
    };
    const auto everyRow = [this] {
        return TestSupport::sortedRows(*db, QStringLiteral("SELECT 'theme', * FROM DisplayThemes UNION ALL "
                                                           "SELECT 'person', Name, City FROM Person"));
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        db->exec(QStringLiteral("INSERT INTO Person (Name, City) VALUES ('Yash', 'Yavatmal')"));
        db->exec(QString::fromLatin1(c.trigger));
        const QStringList before = everyRow();
        ThemeStore store(*db);
        const ThemeStore::Result r = c.change.kind == Change::Save ? store.Save(c.change.name, coloursWith(c.change.heading))
                                                                  : store.Delete(c.change.name);
        EXPECT_FALSE(r.changed);
        EXPECT_TRUE(r.messages.join('\n').contains(c.told)) << qPrintable(r.messages.join('\n'));
        EXPECT_EQ(everyRow(), before);
        expectEveryThemeWhole(expected);
    }
}

// A new theme the records database's theme list refuses by its own rules
// (its row numbers used up, a trigger that skips the row or writes others,
// one that aborts) is told by that cause first, naming the table and the
// file; the theme's folder, where nothing failed, is not given as where it
// could not be saved.
TEST_F(ThemeStoreTest, ASaveTheThemeListRefusesLeadsWithItsCause)
{
    const QString records = QDir::toNativeSeparators(db->path());
    const struct {
        const char *name;
        QStringList change;
        QString lead;
    } cases[] = {
        {"row numbers used up",
         {QStringLiteral("CREATE TABLE Themes2 (id INTEGER PRIMARY KEY AUTOINCREMENT, ThemeName TEXT COLLATE NOCASE, "
                         "Themesection TEXT)"),
          QStringLiteral("INSERT INTO Themes2 (ThemeName, Themesection) SELECT ThemeName, Themesection FROM "
                         "DisplayThemes ORDER BY rowid"),
          QStringLiteral("DROP TABLE DisplayThemes"), QStringLiteral("ALTER TABLE Themes2 RENAME TO DisplayThemes"),
          QStringLiteral("UPDATE sqlite_sequence SET seq = 9223372036854775807")},
         QStringLiteral("The table DisplayThemes in %1 has used up its row numbers")},
        {"a trigger that skips the row",
         {QStringLiteral("CREATE TRIGGER bend BEFORE INSERT ON DisplayThemes BEGIN SELECT RAISE(IGNORE); END")},
         QStringLiteral("The table DisplayThemes in %1 changed 0 rows where one was meant")},
        {"a trigger that writes other rows",
         {QStringLiteral("CREATE TRIGGER bend AFTER INSERT ON DisplayThemes BEGIN DELETE FROM Person; END")},
         QStringLiteral("A rule of the table DisplayThemes in %1 (a trigger) changed")},
        {"a trigger that refuses the row",
         {QStringLiteral("CREATE TRIGGER bend BEFORE INSERT ON DisplayThemes BEGIN SELECT RAISE(ABORT, 'no new "
                         "themes'); END")},
         QStringLiteral("The theme list in the records database %1 could not be changed (no new themes)")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        db->exec(QStringLiteral("INSERT INTO Person (Name, City) VALUES ('Yash', 'Yavatmal')"));
        for (const QString &sql : c.change)
            db->exec(sql);
        ThemeStore store(*db);
        const ThemeStore::Result r = store.Save(QStringLiteral("Dusk"), coloursWith(0x00123456));
        EXPECT_FALSE(r.changed);
        ASSERT_EQ(r.messages.size(), 1);
        const QString text = r.messages[0];
        EXPECT_TRUE(text.startsWith(c.lead.arg(records))) << qPrintable(text);
        EXPECT_TRUE(text.endsWith(QStringLiteral("The theme \"Dusk\" was not saved. Every theme was left as it was.")))
            << qPrintable(text);
        EXPECT_FALSE(text.contains(QDir::toNativeSeparators(clsIni::folder()))) << qPrintable(text);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(), 1);
        expectEveryThemeWhole(expected);
    }
}

namespace {

// A home whose file system answers every lock with ENOLCK or EOPNOTSUPP:
// themes are saved and deleted there as anywhere.
TEST_F(ThemeStoreTest, ThemesAreSavedOnAFileSystemWithoutLocks)
{
    for (const auto &[name, err] : {std::pair{"ENOLCK", ENOLCK}, std::pair{"EOPNOTSUPP", EOPNOTSUPP}}) {
        SCOPED_TRACE(name);
        reset();
        TestSupport::ScopedLockCall folderLocks(TestSupport::noLock);
        TestSupport::LocklessEngine lockless(err);
        const QString path = db->path();
        db.reset();
        db = Database::open(path);
        ThemeStore store(*db);
        const ThemeStore::Result saved = store.Save(QStringLiteral("Monsoon"), coloursWith(0x00777777u));
        EXPECT_TRUE(saved.changed) << qPrintable(saved.messages.join('\n'));
        const ThemeStore::Result deleted = store.Delete(QStringLiteral("Fifth"));
        EXPECT_TRUE(deleted.changed) << qPrintable(deleted.messages.join('\n'));
        expectEveryThemeWhole(after({{Change::Save, QStringLiteral("Monsoon"), 0x00777777u},
                                     {Change::Delete, QStringLiteral("Fifth")}}));
        db.reset();
    }
}

} // namespace
