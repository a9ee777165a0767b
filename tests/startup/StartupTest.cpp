/*
 * These tests check the program's start-up: the checks run before any window opens (decimal
 * symbol, data files, shipped-file digests, screen width, fonts, languages), the opening of the
 * user's own records database, the message and progress windows, and frmSplash's path through the
 * wizard or the loader to the entry window. Each test runs with a temporary user folder, and where
 * needed a ProgramDir holding copies of the shipped databases. Messages go to a Recorder installed
 * as the message sink, so a test reads exactly what the user would have been told. Many tests
 * damage a file, replace it with a pipe, folder or socket, or make system calls fail, then use
 * endedStartMessage to require that the start ends with one message naming the file and its cause.
 * The fixture clears settings, the ini object and the globals around each test, and SplashTest
 * replaces the entry window with a plain widget it counts.
 */
#include "app/AppWiring.h"
#include "platform/FolderLock.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "platform/gui/OleColor.h"
#include "platform/gui/Twips.h"
#include "startup/ReportFontInstaller.h"
#include "startup/StartupChecks.h"
#include "startup/WaitAnimation.h"
#include "startup/frmAbout.h"
#include "startup/frmFontsError.h"
#include "startup/frmMessage.h"
#include "startup/frmSplash.h"
#include "startup/frmStatus.h"
#include "records/Globals.h"
#include "records/SettingsKeys.h"
#include "records/SettingsStore.h"
#include "records/clsIni.h"
#include "support/EngineFaults.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <functional>

// gtest prints a QString in a failed assertion as quoted text through this overload, instead of as
// raw bytes.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives the marker text rather than an empty string, so a failed
    // comparison tells a missing file from an empty one.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

void copyFile(const QString &from, const QString &to)
{
    // QFile::copy neither creates the target folder nor overwrites an existing file, so the folder
    // is made first. The copy is then given owner read and write, so later steps can change or
    // remove it whatever the source allowed.
    QDir().mkpath(QFileInfo(to).absolutePath());
    // ASSERT only returns from this helper; the calling test goes on after a failed copy.
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

// Answers the next modal window of type Window with `act` once it is up;
// looks for it while the object lives.
template <typename Window> class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(Window *)> act) : m_act(std::move(act))
    {
        // The timer fires inside the nested event loop that a modal dialog's exec runs, so act is
        // called while the dialog is up and can close it.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *w = qobject_cast<Window *>(QApplication::activeModalWidget())) {
                // Stopped before act runs, so each ModalAnswer answers a single window even if act
                // leaves it open.
                m_timer.stop();
                m_act(w);
            }
        });
        m_timer.start();
    }

private:
    std::function<void(Window *)> m_act;
    // Declared after m_act, so it is destroyed first and no timeout can call act after the
    // callable is gone.
    QTimer m_timer;
};

// A program folder of our own, holding copies of the shipped databases.
class ProgramDir {
public:
    ProgramDir()
    {
        // Folders::setProgramDir directs program file lookups into the temporary folder for the
        // object's life; the destructor hands Folders an empty path again before the folder itself
        // is removed.
        TestSupport::copyShippedDatabases(m_dir.path());
        Folders::setProgramDir(m_dir.path());
    }
    ~ProgramDir() { Folders::setProgramDir(QString()); }
    // An empty rel gives the folder itself; otherwise the result is a path under it, such as
    // path("EPHE/COMMON/LANGS.Dat").
    QString path(const QString &rel = QString()) const { return rel.isEmpty() ? m_dir.path() : m_dir.filePath(rel); }

private:
    QTemporaryDir m_dir;
};

class StartupTest : public ::testing::Test {
protected:
    // With settings cleared and LoadDone false, every test begins as a first start with no
    // DoneSetup stored.
    void SetUp() override
    {
        App::ConnectWindows();
        QSettings().clear();
        Globals::IniFile.reset();
        Globals::LoadDone = false;
    }
    void TearDown() override
    {
        QSettings().clear();
        Globals::IniFile.reset();
        Globals::LoadDone = false;
        // The entry window opens the text database and makes charts; all
        // of it goes before the test program's database driver does.
        Globals::ReleaseAll();
        // Both factories are reset because a SplashTest's lambdas capture the fixture and must not
        // be called after it is gone.
        frmSplash::SetEntryFactory(nullptr);
        frmSplash::SetWizardFactory(nullptr);
    }
    // A later start that must end before any window opens, with one
    // message: its text (empty, with the test failed, otherwise).
    QString endedStartMessage()
    {
        // With DoneSetup true the start counts as a later one, so no wizard stands between Start
        // and the checks.
        WriteSettingBool(Keys::DoneSetup, true);
        Globals::LoadDone = false;
        recorder->messages.clear();
        frmSplash splash;
        splash.CheckLocale = QLocale::c();
        // A width of 1024 is at least 800, so the low-resolution warning adds neither a second
        // message nor a modal window.
        splash.ScreenWidthOverride = 1024;
        EXPECT_FALSE(splash.Start());
        EXPECT_TRUE(splash.Ended());
        EXPECT_EQ(splash.EntryWindow(), nullptr);
        EXPECT_EQ(recorder->messages.size(), 1u);
        // When the count is not 1, the EXPECT above has already failed the test, and the caller
        // gets an empty string.
        return recorder->messages.size() == 1 ? recorder->messages[0].text : QString();
    }

    // A temporary user folder in place of the real one for the test's life.
    TestSupport::UserDir user;
    // Declared before sink, so it already exists when the sink is built with it.
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
};

// ---------------------------------------------------------------- checks

TEST_F(StartupTest, DecimalSymbolMustBeAPoint)
{
    // Each case gives a locale, whether the check must fail, and whether its zero digit is the
    // Latin '0'.
    const struct {
        QLocale locale;
        bool fails;
        bool latinDigits;
    } cases[] = {
        {QLocale::c(), false, true},
        {QLocale(QLocale::English, QLocale::India), false, true},
        // A "." with digits of their own script.
        {QLocale(QLocale::Bengali, QLocale::India), false, false},
        {QLocale(QLocale::Marathi, QLocale::India), false, false},
        {QLocale(QLocale::Nepali, QLocale::Nepal), false, false},
        {QLocale(QLocale::Assamese, QLocale::India), false, false},
        {QLocale(QLocale::German, QLocale::Germany), true, true},
        {QLocale(QLocale::French, QLocale::France), true, true},
        // Arabic digits with the Arabic decimal separator.
        {QLocale(QLocale::Arabic, QLocale::Egypt), true, false},
    };
    for (const auto &c : cases) {
        const std::string name = c.locale.name().toStdString();
        // Checks the table's digit column against Qt's own locale data, so the cases really do
        // cover locales whose digits are their own script.
        EXPECT_EQ(c.locale.zeroDigit() == QLatin1String("0"), c.latinDigits) << name;
        // Only the decimal separator decides: Bengali with its own digits passes on '.', while
        // German with Latin digits fails on ','.
        const Startup::Failure f = Startup::CheckDecimalSymbol(c.locale);
        EXPECT_EQ(f.failed(), c.fails) << name;
        if (c.fails) {
            EXPECT_EQ(f.title, "Error in Regional Settings.");
            EXPECT_EQ(f.text, "Velantor Faced an Error:\n\nPlease change the Control Panel ---> Regional Settings to "
                              "English as this software \nsupports only the '.' symbol for calculating decimal numbers.");
        }
    }
}

TEST_F(StartupTest, AMissingDataFileNamesItsFullPath)
{
    ProgramDir program;
    EXPECT_FALSE(Startup::CheckFiles().failed());
    EXPECT_FALSE(Startup::CheckFile(QStringLiteral("COMMON/recos.dat")).failed()); // any case finds it
    // With LANGS.Dat removed, CheckFiles fails, and the message gives the full path under the
    // program folder, spelled as the file is spelled.
    QFile::remove(program.path(QStringLiteral("EPHE/COMMON/LANGS.Dat")));
    const Startup::Failure f = Startup::CheckFiles();
    ASSERT_TRUE(f.failed());
    EXPECT_EQ(f.title, "File Not Found");
    EXPECT_EQ(f.text, QStringLiteral("File '%1/EPHE/COMMON/LANGS.Dat' Was Not Found.\nPlease Re-Install.")
                          .arg(program.path()));
}

TEST_F(StartupTest, TheRecordsDatabaseIsTheUsersOwnCopy)
{
    ProgramDir program;
    // The shipped file is made read-only, yet the open and the insert below still succeed, because
    // the database opened is the user's copy at RECOS.Dat in the user folder.
    QFile::setPermissions(program.path(QStringLiteral("EPHE/COMMON/RECOS.Dat")), QFile::ReadOwner);
    {
        DatabasePtr db = Startup::OpenRecordsDatabase();
        EXPECT_EQ(db->path(), user.path() + QStringLiteral("/RECOS.Dat"));
        db->exec(QStringLiteral("INSERT INTO Person (Name) VALUES ('Asha')"));
    }
    // A second open finds the inserted row, so the first open's copy is kept and reused, not
    // copied again from the shipped file.
    DatabasePtr again = Startup::OpenRecordsDatabase();
    EXPECT_EQ(again->scalar(QStringLiteral("SELECT count(*) FROM Person WHERE Name = 'Asha'")).toInt(), 1);
}

// A records database whose rows the program could not tell apart, or whose
// Person table needs a value the program never writes (a key of its own),
// is refused when it is opened, naming the table and the column, not at
// the first person added. A column that only takes a name of the row
// number is no hindrance.
TEST_F(StartupTest, ARecordsDatabaseWhoseRowsCannotBeChangedIsRefusedAtOpenNamingWhy)
{
    // The Person columns every case builds on; each case changes only the key or adds one extra
    // column.
    const QString columns = QStringLiteral(
        "Name TEXT, Sex INTEGER, Day INTEGER, Month INTEGER, Year INTEGER, Hour INTEGER, Minutes INTEGER, "
        "seconds TEXT, AMPM INTEGER, Country TEXT, City TEXT, LatDeg TEXT, LatMT TEXT, TextNS TEXT, LongDeg TEXT, "
        "LongMT TEXT, TextEW TEXT, GMTDIFF TEXT, TCorrVal TEXT, Tcorrinde INTEGER");
    // With an ID key WITHOUT ROWID, ID is named; a NOT NULL Note with no default is named. When
    // columns take all three names of the row number, rowid is named. A column named rowid alone
    // still leaves oid, so it opens, and a NOT NULL column with a default is filled by the default
    // on insert.
    const struct {
        const char *name;
        QString table;
        QStringList named; // in the refusal; empty: opened
    } cases[] = {
        {"a key of its own", QStringLiteral("CREATE TABLE Person (ID INTEGER NOT NULL, %1, PRIMARY KEY (ID)) WITHOUT ROWID")
                                 .arg(columns),
         {"Person", "ID"}},
        {"a column NOT NULL", QStringLiteral("CREATE TABLE Person (%1, Note TEXT NOT NULL)").arg(columns),
         {"Person", "Note"}},
        {"every name of the row number", QStringLiteral("CREATE TABLE Person (%1, rowid, oid, _rowid_)").arg(columns),
         {"Person", "rowid"}},
        {"a column rowid", QStringLiteral("CREATE TABLE Person (%1, rowid)").arg(columns), {}},
        {"a time correction NOT NULL with a default",
         QString(columns).replace(QLatin1String("TCorrVal TEXT"), QLatin1String("TCorrVal TEXT NOT NULL DEFAULT ''"))
             .prepend(QLatin1String("CREATE TABLE Person ("))
             .append(QLatin1Char(')')),
         {}},
    };
    ProgramDir program;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString records = user.path() + QStringLiteral("/RECOS.Dat");
        // Each case starts from a fresh copy of the shipped database in the user folder.
        QFile::remove(records);
        ASSERT_TRUE(QFile::copy(program.path(QStringLiteral("EPHE/COMMON/RECOS.Dat")), records));
        QFile::setPermissions(records, QFile::ReadOwner | QFile::WriteOwner);
        {
            DatabasePtr db = Database::open(records);
            db->exec(QStringLiteral("DROP TABLE Person"));
            db->exec(c.table);
        }
        // Either outcome is checked: an open that should have been refused fails the first EXPECT,
        // and a refusal must give the native path and every word in named.
        try {
            DatabasePtr db = Startup::OpenRecordsDatabase();
            EXPECT_TRUE(c.named.isEmpty()) << "opened";
        } catch (const DatabaseError &e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_FALSE(c.named.isEmpty()) << e.what();
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(records))) << e.what();
            for (const QString &word : c.named)
                EXPECT_TRUE(text.contains(word)) << e.what();
        }
    }
}

// A first start on a disk without room: the copy of the records is not
// made, and the message names both files and the system's cause; where the
// user folder itself cannot be made, it names the folder and the cause.
TEST_F(StartupTest, AFirstStartOnAFullDiskTellsTheCause)
{
    ProgramDir program;
    struct Case {
        const char *name;
        int inodes;
        const char *says;
    };
    // In the first case the folder is made and the disk then filled, so only the copy fails. In
    // the second nothing is filled and the folder itself cannot be made. Both messages must carry
    // the system's ENOSPC text.
    for (const Case &c : {Case{"no room", 0, "Cannot copy"}, Case{"no inodes", 1, "could not be made"}}) {
        TestSupport::SmallDisk disk(256 * 1024, c.inodes);
        SKIP_WITHOUT_SMALL_DISK(disk);
        const QString folder = disk.filePath(QStringLiteral("Velantor"));
        if (c.inodes == 0) {
            ASSERT_TRUE(QDir().mkpath(folder));
            disk.fill();
        }
        Folders::setUserDir(folder);
        QString text;
        try {
            Startup::OpenRecordsDatabase();
        } catch (const DatabaseError &e) {
            text = e.text();
        }
        // The user folder is restored at once, before any check, so nothing after the call goes on
        // using the small disk.
        Folders::setUserDir(user.path());
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.says))) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << c.name << ": " << text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/RECOS.Dat"))) << c.name;
        // After the failed copy on the full disk, no partial or temporary file, hidden ones
        // included, is left in the folder.
        if (c.inodes == 0)
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList()) << c.name;
    }
}

TEST_F(StartupTest, LowResolutionWarning)
{
    // The warning is due below 800 pixels: 799 warns and 800 does not.
    EXPECT_TRUE(Startup::LowResolutionWarningDue(640));
    EXPECT_TRUE(Startup::LowResolutionWarningDue(799));
    EXPECT_FALSE(Startup::LowResolutionWarningDue(800));
    EXPECT_FALSE(Startup::LowResolutionWarningDue(1920));
    // ShowError(13) set to false turns the warning off even at 640; setting it back to true turns
    // it on again.
    WriteIniBool(Keys::ShowError(13), false);
    EXPECT_FALSE(Startup::LowResolutionWarningDue(640));
    WriteIniBool(Keys::ShowError(13), true);
    EXPECT_TRUE(Startup::LowResolutionWarningDue(640));
}

TEST_F(StartupTest, LanguagesAreIncludedWhenTheirTextDatabaseExists)
{
    ProgramDir program;
    const QString langs = program.path(QStringLiteral("EPHE/COMMON/LANGS.Dat"));
    {
        // English is marked not included and Hindi included, the opposite of which text files
        // exist, so the answers are seen to come from the files and not from the Include column.
        DatabasePtr db = Database::open(langs);
        db->exec(QStringLiteral("DELETE FROM Language"));
        db->exec(QStringLiteral("INSERT INTO Language (Name, directory, Include) VALUES "
                                "('English', 'ENGLISH', 0), ('Hindi', 'HINDI', 1)"));
    }
    // Reads the stored directory=Include pairs in directory order, read-only, so the check itself
    // cannot change the file.
    auto includes = [&] {
        DatabasePtr db = Database::open(langs, Database::Mode::ReadOnly);
        return db->scalar(QStringLiteral("SELECT group_concat(directory || '=' || Include, ' ') FROM "
                                         "(SELECT * FROM Language ORDER BY directory)"))
            .toString();
    };

    // Kept in memory: the shipped list stays as the build made it.
    const QByteArray shipped = TestSupport::contents(langs);
    // The answers are keyed by lower-cased name: English has its text database and Hindi has none.
    QHash<QString, bool> answers = Startup::CheckLanguages();
    EXPECT_TRUE(answers.value(QStringLiteral("english")));
    EXPECT_FALSE(answers.value(QStringLiteral("hindi")));
    // LanguageIncluded ignores case, and the checked answer overrides the stored value passed in:
    // Hindi gives false even when true is passed.
    EXPECT_TRUE(Startup::LanguageIncluded(QStringLiteral("ENGLISH"), false));
    EXPECT_FALSE(Startup::LanguageIncluded(QStringLiteral("Hindi"), true));
    EXPECT_TRUE(Startup::LanguageIncluded(QStringLiteral("TAMIL"), true)); // not seen: as stored

    // Putting the file in place includes the language at the next start.
    QDir().mkpath(program.path(QStringLiteral("EPHE/HINDI")));
    // English's database copied in as HINDI.DAT, with the extension in another case, is enough for
    // Hindi to be found at the next check.
    copyFile(program.path(QStringLiteral("EPHE/ENGLISH/ENGLISH.Dat")), program.path(QStringLiteral("EPHE/HINDI/HINDI.DAT")));
    answers = Startup::CheckLanguages();
    EXPECT_TRUE(answers.value(QStringLiteral("hindi")));
    EXPECT_TRUE(Startup::LanguageIncluded(QStringLiteral("Hindi"), false));
    // The stored column still reads ENGLISH=0 HINDI=1, and the file is unchanged byte for byte:
    // the answers live only in memory.
    EXPECT_EQ(includes(), "ENGLISH=0 HINDI=1");
    EXPECT_EQ(TestSupport::contents(langs), shipped);
}

TEST_F(StartupTest, ReleaseText)
{
    // The release text starts with the word Release, whatever version follows.
    EXPECT_TRUE(Startup::ReleaseText().startsWith(QLatin1String("Release ")));
    // For example, 1, 8 and 0 give 1.80, not 1.8.0.
    EXPECT_EQ(frmAbout::VersionText(1, 8, 0), "1.80");
}

// ---------------------------------------------------------------- fonts

TEST_F(StartupTest, EveryReportFaceResolvesToAnOpenFont)
{
    // With no arguments, CheckFonts checks the program's own table of report fonts.
    const FontCheck check = ReportFontInstaller::CheckFonts();
    EXPECT_TRUE(check.allInstalled);
    EXPECT_TRUE(check.failedFiles.isEmpty());
    EXPECT_EQ(ReportFontInstaller::Fonts().size(), 10u);
    for (const ReportFont &f : ReportFontInstaller::Fonts()) {
        // Each face must resolve to the family the table names, and its file must be present in
        // EPHE/Fonti.
        EXPECT_EQ(QFontInfo(QFont(f.face)).family(), f.family) << f.face.toStdString();
        EXPECT_TRUE(QFileInfo::exists(Folders::programFile(QStringLiteral("EPHE/Fonti/") + f.file)))
            << f.file.toStdString();
    }
    // One face outside the table must resolve to the substitute family the test environment
    // expects.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Arial"))).family(), "Liberation Sans");
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(StartupTest, AMissingFontIsRegisteredFromTheProgramsFolder)
{
    QTemporaryDir fonts;
    // A shipped font copied under a new file name into a folder of its own, so registering it
    // touches no installed font.
    copyFile(Folders::programFile(QStringLiteral("EPHE/Fonti/DejaVuSans.ttf")), fonts.filePath(QStringLiteral("Test.ttf")));
    // The family named does not exist, so the face counts as missing and must be registered from
    // the folder passed in.
    const std::vector<ReportFont> table{{QStringLiteral("Velantor Test Face"), QStringLiteral("No Such Family 1"),
                                         QStringLiteral("Test.ttf")}};
    const FontCheck check = ReportFontInstaller::CheckFonts(table, fonts.path());
    EXPECT_TRUE(check.someMissing);
    EXPECT_TRUE(check.allInstalled);
    // The face is then substituted by the table's family, someMissing and allInstalled are both
    // true, and nothing is told to the user.
    EXPECT_EQ(check.registered, QStringList{QStringLiteral("Test.ttf")});
    EXPECT_EQ(QFont::substitute(QStringLiteral("Velantor Test Face")).toLower(), "no such family 1");
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_EQ(QDir(fonts.path()).entryList(QDir::Files).size(), 1); // nothing copied anywhere
}

TEST_F(StartupTest, FontFailuresAreToldAndExplained)
{
    QTemporaryDir fonts;
    QFile bad(fonts.filePath(QStringLiteral("Broken.ttf")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a font");
    bad.close();
    // The file named is absent from the folder: one message names the font by its file name
    // without the extension, and allInstalled stays true.
    const std::vector<ReportFont> missingOnly{{QStringLiteral("Face A"), QStringLiteral("No Such Family 2"),
                                               QStringLiteral("ZRVKASTR.ttf")}};
    frmFontsError window;
    FontCheck check = window.CheckFonts(nullptr, missingOnly, fonts.path());
    EXPECT_TRUE(check.someMissing);
    EXPECT_TRUE(check.allInstalled); // a missing file alone does not bring up the window
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, "Font Installation Failure");
    EXPECT_EQ(recorder->messages[0].text, "Error installing font: 'ZRVKASTR'");

    // This file exists but holds no font, so registering it fails and frmFontsError comes up
    // modally, answered here with Proceed.
    const std::vector<ReportFont> broken{{QStringLiteral("Face B"), QStringLiteral("No Such Family 3"),
                                          QStringLiteral("Broken.ttf")}};
    bool shown = false;
    ModalAnswer<frmFontsError> answer([&shown](frmFontsError *w) {
        shown = true;
        EXPECT_EQ(w->windowTitle(), "Fonts Not Installed");
        w->Command1->click();
    });
    check = window.CheckFonts(nullptr, broken, fonts.path());
    EXPECT_FALSE(check.allInstalled);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(window.Label1->text().startsWith(QLatin1String("Some Fonts are not installed.")));
    EXPECT_TRUE(window.Label1->text().contains(QLatin1String("Velantor May not be able to display")));
    // After the window closes, its label and button keep the texts it showed.
    EXPECT_EQ(window.Command1->text(), "&Proceed");
}

// ------------------------------------------------------ message dialog

TEST_F(StartupTest, MessageDialogRemembersTheAnswer)
{
    const struct {
        bool allow;
        bool tick;
        const char *stored;
    } cases[] = {{true, true, "False"}, {true, false, "True"}, {false, true, "True"}};
    for (const auto &c : cases) {
        frmMessage m;
        QString title, text;
        bool boxShown = false;
        // c is captured by value, so each answer uses its own case.
        ModalAnswer<frmMessage> answer([&, c](frmMessage *w) {
            title = w->windowTitle();
            text = w->lblMessage->text();
            boxShown = w->chkDontShow->isVisible();
            w->chkDontShow->setChecked(c.tick);
            w->cmdOK->click();
        });
        // Message 13 is the low-resolution message; its answer is stored under key 13 in the
        // SHOWERROR section.
        m.ShowMessage(13, 14, nullptr, c.allow);
        EXPECT_EQ(title, "Low Resolution");
        EXPECT_EQ(text, "Your Screen resolution is low. For best display select a resolution of 800x600 pixels or "
                        "higher.");
        EXPECT_EQ(boxShown, c.allow);
        EXPECT_EQ(IniFile().GetIniString(QStringLiteral("13"), QString(), QStringLiteral("SHOWERROR")), c.stored);
    }
}

// A message given as literal text has no number of its own, so MessageId is 0, and its answer is
// filed under key 0.
TEST_F(StartupTest, ALiteralMessageIsFiledUnderZero)
{
    frmMessage m;
    // The texts the window carries before it is shown.
    EXPECT_EQ(m.chkDontShow->text(), "&Dont Show This To Me Again");
    EXPECT_EQ(m.cmdOK->text(), "&Close");
    QString title;
    ModalAnswer<frmMessage> answer([&](frmMessage *w) {
        title = w->windowTitle();
        w->cmdOK->click();
    });
    m.ShowMessageTxt(QStringLiteral("Could not write to file. File could be open or set to 'Read Only' attribute."),
                     QStringLiteral("Error Writing File"), nullptr, false);
    EXPECT_EQ(title, "Error Writing File");
    EXPECT_EQ(m.MessageId(), 0);
    EXPECT_EQ(IniFile().GetIniString(QStringLiteral("0"), QString(), QStringLiteral("SHOWERROR")), "True");
}

// ------------------------------------------------------ progress window

TEST_F(StartupTest, ProgressWindowPresets)
{
    frmStatus s;
    const struct {
        void (frmStatus::*preset)();
        const char *caption;
        const char *status;
    } cases[] = {
        {&frmStatus::ExportStatus, "Exporting HTML", "Exporting HTML please wait. This can take a little while..."},
        {&frmStatus::PrintStatus, "Printing...", "Processing. Please wait. This will take a little while..."},
        {&frmStatus::PDFStatus, "Exporting PDF...", "Exporting PDF File. Please wait, this will take a little while..."},
        {&frmStatus::MuhurthaStatus, "Looking for Muhurtha...",
         "Searching for the first best Muhurtha in the time range. Please wait..."},
    };
    for (const auto &c : cases) {
        (s.*c.preset)();
        EXPECT_EQ(s.windowTitle(), c.caption);
        EXPECT_EQ(s.lblStatus->text(), c.status);
    }
    EXPECT_TRUE(s.windowFlags() & Qt::WindowStaysOnTopHint);
    // Through the Progress interface, a value above 100 is held at 100: 140 shows as 100.
    Progress &p = s;
    p.setValue(40);
    EXPECT_EQ(s.Proggy->value(), 40);
    p.setValue(140);
    EXPECT_EQ(s.Proggy->value(), 100);
    p.yield();
}

TEST_F(StartupTest, ProgressWindowSitsNearTheBottomRight)
{
    const int margin = Twips::toPixels(1000);
    // A margin of 1000 twips from the right and bottom edges: for a 1024 by 768 screen and a 360
    // by 120 window, x is 1024 - 360 - margin and y is 768 - 120 - margin.
    EXPECT_EQ(frmStatus::PlaceFor(QRect(0, 0, 1024, 768), QSize(360, 120)),
              QPoint(1024 - 360 - margin, 768 - 120 - margin));
    frmStatus s;
    s.MuhurthaStatus();
    s.show();
    QApplication::processEvents();
    // The animation plays only while the window is shown: its frame changes within 250 ms, and
    // hiding the window stops it.
    EXPECT_TRUE(s.ani1->isPlaying());
    const int before = s.ani1->frame();
    QTest::qWait(250);
    EXPECT_NE(s.ani1->frame(), before);
    s.hide();
    EXPECT_FALSE(s.ani1->isPlaying());
}

// ------------------------------------------------------- start-up window

class SplashTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // Counts entry windows and makes a plain widget named frmLogin; the previous one is
        // destroyed when entry takes the new one.
        frmSplash::SetEntryFactory([this] {
            ++entriesMade;
            auto *w = new QWidget;
            w->setObjectName(QStringLiteral("frmLogin"));
            entry.reset(w);
            return w;
        });
    }
    int entriesMade = 0;
    std::unique_ptr<QWidget> entry;
};

TEST_F(SplashTest, ACommaLocaleEndsBeforeAnyWindow)
{
    frmSplash splash;
    splash.CheckLocale = QLocale(QLocale::German, QLocale::Germany);
    // The locale check fails before the splash is shown, with one critical message and no entry
    // window.
    EXPECT_FALSE(splash.Start());
    EXPECT_TRUE(splash.Ended());
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(entriesMade, 0);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, "Error in Regional Settings.");
    EXPECT_EQ(recorder->messages[0].icon, Messages::Icon::Critical);
}

TEST_F(SplashTest, AFirstRunGoesThroughTheWizard)
{
    ProgramDir program;
    QWidget *wizard = nullptr;
    frmSplash::SetWizardFactory([&](frmSplash *) { return wizard = new QWidget; });
    frmSplash splash;
    splash.CheckLocale = QLocale::c();
    // A first start shows the wizard, hides the splash, and opens no records database yet.
    EXPECT_TRUE(splash.Start());
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(entriesMade, 0);
    EXPECT_EQ(Globals::RecosDB, nullptr);
    // The wizard's Finish resumes the start-up.
    EXPECT_TRUE(splash.DoLoad());
    EXPECT_EQ(entriesMade, 1);
    EXPECT_FALSE(Globals::LoadDone);
    delete wizard;
}

TEST_F(SplashTest, TheWizardsCancelStoresDoneSetupAndLoads)
{
    ProgramDir program;
    frmSplash splash;
    splash.CheckLocale = QLocale::c();
    ASSERT_TRUE(splash.Start());
    QWidget *wizard = splash.Wizard();
    ASSERT_NE(wizard, nullptr);
    // The real wizard, made when no factory is set, is reached through splash.Wizard and its named
    // buttons.
    EXPECT_EQ(wizard->objectName(), "frmWizard");
    auto *cancel = wizard->findChild<QPushButton *>(QStringLiteral("cmdCancel"));
    ASSERT_NE(cancel, nullptr);
    // Cancel stores DoneSetup, still loads the entry window, and tells the user first that setup
    // was not completed.
    cancel->click();
    EXPECT_TRUE(ReadSettingBool(Keys::DoneSetup));
    EXPECT_EQ(entriesMade, 1);
    ASSERT_FALSE(recorder->messages.empty());
    EXPECT_EQ(recorder->messages[0].title, "Setup not completed");
}

TEST_F(SplashTest, ClosingTheWizardDoesNotEndTheProgram)
{
    ProgramDir program;
    frmSplash splash;
    splash.CheckLocale = QLocale::c();
    ASSERT_TRUE(splash.Start());
    QWidget *wizard = splash.Wizard();
    ASSERT_NE(wizard, nullptr);
    // Inside a running event loop, as in the program: a quit on the last
    // window closed would end the loop with 0 before our own exit.
    QTimer::singleShot(0, [wizard] {
        // Finish is offered on the last page.
        auto *next = wizard->findChild<QPushButton *>(QStringLiteral("cmdNext"));
        // Next is clicked until it is disabled on the last page, where Finish is offered.
        while (next->isEnabled())
            next->click();
        wizard->findChild<QPushButton *>(QStringLiteral("cmdFinish"))->click();
    });
    // The exit comes 100 ms later, after Finish has run; exec returning 42 shows that closing the
    // wizard did not end the loop first.
    QTimer::singleShot(100, [] { QCoreApplication::exit(42); });
    EXPECT_EQ(QCoreApplication::exec(), 42);
    EXPECT_EQ(entriesMade, 1);
    EXPECT_TRUE(entry->isVisible());
}

TEST_F(SplashTest, ALaterRunLoadsWithItsStatusTextsInOrder)
{
    ProgramDir program;
    WriteSettingBool(Keys::DoneSetup, true);
    frmSplash splash;
    splash.CheckLocale = QLocale::c();
    splash.ScreenWidthOverride = 1024;
    QStringList statuses;
    QObject::connect(&splash, &frmSplash::statusChanged, [&](const QString &s) { statuses << s; });
    EXPECT_TRUE(splash.Start());
    // A later start reports five steps in this order and ends with the entry window shown, the
    // records database open, LoadDone set and the splash hidden.
    EXPECT_EQ(statuses, (QStringList{"Checking Files...", "Checking Display...", "Checking Fonts...",
                                     "Checking Languages...", "Loading Application..."}));
    EXPECT_EQ(entriesMade, 1);
    EXPECT_TRUE(entry->isVisible());
    ASSERT_NE(Globals::RecosDB, nullptr);
    EXPECT_TRUE(Globals::LoadDone);
    EXPECT_FALSE(splash.isVisible());
    // The version label shows the release text.
    EXPECT_TRUE(splash.lblVerNo->text().startsWith(QLatin1String("Release ")));
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(SplashTest, AMissingFileStopsAfterTheRecordsDatabaseIsOpen)
{
    ProgramDir program;
    QFile::remove(program.path(QStringLiteral("EPHE/COMMON/LANGS.Dat")));
    WriteSettingBool(Keys::DoneSetup, true);
    frmSplash splash;
    splash.CheckLocale = QLocale::c();
    QStringList statuses;
    QObject::connect(&splash, &frmSplash::statusChanged, [&](const QString &s) { statuses << s; });
    EXPECT_FALSE(splash.Start());
    EXPECT_TRUE(splash.Ended());
    // The start stops at the file check, the first step reported, after the records database was
    // opened.
    EXPECT_EQ(statuses, QStringList{"Checking Files..."});
    // The records database it had opened is closed again: nothing of the
    // start-up outlives it.
    EXPECT_EQ(Globals::RecosDB, nullptr);
    // No database connection may remain open after the start has ended.
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty()) << QSqlDatabase::connectionNames().join(' ').toStdString();
    EXPECT_EQ(entriesMade, 0);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].text,
              QStringLiteral("File '%1/EPHE/COMMON/LANGS.Dat' Was Not Found.\nPlease Re-Install.").arg(program.path()));
}

// A pipe named GENDAT.INI in the user's settings folder: the start does not
// wait on it, and ends saying what stands there.
TEST_F(SplashTest, ASettingsFileThatIsAPipeIsToldAndNotWaitedOn)
{
    ProgramDir program;
    const QString ini = clsIni::pathOf(QStringLiteral("GENDAT.INI"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).absolutePath()));
    // Opening a pipe for reading blocks until something writes to it, so the start has to look at
    // what stands under the name before opening it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    WriteSettingBool(Keys::DoneSetup, true);
    frmSplash splash;
    splash.CheckLocale = QLocale::c();
    EXPECT_FALSE(splash.Start());
    EXPECT_TRUE(splash.Ended());
    EXPECT_EQ(entriesMade, 0);
    ASSERT_EQ(recorder->messages.size(), 1u);
    const QString text = recorder->messages[0].text;
    // The message gives the native path and what stands there.
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(ini))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("a pipe"))) << text.toStdString();
}

// Something other than a file under the per-user settings store's name (a
// pipe, a folder, a socket): the start does not read it as a first start
// with the wizard over the user's settings, nor wait on it; it ends naming
// the file and what stands there, and leaves it.
TEST_F(SplashTest, ASettingsStoreThatIsNoFileIsToldAndNotWaitedOn)
{
    ProgramDir program;
    const QString store = SettingsStoreFile();
    ASSERT_FALSE(store.isEmpty());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(store).absolutePath()));
    for (const char *kind : {"a pipe", "a folder", "a socket"}) {
        SCOPED_TRACE(kind);
        QFile::remove(store);
        const QByteArray name = QFile::encodeName(store);
        int socketFd = -1;
        // kind is a char pointer; comparing through std::string compares the text, not the
        // pointer.
        if (kind == std::string("a pipe")) {
            ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
        } else if (kind == std::string("a folder")) {
            ASSERT_TRUE(QDir().mkpath(store));
        } else {
            socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ASSERT_GE(socketFd, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The path has to fit inside sun_path, which the zeroed address leaves terminated.
            ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            // Binding creates a socket node under the store's name.
            ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        }
        int wizards = 0;
        // The factory counts calls and makes nothing; zero calls shows the store was not taken for
        // a first start.
        frmSplash::SetWizardFactory([&](frmSplash *) {
            ++wizards;
            return nullptr;
        });
        recorder->messages.clear();
        entriesMade = 0;
        {
            frmSplash splash;
            splash.CheckLocale = QLocale::c();
            EXPECT_FALSE(splash.Start());
            EXPECT_TRUE(splash.Ended());
        }
        EXPECT_EQ(wizards, 0);
        EXPECT_EQ(entriesMade, 0);
        ASSERT_EQ(recorder->messages.size(), 1u);
        const QString text = recorder->messages[0].text;
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(store))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(kind))) << text.toStdString();
        // A setting saved meanwhile is refused by name and the node stays.
        recorder->messages.clear();
        // Saving a setting while the store is not a file is refused with a message naming it, and
        // the node is left as it was, never replaced by a regular file.
        SaveSetting(QStringLiteral("Settings"), QStringLiteral("KundStyle"), QStringLiteral("1"));
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_TRUE(recorder->messages[0].text.contains(QDir::toNativeSeparators(store)));
        EXPECT_TRUE(recorder->messages[0].text.contains(QString::fromLatin1(kind)));
        struct stat st {};
        ASSERT_EQ(::stat(name.constData(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode));
        // Gone before the store is touched again.
        if (socketFd >= 0)
            ::close(socketFd);
        if (kind == std::string("a folder"))
            ASSERT_TRUE(QDir().rmdir(store));
        else
            ASSERT_EQ(::unlink(name.constData()), 0);
    }
}

// An empty LANGS.Dat: the start ends naming the file, not only the table.
TEST_F(SplashTest, AnEmptyLanguageListIsToldWithItsFilesName)
{
    ProgramDir program;
    const QString langs = program.path(QStringLiteral("EPHE/COMMON/LANGS.Dat"));
    QFile empty(langs);
    // The file is truncated to zero bytes, so it exists but holds no language table.
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    empty.close();
    WriteSettingBool(Keys::DoneSetup, true);
    frmSplash splash;
    splash.CheckLocale = QLocale::c();
    splash.ScreenWidthOverride = 1024;
    // The start ends without an entry window, and its one message names LANGS.Dat, not only the
    // table.
    EXPECT_FALSE(splash.Start());
    EXPECT_EQ(entriesMade, 0);
    ASSERT_EQ(recorder->messages.size(), 1u);
    const QString text = recorder->messages[0].text;
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(langs))) << text.toStdString();
}

// A data file that is no file (a folder) is named with what it is.
TEST_F(StartupTest, ADataFileThatIsAFolderIsToldAsOne)
{
    ProgramDir program;
    const QString langs = program.path(QStringLiteral("EPHE/COMMON/LANGS.Dat"));
    ASSERT_TRUE(QFile::remove(langs));
    // A folder now stands under the data file's name, and the check names it as a folder.
    ASSERT_TRUE(QDir().mkpath(langs));
    const Startup::Failure f = Startup::CheckFile(QStringLiteral("COMMON/LANGS.Dat"));
    ASSERT_TRUE(f.failed());
    EXPECT_TRUE(f.text.contains(QDir::toNativeSeparators(langs))) << f.text.toStdString();
    EXPECT_TRUE(f.text.contains(QStringLiteral("a folder"))) << f.text.toStdString();
}

// A records database in the user folder that is empty or lacks its tables
// is refused at start-up with the message a damaged shipped one gets, naming
// the file; nothing is written into it and no window opens.
TEST_F(SplashTest, AnEmptyOrIncompleteUserDatabaseIsRefusedAsADamagedOne)
{
    ProgramDir program;
    WriteSettingBool(Keys::DoneSetup, true);
    const QString userCopy = user.path() + QStringLiteral("/RECOS.Dat");
    const QString shipped = program.path(QStringLiteral("EPHE/COMMON/RECOS.Dat"));
    const struct {
        const char *name;
        const char *sql; // null: a file of zero bytes
    } cases[] = {
        {"zero bytes", nullptr},
        {"no tables", "CREATE TABLE Other (x INTEGER)"},
        {"a view for a table",
         "CREATE TABLE City (City, Lat, Longy, NOSO, EaWe, Country, GMTDIFF);"
         "CREATE TABLE Country (Name, GMTDIF);"
         "CREATE TABLE DisplayThemes (ThemeName, Themesection);"
         "CREATE TABLE PrintMods (Name, HoroMode, file);"
         "CREATE VIEW Person AS SELECT 1 AS Name"},
        {"a column short",
         "CREATE TABLE Person (Name, Sex, Day, Month, Year, Hour, Minutes, seconds, AMPM, Country, City, LatDeg, "
         "LatMT, TextNS, LongDeg, LongMT, TextEW, GMTDIFF, TCorrVal);"
         "CREATE TABLE City (City, Lat, Longy, NOSO, EaWe, Country, GMTDIFF);"
         "CREATE TABLE Country (Name, GMTDIF);"
         "CREATE TABLE DisplayThemes (ThemeName, Themesection);"
         "CREATE TABLE PrintMods (Name, HoroMode, file)"},
    };
    QStringList openings;
    QString title;
    for (const auto &c : cases) {
        QFile::remove(userCopy);
        if (c.sql) {
            QTemporaryDir made;
            TestSupport::makeDatabase(made, QStringLiteral("r.db"), QString::fromLatin1(c.sql));
            ASSERT_TRUE(QFile::copy(made.filePath(QStringLiteral("r.db")), userCopy));
        } else {
            QFile empty(userCopy);
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        }
        // The bytes before the start are kept, to show afterwards that the start wrote nothing
        // into the file.
        const QByteArray before = [&] {
            QFile f(userCopy);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        recorder->messages.clear();
        entriesMade = 0;
        // RecosDB is reset, so the check after Start sees only what this start left behind.
        Globals::RecosDB.reset();
        frmSplash splash;
        splash.CheckLocale = QLocale::c();
        EXPECT_FALSE(splash.Start()) << c.name;
        EXPECT_TRUE(splash.Ended()) << c.name;
        EXPECT_EQ(entriesMade, 0) << c.name;
        EXPECT_EQ(Globals::RecosDB, nullptr) << c.name;
        ASSERT_EQ(recorder->messages.size(), 1u) << c.name;
        const QString text = recorder->messages[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("The records database '%1' is damaged or incomplete").arg(userCopy)))
            << c.name << ": " << text.toStdString();
        // The engine's own wording must not reach the user.
        EXPECT_FALSE(text.contains(QStringLiteral("no such table"))) << text.toStdString();
        // The first line with the path replaced by FILE, kept to compare with the shipped file's
        // message below.
        openings << text.section(QLatin1Char('\n'), 0, 0).replace(userCopy, QStringLiteral("FILE"));
        title = recorder->messages[0].title;
        QFile f(userCopy);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << c.name << ": the file was changed";
    }

    // A damaged shipped database, met at a first start, gets the same message
    // naming the shipped file, and no copy of it is made.
    QFile::remove(userCopy);
    {
        QFile junk(shipped);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 8192 bytes that are no database overwrite the shipped records, and no user copy exists,
        // so the start has to read the shipped file.
        junk.write(QByteArray(8192, 'x'));
    }
    recorder->messages.clear();
    Globals::RecosDB.reset();
    frmSplash splash;
    splash.CheckLocale = QLocale::c();
    EXPECT_FALSE(splash.Start());
    EXPECT_EQ(entriesMade, 0);
    ASSERT_EQ(recorder->messages.size(), 1u);
    const QString text = recorder->messages[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("The records database '%1' is damaged or incomplete").arg(shipped)))
        << text.toStdString();
    // Same first line and title as the damaged user copy, and no copy of the damaged file is made.
    EXPECT_EQ(text.section(QLatin1Char('\n'), 0, 0).replace(shipped, QStringLiteral("FILE")), openings.front());
    EXPECT_EQ(recorder->messages[0].title, title);
    EXPECT_FALSE(QFile::exists(userCopy));
}

TEST_F(SplashTest, ALowResolutionWarnsUntilTurnedOff)
{
    ProgramDir program;
    WriteSettingBool(Keys::DoneSetup, true);
    // Run 0 shows the warning unticked; run 1 shows it and ticks the box; run 2 shows nothing
    // because False is now stored.
    for (int run = 0; run < 3; ++run) {
        frmSplash splash;
        splash.ScreenWidthOverride = 640;
        int shown = 0;
        ModalAnswer<frmMessage> answer([&shown, run](frmMessage *w) {
            ++shown;
            w->chkDontShow->setChecked(run == 1);
            w->cmdOK->click();
        });
        // DoLoad is called directly, so the warning is the only modal window these runs can meet.
        EXPECT_TRUE(splash.DoLoad());
        EXPECT_EQ(shown, run < 2 ? 1 : 0) << "run " << run;
    }
    EXPECT_EQ(IniFile().GetIniString(QStringLiteral("13"), QString(), QStringLiteral("SHOWERROR")), "False");
}

} // namespace

namespace {

// A start that fails once the databases are open (the rules database cut
// short, or not a database at all) tells why and leaves nothing open: every
// database it opened is closed before the program ends.
TEST_F(StartupTest, AStartThatFailsAfterTheDatabasesAreOpenClosesThemAll)
{
    const QString rules = Folders::programFile(QStringLiteral("EPHE/COMMON/MUHU.DAT"));
    QFile shipped(rules);
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray whole = shipped.readAll();
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {{"cut short", whole.left(whole.size() / 3)}, {"not a database", QByteArray(8192, 'x')}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramDir program;
        {
            QFile broken(program.path(QStringLiteral("EPHE/COMMON/MUHU.DAT")));
            ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
            broken.write(c.bytes);
        }
        const QString text = endedStartMessage();
        // The message names MUHU.DAT, and both the records and text databases are closed again,
        // with no connection left.
        EXPECT_TRUE(text.contains(QStringLiteral("MUHU.DAT"))) << text.toStdString();
        EXPECT_EQ(Globals::RecosDB, nullptr);
        EXPECT_EQ(Globals::TextDB, nullptr);
        EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty())
            << QSqlDatabase::connectionNames().join(' ').toStdString();
    }
}

TEST_F(StartupTest, TheLoaderEndsWithTheEntryWindow)
{
    ProgramDir program;
    WriteSettingBool(Keys::DoneSetup, true);
    frmSplash splash;
    splash.CheckLocale = QLocale::c();
    splash.ScreenWidthOverride = 1024;
    ASSERT_TRUE(splash.Start());
    // The test takes ownership of the entry window from the splash.
    std::unique_ptr<QWidget> entry(splash.EntryWindow());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->objectName(), "frmLogin");
    EXPECT_TRUE(entry->isVisible());
    // The loader leaves the program in mode 3.
    EXPECT_EQ(Globals::AppMode, 3);
    EXPECT_TRUE(recorder->messages.empty());
}

} // namespace

namespace {

TEST_F(StartupTest, StoredColoursBecomeScreenColours)
{
    // The chart designer's background default names the window background
    // system colour; ordinary values are red in the low byte.
    EXPECT_EQ(OleColor::toColor(ReadIniColour(Keys::KunBackColorInDesigner)),
              QApplication::palette().color(QPalette::Base));
    WriteIni(Keys::HeadingCol, QStringLiteral("255"));
    // The stored number 255 has red in its low byte, so it becomes pure red.
    EXPECT_EQ(OleColor::toColor(ReadIniColour(Keys::HeadingCol)), QColor(255, 0, 0));
    ASSERT_TRUE(WriteIniColour(Keys::TopLineCol, OleColor::fromColor(QColor(0x12, 0x34, 0x56))));
    // The colour 0x12, 0x34, 0x56 is stored with its bytes reversed, red lowest, as 0x563412.
    EXPECT_EQ(IniFile().GetIniString(QStringLiteral("TopLineCol"), QString(), QStringLiteral("PAGECOLORS")),
              QString::number(0x563412));
}

} // namespace

namespace {

// The shipped rules (MUHU.DAT), the language list (LANGS.Dat) and the
// records database (RECOS.Dat, shipped or the user's copy), each damaged as
// a disk damages a file (pages overwritten in the middle, or its first page
// with the list of tables): the start ends with one message in the user's
// words naming the file and the damage, never the engine's ("database disk
// image is malformed", "Unable to execute statement"), and opens no window.
TEST_F(StartupTest, ADamagedDataFileIsToldAsDamagedNamingIt)
{
    const struct {
        const char *file;
        bool userCopy;
    } files[] = {{"EPHE/COMMON/MUHU.DAT", false}, {"EPHE/COMMON/LANGS.Dat", false},
                 {"EPHE/COMMON/RECOS.Dat", false}, {"RECOS.Dat", true}};
    const struct {
        const char *name;
        qsizetype from, to; // bytes overwritten; to < 0: to the end
    } damages[] = {{"pages after the first", 4096, -1}, {"the first page's tables", 100, 4096}};
    for (const auto &f : files) {
        for (const auto &d : damages) {
            SCOPED_TRACE(std::string(f.file) + ", " + d.name);
            ProgramDir program;
            const QString userCopy = user.path() + QStringLiteral("/RECOS.Dat");
            QFile::remove(userCopy);
            if (f.userCopy)
                copyFile(program.path(QStringLiteral("EPHE/COMMON/RECOS.Dat")), userCopy);
            const QString path = f.userCopy ? userCopy : program.path(QString::fromLatin1(f.file));
            {
                QFile damaged(path);
                ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
                QByteArray bytes = damaged.readAll();
                // The file has to be longer than 4096 bytes, so the first damage changes
                // something.
                ASSERT_GT(bytes.size(), 4096);
                // A negative end means the end of the file.
                const qsizetype to = d.to < 0 ? bytes.size() : d.to;
                for (qsizetype i = d.from; i < to; ++i)
                    bytes[i] = char(0xff);
                ASSERT_TRUE(damaged.seek(0));
                ASSERT_EQ(damaged.write(bytes), bytes.size());
            }
            const QString text = endedStartMessage();
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("damaged"))) << text.toStdString();
            // None of the engine's words or statements may appear in the message.
            for (const char *engine : {"malformed", "Unable to", "not a database:", "SELECT", "PRAGMA"})
                EXPECT_FALSE(text.contains(QLatin1String(engine))) << text.toStdString();
            EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
        }
    }
}


// ------------------------------------------------------ shipped data

// The build's program folder passes its own digests.
TEST_F(StartupTest, TheBuiltProgramFolderMatchesItsDigests)
{
    // The message is printed when a check fails, so the failing file can be seen.
    EXPECT_FALSE(Startup::CheckShippedData().failed()) << Startup::CheckShippedData().text.toStdString();
    for (const QString &f : Startup::ShippedDatabases())
        EXPECT_FALSE(Startup::CheckShipped(f).failed()) << f.toStdString();
}

// A shipped database that differs from the build's by one byte (cut, or
// one byte of a text changed) or that is no database at all ends the start
// naming it; the user's changed records are never compared.
TEST_F(StartupTest, AShippedFileDamagedByOneByteIsRefusedNamingIt)
{
    enum class Harm { CutOne, CutSixteen, TextByte, Empty, Folder };
    const struct {
        const char *file;
        // The text's last byte is changed, so the file differs by one byte and keeps its length.
        const char *text; // a text the file holds: its last byte is changed
    } files[] = {
        {"COMMON/MUHU.DAT", "RAHUKAAL"},   {"ENGLISH/ENGLISH.Dat", "RAHUKAAL"}, {"COMMON/RECOS.Dat", "+05.30"},
        {"COMMON/LANGS.Dat", "English"},   {"COMMON/ExpTemp.ZVP", "CREATE TABLE"},
    };
    const struct {
        const char *name;
        Harm harm;
    } harms[] = {{"cut by one byte", Harm::CutOne},
                 {"cut by 16 bytes", Harm::CutSixteen},
                 {"one text byte changed", Harm::TextByte},
                 {"zero bytes", Harm::Empty},
                 {"a folder", Harm::Folder}};
    for (const auto &f : files) {
        for (const auto &h : harms) {
            SCOPED_TRACE(std::string(f.file) + ", " + h.name);
            ProgramDir program;
            const QString path = program.path(QStringLiteral("EPHE/") + QLatin1String(f.file));
            QByteArray bytes = TestSupport::contents(path);
            switch (h.harm) {
            case Harm::CutOne:
                bytes.chop(1);
                break;
            case Harm::CutSixteen:
                bytes.chop(16);
                break;
            case Harm::TextByte: {
                const qsizetype at = bytes.indexOf(QByteArray(f.text));
                ASSERT_GE(at, 0);
                // Flipping the lowest bit changes exactly that byte.
                bytes[at + qsizetype(qstrlen(f.text)) - 1] ^= 0x01;
                break;
            }
            case Harm::Empty:
                bytes.clear();
                break;
            case Harm::Folder:
                break;
            }
            if (h.harm == Harm::Folder) {
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_TRUE(QDir().mkpath(path));
            } else {
                TestSupport::put(path, bytes);
            }
            // The direct check and a whole start must both refuse the file.
            const Startup::Failure direct = Startup::CheckShipped(QLatin1String(f.file));
            EXPECT_TRUE(direct.failed());
            const QString text = endedStartMessage();
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path))) << text.toStdString();
            EXPECT_TRUE(text.contains(h.harm == Harm::Folder ? QStringLiteral("a folder") : QStringLiteral("damaged")))
                << text.toStdString();
            // The file must be named as damaged or a folder, not reported as a missing report
            // language.
            EXPECT_FALSE(text.contains(QStringLiteral("No report language"))) << text.toStdString();
            EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
        }
    }
}

// A program folder whose digest list is missing, names no ENGLISH.Dat or
// is not a list is refused naming the list; a user's records database that
// differs from the shipped one is the user's own and starts.
TEST_F(SplashTest, TheDigestListMustNameEveryShippedDatabase)
{
    const QByteArray english = "ENGLISH/ENGLISH.Dat";
    const struct {
        const char *name;
        std::function<QByteArray(QByteArray)> change; // null: the list removed
    } lists[] = {
        {"missing", nullptr},
        {"without ENGLISH.Dat",
         [&](QByteArray list) {
             QList<QByteArray> kept;
             for (const QByteArray &line : list.split('\n'))
                 if (!line.endsWith(english))
                     kept << line;
             return kept.join('\n');
         }},
        {"not a list", [](QByteArray) { return QByteArray("SQLite format 3\0garbage\n", 25); }},
    };
    for (const auto &l : lists) {
        SCOPED_TRACE(l.name);
        ProgramDir program;
        const QString list = program.path(QStringLiteral("EPHE/SHIPPED.SHA256"));
        if (l.change)
            TestSupport::put(list, l.change(TestSupport::contents(list)));
        else
            ASSERT_TRUE(QFile::remove(list));
        const QString text = endedStartMessage();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(list))) << text.toStdString();
        EXPECT_EQ(entriesMade, 0);
    }

    // With an intact list, a user copy changed by an inserted row still starts: the user's records
    // are never compared with the list.
    ProgramDir program;
    {
        WriteSettingBool(Keys::DoneSetup, true);
        DatabasePtr records = Startup::OpenRecordsDatabase();
        records->exec(QStringLiteral("INSERT INTO Person (Name) VALUES ('Asha')"));
    }
    recorder->messages.clear();
    frmSplash splash;
    splash.CheckLocale = QLocale::c();
    splash.ScreenWidthOverride = 1024;
    EXPECT_TRUE(splash.Start());
    EXPECT_EQ(entriesMade, 1);
    EXPECT_TRUE(recorder->messages.empty());
}

// A home whose file system answers every lock with ENOLCK or EOPNOTSUPP:
// the program starts, and persons are stored in its records database and
// found again at the next start.
TEST_F(SplashTest, TheRecordsDatabaseWorksOnAFileSystemWithoutLocks)
{
    const std::pair<const char *, int> answers[] = {{"ENOLCK", ENOLCK}, {"EOPNOTSUPP", EOPNOTSUPP}};
    for (const auto &[name, err] : answers) {
        SCOPED_TRACE(name);
        ProgramDir program;
        QFile::remove(user.path() + QStringLiteral("/RECOS.Dat"));
        // Folder locks and the database engine's locks fail with the chosen errno for this case.
        TestSupport::ScopedLockCall folderLocks(TestSupport::noLock);
        TestSupport::LocklessEngine lockless(err);
        WriteSettingBool(Keys::DoneSetup, true);
        // Two starts, each adding one person; a fresh open afterwards has to find both.
        for (const char *person : {"Asha", "Bala"}) {
            recorder->messages.clear();
            Globals::LoadDone = false;
            entriesMade = 0;
            {
                frmSplash splash;
                splash.CheckLocale = QLocale::c();
                splash.ScreenWidthOverride = 1024;
                EXPECT_TRUE(splash.Start());
            }
            EXPECT_EQ(entriesMade, 1);
            ASSERT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
            ASSERT_NE(Globals::RecosDB, nullptr);
            try {
                RecordSet persons = RecordSet::table(Globals::RecosDB, QStringLiteral("Person"));
                persons.addNew();
                persons.setField(QStringLiteral("Name"), QString::fromLatin1(person));
                persons.update();
            } catch (const DatabaseError &e) {
                ADD_FAILURE() << e.text().toStdString();
            }
            // The entry widget and every global go between starts, so the second start opens the
            // database anew.
            entry.reset();
            Globals::ReleaseAll();
        }
        DatabasePtr records = Startup::OpenRecordsDatabase();
        EXPECT_EQ(records->scalar(QStringLiteral("SELECT group_concat(Name) FROM (SELECT Name FROM Person WHERE "
                                                 "Name IN ('Asha', 'Bala') ORDER BY Name)"))
                      .toString(),
                  "Asha,Bala");
    }
}

// A records database whose Person table is a legal table WITHOUT ROWID with
// its key (a column the program fills) declared last is the user's, not a
// damaged one.
TEST_F(SplashTest, ARecordsDatabaseWithAPersonTableWithoutRowidStarts)
{
    ProgramDir program;
    const QString userCopy = user.path() + QStringLiteral("/RECOS.Dat");
    copyFile(program.path(QStringLiteral("EPHE/COMMON/RECOS.Dat")), userCopy);
    {
        DatabasePtr db = Database::open(userCopy);
        db->exec(QStringLiteral("DROP TABLE Person"));
        // Name is declared last and is the key; the program fills it whenever it adds a person.
        db->exec(QStringLiteral(
            "CREATE TABLE Person (Sex TEXT, Day INTEGER, Month INTEGER, Year INTEGER, Hour INTEGER, "
            "Minutes INTEGER, seconds INTEGER, AMPM TEXT, Country TEXT, City TEXT, LatDeg INTEGER, LatMT INTEGER, "
            "TextNS TEXT, LongDeg INTEGER, LongMT INTEGER, TextEW TEXT, GMTDIFF TEXT, TCorrVal REAL, Tcorrinde INTEGER, "
            "Name TEXT NOT NULL, PRIMARY KEY (Name)) WITHOUT ROWID"));
        for (int i = 0; i < 50; ++i)
            db->exec(QStringLiteral("INSERT INTO Person (Name, Sex) VALUES (?, 'F')"), {QStringLiteral("Person %1").arg(i)});
    }
    WriteSettingBool(Keys::DoneSetup, true);
    frmSplash splash;
    splash.CheckLocale = QLocale::c();
    splash.ScreenWidthOverride = 1024;
    EXPECT_TRUE(splash.Start());
    EXPECT_EQ(entriesMade, 1);
    EXPECT_TRUE(recorder->messages.empty()) << (recorder->messages.empty() ? "" : recorder->messages[0].text.toStdString());
    ASSERT_NE(Globals::RecosDB, nullptr);
    // The 50 rows written before the start are all there.
    EXPECT_EQ(Globals::RecosDB->scalar(QStringLiteral("SELECT count(*) FROM Person")).toInt(), 50);
}

namespace {

// Where no marker can be made in the user folder, as on a full, read-only
// or forbidding home; the program's own folder is elsewhere.
std::atomic<int> userMarkerErrno{0};
QByteArray userFolder;
// Replaces open for marker files: a path under the user folder fails with the chosen errno, and
// any other path goes to the real open.
int noUserMarker(const char *path, int flags, mode_t mode)
{
    // The trailing slash keeps a sibling folder whose name begins the same from matching.
    if (QByteArray(path).startsWith(userFolder + '/')) {
        errno = userMarkerErrno;
        return -1;
    }
    return ::open(path, flags, mode);
}

} // namespace

// A home without locks where no marker can be made: on a read-only one the
// records are read, as no copy can change them meanwhile; on a full or
// forbidding one they cannot be read, and the program starts without them,
// saying why, rather than ending.
TEST_F(SplashTest, RecordsNoLockLetsBeReadStartWithoutThemSayingWhy)
{
    // EROFS still lets the records be read with no message; ENOSPC and EACCES start without the
    // records and warn.
    for (const int err : {EROFS, ENOSPC, EACCES}) {
        SCOPED_TRACE(std::strerror(err));
        ProgramDir program;
        const QString records = user.path() + QStringLiteral("/RECOS.Dat");
        QFile::remove(records);
        copyFile(program.path(QStringLiteral("EPHE/COMMON/RECOS.Dat")), records);
        TestSupport::ScopedLockCall folderLocks(TestSupport::noLock);
        TestSupport::LocklessEngine lockless(ENOLCK);
        WriteSettingBool(Keys::DoneSetup, true);
        userMarkerErrno = err;
        userFolder = QFile::encodeName(QFileInfo(user.path()).canonicalFilePath());
        FolderLock::setMarkerOpenCall(noUserMarker);
        recorder->messages.clear();
        entriesMade = 0;
        Globals::LoadDone = false;
        {
            frmSplash splash;
            splash.CheckLocale = QLocale::c();
            splash.ScreenWidthOverride = 1024;
            EXPECT_TRUE(splash.Start());
        }
        // The real open is restored right after the start, so later cases and tests create markers
        // normally.
        FolderLock::setMarkerOpenCall(nullptr);
        EXPECT_EQ(entriesMade, 1);
        if (err == EROFS) {
            EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
            ASSERT_NE(Globals::RecosDB, nullptr);
        } else {
            ASSERT_EQ(recorder->messages.size(), 1u);
            const QString text = recorder->messages[0].text;
            EXPECT_EQ(recorder->messages[0].icon, Messages::Icon::Warning);
            EXPECT_TRUE(text.contains(QStringLiteral("cannot be shown now"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("cannot be read now"))) << text.toStdString();
            // The warning gives the system's text for the errno and the native path of the
            // records.
            EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(err)))) << text.toStdString();
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(records))) << text.toStdString();
            EXPECT_EQ(Globals::RecosDB, nullptr);
        }
        entry.reset();
        Globals::ReleaseAll();
    }
}

} // namespace


// ------------------------------------------------- causes at the start

// The user's records database on a disk that fails as it is opened (every
// open of it, or only the open for writing, after which the engine would
// go on read-only): the start ends telling the disk's failure in the
// system's words, naming the file, never a read-only or missing folder nor
// a damaged file.
TEST_F(SplashTest, ADiskThatFailsAsTheRecordsAreOpenedIsToldByItsCause)
{
    using Call = TestSupport::FailingFileCalls::Call;
    for (const Call call : {Call::Open, Call::OpenForWriting}) {
        SCOPED_TRACE(int(call));
        ProgramDir program;
        const QString records = user.path() + QStringLiteral("/RECOS.Dat");
        QFile::remove(records);
        QString text;
        {
            // Every open of the records, or only the open for writing, fails with EIO while
            // failing lives.
            TestSupport::FailingFileCalls failing(call, records, EIO);
            text = endedStartMessage();
            // A count above zero shows the failure was really reached, not skipped past.
            EXPECT_GT(failing.failures(), 0);
        }
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(records))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(EIO)))) << text.toStdString();
        // The message must not blame a read-only or missing folder, a damaged file or a full disk.
        EXPECT_TRUE(text.contains(QStringLiteral("could not be read or written"))) << text.toStdString();
        for (const char *wrong : {"read-only", "missing", "damaged", "full"})
            EXPECT_FALSE(text.contains(QLatin1String(wrong))) << text.toStdString();
        EXPECT_EQ(entriesMade, 0);
        EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
    }
}

// One byte changed in the list of the shipped files (inside a file's
// digest, in a file's name, in the list's own digest) is told as the list,
// not as the file a changed line names; an old list without its own digest
// is refused alike; one byte changed in a data file is told as that file.
TEST_F(SplashTest, AChangeInTheDigestListIsToldAsTheList)
{
    enum class Changed { List, DataFile };
    const QString muhu = QStringLiteral("COMMON/MUHU.DAT");
    const struct {
        const char *name;
        std::function<void(QByteArray &list, const QString &program)> change;
        Changed changed;
    } cases[] = {
        {"a byte of a file's digest",
         [&](QByteArray &list, const QString &) {
             // Lines end with two spaces and then the name, so going back 2 bytes and then 10 more
             // from the name lands inside its digest.
             const qsizetype line = list.indexOf(muhu.toUtf8());
             // Toggling between 'a' and 'b' always changes the byte.
             list[line - 2 - 10] = list[line - 2 - 10] == 'a' ? 'b' : 'a';
         },
         Changed::List},
        {"a byte of a file's name",
         [](QByteArray &list, const QString &) { list.replace("ENGLISH/ENGLISH.Dat", "ENGLISH/ENGLISH.Dau"); },
         Changed::List},
        {"a byte of the list's own digest",
         [](QByteArray &list, const QString &) {
             // The list ends with a newline, so this is the start of its last line, the list's
             // own; offset 5 lies inside its digest.
             const qsizetype own = list.lastIndexOf('\n', list.size() - 2) + 1;
             list[own + 5] = list[own + 5] == '0' ? '1' : '0';
         },
         Changed::List},
        {"a byte of the list's own name on its line",
         [](QByteArray &list, const QString &) { list.replace("  SHIPPED.SHA256\n", "  SHIPPED.SHA257\n"); },
         Changed::List},
        {"the list's own line missing (an older list)",
         [](QByteArray &list, const QString &) { list.truncate(list.lastIndexOf('\n', list.size() - 2) + 1); },
         Changed::List},
        {"a byte of a data file",
         [&](QByteArray &, const QString &program) {
             const QString path = program + QStringLiteral("/EPHE/") + muhu;
             QByteArray bytes = TestSupport::contents(path);
             const qsizetype at = bytes.indexOf("RAHUKAAL");
             ASSERT_GE(at, 0);
             bytes[at] = 'X';
             TestSupport::put(path, bytes);
         },
         Changed::DataFile},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramDir program;
        const QString listPath = program.path(QStringLiteral("EPHE/SHIPPED.SHA256"));
        QByteArray list = TestSupport::contents(listPath);
        const QByteArray before = list;
        c.change(list, program.path());
        // Only written back when changed; the data-file case changes MUHU.DAT instead.
        if (list != before)
            TestSupport::put(listPath, list);
        const QString text = endedStartMessage();
        const QString data = QDir::toNativeSeparators(program.path(QStringLiteral("EPHE/") + muhu));
        // A list change names only the list and asks for a reinstall; a data-file change names
        // that file as damaged and not the list.
        if (c.changed == Changed::List) {
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(listPath))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Please re-install the program."))) << text.toStdString();
            EXPECT_FALSE(text.contains(data)) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("ENGLISH.Dat"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("backup"))) << text.toStdString();
        } else {
            EXPECT_TRUE(text.contains(data)) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("damaged"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("SHIPPED.SHA256"))) << text.toStdString();
        }
        EXPECT_EQ(entriesMade, 0);
    }
    // The list the tests write for a program folder of their own is one
    // the start takes.
    ProgramDir program;
    // A digest list rewritten for this folder must be accepted.
    TestSupport::writeShippedDigests(program.path());
    EXPECT_FALSE(Startup::CheckShippedData().failed()) << Startup::CheckShippedData().text.toStdString();
}

// A shipped file, or the list, that the disk will not give is told by the
// system's cause, not as damage; a first start whose copy of the records
// cannot read the shipped one tells that cause too.
TEST_F(StartupTest, AShippedFileTheDiskWillNotGiveIsToldByItsCause)
{
    for (const char *failing : {"COMMON/MUHU.DAT", "SHIPPED.SHA256"}) {
        SCOPED_TRACE(failing);
        ProgramDir program;
        const QString path = program.path(QStringLiteral("EPHE/") + QLatin1String(failing));
        // Reading the chosen path fails with EIO and every other read succeeds; the fault is
        // removed right after the check.
        SafeFile::setReadFault([&](const QString &read) { return read == path ? EIO : 0; });
        const Startup::Failure f = Startup::CheckShippedData();
        SafeFile::setReadFault(nullptr);
        EXPECT_TRUE(f.failed());
        EXPECT_TRUE(f.text.contains(QDir::toNativeSeparators(path))) << f.text.toStdString();
        EXPECT_TRUE(f.text.contains(QString::fromLocal8Bit(std::strerror(EIO)))) << f.text.toStdString();
        EXPECT_FALSE(f.text.contains(QStringLiteral("damaged"))) << f.text.toStdString();
    }
    // A first start: no user copy exists, and the shipped records cannot be read.
    ProgramDir program;
    const QString shipped = program.path(QStringLiteral("EPHE/COMMON/RECOS.Dat"));
    QFile::remove(user.path() + QStringLiteral("/RECOS.Dat"));
    SafeFile::setReadFault([&](const QString &read) { return read == shipped ? EIO : 0; });
    try {
        Startup::OpenRecordsDatabase();
        ADD_FAILURE() << "opened";
    } catch (const DatabaseError &e) {
        // Told as a disk error with EIO, naming the shipped file and not a full disk.
        EXPECT_EQ(e.cause(), DatabaseError::Cause::DiskError) << e.text().toStdString();
        EXPECT_EQ(e.systemErrno(), EIO);
        EXPECT_TRUE(e.text().contains(shipped)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QString::fromLocal8Bit(std::strerror(EIO)))) << e.text().toStdString();
        EXPECT_FALSE(e.text().contains(QStringLiteral("full"))) << e.text().toStdString();
    }
    SafeFile::setReadFault(nullptr);
    // The failed copy leaves no user copy behind.
    EXPECT_FALSE(QFileInfo::exists(user.path() + QStringLiteral("/RECOS.Dat")));
}
