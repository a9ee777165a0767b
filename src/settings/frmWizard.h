#pragma once
// The setup wizard: six pages that take the chart style, the ayanamsha, the
// node mode, the owner's details and the regional methods, and store them on
// Finish. Shown at a first start (then Finish or Cancel goes on with the
// start-up) and from the main window's Settings menu.
#include <QPixmap>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmWizard : public QWidget {
    Q_OBJECT
public:
    static constexpr int FirstPage = 1;
    static constexpr int LastPage = 6;

    explicit frmWizard(QWidget *parent = nullptr);
    ~frmWizard() override;

    // At a first start: goes on with the start-up once Finish or Cancel has
    // closed the wizard while the main window is not loaded. Unset when the
    // wizard is opened from the main window.
    std::function<void()> ContinueStartup;

    // Opened again from the main window: centred on `owner`, not modal; the
    // wizard deletes itself when it closes. Returns the window shown.
    static frmWizard *ShowModeless(QWidget *owner);

    int CurrentPage() const { return m_page; }
    void ShowStep(int page);

    void NextClicked();
    void BackClicked();
    void FinishClicked();
    void CancelClicked();

    QFrame *frmStep1 = nullptr;
    QFrame *frmStep2 = nullptr;
    QFrame *frmStep3 = nullptr;
    QFrame *frmStep4 = nullptr;
    QFrame *frmStep5 = nullptr;
    QFrame *frmStepFinal = nullptr;
    QLabel *imgSidePic = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label16 = nullptr;

    QRadioButton *optNorthKundli = nullptr;
    QRadioButton *optSouthKundli = nullptr;
    QRadioButton *optEastKundli = nullptr;
    QRadioButton *optLahiri = nullptr;
    QRadioButton *optRaman = nullptr;
    QRadioButton *optKP = nullptr;
    QRadioButton *optSayan = nullptr;
    QRadioButton *optAyanVakya = nullptr;
    QRadioButton *optRahuMean = nullptr;
    QRadioButton *optRahuTrue = nullptr;
    QLineEdit *txtName = nullptr;
    QLineEdit *txtAddress = nullptr;
    QRadioButton *optVarnNorth = nullptr;
    QRadioButton *optVarnSouth = nullptr;
    QRadioButton *optMangNorth = nullptr;
    QRadioButton *optMangSouth = nullptr;

    QPushButton *cmdBack = nullptr;
    QPushButton *cmdNext = nullptr;
    QPushButton *cmdFinish = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFrame *page(const QString &name);
    void buildPages();
    void SetWelcomeTexts();
    void HideAllSteps();
    void ShowStepPicture();
    void SaveWizardSettings();
    // Unloads the wizard and, at a first start, goes on with the start-up.
    void Leave();

    QFrame *m_pages[LastPage] = {};
    QPixmap m_pictures[LastPage]; // imgStep1 to imgStep5 and imgLastScreen
    int m_page = FirstPage;
    bool m_left = false;
};
