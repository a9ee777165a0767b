// The report exported to PDF from the main window after a real search, read
// back with poppler: page count, the cover's panchanga and score, the
// analysis text, and the drawing on the rendered cover page.
#include "report/ResultWindowTest.h"
#include "controls/ImageButton.h"
#include "entry/BirthFields.h"
#include "entry/frmLogin.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "report/SaveFileDialog.h"
#include "report/clsPDFExporter.h"
#include "report/frmMuhuCover.h"
#include "report/frmMuhuTxt.h"
#include "report/mdiMother.h"
#include "startup/SessionReset.h"
#include "startup/RunState.h"
#include "records/Globals.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"
#include "report/ModalWatcher.h"
#include "report/ZipReader.h"
#include "report/frmEmail.h"
#include "platform/MailTransport.h"
#include "platform/gui/RecordingCanvas.h"
#include "startup/frmStatus.h"
#include "muhurtha/clsMuhurtha.h"
#include "records/clsPerson.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <cstring>

namespace {

// Runs an external tool and returns its standard output as UTF-8. An empty string stands both for
// a tool that did not finish within 60 seconds and for a nonzero exit, so callers cannot tell
// those apart from a tool that printed nothing.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pageCount(const QString &pdf)
{
    // The multiline option lets ^ match at the start of each line of pdfinfo's output, so a line
    // such as "Pages:          3" yields the capture "3".
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const auto m = pages.match(run(QStringLiteral("pdfinfo"), {pdf}));
    // Gives -1 when pdfinfo failed or printed no Pages line, and -1 fails every ASSERT_GE(…, 2)
    // below.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pageText(const QString &pdf, int page)
{
    // With -f and -l both set to `page`, pdftotext extracts that one page only. The trailing "-"
    // sends the text to standard output, where run() captures it.
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
                QStringLiteral("-")});
}

QStringList words(const QString &text)
{
    // Splits on any run of whitespace and drops empty pieces, so the line breaks and spacing that
    // pdftotext adds do not matter; " a\n  b " gives {"a","b"}.
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Whether every word of `wanted` appears in `in`, in order (other words,
// such as a page header, may come between).
bool inOrder(const QStringList &wanted, const QStringList &in)
{
    // `at` is the position in `in` just after the last matched word, and each wanted word is
    // searched only from there on. Wanted {"a","c"} in {"a","b","c"}: "a" matches at 0, `at`
    // becomes 1, "c" is found at 2, so the result is true. Wanted {"c","a"}: "c" matches at 2,
    // `at` becomes 3, "a" is not found, so the result is false.
    qsizetype at = 0;
    for (const QString &w : wanted) {
        while (at < in.size() && in[at] != w)
            ++at;
        // Reaching the end means this word does not occur after the previous match.
        if (at == in.size())
            return false;
        // Steps past the match, so a wanted word that repeats must match a later occurrence and
        // not the same one again.
        ++at;
    }
    // An empty `wanted` list is true from the start, which is why the cover test rejects empty
    // label values first.
    return true;
}

// Each test starts from the window that OpenResult leaves after a one-day search. The names w,
// out, recorder and userDir are not declared in this class.
class PdfExportTest : public ResultWindowTest {
protected:
    // If OpenResult fails fatally, ASSERT_NO_FATAL_FAILURE makes SetUp fail, and gtest then does
    // not run the test body.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenResult(RunOneDaySearch)); }
    void TearDown() override
    {
        // Removes the chooser that saveAs installed before the base teardown runs, so no lambda
        // capturing this fixture stays installed.
        SaveFileDialog::SetChooser(nullptr);
        ResultWindowTest::TearDown();
    }


    // Answers the save box with `file`, remembering the name it proposed.
    void saveAs(const QString &file)
    {
        // Stands in for the interactive save box. It records the title and proposed name the
        // export passes in, and returns `file` as if the user had picked it. The cancel test
        // passes an empty string here.
        SaveFileDialog::SetChooser([this, file](QWidget *, const QString &title, const QString &, const QString &name) {
            askedTitle = title;
            proposed = name;
            return file;
        });
    }

    // Set by the chooser, and empty until an export asks for a file name.
    QString proposed, askedTitle;
};

TEST_F(PdfExportTest, TheReportIsWrittenWithTheCoverAndTheWholeAnalysis)
{
    // The search leaves the cover as the active child. Its label values are read now so they can
    // be compared with the first page of the PDF.
    auto *cover = qobject_cast<frmMuhuCover *>(w->ActiveChild());
    ASSERT_NE(cover, nullptr);
    QStringList coverValues;
    for (const char *name : {"lblBMDate", "lblBMTithi", "lblBMDay", "lblBMNak", "lblBMYog", "lblBMKaran",
                             "lblBMLagna", "lblBMScore", "lblMuhuName"})
        coverValues << cover->labelText(QString::fromLatin1(name));
    // Topic 1 shows the analysis view, and its plain text is what pages 2 onward must contain.
    // Topic 0 brings the cover back, so the export starts from the cover.
    w->SetTopicIndex(1);
    auto *analysis = qobject_cast<frmMuhuTxt *>(w->ActiveChild());
    ASSERT_NE(analysis, nullptr);
    const QString analysisText = analysis->rtfText->toPlainText();
    w->SetTopicIndex(0);

    const QString file = out.filePath(QStringLiteral("Ravi report.pdf"));
    saveAs(file);
    w->mnuFileExportPDF->trigger();
    // Runs pending deferred deletes, so widgets scheduled for deletion are gone before
    // topLevelWidgets is checked below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // gtest builds the streamed message only when the assertion fails, so front() is reached only
    // when messages is nonempty.
    ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    // The proposed name comes from the search's person, "Ravi", with "-Muhurtha.PDF" appended.
    EXPECT_EQ(proposed, QStringLiteral("Ravi-Muhurtha.PDF"));
    EXPECT_EQ(askedTitle, QStringLiteral("Save"));
    ASSERT_TRUE(QFile::exists(file));
    const int pages = pageCount(file);
    ASSERT_GE(pages, 2);
    // Globals::PageNo is left at the number of the last page printed, so it must equal the PDF's
    // page count.
    EXPECT_EQ(pages, Globals::PageNo); // the last text page's number
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Velantor Muhurtha Report\\n"))));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Velantor\\n"))));
    const QString meta = run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), file});
    // With -meta, pdfinfo prints the XMP metadata: the author is an rdf:li item, and the keywords
    // are a semicolon-separated list.
    EXPECT_TRUE(meta.contains(QStringLiteral("<rdf:li>Brennhold</rdf:li>"))) << meta.toStdString();
    EXPECT_TRUE(meta.contains(QStringLiteral("<pdf:Keywords>Velantor;Muhurtha;")));

    const QString first = pageText(file, 1);
    // Each label's words must appear in order on page 1, with other cover text allowed between
    // them.
    for (const QString &v : coverValues) {
        ASSERT_FALSE(v.trimmed().isEmpty());
        EXPECT_TRUE(inOrder(words(v), words(first))) << v.toStdString() << "\n" << first.toStdString();
    }
    QString rest;
    // Each later page must carry its own number as a separate word. The pages are joined, so the
    // analysis may run across page breaks, and inOrder skips the headers and numbers between them.
    for (int p = 2; p <= pages; ++p) {
        const QString text = pageText(file, p);
        EXPECT_TRUE(words(text).contains(QString::number(p))) << "page number " << p;
        rest += text + QLatin1Char('\n');
    }
    EXPECT_TRUE(inOrder(words(analysisText), words(rest))) << rest.toStdString();

    // After the export the cover is shown again, the views in step.
    EXPECT_FALSE(RunState::Active());
    EXPECT_NE(qobject_cast<frmMuhuCover *>(w->ActiveChild()), nullptr);
    EXPECT_EQ(w->cmbTopic->currentIndex(), 0);
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->inherits("frmStatus") && top->isVisible());
}

TEST_F(PdfExportTest, TheCoverPageIsDrawnWhereItsDesignPutsIt)
{
    const QString file = out.filePath(QStringLiteral("cover.pdf"));
    saveAs(file);
    w->mnuFileExportPDF->trigger();
    ASSERT_TRUE(QFile::exists(file));
    const QString stem = out.filePath(QStringLiteral("page"));
    // Renders only page 1, at 100 dpi, as PNG. pdftoppm appends a page suffix to the stem, hence
    // the page*.png pattern below.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
                                     QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                     QStringLiteral("-png"), file, stem});
    QImage page;
    // Loads every match in turn; only page 1 was rendered, so the image left is the cover.
    for (const QString &name : QDir(out.path()).entryList({QStringLiteral("page*.png")}))
        page.load(out.filePath(name));
    ASSERT_FALSE(page.isNull());
    // A4 is 210 mm wide, and 210 / 25.4 * 100 ≈ 826.8 pixels.
    EXPECT_NEAR(page.width(), 827, 2); // A4 at 100 dpi
    // Converts millimetres to pixels at 100 dpi, truncating: 25.4 mm gives 100 px.
    auto px = [&](double mmX, double mmY) { return QPoint(int(mmX / 25.4 * 100), int(mmY / 25.4 * 100)); };
    // A 7×7 neighbourhood allows for anti-aliasing and rounding of a line's position, and a gray
    // value below 160 counts as ink. Because of the ±3 offsets, probed points must lie at least 3
    // px inside the image.
    auto darkNear = [&](QPoint at) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (qGray(page.pixel(at + QPoint(dx, dy))) < 160)
                    return true;
        return false;
    };
    // The box of the best muhurtha: 960, 9960 twips, 9735 wide and 3615 high.
    const double left = 960 / 56.7, top = 9960 / 56.7, right = (960 + 9735) / 56.7, bottom = (9960 + 3615) / 56.7;
    // (left + right) / 4 ≈ 51.4 mm lies between left and right, so it is a point on the top edge,
    // about pixel (202, 691).
    EXPECT_TRUE(darkNear(px((left + right) / 4, top)));  // top edge
    EXPECT_TRUE(darkNear(px(left, (top + bottom) / 2))); // left edge
    // Probes 10 mm in from the left, away from the corner.
    EXPECT_TRUE(darkNear(px(left + 10, bottom)));        // bottom edge
    // The margins stay white.
    for (QPoint blank : {px(3, 3), px(205, 3), px(3, 290), px(205, 290)})
        EXPECT_GT(qGray(page.pixel(blank)), 245);
}

// As every other error: one warning with an OK button, and no progress
// window left standing.
TEST_F(PdfExportTest, AFileThatCannotBeWrittenIsReportedAndNoMailFollows)
{
    // A directory with a .pdf name: the chosen path exists but is no file. Each case pairs a
    // target with the system's words for its cause: a missing parent gives ENOENT, and a directory
    // gives EISDIR.
    QDir(out.path()).mkdir(QStringLiteral("a folder.pdf"));
    const std::pair<QString, QString> cases[] = {
        {out.filePath(QStringLiteral("missing/x.pdf")), QStringLiteral("No such file or directory")},
        {out.filePath(QStringLiteral("a folder.pdf")), QStringLiteral("Is a directory")}};
    for (const auto &[file, cause] : cases) {
        saveAs(file);
        recorder->messages.clear();
        QStringList dialogs;
        // The watcher is told of each modal dialog while it lives. None may appear, so no mail
        // form follows the failure.
        ModalWatcher watcher([&](QDialog &d) { dialogs << d.metaObject()->className(); });
        // Mailing the PDF exports first, so this failure must stop the command before the mail
        // step.
        w->mnuFileMailPDF->trigger();
        EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(',').toStdString();
        ASSERT_EQ(recorder->messages.size(), 1u) << file.toStdString();
        EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Error Writing File"));
        // The cause found, with the file's name: neither is a read-only file.
        const QString text = recorder->messages[0].text;
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(file))) << text.toStdString();
        EXPECT_TRUE(text.contains(cause)) << text.toStdString();
        EXPECT_EQ(recorder->messages[0].icon, Messages::Icon::Warning);
        EXPECT_EQ(recorder->messages[0].buttons, Messages::Buttons::Ok);
        // Nothing is left at the path as a regular file; in the directory case the directory
        // stays, and isFile is still false.
        EXPECT_FALSE(QFileInfo(file).isFile());
        EXPECT_FALSE(RunState::Active());
        for (QWidget *top : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<frmStatus *>(top) && top->isVisible());
    }
}

// A full disk: the export says it failed, the report of an earlier export
// stays as it was, and no mail is offered.
TEST_F(PdfExportTest, AnExportOntoAFullDiskIsReportedAndKeepsTheOlderFile)
{
    // A 1 MiB disk. The macro skips the test where such a disk cannot be made.
    TestSupport::SmallDisk disk(1024 * 1024);
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString file = disk.filePath(QStringLiteral("Ravi.pdf"));
    saveAs(file);
    w->mnuFileExportPDF->trigger();
    // The first export must fit and succeed, leaving an older report whose bytes are kept for
    // comparison.
    ASSERT_TRUE(recorder->messages.empty());
    ASSERT_GE(pageCount(file), 2);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray before = pdf.readAll();
    pdf.close();

    // Takes up the remaining space, so the second export fails while writing.
    disk.fill();
    QStringList dialogs;
    ModalWatcher watcher([&](QDialog &d) { dialogs << d.metaObject()->className(); });
    w->mnuFileMailPDF->trigger();
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(',').toStdString();
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Error Writing File"));
    EXPECT_EQ(recorder->messages[0].icon, Messages::Icon::Warning);
    EXPECT_TRUE(recorder->messages[0].text.startsWith(QStringLiteral("The disk is full")))
        << recorder->messages[0].text.toStdString();
    EXPECT_TRUE(recorder->messages[0].text.contains(QDir::toNativeSeparators(file)));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The older report must come through the failed export byte for byte.
    EXPECT_EQ(pdf.readAll(), before);
    // Hidden files are listed too, so a leftover dot-named part file would make the lists differ.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("filler"), QStringLiteral("Ravi.pdf")}));
    EXPECT_FALSE(RunState::Active());
}

// The read-only text stays where it is the cause; any other cause is told
// as found.
TEST(PdfExportFailure, TheReadOnlyTextIsKeptOnlyWhereItIsTheCause)
{
    // The path need not exist; FailureText only builds the message.
    const QString file = QStringLiteral("/reports/Ravi.pdf");
    const QString readOnly =
        QStringLiteral("Could not write to file. File could be open or set to 'Read Only' attribute.");
    // EACCES, EROFS and EPERM are the read-only causes. Their text starts with the fixed read-only
    // sentence and still names the file and strerror.
    for (const int err : {EACCES, EROFS, EPERM}) {
        const QString text = clsPDFExporter::FailureText(file, FileError::fromErrno(err));
        EXPECT_TRUE(text.startsWith(readOnly)) << err;
        // The file and the system's words come after it.
        EXPECT_TRUE(text.contains(file) && text.contains(QString::fromLocal8Bit(std::strerror(err))))
            << text.toStdString();
    }
    // Other causes get no read-only sentence, only the file and the system's words.
    for (const int err : {EIO, ENOENT, EISDIR}) {
        const QString cause = QString::fromLocal8Bit(std::strerror(err));
        const QString text = clsPDFExporter::FailureText(file, FileError::fromErrno(err));
        EXPECT_TRUE(text.contains(file) && text.contains(cause)) << text.toStdString();
        EXPECT_FALSE(text.startsWith(readOnly)) << text.toStdString();
    }
    // EDQUOT, an exceeded quota, reads as a full disk just as ENOSPC does.
    for (const int err : {ENOSPC, EDQUOT})
        EXPECT_TRUE(clsPDFExporter::FailureText(file, FileError::fromErrno(err)).startsWith(QStringLiteral("The disk is full")));
    // The cause is the number, never the words: a text that reads like a
    // full disk is no full disk, and no cause at all is said to be none.
    EXPECT_FALSE(clsPDFExporter::FailureText(file, FileError::saying(QString::fromLocal8Bit(std::strerror(ENOSPC))))
                     .startsWith(QStringLiteral("The disk is full")));
    // A default FileError carries no cause, and the message says "gave no reason".
    const QString none = clsPDFExporter::FailureText(file, FileError());
    EXPECT_TRUE(none.contains(file) && none.contains(QStringLiteral("gave no reason"))) << none.toStdString();
}

// The program's own files are no place for a report.
TEST_F(PdfExportTest, TheProgramsOwnFilesAreRefusedAsTheReport)
{
    // The record database and GENDAT.INI are offered as targets. Their size and bytes are taken
    // first, so the refusal can be shown to have left them untouched.
    const QString records = Globals::RecosDB->path();
    const qint64 recordsSize = QFileInfo(records).size();
    const QString gendat = userDir.path() + QStringLiteral("/DATA/INIFILES/GENDAT.INI");
    auto bytes = [](const QString &path) {
        QFile f(path);
        // A missing file reads as a marker value, so the before-and-after comparison still works
        // when the file is absent.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    const QByteArray settings = bytes(gendat);
    for (const QString &target : {records, gendat}) {
        recorder->messages.clear();
        saveAs(target);
        int dialogs = 0;
        ModalWatcher watcher([&](QDialog &) { ++dialogs; });
        w->mnuFileMailPDF->trigger();
        EXPECT_EQ(dialogs, 0) << target.toStdString();
        ASSERT_EQ(recorder->messages.size(), 1u) << target.toStdString();
        EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Error Writing File"));
    }
    EXPECT_EQ(QFileInfo(records).size(), recordsSize);
    // The database must still hold its Person table after both refusals.
    EXPECT_TRUE(Globals::RecosDB->hasTable(QStringLiteral("Person")));
    EXPECT_EQ(bytes(gendat), settings);
}

// A report chosen onto a link to a device (as /dev/full) or onto a device
// itself is refused naming it, and the device stays; onto a link to a file
// the report replaces that file and the link stays.
TEST_F(PdfExportTest, OnlyAFileOrALinkToOneTakesTheReport)
{
    const QString device = out.filePath(QStringLiteral("full"));
    // Making a device node usually needs privileges; where mknod fails, the test is skipped.
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 7)) != 0)
        GTEST_SKIP() << "no device node can be made here: " << std::strerror(errno);
    const QString toDevice = out.filePath(QStringLiteral("Ravi.pdf"));
    // QFile::link(target, linkName) makes Ravi.pdf a symbolic link to the device node.
    ASSERT_TRUE(QFile::link(device, toDevice));
    // The link and the device node itself are each refused, with "a device" in the message. lstat
    // then shows the node is still a character device, not replaced by a regular file.
    for (const QString &target : {toDevice, device}) {
        recorder->messages.clear();
        saveAs(target);
        w->mnuFileExportPDF->trigger();
        ASSERT_EQ(recorder->messages.size(), 1u) << target.toStdString();
        const QString text = recorder->messages[0].text;
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(target))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("a device"))) << text.toStdString();
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(device).constData(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    // The link itself was not replaced by a file.
    EXPECT_TRUE(QFileInfo(toDevice).isSymLink());

    // A link to a regular file is accepted: the link stays, and the file it points to now holds
    // the multi-page PDF.
    const QString file = out.filePath(QStringLiteral("older.pdf"));
    TestSupport::put(file, "older");
    const QString toFile = out.filePath(QStringLiteral("Asha.pdf"));
    ASSERT_TRUE(QFile::link(file, toFile));
    recorder->messages.clear();
    saveAs(toFile);
    w->mnuFileExportPDF->trigger();
    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_TRUE(QFileInfo(toFile).isSymLink());
    EXPECT_GE(pageCount(file), 2);
}

// A report named after a person with a very long name is proposed under a
// name the disk takes, its extension kept, and the export under it works.
TEST_F(PdfExportTest, ALongPersonsNameMakesAProposedNameTheDiskTakes)
{
    // 300 'R's, then 300 of U+0930. Each U+0930 takes 3 bytes in UTF-8, 900 bytes in all, so the
    // name must be shortened by encoded bytes, not by characters.
    for (const QString &name : {QString(300, QLatin1Char('R')), QString(300, QChar(0x0930))}) {
        Globals::PersonPlanets->clsPerson().setName(name);
        // A fresh empty directory for each name, so the entryList check sees only this export.
        QDir(out.path()).removeRecursively();
        QDir().mkpath(out.path());
        // Accepts whatever name was proposed, inside `out`.
        SaveFileDialog::SetChooser([this](QWidget *, const QString &, const QString &, const QString &name) {
            proposed = name;
            return out.filePath(name);
        });
        recorder->messages.clear();
        int dialogs = 0;
        ModalWatcher watcher([&](QDialog &) { ++dialogs; });
        w->mnuFileExportPDF->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // 255 bytes is the usual limit for one file name. chopped(4) removes ".PDF", and what
        // remains must be a prefix of the person's name.
        EXPECT_LE(QFile::encodeName(proposed).size(), 255);
        EXPECT_TRUE(proposed.endsWith(QStringLiteral(".PDF"))) << proposed.toStdString();
        EXPECT_TRUE(name.startsWith(proposed.chopped(4)));
        EXPECT_TRUE(recorder->messages.empty());
        EXPECT_EQ(dialogs, 0);
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{proposed});
        EXPECT_GE(pageCount(out.filePath(proposed)), 2);
    }
}

TEST_F(PdfExportTest, CancellingTheSaveBoxWritesNothingAndOpensNoMail)
{
    // An empty path from the chooser acts as cancelling the save box.
    saveAs(QString());
    int dialogs = 0;
    ModalWatcher watcher([&](QDialog &) { ++dialogs; });
    w->mnuFileMailPDF->trigger();
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(PDFExporter().filename().isEmpty());
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST_F(PdfExportTest, AMarriageReportIsProposedUnderTheMarriageName)
{
    // Only the category changes. The save box is cancelled, so only the proposed name is checked.
    CurrentMuhurtha().setMuhuCategory(QStringLiteral("Marriage"));
    saveAs(QString());
    w->mnuFileExportPDF->trigger();
    EXPECT_EQ(proposed, QStringLiteral("MarriageMuhurat.PDF"));
}

// The progress window during the run, as the recorded pages see it. What
// was drawn is kept when the document ends.
struct SeenRun {
    // The drawing operations, copied out by the canvas's destructor.
    QList<RecordingCanvas::Op> ops;
    // One progress value for each newPage call made while a progress window is visible.
    QList<int> progressAtNewPage;
    QString caption;
};

class StatusWatchingCanvas : public RecordingCanvas {
public:
    explicit StatusWatchingCanvas(SeenRun &seen) : RecordingCanvas(254.0, {2100, 2970}), m_seen(seen) {}
    // The exporter receives the canvas through a unique_ptr and destroys it when the document
    // ends, so the operations are copied out here first.
    ~StatusWatchingCanvas() override { m_seen.ops = ops(); }
    bool newPage() override
    {
        // Only visible frmStatus windows count; their progress value and title are recorded at
        // each page break.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *status = qobject_cast<frmStatus *>(top); status && status->isVisible()) {
                m_seen.progressAtNewPage << status->Proggy->value();
                m_seen.caption = status->windowTitle();
            }
        // Calls the base class, so the recording still contains the NewPage operation.
        return RecordingCanvas::newPage();
    }

private:
    SeenRun &m_seen;
};

TEST_F(PdfExportTest, ThePagesFollowOneAnotherUnderTheProgressWindow)
{
    SeenRun seen;
    // Replaces the global exporter with one whose canvas factory, given the file name, ignores it
    // and returns the watching canvas.
    Globals::PDFExporter = std::make_shared<clsPDFExporter>(
        [&seen](const QString &) { return std::make_unique<StatusWatchingCanvas>(seen); });
    saveAs(out.filePath(QStringLiteral("recorded.pdf")));
    // The export must still run to the end with this flag already set.
    Globals::CancelOutput = true; // left by a failed print run
    w->mnuFileExportPDF->trigger();

    ASSERT_FALSE(seen.ops.isEmpty());
    // The cover, one new page, the analysis on one page: no page after the last topic.
    EXPECT_EQ(seen.progressAtNewPage, QList<int>{0});
    EXPECT_EQ(seen.caption, QStringLiteral("Exporting PDF..."));
    int newPages = 0;
    for (const auto &op : seen.ops)
        newPages += op.kind == RecordingCanvas::Kind::NewPage;
    EXPECT_EQ(newPages, 1);
    // The last operation is not a page break, so no blank page follows.
    EXPECT_NE(seen.ops.last().kind, RecordingCanvas::Kind::NewPage);
    EXPECT_EQ(Globals::PageNo, 2);
    const auto texts = std::count_if(seen.ops.begin(), seen.ops.end(),
                                     [](const auto &op) { return op.kind == RecordingCanvas::Kind::Text; });
    EXPECT_GT(texts, 40); // the cover's labels and the analysis lines
}

TEST_F(PdfExportTest, SendPdfByEmailMailsTheExportedFileZipped)
{
    // The stub transport records the recipient and the unzipped attachment, and returns true, so
    // sending succeeds.
    struct Recording : Mail::Transport {
        bool send(const Mail::Message &m, QString *) override
        {
            to = m.to;
            archive = readZip(m.attachment);
            return true;
        }
        QString to;
        QList<QPair<QString, QByteArray>> archive;
    };
    auto transport = std::make_shared<Recording>();
    Mail::setTransport(transport);
    const QString file = out.filePath(QStringLiteral("to mail.pdf"));
    saveAs(file);
    QStringList dialogs;
    // When the mail form appears, the watcher fills in the address and clicks send; it must be the
    // only dialog shown.
    ModalWatcher watcher([&](QDialog &d) {
        dialogs << d.metaObject()->className();
        if (auto *mail = qobject_cast<frmEmail *>(&d)) {
            mail->txtMailTo->setText(QStringLiteral("ravi@example.org"));
            mail->cmdSendMail->click();
        }
    });
    w->mnuFileMailPDF->trigger();
    // Removes the stub transport, so it is not used after this test.
    Mail::setTransport(nullptr);

    EXPECT_EQ(dialogs, QStringList{QStringLiteral("frmEmail")});
    EXPECT_EQ(Globals::MailKind, 2);
    EXPECT_EQ(transport->to, QStringLiteral("ravi@example.org"));
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    ASSERT_EQ(transport->archive.size(), 1);
    // The archive holds one entry, named with the file name alone, whose bytes equal the exported
    // file on disk.
    EXPECT_EQ(transport->archive[0].first, QStringLiteral("to mail.pdf"));
    EXPECT_EQ(transport->archive[0].second, pdf.readAll());
    EXPECT_TRUE(recorder->messages.empty());
}

} // namespace

// A report whose file cannot be made (every part file taken away, or no
// name at all) is no open document: it fails at its start with the file
// and the cause, and ending it touches nothing.
TEST(PdfExportFailure, AReportWhoseFileCannotBeMadeFailsCleanlyWithFileAndCause)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Ravi.pdf"));
    clsPDFExporter pdf;
    pdf.setFilename(file);
    {
        // While the lock is held, the part files are taken away, so StartExport cannot make its
        // file and throws a VelantorError naming the file and saying it "kept removing".
        TestSupport::ScopedLockCall lock(TestSupport::partRemovingLock);
        try {
            pdf.StartExport();
            ADD_FAILURE() << "the export started";
        } catch (const VelantorError &e) {
            EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(file))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QStringLiteral("kept removing"))) << e.text().toStdString();
        }
    }
    // The failed start leaves no canvas, and FinishFile then reports failure and leaves no file in
    // the directory.
    EXPECT_EQ(pdf.canvas(), nullptr);
    EXPECT_FALSE(pdf.FinishFile());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    pdf.setFilename(QString());
    // With no file name, StartExport returns false instead of throwing, and error() gives a cause
    // that FailureText words as "no file name".
    EXPECT_FALSE(pdf.StartExport());
    EXPECT_FALSE(pdf.FinishFile());
    const QString text = clsPDFExporter::FailureText(pdf.filename(), pdf.error());
    EXPECT_TRUE(text.contains(QStringLiteral("no file name"))) << text.toStdString();
}
