/*
 * Tests the two settings stores and the helpers around them. clsIni reads and writes named INI
 * files under the user folder's DATA/INIFILES. The per-user store behind GetSetting, SaveSetting
 * and the Keys-typed read and write functions shares its file with QSettings. Tests drive each
 * store through its public calls after setting up awkward ground: pipes, folders or links where a
 * file should be, 8-bit text, leftover part files, full or read-only disks, injected step faults
 * and competing processes. Each then checks the bytes on disk, the values read back and the single
 * message a failure sends to the Messages recorder. The last sections check the key catalogue, the
 * numbered string table and clsHints.
 */
#include "platform/Folders.h"
#include "platform/FolderLock.h"
#include "platform/Messages.h"
#include "platform/PartFile.h"
#include "records/Globals.h"
#include "records/SettingsKeys.h"
#include "records/SettingsStore.h"
#include "records/StringTable.h"
#include "records/clsHints.h"
#include "records/clsIni.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// Lets googletest print QString values as quoted text in its failure messages.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Gives "<missing>" when the file cannot be opened, so a comparison with expected text fails with
// a readable difference rather than against an empty string.
QString readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(f.readAll());
}

// Makes the parent folders first, because tests write into DATA/INIFILES before anything else has
// made it. An ASSERT in a void helper ends only this helper, not the calling test.
void writeFile(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// Each test gets its own user folder, a recorder installed as the message sink for the test's
// life, and a fresh clsIni. Members are built in the order declared, so the sink is in place
// before ini exists, and it is removed only after ini is gone.
class IniTest : public ::testing::Test {
protected:
    QString iniPath(const QString &name = QStringLiteral("GENDAT.INI")) const
    {
        return user.path() + QStringLiteral("/DATA/INIFILES/") + name;
    }
    TestSupport::UserDir user;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
    clsIni ini;
};

TEST_F(IniTest, MissingFileGivesTheDefaultAndAFirstWriteMakesFolderAndFile)
{
    // An empty section and an empty file name fall back to the default section and GENDAT.INI.
    // Reading a missing file makes nothing.
    EXPECT_EQ(ini.GetIniString(QStringLiteral("SelLang"), QStringLiteral("0"), QString(), QString()), "0");
    EXPECT_FALSE(QFile::exists(iniPath()));
    EXPECT_TRUE(ini.WriteIniString(QStringLiteral("SelLang"), QStringLiteral("3")));
    // A file the program creates itself uses "\n" endings and ends with a line break.
    EXPECT_EQ(readAll(iniPath()), "[Velantor]\nSelLang=3\n");
    EXPECT_EQ(ini.GetIniString(QStringLiteral("SelLang"), QStringLiteral("0")), "3");
    EXPECT_EQ(ini.GetIniString(QStringLiteral("SelLang"), QStringLiteral("0"), QStringLiteral("Velantor"),
                               QStringLiteral("GENDAT.INI")),
              "3");
    EXPECT_TRUE(recorder->messages.empty());
}

// A pipe (or a folder) named as the settings file is never waited on:
// reading gives the defaults, and a write says what stands there and
// leaves it.
TEST_F(IniTest, ASettingsFileThatIsNoFileIsNeverWaitedOnNorReplaced)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(iniPath()).absolutePath()));
    // Opening a FIFO for reading blocks until a writer opens it, so a plain open by the reader
    // would hang this test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(iniPath()).constData(), 0600), 0);
    EXPECT_EQ(ini.GetIniString(QStringLiteral("SelLang"), QStringLiteral("0")), "0");
    // The write fails and sends exactly one message, which names the path in native form and says
    // what stands there.
    EXPECT_FALSE(ini.WriteIniString(QStringLiteral("SelLang"), QStringLiteral("3")));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->messages[0].text.contains(QDir::toNativeSeparators(iniPath())))
        << recorder->messages[0].text.toStdString();
    EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("a pipe")))
        << recorder->messages[0].text.toStdString();
    EXPECT_TRUE(clsIni::notAFileReason().contains(QStringLiteral("a pipe")));
    // The pipe is still a pipe after the failed write, so nothing replaced it.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(iniPath()).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(IniTest, NamesMatchWithoutCase)
{
    ASSERT_TRUE(ini.WriteIniString(QStringLiteral("Kundstyle"), QStringLiteral("1"), QStringLiteral("Init")));
    // The second write spells the key, the section and the file name in other cases and still
    // lands on the same entry. That entry keeps the spelling of its first write.
    ASSERT_TRUE(ini.WriteIniString(QStringLiteral("KUNDSTYLE"), QStringLiteral("0"), QStringLiteral("INIT"),
                                   QStringLiteral("gendat.ini")));
    EXPECT_EQ(ini.GetIniString(QStringLiteral("kundStyle"), QString(), QStringLiteral("init")), "0");
    // One section, one key, in the first spelling.
    EXPECT_EQ(readAll(iniPath()), "[Init]\nKundstyle=0\n");
}

// Values are stored with no quoting, escaping or percent-decoding. Commas, backslashes, quotes, a
// trailing backslash, non-ASCII text, a number-like string and the empty string all come back as
// written.
TEST_F(IniTest, ValuesAreKeptRaw)
{
    const QString values[] = {
        QStringLiteral("a, b\\c;d \"q\" 'x' %20 =y"),
        QStringLiteral("C:\\My Kundlis\\"),
        QStringLiteral("Mumbai, 400 001 - info@example.com"),
        QStringLiteral("\u0928\u092e\u0938\u094d\u0924\u0947"),
        QStringLiteral("-2147483643"),
        QString(),
    };
    for (const QString &v : values) {
        ASSERT_TRUE(ini.WriteIniString(QStringLiteral("DispAdd"), v));
        EXPECT_EQ(ini.GetIniString(QStringLiteral("DispAdd"), QStringLiteral("default")), v);
    }
}

// A read returns at most 254 characters: 303 written characters come back as the first 254, while
// the file keeps all of them. A default longer than that is cut the same way.
TEST_F(IniTest, LongValuesComeBackCutTo254Characters)
{
    const QString address = QString(300, QLatin1Char('a')) + QStringLiteral("END");
    ASSERT_TRUE(ini.WriteIniString(QStringLiteral("DispAdd"), address));
    EXPECT_EQ(ini.GetIniString(QStringLiteral("DispAdd")), address.left(254));
    EXPECT_TRUE(readAll(iniPath()).contains(QStringLiteral("END"))); // stored whole
    EXPECT_EQ(ini.GetIniString(QStringLiteral("Missing"), address).size(), 254);
}

// When a section appears twice, the first match wins: HeadingCol reads 255 from the first
// PAGECOLORS block, not 1 from the second. Blanks around a key and its value are dropped on
// reading. A key missing from the named section gives the default, even if another section has it.
TEST_F(IniTest, AHandWrittenFileIsReadAndOnlyTheKeyChanges)
{
    writeFile(iniPath(), QStringLiteral("; colours of the report\r\n"
                                        "[PAGECOLORS]\r\n"
                                        "  HeadingCol = 255 \r\n"
                                        "TopLineCol=65280\r\n"
                                        "\r\n"
                                        "[KunColor]\r\n"
                                        "KunLineWidth=3\r\n"
                                        "[PAGECOLORS]\r\n"
                                        "HeadingCol=1\r\n"));
    EXPECT_EQ(ini.GetIniString(QStringLiteral("HeadingCol"), QString(), QStringLiteral("pagecolors")), "255");
    EXPECT_EQ(ini.GetIniString(QStringLiteral("KunLineWidth"), QStringLiteral("1"), QStringLiteral("KUNCOLOR")),
              "3");
    EXPECT_EQ(ini.GetIniString(QStringLiteral("KunLineWidth"), QStringLiteral("1"), QStringLiteral("PAGECOLORS")),
              "1");

    // An existing key is replaced on its own line. A new key goes after the last entry of the
    // first matching section, before its blank line. A new section goes at the end with a blank
    // line before it, and every added line takes the file's "\r\n" ending.
    ASSERT_TRUE(ini.WriteIniString(QStringLiteral("TopLineCol"), QStringLiteral("7"), QStringLiteral("PAGECOLORS")));
    ASSERT_TRUE(ini.WriteIniString(QStringLiteral("NormTextCol"), QStringLiteral("9"), QStringLiteral("PAGECOLORS")));
    ASSERT_TRUE(ini.WriteIniString(QStringLiteral("ThemeName"), QStringLiteral("Blue"), QStringLiteral("THEME")));
    // Every other line keeps its bytes, its line ending among them; new lines
    // end as the file's own do.
    EXPECT_EQ(readAll(iniPath()), "; colours of the report\r\n"
                                  "[PAGECOLORS]\r\n"
                                  "  HeadingCol = 255 \r\n"
                                  "TopLineCol=7\r\n"
                                  "NormTextCol=9\r\n"
                                  "\r\n"
                                  "[KunColor]\r\n"
                                  "KunLineWidth=3\r\n"
                                  "[PAGECOLORS]\r\n"
                                  "HeadingCol=1\r\n"
                                  "\r\n"
                                  "[THEME]\r\n"
                                  "ThemeName=Blue\r\n");
}

TEST_F(IniTest, ALineBreakInAValueCannotMakeANewEntry)
{
    // The line breaks in the value become blanks, so "[SHOWERROR]" and "13=False" stay inside
    // DispAdd and the SHOWERROR key still reads its default.
    ASSERT_TRUE(ini.WriteIniString(QStringLiteral("DispAdd"), QStringLiteral("Street 1\n[SHOWERROR]\n13=False")));
    EXPECT_EQ(ini.GetIniString(QStringLiteral("13"), QStringLiteral("True"), QStringLiteral("SHOWERROR")), "True");
    EXPECT_EQ(ini.GetIniString(QStringLiteral("DispAdd")), "Street 1 [SHOWERROR] 13=False");
}

// A file name is refused if it holds a separator of either kind, is absolute, contains ".."
// anywhere (even "a..b.ini") or contains a line break. A refused name reads the default, fails to
// write, and the read and write together send exactly one message.
TEST_F(IniTest, FileNamesMustBePlainNamesInTheFolder)
{
    const QString refused[] = {
        QStringLiteral("../GENDAT.INI"), QStringLiteral("..\\x.ini"), QStringLiteral("sub/x.ini"),
        QStringLiteral("/tmp/x.ini"),    QStringLiteral(".."),        QStringLiteral("a..b.ini"),
        QStringLiteral("x\n.ini"),
    };
    for (const QString &name : refused) {
        recorder->messages.clear();
        EXPECT_FALSE(clsIni::isPlainName(name)) << name.toStdString();
        EXPECT_EQ(ini.GetIniString(QStringLiteral("K"), QStringLiteral("d"), QStringLiteral("S"), name), "d");
        EXPECT_FALSE(ini.WriteIniString(QStringLiteral("K"), QStringLiteral("v"), QStringLiteral("S"), name));
        EXPECT_EQ(recorder->messages.size(), 1u) << name.toStdString();
    }
    // Neither the DATA folder above nor a subfolder received a file from the refused names.
    EXPECT_FALSE(QFile::exists(user.path() + QStringLiteral("/DATA/GENDAT.INI")));
    EXPECT_FALSE(QDir(user.path() + QStringLiteral("/DATA/INIFILES/sub")).exists());
    // Blanks inside a name are allowed, and such a file is made in DATA/INIFILES.
    EXPECT_TRUE(clsIni::isPlainName(QStringLiteral("Blue Theme.ini")));
    EXPECT_TRUE(ini.WriteIniString(QStringLiteral("K"), QStringLiteral("v"), QStringLiteral("S"),
                                   QStringLiteral("Blue Theme.ini")));
    EXPECT_TRUE(QFile::exists(iniPath(QStringLiteral("Blue Theme.ini"))));
}

// The refused keys are an empty key and keys holding '=', brackets or a line break. The refused
// sections hold ']' or a line break. Each is refused with one message before the file is touched,
// so the file is never made.
TEST_F(IniTest, BadKeyAndSectionNamesAreRefused)
{
    const struct {
        const char *key;
        const char *section;
    } cases[] = {{"", "S"}, {"a=b", "S"}, {"[S]", "S"}, {"k\nx", "S"}, {"K", "a]b"}, {"K", "a\nb"}};
    for (const auto &c : cases) {
        recorder->messages.clear();
        EXPECT_FALSE(ini.WriteIniString(QString::fromLatin1(c.key), QStringLiteral("v"), QString::fromLatin1(c.section)))
            << c.key << " in " << c.section;
        EXPECT_EQ(recorder->messages.size(), 1u);
    }
    EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(IniTest, AFailedWriteIsReported)
{
    // A file where the folder should be: the folder cannot be made.
    writeFile(user.path() + QStringLiteral("/DATA"), QStringLiteral("not a folder"));
    // DATA is a file here, so the folders cannot be made. The one message names the key, and a
    // later read gives the default.
    EXPECT_FALSE(ini.WriteIniString(QStringLiteral("DispName"), QStringLiteral("Asha")));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("DispName")));
    EXPECT_EQ(ini.GetIniString(QStringLiteral("DispName"), QStringLiteral("Brennhold")), "Brennhold");
}

// A full disk: the write is refused at the flush, the old file stays and
// the user is told once.
TEST_F(IniTest, AWriteOnAFullDiskKeepsTheOldFileAndIsReported)
{
    // The user folder is process-wide, so it is pointed at the small disk here and set back at the
    // end for the fixture's own folder.
    TestSupport::SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    Folders::setUserDir(disk.path());
    const QString path = disk.filePath(QStringLiteral("DATA/INIFILES/GENDAT.INI"));
    writeFile(path, QStringLiteral("[Velantor]\nDispName=Asha\n"));
    // The disk is filled only after the old file is written, so the file exists and the write can
    // fail only for lack of room.
    disk.fill();
    EXPECT_FALSE(ini.WriteIniString(QStringLiteral("DispName"), QStringLiteral("Bala")));
    EXPECT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(readAll(path), "[Velantor]\nDispName=Asha\n");
    // The listing includes hidden files, so a leftover part file of the failed write would show up
    // beside GENDAT.INI.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("GENDAT.INI")});
    // A whole theme is one write: none of its keys is stored.
    recorder->messages.clear();
    // Each entry is key, value and section, and the last argument names the file. All the entries
    // go into one write, so the theme file is never made.
    EXPECT_FALSE(ini.WriteIniEntries({{QStringLiteral("HeadingCol"), QStringLiteral("255"), QStringLiteral("THEME")},
                                      {QStringLiteral("NormTextCol"), QStringLiteral("0"), QStringLiteral("THEME")}},
                                     QStringLiteral("THEME1")));
    EXPECT_EQ(recorder->messages.size(), 1u);
    EXPECT_FALSE(QFile::exists(disk.filePath(QStringLiteral("DATA/INIFILES/THEME1"))));
    Folders::setUserDir(user.path());
}

// Running as root, permissions do not stop a read; what stands in the file's
// place here is a folder, or a link to a file whose every read fails.
TEST_F(IniTest, AFileThatExistsButCannotBeReadIsNeverReplaced)
{
    // GENDAT.INI is made a folder, and THEME2 a link. A file that exists but cannot be read must
    // give the default and refuse the write, so that the write cannot replace it with a file
    // holding only the new key.
    QDir().mkpath(iniPath());
    QDir().mkpath(QFileInfo(iniPath()).absolutePath());
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), iniPath(QStringLiteral("THEME2"))));
    for (const QString &file : {QStringLiteral("GENDAT.INI"), QStringLiteral("THEME2")}) {
        recorder->messages.clear();
        EXPECT_EQ(ini.GetIniString(QStringLiteral("DispName"), QStringLiteral("none"), QString(), file), "none");
        EXPECT_FALSE(ini.WriteIniString(QStringLiteral("DispName"), QStringLiteral("Bala"), QString(), file))
            << file.toStdString();
        ASSERT_EQ(recorder->messages.size(), 1u) << file.toStdString();
        // The message tells the user the file exists but cannot be read, which keeps this case
        // apart from a missing file.
        EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("cannot be read")));
    }
    EXPECT_TRUE(QFileInfo(iniPath()).isDir());
    EXPECT_TRUE(QFileInfo(iniPath(QStringLiteral("THEME2"))).isSymLink());
}

TEST_F(IniTest, SeveralKeysAreStoredTogetherOrNotAtAll)
{
    writeFile(iniPath(), QStringLiteral("[KUNCOLOR]\nKunLineWidth=2\n"));
    // One bad key refuses the whole batch with one message, and the file keeps its bytes.
    EXPECT_FALSE(ini.WriteIniEntries({{QStringLiteral("KunLineWidth"), QStringLiteral("4"), QStringLiteral("KUNCOLOR")},
                                      {QStringLiteral("bad=key"), QStringLiteral("1"), QStringLiteral("KUNCOLOR")}}));
    EXPECT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(readAll(iniPath()), "[KUNCOLOR]\nKunLineWidth=2\n");
    // Keys in one call are grouped by section: both KUNCOLOR keys stay in the existing section,
    // and PAGECOLORS is added after a blank line.
    EXPECT_TRUE(ini.WriteIniEntries({{QStringLiteral("KunLineWidth"), QStringLiteral("4"), QStringLiteral("KUNCOLOR")},
                                     {QStringLiteral("ThemeName"), QStringLiteral("Ocean"), QStringLiteral("PAGECOLORS")},
                                     {QStringLiteral("KunBorderWidth"), QStringLiteral("3"), QStringLiteral("KUNCOLOR")}}));
    EXPECT_EQ(readAll(iniPath()),
              "[KUNCOLOR]\nKunLineWidth=4\nKunBorderWidth=3\n\n[PAGECOLORS]\nThemeName=Ocean\n");
}

// A name is written without the blanks at its ends, so it is looked up so.
TEST_F(IniTest, SectionAndKeyNamesAreFoundAsTheyWereWritten)
{
    // All three spellings, with blanks at one end or both, write and read one section and one key,
    // so the file ends with a single entry.
    for (const char *section : {" Both", "Both ", "  Both  "}) {
        EXPECT_TRUE(ini.WriteIniString(QStringLiteral(" FrontPage "), QStringLiteral("False"),
                                       QString::fromLatin1(section), QStringLiteral("3Both.ini")));
        EXPECT_EQ(ini.GetIniString(QStringLiteral("FrontPage"), QStringLiteral("True"), QString::fromLatin1(section),
                                   QStringLiteral("3Both.ini")),
                  "False")
            << section;
    }
    EXPECT_EQ(readAll(iniPath(QStringLiteral("3Both.ini"))), "[Both]\nFrontPage=False\n");
}

TEST_F(IniTest, ShippedFilesAreReadAndCopiedAtTheFirstWrite)
{
    QTemporaryDir program;
    const QString shipped = program.filePath(QStringLiteral("DATA/INIFILES/Theme1.ini"));
    writeFile(shipped, QStringLiteral("[THEME]\nHeadingCol=255\n"));
    Folders::setProgramDir(program.path());
    // With no user copy, reading falls back to the program folder's file, matched without case, so
    // "THEME1.INI" finds "Theme1.ini".
    EXPECT_EQ(ini.GetIniString(QStringLiteral("HeadingCol"), QString(), QStringLiteral("THEME"),
                               QStringLiteral("THEME1.INI")),
              "255");
    // The first write copies the shipped file into the user folder and changes only the copy, so
    // the program folder's file keeps its bytes.
    EXPECT_TRUE(ini.WriteIniString(QStringLiteral("TopLineCol"), QStringLiteral("1"), QStringLiteral("THEME"),
                                   QStringLiteral("Theme1.ini")));
    // Clears the program folder again so later tests do not read this test's shipped file.
    Folders::setProgramDir(QString());
    EXPECT_EQ(readAll(shipped), "[THEME]\nHeadingCol=255\n");
    EXPECT_EQ(readAll(iniPath(QStringLiteral("Theme1.ini"))), "[THEME]\nHeadingCol=255\nTopLineCol=1\n");
}

// Returns raw bytes with no decoding, for byte-for-byte comparisons.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The byte count is checked so that a short write cannot pass off a cut file as the test's input.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A hand edit in an 8-bit editor: the line reads as the text it is, and a
// write of any other key leaves its bytes as they were.
TEST_F(IniTest, An8BitLineSurvivesAnotherKeysWriteByteForByte)
{
    // The file mixes lines that are not valid UTF-8, "\r\n" endings, blanks around a key and its
    // value, and a last line with no line break.
    const QByteArray before = "; h\xe4nd-edited\r\n"
                              "[Velantor]\r\n"
                              "DispName=Caf\xe9 Sh\xe2nti\r\n"
                              "DispAdd = Stra\xdf" "e 1, M\xfcnchen \r\n"
                              "[PAGECOLORS]\r\n"
                              "Caf\xe9" "Col=255\r\n"
                              "HeadingCol=0";
    writeBytes(iniPath(), before);
    // Lines that are not valid UTF-8 still read as text, with the blanks at the value's ends
    // dropped. A key spelled with such characters is matched without case.
    EXPECT_EQ(ini.GetIniString(QStringLiteral("DispName")), QStringLiteral("Caf\u00e9 Sh\u00e2nti"));
    EXPECT_EQ(ini.GetIniString(QStringLiteral("DispAdd")), QStringLiteral("Stra\u00dfe 1, M\u00fcnchen"));
    EXPECT_EQ(ini.GetIniString(QStringLiteral("caf\u00e9col"), QString(), QStringLiteral("PAGECOLORS")), "255");

    // SelLang goes at the end of the first section with the file's "\r\n". HeadingCol's new value
    // is written as UTF-8 and keeps its missing line break. The 8-bit key keeps its own bytes, and
    // only its value changes.
    ASSERT_TRUE(ini.WriteIniString(QStringLiteral("SelLang"), QStringLiteral("0")));
    ASSERT_TRUE(ini.WriteIniString(QStringLiteral("HeadingCol"), QStringLiteral("\u0928\u092e"),
                                   QStringLiteral("PAGECOLORS")));
    ASSERT_TRUE(ini.WriteIniString(QStringLiteral("Caf\u00e9Col"), QStringLiteral("7"), QStringLiteral("PAGECOLORS")));
    EXPECT_EQ(bytesOf(iniPath()), QByteArray("; h\xe4nd-edited\r\n"
                                             "[Velantor]\r\n"
                                             "DispName=Caf\xe9 Sh\xe2nti\r\n"
                                             "DispAdd = Stra\xdf" "e 1, M\xfcnchen \r\n"
                                             "SelLang=0\r\n"
                                             "[PAGECOLORS]\r\n"
                                             "Caf\xe9" "Col=7\r\n"
                                             "HeadingCol=\xe0\xa4\xa8\xe0\xa4\xae"));
    EXPECT_EQ(ini.GetIniString(QStringLiteral("DispName")), QStringLiteral("Caf\u00e9 Sh\u00e2nti"));
    EXPECT_EQ(ini.GetIniString(QStringLiteral("HeadingCol"), QString(), QStringLiteral("PAGECOLORS")),
              QStringLiteral("\u0928\u092e"));
    // No message was sent, so reading and rewriting a mixed-encoding file counts as normal work.
    EXPECT_TRUE(recorder->messages.empty());
}

// UTF-8 lines, a byte order mark and a last line without its line break
// keep their bytes too.
TEST_F(IniTest, UnwrittenLinesKeepTheirBytesWhateverTheirForm)
{
    // A byte order mark, a tab-led comment with bytes that are not text, and a last line without a
    // break must all survive.
    const QByteArray utf8Line = "DispName=Caf\xc3\xa9 \xe0\xa4\xa8\xe0\xa4\xae\n";
    writeBytes(iniPath(), "\xef\xbb\xbf[Velantor]\n" + utf8Line + "\t ; note \xff\xfe\n[SHOWERROR]\n13=True");
    EXPECT_EQ(ini.GetIniString(QStringLiteral("DispName")), QStringLiteral("Caf\u00e9 \u0928\u092e"));
    // Key 13's line gains a line break only because key 14 is added after it, and the added line
    // ends as the file's other lines do.
    ASSERT_TRUE(ini.WriteIniString(QStringLiteral("13"), QStringLiteral("False"), QStringLiteral("SHOWERROR")));
    ASSERT_TRUE(ini.WriteIniString(QStringLiteral("14"), QStringLiteral("False"), QStringLiteral("SHOWERROR")));
    EXPECT_EQ(bytesOf(iniPath()),
              "\xef\xbb\xbf[Velantor]\n" + utf8Line + "\t ; note \xff\xfe\n[SHOWERROR]\n13=False\n14=False\n");
}

// A write that changes nothing leaves the file alone: a read-only folder
// gives no warning then.
TEST_F(IniTest, AWriteOfTheValueAlreadyStoredWritesNothing)
{
    writeBytes(iniPath(), "[Velantor]\r\nSelLang=0\r\n");
    // A time far in the past, so any rewrite of the file would show in its modification time.
    const QDateTime old = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(ini.WriteIniString(QStringLiteral("SelLang"), QStringLiteral("0")));
    // The second write matches key and section without case and still finds the value already
    // stored.
    EXPECT_TRUE(ini.WriteIniString(QStringLiteral("sellang"), QStringLiteral("0"), QStringLiteral("VELANTOR")));
    EXPECT_EQ(QFileInfo(iniPath()).lastModified().toUTC(), old);
    EXPECT_TRUE(recorder->messages.empty());
    // A different value does rewrite the file, and the file keeps its "\r\n" endings.
    EXPECT_TRUE(ini.WriteIniString(QStringLiteral("SelLang"), QStringLiteral("1")));
    EXPECT_EQ(bytesOf(iniPath()), "[Velantor]\r\nSelLang=1\r\n");
}

// A write that was cut off left its temporary file; the next write to the
// same file removes it, and only it.
TEST_F(IniTest, TheNextWriteRemovesWhatAnInterruptedWriteLeft)
{
    // Part files are named after the file they were for, with a leading dot that hides them. A
    // write to GENDAT.INI removes only GENDAT.INI's part file. The THEME1 part file goes only when
    // THEME1 is written, and the user's backup copy is never removed.
    writeBytes(iniPath(), "[Velantor]\nSelLang=0\n");
    writeBytes(iniPath(QStringLiteral(".GENDAT.INI.velantor-part-AbCdEf")), "[Velan");
    writeBytes(iniPath(QStringLiteral(".THEME1.velantor-part-AbCdEf")), "[THEME]\n");
    // The user's own copy, whatever its name looks like, is theirs.
    writeBytes(iniPath(QStringLiteral("GENDAT.INI.backup")), "[Velantor]\nSelLang=9\n");
    ASSERT_TRUE(ini.WriteIniString(QStringLiteral("SelLang"), QStringLiteral("2")));
    QStringList left = QDir(QFileInfo(iniPath()).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral(".THEME1.velantor-part-AbCdEf"), QStringLiteral("GENDAT.INI"),
                                 QStringLiteral("GENDAT.INI.backup")}));
    ASSERT_TRUE(ini.WriteIniString(QStringLiteral("HeadingCol"), QStringLiteral("1"), QStringLiteral("THEME"),
                                   QStringLiteral("THEME1")));
    left = QDir(QFileInfo(iniPath()).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("GENDAT.INI"), QStringLiteral("GENDAT.INI.backup"),
                                 QStringLiteral("THEME1")}));
    EXPECT_EQ(bytesOf(iniPath(QStringLiteral("GENDAT.INI.backup"))), "[Velantor]\nSelLang=9\n");
}

// An INI file of the user folder is written only while its folder is this
// copy's: an entry written as another copy takes the folder over is not
// written, the user is told, and the same entry is written at the next try.
TEST_F(IniTest, AnEntryWrittenAsAnotherCopyTakesTheFolderOverIsNotWritten)
{
    // A first write makes the file, so the held-up write below has bytes it must leave alone.
    ASSERT_TRUE(ini.WriteIniString(QStringLiteral("SelLang"), QStringLiteral("1")));
    const QByteArray before = TestSupport::contents(iniPath());
    {
        TestSupport::TakenOverInTheWrite takenOver(QFileInfo(iniPath()).absolutePath());
        EXPECT_FALSE(ini.WriteIniString(QStringLiteral("SelLang"), QStringLiteral("3")));
        // heldUp() must be 1: the one write made while the helper was in scope was held.
        ASSERT_EQ(takenOver.heldUp(), 1);
        EXPECT_EQ(TestSupport::contents(iniPath()), before);
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("another copy took the folder over")))
            << recorder->messages[0].text.toStdString();
        // Called before the helper leaves scope, so the folder is free again for the retry below.
        takenOver.otherCopyDone();
    }
    EXPECT_TRUE(ini.WriteIniString(QStringLiteral("SelLang"), QStringLiteral("3")));
    EXPECT_EQ(ini.GetIniString(QStringLiteral("SelLang"), QStringLiteral("0")), "3");
}

// IniFile() makes the shared object on first use and returns the same one after that.
// ReleaseSessionObjects drops it and empties the global pointer.
TEST(IniGlobal, CreatedOnFirstUseAndReleasedWithTheSession)
{
    Globals::IniFile.reset();
    clsIni &first = IniFile();
    EXPECT_EQ(&first, &IniFile());
    EXPECT_EQ(Globals::IniFile.get(), &first);
    Globals::ReleaseSessionObjects();
    EXPECT_EQ(Globals::IniFile, nullptr);
}

// ------------------------------------------------------- per-user store

class StoreTest : public ::testing::Test {
protected:
    // The default QSettings store is cleared before and after each test, so every test starts with
    // an empty store and leaves one.
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        QSettings s;
        s.clear();
        // sync writes the cleared store to disk, so the program's own functions, which read the
        // file, see it empty.
        s.sync();
    }
};

TEST_F(StoreTest, ChartStyleWrittenAsKundstyleIsReadAsKundStyle)
{
    // The catalogue default for the chart style is 2 while nothing is stored.
    EXPECT_EQ(ReadSettingNumber(Keys::KundStyle), 2);
    SaveSetting(QStringLiteral("Init"), QStringLiteral("Kundstyle"), QStringLiteral("1"));
    EXPECT_EQ(GetSetting(QStringLiteral("Init"), QStringLiteral("KundStyle"), QStringLiteral("2")), "1");
    EXPECT_EQ(ReadSettingNumber(Keys::KundStyle), 1);
    WriteSetting(Keys::KundStyle, 0LL);
    // Section and key both match without case.
    EXPECT_EQ(GetSetting(QStringLiteral("init"), QStringLiteral("kundstyle")), "0");
    QSettings s;
    // Only one key exists after writes under both spellings, so they landed on one entry.
    EXPECT_EQ(s.allKeys().size(), 1);
}

// Each Keys entry has its own default for a fresh install, and booleans are written as "True" and
// "False".
TEST_F(StoreTest, DefaultsOfAFreshInstallation)
{
    EXPECT_FALSE(ReadSettingBool(Keys::DoneSetup));
    EXPECT_TRUE(ReadSettingBool(Keys::BotBar));
    EXPECT_TRUE(ReadSettingBool(Keys::StatusBar));
    EXPECT_FALSE(ReadSettingBool(Keys::TopicListVis));
    EXPECT_EQ(ReadSettingNumber(Keys::AyanType), 1);
    EXPECT_EQ(ReadSetting(Keys::CustAyan), "00.00");
    EXPECT_EQ(ReadSettingNumber(Keys::RahuKetuMode), 1);
    EXPECT_EQ(ReadSettingNumber(Keys::CalcMangMod), 1);
    EXPECT_EQ(ReadSettingNumber(Keys::CalcVarMod), 1);
    EXPECT_EQ(ReadSettingNumber(Keys::UpagrahaMode), 1);
    WriteSettingBool(Keys::DoneSetup, true);
    EXPECT_EQ(GetSetting(QStringLiteral("Settings"), QStringLiteral("DoneSetup")), "True");
    EXPECT_TRUE(ReadSettingBool(Keys::DoneSetup));
}

// Unreadable text, such as a word where a number belongs or "maybe" for a boolean, gives the
// default. The lower-case "false" is still read as false.
TEST_F(StoreTest, HandEditedValuesFallBackToTheDefault)
{
    SaveSetting(QStringLiteral("Init"), QStringLiteral("AyanType"), QStringLiteral("lahiri"));
    SaveSetting(QStringLiteral("Settings"), QStringLiteral("BotBar"), QStringLiteral("maybe"));
    EXPECT_EQ(ReadSettingNumber(Keys::AyanType), 1);
    EXPECT_TRUE(ReadSettingBool(Keys::BotBar));
    SaveSetting(QStringLiteral("Settings"), QStringLiteral("BotBar"), QStringLiteral("false"));
    EXPECT_FALSE(ReadSettingBool(Keys::BotBar));
}

// StartDir lives in a section whose name is Settings followed by a backtick, so it is not found
// under plain Settings.
TEST_F(StoreTest, TheBacktickSectionIsItsOwn)
{
    WriteSetting(Keys::StartDir, QStringLiteral("/opt/velantor"));
    EXPECT_EQ(ReadSetting(Keys::StartDir), "/opt/velantor");
    EXPECT_EQ(GetSetting(QStringLiteral("Settings"), QStringLiteral("StartDir")), "");
}

// The store's file in a folder of the test's choosing (a small disk), for
// the life of the object.
class StoreIn {
public:
    // QSettings on this platform puts its per-user file under XDG_CONFIG_HOME, so the store moves
    // wherever this points. The destructor sets back the value found at construction.
    explicit StoreIn(const QString &configHome) : m_previous(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
    }
    ~StoreIn() { qputenv("XDG_CONFIG_HOME", m_previous); }
    StoreIn(const StoreIn &) = delete;
    StoreIn &operator=(const StoreIn &) = delete;

private:
    QByteArray m_previous;
};

// What the store holds before each save below: a first run's worth.
const QByteArray kStoreBefore = "[Init]\nKundStyle=1\nAyanType=3\n\n[Settings]\nDoneSetup=True\nDispName=Asha Rao\n";

// Makes the store's folder first, which a fresh config home does not have.
void putStore(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    TestSupport::put(path, bytes);
}

// Reads the name stored in the Settings section, used to check that a save kept the settings it
// did not touch.
QString storedName() { return GetSetting(QStringLiteral("Settings"), QStringLiteral("DispName")); }

// Values as QSettings writes them read back as they were written, and the
// store's own writes read back in QSettings: a store of either stays whole.
TEST_F(StoreTest, ValuesKeepQtsFormInBothDirections)
{
    // Values starting with '@', or holding commas, quotes, control characters or characters beyond
    // the basic plane, are ones QSettings writes in escaped forms. The store must read and write
    // those forms exactly as QSettings does.
    const QString values[] = {
        QStringLiteral("a, b"),
        QStringLiteral("x=y;z"),
        QStringLiteral("  padded  "),
        QStringLiteral("@Variant(nothing)"),
        QStringLiteral("@@"),
        QStringLiteral("C:\\My Kundlis\\ \"quoted\""),
        QStringLiteral("line\nbreak\ttab\r"),
        QStringLiteral("\u0928\u092e\u0938\u094d\u0924\u0947 \U0001F600 caf\u00e9"),
        QStringLiteral("\x01" "1f"),
        QString(),
    };
    for (const QString &v : values) {
        {
            // This QSettings is destroyed at the end of the block, which writes its values to the
            // file before the store reads it.
            QSettings qt;
            qt.setValue(QStringLiteral("Settings/DispAdd"), v);
            qt.setValue(QStringLiteral("Settings%1/StartDir").arg(QChar(0x60)), v);
        }
        EXPECT_EQ(GetSetting(QStringLiteral("Settings"), QStringLiteral("DispAdd"), QStringLiteral("none")), v)
            << v.toStdString();
        EXPECT_EQ(ReadSetting(Keys::StartDir), v) << v.toStdString();
        // The store is cleared between the two directions, so the reverse check reads only what
        // SaveSetting and WriteSetting wrote.
        clear();
        SaveSetting(QStringLiteral("Settings"), QStringLiteral("DispAdd"), v);
        WriteSetting(Keys::StartDir, v);
        QSettings qt;
        EXPECT_EQ(qt.value(QStringLiteral("Settings/DispAdd")).toString(), v) << v.toStdString();
        EXPECT_EQ(qt.value(QStringLiteral("Settings%1/StartDir").arg(QChar(0x60))).toString(), v) << v.toStdString();
        EXPECT_EQ(GetSetting(QStringLiteral("Settings"), QStringLiteral("DispAdd"), QStringLiteral("none")), v);
        clear();
    }
}

// A store edited by hand, in every form the INI text allows, reads as
// QSettings reads it, and a save keeps every other value as it read. Each
// store is a file QSettings has not read before, so what it reads is never
// what it kept of another case's file.
TEST_F(StoreTest, AHandEditedStoreReadsAsQtReadsIt)
{
    // Each file puts its DispAdd line among CRLF lines, before a percent-encoded section that
    // QSettings reads as Unknown/x. So every case also checks that a save keeps a section the
    // program does not know.
    const auto inTemplate = [](const QByteArray &line) {
        return "; hand made\r\n[Settings]\r\nDoneSetup=True\r\n" + line + "\r\n[%55nknown]\r\nx=1\r\n";
    };
    const QByteArray files[] = {
        inTemplate("DispAdd=plain text  "),
        inTemplate("DispAdd = \"quoted, with = and ;\"  "),
        inTemplate("DispAdd=a\\tb\\x41\\101\\\"c\\\\"),
        inTemplate("DispAdd=cut ; a comment"),
        inTemplate("DispAdd=\"open quote"),
        // A backslash at a line's end joins the next line to it, whatever
        // that line is and however lines end.
        inTemplate("DispAdd=ends in a backslash\\"),
        inTemplate("DispAdd=ends in a backslash\\\r\nDoneSetup=False"),
        inTemplate("DispAdd=joined by CR\\\rx=2"),
        inTemplate("DispAdd=joined by LF\\\nx=2"),
        inTemplate("DispAdd=ends in two backslashes\\\\"),
        inTemplate("DispAdd=backslash, space\\ "),
        inTemplate("DispAdd=semi\\;colon"),
        inTemplate("DispAdd=\"quoted ; semicolon\" ; and a comment"),
        inTemplate("DispAdd=\"quotes span\r\nlines\""),
        inTemplate("DispAdd=\\x"),
        inTemplate("DispAdd=@@at"),
        inTemplate("DispAdd=@ByteArray(bytes)"),
        inTemplate("DispAdd=one, two"),
        inTemplate("DispAdd="),
        inTemplate("DispAdd=caf\xc3\xa9 \xe0\xa4\xa8"),
        inTemplate("Disp%41dd=escaped key"),
        inTemplate("DispAdd=line \\\n continued"),
        "[Settings]\nDoneSetup=True\nDispAdd=a backslash ends the file\\",
        "[Settings]\nDoneSetup=True\nDispAdd=\"a quote ends the file\\\"",
    };
    // A new temporary home per case makes the store a file QSettings has never read, so no cached
    // copy of an earlier case can match by chance.
    for (const QByteArray &file : files) {
        QTemporaryDir home;
        const StoreIn store(home.path());
        const QString path = SettingsStoreFile();
        putStore(path, file);
        QString byQt;
        QString otherByQt;
        {
            const QSettings qt(path, QSettings::IniFormat);
            byQt = qt.value(QStringLiteral("Settings/DispAdd"), QStringLiteral("<none>")).toString();
            otherByQt = qt.value(QStringLiteral("Unknown/x"), QStringLiteral("<none>")).toString();
        }
        // The store reads DispAdd as QSettings does, even for backslash joins, quotes and
        // comments.
        EXPECT_EQ(GetSetting(QStringLiteral("Settings"), QStringLiteral("DispAdd"), QStringLiteral("<none>")), byQt)
            << file.toStdString();
        // Saving another key must leave DispAdd and the unknown section reading as QSettings first
        // read them.
        SaveSetting(QStringLiteral("Init"), QStringLiteral("KundStyle"), QStringLiteral("0"));
        const QSettings qt(path, QSettings::IniFormat);
        EXPECT_EQ(qt.value(QStringLiteral("Settings/DispAdd"), QStringLiteral("<none>")).toString(), byQt)
            << file.toStdString();
        EXPECT_EQ(qt.value(QStringLiteral("Unknown/x"), QStringLiteral("<none>")).toString(), otherByQt)
            << file.toStdString();
        EXPECT_EQ(qt.value(QStringLiteral("Init/KundStyle")).toString(), "0") << file.toStdString();
        EXPECT_EQ(ReadSetting(Keys::KundStyle), "0") << file.toStdString();
        EXPECT_EQ(GetSetting(QStringLiteral("Settings"), QStringLiteral("DispAdd"), QStringLiteral("<none>")), byQt)
            << file.toStdString();
        // DoneSetup must still read true, even in rows where a joined line swallowed a later
        // DoneSetup line.
        EXPECT_TRUE(ReadSettingBool(Keys::DoneSetup)) << file.toStdString();
    }
}

// A disk of its own whose file times are whole seconds, as on an ext2
// disk with small inodes (or a FAT one, in two seconds): two files written
// within a second bear one time. Made from an image file through a loop
// device; where that is not permitted, mounted() is false.
class CoarseClockDisk {
public:
    // Makes a 1 MiB image, formats it as ext2 with 128-byte inodes and mounts it through a loop
    // device. A failure at any step leaves mounted() false.
    CoarseClockDisk()
    {
        const QString image = m_image.filePath(QStringLiteral("disk.img"));
        QFile f(image);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(1024 * 1024))
            return;
        f.close();
        if (!run(QStringLiteral("mke2fs"), {"-q", "-F", "-t", "ext2", "-I", "128", image}))
            return;
        m_mounted = run(QStringLiteral("mount"), {"-o", "loop", image, m_dir.path()});
    }
    // The unmount runs in the destructor body, before the members are destroyed, so the temporary
    // folders are removed only after the disk has left its mount point.
    ~CoarseClockDisk()
    {
        if (m_mounted)
            run(QStringLiteral("umount"), {m_dir.path()});
    }
    CoarseClockDisk(const CoarseClockDisk &) = delete;
    CoarseClockDisk &operator=(const CoarseClockDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

private:
    // Success needs a normal exit with code 0 within 20 seconds. Output goes into one merged
    // channel that is never read.
    static bool run(const QString &program, const QStringList &arguments)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, arguments);
        return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir m_image;
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// A reader that keeps a file's text while its size and time stay as they
// were, as QSettings does, reads every save: a save whose file has the size
// of the one it replaces, made within the clock tick that stamped that one,
// is no exception. On a disk whose clock ticks in seconds each round is such
// a save; where none can be mounted, the test's own disk is used, whose
// tick is the system's. (Each round is a file QSettings has not read before.)
TEST_F(StoreTest, QtReadsASaveOfTheSizeOfTheFileItReplaces)
{
    const CoarseClockDisk coarse;
    // The save of KundStyle 0 writes a file of just this size.
    const QByteArray before = "[Init]\nKundStyle=1\n";
    // The coarse disk makes every round a same-second save, so 3 rounds are enough. On the test's
    // own disk, 30 rounds raise the chance that one save falls within a single tick.
    const int rounds = coarse.mounted() ? 3 : 30;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir ownDisk;
        // The coarse disk is shared by all rounds, so each round gets its own folder there to keep
        // each store new to QSettings.
        const QString folder = coarse.mounted() ? coarse.path() + QStringLiteral("/round") + QString::number(round)
                                                : ownDisk.path();
        const StoreIn store(folder);
        const QString path = SettingsStoreFile();
        putStore(path, before);
        {
            const QSettings qt(path, QSettings::IniFormat);
            // QSettings reads the file first so that it holds a copy keyed to that file's size and
            // time.
            ASSERT_EQ(qt.value(QStringLiteral("Init/KundStyle")).toString(), "1");
        }
        SaveSetting(QStringLiteral("Init"), QStringLiteral("KundStyle"), QStringLiteral("0"));
        // The save must give a file of the same size, or the round would not test the case it is
        // for.
        ASSERT_EQ(TestSupport::contents(path).size(), before.size());
        const QSettings qt(path, QSettings::IniFormat);
        EXPECT_EQ(qt.value(QStringLiteral("Init/KundStyle")).toString(), "0") << "round " << round;
        EXPECT_EQ(ReadSetting(Keys::KundStyle), "0") << "round " << round;
    }
}

// The file a save makes is stamped after the one it replaces, however far
// the clock lags behind that one's time, unless the clock was plainly put
// back since: then the file keeps the clock's time.
TEST_F(StoreTest, ASaveIsStampedAfterTheFileItReplaces)
{
    using std::chrono::milliseconds;
    // A file time set ahead of now by 0, 0.4 or 3 seconds must be passed by the save's stamp. One
    // hour ahead counts as a clock put back, so the save keeps the clock's earlier time. One hour
    // behind is passed naturally. In every case the stamp must differ from the old one.
    const struct {
        milliseconds ahead;
        bool later;
    } cases[] = {{milliseconds(0), true}, {milliseconds(400), true}, {milliseconds(3000), true},
                 {milliseconds(3600 * 1000), false}, {milliseconds(-3600 * 1000), true}};
    for (const auto &c : cases) {
        QTemporaryDir home;
        const StoreIn store(home.path());
        const QString path = SettingsStoreFile();
        putStore(path, "[Init]\nKundStyle=1\n");
        const QDateTime old = QDateTime::currentDateTimeUtc().addMSecs(c.ahead.count());
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        // The time is read back after setting, because the file system may round it, and the save
        // is compared against what was really stored.
        const QDateTime stamped = QFileInfo(path).lastModified();
        {
            const QSettings qt(path, QSettings::IniFormat);
            ASSERT_EQ(qt.value(QStringLiteral("Init/KundStyle")).toString(), "1");
        }
        SaveSetting(QStringLiteral("Init"), QStringLiteral("KundStyle"), QStringLiteral("0"));
        const QDateTime made = QFileInfo(path).lastModified();
        EXPECT_EQ(made > stamped, c.later) << c.ahead.count() << " ms ahead";
        EXPECT_NE(made, stamped) << c.ahead.count() << " ms ahead";
        const QSettings qt(path, QSettings::IniFormat);
        EXPECT_EQ(qt.value(QStringLiteral("Init/KundStyle")).toString(), "0") << c.ahead.count() << " ms ahead";
    }
}

// A setting another copy of the program saved since this one last read the
// store stays when this one saves its own.
TEST_F(StoreTest, ASaveKeepsWhatAnotherCopySavedMeanwhile)
{
    SaveSetting(QStringLiteral("Init"), QStringLiteral("KundStyle"), QStringLiteral("1"));
    EXPECT_EQ(ReadSetting(Keys::KundStyle), "1");
    // Writing the file directly stands in for another process saving RahuKetuMode after this
    // process last read the store.
    putStore(SettingsStoreFile(), "[Init]\nKundStyle=1\nRahuKetuMode=2\n");
    SaveSetting(QStringLiteral("Settings"), QStringLiteral("DoneSetup"), QStringLiteral("True"));
    EXPECT_EQ(ReadSettingNumber(Keys::RahuKetuMode), 2);
    EXPECT_TRUE(ReadSettingBool(Keys::DoneSetup));
    EXPECT_EQ(ReadSetting(Keys::KundStyle), "1");
}

// Copies of the program saving settings at the same moment take turns:
// every setting each of them saved is in the store, with what was there.
TEST_F(StoreTest, CopiesSavingAtOnceLoseNoSetting)
{
    // Three helper processes each save Count keys under their own prefix into the same store,
    // starting from kStoreBefore.
    putStore(SettingsStoreFile(), kStoreBefore);
    QTemporaryDir run;
    const QString start = run.filePath(QStringLiteral("go"));
    const QString configHome = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    constexpr int Count = 12;
    std::vector<std::unique_ptr<QProcess>> copies;
    for (const char *prefix : {"A", "B", "C"}) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(VELANTOR_SETTINGS_COPY),
                 {configHome, start, QString::fromLatin1(prefix), QString::number(Count)});
        ASSERT_TRUE(p->waitForStarted());
        copies.push_back(std::move(p));
    }
    // The start file, whose path each copy was given, is made only once all three are running, so
    // their saves overlap as closely as the test can arrange.
    TestSupport::put(start, "");
    for (auto &p : copies) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }
    // Keys A0 to A11, B0 to B11 and C0 to C11 must each hold their number. The first-run settings
    // from before must still be there too.
    for (const char *prefix : {"A", "B", "C"})
        for (int i = 0; i < Count; ++i)
            EXPECT_EQ(GetSetting(QStringLiteral("Init"), QString::fromLatin1(prefix) + QString::number(i)),
                      QString::number(i))
                << prefix << i;
    EXPECT_TRUE(ReadSettingBool(Keys::DoneSetup));
    EXPECT_EQ(storedName(), "Asha Rao");
}

// A store that is a link to a file is written through: the file it names
// is replaced and the link stays.
TEST_F(StoreTest, AStoreThatIsALinkIsWrittenThrough)
{
    QTemporaryDir elsewhere;
    const QString real = elsewhere.filePath(QStringLiteral("real.conf"));
    TestSupport::put(real, kStoreBefore);
    QDir().mkpath(QFileInfo(SettingsStoreFile()).absolutePath());
    QFile::remove(SettingsStoreFile());
    // The store's name becomes a link to a file in another folder.
    ASSERT_TRUE(QFile::link(real, SettingsStoreFile()));
    EXPECT_EQ(ReadSetting(Keys::KundStyle), "1");
    SaveSetting(QStringLiteral("Init"), QStringLiteral("KundStyle"), QStringLiteral("0"));
    // The save replaced the file the link names and kept the link, and settings the save did not
    // touch survived in the real file.
    EXPECT_TRUE(QFileInfo(SettingsStoreFile()).isSymLink());
    EXPECT_TRUE(TestSupport::contents(real).contains("KundStyle=0"));
    EXPECT_TRUE(TestSupport::contents(real).contains("DispName=Asha Rao"));
    QFile::remove(SettingsStoreFile());
}

// A pipe under the store's name, or a link to one, is never opened: reading
// gives the defaults at once, the check at start names it, and a save
// leaves it. A reader that waited on the pipe would be let go by the guard
// and the test fail.
TEST_F(StoreTest, APipeAsTheStoreIsNeverWaitedOn)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    QTemporaryDir elsewhere;
    const QString pipe = elsewhere.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QDir().mkpath(QFileInfo(SettingsStoreFile()).absolutePath());
    for (const bool link : {false, true}) {
        recorder->messages.clear();
        QFile::remove(SettingsStoreFile());
        if (link)
            ASSERT_TRUE(QFile::link(pipe, SettingsStoreFile()));
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(SettingsStoreFile()).constData(), 0600), 0);
        std::atomic<bool> done{false};
        std::atomic<bool> released{false};
        // After 20 seconds (400 waits of 50 ms) without a finish, the guard opens both pipes for
        // writing without blocking. That lets a reader stuck opening either one go on, and
        // released records that it happened.
        std::thread guard([&] {
            for (int i = 0; i < 400 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (done)
                return;
            released = true;
            // A non-blocking open for writing fails when the FIFO has no reader, so both
            // descriptors are checked before closing.
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            const int own = ::open(QFile::encodeName(SettingsStoreFile()).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            if (own >= 0)
                ::close(own);
        });
        // SettingsStoreProblem is the check run at start, and it must name the pipe without
        // opening it.
        EXPECT_TRUE(SettingsStoreProblem().contains(QStringLiteral("a pipe"))) << link;
        EXPECT_EQ(ReadSettingNumber(Keys::KundStyle), 2) << link;
        SaveSetting(QStringLiteral("Init"), QStringLiteral("KundStyle"), QStringLiteral("0"));
        // Set after the save, so a store that never waited lets the guard return at its next wait.
        done = true;
        guard.join();
        EXPECT_FALSE(released) << link;
        // The save sends one message, naming both the key and the pipe.
        ASSERT_EQ(recorder->messages.size(), 1u) << link;
        EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("KundStyle"))) << link;
        EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("a pipe"))) << link;
        EXPECT_EQ(QFileInfo(SettingsStoreFile()).isSymLink(), link);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(SettingsStoreFile()).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << link;
        QFile::remove(SettingsStoreFile());
    }
}

// A file system that gives no lock, or gives one only as a network file
// system does: a save goes on without waiting, and leaves nothing but the
// store's own file beside it.
TEST_F(StoreTest, ASaveNeedsNoLockTheFileSystemCannotGive)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    // Each lock call is swapped in for one save, once for a file system with no locks and once for
    // one that locks like a network file system.
    for (int (*call)(int, int) : {&TestSupport::noLock, &TestSupport::networkLock}) {
        putStore(SettingsStoreFile(), kStoreBefore);
        const TestSupport::ScopedLockCall locks(call);
        SaveSetting(QStringLiteral("Init"), QStringLiteral("KundStyle"), QStringLiteral("0"));
        // messages[0] is streamed only when the expectation fails, which is only when a message
        // exists.
        EXPECT_TRUE(recorder->messages.empty()) << recorder->messages[0].text.toStdString();
        EXPECT_EQ(ReadSetting(Keys::KundStyle), "0");
        EXPECT_EQ(storedName(), "Asha Rao");
        // The folder's own lock file may stay (empty); no part file or marker does.
        QStringList left = QDir(QFileInfo(SettingsStoreFile()).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        // The folder lock's own file may stay, so it is taken out of the listing before the
        // listing is compared.
        left.removeAll(FolderLock::lockFileName());
        EXPECT_EQ(left, QStringList{QFileInfo(SettingsStoreFile()).fileName()});
    }
}

// A save fails as a whole or not at all: the store on a small disk with
// every amount of room left, from none to enough. Whatever happens, the
// file holds every setting it held (the new value too when saved), and a
// failure is told with its cause.
TEST(StoreOnASmallDisk, EveryAmountOfRoomLeavesTheStoreWhole)
{
    // A new 256 KiB disk is made for each amount of room. The disk is filled, then exactly that
    // many bytes are freed before the save.
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    bool savedOnce = false;
    bool failedOnce = false;
    for (const qint64 room : {0, 1, 512, 4096, 4097, 8192, 12288, 65536}) {
        TestSupport::SmallDisk disk(256 * 1024);
        SKIP_WITHOUT_SMALL_DISK(disk);
        const StoreIn in(disk.path());
        const QString path = SettingsStoreFile();
        ASSERT_TRUE(path.startsWith(disk.path()));
        putStore(path, kStoreBefore);
        disk.fill();
        disk.release(room);
        recorder->messages.clear();
        SaveSetting(QStringLiteral("Init"), QStringLiteral("KundStyle"), QStringLiteral("0"));
        const QByteArray after = TestSupport::contents(path);
        // A save counts as done when it sent no message, since a failure sends exactly one.
        const bool saved = recorder->messages.empty();
        if (saved) {
            savedOnce = true;
            EXPECT_EQ(ReadSetting(Keys::KundStyle), "0") << room;
        } else {
            failedOnce = true;
            // A failed save leaves the old bytes, keeps the old value readable, and says the
            // setting could not be saved, with the system's full-disk text.
            EXPECT_EQ(after, kStoreBefore) << room;
            EXPECT_EQ(ReadSetting(Keys::KundStyle), "1") << room;
            const QString text = recorder->messages[0].text;
            EXPECT_TRUE(text.contains(QStringLiteral("The setting \"KundStyle\" could not be saved in %1.").arg(path)))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << text.toStdString();
        }
        // Every other setting is there either way: a later start is no first run.
        EXPECT_TRUE(ReadSettingBool(Keys::DoneSetup)) << room;
        EXPECT_EQ(storedName(), "Asha Rao") << room;
        EXPECT_EQ(ReadSettingNumber(Keys::AyanType), 3) << room;
        // Win or lose, only the store's file is left, with no part file.
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(path).fileName()})
            << room;
    }
    // The room sizes must include both a save that fails and one that succeeds, or the loop proves
    // only one side.
    EXPECT_TRUE(savedOnce);
    EXPECT_TRUE(failedOnce);
}

// No inode left, and a disk mounted read-only: the save fails with the
// system's own words for it, and the store stays.
TEST(StoreOnASmallDisk, NoInodesAndAReadOnlyDiskAreToldWithTheirCause)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    struct Case {
        const char *name;
        int inodes;
        bool readOnly;
        int cause;
    };
    // The disk's root, the store's folder and its file take every inode.
    for (const Case &c : {Case{"no inodes", 3, false, ENOSPC}, Case{"read-only", 0, true, EROFS}}) {
        TestSupport::SmallDisk disk(256 * 1024, c.inodes);
        SKIP_WITHOUT_SMALL_DISK(disk);
        const StoreIn in(disk.path());
        const QString path = SettingsStoreFile();
        putStore(path, kStoreBefore);
        // Remounting read-only needs the rights to mount. The save must then fail with the
        // system's read-only text.
        if (c.readOnly)
            ASSERT_EQ(::mount(nullptr, QFile::encodeName(disk.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                              nullptr),
                      0)
                << std::strerror(errno);
        recorder->messages.clear();
        SaveSetting(QStringLiteral("Init"), QStringLiteral("KundStyle"), QStringLiteral("0"));
        ASSERT_EQ(recorder->messages.size(), 1u) << c.name;
        const QString text = recorder->messages[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("The setting \"KundStyle\" could not be saved in %1.").arg(path)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(c.cause)))) << text.toStdString();
        // The store keeps its bytes in both cases, and the old value still reads.
        EXPECT_EQ(TestSupport::contents(path), kStoreBefore) << c.name;
        EXPECT_EQ(ReadSetting(Keys::KundStyle), "1") << c.name;
    }
}

// A fault at each step of the save (making its part file, a write, putting
// it on the disk, closing it, putting it in place): the store keeps its bytes, and the
// message says what the system said. A write that takes nothing and gives
// no number is no full disk.
TEST_F(StoreTest, AFaultAtEachStepLeavesTheStoreAndTellsItsCause)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    using Step = PartFile::Step;
    // Every step is tried with a full disk and an I/O error. PartFile::NoBytes applies only to the
    // Write step, a write that takes nothing and gives no error number.
    for (const Step step : {Step::Make, Step::Write, Step::Sync, Step::Close, Step::Rename}) {
        for (const int fault : {ENOSPC, EIO, PartFile::NoBytes}) {
            if (fault == PartFile::NoBytes && step != Step::Write)
                continue;
            putStore(SettingsStoreFile(), kStoreBefore);
            recorder->messages.clear();
            // The hook returns the fault at the chosen step and 0 at every other step. It is
            // removed right after the save so no later write meets it.
            PartFile::setStepFault([&](const QString &, Step at) { return at == step ? fault : 0; });
            SaveSetting(QStringLiteral("Init"), QStringLiteral("KundStyle"), QStringLiteral("0"));
            PartFile::setStepFault(nullptr);
            // The label pairs the step's number with the fault's number, since neither prints by
            // name.
            const std::string name = std::to_string(int(step)) + "/" + std::to_string(fault);
            EXPECT_EQ(TestSupport::contents(SettingsStoreFile()), kStoreBefore) << name;
            EXPECT_EQ(ReadSetting(Keys::KundStyle), "1") << name;
            ASSERT_EQ(recorder->messages.size(), 1u) << name;
            const QString text = recorder->messages[0].text;
            EXPECT_TRUE(text.contains(QStringLiteral("The setting \"KundStyle\" could not be saved in")))
                << text.toStdString();
            // A real error number must appear in the message as the system's text. The no-bytes
            // fault must not be reported as a full disk.
            if (fault > 0) {
                EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(fault)))) << text.toStdString();
            } else {
                EXPECT_FALSE(text.contains(QStringLiteral("disk is full"))) << text.toStdString();
                EXPECT_FALSE(text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << text.toStdString();
            }
            // No part file of the failed save is left beside the store, whichever step failed.
            EXPECT_EQ(QDir(QFileInfo(SettingsStoreFile()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QFileInfo(SettingsStoreFile()).fileName()})
                << name;
        }
    }
}

// A setting saved by a copy held up in its save while another copy took
// the folder over: nothing of it is written, the user is told why, and the
// same change saves once the folder is free again.
TEST_F(StoreTest, ASettingChangedAfterAnotherCopyTookTheFolderOverIsNotWritten)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    const QString path = SettingsStoreFile();
    putStore(path, kStoreBefore);
    {
        TestSupport::TakenOverInTheWrite takenOver(QFileInfo(path).absolutePath());
        SaveSetting(QStringLiteral("Init"), QStringLiteral("KundStyle"), QStringLiteral("0"));
        // Exactly one save was held while the helper was in scope.
        ASSERT_EQ(takenOver.heldUp(), 1);
        EXPECT_EQ(TestSupport::contents(path), kStoreBefore);
        EXPECT_EQ(ReadSetting(Keys::KundStyle), "1");
        ASSERT_EQ(recorder->messages.size(), 1u);
        const QString text = recorder->messages[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("The setting \"KundStyle\" could not be saved in %1.").arg(path)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("another copy took the folder over"))) << text.toStdString();
        takenOver.otherCopyDone();
    }
    recorder->messages.clear();
    SaveSetting(QStringLiteral("Init"), QStringLiteral("KundStyle"), QStringLiteral("0"));
    // messages.front() is streamed only when the expectation fails, which is only when a message
    // exists.
    EXPECT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    EXPECT_EQ(ReadSetting(Keys::KundStyle), "0");
}

// ------------------------------------------------------------ catalogue

TEST(Catalogue, NoKeyIsListedTwice)
{
    // Names are compared in lower case because the stores match names without case, so two keys
    // differing only in case count as listed twice.
    QSet<QString> seen;
    for (const Keys::StoreKey &k : Keys::AllStoreKeys())
        seen.insert(QStringLiteral("%1/%2").arg(QLatin1String(k.section), QLatin1String(k.key)).toLower());
    EXPECT_EQ(seen.size(), int(Keys::AllStoreKeys().size()));

    QSet<QString> ini;
    for (const Keys::IniKey &k : Keys::AllIniKeys())
        ini.insert(QStringLiteral("%1/%2/%3").arg(QLatin1String(k.file), QLatin1String(k.section), QLatin1String(k.key)).toLower());
    EXPECT_EQ(ini.size(), int(Keys::AllIniKeys().size()));
    // The page colour list holds 15 keys and the chart colour list 7.
    EXPECT_EQ(Keys::PageColorKeys().size(), 15u);
    EXPECT_EQ(Keys::KunColorKeys().size(), 7u);
}

TEST(Catalogue, EveryDefaultReadsAsItsType)
{
    // A boolean default must be empty, "True" or "False". A number default must be "0" or any text
    // that toLongLong reads as nonzero, because toLongLong also gives 0 for unreadable text. A
    // colour default must pass ColourFromText.
    auto check = [](Keys::ValueType type, const char *def, const char *key) {
        const QString d = QString::fromLatin1(def);
        std::uint32_t c = 0;
        switch (type) {
        case Keys::ValueType::Boolean:
            EXPECT_TRUE(d.isEmpty() || d == "True" || d == "False") << key;
            break;
        case Keys::ValueType::Number:
            EXPECT_TRUE(d.toLongLong() || d == "0") << key;
            break;
        case Keys::ValueType::Colour:
            EXPECT_TRUE(ColourFromText(d, &c)) << key;
            break;
        case Keys::ValueType::Text:
            break;
        }
    };
    for (const Keys::StoreKey &k : Keys::AllStoreKeys())
        check(k.type, k.defaultValue, k.key);
    for (const Keys::IniKey &k : Keys::AllIniKeys())
        check(k.type, k.defaultValue, k.key);
}

TEST(Catalogue, ColourTexts)
{
    // Colours are 32-bit values, and a negative text is taken as its two's complement: -2147483643
    // + 2^32 = 2147483653, which is 0x80000005, so both texts give one colour. 4294967296 is 2^32,
    // one past the range, and is refused. Blanks at the ends are allowed, and a fraction is not.
    const struct {
        const char *text;
        bool ok;
        std::uint32_t colour;
    } cases[] = {
        {"0", true, 0},
        {"16777215", true, 0xFFFFFF},
        {"255", true, 0x0000FF},
        {"-2147483643", true, 0x80000005},
        {"2147483653", true, 0x80000005},
        {" 65280 ", true, 0x00FF00},
        {"abc", false, 0},
        {"1.5", false, 0},
        {"", false, 0},
        {"4294967296", false, 0},
    };
    for (const auto &c : cases) {
        // v starts at a non-zero value, and its output is compared only for accepted texts.
        std::uint32_t v = 12345;
        EXPECT_EQ(ColourFromText(QString::fromLatin1(c.text), &v), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(v, c.colour) << c.text;
    }
    // ColourText writes the signed form, the one read back above from either text.
    EXPECT_EQ(ColourText(0x80000005), "-2147483643");
    EXPECT_EQ(ColourText(0xFFFFFF), "16777215");
}

TEST(Catalogue, BooleanTexts)
{
    // The words True and False are matched without case or end blanks, "-1" is true and "0" is
    // false. Unreadable text gives the default passed in, as "yes?" does with true and the empty
    // text with false.
    EXPECT_TRUE(BoolFromText(QStringLiteral("True"), false));
    EXPECT_TRUE(BoolFromText(QStringLiteral(" true "), false));
    EXPECT_FALSE(BoolFromText(QStringLiteral("FALSE"), true));
    EXPECT_TRUE(BoolFromText(QStringLiteral("-1"), false));
    EXPECT_FALSE(BoolFromText(QStringLiteral("0"), true));
    EXPECT_TRUE(BoolFromText(QStringLiteral("yes?"), true));
    EXPECT_FALSE(BoolFromText(QString(), false));
    EXPECT_EQ(BoolText(true), "True");
    EXPECT_EQ(BoolText(false), "False");
}

TEST(Catalogue, IniKeysReadTheirDefaultsAndWhatWasWritten)
{
    TestSupport::UserDir user;
    // The shared object is reset so that it is made again against this test's user folder.
    Globals::IniFile.reset();
    // No GENDAT.INI: black on white, white chart, widths 1, owner "Brennhold".
    EXPECT_EQ(ReadIniColour(Keys::HeadingCol), 0u);
    EXPECT_EQ(ReadIniColour(Keys::TableBackCol), 0xFFFFFFu);
    EXPECT_EQ(ReadIniColour(Keys::KunBackColor), 0xFFFFFFu);
    EXPECT_EQ(ReadIniColour(Keys::KunBackColorInDesigner), 0x80000005u);
    EXPECT_EQ(ReadIniNumber(Keys::KunLineWidth), 1);
    EXPECT_EQ(ReadIni(Keys::DispName), "Brennhold");
    EXPECT_FALSE(ReadIni(Keys::DispAdd).isEmpty());
    EXPECT_EQ(ReadIniNumber(Keys::SelLang), 0);
    EXPECT_TRUE(ReadIniBool(Keys::ShowError(13)));

    EXPECT_TRUE(WriteIniColour(Keys::KunBackColor, 0x80000005));
    EXPECT_TRUE(WriteIniNumber(Keys::KunLineWidth, 3));
    EXPECT_TRUE(WriteIniBool(Keys::ShowError(13), false));
    // "red" is stored as text but is no colour, so reading it gives the default 0, as the test's
    // own comment notes.
    EXPECT_TRUE(WriteIni(Keys::HeadingCol, QStringLiteral("red")));
    EXPECT_EQ(ReadIniColour(Keys::KunBackColorInDesigner), 0x80000005u);
    EXPECT_EQ(ReadIniNumber(Keys::KunLineWidth), 3);
    EXPECT_FALSE(ReadIniBool(Keys::ShowError(13)));
    EXPECT_TRUE(ReadIniBool(Keys::ShowError(0)));
    EXPECT_EQ(ReadIniColour(Keys::HeadingCol), 0u); // not a number: the default
    // Sections appear in the order of their first write, with a blank line between them. The
    // colour is stored in its signed text.
    EXPECT_EQ(readAll(user.path() + QStringLiteral("/DATA/INIFILES/GENDAT.INI")),
              "[KUNCOLOR]\nKunBackColor=-2147483643\nKunLineWidth=3\n\n[SHOWERROR]\n13=False\n\n"
              "[PAGECOLORS]\nHeadingCol=red\n");
    // Reset again so no later test reuses an object made in this test's user folder.
    Globals::IniFile.reset();
}

// ---------------------------------------------------- texts and hints

TEST(StringTable, TextsByNumber)
{
    // Ids 1 to 14 and 101 to 126 have texts. Ids 0, 15, 100 and 127 give an empty string rather
    // than failing.
    const struct {
        int id;
        const char *text;
    } cases[] = {
        {1, "Please Select a Language"},
        {2, "Item Not Found"},
        {12, "Printer Performed an Invalid Operation. Please Check if Printer is Connected or Has Enough Paper."},
        {13, "Your Screen resolution is low. For best display select a resolution of 800x600 pixels or higher."},
        {14, "Low Resolution"},
        {107, "Enter the time of birth of the person. You can enter time in both 12 hr and 24 hr format, i.e. "
              "01.30PM is same as 13.30PM"},
        {116, "Change Software Settings like Kundli Style, Ayanamsh, Personal details and manage City/Country "
              "database."},
        {126, "Erro Printing!"},
        {0, ""},
        {15, ""},
        {100, ""},
        {127, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LoadResString(c.id), QString::fromLatin1(c.text)) << c.id;
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})
        EXPECT_FALSE(LoadResString(id).isEmpty()) << id;
    for (int id = 101; id <= 126; ++id)
        EXPECT_FALSE(LoadResString(id).isEmpty()) << id;
}

TEST(StringTable, SavedDataNoticeNamesAFolderOfThisSystem)
{
    // Text 120 is built from the user's home folder, so it names a folder of this system and no
    // drive letter.
    const QString t = LoadResString(120);
    EXPECT_EQ(t, QStringLiteral("The data has been saved in '%1/My Kundlis'").arg(QDir::homePath()));
    EXPECT_FALSE(t.contains(QLatin1String("C:")));
}

TEST(Hints, PostHintsSetsTheCaption)
{
    QObject label;
    clsHints hints;
    // Hint n sets the target's "text" property to string 100 + n: hint 7 gives text 107, and hint
    // 16 gives text 116.
    hints.PostHints(7, &label);
    EXPECT_EQ(label.property("text").toString(), LoadResString(107));
    hints.PostHints(16, &label);
    EXPECT_EQ(label.property("text").toString(), "Change Software Settings like Kundli Style, Ayanamsh, Personal "
                                                 "details and manage City/Country database.");
    hints.PostHints(3, nullptr); // no target: nothing to do
}

} // namespace
