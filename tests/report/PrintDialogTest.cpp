// The print dialog: page sets kept in PrintMods and their INI files, and
// the print run over the ticked pages with running page numbers; and the
// main window's printing commands.
#include "calc/clsGochara.h"
#include "calc/clsPlanets.h"
#include "platform/FolderLock.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/gui/RecordingCanvas.h"
#include "report/PrintJob.h"
#include "report/PrinterSetup.h"
#include "report/SaveFileDialog.h"
#include "report/frmMuhuCover.h"
#include "report/frmMuhuTxt.h"
#include "report/frmPrint.h"
#include "report/mdiMother.h"
#include "startup/SessionReset.h"
#include "report/PrintTestSupport.h"
#include "startup/RunState.h"
#include "startup/frmStatus.h"
#include "records/Globals.h"
#include "records/clsIni.h"
#include "records/clsPerson.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSqlDriver>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <future>

#include <sqlite3.h>
#include <sys/stat.h>

using Kind = RecordingCanvas::Kind;

namespace {

// Runs the deletions queued with deleteLater, so a widget the code closed is really gone before a
// QPointer to it is checked.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Gives "<missing>" for a file that cannot be opened, so a comparison with expected text fails
// visibly instead of meeting an empty string.
QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

// A recorded printer that notes whether the main window took input while
// it was drawn on.
class WatchedCanvas : public RecordingCanvas {
public:
    // Only text drawing is watched: each drawText and drawTextAt samples the window state before
    // recording.
    double drawText(const QRectF &box, int flags, const QString &text) override
    {
        note();
        return RecordingCanvas::drawText(box, flags, text);
    }
    void drawTextAt(const QPointF &topLeft, const QString &text) override
    {
        note();
        RecordingCanvas::drawTextAt(topLeft, text);
    }
    // Turns true once any text is drawn while the main toolbar is enabled, and stays true.
    bool toolbarEnabledWhileDrawing = false;
    // The same for the print dialog.
    bool dialogEnabledWhileDrawing = false;
    // Starts true and turns false if any text is drawn while RunState is not active.
    bool runActiveWhileDrawing = true;

private:
    void note()
    {
        if (mdiMother *w = mdiMother::Loaded())
            toolbarEnabledWhileDrawing = toolbarEnabledWhileDrawing || w->tbMain->isEnabled();
        runActiveWhileDrawing = runActiveWhileDrawing && RunState::Active();
        if (frmPrint *d = frmPrint::Loaded())
            dialogEnabledWhileDrawing = dialogEnabledWhileDrawing || d->isEnabled();
    }
};

// Each test runs in mode 3 with an empty PrintMods table in a temporary RECOS.Dat and a fresh INI
// store; print jobs draw on the watched recording canvas, and messages go to the recorder instead
// of boxes.
class PrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Mode 3 is the HoroMode value that page sets are stored and listed under, and the first
        // character of their file names, as in "3Both.ini".
        Globals::AppMode = 3;
        // Name and HoroMode compare without regard to case.
        Globals::RecosDB = TestSupport::makeDatabase(
            dbDir, QStringLiteral("RECOS.Dat"),
            QStringLiteral("CREATE TABLE PrintMods (Name TEXT COLLATE NOCASE, HoroMode TEXT COLLATE NOCASE, file TEXT)"));
        Globals::IniFile = std::make_shared<clsIni>();
        Globals::CancelOutput = false;
        // Counts each job opened; all its drawing lands on the fixture's canvas.
        SetPrintJobOpener([this] { ++jobs; return std::make_unique<CanvasPrintJob>(canvas); });
        // The setup box stub counts its calls, returns false and changes nothing on the printer.
        SetPrinterSetupBox([this](QPrinter &, QWidget *) { ++setupBoxes; return false; });
    }

    void TearDown() override
    {
        SetPrintJobOpener(nullptr);
        SetPrinterSetupBox(nullptr);
        SaveFileDialog::SetChooser(nullptr);
        // Other tests meet the program's printer as a fresh start does.
        RecoverProgramPrinter();
        // No output file, so the printer is left as a fresh start finds it.
        ProgramPrinter().setOutputFileName(QString());
        mdiMother::SetPageLoader(nullptr);
        if (frmPrint *d = frmPrint::Loaded())
            delete d;
        // The main window goes after the dialog, and flushDeletes then runs any queued deletions
        // before the globals are released.
        delete mdiMother::Loaded();
        flushDeletes();
        Session::SetEntryWindow(nullptr);
        Globals::ReleaseSessionObjects();
        Globals::RecosDB.reset();
        Globals::CancelOutput = false;
        Globals::PageNo = 0;
    }

    // The main window after a search whose analysis text has `lines` lines.
    mdiMother &search(int lines = 3)
    {
        mdiMother::SetPageLoader([this, lines](QWidget &page) {
            ++loads[page.metaObject()->className()];
            if (auto *text = qobject_cast<frmMuhuTxt *>(&page)) {
                QTextCursor cursor(text->rtfText->document());
                for (int i = 1; i <= lines; ++i)
                    cursor.insertText(QStringLiteral("Analysis line %1\n").arg(i));
            }
        });
        // The results need a person's planets with a name and a shared gochara object before they
        // can be shown.
        Globals::PersonPlanets = std::make_shared<clsPlanets>();
        Globals::PersonPlanets->clsPerson().setName(QStringLiteral("Ravi"));
        Globals::SharedGochara = std::make_shared<clsGochara>();
        Session::SetEntryWindow(&entry);
        ShowResultsAfterSearch();
        return *mdiMother::Loaded();
    }

    // A new dialog as the main window opens it, brought up and activated.
    frmPrint *openDialog()
    {
        auto *d = new frmPrint;
        d->setMode(1);
        d->show();
        // The activation is sent straight to the dialog, so the work it does on activation runs at
        // once, before the test goes on.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(d, &activate);
        return d;
    }

    void tick(frmPrint &d, bool cover, bool text)
    {
        // Ticks are set directly on the tree nodes, not by clicks.
        d.PageNode(QStringLiteral("FrontPage"))->setCheckState(0, cover ? Qt::Checked : Qt::Unchecked);
        d.PageNode(QStringLiteral("MuhuText"))->setCheckState(0, text ? Qt::Checked : Qt::Unchecked);
    }

    void saveAs(frmPrint &d, const QString &name)
    {
        // The name is typed into the combo's text, and cmdSelSave stores the set under it.
        d.cmbPageSel->setCurrentText(name);
        d.cmdSelSave->click();
    }

    QList<QStringList> rows()
    {
        QList<QStringList> out;
        // Rows come back in rowid order, so lists compare in the order they were inserted.
        RecordSet r = RecordSet::select(Globals::RecosDB, QStringLiteral("PrintMods"), {}, {}, QStringLiteral("rowid"));
        for (r.moveFirst(); !r.eof(); r.moveNext())
            out.append({r.field("Name").toString(), r.field("HoroMode").toString(), r.field("file").toString()});
        return out;
    }

    QStringList listed(const frmPrint &d)
    {
        QStringList out;
        for (int i = 0; i < d.cmbPageSel->count(); ++i)
            out << d.cmbPageSel->itemText(i);
        return out;
    }

    // The program's printer with nowhere to print, as on a system without printers.
    static void noDestination()
    {
        // Back to the program's printer, then with no output file, so there is nowhere to print.
        RecoverProgramPrinter();
        ProgramPrinter().setOutputFileName(QString());
        ASSERT_FALSE(PrinterHasDestination(ProgramPrinter()));
    }

    // The page numbers printed: the cover's number label and each text header's.
    QStringList printedNumbers()
    {
        QStringList out;
        for (const RecordingCanvas::Op &op : canvas.ops()) {
            // The positions where the cover's number label and each text header's number are
            // drawn.
            const bool coverNumber = op.kind == Kind::Text && op.box.topLeft() == QPointF(10560, 1040);
            const bool headerNumber = op.kind == Kind::TextAt && op.from == QPointF(10500, 1280);
            if (coverNumber || headerNumber)
                out << op.text;
        }
        return out;
    }

    TestSupport::UserDir userDir;
    QTemporaryDir dbDir;
    WatchedCanvas canvas;
    int jobs = 0;
    int setupBoxes = 0;
    QWidget entry;
    std::map<std::string, int> loads;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    // The sink routes every message of the test to the recorder, which keeps them and gives its
    // set answer to questions.
    Messages::ScopedSink sink{recorder};
};

} // namespace

// ------------------------------------------------------------ page sets

TEST_F(PrintDialogTest, WithNoSavedSetsNothingIsSelectedAndBothPagesStartUnticked)
{
    // With PrintMods empty the combo lists nothing, so no set is loaded and both pages start
    // unticked.
    frmPrint *d = openDialog();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Select Topics To Print"));
    EXPECT_EQ(d->frmSelPages->title(), QStringLiteral("Select Page Set To Print"));
    EXPECT_EQ(d->cmdPrint->text(), QStringLiteral("&Print"));
    EXPECT_TRUE(d->cmdPrintSet->isVisible());
    ASSERT_EQ(d->tvwPrint->topLevelItemCount(), 2);
    EXPECT_EQ(d->tvwPrint->topLevelItem(0)->text(0), QStringLiteral("Muhurtha Cover Page"));
    EXPECT_EQ(d->tvwPrint->topLevelItem(1)->text(0), QStringLiteral("Muhurtha Analysis"));
    EXPECT_EQ(d->cmbPageSel->count(), 0);
    EXPECT_FALSE(d->IsTicked(QStringLiteral("FrontPage")));
    EXPECT_FALSE(d->IsTicked(QStringLiteral("MuhuText")));
    // A page ticked alone leaves the other as it is.
    d->PageNode(QStringLiteral("FrontPage"))->setCheckState(0, Qt::Checked);
    EXPECT_FALSE(d->IsTicked(QStringLiteral("MuhuText")));
}

TEST_F(PrintDialogTest, CloseAndEscapeUnloadTheDialog)
{
    // The Cancel button and the Escape key must each close the dialog; each way starts from a new
    // one.
    const std::function<void(frmPrint *)> ways[] = {
        [](frmPrint *d) { d->cmdCancel->click(); },
        [](frmPrint *d) { QTest::keyClick(d, Qt::Key_Escape); },
    };
    for (const auto &way : ways) {
        const QPointer<frmPrint> dialog = openDialog();
        way(dialog);
        flushDeletes();
        // After the queued deletions run, the dialog is destroyed and frmPrint::Loaded no longer
        // finds it.
        EXPECT_TRUE(dialog.isNull());
        EXPECT_EQ(frmPrint::Loaded(), nullptr);
    }
}

TEST_F(PrintDialogTest, SavingASetWritesItsRowAndFileAndSavingAgainRewritesThem)
{
    frmPrint *d = openDialog();
    tick(*d, true, true);
    saveAs(*d, QStringLiteral("Both"));
    // The row holds the name as typed, the mode as text, and a file name of the mode digit, the
    // name and ".ini".
    EXPECT_EQ(rows(), (QList<QStringList>{{"Both", "3", "3Both.ini"}}));
    const QString file = clsIni::pathOf(QStringLiteral("3Both.ini"));
    // The INI section is the set's name, and each page key holds True or False.
    EXPECT_EQ(readFile(file).trimmed(), QStringLiteral("[Both]\nFrontPage=True\nMuhuText=True"));
    EXPECT_EQ(listed(*d), QStringList{"Both"});
    EXPECT_EQ(d->cmbPageSel->currentText(), QStringLiteral("Both"));

    tick(*d, true, false);
    // Saving under a name that exists rewrites the same row and file: there is still one row.
    saveAs(*d, QStringLiteral("Both"));
    EXPECT_EQ(rows(), (QList<QStringList>{{"Both", "3", "3Both.ini"}}));
    EXPECT_EQ(readFile(file).trimmed(), QStringLiteral("[Both]\nFrontPage=True\nMuhuText=False"));
}

// Names are stored and found as typed; the file name keeps inside the INI
// folder whatever the name holds.
TEST_F(PrintDialogTest, AnyNameIsStoredAsTypedAndGetsAFileOfItsOwnInTheIniFolder)
{
    // In the file name, '.', '/', '\\', ':' and '%' become %2E, %2F, %5C, %3A and %25, while
    // apostrophes and spaces stay; "../../escape" thus becomes one plain file name with no path in
    // it.
    const struct {
        const char *name;
        const char *file;
    } cases[] = {
        {"Raj's set", "3Raj's set.ini"},
        {"../../escape", "3%2E%2E%2F%2E%2E%2Fescape.ini"},
        {"a\\b:c", "3a%5Cb%3Ac.ini"},
        {"50% off", "350%25 off.ini"},
        {"Cover only", "3Cover only.ini"},
    };
    frmPrint *d = openDialog();
    // Ticks alternate from set to set, so each reload below can be told from its neighbours.
    bool cover = true;
    for (const auto &c : cases) {
        tick(*d, cover, !cover);
        saveAs(*d, QString::fromUtf8(c.name));
        EXPECT_TRUE(QFile::exists(QDir(clsIni::folder()).filePath(QString::fromUtf8(c.file)))) << c.name;
        cover = !cover;
    }
    ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    QList<QStringList> expected;
    QStringList names;
    for (const auto &c : cases) {
        expected.append({QString::fromUtf8(c.name), "3", QString::fromUtf8(c.file)});
        names << QString::fromUtf8(c.name);
    }
    EXPECT_EQ(rows(), expected);
    // Exactly one file per set, with nothing written beside them.
    EXPECT_EQ(QDir(clsIni::folder()).entryList(QDir::Files).size(), int(std::size(cases)));
    EXPECT_FALSE(QFile::exists(QDir(clsIni::folder()).filePath(QStringLiteral("../../escape.ini"))));

    // Listed and reloaded by a new dialog: each set brings back its ticks.
    d->close();
    flushDeletes();
    d = openDialog();
    // A new dialog lists every set in saving order and loads the first one.
    EXPECT_EQ(listed(*d), names);
    EXPECT_EQ(d->cmbPageSel->currentText(), names.first());
    cover = true;
    for (int i = 0; i < names.size(); ++i) {
        d->cmbPageSel->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which only a user's choice sends, so it is
        // emitted here to load the set.
        emit d->cmbPageSel->activated(i);
        EXPECT_EQ(d->IsTicked(QStringLiteral("FrontPage")), cover) << names[i].toStdString();
        EXPECT_EQ(d->IsTicked(QStringLiteral("MuhuText")), !cover) << names[i].toStdString();
        cover = !cover;
    }
}

TEST_F(PrintDialogTest, SetsAreListedForTheirOwnModeOnly)
{
    // A mode-1 set sits beside a mode-3 one; only the mode-3 set may be listed.
    Globals::RecosDB->exec(QStringLiteral("INSERT INTO PrintMods VALUES ('Chart set', '1', '1Chart set.ini')"));
    Globals::RecosDB->exec(QStringLiteral("INSERT INTO PrintMods VALUES ('Mine', '3', '3Mine.ini')"));
    frmPrint *d = openDialog();
    EXPECT_EQ(listed(*d), QStringList{"Mine"});
}

TEST_F(PrintDialogTest, ASetWhoseFileWasRemovedOrUnreadableLoadsTicked)
{
    // A missing file, or a section under another name, leaves both pages ticked; a value counts as
    // unticked only when it reads 0 or false, so "2" and "perhaps" both tick.
    const struct {
        const char *content; // null: no file
        bool cover, text;
    } cases[] = {
        {nullptr, true, true},
        {"[Mine]\nFrontPage=0\nMuhuText=2\n", false, true},
        {"[Mine]\nFrontPage=false\nMuhuText=perhaps\n", false, true},
        {"[Other]\nFrontPage=False\n", true, true},
    };
    Globals::RecosDB->exec(QStringLiteral("INSERT INTO PrintMods VALUES ('Mine', '3', '3Mine.ini')"));
    const QString path = clsIni::pathOf(QStringLiteral("3Mine.ini"));
    for (const auto &c : cases) {
        // The folder is made and the old file removed each time, so each case starts from its own
        // content alone.
        QDir().mkpath(clsIni::folder());
        QFile::remove(path);
        if (c.content) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        frmPrint *d = openDialog();
        EXPECT_EQ(d->IsTicked(QStringLiteral("FrontPage")), c.cover) << (c.content ? c.content : "no file");
        EXPECT_EQ(d->IsTicked(QStringLiteral("MuhuText")), c.text) << (c.content ? c.content : "no file");
        // Deleted outright, so the next case opens a new dialog that loads the set afresh.
        delete d;
    }
}

TEST_F(PrintDialogTest, DeletingASetRemovesItsRowAndOnlyItsFileAndLoadsTheFirstLeft)
{
    frmPrint *d = openDialog();
    tick(*d, false, true);
    saveAs(*d, QStringLiteral("Text"));
    tick(*d, true, true);
    saveAs(*d, QStringLiteral("Both"));
    tick(*d, true, false);
    saveAs(*d, QStringLiteral("Both's"));
    d->cmbPageSel->setCurrentText(QStringLiteral("Both"));
    // Removing "Both" must not touch "3Both's.ini", whose name begins the same way.
    d->cmdSelDel->click();
    EXPECT_EQ(listed(*d), (QStringList{"Text", "Both's"}));
    EXPECT_FALSE(QFile::exists(clsIni::pathOf(QStringLiteral("3Both.ini"))));
    EXPECT_TRUE(QFile::exists(clsIni::pathOf(QStringLiteral("3Both's.ini"))));
    EXPECT_TRUE(QFile::exists(clsIni::pathOf(QStringLiteral("3Text.ini"))));
    // After the deletion, the first set left, "Text", is loaded with its ticks: cover off, text
    // on.
    EXPECT_EQ(d->cmbPageSel->currentText(), QStringLiteral("Text"));
    EXPECT_FALSE(d->IsTicked(QStringLiteral("FrontPage")));
    EXPECT_TRUE(d->IsTicked(QStringLiteral("MuhuText")));

    // A row whose file names a place outside the folder loses only its row.
    const QString outside = QDir(userDir.path()).filePath(QStringLiteral("keep.ini"));
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A stored row whose file name points outside the INI folder.
    Globals::RecosDB->exec(QStringLiteral("INSERT INTO PrintMods VALUES ('Odd', '3', ?)"),
                           {QStringLiteral("../../keep.ini")});
    d->cmbPageSel->setCurrentText(QStringLiteral("Odd"));
    d->cmdSelDel->click();
    // Only that row goes; the file outside the folder is kept.
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_EQ(listed(*d), (QStringList{"Text", "Both's"}));
}

// A set name is checked before anything is stored: blanks at its ends are
// dropped, characters its file's section line cannot hold and names whose
// file name would pass the file system's limit are refused with a message.
TEST_F(PrintDialogTest, SetNamesAreTrimmedAndThoseTheFileCannotHoldAreRefused)
{
    const QString tooLong = QString(84, QLatin1Char('.')); // 84 x "%2E" + "3" + ".ini" = 257 bytes
    // 83 dots give 83 × 3 + 5 = 254 bytes, which is kept, while 84 dots are refused.
    const QString longest = QString(83, QLatin1Char('.'));
    const QString wide = QString(85, QChar(0x0939));       // three bytes each in UTF-8
    // A name is refused when it holds ']' (so "[Text" is kept but "[Text]" and "a]b" are not), a
    // line break or a tab, or when its file name grows too long.
    const struct {
        QString typed;
        QString stored; // empty: refused
    } cases[] = {
        {QStringLiteral(" Both"), QStringLiteral("Both")},
        {QStringLiteral("Cover only  "), QStringLiteral("Cover only")},
        {QStringLiteral("[Text]"), QString()},
        {QStringLiteral("a]b"), QString()},
        {QStringLiteral("two\nlines"), QString()},
        {QStringLiteral("tab\tinside"), QString()},
        {tooLong, QString()},
        {wide, QString()},
        {longest, longest},
        {QStringLiteral("[Text"), QStringLiteral("[Text")},
    };
    frmPrint *d = openDialog();
    bool cover = true;
    QList<QStringList> expected;
    for (const auto &c : cases) {
        recorder->messages.clear();
        tick(*d, cover, !cover);
        saveAs(*d, c.typed);
        if (c.stored.isEmpty()) {
            // A refused name gives exactly one message and leaves the rows as they were.
            EXPECT_EQ(recorder->messages.size(), 1u) << c.typed.toStdString();
            EXPECT_EQ(rows(), expected) << c.typed.toStdString();
            continue;
        }
        EXPECT_TRUE(recorder->messages.empty()) << c.typed.toStdString();
        // PageSetFile gives the file name for a mode and a name, which the stored row must hold.
        const QString file = frmPrint::PageSetFile(3, c.stored);
        expected.append({c.stored, "3", file});
        EXPECT_EQ(rows(), expected);
        EXPECT_TRUE(QFile::exists(clsIni::pathOf(file))) << c.typed.toStdString();
        EXPECT_EQ(d->cmbPageSel->currentText(), c.stored);
        cover = !cover;
    }
    // Every kept set brings its own ticks back.
    d->close();
    flushDeletes();
    d = openDialog();
    cover = true;
    // The kept sets are listed in saving order, and their ticks alternate in that same order.
    for (int i = 0; i < d->cmbPageSel->count(); ++i) {
        d->cmbPageSel->setCurrentIndex(i);
        emit d->cmbPageSel->activated(i);
        EXPECT_EQ(d->IsTicked(QStringLiteral("FrontPage")), cover) << i;
        EXPECT_EQ(d->IsTicked(QStringLiteral("MuhuText")), !cover) << i;
        cover = !cover;
    }
    // The directory holds exactly the kept sets' files: nothing for a refused name.
    EXPECT_EQ(QDir(clsIni::folder()).entryList(QDir::Files).size(), expected.size());
}

// The row and its file are stored together: a file that cannot be written
// leaves no row, a row that cannot be stored leaves no file.
TEST_F(PrintDialogTest, ASetIsStoredWithItsFileOrNotAtAll)
{
    frmPrint *d = openDialog();
    tick(*d, true, false);
    // A folder where the set's file should be: it cannot be read or replaced.
    QDir().mkpath(clsIni::pathOf(QStringLiteral("3Blocked.ini")));
    // A folder stands where the file goes; saving gives one message, stores no row and lists
    // nothing.
    saveAs(*d, QStringLiteral("Blocked"));
    EXPECT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(listed(*d), QStringList());

    recorder->messages.clear();
    // The trigger aborts every insert with a disk-full error.
    Globals::RecosDB->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON PrintMods "
                                          "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    saveAs(*d, QStringLiteral("Cover"));
    EXPECT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(rows().isEmpty());
    // Even after the row fails, no file is left behind.
    EXPECT_FALSE(QFile::exists(clsIni::pathOf(QStringLiteral("3Cover.ini"))));

    // A set whose file cannot be removed loses its row all the same: what
    // stands under the file's name is left, and the user is told.
    Globals::RecosDB->exec(QStringLiteral("DROP TRIGGER refuse"));
    // A row for "Blocked", whose file name is taken by the folder made above.
    Globals::RecosDB->exec(QStringLiteral("INSERT INTO PrintMods VALUES ('Blocked', '3', '3Blocked.ini')"));
    recorder->messages.clear();
    d->cmbPageSel->setCurrentText(QStringLiteral("Blocked"));
    d->cmdSelDel->click();
    ASSERT_EQ(recorder->messages.size(), 1u);
    // The message names the path with native separators.
    EXPECT_TRUE(recorder->messages[0].text.contains(QDir::toNativeSeparators(clsIni::pathOf("3Blocked.ini"))))
        << recorder->messages[0].text.toStdString();
    EXPECT_TRUE(rows().isEmpty());
    // The folder is left where it was.
    EXPECT_TRUE(QFileInfo(clsIni::pathOf(QStringLiteral("3Blocked.ini"))).isDir());
}

// A change of a set whose commit fails (another program reading the
// database, a full disk, a disk error) leaves its row and its file as they
// were, and says so; the next try, with the database free, goes through.
TEST_F(PrintDialogTest, ASetChangeWhoseCommitFailsLeavesRowAndFileAsTheyWere)
{
    frmPrint *d = openDialog();
    tick(*d, true, false);
    saveAs(*d, QStringLiteral("Kept"));
    const QString path = clsIni::pathOf(frmPrint::PageSetFile(3, QStringLiteral("Kept")));
    const QByteArray before = TestSupport::contents(path);
    ASSERT_EQ(rows().size(), 1);
    // Qt's SQLite driver hands out the sqlite3 pointer inside a QVariant; its data is read as a
    // sqlite3* to reach the engine.
    sqlite3 *engine = *static_cast<sqlite3 *const *>(Globals::RecosDB->handle().driver()->handle().constData());
    ASSERT_NE(engine, nullptr);

    const struct {
        const char *name;
        // Each change runs with the commit hook set, so everything before the commit succeeds and
        // only the commit fails.
        std::function<void()> change;
    } changes[] = {
        {"delete", [&] {
             d->cmbPageSel->setCurrentText(QStringLiteral("Kept"));
             d->cmdSelDel->click();
         }},
        {"save again", [&] {
             tick(*d, false, true);
             saveAs(*d, QStringLiteral("Kept"));
         }},
        {"save new", [&] {
             tick(*d, false, true);
             saveAs(*d, QStringLiteral("New"));
         }},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.name);
        recorder->messages.clear();
        // A commit hook that returns non-zero makes SQLite turn the commit into a rollback.
        sqlite3_commit_hook(engine, [](void *) { return 1; }, nullptr);
        c.change();
        sqlite3_commit_hook(engine, nullptr, nullptr);
        EXPECT_EQ(recorder->messages.size(), 1u);
        // After each failure the row, the file's bytes and the list are as they were before the
        // change.
        EXPECT_EQ(rows(), (QList<QStringList>{{"Kept", "3", frmPrint::PageSetFile(3, QStringLiteral("Kept"))}}));
        EXPECT_EQ(TestSupport::contents(path), before);
        // A new set's file is not left behind either.
        EXPECT_FALSE(QFileInfo::exists(clsIni::pathOf(frmPrint::PageSetFile(3, QStringLiteral("New")))));
        EXPECT_EQ(listed(*d), QStringList{QStringLiteral("Kept")});
    }
    recorder->messages.clear();
    // With the hook gone, the same delete goes through: no message, no row, no file.
    d->cmbPageSel->setCurrentText(QStringLiteral("Kept"));
    d->cmdSelDel->click();
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

// A pipe or a folder under a page set's file name is no page set: saving
// over it neither waits on the pipe nor replaces it, choosing the set keeps
// the ticks as they are, and each says which file is not a file.
TEST_F(PrintDialogTest, APageSetFileThatIsAPipeOrAFolderIsToldAndNotWaitedOn)
{
    for (const char *kind : {"a pipe", "a folder"}) {
        SCOPED_TRACE(kind);
        // The names are "Odd pipe" and "Odd folder": the kind with its "a " dropped.
        const QString name = QStringLiteral("Odd %1").arg(QString::fromLatin1(kind).mid(2));
        const QString file = frmPrint::PageSetFile(3, name);
        const QString path = clsIni::pathOf(file);
        QDir().mkpath(clsIni::folder());
        // A named pipe or a folder is made where the set's file would go.
        if (kind == std::string("a pipe"))
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            ASSERT_TRUE(QDir().mkpath(path));
        frmPrint *d = openDialog();
        recorder->messages.clear();
        tick(*d, true, false);
        saveAs(*d, name);
        // The save returns with one message naming the path and the kind, and stores no row.
        ASSERT_EQ(recorder->messages.size(), 1u);
        const QString saved = recorder->messages[0].text;
        EXPECT_TRUE(saved.contains(QDir::toNativeSeparators(path))) << saved.toStdString();
        EXPECT_TRUE(saved.contains(QString::fromLatin1(kind))) << saved.toStdString();
        EXPECT_TRUE(rows().isEmpty());
        delete d;

        // A stored set whose file is such a thing: chosen, it is told.
        Globals::RecosDB->exec(QStringLiteral("INSERT INTO PrintMods VALUES (?, '3', ?)"), {name, file});
        recorder->messages.clear();
        // Opening the dialog loads its first set, the only one here, and gives one message naming
        // the set, the path and the kind.
        d = openDialog();
        ASSERT_EQ(recorder->messages.size(), 1u);
        const QString loaded = recorder->messages[0].text;
        EXPECT_TRUE(loaded.contains(name)) << loaded.toStdString();
        EXPECT_TRUE(loaded.contains(QDir::toNativeSeparators(path))) << loaded.toStdString();
        EXPECT_TRUE(loaded.contains(QString::fromLatin1(kind))) << loaded.toStdString();
        delete d;
        QFileInfo left(path);
        EXPECT_TRUE(left.exists());
        // Still there, and still not a file.
        EXPECT_FALSE(left.isFile());
        Globals::RecosDB->exec(QStringLiteral("DELETE FROM PrintMods"));
        if (kind == std::string("a folder"))
            QDir().rmdir(path);
        else
            QFile::remove(path);
    }
}

// A message of a page-set change comes once the user folder is free again:
// another copy of the program never waits on this one's message box.
TEST_F(PrintDialogTest, APageSetChangeShowsItsMessagesWithTheFolderFree)
{
    // Whether another thread (as another copy would) can take the folder
    // lock at once while each message is shown.
    struct LockProbe : Messages::Sink {
        QString folder;
        // One entry for each message shown: true when the other thread got the lock.
        std::vector<bool> folderFree;
        Messages::Answer show(const Messages::Message &) override
        {
            // get() waits for the other thread, so the lock is tried while the message is still
            // being shown.
            folderFree.push_back(std::async(std::launch::async, [this] {
                                     return FolderLock(folder, 0).held();
                                 }).get());
            return Messages::Answer::Ok;
        }
    };
    auto probe = std::make_shared<LockProbe>();
    probe->folder = Folders::userDir();
    // While in scope, the probe takes the messages in place of the recorder.
    Messages::ScopedSink probing(probe);

    // A save over a pipe of the set's file name is refused with a message.
    const QString pipeSet = QStringLiteral("Piped");
    const QString pipePath = clsIni::pathOf(frmPrint::PageSetFile(3, pipeSet));
    QDir().mkpath(clsIni::folder());
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipePath).constData(), 0600), 0);
    frmPrint *d = openDialog();
    tick(*d, true, false);
    saveAs(*d, pipeSet);
    // The refused save shows exactly one message, and the folder was free during it.
    ASSERT_EQ(probe->folderFree.size(), 1u);
    EXPECT_TRUE(probe->folderFree[0]);

    // A set whose file cannot be removed is deleted, with a message.
    const QString folderSet = QStringLiteral("Foldered");
    const QString folderFile = frmPrint::PageSetFile(3, folderSet);
    // The folder has something inside, so it cannot be removed as a file would be.
    ASSERT_TRUE(QDir().mkpath(clsIni::pathOf(folderFile) + QStringLiteral("/inside")));
    Globals::RecosDB->exec(QStringLiteral("INSERT INTO PrintMods VALUES (?, '3', ?)"), {folderSet, folderFile});
    probe->folderFree.clear();
    d->cmbPageSel->setCurrentText(folderSet);
    d->cmdSelDel->click();
    // The deletion shows at least one message, and the folder was free for every one.
    ASSERT_FALSE(probe->folderFree.empty());
    for (bool free : probe->folderFree)
        EXPECT_TRUE(free);
    delete d;
    QFile::remove(pipePath);
}

TEST_F(PrintDialogTest, AtTheLongestNameKeysThatTypeAreRefused)
{
    frmPrint *d = openDialog();
    QLineEdit *edit = d->cmbPageSel->lineEdit();
    // The cases below take the longest name as 100 characters.
    const QString longest(frmPrint::MaxNameLength, QLatin1Char('n'));
    const struct {
        int length;
        Qt::Key key;
        int after;
    } cases[] = {
        {100, Qt::Key_X, 100}, {100, Qt::Key_Backspace, 100}, {99, Qt::Key_X, 100}, {99, Qt::Key_Backspace, 98},
    };
    // At 100 characters both X and Backspace change nothing; at 99, X fills the name to 100 and
    // Backspace removes one character.
    for (const auto &c : cases) {
        edit->setText(longest.left(c.length));
        edit->end(false);
        QTest::keyClick(edit, c.key);
        EXPECT_EQ(edit->text().size(), c.after) << c.length << " " << c.key;
    }
    // Keys that type nothing still work.
    edit->setText(longest);
    edit->home(false);
    // Delete at the start still removes a character at the longest length.
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text().size(), 99);
}

// ------------------------------------------------------------ print runs

TEST_F(PrintDialogTest, PrintingBothPagesNumbersThemInSequenceAndClosesTheDialog)
{
    // 150 analysis lines run the text over several pages, so the numbers go well past the cover's.
    mdiMother &w = search(150);
    // Topic 1 is shown before printing; after the run the window is back on topic 0.
    w.SetTopicIndex(1);
    frmPrint *d = openDialog();
    tick(*d, true, true);
    const QPointer<frmPrint> dialog = d;
    d->cmdPrint->click();
    flushDeletes();

    // Both pages go through one job: they are numbered 1, 2, 3 and so on, with one NewPage between
    // each two.
    EXPECT_EQ(jobs, 1);
    const QStringList numbers = printedNumbers();
    ASSERT_GE(numbers.size(), 3);
    for (int i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], QString::number(i + 1));
    EXPECT_EQ(canvas.ops(Kind::NewPage).size(), numbers.size() - 1);
    // While drawing, the toolbar and the dialog were disabled and the run was active; afterwards
    // the toolbar is enabled again and the run is over.
    EXPECT_FALSE(canvas.toolbarEnabledWhileDrawing);
    EXPECT_FALSE(canvas.dialogEnabledWhileDrawing);
    EXPECT_TRUE(canvas.runActiveWhileDrawing);
    EXPECT_TRUE(w.tbMain->isEnabled());
    EXPECT_FALSE(RunState::Active());
    EXPECT_TRUE(dialog.isNull());
    // The result pages were unloaded and the cover page shown anew.
    EXPECT_EQ(loads["frmMuhuCover"], 2);
    // The window is back on the first topic, showing the cover.
    EXPECT_EQ(w.cmbTopic->currentIndex(), 0);
    EXPECT_NE(qobject_cast<frmMuhuCover *>(w.ActiveChild()), nullptr);
    EXPECT_TRUE(recorder->messages.empty());
    // No busy cursor is left behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PrintDialogTest, WhatIsTickedIsWhatIsPrinted)
{
    // With a single page ticked, that page alone is printed, numbered 1, on one sheet.
    const struct {
        bool cover, text;
        QStringList numbers;
    } cases[] = {
        {false, true, {"1"}},
        {true, false, {"1"}},
    };
    for (const auto &c : cases) {
        search(3);
        // Cleared so each case reads only its own ops.
        canvas.clear();
        frmPrint *d = openDialog();
        tick(*d, c.cover, c.text);
        const QPointer<frmPrint> dialog = d;
        d->cmdPrint->click();
        flushDeletes();
        EXPECT_EQ(printedNumbers(), c.numbers) << c.cover << c.text;
        // In these runs, Text ops come only from the cover and TextAt ops only from the analysis
        // page.
        EXPECT_EQ(!canvas.ops(Kind::Text).isEmpty(), c.cover);
        EXPECT_EQ(!canvas.ops(Kind::TextAt).isEmpty(), c.text);
        EXPECT_TRUE(canvas.ops(Kind::NewPage).isEmpty());
        EXPECT_TRUE(dialog.isNull());
    }
}

TEST_F(PrintDialogTest, PrintWithNothingTickedSaysSoAndKeepsTheDialog)
{
    search(3);
    frmPrint *d = openDialog();
    tick(*d, false, false);
    const QPointer<frmPrint> dialog = d;
    d->cmdPrint->click();
    flushDeletes();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("No page is ticked. Please tick the pages to print."));
    // No job is opened and nothing is drawn; the dialog stays open and visible.
    EXPECT_EQ(jobs, 0);
    EXPECT_TRUE(canvas.ops().isEmpty());
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(d->isVisible());
}

TEST_F(PrintDialogTest, WithNoPrinterPrintSaysSoOnceAndOffersAPdfFile)
{
    // Skipped where printers are installed, since the run must find none.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    // The real job opener, so the program's own printer is used.
    SetPrintJobOpener(nullptr);
    noDestination();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    int asked = 0;
    SaveFileDialog::SetChooser([&](QWidget *, const QString &, const QString &, const QString &) {
        ++asked;
        return file;
    });
    mdiMother &w = search(3);
    frmPrint *d = openDialog();
    tick(*d, true, true);
    const QPointer<frmPrint> dialog = d;

    // No: nothing is printed and nothing more is said.
    recorder->answerForQuestions = Messages::Answer::No;
    // The question is answered No.
    d->cmdPrint->click();
    flushDeletes();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("No Printer"));
    EXPECT_EQ(recorder->messages[0].text, QStringLiteral("No printer is installed. Print to a PDF file instead?"));
    EXPECT_EQ(recorder->messages[0].buttons, Messages::Buttons::YesNo);
    // No file chooser is shown and no file is written.
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_FALSE(dialog.isNull());

    // Yes: the pages go to the file chosen, without a printer error.
    recorder->messages.clear();
    // The question is answered Yes.
    recorder->answerForQuestions = Messages::Answer::Yes;
    d->cmdPrint->click();
    flushDeletes();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("No Printer"));
    EXPECT_EQ(asked, 1);
    // The cover and the text take a page each, so the file has two pages, with the text on page 2.
    EXPECT_EQ(PrintTest::pdfPages(file), 2);
    EXPECT_TRUE(PrintTest::pdfText(file, 2).contains(QStringLiteral("Analysis line 1")));
    EXPECT_TRUE(dialog.isNull());

    // The next print goes to that file without a question.
    QFile::remove(file);
    recorder->messages.clear();
    // Topic 0, the cover, printed from the window.
    w.SetTopicIndex(0);
    w.PrintCurrentTopic();
    EXPECT_TRUE(recorder->messages.empty());
    // The printer keeps that file as its output, so no question is asked and the cover makes a
    // one-page file.
    EXPECT_EQ(PrintTest::pdfPages(file), 1);
}

TEST_F(PrintDialogTest, PrintingToAPdfFileWorksAfterAnyEarlierPrintError)
{
    // The first kind of earlier error can only be made here when no printer is installed.
    const bool noPrinter = QPrinterInfo::availablePrinterNames().isEmpty();
    enum class Earlier { BegunWithNowhereToPrint, RefusedByItsFile };
    for (Earlier earlier : {Earlier::BegunWithNowhereToPrint, Earlier::RefusedByItsFile}) {
        SCOPED_TRACE(int(earlier));
        // Begun with nowhere to print only happens without a printer.
        if (earlier == Earlier::BegunWithNowhereToPrint && !noPrinter)
            continue;
        SetPrintJobOpener(nullptr);
        mdiMother &w = search(3);
        if (earlier == Earlier::BegunWithNowhereToPrint) {
            noDestination();
            // begin fails on a printer with nowhere to print and leaves it Active, the state the
            // later print has to get past.
            QPainter painter;
            EXPECT_FALSE(painter.begin(&ProgramPrinter()));
            ASSERT_EQ(ProgramPrinter().printerState(), QPrinter::Active); // and stuck there
        } else {
            // A print to a file in a missing folder fails with "Erro Printing!" before the setup.
            PrintProgramPrinterToFile(QStringLiteral("/nonexistent-folder/velantor/out.pdf"));
            frmPrint *d = openDialog();
            tick(*d, true, false);
            recorder->messages.clear();
            d->cmdPrint->click();
            flushDeletes();
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Erro Printing!"));
            delete frmPrint::Loaded();
        }
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("after.pdf"));
        // The setup box stub sets PDF output to the new file and accepts.
        SetPrinterSetupBox([&](QPrinter &printer, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        });
        // The setup from the menu gives the program's printer that file.
        w.mnuPrintSetup->trigger();
        EXPECT_EQ(ProgramPrinter().outputFileName(), file);
        recorder->messages.clear();
        frmPrint *d = openDialog();
        tick(*d, true, false);
        d->cmdPrint->click();
        flushDeletes();
        // No message and a one-page file: the earlier error does not carry over.
        EXPECT_TRUE(recorder->messages.empty());
        EXPECT_EQ(PrintTest::pdfPages(file), 1);
        // The counting stub is put back for the next round.
        SetPrinterSetupBox([this](QPrinter &, QWidget *) { ++setupBoxes; return false; });
    }
}

TEST_F(PrintDialogTest, APrinterFailureOnTheCoverShowsMessageTwelveOnceAndPrintsNothingMore)
{
    QTemporaryDir dir;
    // A PDF printer aimed at a folder that does not exist, so printing through it fails.
    auto printer = PrintTest::pdfPrinter(QStringLiteral("/nonexistent-folder/velantor/out.pdf"));
    SetPrintJobOpener([&] { ++jobs; return std::make_unique<PrinterPrintJob>(*printer); });
    search(3);
    frmPrint *d = openDialog();
    tick(*d, true, true);
    const QPointer<frmPrint> dialog = d;
    d->cmdPrint->click();
    flushDeletes();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Erro Printing!"));
    // Only one message, though both pages were ticked; the dialog is closed and CancelOutput is
    // left set.
    EXPECT_TRUE(recorder->messages[0].text.startsWith(QStringLiteral("Printer Performed an Invalid Operation.")));
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(Globals::CancelOutput);
}

TEST_F(PrintDialogTest, APrinterFailureOnTheTextEndsTheRunAndKeepsTheDialog)
{
    auto printer = PrintTest::pdfPrinter(QStringLiteral("/nonexistent-folder/velantor/out.pdf"));
    SetPrintJobOpener([&] { return std::make_unique<PrinterPrintJob>(*printer); });
    mdiMother &w = search(3);
    frmPrint *d = openDialog();
    // With only the text ticked, its failure leaves the dialog open and enabled, and the run
    // ended.
    tick(*d, false, true);
    const QPointer<frmPrint> dialog = d;
    d->cmdPrint->click();
    flushDeletes();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Erro Printing!"));
    EXPECT_FALSE(dialog.isNull());
    EXPECT_TRUE(d->isEnabled());
    EXPECT_TRUE(w.tbMain->isEnabled());
    EXPECT_FALSE(RunState::Active());
    // The next try starts afresh.
    SetPrintJobOpener([this] { return std::make_unique<CanvasPrintJob>(canvas); });
    // The retry on the recording canvas starts afresh: one page numbered 1, and the dialog closes.
    d->cmdPrint->click();
    flushDeletes();
    EXPECT_EQ(printedNumbers(), QStringList{"1"});
    EXPECT_TRUE(dialog.isNull());
}

// Records each message and whether a progress window stood on the screen
// when it came.
class StatusAtMessage : public Messages::Recorder {
public:
    Messages::Answer show(const Messages::Message &m) override
    {
        bool standing = false;
        // Looks for a visible frmStatus among the top-level windows at the moment the message
        // comes, then records the message as the recorder does.
        for (QWidget *top : QApplication::topLevelWidgets())
            standing = standing || (qobject_cast<frmStatus *>(top) && top->isVisible());
        statusShown.push_back(standing);
        return Messages::Recorder::show(m);
    }
    std::vector<bool> statusShown;
};

// Printing to a file in a folder that does not exist: whichever page fails,
// the progress window is gone before the one warning comes, and none is
// left behind.
TEST_F(PrintDialogTest, APrintToAMissingFolderClosesTheProgressWindowBeforeItsOneWarning)
{
    SetPrintJobOpener(nullptr);
    // The program's printer is set to a file in a folder that does not exist.
    PrintProgramPrinterToFile(QStringLiteral("/nonexistent-folder/velantor/out.pdf"));
    search(3);
    const struct {
        bool cover, text;
    } cases[] = {{true, true}, {true, false}, {false, true}};
    // Whether the cover, the text or both are ticked, there is one warning with an OK button.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("cover ") + (c.cover ? "yes" : "no") + ", text " + (c.text ? "yes" : "no"));
        auto seen = std::make_shared<StatusAtMessage>();
        Messages::ScopedSink watch(seen);
        frmPrint *d = openDialog();
        tick(*d, c.cover, c.text);
        d->cmdPrint->click();
        flushDeletes();
        ASSERT_EQ(seen->messages.size(), 1u);
        EXPECT_EQ(seen->messages[0].title, QStringLiteral("Erro Printing!"));
        EXPECT_EQ(seen->messages[0].icon, Messages::Icon::Warning);
        EXPECT_EQ(seen->messages[0].buttons, Messages::Buttons::Ok);
        // Index 0 matches the single message recorded.
        EXPECT_FALSE(seen->statusShown[0]) << "the progress window stood under the message";
        for (QWidget *top : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<frmStatus *>(top) && top->isVisible()) << "a progress window was left";
        // No file is created.
        EXPECT_FALSE(QFile::exists(QStringLiteral("/nonexistent-folder/velantor/out.pdf")));
        // The dialog stays after this failure, so it is deleted before the next case opens a new
        // one.
        delete frmPrint::Loaded();
        flushDeletes();
    }
}

// ------------------------------------------------------------ main window

TEST_F(PrintDialogTest, PrintOpensOneDialogAndPrinterSetupOpensTheSetupBoxEachTime)
{
    mdiMother &w = search();
    // mnuPrint opens the dialog in mode 1 and not modal; the toolbar's Print button then finds
    // that same dialog instead of opening a second.
    w.mnuPrint->trigger();
    frmPrint *d = frmPrint::Loaded();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Mode(), 1);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->isModal());
    w.ToolButton(QStringLiteral("Print"))->trigger();
    EXPECT_EQ(frmPrint::Loaded(), d);

    // The setup stub returns false, so the layout must be the same after both boxes.
    const QPageLayout before = ProgramPrinter().pageLayout();
    w.mnuPrintSetup->trigger();
    d->cmdPrintSet->click();
    // The menu item and the dialog's button each open the setup box.
    EXPECT_EQ(setupBoxes, 2);
    EXPECT_TRUE(ProgramPrinter().pageLayout().isEquivalentTo(before));
}

TEST_F(PrintDialogTest, PrintThisTopicPrintsTheCoverAsShownOnOneSheetAndTheTextOverItsPages)
{
    mdiMother &w = search(150);
    // Topic 0: the cover is printed as a single picture and nothing else.
    w.mnuFilePrintTopic->trigger();
    EXPECT_EQ(canvas.ops(Kind::Picture).size(), 1);
    EXPECT_EQ(canvas.ops().size(), 1);

    canvas.clear();
    w.SetTopicIndex(1);
    // Topic 1: the text runs over numbered pages, with a NewPage between each two.
    w.ToolButton(QStringLiteral("PrintTopic"))->trigger();
    const QStringList numbers = printedNumbers();
    ASSERT_GE(numbers.size(), 3);
    EXPECT_EQ(numbers.first(), QStringLiteral("1"));
    EXPECT_EQ(numbers.last(), QString::number(numbers.size()));
    EXPECT_EQ(canvas.ops(Kind::NewPage).size(), numbers.size() - 1);
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(PrintDialogTest, PrintThisTopicOnAFailingPrinterSaysPrinterError)
{
    auto printer = PrintTest::pdfPrinter(QStringLiteral("/nonexistent-folder/velantor/out.pdf"));
    SetPrintJobOpener([&] { return std::make_unique<PrinterPrintJob>(*printer); });
    mdiMother &w = search();
    // For the cover and the text topic alike, a failing printer gives one "Printer Error" warning,
    // not the dialog's "Erro Printing!".
    for (int topic : {0, 1}) {
        recorder->messages.clear();
        w.SetTopicIndex(topic);
        w.PrintCurrentTopic();
        ASSERT_EQ(recorder->messages.size(), 1u) << topic;
        EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Printer Error"));
        EXPECT_EQ(recorder->messages[0].icon, Messages::Icon::Warning);
        EXPECT_TRUE(recorder->messages[0].text.startsWith(QStringLiteral("Printer Performed an Invalid Operation.")));
    }
}
