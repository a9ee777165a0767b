#include "startup/frmSplash.h"

#include "platform/Database.h"
#include "platform/Messages.h"
#include "platform/ErrorGuard.h"
#include "platform/Numbers.h"
#include "platform/gui/WindowHelpers.h"
#include "startup/frmFontsError.h"
#include "startup/frmMessage.h"
#include "records/Globals.h"
#include "records/SettingsKeys.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace {

// The program hands over both windows when it connects its windows; until
// then a start-up shows neither.
frmSplash::WizardFactory &wizardFactory()
{
    static frmSplash::WizardFactory f;
    return f;
}

frmSplash::EntryFactory &entryFactory()
{
    static frmSplash::EntryFactory f;
    return f;
}

} // namespace

void frmSplash::SetWizardFactory(WizardFactory f) { wizardFactory() = std::move(f); }

void frmSplash::SetEntryFactory(EntryFactory f) { entryFactory() = std::move(f); }

frmSplash::frmSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QString::fromLatin1(Keys::AppTitle));
    setStyleSheet(QStringLiteral("frmSplash { background: #fbf3e4; border: 2px solid #7a2e12; }"
                                 "QLabel#lblTitle { color: #7a2e12; font-size: 30px; font-weight: bold; }"
                                 "QLabel#lblSubTitle { color: #5b4636; font-size: 13px; }"));
    setAttribute(Qt::WA_StyledBackground);
    auto *title = new QLabel(QString::fromLatin1(Keys::AppTitle), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    auto *sub = new QLabel(QStringLiteral("Muhurtha: the auspicious moment"), this);
    sub->setObjectName(QStringLiteral("lblSubTitle"));
    lblStatus = new QLabel(QStringLiteral("Starting Up.... Please Wait."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblVerNo = new QLabel(this);
    lblVerNo->setObjectName(QStringLiteral("lblVerNo"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 18);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(sub, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    layout->addWidget(lblStatus);
    layout->addWidget(lblVerNo, 0, Qt::AlignRight);
    resize(440, 240);
}

bool frmSplash::Start()
{
    const Startup::Failure decimal = Startup::CheckDecimalSymbol(CheckLocale);
    if (decimal.failed()) {
        fail(decimal, true);
        return false;
    }
    // Before anything is read from it: a store that is no file would read
    // as a first start and the wizard would open over the user's settings.
    if (const Startup::Failure store = Startup::CheckSettingsStore(); store.failed()) {
        fail(store, false);
        return false;
    }
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    show();
    lblVerNo->setText(Startup::ReleaseText());
    QApplication::processEvents();
    if (!ReadSettingBool(Keys::DoneSetup)) {
        StartSetupWizard();
        return true;
    }
    if (!Globals::LoadDone) {
        if (!DoLoad())
            return false;
        Globals::LoadDone = true;
        close();
    }
    return true;
}

void frmSplash::StartSetupWizard()
{
    m_wizard = wizardFactory() ? wizardFactory()(this) : nullptr;
    if (m_wizard)
        CentreOn(m_wizard, this);
    hide();
    if (!m_wizard)
        return;
    // While the wizard is the only window, closing it must not end the
    // program: its Finish and Cancel go on to the entry window.
    m_wizard->setAttribute(Qt::WA_QuitOnClose, false);
    m_wizard->show();
}

bool frmSplash::DoLoad()
{
    // A failure is told once and ends the start.
    bool loaded = false;
    RunGuarded(QStringLiteral("Velantor"), [&] {
        setStatus(QStringLiteral("Checking Files..."));
        Startup::Failure f = Startup::CheckSettingsFile();
        if (f.failed()) {
            fail(f, false);
            return;
        }
        f = Startup::CheckFile(Startup::RecordsFile());
        // The shipped records are copied for a new user: checked before.
        if (!f.failed())
            f = Startup::CheckShipped(Startup::RecordsFile());
        if (f.failed()) {
            fail(f, false);
            return;
        }
        try {
            Globals::RecosDB = Startup::OpenRecordsDatabase();
        } catch (const DatabaseError &e) {
            // Records no copy may read now (no lock can be made in the user
            // folder, or another copy holds it past the wait) are no fault of
            // the program's: it starts without them, saying why.
            if (!e.turnRefused())
                throw;
            Messages::show(QStringLiteral("The persons and places cannot be shown now:\n\n%1\n\nThe program starts "
                                          "without them. Please close it and start it again once they can be read.")
                               .arg(e.text()),
                           QStringLiteral("Velantor"), Messages::Buttons::Ok, Messages::Icon::Warning);
        }
        f = Startup::CheckFiles();
        if (!f.failed())
            f = Startup::CheckShippedData();
        if (f.failed()) {
            fail(f, false);
            return;
        }
        setStatus(QStringLiteral("Checking Display..."));
        CheckDisplay();
        setStatus(QStringLiteral("Checking Fonts..."));
        InstallFonts();
        setStatus(QStringLiteral("Checking Languages..."));
        Startup::CheckLanguages();
        setStatus(QStringLiteral("Loading Application..."));
        m_entry = entryFactory() ? entryFactory()() : nullptr;
        if (m_entry) {
            CentreOn(m_entry, this);
            m_entry->show();
        }
        loaded = true;
    }, GuardOptions{Messages::Icon::Critical, {}, {}, [this](const QString &text) {
        fail({QStringLiteral("Velantor"), text}, true);
    }});
    return loaded;
}

void frmSplash::CheckDisplay()
{
    if (!Startup::LowResolutionWarningDue(screenWidth()))
        return;
    frmMessage msg(this);
    msg.ShowMessage(13, 14, this, true);
}

void frmSplash::InstallFonts()
{
    frmFontsError installer(this);
    installer.CheckFonts(this);
}

int frmSplash::screenWidth() const
{
    if (ScreenWidthOverride >= 0)
        return ScreenWidthOverride;
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
}

void frmSplash::setStatus(const QString &text)
{
    lblStatus->setText(text);
    emit statusChanged(text);
    QApplication::processEvents();
}

void frmSplash::fail(const Startup::Failure &f, bool critical)
{
    Messages::show(f.text, f.title, Messages::Buttons::Ok, critical ? Messages::Icon::Critical : Messages::Icon::Warning);
    m_ended = true;
    hide();
    // What the start-up opened goes now, while the database layer is still
    // there: the program ends without the entry window.
    Globals::ReleaseAll();
    // Before the event loop runs the caller sees Start() fail and returns;
    // an exit asked for then would end the first loop that runs later.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(1);
}
