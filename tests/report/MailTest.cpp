// The mail of the report: the archive, the mail dialog and the hand-over to
// the mail client, through a recording transport and through a fake
// xdg-email on PATH that writes down the arguments it was given.
#include "platform/Folders.h"
#include "platform/MailTransport.h"
#include "platform/Messages.h"
#include "report/Zip.h"
#include "report/frmEmail.h"
#include "report/ZipReader.h"
#include "startup/RunState.h"
#include "records/Globals.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// Succeeds only when the file opens and every byte is written, so a short write counts as failure;
// opening write-only replaces any earlier content, which is how the broken-report test rewrites
// the same report on each round.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A file that cannot be opened reads as an empty array, so comparing against it cannot tell a
// missing file from an empty one.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keeps what it was asked to send, and the archive as it was at that moment.
class RecordingTransport : public Mail::Transport {
public:
    // Records the message and reads the attachment at once, because the dialog may replace or
    // remove that archive after the hand-over; later checks compare against this copy.
    bool send(const Mail::Message &m, QString *error) override
    {
        sent.append(m);
        archive = readZip(m.attachment);
        // The reason is written only on failure and only when the caller passed somewhere to put
        // it; a failure with an empty `failure` leaves the caller's string untouched.
        if (!answer && error)
            *error = failure;
        return answer;
    }
    QList<Mail::Message> sent;
    QList<QPair<QString, QByteArray>> archive;
    // Defaults to success, so every fixture test hands over successfully unless it sets this to
    // false first.
    bool answer = true;
    QString failure;
};

// Each test gets its own user folder, a recorder that catches every message box, the recording
// transport in place of a real mail client, and a small report in a temporary folder; members are
// built in declaration order, so `transport` and `out` exist before SetUp uses them.
class MailTest : public ::testing::Test {
protected:
    // The one message of a send that failed: its reason, and where the zipped
    // report can be found to attach by hand.
    void expectOneSendError(const QString &reason)
    {
        // A fatal assertion here only leaves this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Error Sending Mail"));
        // The whole text is compared: the reason, a line break, then the archive path in the
        // platform's native separators.
        EXPECT_EQ(recorder->messages[0].text, reason + QStringLiteral("\nThe zipped report was kept as %1.")
                                                           .arg(QDir::toNativeSeparators(frmEmail::ZipPath())));
    }

    void SetUp() override
    {
        // MailKind is set before each test and put back to 0 afterwards; the test on report kinds
        // overrides it per case.
        Globals::MailKind = 2;
        Mail::setTransport(transport);
        report = out.filePath(QStringLiteral("Ravi-Muhurtha.PDF"));
        // The report has both a PDF header and a `%%EOF` trailer; the broken-report test shows
        // that a file lacking either is refused, so without both every sending test here would
        // fail.
        ASSERT_TRUE(writeFile(report, "%PDF-1.4 a report\n%%EOF\n"));
    }
    void TearDown() override
    {
        // Clearing the transport keeps the recording one from reaching tests that run later.
        Mail::setTransport(nullptr);
        Globals::MailKind = 0;
    }

    // A dialog filled in as the user would.
    std::unique_ptr<frmEmail> dialog(const QString &to, const QString &subject = {})
    {
        // Only the address and subject are filled in; the body stays the dialog's proposed text
        // unless a test changes it.
        auto d = std::make_unique<frmEmail>();
        d->ReportFile = report;
        d->txtMailTo->setText(to);
        d->txtSubject->setText(subject);
        return d;
    }

    TestSupport::UserDir userDir;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
    std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
    QTemporaryDir out;
    QString report;
};

// The content is "0 1 2 … 4999 ", 10×2 + 90×3 + 900×4 + 4000×5 = 23,890 bytes of repetitive
// digits, so deflating must make the archive smaller; the archive's folder does not exist yet, so
// ZipFile has to create it.
TEST(ZipFileTest, TheArchiveHoldsExactlyTheFileUnderItsOwnName)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("My report.pdf"));
    QByteArray content;
    for (int i = 0; i < 5000; ++i)
        content += QByteArray::number(i) + ' ';
    ASSERT_TRUE(writeFile(file, content));
    const QString zip = dir.filePath(QStringLiteral("new folder/MUHURTA.ZIP"));
    // Twice: the second replaces the first instead of adding to it.
    for (int round = 0; round < 2; ++round) {
        QString error;
        ASSERT_TRUE(ZipFile(zip, file, &error)) << error.toStdString();
        bool ok = false;
        const auto entries = readZip(zip, &ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].first, QStringLiteral("My report.pdf"));
        EXPECT_EQ(entries[0].second, content);
    }
    EXPECT_LT(QFileInfo(zip).size(), content.size()); // deflated
}

// The archive replaces a file, or the file a link names (the link stays); a
// pipe, a device or a link to one is refused naming it and left as it was.
TEST(ZipFileTest, OnlyAFileOrALinkToOneBecomesTheArchive)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(writeFile(file, "%PDF-1.4 report"));
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = dir.filePath(QStringLiteral("full"));
    // Creating a device node usually needs privileges; when it fails, the device cases are skipped
    // instead of failing.
    const bool haveDevice = ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 7)) == 0;
    const QString toPipe = dir.filePath(QStringLiteral("pipe.ZIP"));
    const QString toDevice = dir.filePath(QStringLiteral("full.ZIP"));
    // Both links are made even when the device is missing, since a link may point at nothing.
    ASSERT_TRUE(QFile::link(pipe, toPipe));
    ASSERT_TRUE(QFile::link(device, toDevice));
    for (const QString &zip : {pipe, toPipe, device, toDevice}) {
        // Skips both the device and the link to it, as both names contain "full".
        if (zip.contains(QStringLiteral("full")) && !haveDevice)
            continue;
        // lstat, not stat, so for a link the link's own mode and inode are compared; equal values
        // after the call show nothing at that path was replaced.
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(zip).constData(), &before), 0);
        QString error;
        EXPECT_FALSE(ZipFile(zip, file, &error)) << zip.toStdString();
        EXPECT_TRUE(error.contains(zip)) << error.toStdString();
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(zip).constData(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode) << zip.toStdString();
        EXPECT_EQ(after.st_ino, before.st_ino) << zip.toStdString();
    }
    // A link to a regular file is accepted: the archive is written into the file it names, and the
    // link itself stays a link.
    const QString older = dir.filePath(QStringLiteral("older.ZIP"));
    ASSERT_TRUE(writeFile(older, "older"));
    const QString toFile = dir.filePath(QStringLiteral("MUHURTA.ZIP"));
    ASSERT_TRUE(QFile::link(older, toFile));
    QString error;
    ASSERT_TRUE(ZipFile(toFile, file, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(toFile).isSymLink());
    bool ok = false;
    // Reading through `older` rather than the link confirms that the archive landed in the target
    // file.
    const auto entries = readZip(older, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].second, QByteArray("%PDF-1.4 report"));
}

// A missing input leaves no archive behind, and the error names the file that was missing.
TEST(ZipFileTest, AMissingFileGivesItsReasonAndNoArchive)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("MUHURTA.ZIP"));
    QString error;
    EXPECT_FALSE(ZipFile(zip, dir.filePath(QStringLiteral("gone.pdf")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("gone.pdf")));
    EXPECT_FALSE(QFile::exists(zip));
}

TEST_F(MailTest, TheAddressNeedsAnAtAndADot)
{
    // The cases show only that an '@' and a '.' must both be present: ".@" passes and
    // "ravi@example." passes, while a text with only one of them, or an empty one, is refused.
    const struct { const char *address; bool valid; } cases[] = {
        {"ravi@example", false}, {"ravi.example", false}, {"", false},
        {"ravi@example.", true}, {"ravi@example.org", true}, {".@", true},
    };
    for (const auto &c : cases) {
        recorder->messages.clear();
        auto d = dialog(QString::fromLatin1(c.address));
        EXPECT_EQ(d->Validated(), c.valid) << c.address;
        if (c.valid) {
            EXPECT_TRUE(recorder->messages.empty());
        } else {
            ASSERT_EQ(recorder->messages.size(), 1u);
            EXPECT_EQ(recorder->messages[0].text, QStringLiteral("Please type a valid Email address."));
            EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Invalid Email Address."));
            EXPECT_EQ(recorder->messages[0].icon, Messages::Icon::Warning);
        }
    }
}

// A refused address stops before zipping: no archive is written and the dialog stays open for
// correction.
TEST_F(MailTest, ARefusedAddressSendsNothing)
{
    auto d = dialog(QStringLiteral("nobody"));
    d->show();
    d->cmdSendMail->click();
    EXPECT_TRUE(transport->sent.isEmpty());
    EXPECT_FALSE(QFile::exists(frmEmail::ZipPath()));
    EXPECT_TRUE(d->isVisible()); // stays open
}

TEST_F(MailTest, EscapeClosesTheDialogWithoutSending)
{
    auto d = dialog(QStringLiteral("ravi@example.org"));
    d->show();
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(transport->sent.isEmpty());
}

// The proposed text ends with a newline, a rule of 63 dashes and two newlines.
TEST_F(MailTest, TheDialogOpensWithTheProposedTextAndAnEmptySubject)
{
    auto d = std::make_unique<frmEmail>();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Email Horoscope"));
    EXPECT_TRUE(d->txtSubject->text().isEmpty());
    const QString text = d->txtMailText->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("The attached zip file (Muhurta.zip) contains a generated Muhurta To "
                                               "view the Muhurta save the Zip file on your hard disk.The ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n") + QString(63, QLatin1Char('-')) + QStringLiteral("\n\n")));
}

TEST_F(MailTest, TheZippedReportGoesToTheMailClientWithTheNote)
{
    auto d = dialog(QStringLiteral("ravi@example.org"));
    d->show();
    d->cmdSendMail->click();

    ASSERT_EQ(transport->sent.size(), 1);
    const Mail::Message &m = transport->sent[0];
    EXPECT_EQ(m.to, QStringLiteral("ravi@example.org"));
    EXPECT_EQ(m.subject, QString()); // an empty subject stays empty
    QString proposed = frmEmail::ProposedPDFText();
    // Expected body: the proposed text, a blank line, the signature line, then the body's own last
    // CRLF-separated piece, so that piece is only checked to be non-empty.
    EXPECT_EQ(m.body, proposed + QStringLiteral("\r\n\r\nHoroscope Generated by Velantor\r\n") +
                          m.body.section(QStringLiteral("\r\n"), -1));
    EXPECT_FALSE(m.body.section(QStringLiteral("\r\n"), -1).isEmpty());
    // Every line feed must follow a carriage return; a bare "\n" before any other character fails.
    EXPECT_FALSE(m.body.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    EXPECT_EQ(QFileInfo(m.attachment).fileName(), QStringLiteral("MUHURTA.ZIP"));
    EXPECT_EQ(m.attachment, frmEmail::ZipPath());
    // The archive is kept under the user folder the fixture set up.
    EXPECT_TRUE(m.attachment.startsWith(Folders::userDir()));
    ASSERT_EQ(transport->archive.size(), 1);
    EXPECT_EQ(transport->archive[0].first, QStringLiteral("Ravi-Muhurtha.PDF"));
    EXPECT_EQ(transport->archive[0].second, readFile(report));

    EXPECT_TRUE(recorder->messages.empty());
    EXPECT_EQ(d->lblStatus->text(), QStringLiteral("Mail sent."));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // After a successful send nothing is left marked as running.
    EXPECT_FALSE(RunState::Active());
}

// Line breaks the user typed as "\n" reach the transport as "\r\n", and a non-empty subject is
// passed as typed.
TEST_F(MailTest, TheTextAsTheUserLeftItIsSent)
{
    auto d = dialog(QStringLiteral("ravi@example.org"), QStringLiteral("Our muhurtha"));
    d->txtMailText->setPlainText(QStringLiteral("Dear Ravi,\nhere it is."));
    d->cmdSendMail->click();
    ASSERT_EQ(transport->sent.size(), 1);
    EXPECT_EQ(transport->sent[0].subject, QStringLiteral("Our muhurtha"));
    EXPECT_TRUE(transport->sent[0].body.startsWith(
        QStringLiteral("Dear Ravi,\r\nhere it is.\r\n\r\nHoroscope Generated by Velantor\r\n")));
}

// A failed hand-over still closes the dialog, keeps the archive on disk for attaching by hand, and
// shows the transport's own reason in a warning.
TEST_F(MailTest, AFailedHandOverShowsItsOwnReasonAndNeverSaysSent)
{
    transport->answer = false;
    transport->failure = QStringLiteral("No mail program is set up on this system.");
    auto d = dialog(QStringLiteral("ravi@example.org"));
    d->show();
    d->cmdSendMail->click();
    ASSERT_NO_FATAL_FAILURE(expectOneSendError(transport->failure));
    EXPECT_TRUE(QFileInfo(frmEmail::ZipPath()).isFile());
    EXPECT_EQ(recorder->messages[0].icon, Messages::Icon::Warning);
    EXPECT_NE(d->lblStatus->text(), QStringLiteral("Mail sent."));
    EXPECT_FALSE(d->isVisible());
}

// With the report gone the transport is never called, and the one error names the report file.
TEST_F(MailTest, AReportThatCannotBeZippedIsNotSent)
{
    QFile::remove(report);
    auto d = dialog(QStringLiteral("ravi@example.org"));
    d->cmdSendMail->click();
    EXPECT_TRUE(transport->sent.isEmpty());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Error Sending Mail"));
    EXPECT_TRUE(recorder->messages[0].text.contains(QStringLiteral("Ravi-Muhurtha.PDF")));
    EXPECT_NE(d->lblStatus->text(), QStringLiteral("Mail sent."));
}

// Only a PDF written to its end is packed: a file cut short by a failed
// export, or one that is no PDF, is refused before anything is zipped.
TEST_F(MailTest, AMissingOrBrokenReportIsNeverZipped)
{
    const std::pair<const char *, QByteArray> reports[] = {
        {"empty", QByteArray()},
        {"cut short", QByteArray("%PDF-1.4\n1 0 obj << /Type /Catalog >>\nendobj\n")},
        {"no PDF", QByteArray("Ravi's muhurtha\n%%EOF\n")},
    };
    // Each round clears earlier messages and removes any archive, so what is seen comes from this
    // round's click alone.
    for (const auto &[name, bytes] : reports) {
        recorder->messages.clear();
        QFile::remove(frmEmail::ZipPath());
        ASSERT_TRUE(writeFile(report, bytes));
        auto d = dialog(QStringLiteral("ravi@example.org"));
        d->cmdSendMail->click();
        EXPECT_TRUE(transport->sent.isEmpty()) << name;
        EXPECT_FALSE(QFile::exists(frmEmail::ZipPath())) << name;
        ASSERT_EQ(recorder->messages.size(), 1u) << name;
        EXPECT_EQ(recorder->messages[0].title, QStringLiteral("Error Sending Mail"));
        EXPECT_NE(d->lblStatus->text(), QStringLiteral("Mail sent.")) << name;
    }
}

// The kind passed to the constructor decides: a PDF dialog sends whatever MailKind holds, while an
// HTML dialog proposes no text and sends nothing.
TEST_F(MailTest, TheDialogSendsTheKindItIsOpenedForWhateverMailKindSays)
{
    const struct {
        int kind;
        int mailKind;
        bool sends;
    } cases[] = {
        {frmEmail::PDFReport, frmEmail::HTMLReport, true},
        {frmEmail::PDFReport, 0, true},
        {frmEmail::HTMLReport, frmEmail::PDFReport, false},
    };
    for (const auto &c : cases) {
        // Both values are folded into one number so a failing case can be told apart in the trace.
        SCOPED_TRACE(c.kind * 10 + c.mailKind);
        Globals::MailKind = c.mailKind;
        transport->sent.clear();
        frmEmail d(c.kind);
        d.ReportFile = report;
        d.txtMailTo->setText(QStringLiteral("ravi@example.org"));
        EXPECT_EQ(d.txtMailText->toPlainText().isEmpty(), !c.sends); // the proposed text
        d.cmdSendMail->click();
        EXPECT_EQ(transport->sent.size(), c.sends ? 1 : 0);
    }
}

// ---- the real transport against a fake xdg-email ---------------------------

class FakeXdgEmail {
public:
    // A script named xdg-email first on PATH that writes its arguments,
    // each ended by a NUL, and a copy of the attachment, then exits with `code`
    // after printing `say`.
    explicit FakeXdgEmail(int code = 0, const QString &say = {})
        : m_path(qgetenv("PATH"))
    {
        const QString script = m_bin.filePath(QStringLiteral("xdg-email"));
        // The arguments file is emptied, then each argument is appended ending in a NUL, so
        // arguments that hold line breaks stay whole; the file after --attach is copied beside the
        // arguments file.
        QString body = QStringLiteral("#!/bin/sh\n: > \"$FAKE_MAIL_ARGS\"\n"
                                      "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$FAKE_MAIL_ARGS\"; done\n"
                                      "while [ $# -gt 0 ]; do [ \"$1\" = --attach ] && cp \"$2\" \"$FAKE_MAIL_ARGS.zip\"; "
                                      "shift; done\n");
        // `say` is echoed inside single quotes, so it must not contain a single quote itself.
        if (!say.isEmpty())
            body += QStringLiteral("echo '%1' >&2\n").arg(say);
        body += QStringLiteral("exit %1\n").arg(code);
        writeFile(script, body.toUtf8());
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The script's folder goes in front of the old PATH, so it is found before any real
        // xdg-email.
        qputenv("PATH", (m_bin.path() + QStringLiteral(":") + QString::fromLocal8Bit(m_path)).toLocal8Bit());
        // The child process inherits this variable, which is how the script knows where to write.
        qputenv("FAKE_MAIL_ARGS", argsFile().toLocal8Bit());
    }
    ~FakeXdgEmail()
    {
        // PATH and the variable are put back; the script's folder goes with the temporary
        // directory.
        qputenv("PATH", m_path);
        qunsetenv("FAKE_MAIL_ARGS");
    }
    QString argsFile() const { return m_bin.filePath(QStringLiteral("args")); }
    QStringList arguments() const
    {
        // Splitting "a\0b\0" gives "a", "b" and an empty last piece, which is removed next; a file
        // that was never written reads empty and yields an empty list.
        QStringList args = QString::fromUtf8(readFile(argsFile())).split(QChar(0));
        if (!args.isEmpty() && args.last().isEmpty())
            args.removeLast();
        return args;
    }
    QString attachmentCopy() const { return argsFile() + QStringLiteral(".zip"); }

private:
    QTemporaryDir m_bin;
    QByteArray m_path;
};

TEST(XdgEmailTest, EachPartOfTheMessageReachesXdgEmailAsOneArgument)
{
    QTemporaryDir dir;
    // The folder name holds quotes and a command substitution, so any shell interpretation would
    // change the path that arrives.
    const QString folder = dir.filePath(QStringLiteral("it's a \"quoted\" $(folder)"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString attachment = folder + QStringLiteral("/MUHURTA.ZIP");
    ASSERT_TRUE(writeFile(attachment, "zip"));
    FakeXdgEmail fake;
    Mail::Message m;
    m.to = QStringLiteral("ravi@example.org");
    m.subject = QStringLiteral("Ravi's \"muhurtha\"; `date` & more");
    m.body = QStringLiteral("Line one\r\nLine two $HOME\r\n");
    m.attachment = attachment;
    QString error;
    ASSERT_TRUE(Mail::XdgEmailTransport().send(m, &error)) << error.toStdString();
    // Expected order: --utf8, then subject, body and attachment, each as a flag followed by one
    // argument, and --to last.
    EXPECT_EQ(fake.arguments(), QStringList({"--utf8", "--subject", m.subject, "--body", m.body, "--attach",
                                             attachment, "--to", m.to}));
    EXPECT_EQ(readFile(fake.attachmentCopy()), QByteArray("zip"));
}

// With no subject, --subject is left out; an address that starts with "--attach" still arrives as
// the value after --to.
TEST(XdgEmailTest, AnEmptySubjectIsLeftOutAndAnAddressStaysAnAddress)
{
    FakeXdgEmail fake;
    Mail::Message m;
    m.to = QStringLiteral("--attach@x.org");
    m.body = QStringLiteral("text");
    QString error;
    ASSERT_TRUE(Mail::XdgEmailTransport().send(m, &error)) << error.toStdString();
    EXPECT_EQ(fake.arguments(), QStringList({"--utf8", "--body", "text", "--to", "--attach@x.org"}));
}

// Exit codes 1 to 5 each have a sentence; any other code, such as 9, gets the generic sentence
// with the code appended, and what the program printed is ignored.
TEST(XdgEmailTest, AFailureIsOneShortSentenceForItsExitCode)
{
    // xdg-email prints pages of the helpers it tried, each with the whole
    // message; the user is told the gist only.
    const struct {
        int code;
        const char *reason;
    } cases[] = {
        {1, "The mail program was given a message it could not read."},
        {2, "The attachment could not be found."},
        {3, "No mail program is set up on this system."},
        {4, "The mail program could not open the message."},
        {5, "The mail program may not read the attachment."},
        {9, "The mail program could not open the message (code 9)."},
    };
    for (const auto &c : cases) {
        FakeXdgEmail fake(c.code, QStringLiteral("/usr/bin/xdg-open: 882: www-browser: not found\n"
                                                 "xdg-email: no method available for opening mailto:?body=x"));
        QString error;
        EXPECT_FALSE(Mail::XdgEmailTransport().send({QStringLiteral("a@b.c"), {}, QStringLiteral("x"), {}}, &error));
        EXPECT_EQ(error, QString::fromLatin1(c.reason)) << c.code;
    }
}

// PATH points at an empty folder so xdg-email cannot be found; it is restored right after the
// call, before any check can fail.
TEST(XdgEmailTest, NoXdgEmailOnTheSystemIsAFailureWithAReason)
{
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", empty.path().toLocal8Bit());
    QString error;
    const bool sent = Mail::XdgEmailTransport().send({QStringLiteral("a@b.c"), {}, QStringLiteral("x"), {}}, &error);
    qputenv("PATH", path);
    EXPECT_FALSE(sent);
    EXPECT_TRUE(error.contains(QStringLiteral("xdg-email"))) << error.toStdString();
}

// The user folder's name holds spaces and quotes, and the real transport runs against the fake
// script.
TEST_F(MailTest, TheDialogDrivesTheRealTransportWithAFolderOfSpacesAndQuotes)
{
    QTemporaryDir home;
    const QString user = home.filePath(QStringLiteral("Ravi's \"home\" folder"));
    ASSERT_TRUE(QDir().mkpath(user));
    const QString previous = Folders::userDir();
    Folders::setUserDir(user);
    Mail::setTransport(std::make_shared<Mail::XdgEmailTransport>());
    FakeXdgEmail fake;
    auto d = dialog(QStringLiteral("ravi@example.org"), QStringLiteral("It's \"here\""));
    d->cmdSendMail->click();
    // Restored before the checks so a failed check cannot leave the user folder changed; the
    // transport is reset in TearDown.
    Folders::setUserDir(previous);

    EXPECT_TRUE(recorder->messages.empty());
    const QStringList args = fake.arguments();
    // Nine arguments: --utf8, --subject, subject, --body, body, --attach, path, --to, address; so
    // index 2 is the subject and index 6 the archive path.
    ASSERT_EQ(args.size(), 9);
    EXPECT_EQ(args[2], QStringLiteral("It's \"here\""));
    EXPECT_EQ(args[6], user + QStringLiteral("/QXTEMP19/MUHURTA.ZIP"));
    const auto entries = readZip(fake.attachmentCopy());
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].second, readFile(report));
    EXPECT_EQ(d->lblStatus->text(), QStringLiteral("Mail sent."));
}

// A transport that fails by throwing, with a reason in UTF-8: the one
// message shows the reason as written and where the zipped report is.
class ThrowingTransport : public Mail::Transport {
public:
    // The reason is UTF-8 with non-ASCII letters, so the message only matches if the dialog
    // decodes it as UTF-8.
    bool send(const Mail::Message &, QString *) override { throw std::runtime_error("Kein Mailprogramm für ज्योतिष"); }
};

TEST_F(MailTest, AHandOverThatThrowsIsToldOnceInItsOwnWords)
{
    Mail::setTransport(std::make_shared<ThrowingTransport>());
    auto d = dialog(QStringLiteral("ravi@example.org"));
    d->show();
    d->cmdSendMail->click();
    ASSERT_NO_FATAL_FAILURE(expectOneSendError(QStringLiteral("Kein Mailprogramm für ज्योतिष")));
    // No busy cursor may be left set once the exception has been handled.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_NE(d->lblStatus->text(), QStringLiteral("Mail sent."));
}

} // namespace
