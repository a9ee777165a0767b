#pragma once
#include "startup/StartupChecks.h"

#include <QWidget>

#include <functional>

class QLabel;

// The start-up window: refuses a decimal symbol other than ".", sends a
// first run through the setup wizard, and otherwise runs DoLoad: the data
// files, the records database, the screen, the report fonts, the language
// list, and last the entry window.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    // The window's load. False when the program must end (a failed check
    // has been shown); the caller then returns without an event loop.
    bool Start();

    // Runs the checks with their status texts and loads and shows the entry
    // window; false when a check failed and the program ends.
    bool DoLoad();

    bool Ended() const { return m_ended; }
    QWidget *EntryWindow() const { return m_entry; }

    // Makes the window that a first run shows (the setup wizard). Its Finish
    // and Cancel store DoneSetup and call DoLoad while the main window is
    // not loaded. The windows above this one are handed over by the program
    // (src/app); null leaves none.
    using WizardFactory = std::function<QWidget *(frmSplash *)>;
    static void SetWizardFactory(WizardFactory f);
    // Makes the entry window, loaded and ready to show.
    using EntryFactory = std::function<QWidget *()>;
    static void SetEntryFactory(EntryFactory f);

    // The screen width the display check uses; below 0, the real screen's.
    int ScreenWidthOverride = -1;
    // The locale the decimal-symbol check uses.
    QLocale CheckLocale = QLocale::system();

    QLabel *lblStatus = nullptr;
    QLabel *lblVerNo = nullptr;
    QWidget *Wizard() const { return m_wizard; }

signals:
    void statusChanged(const QString &text);

private:
    void StartSetupWizard();
    void CheckDisplay();
    void InstallFonts();
    void setStatus(const QString &text);
    void fail(const Startup::Failure &f, bool critical);
    int screenWidth() const;

    bool m_ended = false;
    QWidget *m_entry = nullptr;
    QWidget *m_wizard = nullptr;
};
