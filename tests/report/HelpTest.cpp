// Help from the entry window and from the main window: the manual goes to
// the desktop's browser, and when none takes it the user is told once where
// the manual is.
#include "report/EntrySearch.h"
#include "muhurtha/ScoreBook.h"
#include "muhurtha/clsMuhurtha.h"
#include "report/CoverLayout.h"
#include "report/frmMuhuCover.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/gui/Help.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTextDocumentFragment>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override { entry = OpenEntryWindow(); }
    void TearDown() override
    {
        Help::setOpener(nullptr);
        main.reset();
        Session::SetEntryWindow(nullptr);
        entry.reset();
        Globals::ReleaseAll();
    }

    // Help as each window offers it.
    std::vector<std::pair<const char *, std::function<void()>>> helpCommands()
    {
        main = std::make_unique<mdiMother>();
        return {{"entry window", [this] { QTest::mouseClick(entry->flpHelp, Qt::LeftButton, {}, QPoint(5, 5)); }},
                {"main window", [this] { main->mnuHelpContents->trigger(); }}};
    }

    TestSupport::UserDir userDir;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink{recorder};
    std::unique_ptr<frmLogin> entry;
    std::unique_ptr<mdiMother> main;
};

TEST_F(HelpTest, AFailingOpenerIsToldOnceWithTheManualsPath)
{
    QStringList asked;
    Help::setOpener([&](const QUrl &url, const Help::Failed &failed) {
        asked << url.toLocalFile();
        failed();
    });
    for (const auto &[where, help] : helpCommands()) {
        SCOPED_TRACE(where);
        recorder->messages.clear();
        asked.clear();
        help();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(QFileInfo(asked[0]), QFileInfo(Help::ManualPath()));
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_TRUE(recorder->messages[0].text.contains(QDir::toNativeSeparators(Help::ManualPath())))
            << recorder->messages[0].text.toStdString();
        EXPECT_LT(recorder->messages[0].text.size(), 300);
        EXPECT_EQ(recorder->messages[0].buttons, Messages::Buttons::Ok);
        EXPECT_EQ(recorder->messages[0].icon, Messages::Icon::Warning);
    }
}

TEST_F(HelpTest, AManualTheBrowserTookSaysNothing)
{
    int asked = 0;
    Help::setOpener([&](const QUrl &url, const Help::Failed &failed) {
        ++asked;
        if (!url.isLocalFile() || !QFile::exists(url.toLocalFile()))
            failed();
    });
    for (const auto &[where, help] : helpCommands()) {
        SCOPED_TRACE(where);
        help();
    }
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(recorder->messages.empty());
}

// A fake xdg-open first on PATH. It notes that it runs, waits until the
// test lets it go (or a minute has passed), then ends with `code` as
// xdg-open does when no browser takes the file. The test decides when it
// ends, so no clock is read.
class FakeXdgOpen {
public:
    explicit FakeXdgOpen(int code) : m_path(qgetenv("PATH"))
    {
        const QString script = m_bin.filePath(QStringLiteral("xdg-open"));
        QFile file(script);
        if (file.open(QIODevice::WriteOnly))
            file.write(QStringLiteral("#!/bin/sh\n: > '%1'\ni=0\n"
                                      "while [ ! -e '%2' ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\n"
                                      "echo 'xdg-open: no method available for opening' >&2\n: > '%3'\nexit %4\n")
                           .arg(startedFile(), goFile(), endingFile())
                           .arg(code)
                           .toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + m_path);
    }
    ~FakeXdgOpen()
    {
        release();
        qputenv("PATH", m_path);
    }
    bool started() const { return QFile::exists(startedFile()); }
    bool ending() const { return QFile::exists(endingFile()); }
    void release() const
    {
        QFile go(goFile());
        go.open(QIODevice::WriteOnly);
    }

private:
    QString startedFile() const { return m_bin.filePath(QStringLiteral("started")); }
    QString goFile() const { return m_bin.filePath(QStringLiteral("go")); }
    QString endingFile() const { return m_bin.filePath(QStringLiteral("ending")); }
    QTemporaryDir m_bin;
    QByteArray m_path;
};

// The desktop's own opener, xdg-open, may take a long time to find that no
// browser can show the manual. The window goes on meanwhile, and the user
// hears of the failure when it comes; a browser that took the file is
// never a message.
TEST_F(HelpTest, TheDesktopOpenerIsHeardWheneverItEndsWithoutBlockingTheWindow)
{
    const struct {
        int code;
        bool told;
    } cases[] = {{3, true}, {4, true}, {0, false}};
    for (const auto &[where, help] : helpCommands()) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(where) + ", exit code " + std::to_string(c.code));
            recorder->messages.clear();
            FakeXdgOpen fake(c.code);
            help();
            // Help has returned with the opener still at work: nothing is told yet,
            // and the window answers events.
            ASSERT_TRUE(QTest::qWaitFor([&] { return fake.started(); }, 60000));
            QCoreApplication::processEvents();
            EXPECT_TRUE(recorder->messages.empty());
            bool answered = false;
            QTimer::singleShot(0, [&] { answered = true; });
            EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 60000));
            EXPECT_TRUE(recorder->messages.empty());

            fake.release();
            if (c.told) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder->messages.empty(); }, 60000));
                ASSERT_EQ(recorder->messages.size(), 1u);
                EXPECT_TRUE(recorder->messages[0].text.contains(QDir::toNativeSeparators(Help::ManualPath())));
                EXPECT_EQ(recorder->messages[0].icon, Messages::Icon::Warning);
            } else {
                // The helper's end has time to come through.
                ASSERT_TRUE(QTest::qWaitFor([&] { return fake.ending(); }, 60000));
                QTest::qWait(500);
                EXPECT_TRUE(recorder->messages.empty());
            }
        }
    }
}

// The manual's text as a reader sees it: tags gone, entities read.
QString manualText()
{
    QFile manual(Help::ManualPath());
    if (!manual.open(QIODevice::ReadOnly))
        return {};
    return QTextDocumentFragment::fromHtml(QString::fromUtf8(manual.readAll())).toPlainText().simplified();
}

// The manual's item on the cover: from its name to the next page's.
QString manualOnTheCover()
{
    const QString text = manualText();
    const qsizetype from = text.indexOf(QStringLiteral("Muhurtha Score:"));
    const qsizetype to = text.indexOf(QStringLiteral("Muhurtha Analysis:"), from);
    return from < 0 || to < 0 ? QString() : text.mid(from, to - from);
}

bool names(const QString &text, const QString &word)
{
    const QRegularExpression named(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(word)),
                                   QRegularExpression::CaseInsensitiveOption);
    return text.contains(named);
}

// The manual says what the cover shows under the captions the cover shows:
// the window of minutes to begin in, From and To, with the moment's
// panchanga and score; not the span in which its lagna rises and sets.
TEST_F(HelpTest, TheManualDescribesTheCoverAsItsLabelsRead)
{
    RunOneDaySearch(*entry);
    ASSERT_TRUE(recorder->messages.empty()) << recorder->messages.front().text.toStdString();
    mdiMother *w = mdiMother::Loaded();
    ASSERT_NE(w, nullptr);
    auto *cover = qobject_cast<frmMuhuCover *>(w->ActiveChild());
    ASSERT_NE(cover, nullptr);
    const QString described = manualOnTheCover();
    ASSERT_FALSE(described.isEmpty());

    // The times shown are the engine's window, not the lagna's span.
    const clsMuhurtha &engine = CurrentMuhurtha();
    ASSERT_TRUE(engine.BestWindowStart().isValid());
    const auto shownTime = [&](const char *label) {
        return QTime::fromString(cover->labelText(QString::fromLatin1(label)), QStringLiteral("hh:mm AP"));
    };
    EXPECT_EQ(shownTime("lblBMFrom"), engine.BestWindowStart().time());
    EXPECT_EQ(shownTime("lblBMTo"), engine.BestWindowEnd().time());
    EXPECT_TRUE(names(described, QStringLiteral("window"))) << described.toStdString();
    for (const char *claim : {"rises", "rise", "sets", "set"})
        EXPECT_FALSE(names(described, QString::fromLatin1(claim))) << claim << ": " << described.toStdString();

    // Every caption of the best moment is named as the cover writes it.
    for (const char *caption : {"lblMuhuFrom", "lblMuhuTo", "lblMuhDate", "lblMuhLagna", "lblMuhTithi", "lblMuhDay",
                                "lblMuhRashi", "lblMuhNak", "lblMuhYog", "lblMuhKaran", "lblMuhHinduMonth",
                                "lblMuhScore"}) {
        const QString text = cover->labelText(QString::fromLatin1(caption)).trimmed();
        ASSERT_FALSE(text.isEmpty()) << caption;
        EXPECT_TRUE(described.contains(text)) << caption << " \"" << text.toStdString() << "\"";
    }

    // And in the order the cover shows them, from the top down and, on one
    // row, from the left: the search's first column, the person's rows, then
    // the best moment's (its Date before its From and To). The search's
    // second column stands beside the first and is read after it.
    QStringList captions = {"lblMuhFrom", "lblMuhTo", "lblBPlace", "lblMuhDate", "lblMuhuFrom", "lblMuhuTo",
                            "lblMuhLagna", "lblMuhTithi", "lblMuhDay", "lblMuhRashi", "lblMuhNak", "lblMuhYog",
                            "lblMuhKaran", "lblMuhHinduMonth", "lblMuhScore"};
    for (const CoverLayout::PersonRow &row : CoverLayout::PersonRows(QStringLiteral("Per1")))
        captions << row.caption;
    const PageModel &page = cover->page();
    std::sort(captions.begin(), captions.end(), [&](const QString &a, const QString &b) {
        const QRectF ba = page.pageBox(*page.element(a));
        const QRectF bb = page.pageBox(*page.element(b));
        return std::pair(ba.top(), ba.left()) < std::pair(bb.top(), bb.left());
    });
    qsizetype at = 0;
    QString previous = QStringLiteral("the start");
    for (const QString &caption : captions) {
        const QString text = cover->labelText(caption).trimmed();
        const QRegularExpression named(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(text)));
        const QRegularExpressionMatch m = named.match(described, at);
        ASSERT_TRUE(m.hasMatch()) << caption.toStdString() << " \"" << text.toStdString() << "\" after "
                                  << previous.toStdString() << ": " << described.toStdString();
        at = m.capturedEnd();
        previous = caption;
    }
    delete mdiMother::Loaded();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The README's source, beside the tests' data.
QString readme()
{
    QFile file(qEnvironmentVariable("VELANTOR_TEST_DATA") + QStringLiteral("/../../README.md"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).simplified() : QString();
}

// The setup wizard is found where the README and the manual send the
// reader: under the main window's menus as a shown result has them.
TEST_F(HelpTest, TheReadmeAndTheManualSendTheReaderToTheMenuThatHoldsTheWizard)
{
    main = std::make_unique<mdiMother>();
    UpdateMenuState(MenuState::Result);
    emit main->mnuView->aboutToShow();
    EXPECT_FALSE(main->mnuSettings->menuAction()->isVisible());
    ASSERT_TRUE(main->mnuViewSettings->menuAction()->isVisible());
    const auto plain = [](QString caption) { return caption.remove(QLatin1Char('&')); };
    QString wizard;
    for (QAction *a : main->mnuViewSettings->actions())
        if (plain(a->text()) == plain(main->mnuSettSetupWiz->text()))
            wizard = plain(a->text());
    ASSERT_FALSE(wizard.isEmpty());
    const QString path = plain(main->mnuView->title()) + QStringLiteral(" › ") + plain(main->mnuViewSettings->title());

    const QString text = readme();
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(path + QStringLiteral(" › ") + wizard)) << path.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("main window's Settings menu")));
    EXPECT_TRUE(manualText().contains(plain(main->mnuView->title()) + QStringLiteral(" > ")
                                      + plain(main->mnuViewSettings->title())));
}

// The manual's list of a wedding's doshas holds those the marriage
// muhurthas are checked for and no other: each dosha of the rules is named
// in it (by the first word of its title in the report language) exactly
// when a marriage muhurtha's elements hold it.
TEST(HelpContents, TheManualNamesTheDoshasAWeddingIsCheckedFor)
{
    const DatabasePtr rules =
        Database::open(Folders::programFile(QStringLiteral("EPHE/COMMON/MUHU.DAT")), Database::Mode::ReadOnly);
    const DatabasePtr texts =
        Database::open(Folders::programFile(QStringLiteral("EPHE/ENGLISH/ENGLISH.Dat")), Database::Mode::ReadOnly);
    QSet<QString> checked;
    RecordSet muhurthas = RecordSet::select(rules, QStringLiteral("MUHU"), QStringLiteral("Category = ? COLLATE NOCASE"),
                                            {QStringLiteral("Marriage")});
    ASSERT_GT(muhurthas.recordCount(), 0);
    for (muhurthas.moveFirst(); !muhurthas.eof(); muhurthas.moveNext()) {
        for (const QString &item : muhurthas.field(QStringLiteral("val")).toString().split(QLatin1Char(',')))
            checked.insert(item.section(QLatin1Char(':'), 0, 0).toUpper());
    }
    QFile manual(Help::ManualPath());
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(manual.readAll()).simplified();
    int doshas = 0;
    RecordSet scores = RecordSet::table(rules, QStringLiteral("SCORE"));
    for (scores.moveFirst(); !scores.eof(); scores.moveNext()) {
        const QString code = scores.field(QStringLiteral("element")).toString().toUpper();
        if (!ScoreBook::IsDosha(code))
            continue;
        ++doshas;
        RecordSet title = RecordSet::select(texts, QStringLiteral("Muhu"),
                                            QStringLiteral("Head = ? AND Category = 'MuhuElems'"), {code});
        ASSERT_EQ(title.recordCount(), 1) << code.toStdString();
        title.moveFirst();
        const QString word = title.field(QStringLiteral("Val")).toString().section(QLatin1Char(' '), 0, 0);
        const QRegularExpression named(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(word)),
                                       QRegularExpression::CaseInsensitiveOption);
        EXPECT_EQ(text.contains(named), checked.contains(code)) << code.toStdString() << " " << word.toStdString();
    }
    EXPECT_EQ(doshas, ScoreBook::DoshaKinds);
}

} // namespace
