#pragma once
// The print dialog: which report pages to print, page sets kept under a
// name (table PrintMods and one INI file each), and the print run.
#include <QDialog>

class PrintJob;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmPrint : public QDialog {
    Q_OBJECT
public:
    explicit frmPrint(QWidget *parent = nullptr);

    // The loaded dialog, or null.
    static frmPrint *Loaded();

    int Mode() const { return m_mode; }
    void setMode(int mode);

    // The page-set file of a set name: the program mode, the name and
    // ".ini". Characters that a plain file name cannot hold (and "%", ".")
    // are written as %XX, so every name has a file of its own inside the
    // INI folder; a plain name such as Both gives 3Both.ini.
    static QString PageSetFile(int appMode, const QString &name);
    // Why a (trimmed) set name cannot be kept, or empty: "]" and line breaks
    // cannot stand in the file's section line, and the file name must fit
    // the file system's limit.
    static QString PageSetNameProblem(int appMode, const QString &name);
    static constexpr int MaxFileNameBytes = 255;

    // The page node of a key (FrontPage, MuhuText), or null.
    QTreeWidgetItem *PageNode(const QString &key) const;
    bool IsTicked(const QString &key) const;

    QTreeWidget *tvwPrint = nullptr;
    QGroupBox *frmSelPages = nullptr;
    QComboBox *cmbPageSel = nullptr;
    QPushButton *cmdSelSave = nullptr;
    QPushButton *cmdSelDel = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdPrintSet = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLabel *imgPage = nullptr;

    // The longest set name the list takes from the keyboard.
    static constexpr int MaxNameLength = 100;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillPageTree();
    void FillPageSets();
    void LoadPageSet();
    void SavePageSet();
    bool storePageSet(const QString &name);
    bool removePageSet(const QString &name);
    void DeletePageSet();
    bool PrintSelectedPages(PrintJob &job);
    void SetModeCaptions();

    void cmbPageSel_Click(int index);
    void cmdPrint_Click();
    void selectFirstSet();

    int m_mode = 0;
    bool m_activated = false;
};
