#include "report/frmPrint.h"

#include "platform/Database.h"
#include "platform/ErrorGuard.h"
#include "platform/FolderLock.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "report/HTML.h"
#include "report/PrintJob.h"
#include "report/PrinterSetup.h"
#include "report/clsPrintMaker.h"
#include "report/frmMuhuCover.h"
#include "report/frmMuhuTxt.h"
#include "report/mdiMother.h"
#include "startup/RunState.h"
#include "startup/SessionReset.h"
#include "startup/frmStatus.h"
#include "records/Globals.h"
#include "records/SettingsKeys.h"
#include "records/clsIni.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace {

const char *const TableName = "PrintMods";
const char *const CoverKey = "FrontPage";
const char *const TextKey = "MuhuText";

QPointer<frmPrint> &instance()
{
    static QPointer<frmPrint> w;
    return w;
}

QString modeText() { return QString::number(Globals::AppMode); }

// "True" or "False", or a number (0 unticked); anything else, like a
// missing value, leaves the page ticked.
bool readTick(const QString &value)
{
    const QString v = value.trimmed();
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const double n = QLocale::c().toDouble(v, &isNumber);
    return !isNumber || n != 0;
}

bool needsEscape(QChar c)
{
    static const QString special = QStringLiteral("/\\:*?\"<>|%.");
    return special.contains(c) || c.unicode() < 0x20 || c.category() == QChar::Other_Control;
}

void showDatabaseError(const QString &what, const QString &why)
{
    Messages::show(QStringLiteral("%1\n%2").arg(what, why), QStringLiteral("Page Sets"), Messages::Buttons::Ok,
                   Messages::Icon::Warning);
}

// A page-set step whose failure is told as "what" over the error's text.
bool guardPageSets(const QString &what, const std::function<void()> &step, std::function<void()> undo = {})
{
    return RunGuarded(QStringLiteral("Page Sets"), step,
                      GuardOptions{Messages::Icon::Warning, what, std::move(undo), {}});
}

// The page sets of the program mode with this name (Name and HoroMode
// passed as values).
RecordSet pageSetRows(const QString &name)
{
    return RecordSet::select(Globals::RecosDB, QString::fromLatin1(TableName), QStringLiteral("Name = ? AND HoroMode = ?"),
                             {name, modeText()});
}

// A page of the search: the loaded one, or loaded now.
QWidget *topicPage(int index)
{
    mdiMother *main = mdiMother::Loaded();
    if (!main)
        return nullptr;
    if (QWidget *page = main->TopicPage(index))
        return page;
    return main->ShowPage(index);
}

} // namespace

frmPrint::frmPrint(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrint"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Print Horoscope Details"));
    instance() = this;

    tvwPrint = new QTreeWidget;
    tvwPrint->setObjectName(QStringLiteral("tvwPrint"));
    tvwPrint->setHeaderHidden(true);
    tvwPrint->setRootIsDecorated(false);
    tvwPrint->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frmSelPages = new QGroupBox(QStringLiteral("&Select Page Set To Print"));
    frmSelPages->setObjectName(QStringLiteral("frmSelPages"));
    cmbPageSel = new QComboBox;
    cmbPageSel->setObjectName(QStringLiteral("cmbPageSel"));
    cmbPageSel->setEditable(true);
    cmbPageSel->setInsertPolicy(QComboBox::NoInsert);
    cmbPageSel->lineEdit()->installEventFilter(this);
    cmdSelSave = new QPushButton(QStringLiteral("&Save Set"));
    cmdSelSave->setObjectName(QStringLiteral("cmdSelSave"));
    cmdSelDel = new QPushButton(QStringLiteral("&Delete Set"));
    cmdSelDel->setObjectName(QStringLiteral("cmdSelDel"));
    Label1 = new QLabel(QStringLiteral("To make a new set, write its name and press 'Save Set'"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    cmdPrint = new QPushButton(QStringLiteral("&Print"));
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setDefault(true);
    cmdPrintSet = new QPushButton(QStringLiteral("Print &Setup"));
    cmdPrintSet->setObjectName(QStringLiteral("cmdPrintSet"));
    cmdCancel = new QPushButton(QStringLiteral("&Close"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    imgPage = new QLabel;
    imgPage->setObjectName(QStringLiteral("imgPage"));
    imgPage->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));

    auto *sets = new QGridLayout(frmSelPages);
    sets->addWidget(cmbPageSel, 0, 0, 1, 2);
    sets->addWidget(cmdSelSave, 1, 0);
    sets->addWidget(cmdSelDel, 1, 1);
    sets->addWidget(Label1, 2, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(imgPage, 0, Qt::AlignHCenter);
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdPrintSet);
    buttons->addWidget(cmdCancel);
    auto *left = new QVBoxLayout;
    left->addWidget(tvwPrint, 1);
    left->addWidget(frmSelPages);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(440, 360);

    connect(cmbPageSel, &QComboBox::activated, this, &frmPrint::cmbPageSel_Click);
    connect(cmdSelSave, &QPushButton::clicked, this, &frmPrint::SavePageSet);
    connect(cmdSelDel, &QPushButton::clicked, this, &frmPrint::DeletePageSet);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPrint::cmdPrint_Click);
    connect(cmdPrintSet, &QPushButton::clicked, this, [] {
        if (mdiMother *main = mdiMother::Loaded())
            main->mnuPrintSetup_Click();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &frmPrint::close);

    if (Globals::AppMode == Globals::MuhurthaMode)
        FillPageTree();
    FillPageSets();
}

frmPrint *frmPrint::Loaded() { return Session::IsLoaded(instance()) ? instance().data() : nullptr; }

void frmPrint::setMode(int mode)
{
    m_mode = mode;
    SetModeCaptions();
}

void frmPrint::SetModeCaptions()
{
    setWindowTitle(QStringLiteral("Select Topics To Print"));
    frmSelPages->setTitle(QStringLiteral("Select Page Set To Print"));
    cmdPrint->setText(QStringLiteral("&Print"));
    cmdPrintSet->setVisible(true);
}

QString frmPrint::PageSetFile(int appMode, const QString &name)
{
    QString file = QString::number(appMode);
    for (QChar c : name) {
        if (needsEscape(c))
            file += QLatin1Char('%') + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            file += c;
    }
    return file + QStringLiteral(".ini");
}

QTreeWidgetItem *frmPrint::PageNode(const QString &key) const
{
    for (int i = 0; i < tvwPrint->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = tvwPrint->topLevelItem(i);
        if (node->data(0, Qt::UserRole).toString() == key)
            return node;
    }
    return nullptr;
}

bool frmPrint::IsTicked(const QString &key) const
{
    const QTreeWidgetItem *node = PageNode(key);
    return node && node->checkState(0) == Qt::Checked;
}

// Two pages side by side: ticking one leaves the other as it is.
void frmPrint::FillPageTree()
{
    const QIcon page = style()->standardIcon(QStyle::SP_FileIcon);
    const std::pair<const char *, const char *> nodes[] = {{CoverKey, "Muhurtha Cover Page"},
                                                           {TextKey, "Muhurtha Analysis"}};
    for (const auto &[key, text] : nodes) {
        auto *node = new QTreeWidgetItem(tvwPrint, {QString::fromLatin1(text)});
        node->setData(0, Qt::UserRole, QString::fromLatin1(key));
        node->setIcon(0, page);
        node->setFlags((node->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        node->setCheckState(0, Qt::Unchecked);
    }
}

void frmPrint::FillPageSets()
{
    cmbPageSel->clear();
    if (!Globals::RecosDB)
        return;
    guardPageSets(QStringLiteral("The page sets could not be read."), [this] {
        RecordSet rows = RecordSet::select(Globals::RecosDB, QString::fromLatin1(TableName), QStringLiteral("HoroMode = ?"),
                                           {modeText()});
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            cmbPageSel->addItem(rows.field(QStringLiteral("Name")).toString());
    });
}

void frmPrint::selectFirstSet()
{
    if (cmbPageSel->count() == 0)
        return;
    cmbPageSel->setCurrentIndex(0);
    cmbPageSel_Click(0);
}

void frmPrint::cmbPageSel_Click(int)
{
    if (Globals::AppMode == Globals::MuhurthaMode)
        LoadPageSet();
}

void frmPrint::LoadPageSet()
{
    const QString name = cmbPageSel->currentText();
    const QString file = PageSetFile(Globals::AppMode, name);
    // A pipe or a folder of that name is no page set: the ticks stay as
    // they are and the user is told, rather than shown the defaults.
    const QString kind = clsIni::notAFileReason(file);
    if (!kind.isEmpty()) {
        Messages::show(QStringLiteral("The page set \"%1\" could not be read.\n%2").arg(name, kind),
                       QStringLiteral("Page Sets"), Messages::Buttons::Ok, Messages::Icon::Warning);
        return;
    }
    for (const char *key : {CoverKey, TextKey}) {
        const QString k = QString::fromLatin1(key);
        if (QTreeWidgetItem *node = PageNode(k))
            node->setCheckState(0, readTick(IniFile().GetIniString(k, QStringLiteral("True"), name, file))
                                       ? Qt::Checked
                                       : Qt::Unchecked);
    }
}

QString frmPrint::PageSetNameProblem(int appMode, const QString &name)
{
    for (QChar c : name) {
        if (c == QLatin1Char(']'))
            return QStringLiteral("A page set name cannot hold \"]\".");
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return QStringLiteral("A page set name cannot hold a line break or another control character.");
    }
    if (PageSetFile(appMode, name).toUtf8().size() > MaxFileNameBytes)
        return QStringLiteral("The page set name is too long to be kept. Please choose a shorter name.");
    return QString();
}

void frmPrint::SavePageSet()
{
    // Blanks at the ends would not survive the INI file's section line.
    const QString name = cmbPageSel->currentText().trimmed();
    if (Globals::AppMode == Globals::MuhurthaMode) {
        if (!Globals::RecosDB) {
            showDatabaseError(QStringLiteral("The page set could not be saved."),
                              QStringLiteral("The records database is not open."));
            return;
        }
        const QString problem = PageSetNameProblem(Globals::AppMode, name);
        if (!problem.isEmpty()) {
            Messages::show(problem, QStringLiteral("Page Sets"), Messages::Buttons::Ok, Messages::Icon::Warning);
            return;
        }
        // The row and its file are one change: another copy of the program
        // on this folder waits its turn, and no message box of this change
        // keeps it waiting.
        const Messages::HeldBack notices;
        const FolderLock lock(Folders::userDir());
        if (!lock.held()) {
            Messages::show(lock.error(), QStringLiteral("Page Sets"), Messages::Buttons::Ok, Messages::Icon::Warning);
            return;
        }
        if (!storePageSet(name))
            return;
    }
    FillPageSets();
    cmbPageSel->setCurrentText(name);
}

// The PrintMods row and its file are stored together: when either fails,
// the row stays as it was and so does the file.
bool frmPrint::storePageSet(const QString &name)
{
    const QString file = PageSetFile(Globals::AppMode, name);
    const QString path = clsIni::pathOf(file);
    std::optional<QByteArray> before;
    if (QFile old(path); old.exists()) {
        // Kept to be put back: read only when it is a file, never waiting
        // on a pipe of that name.
        QString why;
        if (!SafeFile::openRegular(old, &why)) {
            const QString kind = SafeFile::notRegularReason(path);
            showDatabaseError(QStringLiteral("The page set could not be saved."),
                              kind.isEmpty() ? QStringLiteral("The file %1 cannot be read: %2").arg(path, why) : kind);
            return false;
        }
        before = old.readAll();
        if (old.error() != QFileDevice::NoError) {
            showDatabaseError(QStringLiteral("The page set could not be saved."),
                              QStringLiteral("The file %1 cannot be read: %2").arg(path, old.errorString()));
            return false;
        }
    }
    bool written = false;
    bool stored = false;
    // A file written before the row failed is put back as it was.
    const auto restoreFile = [&] {
        if (!written)
            return;
        if (before)
            SafeFile::replace(path, *before);
        else
            SafeFile::remove(path);
    };
    guardPageSets(QStringLiteral("The page set could not be saved."), [&] {
        Transaction transaction(*Globals::RecosDB);
        RecordSet rows = pageSetRows(name);
        if (rows.recordCount() > 0) {
            rows.moveFirst();
            rows.edit();
        } else {
            rows.addNew();
        }
        rows.setField(QStringLiteral("Name"), name);
        rows.setField(QStringLiteral("HoroMode"), modeText());
        rows.setField(QStringLiteral("file"), file);
        rows.update();
        QVector<IniEntry> ticks;
        for (const char *key : {CoverKey, TextKey}) {
            const QString k = QString::fromLatin1(key);
            ticks.push_back(IniEntry{k, IsTicked(k) ? QStringLiteral("True") : QStringLiteral("False"), name});
        }
        // The INI accessor has said why when it fails; the row is rolled back.
        if (!IniFile().WriteIniEntries(ticks, file))
            return;
        written = true;
        transaction.commit();
        stored = true;
    }, restoreFile);
    return stored;
}

void frmPrint::DeletePageSet()
{
    if (!Globals::RecosDB)
        return;
    if (!removePageSet(cmbPageSel->currentText()))
        return;
    FillPageSets();
    selectFirstSet();
}

// False when the set was left as it was, row and file.
bool frmPrint::removePageSet(const QString &name)
{
    // Shown once the lock is let go, so no other copy waits on a message box.
    const Messages::HeldBack notices;
    const FolderLock lock(Folders::userDir());
    if (!lock.held()) {
        Messages::show(lock.error(), QStringLiteral("Page Sets"), Messages::Buttons::Ok, Messages::Icon::Warning);
        return false;
    }
    // The row goes first, its file only once that is stored: a file left
    // behind is harmless, a row naming a missing file is not.
    QString path;
    const bool deleted = guardPageSets(QStringLiteral("The page set could not be deleted."), [&] {
        RecordSet rows = pageSetRows(name);
        if (rows.recordCount() == 0)
            return;
        rows.moveFirst();
        // Exactly the row's own file, and only one inside the INI folder.
        const QString file = rows.field(QStringLiteral("file")).toString();
        // A file another row names too (a table edited by hand) stays.
        const bool shared = Globals::RecosDB
                                ->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE file = ?")
                                             .arg(Database::quoteId(QString::fromLatin1(TableName))),
                                         {file})
                                .toInt()
                            > 1;
        Transaction transaction(*Globals::RecosDB);
        rows.deleteRow();
        transaction.commit();
        if (!shared)
            path = clsIni::pathOf(file);
    });
    if (!deleted)
        return false;
    const QFileInfo info(path);
    if (path.isEmpty() || (!info.exists() && !info.isSymLink()))
        return true;
    // Only a plain file is the set's: a folder or a link of that name is the user's own.
    FileError removal;
    const QString why = !info.isFile() || info.isSymLink() ? QStringLiteral("it is not a file") : QString();
    if (why.isEmpty() && SafeFile::remove(path, &removal))
        return true;
    Messages::show(QStringLiteral("The page set \"%1\" was deleted, but %2 could not be removed (%3).")
                       .arg(name, QDir::toNativeSeparators(path), why.isEmpty() ? removal.reason() : why),
                   QStringLiteral("Page Sets"), Messages::Buttons::Ok, Messages::Icon::Warning);
    return true;
}

// The first set is chosen when the dialog first becomes active; coming
// back to it (from the printer-setup box) keeps the user's ticks.
bool frmPrint::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        selectFirstSet();
    }
    return QDialog::event(e);
}

// At the longest name, keys that type (Backspace too) are refused; Delete
// and the arrows still work.
bool frmPrint::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == cmbPageSel->lineEdit() && e->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(e);
        if (cmbPageSel->currentText().size() == MaxNameLength && !key->text().isEmpty() &&
            key->key() != Qt::Key_Delete && key->key() != Qt::Key_Escape && key->key() != Qt::Key_Return &&
            key->key() != Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, e);
}

void frmPrint::cmdPrint_Click()
{
    // One run at a time: the run yields to the user interface after each page.
    if (RunState::Active())
        return;
    if (!IsTicked(QString::fromLatin1(CoverKey)) && !IsTicked(QString::fromLatin1(TextKey))) {
        Messages::show(QStringLiteral("No page is ticked. Please tick the pages to print."), windowTitle(),
                       Messages::Buttons::Ok, Messages::Icon::Information);
        return;
    }
    std::unique_ptr<PrintJob> job = OpenPrintJob();
    if (!EnsurePrintDestination(job, this))
        return;
    mdiMother *main = mdiMother::Loaded();
    Globals::CancelOutput = false;
    Globals::PageNo = 1;
    bool ok = false;
    {
        // Holding the run keeps the main window's toolbar and menus off, and
        // this dialog takes no clicks until it ends.
        RunState::Scope run;
        setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ok = RunGuarded(QString(), [&] { ok = PrintSelectedPages(*job); },
                        GuardOptions{Messages::Icon::Warning, {}, {}, [](const QString &) { ShowPrintError(); }})
             && ok;
        QApplication::restoreOverrideCursor();
        setEnabled(true);
    }
    if (main)
        main->unsetCursor();
    if (ok && Session::IsLoaded(this))
        close();
}

bool frmPrint::PrintSelectedPages(PrintJob &printJob)
{
    Globals::PageNo = 1;
    frmStatus status;
    status.PrintStatus();
    status.show();
    status.yield();
    PrintJob *job = &printJob;
    ActivePrintJobScope active(job);
    const bool cover = IsTicked(QString::fromLatin1(CoverKey));
    const bool text = IsTicked(QString::fromLatin1(TextKey));
    // A failure ends the document, which goes nowhere; the dialog stays for
    // another try.
    const auto failed = [&](const QString &) {
        if (!Globals::CancelOutput)
            ShowPrintError();
        Globals::CancelOutput = true;
        if (mdiMother *main = mdiMother::Loaded())
            main->SetTopicIndex(main->cmbTopic->currentIndex());
    };
    const bool printed = RunGuarded(QString(), [&] {
        if (cover) {
            OutputTopicPage(topicPage(0), OutputMode::Print);
            ++Globals::PageNo;
            status.yield();
        }
        status.setValue(50);
        status.yield();
        if (text) {
            if (auto *page = qobject_cast<frmMuhuTxt *>(topicPage(1)))
                OutputTopicText(page->rtfText, page, OutputMode::Print);
            ++Globals::PageNo;
            status.yield();
        }
        status.setValue(100);
        status.yield();
        if (m_mode == OutputMode::Print && !job->EndDoc())
            throw PrintError(job->errorString().isEmpty() ? QStringLiteral("The printer did not take the document.")
                                                          : job->errorString());
    }, GuardOptions{Messages::Icon::Warning, {}, [&] { job->KillDoc(); }, failed});
    if (!printed)
        return false;
    status.yield();
    UnloadResultForms();
    if (mdiMother *main = mdiMother::Loaded())
        main->SetTopicIndex(0);
    return true;
}
